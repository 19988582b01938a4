// The start and stop of the font subsystem: width caches, the two font
// drivers, the device-font lists and the system fonts. Runs on the thread
// that starts and stops the window system.
#include <cstdio>

#include "text.h"

namespace {

struct InitStep {
    int (*run)();
    const char* failure;
};

int DumpStep() {
    DumpDevFonts();
    return 1;
}

}  // namespace

int InitGDIFonts() {
    static constexpr InitStep kSteps[] = {
        {InitTextBitmapBuffer, "GDI: Can not initialize text bitmap buffer!\n"},
        {LoadRawBitmapFonts, "GDI: Can not initialize raw bitmap fonts!\n"},
        {LoadTrueTypeFonts, "GDI: Can not initialize TrueType fonts!\n"},
        {DumpStep, nullptr},
        {CreateSysLogFonts, "GDI: Can not create system fonts!\n"},
        {InitLangBoxFont, "GDI: Can not create langbox fonts!\n"},
    };
    for (const InitStep& step : kSteps) {
        if (step.run()) continue;
        std::fprintf(stderr, "%s", step.failure);
        return 0;
    }
    return 1;
}

void TerminateGDIFonts() {
    DestroySysLogFonts();
    UnloadTrueTypeFonts();
    UnloadRawBitmapFonts();
    ResetDevFontLists();
    FreeTextBitmapBuffer();
}
