// The system fonts. Until the fonts are made from the configuration, every
// slot is empty and answers the size of the second output's font, 16.
#include "text.h"

namespace {
constexpr int kSeamFontHeight = 16;
}

LogFont* g_SysLogFont[SYS_LOGFONT_COUNT] = {};

int GetSysFontHeight(int /*slot*/) { return kSeamFontHeight; }

// Until the system fonts are made from [systemfont], the font start has
// nothing to create here and the slots stay empty.
int CreateSysLogFonts() { return 1; }

void DestroySysLogFonts() {}

int InitLangBoxFont() { return 1; }
