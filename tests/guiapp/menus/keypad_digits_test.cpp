// The keypad's digits type where a field takes text. On the PC keyboard
// they are the recorder's digit keys (131 .. 139 the digits 1 .. 9, 140 the
// 0), the live view's, playback's and PTZ control's channel keys; wherever
// the keys go to a field a user types into they type their digits, as the
// main row's digits do: driven through the input engine on every form of
// every screen, on the fields users named, and at the login after Lock.
#include <strings.h>

#include <functional>
#include <ostream>
#include <map>
#include <string>
#include <vector>

#include "alarm_in_page.h"
#include "control.h"
#include "display_advance_page.h"
#include "focus_screens.h"
#include "form_focus.h"
#include "output_state.h"
#include "key_scancodes.h"
#include "login_dialog.h"
#include "menu_screens.h"
#include "ptz_set_dialog.h"
#include "screen_harness.h"
#include "search_time.h"
#include "shutdown_dialog.h"
#include "user_edit_dialog.h"

namespace keypad_digits {
namespace {

constexpr int kTab = 15, kEnter = 28, kNextPage = 156;

using form_focus::FieldsOf;
using form_focus::FormOf;
using form_focus::Focused;
using form_focus::Where;

// The keypad's key of a digit: 1 .. 9 are the recorder's 131 .. 139, 0 its
// 140.
int KeypadKey(char digit) { return digit == '0' ? 140 : 131 + (digit - '1'); }

bool OfClass(HWND c, const char* name) {
    const char* cls = GetClassName(c);
    return cls && strcasecmp(cls, name) == 0;
}

// A field a user types into: a text, number or password field, an address
// field, a spin box, a date field or a channel sequence tile. (A list's
// type-ahead is no typing: its digits stay keys.)
bool TypesText(HWND c) {
    if (OfClass(c, "sledit") || OfClass(c, "edit")) return !(c->Style & ES_READONLY);
    if (OfClass(c, "ipedit") || OfClass(c, "combine")) return true;
    return OfClass(c, "combobox") && ((SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_SPINFIELD) ||
                                      (c->Style & CBS_TYPEMASK) == CBS_DATE);
}

// What the field shows: its text, a spin box's or a date field's in the
// field it is made of.
std::string TextOf(HWND c) {
    if (OfClass(c, "combobox"))
        for (HWND part = c->FirstChild; part; part = ControlOf(part)->Next)
            if (OfClass(part, "sledit")) return TextOf(part);
    char text[128] = {};
    SendMessage(c, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    return text;
}

// One field a pass typed into: what it showed before and after, and the
// boxes and screens the typing brought up. What it showed before is not
// compared (a clock's seconds run on, and the passes run one after the
// other over the same engine).
struct Typed {
    std::string field, before, after, reactions;
    bool operator==(const Typed& o) const {
        return field == o.field && after == o.after && reactions == o.reactions;
    }
};

void PrintTo(const Typed& t, std::ostream* os) {
    *os << t.field << ": \"" << t.before << "\" -> \"" << t.after << "\"" << t.reactions;
}

// By form, in the order Tab reached them.
using Shown = std::map<std::string, std::vector<Typed>>;

class KeypadDigitsEverywhereTest : public FocusScreenTest {
protected:
    // Tab walks every form once round; each field a user types into gets
    // the digits 1 and 0 by the keys press gives.
    Shown TypeIntoEveryField(const std::function<void(char digit)>& press) {
        Shown shown;
        ForEachForm([&](HWND form, const std::string& where) {
            const size_t fields = FieldsOf(form).size();
            for (size_t i = 0; i < fields && IsWindow(form); ++i) {
                PressKey(kTab);
                const HWND field = Focused(form);
                if (!field || !TypesText(field)) continue;
                Typed typed{Where(field), TextOf(field)};
                const Reactions reactions = CatchReactions([&] {
                    press('1');
                    press('0');
                });
                typed.after = TextOf(field);
                for (const HarnessBox& box : reactions.boxes) typed.reactions += " [box " + box.text + "]";
                for (const std::string& screen : reactions.screens) typed.reactions += " [screen " + screen + "]";
                shown[where].push_back(typed);
            }
        });
        return shown;
    }
};

// Every form of every screen (focus_screens.h: the start's pages, the login,
// every screen of the menus and the dialogs of their buttons, a sheet's
// pages), walked with Tab, the digits typed into each field a user types
// into once from the main row and once from the keypad: each field shows
// the same. The keypad typed nothing anywhere but in an address field.
TEST_F(KeypadDigitsEverywhereTest, TheKeypadTypesWhatTheDigitsRowTypesInEveryField) {
    const Shown byRow = TypeIntoEveryField([&](char digit) { PressKey(ScancodeOf(digit)); });
    const Shown byKeypad = TypeIntoEveryField([&](char digit) { PressKey(KeypadKey(digit)); });
    int changed = 0;
    for (const auto& [form, fields] : byRow) {
        SCOPED_TRACE(form);
        const auto keypad = byKeypad.find(form);
        ASSERT_NE(keypad, byKeypad.end());
        ASSERT_EQ(keypad->second.size(), fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(keypad->second[i], fields[i]) << "the keypad, then the digits row";
            changed += fields[i].after != fields[i].before;
        }
    }
    EXPECT_EQ(byKeypad.size(), byRow.size());
    EXPECT_GT(changed, 60) << "fields the digits changed";
}

// ---- The fields users named, and more of each kind ----

class KeypadDigitsTest : public ScreenTest {
protected:
    // The field of that id shown on the dialog's form, its sheet turned to
    // the page that holds it; null when no page does.
    HWND ShowField(HWND dialog, int id) {
        for (int page = 0; page < form_focus::PageCount(dialog); ++page) {
            if (page > 0) PressKey(kNextPage);
            const HWND field = GetDlgItem(FormOf(dialog), id);
            if (field && field != HWND_INVALID && (field->Style & STYLE_VISIBLE)) return field;
        }
        return nullptr;
    }
    bool TabTo(HWND form, HWND field) {
        for (int i = 0; i < 80 && Focused(form) != field; ++i) PressKey(kTab);
        return Focused(form) == field;
    }
    void TypeOnKeypad(const std::string& digits) {
        for (char digit : digits) PressKey(KeypadKey(digit));
    }
};

struct NamedField {
    const char* name;
    int (*open)(HWND owner);
    int id;
    int tickFirst;  // the check box that offers the field (0: none)
    const char* digits;
    const char* shows;
};

const NamedField kNamedFields[] = {
    {"Display -> Device No.", OpenDisplaySetDialog, IDC_ADV_NUMBER, 0, "120", "120"},
    {"PTZ -> Address", OpenPtzSetDialog, IDC_PTZSET_ADDRESS, 0, "120", "120"},
    {"Alarm -> Call Preset", OpenAlarmSettingsSheet, IDC_ALARMIN_PRESET_NO, IDC_ALARMIN_PRESET, "12", "12"},
    {"Record Search -> the start's hour", OpenRecordSearchDialog, IDC_SEARCH_START_HOUR, 0, "12", "12"},
    {"Users -> Add -> User Name", menu_screens::OpenUserAdd, IDC_USEREDIT_NAME, 0, "1203", "1203"},
    {"Users -> Add -> Password", menu_screens::OpenUserAdd, IDC_USEREDIT_PASSWORD, 0, "80716", "80716"},
    {"Users -> Add -> MAC address", menu_screens::OpenUserAdd, IDC_USEREDIT_MAC, 0, "1234", "12:34:00:00:00:00"},
    {"Network -> Host -> HTTP port", OpenHostDialog, IDC_HOST_HTTP_PORT, 0, "8080", "8080"},
    {"Display -> Device Name", OpenDisplaySetDialog, IDC_ADV_NAME, 0, "10", "10"},
};

// Each field, reached with Tab as a keypad's user reaches it, shows the
// digits typed on the keypad, and keeps the focus.
TEST_F(KeypadDigitsTest, TheNamedFieldsShowTheDigitsTypedOnTheKeypad) {
    for (const NamedField& f : kNamedFields) {
        SCOPED_TRACE(f.name);
        RunModal([&] { return f.open(Host()); }, [&](HWND dialog) {
            const HWND field = ShowField(dialog, f.id);
            ASSERT_NE(field, nullptr) << "no such field";
            const HWND form = FormOf(dialog);
            if (f.tickFirst) ClickControl(form, f.tickFirst);
            ASSERT_TRUE(IsWindowEnabled(field));
            ASSERT_TRUE(TabTo(form, field));
            TypeOnKeypad(f.digits);
            EXPECT_EQ(TextOf(field), f.shows);
            EXPECT_EQ(Focused(form), field);
        });
    }
}

// Main Menu -> Shutdown -> Lock logs the user out; the next menu asks for
// the login, whose password the keypad types: the default administrator's
// 80716 and Enter log in.
TEST_F(KeypadDigitsTest, TheLoginAfterLockTakesThePasswordFromTheKeypad) {
    RunModal([&] { return OpenShutdownDialog(Host()); },
             [&](HWND dialog) { ClickControl(dialog, IDC_SHUTDOWN_LOCK); });
    ASSERT_EQ(GetLoginState(), 0) << "Lock logs out";
    int loggedIn = -1;
    RunModal([&] { return loggedIn = RequireLogin(Host()); }, [&](HWND login) {
        const HWND password = GetDlgItem(login, IDC_LOGIN_PASSWORD);
        ASSERT_TRUE(TabTo(login, password));
        TypeOnKeypad("80716");
        EXPECT_EQ(TextOf(password), "80716");
        PressKey(kEnter);
    });
    EXPECT_EQ(loggedIn, 1) << "the keypad's password logged in";
    EXPECT_EQ(GetLoginState(), 1);
}

}  // namespace
}  // namespace keypad_digits
