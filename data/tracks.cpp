// tracks.cpp: placeholder.
#include "vevo.h"
// Entries at one index belong together: 7.99 has 50 points and last step 189, 8.0 has 36 and 180.
const double mm[9] = {0.8, 1.0, 1.5, 2.0, 3.0, 5.0, 7.99, 8.0, 10.0};
const int npoint[9] = {50, 50, 50, 50, 50, 50, 50, 36, 36};
const int imaxm[9] = {189, 189, 189, 189, 189, 189, 189, 180, 180};
const double xt[9][51] = {};
const double yt[9][51] = {};
const double xz[10] = {};
const double yz[10] = {};
