// Text family: system fonts, logical fonts, charsets and text output.
#pragma once

#include "common.h"

// The size of system font slot 0..8.
int GetSysFontHeight(int slot);
