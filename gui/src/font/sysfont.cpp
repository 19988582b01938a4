// The system fonts. Until the fonts are made from the configuration, every
// slot answers the size of the second output's font, 16.
#include "text.h"

namespace {
constexpr int kSeamFontHeight = 16;
}

int GetSysFontHeight(int /*slot*/) { return kSeamFontHeight; }
