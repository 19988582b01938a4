// The keys a desktop user reaches for, on every screen the menus open: Tab
// walks the screen's fields (on a settings sheet those of the page on show)
// in reading order, each once, and comes back round to where it started;
// Shift+Tab walks them backwards. Enter in a text field or spin box presses
// the screen's confirming button (its OK, the login's OK, a search's
// Search); a spin box steps with Up and Down and takes typed digits. All through the input
// engine, as a user's keyboard, and the frame buffer.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app_startup.h"
#include "combo_probe.h"
#include "control.h"
#include "controls/listbox_internal.h"
#include "controls/month_calendar_internal.h"
#include "display_advance_page.h"
#include "gui_engine.h"
#include "form_focus.h"
#include "lang_select_dialog.h"
#include "login_dialog.h"
#include "menu_screens.h"
#include "screen_harness.h"
#include "search_time.h"
#include "start_guide.h"

namespace {

constexpr int kTab = 15, kShift = 42, kEnter = 28, kEsc = 1, kUp = 103, kDown = 108, kPageUp = 104, kPageDown = 109,
              kNextPage = 156, kEnd = 107, kBackspace = 14;

struct KeyScreen {
    const char* name;
    int (*open)(HWND owner);
};

// The start's pages, then every screen the menus open.
std::vector<KeyScreen> KeyScreens() {
    std::vector<KeyScreen> all = {
        {"LanguagePage", OpenLangSelectDialog},
        {"StartUpWizard", OpenStartGuideDialog},
        {"Login", OpenLoginDialog},
    };
    for (const menu_screens::MenuScreen& s : menu_screens::kMenuScreens) all.push_back({s.name, s.open});
    return all;
}

using form_focus::FieldsOf;
using form_focus::FormOf;
using form_focus::Focused;
using form_focus::ReadsAfter;
using form_focus::Where;


// A text field (it wants the soft keyboard) or a spin box.
bool TakesEnter(HWND c) {
    return SendMessage(c, MSG_WANTSKB, 0, 0) != 0 || (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_SPINFIELD);
}

// Catches, while it lives, the command of the form's button id that the
// form gets as a click sends it; every other message goes on to the form.
class CommandCatch {
public:
    CommandCatch(HWND form, int id) : form_(form), proc_(GetWindowCallbackProc(form)) {
        g_catch = this;
        id_ = id;
        SetWindowCallbackProc(form, Catch);
    }
    ~CommandCatch() {
        if (IsWindow(form_)) SetWindowCallbackProc(form_, proc_);
        g_catch = nullptr;
    }
    CommandCatch(const CommandCatch&) = delete;
    CommandCatch& operator=(const CommandCatch&) = delete;
    int count() const { return count_; }

private:
    static LRESULT Catch(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
        CommandCatch* c = g_catch;
        if (message == MSG_COMMAND && wParam == static_cast<WPARAM>(c->id_) && lParam == 0) {
            ++c->count_;
            return 0;
        }
        return c->proc_(hwnd, message, wParam, lParam);
    }
    static inline CommandCatch* g_catch = nullptr;
    HWND form_;
    WNDPROC proc_;
    int id_ = 0;
    int count_ = 0;
};


class ScreenKeysTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The wizard's first page starts the input helpers: not here, where
        // they would outlive the test.
        g_previewStartupOps.startIme = [](HWND) { return HWND_INVALID; };
        g_previewStartupOps.startSkb = [](HWND) { return HWND_INVALID; };
    }
    void TearDown() override {
        ResetPreviewStartupOps();
        SetScreenMode(SCREEN_MODE_LIVE);
        ScreenTest::TearDown();
    }
    void Tab(bool back) {
        if (back) KeyDown(kShift);
        PressKey(kTab);
        if (back) KeyUp(kShift);
    }
    // A point of the form's client area that no shown child covers (nor the 3
    // pixels round it), in screen coordinates; {-1, -1} when there is none.
    static Point EmptyPointOf(HWND form) {
        const Rect area = ScreenRectOf(form);
        for (int y = area.bottom - 6; y > area.top + 4; y -= 6)
            for (int x = area.left + 4; x < area.right - 4; x += 6) {
                bool covered = false;
                for (HWND c = form->FirstChild; c && !covered; c = ControlOf(c)->Next) {
                    if (!(c->Style & STYLE_VISIBLE)) continue;
                    const Rect r = ScreenRectOf(c);
                    covered = x >= r.left - 3 && x < r.right + 3 && y >= r.top - 3 && y < r.bottom + 3;
                }
                if (!covered) return {x, y};
            }
        return {-1, -1};
    }

    // What the control shows: its pixels on three lines across it, taken
    // with the caret of a text field hidden (it blinks).
    static std::vector<uint32_t> LookOf(HWND c) {
        HWND inner = c;
        for (HWND in = GetFocusChild(inner); in && in != HWND_INVALID; in = GetFocusChild(in)) inner = in;
        const bool hidden = HideCaret(inner);
        const Rect r = ScreenRectOf(c);
        std::vector<uint32_t> look;
        for (const int y : {r.top + (r.bottom - r.top) / 4, (r.top + r.bottom) / 2, r.bottom - 1 - (r.bottom - r.top) / 4})
            for (int x = r.left; x < r.right; ++x) look.push_back(Pixel(x, y));
        if (hidden) ShowCaret(inner);
        return look;
    }

    // Every field of every screen's pages for which `which` holds, with the
    // focus brought to it by Tab and the pointer on an empty spot of its
    // form (pages without one are passed over).
    void ForEachField(const std::function<bool(HWND field)>& which,
                      const std::function<void(HWND dialog, HWND form, HWND field, Point empty)>& act);
    void ForEachDropDown(uint32_t kind, const std::function<void(HWND form, HWND field, Point empty)>& act);

    static bool OfClass(HWND c, const char* name) {
        const ControlClassInfo* cls = ControlOf(c)->ClassInfo;
        return cls && strcasecmp(cls->name, name) == 0;
    }
};

