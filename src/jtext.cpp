// jtext.cpp: Japanese text (placeholder).
#include "vevo.h"
// Text draws nothing here: utf82sjis yields an empty string, and _b64decode returns 1 with outputs
// untouched.
const unsigned char _dec_table[128] = {0};
int _b64decode(const char *, unsigned, unsigned char *, unsigned *) { return 1; }
int _sjis2slot(int b) { return b; }
int _sjis2slot(int, int) { return 256; }
void utf82sjis(const char *, char *out) { *out = 0; }
void render_jstring(int, int, const char *) {}
