#include <gtest/gtest.h>
#include "gldouble.h"
TEST(Placeholder, Builds) { gd::reset(); }
