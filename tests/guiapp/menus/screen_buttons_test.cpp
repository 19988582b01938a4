// Every button answers: on each screen a user opens from the menus (and on
// the PTZ menu over the live view), each push button that is shown and
// enabled is clicked in turn (on every page of a property sheet), over the
// engine's own answers, and must act, say why it cannot, or open a screen. What counts as an answer: a message box
// (answered "no"), a screen (closed again), the screen closing, a change of
// any control's text, state, check, list cells or position, or an engine
// operation that does something (not a question: Get, Is, Has, Check,
// Can, a search, nor what the window system asks while it paints). A button
// found doing none of these fails, named with its screen; so does one that
// leaves its form's focus on no field a user can see.
// A new screen is covered by adding its row.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "control_bar.h"
#include "control_button.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "list_rows.h"
#include "list_screens.h"
#include "menu_screens.h"
#include "output_state.h"
#include "ptz_menu.h"
#include "screen_harness.h"
#include "screen_state.h"
#include "window.h"

namespace {

// A screen by its opener: modal (open runs it), or a window over the live
// view that stays (create makes it).
struct ButtonScreen {
    const char* name;
    int (*open)(HWND owner);
    HWND (*create)(HWND host) = nullptr;
};

// The PTZ menu of channel 1 on its preset page, as the PTZ panel opens it.
HWND CreatePtzMenuOfChannelOne(HWND host) {
    SetCurPtzChannel(1);
    SetPtzMenuStartPage(1);
    return CreatePtzMenuWindow(host);
}

// The menus' screens, and the PTZ menu over the live view.
std::vector<ButtonScreen> ButtonScreens() {
    std::vector<ButtonScreen> all;
    for (const menu_screens::MenuScreen& s : menu_screens::kMenuScreens) all.push_back({s.name, s.open});
    all.push_back({"PtzMenu", nullptr, CreatePtzMenuOfChannelOne});
    return all;
}

// The buttons that end a screen (OK, cancel, close): their answer is the
// screen's end, tried by every screen's own tests.
bool EndsTheScreen(int id) { return id == IDOK || id == IDCANCEL || id == 4101; }

using screen_state::ForEachControl;
using screen_state::IsQuestion;
using screen_state::KindOf;
using screen_state::StateOf;
using screen_state::TextOf;

bool IsPushButton(HWND control) {
    if (KindOf(control) != "button") return false;
    const uint32_t kind = GetWindowStyle(control) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_CAPTIONBITMAP;
}

// A control a user can click: it and every window above it shown and enabled.
bool Clickable(HWND control, HWND screen) {
    for (HWND w = control; w && w != HWND_INVALID; w = GetParent(w)) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w)) return false;
        if (w == screen) return true;
    }
    return false;
}

// The pages of the screen's property sheet (none: the screen alone).
int PageCount(HWND screen) {
    HWND sheet = nullptr;
    ForEachControl(screen, [&](HWND c) {
        if (!sheet && KindOf(c) == "propsheet") sheet = c;
    });
    return sheet ? std::max(1, static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0))) : 1;
}

void ShowPage(HWND screen, int page) {
    ForEachControl(screen, [&](HWND c) {
        if (KindOf(c) == "propsheet") SendMessage(c, PSM_SETACTIVEINDEX, page, 0);
    });
}

// A button by its page and control id.
struct ButtonOn {
    int page;
    int id;
    bool operator==(const ButtonOn&) const = default;
};

