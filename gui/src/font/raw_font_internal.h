// What the tests read of a raw bitmap font beyond the font operations.
#pragma once

#include <span>

#include "text.h"

// The glyph cell of the character of `len` bytes at mchar in its own place
// of the table (ceil(width / 8) x height bytes, unscaled); empty when df is
// no raw bitmap font or the character lies outside its table, where the
// driver draws the default character instead.
std::span<const unsigned char> RawFontGlyphCell(const DevFont* df, const unsigned char* mchar, int len);
