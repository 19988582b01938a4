// A field typed past its width scrolls to keep the caret in view; once the
// focus leaves it, it shows its text from the first character again, as a
// field given the same text without typing shows it. Typed through the input
// engine, left with a click on another field or with Tab, compared on the
// frame buffer as the window system left it.
// The fields that take typing are single-line edits (plain, numeric,
// password); an address's parts are edits too, but each is as wide as its
// digits and never scrolls, and a spin box's and a drop-down's field is
// read-only (typing does not reach it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control.h"
#include "control_edit.h"
#include "screen_harness.h"
#include "window.h"
#include "window_dialogs.h"

namespace {

constexpr int kTyped = 10, kReference = 11, kElsewhere = 12;

struct FieldKind {
    const char* name;
    const char* cls;
    uint32_t style;
    int w;
    const char* keys;   // typed into the field
    const char* shown;  // the text it holds then (the reference field's caption)
};

// Narrow enough that each text runs past the field.
constexpr FieldKind kKinds[] = {
    {"edit", "sledit", 0, 120, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
    {"number edit", "sledit", ES_NUMBER, 60, "1234567890123", "1234567890123"},
    {"password edit", "sledit", ES_PASSWORD, 80, "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu"},
};

const FieldKind* g_kind = nullptr;

LRESULT FieldsProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        const uint32_t style = STYLE_VISIBLE | STYLE_TABSTOP | g_kind->style;
        // Tab leads from the typed field to the other field, next in
        // reading order; the reference to compare with stands below both.
        CreateWindowEx(g_kind->cls, "", style, 0, kTyped, 20, 20, g_kind->w, 30, dialog, 0);
        CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, kElsewhere, 20, 80, 120, 30, dialog, 0);
        CreateWindowEx(g_kind->cls, g_kind->shown, style, 0, kReference, 20, 140, g_kind->w, 30, dialog, 0);
        return 0;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

class FieldScrollTest : public ScreenTest {
protected:
    // Where the two fields' pixels differ: the first differing pixel and
    // how many differ; "" for none.
    static std::string Difference(HWND a, HWND b) {
        Rect rc{};
        GetWindowRect(a, &rc);
        int ax = 0, ay = 0, bx = 0, by = 0;
        WindowToScreen(a, &ax, &ay);
        WindowToScreen(b, &bx, &by);
        int count = 0;
        std::string first;
        for (int row = 0; row < rc.bottom - rc.top; ++row)
            for (int col = 0; col < rc.right - rc.left; ++col)
                if (Pixel(ax + col, ay + row) != Pixel(bx + col, by + row) && count++ == 0)
                    first = "first at (" + std::to_string(col) + ", " + std::to_string(row) + ")";
        return count == 0 ? "" : std::to_string(count) + " pixels differ, " + first;
    }
    // A point inside the field's text, near its left end.
    static Point TextPoint(HWND control) {
        Rect rc{};
        GetClientRect(control, &rc);
        int x = 6, y = (rc.bottom - rc.top) / 2;
        ClientToScreen(control, &x, &y);
        return {x, y};
    }
};

TEST_F(FieldScrollTest, AFieldLeftAfterTypingPastItsWidthShowsItsTextFromTheStart) {
    for (const bool byTab : {false, true}) {
        for (const FieldKind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + (byTab ? ", left with Tab" : ", left with a click"));
            g_kind = &kind;
            RunModal([&] { return OpenDialog(FieldsProc, {200, 150, 600, 400}); }, [&](HWND dialog) {
                HWND typed = GetDlgItem(dialog, kTyped), reference = GetDlgItem(dialog, kReference);
                const Point in = TextPoint(typed);
                Click(in.x, in.y);
                Type(kind.keys);
                ASSERT_NE(Difference(typed, reference), "") << "the typing did not scroll the field";
                if (byTab) {
                    MoveMouse(500, 350);  // the pointer off the fields compared
                    PressKey(KEY_TAB);
                } else {
                    const Point away = TextPoint(GetDlgItem(dialog, kElsewhere));
                    Click(away.x, away.y);
                }
                ASSERT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, kElsewhere));
                EXPECT_EQ(Text(dialog, kTyped), kind.shown);
                EXPECT_EQ(Difference(typed, reference), "") << "the field does not show its text from the start";
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        }
    }
}

}  // namespace
