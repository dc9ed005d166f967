// failalloc.cpp: preloaded into vevo-snap by its tests: malloc, calloc and realloc of exactly FAILALLOC bytes fail, as when memory has run out.
#include <errno.h>
#include <stdlib.h>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);

// Read on first use: allocations come before any constructor of this library runs.
static long failsize = -1;

static bool fails(size_t n)
{
	if (failsize < 0) {
		const char *e = getenv("FAILALLOC");
		failsize = e ? atol(e) : 0;
	}
	if (failsize <= 0 || n != (size_t)failsize)
		return false;
	errno = ENOMEM;
	return true;
}

void *malloc(size_t n) { return fails(n) ? nullptr : __libc_malloc(n); }
void *calloc(size_t k, size_t n) { return fails(k * n) ? nullptr : __libc_calloc(k, n); }
void *realloc(void *p, size_t n) { return fails(n) ? nullptr : __libc_realloc(p, n); }
}
