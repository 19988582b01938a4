// Text family: system fonts, logical fonts, charsets and text output.
#pragma once

#include "common.h"

// The size of system font slot 0..8.
int GetSysFontHeight(int slot);

// Clears entries 128..255 of the character-width caches of both outputs; 1.
int InitTextBitmapBuffer();
// Measures characters 0..255 (all != 0) or 128..255 into the width caches
// with the text fonts of both outputs; 1.
int InitTTFFontWidth(int all);
