// diagram.cpp: diagram rendering (placeholder).
#include "vevo.h"
// Drawing calls do nothing here; radius stores 1 whatever the input, and chg2 leaves its four
// outputs unwritten.
void gline(int, int, int, int) {}
void gcircle(int, int, int, int) {}
void gcirclef(int, int, int, int) {}
void drawtrack() {}
void radius(double, double, double *r) { *r = 1; }
void spect(double) {}
void drawstar(double, double, int) {}
void chg2(double, double, double, double, int *, int *, int *, int *) {}
void hraxis() {}
void hr() {}
