// The on-screen keyboard on the settings screens, with the soft keyboard and
// the input method running as the live view starts them, clicks entering at
// the host window: Esc with the keyboard or keypad up puts only it away and
// the screen keeps what was typed, while the next Esc acts on the screen;
// the keyboard stands clear of the screen's other fields, so a click on the
// next field lands in it; the keypad is as large as its keys, and what the
// keyboard covered shows again whole when it shrinks, moves or goes.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "alarm_out_page.h"
#include "alarm_settings_sheet.h"
#include "app_startup.h"
#include "atm_set_dialog.h"
#include "display_set_sheet.h"
#include "hdd_set_dialog.h"
#include "login_dialog.h"
#include "name_entry_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "record_set_sheet.h"
#include "start_guide.h"
#include "sys_update_dialog.h"
#include "config.h"
#include "control.h"
#include "email_set_dialog.h"
#include "frame_dump.h"
#include "gui_state.h"
#include "key_scancodes.h"
#include "ptz_set_dialog.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "window/window_internal.h"

namespace {

constexpr int kSkbSheet = 4143;
constexpr int kSkbEsc = 1;

class SoftKeyboardScreens : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartInputHelpers();
        Pump();
        ASSERT_NE(g_skbWindow.load(), nullptr);
    }
    void TearDown() override {
        StopInputHelpers();
        ScreenTest::TearDown();
    }

    static HWND Keyboard() { return g_skbWindow.load(); }
    static bool KeyboardUp() { return Keyboard() && IsWindowVisible(Keyboard()); }
    static Rect KeyboardRect() {
        Rect rc{};
        GetWindowRect(Keyboard(), &rc);
        return rc;
    }
    static bool Digits() { return SendMessage(Keyboard(), MSG_SKB_GETSTATE, 2, 0) == 1; }
    // The picture of the face shown: the window is as large (at even
    // coordinates, as every window stands, an odd picture's last column
    // left out).
    static const Bitmap* Face() { return GetStockBitmap(Digits() ? "SKBctrlbtn_num" : "SKBctrlbtn_chr", 0, 0); }
    static bool FaceSized() {
        const Rect rc = KeyboardRect();
        const Bitmap* face = Face();
        return face && rc.right - rc.left == static_cast<int>(face->w & ~1u) &&
               rc.bottom - rc.top == static_cast<int>(face->h & ~1u);
    }
    // The keyboard is up for field (an address field: for one of its parts)
    // and the field has the focus.
    static bool Serves(HWND field) {
        if (!KeyboardUp() || GetFocusChild(GetParent(field)) != field) return false;
        HWND served = reinterpret_cast<HWND>(SendMessage(Keyboard(), MSG_SKB_GETTARGET, 0, 0));
        return served == field || (IsWindow(served) && GetParent(served) == field);
    }
    static bool ClassIs(HWND w, const char* name) {
        const char* cls = GetClassName(w);
        return cls && strcasecmp(cls, name) == 0;
    }
    // What a user types into on a screen, in the order of the screen's
    // controls: editable single-line fields and address fields; with
    // choices, the drop-downs too.
    static void FieldsOf(HWND parent, std::vector<HWND>& out, bool withChoices) {
        for (HWND c = GetNextChild(parent, nullptr); c && c != HWND_INVALID; c = GetNextChild(parent, c)) {
            if (!IsWindowVisible(c)) continue;
            const bool enabled = IsWindowEnabled(c);
            if (ClassIs(c, "IPEDIT") || (withChoices && ClassIs(c, "COMBOBOX"))) {
                if (enabled) out.push_back(c);
            } else if (ClassIs(c, "SLEDIT")) {
                if (enabled && !(GetWindowStyle(c) & ES_READONLY)) out.push_back(c);
            } else {
                FieldsOf(c, out, withChoices);
            }
        }
    }
    static bool Inside(const Rect& rc, Point p) { return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom; }
    // A control of the dialog by its id, on whichever page it stands.
    static HWND FindControl(HWND parent, int id) {
        for (HWND c = GetNextChild(parent, nullptr); c && c != HWND_INVALID; c = GetNextChild(parent, c)) {
            if (GetDlgCtrlID(c) == id && IsWindowVisible(c)) return c;
            if (HWND inner = FindControl(c, id)) return inner;
        }
        return nullptr;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    // A click on a field (an address field's first part) with the keyboard
    // up or not: it lands there and the keyboard serves it.
    bool ClickField(HWND field) {
        HWND at = ClassIs(field, "IPEDIT") ? GetDlgItem(field, 100) : field;
        const Point p = CentreOf(at);
        const bool ok = ClickUntil(p.x, p.y, [field] { return Serves(field) && FaceSized(); });
        if (!ok) {
            const Rect rc = KeyboardRect();
            ADD_FAILURE() << "after the click at (" << p.x << "," << p.y << ") on field " << GetDlgCtrlID(field)
                          << " the keyboard is " << (KeyboardUp() ? "up" : "away") << " at (" << rc.left << ","
                          << rc.top << ")-(" << rc.right << "," << rc.bottom << ") and the focus on "
                          << GetDlgCtrlID(GetFocusChild(GetParent(field)));
        }
        return ok;
    }
    // A click on the key of the face shown for c (a digit, a lower-case
    // letter), seen through until done.
    bool ClickKey(char c, const std::function<bool()>& done) {
        static const char kLetters[] = "\x1b" "1234567890qwertyuiop\x01" "asdfghjkl\x02" "zxcvbnm";
        static const char kDigits[] = "123456789\x1b" "0";
        const bool digits = Digits();
        const char* keys = digits ? kDigits : kLetters;
        const char* found = std::strchr(keys, c);
        if (!found) {
            ADD_FAILURE() << "no key " << c;
            return false;
        }
        const SkbKeyPos& box = (digits ? g_nuSkb_Pos : g_chSkb_Pos)[found - keys];
        const int h = digits ? g_nuSkb_charh : g_chSkb_charh;
        const Rect rc = KeyboardRect();
        return ClickUntil(rc.left + box.x + box.w / 2, rc.top + box.y + h / 2, done);
    }
    static std::string TextOf(HWND control) {
        char buf[128] = {};
        SendMessage(control, MSG_GETTEXT, sizeof buf - 1, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static HWND SheetPage(HWND dialog, int index) {
        return reinterpret_cast<HWND>(SendDlgItemMessage(dialog, kSkbSheet, PSM_GETPAGE, index, 0));
    }
};

// ---- Esc ---------------------------------------------------------------------------------

struct EscCase {
    const char* what;
    std::function<int(HWND host)> open;      // runs the screen's loop
    std::function<HWND(HWND dialog)> field;  // the field, on the screen the steps get
    std::function<void(HWND field)> type;    // the typing, the keyboard left up
};

TEST_F(SoftKeyboardScreens, EscPutsOnlyTheKeyboardAwayAndTheNextEscActsOnTheScreen) {
    const EscCase cases[] = {
        {"the alarm output page's name: typed on the PC, the field clicked again",
         [](HWND host) {
             SetAlarmEditItem(1, 0);
             return OpenAlarmSettingsSheet(host);
         },
         [](HWND dialog) { return GetDlgItem(SheetPage(dialog, 1), IDC_ALARMOUT_NAME); },
         [this](HWND field) {
             ASSERT_TRUE(ClickField(field));
             Type("abc");
             EXPECT_FALSE(KeyboardUp()) << "a key on the PC puts the keyboard away";
             ASSERT_TRUE(ClickField(field));
         }},
        {"the PTZ address: typed on the keypad", [](HWND host) { return OpenPtzSetDialog(host); },
         [](HWND dialog) { return GetDlgItem(dialog, IDC_PTZSET_ADDRESS); },
         [this](HWND field) {
             ASSERT_TRUE(ClickField(field));
             ASSERT_TRUE(Digits()) << "the address takes digits";
             const std::string before = TextOf(field);
             ASSERT_TRUE(ClickKey('7', [&] { return TextOf(field) != before; }));
         }},
    };
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string typed;
        bool closedBySecondEsc = false;
        RunModal([&] { return c.open(Host()); }, [&](HWND dialog) {
            HWND field = c.field(dialog);
            ASSERT_NE(field, nullptr);
            c.type(field);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(KeyboardUp());
            typed = TextOf(field);
            PressKey(kSkbEsc);
            EXPECT_FALSE(KeyboardUp());
            ASSERT_TRUE(IsWindow(dialog)) << "the first Esc closed the screen";
            EXPECT_EQ(TextOf(field), typed);
            EXPECT_EQ(GetFocusChild(GetParent(field)), field);
            PressKey(kSkbEsc);
            closedBySecondEsc = !IsWindow(dialog);
        });
        EXPECT_NE(typed, "");
        EXPECT_TRUE(closedBySecondEsc) << "the second Esc acts on the screen";
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(SoftKeyboardScreens, EscOnANewUsersFormKeepsTheNameTypedOnTheKeyboard) {
    std::string kept;
    bool closedBySecondEsc = false;
    RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND list) {
        OnNextDialog([&](HWND add) {
            HWND name = GetDlgItem(add, IDC_USEREDIT_NAME);
            ASSERT_TRUE(ClickField(name));
            for (const char* text : {"a", "ab", "abc"})
                ASSERT_TRUE(ClickKey(text[std::strlen(text) - 1], [&] { return TextOf(name) == text; }));
            ASSERT_TRUE(KeyboardUp());
            PressKey(kSkbEsc);
            EXPECT_FALSE(KeyboardUp());
            ASSERT_TRUE(IsWindow(add)) << "the first Esc closed the form";
            kept = TextOf(name);
            PressKey(kSkbEsc);
            closedBySecondEsc = !IsWindow(add);
        });
        ClickControl(list, IDC_USER_ADD);
        if (IsWindow(list)) SendMessage(list, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(kept, "abc");
    EXPECT_TRUE(closedBySecondEsc);
}

// ---- From field to field on every screen with fields ----------------------------------------------------

struct ScreenWithFields {
    const char* name;
    std::function<int(HWND host)> open;  // runs the screen's loop
    int page = -1;                       // of its property sheet; -1 without one
    int enable = 0;                      // the check box that enables its fields, clicked first
    bool cramped = false;                // no spot leaves every field whole: each keeps its middle free
};

int OpenUserAddForm(HWND host) {
    SetEditUser(USER_EDIT_ADD, 1);
    return OpenUserEditDialog(host);
}
int OpenOwnPassword(HWND host) {
    SetEditUser(USER_EDIT_OWN_PASSWORD, 0);
    return OpenEditPasswordDialog(host);
}
int OpenAlarmInput(HWND host) {
    SetAlarmEditItem(0, 0);
    return OpenAlarmSettingsSheet(host);
}
int OpenAlarmOutput(HWND host) {
    SetAlarmEditItem(1, 0);
    return OpenAlarmSettingsSheet(host);
}

TEST_F(SoftKeyboardScreens, OnEveryScreenTheKeyboardLeavesTheOtherFieldsFreeForTheirClicks) {
    const ScreenWithFields screens[] = {
        {"e-mail, basic", OpenEmailSetDialog, 0, IDC_EMAIL_AUTH},
        {"e-mail, advanced", OpenEmailSetDialog, 1},
        {"network, basic", OpenNetSetDialog, 0},
        {"PPPoE", OpenPppoeDialog, -1, IDC_PPPOE_ENABLE},
        {"DDNS", OpenDdnsDialog, -1, IDC_DDNS_ENABLE},
        {"NTP", OpenNtpDialog, -1, IDC_NTP_ENABLE},
        {"host and ports", OpenHostDialog},
        {"new user", OpenUserAddForm},
        {"password change", OpenOwnPassword},
        {"login", OpenLoginDialog},
        {"PTZ settings", OpenPtzSetDialog},
        {"alarm input", OpenAlarmInput, 0},
        {"alarm output", OpenAlarmOutput, 1},
        {"ATM", OpenAtmSetDialog, -1, 0, true},
        {"network disk", OpenNetHddDialog},
        {"upgrade", screen_openers::OpenUpgrade, 1},
        {"display", OpenDisplaySetDialog, 2},
        {"picture, OSD", OpenPictureSetDialog, 0},
        {"backup name", OpenNameEntryDialog},
        {"wizard, password", OpenGuidePasswdDialog, -1, IDC_GUIDE_NEW_CHECK},
    };
    for (const ScreenWithFields& screen : screens) {
        SCOPED_TRACE(screen.name);
        size_t clicked = 0;
        RunModal([&] { return screen.open(Host()); }, [&](HWND dialog) {
            if (screen.page >= 0) {
                SendDlgItemMessage(dialog, kSkbSheet, PSM_SETACTIVEINDEX, static_cast<WPARAM>(screen.page), 0);
                Pump();
            }
            if (screen.enable) {
                HWND box = FindControl(dialog, screen.enable);
                ASSERT_NE(box, nullptr);
                const Point p = CentreOf(box);
                Click(p.x, p.y);
            }
            std::vector<HWND> fields, all;
            FieldsOf(dialog, fields, false);
            FieldsOf(dialog, all, true);
            // Field after field, the keyboard up for the one before: each
            // click lands in its field, and the keyboard stands on the
            // screen over none of the others.
            for (HWND field : fields) {
                if (!ClickField(field)) break;
                ++clicked;
                const Rect keys = KeyboardRect();
                EXPECT_GE(keys.left, 0);
                EXPECT_GE(keys.top, 0);
                EXPECT_LE(keys.right, 1024);
                EXPECT_LE(keys.bottom, 768);
                for (HWND other : all) {
                    if (other == field) continue;
                    const Rect rc = ScreenRectOf(other);
                    const bool covered = screen.cramped ? Inside(keys, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2})
                                                        : Overlap(keys, rc);
                    EXPECT_FALSE(covered) << "the keyboard for field " << GetDlgCtrlID(field) << " covers "
                                          << GetDlgCtrlID(other)
                                          << DumpScreenForTest(std::string("keyboard_over_") + screen.name);
                }
            }
            // Left without the question a screen may ask on its close (a
            // wizard page's): that is not the keyboard's.
            EndDialog(dialog, IDCANCEL);
        });
        EXPECT_GT(clicked, 0u) << "no field to type into";
    }
}

// ---- A quick click from field to field --------------------------------------------------------------

// A click from the field the keyboard serves to another puts the keyboard
// away and brings it up again while the button is down. The release a quick
// hand (or a busy machine) lets come in the middle of that still ends the
// click: the clicked field has the focus and the caret where it was clicked,
// the keys typed next go on from its text, into it alone, and the next click
// lands where it is made. Here the release comes when the press has moved
// the keyboard and the field is about to get it.
TEST_F(SoftKeyboardScreens, AQuickClickThatMovesTheKeyboardEndsThereAndTheKeysGoOnFromTheText) {
    constexpr int kThirdMacPart = 104;
    struct Case {
        const char* what;
        std::function<HWND(HWND add)> clicked;  // typed into first, then clicked quickly
        const char* typedBefore;
        int keyboardField;  // the keyboard serves it when the quick click comes
        const char* typedAfter;
        int read;  // the field whose text is then
        const char* expected;
    } const cases[] = {
        {"the new user's name", [](HWND add) { return GetDlgItem(add, IDC_USEREDIT_NAME); }, "abc",
         IDC_USEREDIT_PASSWORD, "jkl", IDC_USEREDIT_NAME, "abcjkl"},
        {"a part of the MAC address", [](HWND add) { return GetDlgItem(GetDlgItem(add, IDC_USEREDIT_MAC), kThirdMacPart); },
         "a1", IDC_USEREDIT_NAME, "b2", IDC_USEREDIT_MAC, "00:00:b2:00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunModal([&] { return OpenUserAddForm(Host()); }, [&](HWND add) {
            HWND clicked = c.clicked(add);
            ASSERT_NE(clicked, nullptr);
            const Point at = CentreOf(clicked);
            Click(at.x, at.y);
            Type(c.typedBefore);
            HWND keyboardField = GetDlgItem(add, c.keyboardField);
            ASSERT_TRUE(ClickField(keyboardField));
            PressUntil(at.x, at.y, [](const Message& m) { return m.message == MSG_LBUTTONDOWN && IsControl(m.hwnd); });
            Release(at.x, at.y);
            EXPECT_EQ(GetCapture(), nullptr) << "the click is over";
            Type(c.typedAfter);
            EXPECT_EQ(Text(add, c.read), c.expected);
            EXPECT_EQ(Text(add, c.keyboardField), "") << "the keys went to the field clicked";
            EXPECT_TRUE(ClickField(keyboardField)) << "the next click lands where it is made";
        });
    }
}

// ---- The keypad's size and what the keyboard covered ----------------------------------------------------

// The points of the frame that differ from before outside the rectangles
// left out (the first few, for the message).
std::string ChangedOutside(const std::vector<uint32_t>& before, const std::vector<Rect>& leftOut) {
    const std::vector<uint32_t> now = ShownFrameToRgb();
    std::string out;
    int changed = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const size_t i = static_cast<size_t>(y) * 1024 + x;
            if (now[i] == before[i]) continue;
            if (std::any_of(leftOut.begin(), leftOut.end(),
                            [&](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }))
                continue;
            if (++changed <= 4) out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return changed ? std::to_string(changed) + " pixels changed, as" + out : "";
}

TEST_F(SoftKeyboardScreens, TheKeypadIsAsLargeAsItsKeysAndWhatTheKeyboardCoveredShowsAgainWhole) {
    struct Case {
        const char* what;
        std::function<int(HWND host)> open;
        int page;
        int field;
    } const cases[] = {
        {"the PTZ address", OpenPtzSetDialog, -1, IDC_PTZSET_ADDRESS},
        {"the e-mail's receiver address, its input mode switched", OpenEmailSetDialog, 0, IDC_EMAIL_RECEIVER_ADDR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunModal([&] { return c.open(Host()); }, [&](HWND dialog) {
            if (c.page >= 0) {
                SendDlgItemMessage(dialog, kSkbSheet, PSM_SETACTIVEINDEX, static_cast<WPARAM>(c.page), 0);
                Pump();
            }
            HWND field = FindControl(dialog, c.field);
            ASSERT_NE(field, nullptr);
            const Rect fieldRc = ScreenRectOf(field);
            // Where the pointer stands, drawn over the frame.
            Point pointer = CentreOf(field);
            // The screen as it is with the field in use and no keyboard.
            ASSERT_TRUE(ClickField(field));
            PressKey(kSkbEsc);
            ASSERT_FALSE(KeyboardUp());
            const std::vector<uint32_t> before = ShownFrameToRgb();
            auto expectOnlyKeysChanged = [&](const char* when) {
                std::vector<Rect> leftOut = {fieldRc, {pointer.x - 20, pointer.y - 20, pointer.x + 40, pointer.y + 40}};
                if (KeyboardUp()) leftOut.push_back(KeyboardRect());
                if (HWND ime = g_imeWindow.load(); ime && IsWindowVisible(ime)) {
                    Rect rc{};
                    GetWindowRect(ime, &rc);
                    leftOut.push_back(rc);
                }
                EXPECT_EQ(ChangedOutside(before, leftOut), "") << when << DumpScreenForTest(std::string("skb_") + when);
            };
            ASSERT_TRUE(ClickField(field));
            const bool digitsFirst = Digits();
            expectOnlyKeysChanged("the keyboard up");
            if (!digitsFirst) {
                // The field's mode switch (its icon at the right end) steps
                // to the digits and back: the keyboard changes face and
                // size each time.
                const Point icon = {fieldRc.right - 8, (fieldRc.top + fieldRc.bottom) / 2};
                pointer = icon;
                for (int step = 0; step < 3 && !Digits(); ++step) {
                    const LRESULT face = SendMessage(Keyboard(), MSG_SKB_GETSTATE, 2, 0);
                    ASSERT_TRUE(ClickUntil(icon.x, icon.y, [&] {
                        return KeyboardUp() && SendMessage(Keyboard(), MSG_SKB_GETSTATE, 2, 0) != face && FaceSized();
                    }));
                }
                ASSERT_TRUE(Digits());
                expectOnlyKeysChanged("switched to the keypad");
                ASSERT_TRUE(ClickUntil(icon.x, icon.y, [&] { return KeyboardUp() && !Digits() && FaceSized(); }));
                expectOnlyKeysChanged("switched back to the letters");
            }
            PressKey(kSkbEsc);
            expectOnlyKeysChanged("the keyboard put away");
            EndDialog(dialog, IDCANCEL);
        });
    }
}

// A quick hand clicks the field's mode icon twice or three times in a row:
// the second press within the double-click time is a double click to the
// window system, and on the icon every press steps the mode all the same,
// the keyboard up in the face of each mode.
TEST_F(SoftKeyboardScreens, QuickClicksOnTheModeIconStepTheModeOnceEach) {
    RunModal([&] { return OpenEmailSetDialog(Host()); }, [&](HWND dialog) {
        SendDlgItemMessage(dialog, kSkbSheet, PSM_SETACTIVEINDEX, 0, 0);
        Pump();
        HWND field = FindControl(dialog, IDC_EMAIL_RECEIVER_ADDR);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(ClickField(field));
        ASSERT_FALSE(Digits()) << "an address is typed in letters first";
        const Rect fieldRc = ScreenRectOf(field);
        const Point icon = {fieldRc.right - 8, (fieldRc.top + fieldRc.bottom) / 2};
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE("press " + std::to_string(press) + " on the icon");
            const bool digits = press % 2 == 1;
            // The first press comes apart from the click on the field, the
            // others each right after the one before.
            ASSERT_TRUE(ClickUntil(icon.x, icon.y, [&] { return KeyboardUp() && Digits() == digits && FaceSized(); },
                                   press > 1));
            EXPECT_TRUE(Serves(field));
        }
        EndDialog(dialog, IDCANCEL);
    });
}

}  // namespace