TEST_F(ScreenKeysTest, TabWalksEveryScreensFieldsInReadingOrderAndComesBackRound) {
    for (const KeyScreen& screen : KeyScreens()) {
        SCOPED_TRACE(screen.name);
        bool opened = false;
        RunModal([&] { return screen.open(Host()); }, [&](HWND dialog) {
            opened = true;
            const HWND form = FormOf(dialog);
            const std::vector<HWND> fields = FieldsOf(form);
            ASSERT_FALSE(fields.empty());
            // Once round forwards, from where the screen put the focus.
            std::vector<HWND> walk;
            for (size_t i = 0; i < fields.size(); ++i) {
                Tab(false);
                ASSERT_TRUE(IsWindow(dialog)) << "Tab closed the screen";
                walk.push_back(Focused(form));
            }
            std::vector<HWND> seen = walk;
            std::sort(seen.begin(), seen.end());
            std::vector<HWND> all = fields;
            std::sort(all.begin(), all.end());
            EXPECT_EQ(seen, all) << "every field once";
            // In reading order, starting from the first field.
            const auto first = std::min_element(walk.begin(), walk.end(), [](HWND a, HWND b) {
                return a && b && ReadsAfter(a, b);
            });
            std::rotate(walk.begin(), first, walk.end());
            for (size_t i = 1; i < walk.size(); ++i)
                EXPECT_TRUE(walk[i - 1] && walk[i] && ReadsAfter(walk[i - 1], walk[i]))
                    << (walk[i - 1] ? Where(walk[i - 1]) : "none") << " then "
                    << (walk[i] ? Where(walk[i]) : "none");
            // Back round with Shift+Tab: the same walk reversed.
            HWND at = Focused(form);
            for (size_t i = 0; i < fields.size(); ++i) {
                Tab(true);
                const auto pos = std::find(walk.begin(), walk.end(), at);
                ASSERT_NE(pos, walk.end());
                const HWND before = pos == walk.begin() ? walk.back() : *(pos - 1);
                EXPECT_EQ(Focused(form), before) << "Shift+Tab from " << Where(at);
                at = Focused(form);
            }
        });
        EXPECT_TRUE(opened);
    }
}

// ---- The pointer passing over a field ---------------------------------------------

// Every field of every screen (buttons, drop-downs, spin boxes, text and
// address fields, lists, sliders), on every page: the pointer passing over
// the field that has the focus and on to an empty spot leaves the focus
// there and in sight (it took the focus's look away from drop-downs and spin
// boxes, while the keys still went to the field); a button the pointer
// passes over takes the focus (a pointer's way of choosing) and keeps it in
// sight once the pointer has moved on.
TEST_F(ScreenKeysTest, ThePointerPassingOverAFieldLeavesTheFocusInSight) {
    ForEachField([](HWND) { return true; }, [&](HWND dialog, HWND form, HWND field, Point empty) {
        const bool button = OfClass(field, "button") || OfClass(field, "combine");
        const std::vector<uint32_t> focused = LookOf(field);
        const Point centre = CentreOf(field);
        MoveMouse(centre.x, centre.y);
        MoveMouse(empty.x, empty.y);
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(Focused(form), field) << "the focus stays";
        EXPECT_TRUE(LookOf(field) == focused) << "and is seen";
        if (!button) return;
        // From another field, the pointer over the button.
        PressKey(kTab);
        if (Focused(form) == field) return;
        MoveMouse(centre.x, centre.y);
        MoveMouse(empty.x, empty.y);
        EXPECT_EQ(Focused(form), field) << "the button the pointer chose has the focus";
        EXPECT_TRUE(LookOf(field) == focused) << "and shows it";
    });
}

