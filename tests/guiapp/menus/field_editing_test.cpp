// The keypad's Enter puts the field with the focus into editing, on every
// kind of field it edits (a text field, a password field, a number field,
// an IPv4 and a MAC address, a spin box, a date field, a channel sequence
// tile), driven by the keys at the host window and read in the frame
// buffer: the field being edited looks it (its ground light, its text dark)
// and nothing else does, and it still shows the focus (its frame or its
// marked text in the focus colour); Left and Right then stay in the field;
// in a text or address field Up and Down end the editing and move on to the
// field above or below, and a second keypad Enter does not end it (nor a
// date field's); in a spin box and a tile a second keypad Enter does; Esc
// and Enter end it in every field, what was typed stays, and the screen
// stays open.
#include <strings.h>

#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "focus_screens.h"
#include "form_focus.h"
#include "gdi.h"
#include "menu_screens.h"
#include "ptz_control.h"
#include "screen_harness.h"
#include "start_guide.h"

namespace field_editing {
namespace {

constexpr int kTab = 15, kEsc = 1, kEnter = 28, kPanelEnter = 180, kUp = 103, kDown = 108, kLeft = 105, kRight = 106;

constexpr int kEditedGround = 42;  // the element colour bkc_tip
constexpr int kFocusColour = 35;   // the element colour of the focus (a field's frame, a list's row)

using form_focus::FormOf;
using form_focus::Focused;

bool OfClass(HWND c, const char* name) {
    const char* cls = GetClassName(c);
    return cls && strcasecmp(cls, name) == 0;
}

LRESULT CodeOf(HWND c) { return SendMessage(c, MSG_GETDLGCODE, 0, 0); }

enum class Ends { ByEscOnly, ByPanelEnterToo };

struct EditedKind {
    const char* kind;
    int (*open)(HWND owner);
    bool (*is)(HWND field);  // the first such field of the screen's first form
    bool typesText;          // digits typed go into it
    Ends ends;
};

bool IsTextField(HWND c) {
    return OfClass(c, "sledit") && !(c->Style & (ES_READONLY | ES_PASSWORD | ES_NUMBER));
}
bool IsPasswordField(HWND c) { return OfClass(c, "sledit") && (c->Style & ES_PASSWORD); }
bool IsNumberField(HWND c) { return OfClass(c, "sledit") && (c->Style & ES_NUMBER) && !(c->Style & ES_READONLY); }
bool IsIpv4Field(HWND c) { return OfClass(c, "ipedit") && (c->Style & IPS_KINDMASK) == IPS_IPV4; }
bool IsMacField(HWND c) { return OfClass(c, "ipedit") && (c->Style & IPS_KINDMASK) == IPS_MAC; }
bool IsSpinBox(HWND c) { return OfClass(c, "combobox") && (CodeOf(c) & DLGC_SPINFIELD); }
bool IsDateField(HWND c) { return OfClass(c, "combobox") && (c->Style & CBS_TYPEMASK) == CBS_DATE; }
bool IsTile(HWND c) { return OfClass(c, "combine"); }

const EditedKind kKinds[] = {
    {"text field", menu_screens::OpenUserAdd, IsTextField, true, Ends::ByEscOnly},
    {"password field", menu_screens::OpenUserAdd, IsPasswordField, true, Ends::ByEscOnly},
    // A page that keeps Esc from leaving it still lets Esc end an editing.
    {"wizard's password", OpenGuidePasswdDialog, IsPasswordField, true, Ends::ByEscOnly},
    {"number field", OpenHostDialog, IsNumberField, true, Ends::ByEscOnly},
    {"IPv4 address", OpenNetSetDialog, IsIpv4Field, true, Ends::ByEscOnly},
    {"MAC address", menu_screens::OpenUserAdd, IsMacField, true, Ends::ByEscOnly},
    {"spin box", OpenRecordSearchDialog, IsSpinBox, false, Ends::ByPanelEnterToo},
    {"date field", OpenRecordSearchDialog, IsDateField, false, Ends::ByEscOnly},
    {"channel sequence tile", OpenChannelSeqDialog, IsTile, false, Ends::ByPanelEnterToo},
};

// What a field being edited shows, for a fixture over any screen harness.
template <class Base>
class EditedLook : public Base {
protected:
    // The field's own surface, where its text stands: an address field, or
    // the single-line edit a field is made of (a spin box's, a date field's,
    // a tile's spin box's).
    static HWND Surface(HWND field) {
        if (OfClass(field, "sledit") || OfClass(field, "ipedit")) return field;
        for (HWND c = field->FirstChild; c; c = ControlOf(c)->Next) {
            if (OfClass(c, "sledit")) return c;
            if (HWND inner = Surface(c); inner != c && OfClass(inner, "sledit")) return inner;
        }
        return field;
    }
    // The share of the surface's pixels in the edited ground's colour.
    static double EditedGround(HWND field) {
        uint8_t r = 0, g = 0, b = 0;
        Pixel2RGB(HDC_SCREEN, GetWindowElementColorEx(field, kEditedGround), &r, &g, &b);
        const uint32_t ground = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
        const Rect rc = ScreenTest::ScreenRectOf(Surface(field));
        int in = 0, all = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x, ++all) in += ScreenTest::Pixel(x, y) == ground;
        return all ? static_cast<double>(in) / all : 0.0;
    }
    static bool LooksEdited(HWND field) { return EditedGround(field) > 0.5; }
    // The pixels of the field's place in the focus colour: the focus frame
    // of the field (of its part with the focus).
    static int FocusPixels(HWND field) {
        uint8_t r = 0, g = 0, b = 0;
        Pixel2RGB(HDC_SCREEN, GetWindowElementColorEx(field, kFocusColour), &r, &g, &b);
        const uint32_t focus = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
        const Rect rc = ScreenTest::ScreenRectOf(field);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += ScreenTest::Pixel(x, y) == focus;
        return n;
    }
    // Every field of the form but this one looks as it did.
    static int OthersLookingEdited(HWND form, HWND field) {
        int n = 0;
        for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
            if (c != field && (c->Style & STYLE_VISIBLE) && EditedGround(c) > 0.05) ++n;
        return n;
    }
    static std::string TextOf(HWND field) {
        char text[64] = {};
        SendMessage(field, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
        return text;
    }
    bool FocusByTab(HWND form, HWND field) {
        for (int i = 0; i < 80 && Focused(form) != field; ++i) this->PressKey(kTab);
        return Focused(form) == field;
    }
    static HWND FindField(HWND form, bool (*is)(HWND)) {
        for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
            if ((c->Style & STYLE_VISIBLE) && !(c->Style & STYLE_DISABLED) && is(c)) return c;
        return nullptr;
    }
};

class FieldEditingTest : public EditedLook<ScreenTest> {};

TEST_F(FieldEditingTest, TheKeypadsEnterEditsTheFieldAndTheFieldLooksEdited) {
    for (const EditedKind& k : kKinds) {
        SCOPED_TRACE(k.kind);
        RunModal([&] { return k.open(Host()); }, [&](HWND dialog) {
            const HWND form = FormOf(dialog);
            const HWND field = FindField(form, k.is);
            ASSERT_NE(field, nullptr) << "no such field";
            ASSERT_TRUE(FocusByTab(form, field));
            EXPECT_FALSE(LooksEdited(field)) << "before the keypad's Enter";

            PressKey(kPanelEnter);
            EXPECT_TRUE(LooksEdited(field)) << "edited";
            EXPECT_EQ(OthersLookingEdited(form, field), 0);
            EXPECT_GT(FocusPixels(field), 0) << "the field being edited still shows the focus";
            if (k.typesText) Type("12");
            const std::string typed = TextOf(field);
            PressKey(kLeft);
            PressKey(kRight);
            EXPECT_EQ(Focused(form), field) << "Left and Right stay in the field";
            EXPECT_TRUE(LooksEdited(field));

            PressKey(kPanelEnter);
            if (k.ends == Ends::ByPanelEnterToo) {
                EXPECT_FALSE(LooksEdited(field)) << "a second keypad Enter ends the editing";
                PressKey(kPanelEnter);
            } else {
                EXPECT_TRUE(LooksEdited(field)) << "a second keypad Enter leaves it edited";
            }
            ASSERT_TRUE(LooksEdited(field));
            PressKey(kEsc);
            ASSERT_TRUE(IsWindow(dialog)) << "Esc ends the editing, not the screen";
            EXPECT_EQ(Focused(form), field);
            EXPECT_FALSE(LooksEdited(field)) << "Esc ends the editing";
            if (k.typesText) EXPECT_EQ(TextOf(field), typed) << "and keeps what was typed";

            PressKey(kPanelEnter);
            ASSERT_TRUE(LooksEdited(field));
            PressKey(kEnter);
            ASSERT_TRUE(IsWindow(dialog)) << "Enter in a field being edited ends the editing only";
            EXPECT_FALSE(LooksEdited(field)) << "Enter ends the editing";
        });
    }
}

// Up and Down have nothing to do inside a text or address field: while it is
// edited they end the editing and move on to the field above or below, as
// they do when it is not.
TEST_F(FieldEditingTest, UpAndDownLeaveATextOrAddressFieldBeingEdited) {
    for (const EditedKind& k : kKinds) {
        if (!k.typesText) continue;
        SCOPED_TRACE(k.kind);
        RunModal([&] { return k.open(Host()); }, [&](HWND dialog) {
            const HWND form = FormOf(dialog);
            const HWND field = FindField(form, k.is);
            ASSERT_NE(field, nullptr);
            for (const int key : {kDown, kUp}) {
                ASSERT_TRUE(FocusByTab(form, field));
                PressKey(kPanelEnter);
                ASSERT_TRUE(LooksEdited(field));
                PressKey(key);
                ASSERT_TRUE(IsWindow(dialog));
                EXPECT_NE(Focused(form), field) << (key == kDown ? "Down" : "Up") << " moves on";
                EXPECT_FALSE(LooksEdited(field));
                EXPECT_EQ(OthersLookingEdited(form, field), 0) << "the field moved to is not edited";
            }
        });
    }
}

}  // namespace
}  // namespace field_editing

