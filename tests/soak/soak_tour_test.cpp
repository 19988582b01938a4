// The soak's tour (soak_tour.cpp) against the program itself: it opens a
// screen or gives the live view a command of its popup menu only where a
// user could, the live view alone on top in its live screen. Elsewhere a
// user has no such menu, and what the tour did there (the live screen's mode
// set under a PTZ panel or a playback, a zoom over either) was a state no
// user reaches, whose faults failed runs for nobody.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gui_state.h"
#include "output_state.h"
#include "preview_window.h"
#include "program_run.h"
#include "soak.h"
#include "window.h"

namespace {

size_t TourIndex(const std::string& name) {
    for (size_t i = 0; i < SoakTourScreens(); ++i)
        if (name == SoakTourScreenName(i)) return i;
    ADD_FAILURE() << "no screen \"" << name << "\" in the tour";
    return SoakTourScreens();
}

// The main windows shown on the current output, from the top.
std::vector<HWND> ShownMainWindows() {
    std::vector<HWND> shown;
    for (HWND w = GetNextMainWindow(nullptr); w && w != HWND_INVALID; w = GetNextMainWindow(w))
        if (IsMainWindow(w) && IsWindowVisible(w)) shown.push_back(w);
    return shown;
}

struct TourCase {
    const char* where;
    std::function<void()> reach;  // the user's input that gets there from the live view alone
    int mode;                     // the screen mode there
    const char* screen;           // what the tour is asked to open
    int modeAfter;                // the mode after the tour's turn
    bool opens;                   // a window opens
};

TEST(SoakTour, OpensOnlyWhereTheLiveViewIsAloneInItsLiveScreen) {
    ProgramSession program;
    program.Start();
    ASSERT_TRUE(LeaveStartScreens(ProgramLiveViewUp, std::chrono::seconds(60))) << "the live view did not come up";
    const auto none = [] {};
    // In PTZ control the user clicks the live view (its panel stays up);
    // playback's bar is up from F2 on.
    const auto ptz = [] {
        PushHostKey(SDL_SCANCODE_F4);
        ASSERT_TRUE(SettleProgramInput());
        PushHostClick(900, 100, SDL_BUTTON_LEFT);
    };
    const auto playback = [] { PushHostKey(SDL_SCANCODE_F2); };
    const TourCase cases[] = {
        {"PTZ control", ptz, SCREEN_MODE_PTZ, "main menu", SCREEN_MODE_PTZ, false},
        {"PTZ control", ptz, SCREEN_MODE_PTZ, "zoom", SCREEN_MODE_PTZ, false},
        {"PTZ control", ptz, SCREEN_MODE_PTZ, "PTZ control", SCREEN_MODE_PTZ, false},
        {"playback", playback, SCREEN_MODE_PLAYBACK, "zoom", SCREEN_MODE_PLAYBACK, false},
        {"playback", playback, SCREEN_MODE_PLAYBACK, "help", SCREEN_MODE_PLAYBACK, false},
        {"the live view alone", none, SCREEN_MODE_LIVE, "zoom", SCREEN_MODE_ZOOM, false},
        {"the live view alone", none, SCREEN_MODE_LIVE, "help", SCREEN_MODE_LIVE, true},
    };
    for (const TourCase& c : cases) {
        SCOPED_TRACE(std::string(c.where) + ", the tour's " + c.screen);
        c.reach();
        ASSERT_TRUE(SettleProgramInput());
        ASSERT_EQ(GetScreenMode(), c.mode);
        const std::vector<HWND> before = ShownMainWindows();
        SoakOpenTourScreen(TourIndex(c.screen));
        ASSERT_TRUE(ProgramIdle());
        EXPECT_EQ(GetScreenMode(), c.modeAfter);
        if (c.opens) EXPECT_GT(ShownMainWindows().size(), before.size()) << "the tour opened nothing";
        else EXPECT_EQ(ShownMainWindows(), before) << "the tour opened a window";
        // Escape leads back to the live view alone: it closes the screen,
        // ends the zoom, leaves playback and PTZ control.
        for (int n = 0; n < 4 && (GetScreenMode() != SCREEN_MODE_LIVE || ShownMainWindows().size() > 1); ++n) {
            PushHostKey(SDL_SCANCODE_ESCAPE);
            ASSERT_TRUE(SettleProgramInput());
        }
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        ASSERT_EQ(ShownMainWindows(), std::vector<HWND>{GetPreviewWindow()});
    }
}

}  // namespace