// A field being edited (the keypad's Enter started it: a spin box, a date,
// text or address field) stays in its editing while the pointer passes over
// the other fields that do not take the focus by passing (drop-downs, spin
// boxes, text fields, lists) and on to an empty spot: Esc then ends the
// editing and the screen stays open. A spin box or drop-down the pointer
// passed over ended the editing of the one the keys went to, unseen, and
// the Esc meant for the editing closed the whole screen.
TEST_F(ScreenKeysTest, ThePointerPassingOverOtherFieldsLeavesTheFieldBeingEditedInItsEditing) {
    constexpr int kPanelEnter = 180;
    const auto editing = [](HWND c) { return (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0; };
    int edited = 0;
    ForEachField(TakesEnter, [&](HWND dialog, HWND form, HWND field, Point empty) {
        PressKey(kPanelEnter);
        if (!editing(field)) return;
        ++edited;
        for (HWND other : FieldsOf(form)) {
            if (other == field || OfClass(other, "button") || OfClass(other, "combine")) continue;
            const Point at = CentreOf(other);
            MoveMouse(at.x, at.y);
        }
        MoveMouse(empty.x, empty.y);
        EXPECT_EQ(Focused(form), field);
        EXPECT_TRUE(editing(field)) << "the editing goes on";
        PressKey(kEsc);
        ASSERT_TRUE(IsWindow(dialog)) << "Esc ended the screen, not the editing";
        EXPECT_FALSE(editing(field)) << "Esc ends the editing";
    });
    EXPECT_GT(edited, 20) << "the fields edited";
}

// A spin box clicked in its number (Alarm -> Call Preset, a search's hours)
// has the focus and shows it once the pointer has gone on to an empty spot,
// as it shows it when Tab brings the focus; Up steps it there. The pointer
// leaving took the focus's look away, and nothing on the screen showed where
// Up would go.
TEST_F(ScreenKeysTest, ASpinBoxClickedShowsItsFocusOnceThePointerLeavesIt) {
    int spins = 0;
    const auto spin = [](HWND c) {
        return OfClass(c, "combobox") && (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_SPINFIELD) != 0;
    };
    ForEachField(spin, [&](HWND dialog, HWND form, HWND field, Point empty) {
        ++spins;
        const std::vector<uint32_t> tabbed = LookOf(field);
        PressKey(kTab);
        ASSERT_NE(Focused(form), field);
        HWND number = nullptr;
        SendMessage(field, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&number), 0);
        ASSERT_NE(number, nullptr);
        const Point at = CentreOf(number);
        Click(at.x, at.y);
        MoveMouse(empty.x, empty.y);
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(Focused(form), field) << "the click gave it the focus";
        EXPECT_TRUE(LookOf(field) == tabbed) << "and it shows it as Tab gives it";
        const std::string before = Text(field, GetDlgCtrlID(number));
        PressKey(kUp);
        EXPECT_EQ(Focused(form), field);
        EXPECT_NE(Text(field, GetDlgCtrlID(number)), before) << "Up steps it";
        const std::vector<uint32_t> stepped = LookOf(field);
        PressKey(kTab);
        Tab(true);
        ASSERT_EQ(Focused(form), field);
        EXPECT_TRUE(LookOf(field) == stepped) << "and it still shows the focus";
        PressKey(kDown);
    });
    EXPECT_GT(spins, 10) << "the searches' hours, the alarm inputs' presets, ...";
}

void ScreenKeysTest::ForEachField(const std::function<bool(HWND field)>& which,
                                  const std::function<void(HWND dialog, HWND form, HWND field, Point empty)>& act) {
    for (const KeyScreen& screen : KeyScreens()) {
        SCOPED_TRACE(screen.name);
        RunModal([&] { return screen.open(Host()); }, [&](HWND dialog) {
            for (int page = 0; page < form_focus::PageCount(dialog); ++page) {
                if (page > 0) PressKey(kNextPage);
                const HWND form = FormOf(dialog);
                const Point empty = EmptyPointOf(form);
                if (empty.x < 0) continue;
                for (HWND field : FieldsOf(form)) {
                    if (!which(field) || !IsWindow(dialog)) continue;
                    SCOPED_TRACE("page " + std::to_string(page) + ", field " + Where(field));
                    MoveMouse(empty.x, empty.y);
                    for (int i = 0; i < 80 && Focused(form) != field; ++i) PressKey(kTab);
                    ASSERT_EQ(Focused(form), field);
                    act(dialog, form, field, empty);
                }
            }
        });
    }
}

