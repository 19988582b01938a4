// The screen harness (or a fixture built on it, such as the live view's)
// with a copy of the main configuration file, which the language page
// writes, and English put back in the file, the device configuration and
// SystemInfo after each test.
#pragma once

#include <cstdio>
#include <string>

#include "config.h"
#include "control.h"
#include "gui_state.h"
#include "lang_select_dialog.h"
#include "live_restart.h"
#include "screen_harness.h"
#include "temp_dir.h"

// A language a test goes through: its caption index, and its name in the
// test's lines and screenshot names.
struct TriedLanguage {
    int index;
    const char* name;
};

template <class Base>
class LanguagePageFixture : public Base {
protected:
    static constexpr int kEnglish = 1;

    void SetUp() override {
        Base::SetUp();
        std::snprintf(savedPath_, sizeof savedPath_, "%s", ETCFILEPATH);
        const std::string copy = dir_.Write("main.cfg", TempDir::Read(savedPath_));
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", copy.c_str());
        SetFileLanguage(kEnglish);
        GetDeviceConfig()->language = kEnglish;
    }
    void TearDown() override {
        if (SystemInfo.language != kEnglish) SetValueToGuiEtc("menuinfo", "language", "1");
        SystemInfo.language = kEnglish;
        GetDeviceConfig()->language = kEnglish;
        SetLangSwitching(0);
        SetLangSwitchState(0);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", savedPath_);
        Base::TearDown();
    }
    // The language page as a user takes it: the entry of the caption index,
    // then OK; the pointer goes off the captions after.
    void Choose(int index) {
        this->RunModal([&] { return OpenLangSelectDialog(this->Host()); }, [&](HWND page) {
            SendMessage(GetDlgItem(page, IDC_LANG_LIST), CB_SETCURINDEX, index + 1, 0);
            this->ClickControl(page, IDOK);
        });
        this->MoveMouse(1016, 760);
    }
    static void SetFileLanguage(int code) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", code);
        SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", text);
    }

    TempDir dir_;
    char savedPath_[ETC_PATH_LEN] = {};
};

using LangPageTest = LanguagePageFixture<ScreenTest>;
