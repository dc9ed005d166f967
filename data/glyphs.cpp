// glyphs.cpp: placeholder.
#include "vevo.h"
const char _bmpb64[8904][48] = {};