// Every drop-down of the kind (a list of two entries or more, or a date
// field) of every screen's pages, with the focus on it and the pointer on an
// empty spot of its form.
void ScreenKeysTest::ForEachDropDown(uint32_t kind, const std::function<void(HWND form, HWND field, Point empty)>& act) {
    const auto ofKind = [kind](HWND field) {
        if (!OfClass(field, "combobox") || (GetWindowStyle(field) & CBS_TYPEMASK) != kind) return false;
        return kind != CBS_DROPDOWNLIST || SendMessage(field, CB_GETCOUNT, 0, 0) >= 2;
    };
    ForEachField(ofKind, [&](HWND dialog, HWND form, HWND field, Point empty) {
        act(form, field, empty);
        ASSERT_TRUE(IsWindow(dialog)) << "the screen is still open";
        EXPECT_EQ(SendMessage(field, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list is closed";
    });
}

// Esc on a drop-down's open list is the user's "no": the arrows in the list
// moved the field as they went, and the value shown before Enter dropped the
// list comes back.
TEST_F(ScreenKeysTest, EscOnAnOpenDropDownPutsBackTheValueItShowedBefore) {
    int moved = 0;
    ForEachDropDown(CBS_DROPDOWNLIST, [&](HWND, HWND field, Point) {
        const LRESULT before = SendMessage(field, CB_GETCURSEL, 0, 0);
        char shown[128] = {};
        GetWindowText(field, shown, sizeof shown - 1);
        const Reactions reactions = CatchReactions([&] {
            PressKey(kEnter);
            ASSERT_EQ(SendMessage(field, CB_GETDROPPEDSTATE, 0, 0), 1) << "Enter opens the list";
            PressKey(before == 0 ? kDown : kUp);
            char during[128] = {};
            GetWindowText(field, during, sizeof during - 1);
            if (std::strcmp(during, shown) != 0) ++moved;
            PressKey(kEsc);
        });
        EXPECT_EQ(SendMessage(field, CB_GETCURSEL, 0, 0), before);
        char now[128] = {};
        GetWindowText(field, now, sizeof now - 1);
        EXPECT_STREQ(now, shown);
        EXPECT_TRUE(reactions.screens.empty());
    });
    EXPECT_GT(moved, 20) << "the arrows in the open list moved the field on most drop-downs";
}

// The keys of a list reach a drop-down's open list however it was opened:
// a click on its field or its arrow leaves the focus on the field, Enter
// (the keyboard's or the keypad's) gives it to the list, and either way Up,
// Down, Left, Right, PgUp, PgDn, Home and End move the row chosen, the field
// and the list's highlight with it. The wizard's time zones: more rows than the
// list shows, so that a page is not the whole list.
TEST_F(ScreenKeysTest, ADropDownsOpenListTakesTheListKeysHoweverItWasOpened) {
    constexpr int kHome = 102, kLeft = 105, kRight = 106, kKeypadEnter = 180;
    RunModal([&] { return OpenGuideTimeDialog(Host()); }, [&](HWND dialog) {
        const HWND form = FormOf(dialog);
        const HWND combo = GetDlgItem(form, IDC_GUIDE_ZONE);
        ASSERT_TRUE(combo && combo != HWND_INVALID);
        const HWND list = GetDlgItem(combo, 101);
        ASSERT_TRUE(list && list != HWND_INVALID);
        const ListboxData* rows = LbData(list);
        const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        const int page = rows->visibleCount;
        ASSERT_TRUE(page > 1 && page + 3 < count) << count << " rows, " << page << " in view: a page is not the list";
        const Point empty = EmptyPointOf(form);
        ASSERT_GE(empty.x, 0);
        const struct {
            const char* name;
            std::function<void()> open;
        } ways[] = {
            {"a click on the field", [&] { Click(CentreOf(GetDlgItem(combo, 100)).x, CentreOf(combo).y); }},
            {"a click on the arrow", [&] { Click(ComboButtonA(combo).x, ComboButtonA(combo).y); }},
            {"Enter", [&] { PressKey(kEnter); }},
            {"keypad Enter", [&] { PressKey(kKeypadEnter); }},
        };
        // Each from a row a step or a page away from where the key ends,
        // and the list's far end further off still.
        const int middle = count / 2;
        const struct {
            const char* name;
            int key;
            int from;
            int row;
        } keys[] = {
            {"Up", kUp, middle, middle - 1},
            {"Down", kDown, middle, middle + 1},
            {"Left", kLeft, middle, middle - 1},
            {"Right", kRight, middle, middle + 1},
            {"PgUp", kPageUp, count - 2, count - 2 - page},
            {"PgDn", kPageDown, 1, 1 + page},
            {"Home", kHome, count - 2, 0},
            {"End", kEnd, 1, count - 1},
        };
        const uint32_t highlight = GetWindowElementColorEx(list, 35) & 0xFFFFFF;  // bkc_hilight_normal
        // The rows the list paints highlighted: the index of each row whose
        // left edge shows the highlight's ground.
        const auto lit = [&] {
            std::vector<int> out;
            const Rect rc = ScreenRectOf(list);
            for (int r = 0; r < rows->visibleCount && r < count - rows->top; ++r) {
                const int y = rc.top + 1 + r * rows->itemHeight + rows->itemHeight / 2;
                if (Pixel(rc.left + 2, y) == highlight) out.push_back(rows->top + r);
            }
            return out;
        };
        for (const auto& way : ways) {
            for (const auto& key : keys) {
                SCOPED_TRACE(std::string(way.name) + ", then " + key.name);
                MoveMouse(empty.x, empty.y);
                for (int i = 0; i < 40 && Focused(form) != combo; ++i) PressKey(kTab);
                ASSERT_EQ(Focused(form), combo);
                SendMessage(combo, CB_SETCURSEL, key.from, 0);
                way.open();
                ASSERT_TRUE(DroppedDown(combo)) << "the list is open";
                PressKey(key.key);
                ASSERT_TRUE(DroppedDown(combo)) << "the key leaves the list open";
                EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), key.row) << "the list's row";
                char item[128] = {};
                SendMessage(combo, CB_GETLBTEXT, key.row, reinterpret_cast<LPARAM>(item));
                char shown[128] = {};
                GetWindowText(combo, shown, sizeof shown - 1);
                EXPECT_STREQ(shown, item) << "the field shows the row";
                EXPECT_EQ(lit(), std::vector<int>{key.row}) << "the list shows the row highlighted";
                PressKey(kEsc);
                ASSERT_TRUE(IsWindow(dialog));
                ASSERT_FALSE(DroppedDown(combo));
            }
        }
    });
}