namespace field_editing {
namespace {

bool IsEditedKind(HWND c) {
    return IsTextField(c) || IsPasswordField(c) || IsNumberField(c) || IsIpv4Field(c) || IsMacField(c) ||
           IsSpinBox(c) || IsDateField(c) || IsTile(c);
}

class EveryFieldEditingTest : public EditedLook<FocusScreenTest> {
protected:
    // Each field of the form that the keypad's Enter edits, brought the
    // focus by Tab, edited and ended with Esc; what refused, named in
    // refused. The number of such fields.
    int EditEach(HWND form, const std::string& where, std::vector<std::string>* refused) {
        int fields = 0;
        for (HWND field : form_focus::FieldsOf(form)) {
            if (!IsEditedKind(field) || !IsWindow(form)) continue;
            ++fields;
            const std::string name = where + ", " + form_focus::Where(field);
            if (!FocusByTab(form, field)) {
                refused->push_back(name + ": Tab never reaches it");
                continue;
            }
            // A narrow box being edited shows its light ground round its
            // marked number only: the ground counts where it was not before.
            const double before = EditedGround(field);
            PressKey(kPanelEnter);
            if (EditedGround(field) < before + 0.1) {
                refused->push_back(name + ": the keypad's Enter starts no editing");
                continue;
            }
            PressKey(kEsc);
            if (!IsWindow(form) || EditedGround(field) > before + 0.05)
                refused->push_back(name + ": Esc does not end the editing");
        }
        return fields;
    }
};

// Every field the keypad's Enter edits (a text, number, password, address
// or date field, a spin box, a channel sequence tile) on every form
// (focus_screens.h), and the PTZ control panel's speed box: with the focus
// brought by Tab, the keypad's Enter puts it into editing, which it shows,
// and Esc ends the editing with the screen still open. The panel's speed
// box took the keypad's Enter for a zoom stop and started nothing.
TEST_F(EveryFieldEditingTest, TheKeypadsEnterEditsEveryFieldOfEveryForm) {
    std::vector<std::string> refused;
    int fields = 0;
    ForEachForm([&](HWND form, const std::string& where) { fields += EditEach(form, where, &refused); });
    // The PTZ control panel, which the forms leave out for its arrows.
    SetCurPtzChannel(1);
    const HWND panel = CreatePtzControlWindow(Host());
    Pump();
    ASSERT_TRUE(panel && panel != HWND_INVALID);
    const int speed = EditEach(panel, "PtzControl", &refused);
    SendMessage(panel, MSG_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(speed, 1) << "the panel's speed box";
    EXPECT_TRUE(refused.empty()) << testing::PrintToString(refused);
    EXPECT_GT(fields, 100) << "the fields edited";
}

}  // namespace
}  // namespace field_editing
