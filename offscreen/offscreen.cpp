// offscreen.cpp: an off-screen Mesa GL context (EGL, surfaceless) with a picture-sized RGBA8 framebuffer object.
// Shared by vevo-snap, the real-GL tests and the benchmarks. The compatibility profile is
// needed because the core draws in immediate mode; the framebuffer object stands in for the window.
#include "offscreen.h"
#include "vevo.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace egl {

typedef void (*readfn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
// Set by open(); read() calls through it, so it may run only after open() has returned true.
static readfn readpixels;

void *proc(const char *name) { return (void *)eglGetProcAddress(name); }

// On failure returns false with the failed stage named in why; on success why is left as it was.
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
	// The surface type must be named: EGL's default asks for window support, which a surfaceless
	// display's configs lack.
	const EGLint ca[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
	EGLConfig cfg;
	EGLint n = 0;
	if (!eglChooseConfig(d, ca, &cfg, 1, &n) || n < 1) {
		why = "no EGL config for desktop GL";
		return false;
	}
	// EGL starts with OpenGL ES as its current API, so this must come before eglCreateContext.
	if (!eglBindAPI(EGL_OPENGL_API)) {
		why = "cannot bind the desktop GL API";
		return false;
	}
	const EGLint xa[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
			     EGL_NONE};
	EGLContext c = eglCreateContext(d, cfg, EGL_NO_CONTEXT, xa);
	// With no surface there is no default framebuffer: nothing can be drawn until the framebuffer
	// object below is bound.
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
	// The framebuffer stays bound on return, so later drawing and read() both use it without
	// binding it again.
	GLuint fb, rb;
	genfb(1, &fb);
	bindfb(GL_FRAMEBUFFER, fb);
	genrb(1, &rb);
	bindrb(GL_RENDERBUFFER, rb);
	storage(GL_RENDERBUFFER, GL_RGBA8, picw, pich);
	attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
	if (status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
		why = "incomplete framebuffer";
		return false;
	}
	return true;
}

// Returns picw x pich RGBA pixels, top row first, as the framebuffer stands at the call.
std::vector<unsigned char> read()
{
	// Four bytes a pixel keep each row a multiple of GL's default pack alignment of 4, so no
	// padding creeps in.
	const int row = picw * 4;
	std::vector<unsigned char> gl(row * pich), top(row * pich);
	readpixels(0, 0, picw, pich, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
	// GL hands over the bottom row first, so the rows are reversed: with 600 rows, output row 0 is
	// GL's row 599.
	for (int y = 0; y < pich; y++)
		std::copy(gl.begin() + (pich - 1 - y) * row, gl.begin() + (pich - y) * row, top.begin() + y * row);
	return top;
}

}