// Every drop-down list of every screen opens, at a click on its arrow, as
// tall as its rows and its frame: every row in view when they fit, else the
// rows in view and its scroll bar. A list of one or two rows (the login's
// user, a yes/no choice) stood over an empty block as high as a scroll bar
// would be; nothing of the list may show past its last row, the frame there
// is the screen's as before. Grid lists count rows of six and stand apart.
TEST_F(ScreenKeysTest, EveryDropDownOpensAsTallAsItsRows) {
    int few = 0;
    const auto listed = [](HWND c) {
        const uint32_t style = GetWindowStyle(c);
        return OfClass(c, "combobox") && (style & CBS_TYPEMASK) == CBS_DROPDOWNLIST && !(style & CBS_GRIDLIST) &&
               SendMessage(c, CB_GETCOUNT, 0, 0) >= 1;
    };
    ForEachField(listed, [&](HWND dialog, HWND, HWND field, Point empty) {
        const ListboxData* rows = LbData(CbData(field)->list);
        if (rows->count <= 2) ++few;
        const Rect past = DropDownPastRows(field);
        const std::vector<uint32_t> before = Pixels(past);
        const Reactions reactions = CatchReactions([&] {
            Click(ComboButtonA(field).x, ComboButtonA(field).y);
            ASSERT_TRUE(DroppedDown(field)) << "the click opens the list";
            EXPECT_EQ(DropDownHeightFault(field), "") << rows->count << " rows";
            EXPECT_TRUE(Pixels(past) == before) << "the list shows past its last row";
            PressKey(kEsc);
            MoveMouse(empty.x, empty.y);
        });
        EXPECT_TRUE(reactions.screens.empty() && reactions.boxes.empty());
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_FALSE(DroppedDown(field));
    });
    EXPECT_GT(few, 10) << "drop-downs of one or two rows: the login's user, the yes/no choices";
}

// A drop-down opened with the pointer and closed (a row picked with it, or
// Esc; a date field's calendar with Esc) keeps the focus and shows it as the
// keys leave it: its look then is the look it has when Tab comes back to it.
TEST_F(ScreenKeysTest, ADropDownClosedAfterThePointerOpenedItShowsItsFocus) {
    int dates = 0;
    ForEachDropDown(CBS_DATE, [&](HWND form, HWND field, Point empty) {
        ++dates;
        const Rect rc = ScreenRectOf(field);  // its calendar button at the right end
        CatchReactions([&] {
            Click(rc.right - 6, (rc.top + rc.bottom) / 2);
            const HWND calendar = GetDlgItem(field, 102);
            ASSERT_TRUE(calendar && IsWindow(calendar) && IsWindowVisible(calendar)) << "the click opens the calendar";
            PressKey(kEsc);
            MoveMouse(empty.x, empty.y);
        });
        ASSERT_EQ(Focused(form), field);
        const std::vector<uint32_t> closed = LookOf(field);
        PressKey(kTab);
        Tab(true);
        ASSERT_EQ(Focused(form), field);
        EXPECT_TRUE(LookOf(field) == closed) << "the date field shows its focus as Tab gives it";
    });
    EXPECT_GT(dates, 3) << "the searches' date fields";
    ForEachDropDown(CBS_DROPDOWNLIST, [&](HWND form, HWND field, Point empty) {
        for (const bool pick : {true, false}) {
            SCOPED_TRACE(pick ? "a row picked" : "Esc");
            const Point centre = CentreOf(field);
            CatchReactions([&] {
                Click(centre.x, centre.y);
                ASSERT_EQ(SendMessage(field, CB_GETDROPPEDSTATE, 0, 0), 1) << "the click opens the list";
                if (pick) {
                    const Rect list = ScreenRectOf(GetDlgItem(field, 101));
                    Click(list.left + 10, list.top + 6);
                } else {
                    PressKey(kEsc);
                }
                MoveMouse(empty.x, empty.y);
            });
            ASSERT_EQ(Focused(form), field);
            const std::vector<uint32_t> closed = LookOf(field);
            PressKey(kTab);
            Tab(true);
            ASSERT_EQ(Focused(form), field);
            EXPECT_TRUE(LookOf(field) == closed) << "the field shows its focus as Tab gives it";
        }
    });
}

