// Where the keys take the focus, and what shows it, on every form of every
// screen (focus_screens.h), through the input engine as a user's keyboard
// and read back from the window system's focus and the frame buffer:
//   - Tab, Shift+Tab, Down and Up follow the reading order of the form's
//     fields (row by row from the top, each row from the left) whatever
//     order the screen made them in; a control that takes Up and Down
//     itself (a list, a spin box, a scrolled text) keeps them; the menus'
//     grids of pictures go down and up their columns;
//   - exactly one control shows the focus at any time, and it is the one
//     the keys go to.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "control_button.h"
#include "engine_fixture.h"
#include "focus_screens.h"
#include "form_focus.h"
#include "gui_engine.h"
#include "output_state.h"
#include "help_dialog.h"
#include "ptz_menu.h"
#include "ptz_tables.h"
#include "screen_harness.h"
#include "start_guide.h"
#include "video_adjust_panel.h"

namespace focus_walk_tests {

constexpr int kTab = 15, kShift = 42, kEnter = 28, kUp = 103, kDown = 108, kLeft = 105, kRight = 106, kNextPage = 156;

using form_focus::FieldsOf;
using form_focus::Focused;
using form_focus::ReadsAfter;
using form_focus::Where;

// The arrows along a list, a spin box or a scrolled text are the control's
// own (its dialog code says so); those across it move on.
bool KeepsUpDown(HWND c) { return (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_WANTUPDOWN) != 0; }

bool IsCheckBox(HWND c) {
    if (std::string(GetClassName(c)) != "BUTTON") return false;
    const uint32_t kind = GetWindowStyle(c) & BS_TYPEMASK;
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

std::string Named(HWND c) { return c ? Where(c) : std::string("no field"); }

// In a grid of pictures: the picture straight below c in its column (above
// with up), round to the other end of the column; c itself when its column
// holds no other. Null when c is no picture of the grid (the menu's Exit,
// of a height of its own).
HWND InColumn(const std::vector<HWND>& fields, HWND c, bool up) {
    const auto picture = [c](HWND f) { return f->Rect.bottom - f->Rect.top == c->Rect.bottom - c->Rect.top; };
    const auto centre = [](HWND f) { return (f->Rect.left + f->Rect.right) / 2; };
    if (std::count_if(fields.begin(), fields.end(), picture) < 2) return nullptr;
    std::vector<HWND> column;
    for (HWND f : fields)
        if (picture(f) && std::abs(centre(f) - centre(c)) < 8) column.push_back(f);
    std::sort(column.begin(), column.end(), [](HWND a, HWND b) { return a->Rect.top < b->Rect.top; });
    const auto n = static_cast<std::ptrdiff_t>(column.size());
    const std::ptrdiff_t i = std::find(column.begin(), column.end(), c) - column.begin();
    return column[static_cast<size_t>((i + (up ? n - 1 : 1)) % n)];
}

class FocusWalkTest : public FocusScreenTest {
protected:
    void Tab(bool back) {
        if (back) KeyDown(kShift);
        PressKey(kTab);
        if (back) KeyUp(kShift);
    }
    // Tab until the field has its form's focus.
    bool TabTo(HWND form, HWND field) {
        for (int i = 0; i < 80 && Focused(form) != field; ++i) PressKey(kTab);
        return Focused(form) == field;
    }
    // The fields in the order Tab walks them, once round from the focus.
    std::vector<HWND> TabWalk(HWND form, size_t count) {
        std::vector<HWND> walk;
        for (size_t i = 0; i < count; ++i) {
            Tab(false);
            walk.push_back(Focused(form));
        }
        return walk;
    }
};

// ---- Reading order ------------------------------------------------------------------------

class ReadingOrderTest : public FocusWalkTest {
protected:
    // The form's walk by every key, as the table below says.
    void ExpectWalkInReadingOrder(HWND form) {
        const std::vector<HWND> fields = FieldsOf(form);
        std::vector<HWND> walk = TabWalk(form, fields.size());
        std::vector<HWND> seen = walk, all = fields;
        std::sort(seen.begin(), seen.end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(seen, all) << "Tab reaches every field once";
        // Once round: the walk goes on in reading order everywhere but at
        // the one step from the last field back to the first.
        int wraps = 0;
        std::string steps;
        for (size_t i = 0; i < walk.size(); ++i) {
            HWND a = walk[i], b = walk[(i + 1) % walk.size()];
            if (!ReadsAfter(a, b)) {
                ++wraps;
                steps += " " + Named(a) + " then " + Named(b) + ";";
            }
        }
        EXPECT_EQ(wraps, 1) << "Tab out of reading order:" << steps;
        // From every field: Shift+Tab undoes Tab, and Down and Up go where
        // Tab and Shift+Tab go, found again at each field (a value an arrow
        // stepped may have offered Apply meanwhile).
        for (HWND field : walk) {
            SCOPED_TRACE(Named(field));
            for (const bool up : {false, true}) {
                ASSERT_TRUE(TabTo(form, field));
                Tab(up);
                HWND tabbed = Focused(form);
                Tab(!up);
                EXPECT_EQ(Focused(form), field) << (up ? "Tab" : "Shift+Tab") << " back";
                ASSERT_TRUE(TabTo(form, field));
                PressKey(up ? kUp : kDown);
                ASSERT_TRUE(IsWindow(form)) << "the key closed the screen";
                HWND expected = KeepsUpDown(field) ? field : tabbed;
                if (Current().walk == focus_screens::Walk::Grid && !KeepsUpDown(field))
                    if (HWND below = InColumn(FieldsOf(form), field, up)) expected = below;
                EXPECT_EQ(Focused(form), expected) << (up ? "Up" : "Down") << " went to " << Named(Focused(form))
                                                   << " instead of " << Named(expected);
                if (KeepsUpDown(field)) PressKey(up ? kDown : kUp);  // the step undone
            }
        }
    }
};

// One table over every form: Tab walks its fields once round in reading
// order, Shift+Tab the same way back, and Down and Up from every field go
// where Tab and Shift+Tab go (a field that takes them itself keeps them; in
// the menus' grids they go down and up the column). A check box that offers
// more fields (the wizard's "Set a new password") is ticked with a click,
// and the form walked again with them. The password page went from the
// ticked box down to Previous past the two fields just below it, the OSD
// page from its mode box to Copy To, the record search's Detail came after
// the start's seconds: the arrows walked the order the screens made their
// controls in.
TEST_F(ReadingOrderTest, TabAndTheArrowsWalkEveryFormInReadingOrder) {
    int forms = 0, offered = 0;
    ForEachForm([&](HWND form, const std::string& where) {
        SCOPED_TRACE(where);
        const std::vector<HWND> fields = FieldsOf(form);
        if (fields.size() < 2) return;
        ++forms;
        ExpectWalkInReadingOrder(form);
        for (HWND box : fields) {
            if (!IsCheckBox(box) || !IsWindow(form)) continue;
            const Point at = CentreOf(box);
            const Reactions ticked = CatchReactions([&] { Click(at.x, at.y); });
            if (!IsWindow(form)) return;
            if (FieldsOf(form).size() > fields.size() && ticked.boxes.empty() && ticked.screens.empty()) {
                SCOPED_TRACE("with " + Named(box) + " clicked");
                ++offered;
                ExpectWalkInReadingOrder(form);
            }
            CatchReactions([&] { Click(at.x, at.y); });
        }
    });
    EXPECT_GT(forms, 80) << "the forms walked";
    EXPECT_GT(offered, 0) << "check boxes that offer more fields";
}

// The screens that open on the second output too (the PTZ menu and its key
// point dialogs) walk its smaller frame the same way.
TEST_F(ReadingOrderTest, OnTheSecondOutputTheFormsWalkInReadingOrderToo) {
    UseOutput(GetCvbsDispDev());
    int forms = 0;
    ForEachForm(
        [&](HWND form, const std::string& where) {
            SCOPED_TRACE(where);
            if (FieldsOf(form).size() < 2) return;
            ++forms;
            ExpectWalkInReadingOrder(form);
        },
        [](const std::string& name) { return name.rfind("Ptz", 0) == 0 || name.find("KeyPoints") != std::string::npos; });
    EXPECT_GE(forms, 5) << "the PTZ menu's three pages, two key point dialogs";
}

// ---- One focus, shown ---------------------------------------------------------------------

class FocusShownTest : public FocusWalkTest {
protected:
    // What the control shows: a digest of every pixel of its place.
    static uint64_t LookOf(HWND c) {
        const Rect r = ScreenRectOf(c);
        uint64_t h = 1469598103934665603ull;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) h = (h ^ Pixel(x, y)) * 1099511628211ull;
        return h;
    }
    struct Step {
        HWND focus;
        std::vector<uint64_t> looks;  // of the fields, in their order
    };
    // The outline of the control's window (its frame, outside its client
    // area), three pixels deep.
    static uint64_t FrameLookOf(HWND c) {
        Rect r{};
        GetWindowRect(c, &r);
        ClientToScreen(GetParent(c), &r.left, &r.top);
        ClientToScreen(GetParent(c), &r.right, &r.bottom);
        uint64_t h = 1469598103934665603ull;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x < r.left + 3 || x >= r.right - 3 || y < r.top + 3 || y >= r.bottom - 3)
                    h = (h ^ Pixel(x, y)) * 1099511628211ull;
        return h;
    }
    // The looks are taken with the caret hidden: it blinks, and is too thin
    // a mark to find the focus by across a room.
    static Step Look(HWND form, const std::vector<HWND>& fields) {
        Step step{Focused(form), {}};
        HWND inner = step.focus;
        for (HWND in = inner ? GetFocusChild(inner) : nullptr; in && in != HWND_INVALID; in = GetFocusChild(in))
            inner = in;
        const bool hidden = inner && HideCaret(inner);
        for (HWND f : fields) step.looks.push_back(LookOf(f));
        if (hidden) ShowCaret(inner);
        return step;
    }
    // What is wrong with the steps seen: each field keeps one look while
    // another field has the focus, and shows another whenever it has it.
    static std::string Problems(const std::vector<HWND>& fields, const std::vector<Step>& steps) {
        std::string out;
        for (size_t i = 0; i < fields.size(); ++i) {
            std::vector<uint64_t> without, with;
            for (const Step& s : steps) (s.focus == fields[i] ? with : without).push_back(s.looks[i]);
            std::sort(without.begin(), without.end());
            without.erase(std::unique(without.begin(), without.end()), without.end());
            if (without.size() > 1)
                out += " " + Named(fields[i]) + " shows the focus, or a mark left of it, while another field has it;";
            for (const uint64_t look : with)
                if (std::find(without.begin(), without.end(), look) != without.end()) {
                    out += " " + Named(fields[i]) + " shows no focus while it has it;";
                    break;
                }
        }
        return out;
    }
};

// One table over every form: from the form as it opens and at each step of
// Tab once round, exactly one field shows the focus (looks otherwise than
// it does while another field has it), and it is the field the window
// system gives the keys to; no field keeps a mark of the focus once it has
// gone. Text fields and drop-downs showed theirs only by marking their
// text: an empty one (the wizard's passwords, the picture settings' camera
// name, a device list with no device) showed but a thin blinking caret.
TEST_F(FocusShownTest, ExactlyOneFieldShowsTheFocusAndItIsTheOneTheKeysGoTo) {
    int forms = 0;
    ForEachForm([&](HWND form, const std::string& where) {
        SCOPED_TRACE(where);
        const std::vector<HWND> fields = FieldsOf(form);
        if (fields.size() < 2) return;
        ++forms;
        MoveMouse(1, 1);  // on no field: the pointer over a button lights it as the focus does
        std::vector<Step> steps{Look(form, fields)};
        for (size_t i = 0; i < fields.size(); ++i) {
            Tab(false);
            steps.push_back(Look(form, fields));
        }
        EXPECT_EQ(Problems(fields, steps), "");
    });
    EXPECT_GT(forms, 80) << "the forms walked";
}

// The help's scrolled key text, on each of its pages: its frame shows the
// focus as soon as Tab brings it, while Down scrolls it, and no longer once
// Close has the focus; then Close shows it. The frame kept the colour it was
// last drawn in: none before the first scroll, orange after it for good.
TEST_F(FocusShownTest, TheHelpsScrolledTextShowsTheFocusOnlyWhileItHasIt) {
    RunModal([&] { return OpenHelpDialog(Host()); }, [&](HWND dialog) {
        for (int page = 0; page < form_focus::PageCount(dialog); ++page) {
            SCOPED_TRACE(page);
            if (page > 0) PressKey(kNextPage);
            const HWND form = form_focus::FormOf(dialog);
            const HWND pane = GetDlgItem(form, IDC_HELP_PANE_FIRST + page);
            const HWND close = GetDlgItem(form, IDCANCEL);
            ASSERT_TRUE(pane && pane != HWND_INVALID && close && close != HWND_INVALID);
            MoveMouse(1, 1);
            ASSERT_TRUE(TabTo(form, close));
            const uint64_t frameAway = FrameLookOf(pane), closeFocused = LookOf(close);
            Tab(false);
            ASSERT_EQ(Focused(form), pane);
            const uint64_t frameFocused = FrameLookOf(pane), closeAway = LookOf(close);
            EXPECT_NE(frameFocused, frameAway) << "the frame shows the focus before any scroll";
            EXPECT_NE(closeAway, closeFocused) << "Close shows the focus no more";
            PressKey(kDown);
            EXPECT_EQ(FrameLookOf(pane), frameFocused) << "and while Down scrolls";
            Tab(false);
            ASSERT_EQ(Focused(form), close);
            EXPECT_EQ(FrameLookOf(pane), frameAway) << "the frame keeps no focus once Close has it";
            EXPECT_EQ(LookOf(close), closeFocused);
            Tab(true);
            EXPECT_EQ(FrameLookOf(pane), frameFocused);
            PressKey(kUp);
        }
    });
}

// Image adjust: a click on Default, which greys itself once it has put the
// default values back, leaves the focus on Default, which shows it, greyed;
// Left and Right from there move the focus and change no slider. The focus
// went to the slider after Default, Contrast, and the next Left or Right
// changed a value the user never picked; then to OK, whose Enter closed the
// panel.
TEST_F(FocusShownTest, AClickOnDefaultLeavesTheFocusOnItNotOnASlider) {
    RunModal([&] { return focus_screens::OpenImageAdjust(Host()); }, [&](HWND dialog) {
        const HWND def = GetDlgItem(dialog, IDC_ADJUST_DEFAULT);
        const std::vector<HWND> sliders = {GetDlgItem(dialog, IDC_ADJUST_BRIGHTNESS), GetDlgItem(dialog, IDC_ADJUST_CONTRAST),
                                           GetDlgItem(dialog, IDC_ADJUST_SATURATION), GetDlgItem(dialog, IDC_ADJUST_HUE)};
        const auto positions = [&] {
            std::vector<LRESULT> at;
            for (HWND s : sliders) at.push_back(SendMessage(s, TBM_GETPOS, 0, 0));
            return at;
        };
        const Point at = CentreOf(def);
        const auto clickDefault = [&] {
            // A slider moved by the keys offers Default.
            ASSERT_TRUE(TabTo(dialog, sliders[0]));
            PressKey(kRight);
            ASSERT_TRUE(IsWindowEnabled(def));
            Click(at.x, at.y);
            MoveMouse(1, 1);
            ASSERT_FALSE(IsWindowEnabled(def)) << "Default did its work";
            EXPECT_EQ(Focused(dialog), def) << "the focus went to " << Named(Focused(dialog));
        };
        clickDefault();
        const uint64_t greyedWithTheFocus = LookOf(def);
        Tab(false);
        EXPECT_NE(LookOf(def), greyedWithTheFocus) << "Default shows the focus no more once it has gone";
        const std::vector<HWND> now = FieldsOf(dialog);  // Default is no field now
        std::vector<Step> steps = {Look(dialog, now)};
        for (size_t i = 0; i < now.size(); ++i) {
            Tab(false);
            steps.push_back(Look(dialog, now));
        }
        EXPECT_EQ(Problems(now, steps), "");
        const std::vector<LRESULT> defaults = positions();
        for (const int key : {kLeft, kRight}) {
            clickDefault();
            PressKey(key);
            EXPECT_NE(Focused(dialog), def) << key << " moves the focus on";
            EXPECT_EQ(positions(), defaults) << key << " changed a slider";
        }
    });
}

// The PTZ menu's pages open with the focus on their top field (the presets'
// and the tracks' lists, the cruise's route), not on a button made first for
// its place in the bottom row (the preset page opened on Clear, the track
// page on Record track while it could record): an early Enter there clears no
// preset, records no track and starts no cruise.
TEST_F(FocusShownTest, ThePtzMenusPagesOpenOnTheirTopFieldAndAnEarlyEnterChangesNothing) {
    const listed_rows::Served served;
    SetCurPtzChannel(1);
    for (int p = 1; p <= 8; ++p) SetPtzPresetSet(1, p, 1);
    for (const int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        SetPtzMenuStartPage(page);
        const HWND menu = CreatePtzMenuWindow(Host());
        Pump();
        ASSERT_TRUE(menu && menu != HWND_INVALID);
        const HWND form = form_focus::FormOf(menu);
        const std::vector<HWND> fields = FieldsOf(form);
        const auto top = std::find_if(fields.begin(), fields.end(), [&](HWND f) {
            return std::all_of(fields.begin(), fields.end(), [f](HWND g) { return g == f || ReadsAfter(f, g); });
        });
        ASSERT_NE(top, fields.end());
        EXPECT_EQ(Focused(form), *top) << "the page opens on " << Named(Focused(form)) << ", not " << Named(*top);
        EngineCallLog log;
        const Reactions early = CatchReactions([&] { PressKey(kEnter); });
        EXPECT_TRUE(early.screens.empty() && early.boxes.empty());
        for (int p = 1; p <= 8; ++p) EXPECT_TRUE(IsPtzPresetSet(1, p)) << "preset " << p;
        for (const EngineCallRecord& call : log.Take())
            EXPECT_FALSE(call.op.rfind("EnginePtz", 0) == 0 && call.op.rfind("EnginePtzCan", 0) != 0)
                << call.op << " asked of the engine";
        SendMessage(menu, MSG_CLOSE, 0, 0);
        Pump();
    }
}

}  // namespace focus_walk_tests

