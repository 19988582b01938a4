// What the tests read of a TrueType instance beyond the font operations.
#pragma once

#include "text.h"

// The instance's 16.16 transform {xx, xy, yx, yy}; 0 when df is no live
// TrueType instance, else 1.
int TrueTypeInstanceMatrix(const DevFont* df, long matrix[4]);
