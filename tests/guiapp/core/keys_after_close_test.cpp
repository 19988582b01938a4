// Keys typed right after a modal dialog closes (its OK clicked, Esc) reach
// the screen under it, in the order typed, however late the screen gets to
// them: through the input engine and the desktop as a user's keyboard.
#include <string>

#include "control.h"
#include "screen_harness.h"

namespace {

constexpr int kField = 101;
constexpr int kKeyEsc = 1;

// A form with one field, which has the focus.
LRESULT FormProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        HWND field = CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, kField, 40, 40, 300, 28, hwnd, 0);
        SetFocusChild(field);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// A box over the form: OK and Cancel, Esc its cancel.
LRESULT BoxProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        CreateWindowEx("button", "OK", STYLE_VISIBLE | STYLE_TABSTOP, 0, IDOK, 20, 60, 100, 30, hwnd, 0);
        CreateWindowEx("button", "Cancel", STYLE_VISIBLE | STYLE_TABSTOP, 0, IDCANCEL, 140, 60, 100, 30, hwnd, 0);
        return 1;
    }
    if (message == MSG_COMMAND && (wParam & 0xFFFF) == IDOK) {
        EndDialog(hwnd, IDOK);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

class KeysAfterCloseTest : public ScreenTest {
protected:
    // The box over the form, hosted by it as a screen's dialogs are.
    static int OpenBox(HWND form) {
        DialogTemplate t{};
        t.style = 0x28400000;
        t.exStyle = 0x20000000;
        t.x = 300;
        t.y = 300;
        t.w = 300;
        t.h = 120;
        t.caption = "box";
        return DialogBoxIndirectParam(&t, form, BoxProc, 0);
    }
};

// The box ends by a click on OK or by Esc, and "abc" is typed at once: the
// keys the desktop routed while the box still had them (the screen busy)
// go on to the form when the box goes, and those typed after to it
// straight; each way the field gets every key, in order, and the form has
// the keys again.
TEST_F(KeysAfterCloseTest, KeysTypedAsADialogClosesReachTheScreenUnderItInOrder) {
    const struct {
        const char* name;
        bool byClick;
        bool busy;
    } cases[] = {
        {"OK clicked", true, false},
        {"Esc", false, false},
        {"OK clicked, the screen busy", true, true},
        {"Esc, the screen busy", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunModal([&] { return OpenDialog(FormProc, {100, 100, 900, 600}); }, [&](HWND form) {
            int ended = -1;
            RunModal([&] { return ended = OpenBox(form); }, [&](HWND box) {
                const auto closeAndType = [&] {
                    if (c.byClick)
                        ClickControl(box, IDOK);
                    else
                        PressKey(kKeyEsc);
                    Type("abc");
                };
                if (c.busy)
                    WhileScreenBusy(closeAndType);
                else
                    closeAndType();
                EXPECT_FALSE(IsWindow(box));
            });
            EXPECT_EQ(ended, c.byClick ? IDOK : IDCANCEL);
            EXPECT_EQ(Text(form, kField), "abc");
            EXPECT_EQ(GetActiveWindow(), form);
            SendMessage(form, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
