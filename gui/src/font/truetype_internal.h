// What the tests read of a TrueType instance beyond the font operations.
#pragma once

#include "text.h"

// The instance's 16.16 transform {xx, xy, yx, yy}; 0 when df is no live
// TrueType instance, else 1.
int TrueTypeInstanceMatrix(const DevFont* df, long matrix[4]);

// The face's glyph index of the character of `len` bytes at mchar, as the
// instance draws it (0: the face has no glyph and draws its missing-glyph
// box); -1 when df is no live TrueType instance.
int TrueTypeGlyphIndex(const DevFont* df, const unsigned char* mchar, int len);
