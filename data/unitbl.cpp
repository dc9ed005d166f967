// unitbl.cpp: placeholder.
#include "vevo.h"
const uint32_t _unitbl[0xA700] = {0};
