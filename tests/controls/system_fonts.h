// The system fonts for tests that draw or measure text. The device fonts
// are loaded once for the whole program: unloading the raw fonts leaves the
// device-font list pointing at them, so a second load after an unload would
// read freed fonts. The system font slots are made again whenever a
// fixture's tear-down has emptied them.
#pragma once

#include <gtest/gtest.h>

#include "capture.h"
#include "text.h"

inline bool EnsureSystemFonts() {
    static const bool devices = [] {
        OutputCapture quiet;
        return LoadRawBitmapFonts() == 1 && LoadTrueTypeFonts() == 1;
    }();
    if (!devices) return false;
    if (g_SysLogFont[0] && g_SysLogFont[2]) return true;
    OutputCapture quiet;
    return CreateSysLogFonts() == 1;
}
