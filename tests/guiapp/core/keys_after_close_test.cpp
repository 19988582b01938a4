// Input made right after a box over a form closes (its OK clicked, Esc,
// Enter, the output-switch key) reaches the form, in the order made, however
// late the form gets to it: through the input engine and the desktop as a
// user's keyboard and mouse. The desktop routes each key and click only once
// the screen has handled the one before, so a click on the form's second
// field made while the box is still closing lands in that field, and the
// keys typed after it go there too.
#include <string>

#include "control.h"
#include "screen_harness.h"

namespace {

constexpr int kField = 101, kSecond = 102;
constexpr int kKeyEsc = 1, kKeyEnter = 28, kSwitchKey = 157;

HWND AddField(HWND form, int id, int top) {
    return CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, id, 40, top, 300, 28, form, 0);
}

// A form with two fields; the first has the focus.
LRESULT FormProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        SetFocusChild(AddField(hwnd, kField, 40));
        AddField(hwnd, kSecond, 120);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// A box over the form: OK and Cancel, Esc its cancel, Enter on OK its OK.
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

// How the box goes.
enum class Close { ClickOk, Esc, Enter, SwitchKey };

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
    // A message box over the form, as the screens' questions are.
    static int OpenMessageBox(HWND form) { return MessageBox(form, "Go on?", "question", MB_OKCANCEL); }

    void CloseBy(Close how, HWND box) {
        switch (how) {
        case Close::ClickOk: ClickControl(box, IDOK); break;
        case Close::Esc: PressKey(kKeyEsc); break;
        case Close::Enter: PressKey(kKeyEnter); break;
        case Close::SwitchKey: PressKey(kSwitchKey); break;
        }
    }
};

// The box ends by a click on OK or by Esc, and "abc" is typed at once: each
// way the field gets every key, in order, and the form has the keys again,
// also when all of it waited for the form (the screen busy).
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
                    CloseBy(c.byClick ? Close::ClickOk : Close::Esc, box);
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

// A question over the form ends however a user ends it (OK clicked, Esc,
// Enter on its focused OK, the output-switch key, whose refusal over the
// form Enter then closes), then the form's second field is clicked and "xy"
// typed, all before the screen has handled any of it: the click lands in
// the second field (the form takes input again by its turn) and the keys
// follow it there; the first field gets nothing.
TEST_F(KeysAfterCloseTest, AClickAndKeysMadeAsABoxClosesGoToTheFieldClicked) {
    const struct {
        const char* name;
        Close how;
    } cases[] = {
        {"OK clicked", Close::ClickOk},
        {"Esc", Close::Esc},
        {"Enter", Close::Enter},
        {"the switch key", Close::SwitchKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunModal([&] { return OpenDialog(FormProc, {100, 100, 900, 600}); }, [&](HWND form) {
            const Point second = CentreOf(GetDlgItem(form, kSecond));
            bool gone = false;
            AnswerNextBox(IDOK, [&](HWND box) {
                // The refusal the switch key brings over the form.
                if (c.how == Close::SwitchKey) LeaveNextBoxToInput();
                WhileScreenBusy([&] {
                    CloseBy(c.how, box);
                    if (c.how == Close::SwitchKey) PressKey(kKeyEnter);
                    Click(second.x, second.y);
                    Type("xy");
                });
                gone = !IsWindow(box);
            });
            OpenMessageBox(form);
            EXPECT_TRUE(gone) << "the question is still up";
            EXPECT_EQ(Text(form, kSecond), "xy");
            EXPECT_EQ(Text(form, kField), "");
            EXPECT_EQ(GetFocusChild(form), GetDlgItem(form, kSecond));
            EXPECT_EQ(GetActiveWindow(), form);
            EXPECT_TRUE(OpenBoxes().empty());
            SendMessage(form, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
