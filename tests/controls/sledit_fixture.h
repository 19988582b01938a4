// Single-line and address edit tests: edits made by CreateWindowEx in a
// main window of the test thread, the switch icons as stock pictures of
// their own, the layout database built from the project's configuration
// files (for the range message's captions), and recorders of the edits'
// notifications and of the range check's message box.
#pragma once

#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "capture.h"
#include "control_keys.h"
#include "config.h"
#include "system_fonts.h"
#include "text.h"
#include "window/window_internal.h"

struct NoteSeen {
    HWND hwnd;
    int code;
};
inline std::vector<NoteSeen> g_slNotes;
inline void RecordSlNote(HWND hwnd, int, int code, DWORD_PTR) { g_slNotes.push_back({hwnd, code}); }

struct BoxSeen {
    HWND owner;
    std::string text;
    std::string caption;
    DWORD type;
};
inline std::vector<BoxSeen> g_boxes;
inline int RecordBox(HWND owner, const char* text, const char* caption, DWORD type) {
    g_boxes.push_back({owner, text ? text : "", caption ? caption : "", type});
    return 1;
}

class SleditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(EnsureSystemFonts());
        // The five input-mode icons: 12 x 10 pictures of their own colours.
        MakeSkin("switch_chrl", 12, 10, 250, 0, 0);
        MakeSkin("switch_chrh", 12, 10, 0, 250, 0);
        MakeSkin("switch_num", 12, 10, 0, 0, 250);
        MakeSkin("switch_chinese", 12, 10, 250, 250, 0);
        MakeSkin("switch_punc", 12, 10, 0, 250, 250);
        {
            OutputCapture quiet;
            layoutLoaded_ = InitEtcFiles() == 1 && InitWinInfo() == 1;
        }
        ASSERT_TRUE(layoutLoaded_);
        savedLanguage_ = SystemInfo.language;
        g_slNotes.clear();
        g_boxes.clear();
        SetSleditMessageBoxHook(RecordBox);
        FillScreen(0);
        main_ = Main({0, 0, 500, 300});
        ASSERT_NE(main_, HWND_INVALID);
        Pump();
    }

    void TearDown() override {
        if (gbFont_) {
            g_SysLogFont[3] = savedFont3_;
            DestroyLogFont(gbFont_);
            gbFont_ = nullptr;
        }
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        SetSleditMessageBoxHook(nullptr);
        g_skbWindow = g_imeWindow = nullptr;
        SetSleditSwitchIconVisible(0);
        SystemInfo.language = savedLanguage_;
        if (layoutLoaded_) {
            FreeWinInfo();
            TermEtcFiles();
        }
        ControlTest::TearDown();
    }

    HWND Edit(const char* text, uint32_t style = 0, Rect rc = {10, 10, 210, 36}, HWND parent = nullptr, int id = 5) {
        HWND e = CreateWindowEx("sledit", text, STYLE_VISIBLE | style, 0, id, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, parent ? parent : main_, 0);
        EXPECT_NE(e, HWND_INVALID);
        if (e != HWND_INVALID) SetNotificationCallback(e, RecordSlNote);
        return e;
    }

    static std::string Text(HWND e) {
        char buf[600] = {};
        SendMessage(e, MSG_GETTEXT, sizeof buf - 1, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static std::string SelText(HWND e) {
        char buf[600] = {};
        const auto n = SendMessage(e, EM_GETSELTEXT, sizeof buf - 1, reinterpret_cast<LPARAM>(buf));
        return std::string(buf, static_cast<size_t>(n));
    }
    static int Caret(HWND e) {
        int line = -1, index = -1;
        return static_cast<int>(
            SendMessage(e, EM_GETCARETPOS, reinterpret_cast<WPARAM>(&line), reinterpret_cast<LPARAM>(&index)));
    }
    static void Key(HWND e, int key, DWORD status = 0) { SendMessage(e, MSG_KEYDOWN, key, status); }
    static void Type(HWND e, const std::string& s) {
        for (unsigned char c : s) SendMessage(e, MSG_CHAR, c, 0);
    }
    static std::vector<int> Notes(HWND e) {
        std::vector<int> out;
        for (const NoteSeen& n : g_slNotes)
            if (n.hwnd == e) out.push_back(n.code);
        return out;
    }
    // Paints the edit whole.
    void Repaint(HWND e) {
        Pump();
        InvalidateRect(e, nullptr, TRUE);
        SendMessage(e, MSG_PAINT, 0, 0);
    }
    // The width of a text in the font editable edits draw with.
    int Width(const char* text, int len = -1) const {
        HDC hdc = GetClientDC(main_);
        SelectFont(hdc, GetSysLogFontByIndex(3));
        SIZE size{};
        GetTextExtentEx(hdc, text, len, &size, GetCurDispDev());
        ReleaseDC(hdc);
        return size.cx;
    }

    // GB2312 text for this test: the font the edits draw and measure with
    // becomes one whose multi-byte charset is GB2312.
    void UseGb2312Font() {
        gbFont_ = CreateLogFontByName("rbf-song-rrncnn-16-16-GB2312-0");
        ASSERT_NE(gbFont_, nullptr);
        ASSERT_NE(gbFont_->mbc_devfont, nullptr);
        savedFont3_ = g_SysLogFont[3];
        g_SysLogFont[3] = gbFont_;
    }

    HWND main_ = nullptr;
    LogFont* gbFont_ = nullptr;
    LogFont* savedFont3_ = nullptr;
    bool layoutLoaded_ = false;
    int savedLanguage_ = 0;
};