class ScreenButtonsTest : public ScreenTest, public testing::WithParamInterface<ButtonScreen> {
protected:
    // The first clickable push button of the screen's pages that does not
    // end the screen and was not tried yet; nullptr when none is left.
    HWND NextButton(HWND screen, int pages, const std::vector<ButtonOn>& tried, ButtonOn* which) {
        for (int page = 0; page < pages; ++page) {
            ShowPage(screen, page);
            Pump();
            HWND found = nullptr;
            ForEachControl(screen, [&](HWND c) {
                const ButtonOn b{page, GetDlgCtrlID(c)};
                if (found || !IsPushButton(c) || !Clickable(c, screen) || EndsTheScreen(b.id)) return;
                if (std::find(tried.begin(), tried.end(), b) != tried.end()) return;
                found = c;
                *which = b;
            });
            if (found) return found;
        }
        return nullptr;
    }
    // Clicks the button and notes it in silent when it did nothing, in
    // lost when it left its form's focus on no field a user can see (the
    // button hid itself, or another, under the focus; a button greyed under
    // it keeps it and must show it); false when the click closed the
    // screen.
    bool ClickButton(HWND screen, HWND button, const ButtonOn& which, std::vector<std::string>* silent,
                     std::vector<std::string>* lost) {
        const std::string name = "page " + std::to_string(which.page) + " button " + std::to_string(which.id) + " '" +
                                 TextOf(button) + "'";
        if (rowChosen_) ChooseFirstRows(GetParent(button));
        const std::string before = StateOf(screen);
        EngineCallLog log;
        const Point at = CentreOf(button);
        const Reactions met = CatchReactions([&] { Click(at.x, at.y); });
        const std::vector<HWND> open = OpenBoxes();  // a box that does not hold the screen
        for (HWND box : open) SendMessage(box, MSG_CLOSE, 0, 0);
        const std::vector<EngineCallRecord> calls = log.Take();
        const bool acted =
            std::any_of(calls.begin(), calls.end(), [](const EngineCallRecord& c) { return !IsQuestion(c.op); });
        if (!IsWindow(screen)) return false;
        if (met.boxes.empty() && met.screens.empty() && open.empty() && !acted && StateOf(screen) == before)
            silent->push_back(name);
        const HWND form = GetParent(button);
        if (IsWindowVisible(form) && HasField(form)) {
            const HWND focus = GetFocusChild(form);
            if (!focus || focus == HWND_INVALID || !IsWindowVisible(focus) ||
                (!IsWindowEnabled(focus) && !GreyedShowingTheFocus(focus)))
                lost->push_back(name);
        }
        return true;
    }
    // A click on the first row of each list of the form that has no
    // current row, as a user picks what a button is to act on.
    void ChooseFirstRows(HWND form) {
        std::vector<HWND> lists;
        ForEachControl(form, [&](HWND c) {
            if (GetParent(c) == form && KindOf(c) == "listview" && IsWindowVisible(c) &&
                SendMessage(c, LVM_GETITEMCOUNT, 0, 0) > 0 && SendMessage(c, LVM_GETCURRENTITEM, 0, 0) == 0)
                lists.push_back(c);
        });
        for (HWND list : lists) {
            const Point row = ListRowPoint(list, 0);
            CatchReactions([&] { Click(row.x, row.y); });
        }
    }
    // Every push button of the screen clicked in turn (the screen opened
    // again after one that closed it): those that did nothing and said
    // nothing, and those that left the focus on no field to be seen.
    void ClickEveryButton(const ButtonScreen& screen, std::vector<std::string>* silent,
                          std::vector<std::string>* lost) {
        std::vector<ButtonOn> tried;
        bool done = false;
        const auto clickAll = [&](HWND dialog) {
            const int pages = PageCount(dialog);
            for (;;) {
                ButtonOn which{};
                HWND button = NextButton(dialog, pages, tried, &which);
                if (!button) {
                    done = true;
                    return;
                }
                tried.push_back(which);
                if (!ClickButton(dialog, button, which, silent, lost)) return;
            }
        };
        for (int opening = 0; opening < 20 && !done; ++opening) {
            if (screen.open) {
                RunModal([&] { return screen.open(Host()); }, clickAll);
                continue;
            }
            const HWND window = screen.create(Host());
            ASSERT_TRUE(window && window != HWND_INVALID) << screen.name;
            Pump();
            clickAll(window);
            if (IsWindow(window)) SendMessage(window, MSG_CLOSE, 0, 0);
            Pump();
        }
    }
    // Every button clicked: each answers and leaves the focus in sight.
    void ExpectEveryButtonAnswers(const ButtonScreen& screen) {
        std::vector<std::string> silent, lost;
        ClickEveryButton(screen, &silent, &lost);
        EXPECT_TRUE(silent.empty()) << screen.name << ": buttons that do nothing and say nothing:\n"
                                    << testing::PrintToString(silent);
        EXPECT_TRUE(lost.empty()) << screen.name << ": buttons that leave the focus on no field to be seen:\n"
                                  << testing::PrintToString(lost);
    }
    bool rowChosen_ = false;  // the first row of a list chosen before each click

    // A button greyed under the focus, which keeps it and shows it.
    static bool GreyedShowingTheFocus(HWND c) {
        return KindOf(c) == "button" && (SendMessage(c, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0;
    }

    // A control of the form a user can move to: shown, enabled, no label.
    static bool HasField(HWND form) {
        bool found = false;
        ForEachControl(form, [&](HWND c) {
            found = found || (GetParent(c) == form && IsWindowVisible(c) && IsWindowEnabled(c) &&
                              !(SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_STATIC));
        });
        return found;
    }
};

TEST_P(ScreenButtonsTest, EveryButtonActsSaysWhyNotOrIsDisabled) { ExpectEveryButtonAnswers(GetParam()); }

// The same with a row of each list chosen first (the lists filled with a
// few rows: recordings, events, PTZ presets and tracks), as a user chooses
// what a button acts on: then the buttons act on it, and one that hides
// itself or another under the focus (the PTZ track page's Run, which hid
// itself for Stop) must leave the focus on a field in sight; one greyed
// under the focus shows it.
TEST_P(ScreenButtonsTest, WithARowChosenEveryButtonAnswersAndLeavesTheFocusInSight) {
    const listed_rows::Served served;
    rowChosen_ = true;
    ExpectEveryButtonAnswers(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenButtonsTest, testing::ValuesIn(ButtonScreens()),
                         [](const testing::TestParamInfo<ButtonScreen>& info) { return std::string(info.param.name); });

}  // namespace
