// evol.cpp: evolution model (placeholder until the model lands).
#include "vevo.h"
void gettrack(int *k) { *k = 1; }
void spline0() {}
void spline(int) {}
void trackpt(int k, double, double *x, double *y) { *x = xx[k]; *y = yy[k]; }
void evolve(double) {}
void stage(int) {}
