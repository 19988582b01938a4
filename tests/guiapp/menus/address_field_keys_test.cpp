// Address fields typed whole, on every screen that shows one (every screen
// the menus open, each page of a settings sheet, and the camera search's
// network parameters), by clicks and keys entering at the host window: a
// click on a part takes new digits in place of its old ones, a part that is
// full moves on to the next as its digits are typed (a MAC pair, three IPv4
// digits), ':', '.' and a space move on, Left and Right walk the parts and
// leave the field only past its first or last part, a remote's digits fill
// an IPv4 address, and the hex letters of a MAC address come from the
// keyboard or the soft keyboard. One table for each kind of address.
#include <strings.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app_startup.h"
#include "control.h"
#include "config.h"
#include "engine_fixture.h"
#include "form_focus.h"
#include "gui_engine.h"
#include "list_rows.h"
#include "menu_screens.h"
#include "screen_harness.h"
#include "window/window_internal.h"

namespace address_field_keys {
namespace {

constexpr int kLeft = 105, kRight = 106, kShift = 42, kSemicolon = 39, kEnter = 28, kNextPage = 156;
constexpr int kRemoteDigit1 = 131;  // a remote's 1; its 0 is 140
constexpr int kFirstPart = 100;     // an address field's parts: 100, 102, ..

using form_focus::FormOf;
using form_focus::Focused;

struct AddressScreen {
    std::string name;
    std::function<int(HWND owner)> open;  // runs the screen's loop
};

// The camera search's list with one camera found, for its network
// parameters (a double click on the row opens them).
IpcSearchEntry g_foundCamera;
int SearchOneCamera(IpcSearchResult* r) {
    r->list = &g_foundCamera;
    r->count = 1;
    return 0;
}
const void* FoundCamera(const void* list, int n) { return list == &g_foundCamera && n == 1 ? &g_foundCamera : nullptr; }

bool OfClass(HWND c, const char* name) {
    const char* cls = GetClassName(c);
    return cls && strcasecmp(cls, name) == 0;
}

bool IsMac(HWND field) { return (GetWindowStyle(field) & IPS_KINDMASK) == IPS_MAC; }

// The address fields a user can type into on the form.
std::vector<HWND> AddressFieldsOf(HWND form) {
    std::vector<HWND> out;
    for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
        if (OfClass(c, "ipedit") && (c->Style & STYLE_VISIBLE) && !(c->Style & STYLE_DISABLED)) out.push_back(c);
    return out;
}

class AddressFieldKeysTest : public ScreenTest {
protected:
    static HWND Part(HWND field, int k) { return GetDlgItem(field, kFirstPart + 2 * k); }
    static std::string Address(HWND field) {
        char text[32] = {};
        SendMessage(field, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void ClickPart(HWND field, int k) {
        const Point at = CentreOf(Part(field, k));
        Click(at.x, at.y);
    }
    void TypeColon() {
        KeyDown(kShift);
        PressKey(kSemicolon);
        KeyUp(kShift);
    }

    // Runs steps on every form of every screen that shows an address field of
    // the kind, with that form and field; the names of those screens.
    std::set<std::string> OnEveryField(bool mac, const std::function<void(HWND form, HWND field)>& steps) {
        std::vector<AddressScreen> screens;
        for (const menu_screens::MenuScreen& s : menu_screens::kMenuScreens) screens.push_back({s.name, s.open});
        screens.push_back({"CameraNetworkParameters", nullptr});
        g_foundCamera = IpcSearchEntry{};
        g_foundCamera.address = 0xC0A80140;
        EngineOverride search(&EngineOps::SearchIpcs, SearchOneCamera);
        EngineOverride item(&EngineOps::GetListItem, FoundCamera);
        std::set<std::string> found;
        for (const AddressScreen& screen : screens) {
            SCOPED_TRACE(screen.name);
            auto onForms = [&](HWND dialog) {
                for (int page = 0; page < form_focus::PageCount(dialog); ++page) {
                    if (page > 0) PressKey(kNextPage);
                    const HWND form = FormOf(dialog);
                    for (HWND field : AddressFieldsOf(form)) {
                        if (IsMac(field) != mac) continue;
                        SCOPED_TRACE("page " + std::to_string(page) + ", field " + form_focus::Where(field));
                        found.insert(screen.name);
                        steps(form, field);
                        if (HasFatalFailure() || !IsWindow(dialog)) return;
                    }
                }
            };
            if (!screen.open) {
                // The camera search finds one camera; Enter on its row opens
                // its network parameters.
                OnNextDialog([this](HWND search) {
                    ClickControl(search, IDC_IPCS_REFRESH);
                    const Point row = ListRowPoint(GetDlgItem(search, IDC_IPCS_LIST), 0);
                    Click(row.x, row.y);
                    PressKey(kEnter);
                    if (IsWindow(search)) SendMessage(search, MSG_CLOSE, 0, 0);
                });
                OnNextDialog(onForms);
                OpenIpcSearchDialog(Host());
            } else {
                RunModal([&] { return screen.open(Host()); }, onForms);
            }
            if (HasFatalFailure()) break;
        }
        return found;
    }
};

TEST_F(AddressFieldKeysTest, AnIpv4AddressIsTypedWholeOnEveryScreen) {
    const std::set<std::string> screens = OnEveryField(false, [&](HWND form, HWND field) {
        ClickPart(field, 0);
        Type("172.16.5.4");  // the '.' after 172 stays where the full part moved on to
        EXPECT_EQ(Address(field), "172.16.5.4");
        ClickPart(field, 0);
        Type("192");
        EXPECT_EQ(Address(field), "192.16.5.4") << "a full part clicked is typed over";
        // On in the second part, entered whole: a remote's digits fill it.
        PressKey(kRemoteDigit1 + 2);
        PressKey(kRemoteDigit1 + 2);
        EXPECT_EQ(Address(field), "192.33.5.4");
        PressKey(kRight);
        PressKey(kRight);
        Type("8");
        EXPECT_EQ(Address(field), "192.33.5.8") << "Right walks the parts";
        ASSERT_EQ(Focused(form), field);
        PressKey(kRight);
        EXPECT_NE(Focused(form), field) << "Right past the last part leaves the field";
        ClickPart(field, 1);
        PressKey(kLeft);
        ASSERT_EQ(Focused(form), field) << "Left in the second part stays in the field";
        PressKey(kLeft);
        EXPECT_NE(Focused(form), field) << "Left past the first part leaves it";
        EXPECT_EQ(Address(field), "192.33.5.8");
    });
    for (const char* name : {"NetworkSettings", "HostAndPorts", "NetworkDisks", "Upgrade", "CameraNetworkParameters"})
        EXPECT_EQ(screens.count(name), 1u) << name << " shows no IPv4 address";
}

TEST_F(AddressFieldKeysTest, AMacAddressIsTypedWholeOnEveryScreen) {
    const std::set<std::string> screens = OnEveryField(true, [&](HWND form, HWND field) {
        ClickPart(field, 0);
        Type("a1b2c3d4e5f6");
        EXPECT_EQ(Address(field), "a1:b2:c3:d4:e5:f6") << "each pair moves on to the next part";
        ClickPart(field, 0);
        Type("1");
        TypeColon();  // after one digit: on to the next part
        Type("34 56");
        EXPECT_EQ(Address(field), "01:34:56:d4:e5:f6");
        ClickPart(field, 1);
        PressKey(kRight);
        Type("9a");
        EXPECT_EQ(Address(field), "01:34:9a:d4:e5:f6") << "Right moves to the next part, typed over";
        // The full pair moved on to the fourth part; the arrows walk to the
        // last and past it out of the field.
        PressKey(kRight);
        PressKey(kRight);
        ASSERT_EQ(Focused(form), field);
        PressKey(kRight);
        EXPECT_NE(Focused(form), field) << "Right past the last part leaves the field";
        EXPECT_EQ(Address(field), "01:34:9a:d4:e5:f6");
    });
    for (const char* name : {"UserAdd", "UserEdit", "PasswordChange"})
        EXPECT_EQ(screens.count(name), 1u) << name << " shows no MAC address";
}

// ---- The soft keyboard ----------------------------------------------------------------

// With the soft keyboard and the input method running as the live view
// starts them: a click on an address field brings the keyboard, and its
// keys type there as the PC's do (a MAC part's hex letters on the letters'
// face, an IPv4 part's digits and '.' on the digits' face).
class AddressFieldSoftKeyboardTest : public AddressFieldKeysTest {
protected:
    void SetUp() override {
        AddressFieldKeysTest::SetUp();
        StartInputHelpers();
        Pump();
        ASSERT_NE(Keyboard(), nullptr);
    }
    void TearDown() override {
        StopInputHelpers();
        AddressFieldKeysTest::TearDown();
    }
    static HWND Keyboard() { return g_skbWindow.load(); }
    static bool Digits() { return SendMessage(Keyboard(), MSG_SKB_GETSTATE, 2, 0) == 1; }
    // The keyboard is up, serving one of the field's parts.
    static bool Serves(HWND field) {
        if (!IsWindowVisible(Keyboard())) return false;
        HWND served = reinterpret_cast<HWND>(SendMessage(Keyboard(), MSG_SKB_GETTARGET, 0, 0));
        return served == field || (IsWindow(served) && GetParent(served) == field);
    }
    bool ClickPartForKeyboard(HWND field, int k) {
        const Point at = CentreOf(Part(field, k));
        return ClickUntil(at.x, at.y, [field] { return Serves(field); });
    }
    // A click on the key of the face shown for c, until the address reads
    // `then`.
    bool ClickKey(HWND field, char c, const std::string& then) {
        static const char kLetters[] = "\x1b" "1234567890qwertyuiop\x01" "asdfghjkl\x02" "zxcvbnm";
        static const char kDigits[] = "123456789\x1b" "0.\b ";
        const bool digits = Digits();
        const char* found = std::strchr(digits ? kDigits : kLetters, c);
        if (!found) {
            ADD_FAILURE() << "no key " << c << " on the " << (digits ? "digits'" : "letters'") << " face";
            return false;
        }
        const SkbKeyPos& box = (digits ? g_nuSkb_Pos : g_chSkb_Pos)[found - (digits ? kDigits : kLetters)];
        const int h = digits ? g_nuSkb_charh : g_chSkb_charh;
        Rect rc{};
        GetWindowRect(Keyboard(), &rc);
        return ClickUntil(rc.left + box.x + box.w / 2, rc.top + box.y + h / 2,
                          [&] { return Address(field) == then; });
    }
};

TEST_F(AddressFieldSoftKeyboardTest, TheKeyboardsHexLettersAndDigitsFillAMacAddress) {
    RunModal([&] { return menu_screens::OpenUserAdd(Host()); }, [&](HWND add) {
        HWND field = nullptr;
        for (HWND c : AddressFieldsOf(add))
            if (IsMac(c)) field = c;
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(ClickPartForKeyboard(field, 0));
        EXPECT_FALSE(Digits()) << "a MAC part takes letters";
        const std::string steps[] = {"0a:00:00:00:00:00", "ab:00:00:00:00:00", "ab:01:00:00:00:00",
                                     "ab:1f:00:00:00:00"};
        const char keys[] = "ab1f";
        for (size_t i = 0; i < std::size(steps); ++i) ASSERT_TRUE(ClickKey(field, keys[i], steps[i]));
    });
}

TEST_F(AddressFieldSoftKeyboardTest, TheKeypadsDigitsFillAnIpv4Address) {
    RunModal([&] { return OpenNetSetDialog(Host()); }, [&](HWND dialog) {
        const std::vector<HWND> fields = AddressFieldsOf(FormOf(dialog));
        ASSERT_FALSE(fields.empty());
        HWND field = fields.front();
        const std::string before = Address(field);  // 172.8.76.66 as the engine ships
        ASSERT_TRUE(ClickPartForKeyboard(field, 0));
        ASSERT_TRUE(Digits()) << "an IPv4 part takes digits";
        const std::string rest = before.substr(before.find('.'));
        ASSERT_TRUE(ClickKey(field, '1', "1" + rest));
        ASSERT_TRUE(ClickKey(field, '0', "10" + rest));
        const std::string second = before.substr(before.find('.', before.find('.') + 1));
        ASSERT_TRUE(ClickKey(field, '.', "10" + rest)) << "after two digits '.' moves on";
        ASSERT_TRUE(ClickKey(field, '9', "10.9" + second));
    });
}

}  // namespace
}  // namespace address_field_keys
