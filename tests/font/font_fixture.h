// Shared set-up of the font tests: a main configuration of the test's own
// text held in memory (the drivers read it through GetGuiEtcValue), and a
// clean font state before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config.h"
#include "temp_dir.h"
#include "text.h"

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override {
        for (LogFont* lf : made_) DestroyLogFont(lf);
        Clean();
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
    }

    // Loads the configuration text as the main configuration in memory.
    void UseConfig(const std::string& text) {
        if (hGuiEtc && hGuiEtc != savedEtc_) UnloadEtcFile(hGuiEtc);
        hGuiEtc = LoadEtcFile(dir_.Write("main.cfg", text).c_str());
        ASSERT_NE(hGuiEtc, nullptr);
    }
    // Loads one of the project's configuration files.
    void UseConfigFile(const char* path) {
        if (hGuiEtc && hGuiEtc != savedEtc_) UnloadEtcFile(hGuiEtc);
        hGuiEtc = LoadEtcFile(path);
        ASSERT_NE(hGuiEtc, nullptr);
    }

    // A logical font destroyed by the fixture.
    LogFont* Keep(LogFont* lf) {
        if (lf) made_.push_back(lf);
        return lf;
    }

    static void Clean() {
        g_SysLogFont[0] = nullptr;
        UnloadTrueTypeFonts();
        UnloadRawBitmapFonts();
        ResetDevFontLists();
    }

    TempDir dir_;
    std::vector<LogFont*> made_;

private:
    EtcFile* savedEtc_ = hGuiEtc;
};

// Device fonts counted from a list head.
inline int ListLength(DevFont* head, DevFont* DevFont::*link) {
    int n = 0;
    for (DevFont* df = head; df; df = df->*link) ++n;
    return n;
}