// A date field whose typing Enter started (the field takes the date typed
// in place) and Enter or Esc ended, or whose calendar a picked day closed,
// keeps the focus and shows it as Tab gives it: after Enter and Esc the
// field showed no focus at all while the keys still went to it.
TEST_F(ScreenKeysTest, ADateFieldShowsItsFocusAfterTypingOrAPickedDay) {
    int dates = 0;
    ForEachDropDown(CBS_DATE, [&](HWND form, HWND field, Point empty) {
        ++dates;
        const std::vector<uint32_t> tabbed = LookOf(field);
        const struct {
            const char* name;
            std::function<void()> act;
        } ways[] = {
            {"Enter, then Esc", [&] { PressKey(kEnter), PressKey(kEsc); }},
            {"Enter, then Enter", [&] { PressKey(kEnter), PressKey(kEnter); }},
            {"a day picked in the calendar",
             [&] {
                 const Rect rc = ScreenRectOf(field);
                 Click(rc.right - 6, (rc.top + rc.bottom) / 2);
                 const HWND calendar = GetDlgItem(field, 102);
                 ASSERT_TRUE(calendar && IsWindowVisible(calendar)) << "the click opens the calendar";
                 // The day shown chosen again, in the middle of its cell.
                 int date[4] = {};
                 SendMessage(calendar, MCM_GETCURDATE, 0, reinterpret_cast<LPARAM>(date));
                 const int slot = static_cast<int>(SendMessage(calendar, MCM_GETFIRSTWEEKDAY, 0, 0)) + date[2] - 1;
                 McLayoutRects l;
                 McLayout(calendar, reinterpret_cast<MonthCalData*>(calendar->AddData2), &l);
                 int x = l.grid.left + (slot % 7) * l.cellW + l.cellW / 2;
                 int y = l.grid.top + (slot / 7) * l.cellH + l.cellH / 2;
                 ClientToScreen(calendar, &x, &y);
                 Click(x, y);
                 ASSERT_FALSE(IsWindowVisible(calendar)) << "the picked day closes the calendar";
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            CatchReactions([&] {
                way.act();
                MoveMouse(empty.x, empty.y);
            });
            ASSERT_EQ(Focused(form), field) << "the field keeps the focus";
            EXPECT_TRUE(LookOf(field) == tabbed) << "and shows it as Tab gave it";
            EXPECT_EQ(SendMessage(field, MSG_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << "typing has ended";
        }
    });
    EXPECT_GT(dates, 3) << "the searches' date fields";
}

// A date field's calendar drops as a window of its own: a frame and the
// ground of a dropped list, apart from the form it lies over; below the
// field where it fits inside the screen's window, above it where below
// would leave the window; and once closed, what it covered is as it was.
TEST_F(ScreenKeysTest, ADroppedCalendarStandsApartWhereItFitsAndGivesBackWhatItCovered) {
    int dates = 0, above = 0;
    ForEachDropDown(CBS_DATE, [&](HWND form, HWND field, Point empty) {
        ++dates;
        const HWND main = GetMainWindowHandle(field);
        Rect window{};
        ASSERT_TRUE(GetWindowRect(main, &window));
        const auto shot = [&] {
            std::vector<uint32_t> pixels;
            for (int y = window.top; y < window.bottom; ++y)
                for (int x = window.left; x < window.right; ++x) pixels.push_back(Pixel(x, y));
            return pixels;
        };
        const std::vector<uint32_t> before = shot();
        const Rect rc = ScreenRectOf(field);
        const HWND calendar = GetDlgItem(field, 102);
        ASSERT_TRUE(calendar && IsWindow(calendar));
        CatchReactions([&] {
            Click(rc.right - 6, (rc.top + rc.bottom) / 2);
            ASSERT_TRUE(IsWindowVisible(calendar)) << "the click opens the calendar";
            const Rect cal = ScreenRectOf(calendar);
            EXPECT_TRUE(cal.left >= window.left && cal.right <= window.right && cal.top >= window.top &&
                        cal.bottom <= window.bottom)
                << "inside its window";
            const int h = cal.bottom - cal.top;
            // The pointer away, off what is looked at.
            MoveMouse(empty.x, empty.y);
            // The field's box: the combo box's text field.
            const Rect box = ScreenRectOf(GetDlgItem(field, 100));
            if (box.bottom + h + 2 <= window.bottom) {
                EXPECT_GE(cal.top, box.bottom) << "below the field, where it fits";
            } else {
                ++above;
                EXPECT_LE(cal.bottom, box.top) << "above the field: below would leave the window";
            }
            // Its frame all round, its own ground inside it.
            const uint32_t frame = GetWindowElementColorEx(calendar, 21) & 0xFFFFFF;
            const uint32_t ground = GetWindowBkColor(calendar) & 0xFFFFFF;
            EXPECT_NE(ground, GetWindowBkColor(form) & 0xFFFFFF) << "a ground apart from the form's";
            for (int x = cal.left; x < cal.right; x += 7) {
                EXPECT_EQ(Pixel(x, cal.top), frame) << "frame at the top, x " << x;
                EXPECT_EQ(Pixel(x, cal.bottom - 1), frame) << "frame at the bottom, x " << x;
            }
            for (int y = cal.top + 1; y < cal.bottom - 1; y += 7) {
                EXPECT_EQ(Pixel(cal.left, y), frame) << "frame at the left, y " << y;
                EXPECT_EQ(Pixel(cal.right - 1, y), frame) << "frame at the right, y " << y;
                EXPECT_EQ(Pixel(cal.left + 1, y), ground) << "ground inside the frame, y " << y;
            }
            PressKey(kEsc);
        });
        ASSERT_FALSE(IsWindowVisible(calendar));
        ASSERT_EQ(Focused(form), field);
        EXPECT_TRUE(shot() == before) << "what the calendar covered comes back whole";
    });
    EXPECT_GT(dates, 3) << "the searches' date fields";
    EXPECT_GE(above, 1) << "a field near its window's bottom (the record search's end date)";
}

// ---- Enter in a field -----------------------------------------------------------

TEST_F(ScreenKeysTest, EnterInThePasswordFieldLogsInAsOkDoes) {
    AnswerNextBox(IDOK);
    RunModal([&] { return OpenLoginDialog(Host()); }, [&](HWND dialog) {
        ClickControl(dialog, IDC_LOGIN_PASSWORD);
        Type("1");
        PressKey(kEnter);
        ASSERT_TRUE(IsWindow(dialog)) << "a wrong password keeps the dialog";
        EXPECT_EQ(Text(dialog, IDC_LOGIN_PASSWORD), "");
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_LOGIN_PASSWORD));
        Type("80716");
        PressKey(kEnter);
        EXPECT_FALSE(IsWindow(dialog));
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("lock", "login_err_passwd"));
    EXPECT_EQ(GetLoginState(), 1);
}

// Every screen's text fields and spin boxes, on every page: Enter in each
// presses the screen's confirming button (its OK, or Search, Add, Upgrade,
// the login's OK), as a click on it does; the focus stays where it was. The
// button's command is caught at the form, so the screen does not act on it
// here (the cases below let it act).
TEST_F(ScreenKeysTest, EnterInEveryScreensFieldsPressesItsConfirmingButton) {
    for (const KeyScreen& screen : KeyScreens()) {
        SCOPED_TRACE(screen.name);
        RunModal([&] { return screen.open(Host()); }, [&](HWND dialog) {
            for (int page = 0; page < form_focus::PageCount(dialog); ++page) {
                if (page > 0) PressKey(kNextPage);
                const HWND form = FormOf(dialog);
                for (HWND field : FieldsOf(form)) {
                    if (!TakesEnter(field)) continue;
                    SCOPED_TRACE("page " + std::to_string(page) + ", field " + Where(field));
                    const LRESULT id = SendMessage(form, MSG_DLG_GETDEFID, 0, 0);
                    const HWND button = id ? GetDlgItem(form, static_cast<int>(id)) : nullptr;
                    ASSERT_TRUE(button && button != HWND_INVALID) << "the form names its confirming button";
                    EXPECT_TRUE((button->Style & STYLE_VISIBLE) && !(button->Style & STYLE_DISABLED));
                    EXPECT_TRUE(SendMessage(button, MSG_GETDLGCODE, 0, 0) & DLGC_PUSHBUTTON);
                    for (int i = 0; i < 80 && Focused(form) != field; ++i) PressKey(kTab);
                    ASSERT_EQ(Focused(form), field);
                    CommandCatch caught(form, static_cast<int>(id));
                    PressKey(kEnter);
                    EXPECT_EQ(caught.count(), 1) << "Enter pressed " << GetWindowCaption(button);
                    EXPECT_EQ(Focused(form), field);
                }
            }
        });
    }
}

// Enter in a field confirms the screen as its OK (or Search) does, on the
// screens where it used to move on: Display -> Advanced stores the name
// typed and closes, Network closes, the log search searches.
TEST_F(ScreenKeysTest, EnterInAFieldConfirmsTheScreenAsItsButtonDoes) {
    const struct {
        const char* name;
        int (*open)(HWND owner);
        int nextPages;  // to the page of the field
        int field;
        const char* typed;  // typed over the field's text, or nullptr
        bool closes;        // else it opens what it searched
    } cases[] = {
        {"device name", OpenDisplaySetDialog, 2, IDC_ADV_NAME, "nvr7", true},
        {"device number", OpenDisplaySetDialog, 2, IDC_ADV_NUMBER, nullptr, true},
        {"network address", OpenNetSetDialog, 0, IDC_NET_IP, nullptr, true},
        {"log search hour", OpenLogSearchDialog, 0, IDC_SEARCH_START_HOUR, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        Reactions reactions;
        RunModal([&] { return c.open(Host()); }, [&](HWND dialog) {
            for (int i = 0; i < c.nextPages; ++i) PressKey(kNextPage);
            const HWND form = FormOf(dialog);
            const HWND field = GetDlgItem(form, c.field);
            ASSERT_TRUE(field && field != HWND_INVALID);
            for (int i = 0; i < 80 && Focused(form) != field; ++i) PressKey(kTab);
            ASSERT_EQ(Focused(form), field);
            if (c.typed) {
                PressKey(kEnd);
                for (size_t n = Text(form, c.field).size(); n > 0; --n) PressKey(kBackspace);
                Type(c.typed);
            }
            reactions = CatchReactions([&] { PressKey(kEnter); });
            closed = !IsWindow(dialog);
            if (!closed) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        if (c.closes) {
            EXPECT_TRUE(closed) << "the screen was confirmed and left";
            EXPECT_TRUE(reactions.boxes.empty());
        } else {
            EXPECT_FALSE(reactions.boxes.empty() && reactions.screens.empty()) << "the search ran";
        }
        if (c.typed) {
            DeviceConfig stored{};
            EngineGetDeviceConfig(&stored);
            EXPECT_STREQ(stored.deviceName, c.typed);
        }
    }
}

// ---- Spin boxes -----------------------------------------------------------------

TEST_F(ScreenKeysTest, SpinBoxesStepWithUpAndDownAndTakeTypedDigits) {
    const struct {
        const char* name;
        int (*open)(HWND owner);
        int spin;
        int max;
    } cases[] = {
        {"display settings hour", OpenDisplaySetDialog, 4949, 23},
        {"display settings second", OpenDisplaySetDialog, 4951, 59},
        {"log search minute", OpenLogSearchDialog, IDC_SEARCH_START_MINUTE, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunModal([&] { return c.open(Host()); }, [&](HWND dialog) {
            const HWND form = FormOf(dialog);
            const HWND spin = GetDlgItem(form, c.spin);
            ASSERT_TRUE(spin && spin != HWND_INVALID);
            auto value = [&] { return static_cast<int>(SendMessage(spin, CB_GETSPINVALUE, 0, 0)); };
            ClickControl(form, c.spin);
            ASSERT_EQ(Focused(form), spin);
            // Clear of the range's ends (a clock's field opens at the time
            // of day); the ends are stepped over below.
            const int v = 10;
            SendMessage(spin, CB_SETSPINVALUE, v, 0);
            Rect rc{};
            GetWindowRect(spin, &rc);  // in the form's client area
            ClientToScreen(form, &rc.left, &rc.top);
            ClientToScreen(form, &rc.right, &rc.bottom);
            std::vector<uint32_t> before;
            for (int x = rc.left; x < rc.right; ++x) before.push_back(Pixel(x, (rc.top + rc.bottom) / 2));
            PressKey(kUp);
            EXPECT_EQ(value(), v + 1);
            EXPECT_EQ(Focused(form), spin) << "Up stays in the spin box";
            std::vector<uint32_t> after;
            for (int x = rc.left; x < rc.right; ++x) after.push_back(Pixel(x, (rc.top + rc.bottom) / 2));
            EXPECT_TRUE(after != before) << "the new value is drawn";
            PressKey(kDown);
            EXPECT_EQ(value(), v);
            PressKey(kPageUp);
            EXPECT_EQ(value(), v + 5);
            PressKey(kPageDown);
            EXPECT_EQ(value(), v);
            // Past an end the value comes round to the other end exactly.
            SendMessage(spin, CB_SETSPINVALUE, c.max - 2, 0);
            PressKey(kPageUp);
            EXPECT_EQ(value(), 0);
            PressKey(kPageDown);
            EXPECT_EQ(value(), c.max);
            PressKey(kUp);
            EXPECT_EQ(value(), 0);
            // Digits typed over the value; one the range cannot hold starts
            // the number again.
            Type("9");
            EXPECT_EQ(value(), 9);
            Type("9");
            EXPECT_EQ(value(), 9) << "99 is no value";
            Type("07");
            EXPECT_EQ(value(), 7) << "90 is none either, then 07";
            HWND field = nullptr;
            SendMessage(spin, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&field), 0);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(Text(spin, GetDlgCtrlID(field)), "07");
            PressKey(kTab);
            EXPECT_NE(Focused(form), spin);
            EXPECT_EQ(value(), 7);
            EXPECT_EQ(Text(spin, GetDlgCtrlID(field)), "07") << "a clock's two digits once left";
        });
    }
}

}  // namespace

