// offscreen.cpp: an off-screen Mesa GL context (EGL, surfaceless) with an 800x600 RGBA8 framebuffer object.
// Shared by vevo-snap, the real-GL tests and the Mesa benchmark. The compatibility profile is
// needed because the core draws in immediate mode; the framebuffer object stands in for the window.
#include "offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace egl {

// Sets up a GL context without a window and hands its pixels back. open() makes the context
// current and leaves a framebuffer object bound, so later GL drawing lands there and read()
// fetches it. read() calls through readpixels, which open() fills, so open() must succeed first.
typedef void (*readfn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
static readfn readpixels;

void *proc(const char *name) { return (void *)eglGetProcAddress(name); }

// Each step needs the one before it, so the first failure stores its reason in why and returns
// false; on success why is untouched.
bool open(std::string &why)
{
	auto getdisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
	if (!getdisplay) {
		why = "no eglGetPlatformDisplayEXT";
		return false;
	}
	EGLDisplay d = getdisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) {
		why = "no surfaceless EGL display";
		return false;
	}
	// The surface type is named because EGL's default asks for window support, which a surfaceless
	// display does not offer.
	const EGLint ca[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
	EGLConfig cfg;
	EGLint n = 0;
	if (!eglChooseConfig(d, ca, &cfg, 1, &n) || n < 1) {
		why = "no EGL config for desktop GL";
		return false;
	}
	// Must precede eglCreateContext: EGL creates contexts for the bound API, which starts out as
	// OpenGL ES.
	if (!eglBindAPI(EGL_OPENGL_API)) {
		why = "cannot bind the desktop GL API";
		return false;
	}
	const EGLint xa[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
			     EGL_NONE};
	EGLContext c = eglCreateContext(d, cfg, EGL_NO_CONTEXT, xa);
	if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
		why = "cannot create a compatibility-profile context";
		return false;
	}
	auto genfb = (PFNGLGENFRAMEBUFFERSPROC)proc("glGenFramebuffers");
	auto bindfb = (PFNGLBINDFRAMEBUFFERPROC)proc("glBindFramebuffer");
	auto genrb = (PFNGLGENRENDERBUFFERSPROC)proc("glGenRenderbuffers");
	auto bindrb = (PFNGLBINDRENDERBUFFERPROC)proc("glBindRenderbuffer");
	auto storage = (PFNGLRENDERBUFFERSTORAGEPROC)proc("glRenderbufferStorage");
	auto attach = (PFNGLFRAMEBUFFERRENDERBUFFERPROC)proc("glFramebufferRenderbuffer");
	auto status = (PFNGLCHECKFRAMEBUFFERSTATUSPROC)proc("glCheckFramebufferStatus");
	readpixels = (readfn)proc("glReadPixels");
	if (!genfb || !bindfb || !genrb || !bindrb || !storage || !attach || !status || !readpixels) {
		why = "framebuffer objects missing";
		return false;
	}
	GLuint fb, rb;
	genfb(1, &fb);
	bindfb(GL_FRAMEBUFFER, fb);
	genrb(1, &rb);
	bindrb(GL_RENDERBUFFER, rb);
	storage(GL_RENDERBUFFER, GL_RGBA8, 800, 600);
	attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
	if (status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
		why = "incomplete framebuffer";
		return false;
	}
	return true;
}

std::vector<unsigned char> read()
{
	std::vector<unsigned char> gl(800 * 600 * 4), top(800 * 600 * 4);
	// GL returns the bottom row first; 3200-byte rows meet the default pack alignment of 4, so no
	// padding appears.
	readpixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
	// Flips the rows: y = 0 takes GL row 599, bytes 1916800 up to 1920000, so the result starts at
	// the top.
	for (int y = 0; y < 600; y++)
		std::copy(gl.begin() + (599 - y) * 3200, gl.begin() + (600 - y) * 3200, top.begin() + y * 3200);
	return top;
}

}
