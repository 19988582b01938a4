// The combo box tests' fixture, shared with the combine control's: the
// combo box's stock pictures, the month calendar with today fixed at Sunday
// 15 March 2026 (TZ at UTC) and the system fonts; the field is the real
// "sledit".
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "capture.h"
#include "control_keys.h"
#include "controls/combobox_internal.h"
#include "controls/control_classes.h"
#include "controls/month_calendar_internal.h"
#include "gui_state.h"
#include "system_fonts.h"

namespace combofix {

// Keeps the contract of time(): the value is returned and also stored when a pointer is given, so
// it can replace the calendar's clock directly.
inline time_t FixedNow(time_t* out) {
    const time_t t = 1773576000;  // 2026-03-15 12:00:00 UTC
    if (out) *out = t;
    return t;
}

// One list for every control whose callback is RecordCode. The window and ID are dropped, so codes
// of two live controls would mix in it.
inline std::vector<int> g_codes;
inline void RecordCode(HWND, int, int code, DWORD_PTR) { g_codes.push_back(code); }

// Null stands for a layout without the text. SetUp puts it back to null, so a text set by one test
// doesn't reach the next.
inline const char* g_noDate = nullptr;
inline const char* NoDateSource() { return g_noDate; }

inline LPARAM Text(const char* s) { return reinterpret_cast<LPARAM>(s); }
// Packs y above x as mouse messages carry them: At(3, 5) is 0x00050003. The masks keep a negative
// x from spilling into y.
inline LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

}  // namespace combofix

using namespace combofix;

class ComboTest : public ControlTest {
protected:
    // A date combo box shows today's date as soon as it is created, so the time zone, clock and
    // format are set before a test can make one.
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(EnsureSystemFonts());
        // setenv may overwrite or free what getenv returned, so the text is copied first. hadTz_
        // keeps an unset variable apart from an empty one for TearDown.
        savedTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
        hadTz_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        SetMonthCalendarClock(FixedNow);
        SetDateFormat(0);
        g_noDate = nullptr;
        SetComboNoDateSource(NoDateSource);
        CbClearDateTexts();
        for (const char* n : {"calendar_focus", "calendar_alarm", "calendar_plan", "calendar_record"})
            MakeSkin(n, 4, 4, 250, 250, 0);
        MakeSkin("downarrow", 16, 20, 0, 200, 0);
        MakeSkin("date", 16, 20, 0, 0, 200);
        MakeArrows();
        MakeSkin("leftrightarrow", 24, 12, 90, 90, 90);
        ASSERT_EQ(RegisterMonthCalendarClass(), 1);
        main_ = Main({0, 0, 600, 400});
        g_codes.clear();
    }

    void TearDown() override {
        // Newest first, so controls go before the parents they were created in, and all of them
        // before the calendar's class is unregistered.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        UnregisterMonthCalendarClass();
        SetMonthCalendarClock(nullptr);
        SetComboNoDateSource(nullptr);
        SetDateFormat(0);
        // The dialog code is a global shared by the combo boxes; a test that ends with a list open
        // or in typing mode would otherwise pass its state on.
        g_comboDlgCode = CB_DLGC_NORMAL;
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ControlTest::TearDown();
    }

    // "updownarrow": 12 x 24, rows of 6: up hot (red), up (green), down hot
    // (blue), down (white).
    void MakeArrows() {
        MakeSkin("updownarrow", 12, 24, 0, 0, 0);
        Bitmap& b = skins_.back();
        const Pixel rows[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
        for (uint32_t y = 0; y < b.h; ++y) {
            // Rows are stepped in bytes by the pitch, which may be larger than the width times
            // four, and only then read as 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(b.bits + y * b.pitch);
            for (uint32_t x = 0; x < b.w; ++x) row[x] = rows[y / 6];
        }
    }

    // listHeight travels as the window's additional data. With 0 a drop-down takes its height from
    // its items; no parent means main_.
    HWND Combo(uint32_t style, Rect rc = {20, 20, 160, 40}, DWORD_PTR listHeight = 0, const char* caption = "",
               HWND parent = nullptr) {
        HWND cb = CreateWindowEx("combobox", caption, STYLE_VISIBLE | style, 0, 9, rc.left, rc.top,
                                 rc.right - rc.left, rc.bottom - rc.top, parent ? parent : main_, listHeight);
        EXPECT_NE(cb, HWND_INVALID);
        if (cb != HWND_INVALID) SetNotificationCallback(cb, RecordCode);
        g_codes.clear();
        return cb;
    }

    static LRESULT Send(HWND w, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(w, message, wParam, lParam);
    }

    static ComboBoxData* D(HWND cb) { return CbData(cb); }

    static std::string Field(HWND cb) {
        char text[256] = {};
        if (D(cb)->edit) Send(D(cb)->edit, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }

    static void SetField(HWND cb, const char* text) { Send(D(cb)->edit, MSG_SETTEXT, 0, Text(text)); }

    // With firstTag 0 every item gets tag 0, and CB_GETCURINDEX then answers with the index. With
    // 10, three items get 10, 11 and 12.
    static void Add(HWND cb, std::initializer_list<const char*> items, int firstTag = 0) {
        int tag = firstTag;
        for (const char* s : items) Send(cb, CB_ADDSTRING, static_cast<WPARAM>(firstTag ? tag++ : 0), Text(s));
    }

    // Takes the codes recorded so far.
    static std::vector<int> Codes() {
        // The swap leaves the shared list empty, so the next call sees only what happened since
        // this one.
        std::vector<int> out;
        out.swap(g_codes);
        return out;
    }

    static bool Shown(HWND w) { return w && (w->Style & STYLE_VISIBLE); }

    HWND main_ = nullptr;
    std::string savedTz_;
    bool hadTz_ = false;
};

