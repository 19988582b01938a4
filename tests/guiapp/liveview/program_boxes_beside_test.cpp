// The screens that open over one of several windows side by side and hold
// the others still while they are up, played at the host window as a user
// plays them: over PTZ control the key point dialog and a box over the PTZ
// menu (the panel and the live view beside them), over playback the
// question that offers the clips cut (the live view beside its bar). A left
// or right click on a window beside leaves the keys with the screen in
// front, where its focus shows, and its Esc closes it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "control_propsheet.h"
#include "engine_fixture.h"
#include "list_rows.h"
#include "output_state.h"
#include "program_fixture.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "window.h"

namespace {

constexpr int kPresetUpdate = 4180;

bool Usable(HWND w) { return w != nullptr && w != HWND_INVALID && IsWindow(w); }

Point MiddleOf(HWND w) {
    Rect rc{};
    GetWindowRect(w, &rc);
    int x = (rc.right - rc.left) / 2, y = (rc.bottom - rc.top) / 2;
    WindowToScreen(w, &x, &y);
    return {x, y};
}

void ClickMiddle(HWND w) {
    const Point p = MiddleOf(w);
    PushHostClick(p.x, p.y, SDL_BUTTON_LEFT);
}

HWND PresetPage() {
    const HWND sheet = GetDlgItem(GetPtzMenuWindow(), IDC_PTZ_MENU_SHEET);
    return Usable(sheet) ? reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, 0, 0)) : HWND_INVALID;
}

bool IsKeyPointDialog(HWND w) { return Usable(w) && GetWindowCallbackProc(w) == KeyPointDialogProc; }
bool IsBox(HWND w) { return Usable(w) && (w->Style & STYLE_MSGBOX) != 0; }

// PTZ control (F4) with the PTZ menu's preset page (the panel's Preset).
bool OpenPtzMenu() {
    PushHostKey(SDL_SCANCODE_F4);
    if (!WaitFor([] { return Usable(GetPtzCtrlWindow()); })) return false;
    ClickMiddle(GetDlgItem(GetPtzCtrlWindow(), IDC_PTZ_PRESET));
    return WaitFor([] { return Usable(PresetPage()); }) && SettleProgramInput();
}

// A click of a button at a point; the point is read when the screen is up.
struct ClickBeside {
    const char* where;
    std::function<Point()> at;
    int button;
};

// The live view where neither the PTZ menu nor a box covers it: the top
// left corner.
Point LiveViewCorner() { return {30, 30}; }

const std::vector<ClickBeside> kBesidePtz = {
    {"the panel's Preset button", [] { return MiddleOf(GetDlgItem(GetPtzCtrlWindow(), IDC_PTZ_PRESET)); },
     SDL_BUTTON_LEFT},
    {"the panel's up arrow", [] { return MiddleOf(GetDlgItem(GetPtzCtrlWindow(), IDC_PTZ_UP)); }, SDL_BUTTON_LEFT},
    {"the live view", LiveViewCorner, SDL_BUTTON_LEFT},
    {"the live view, right button", LiveViewCorner, SDL_BUTTON_RIGHT},
};

// Leaving playback put its panel away; its bar hosts the question.
const std::vector<ClickBeside> kBesidePlayback = {
    {"the live view", LiveViewCorner, SDL_BUTTON_LEFT},
    {"the live view, right button", LiveViewCorner, SDL_BUTTON_RIGHT},
};

int OneClipCut(int) { return 1; }

struct ScreenBeside {
    const char* name;
    std::function<bool()> open;  // from the live view
    bool (*is)(HWND active);
    const std::vector<ClickBeside>* clicks;
    std::function<bool()> afterEsc;  // where the keys are once its Esc closed it
    std::function<bool()> leave;     // back to the live view
};

bool PtzMenuHasTheKeys() { return GetActiveWindow() == GetPtzMenuWindow(); }

bool LeavePtz() {
    PushHostKey(SDL_SCANCODE_ESCAPE);  // the menu
    if (!WaitFor([] { return !Usable(GetPtzMenuWindow()); })) return false;
    PushHostKey(SDL_SCANCODE_ESCAPE);  // PTZ control
    return WaitFor([] { return GetScreenMode() == SCREEN_MODE_LIVE && GetActiveWindow() == GetPreviewWindow(); });
}

bool LiveViewHasTheKeys() {
    return GetScreenMode() == SCREEN_MODE_LIVE && GetActiveWindow() == GetPreviewWindow();
}

const ScreenBeside kScreensBeside[] = {
    // Set Point with no preset highlighted: the box that asks for one.
    {"the box over the PTZ menu", [] { return OpenPtzMenu() && (ClickMiddle(GetDlgItem(PresetPage(), kPresetUpdate)), true); },
     IsBox, &kBesidePtz, PtzMenuHasTheKeys, LeavePtz},
    {"the key point dialog",
     [] {
         if (!OpenPtzMenu()) return false;
         const Point row = ListRowPoint(GetDlgItem(PresetPage(), IDC_PTZ_LIST), 2);
         PushHostClick(row.x, row.y, SDL_BUTTON_LEFT);
         ClickMiddle(GetDlgItem(PresetPage(), kPresetUpdate));
         return true;
     },
     IsKeyPointDialog, &kBesidePtz, PtzMenuHasTheKeys, LeavePtz},
    // Playback (F2) left with Esc after a clip was cut: the question that
    // offers it for backup; its Esc drops the clip and playback ends.
    {"the clip question over playback",
     [] {
         PushHostKey(SDL_SCANCODE_F2);
         if (!WaitFor([] { return GetScreenMode() == SCREEN_MODE_PLAYBACK && Usable(GetPbSelectWindow()); }))
             return false;
         if (!SettleProgramInput()) return false;
         PushHostKey(SDL_SCANCODE_ESCAPE);
         return true;
     },
     IsBox, &kBesidePlayback, LiveViewHasTheKeys, [] { return true; }},
};

TEST_F(LiveViewProgramTest, AClickBesideAScreenOverSeveralWindowsLeavesItTheKeys) {
    // The simulated engine cuts no clips: the one its playback ends with.
    const EngineOverride<decltype(EngineOps::PlaybackGetClipCount)> clips(&EngineOps::PlaybackGetClipCount,
                                                                            OneClipCut);
    for (const ScreenBeside& screen : kScreensBeside) {
        SCOPED_TRACE(screen.name);
        ASSERT_TRUE(screen.open());
        ASSERT_TRUE(WaitFor([&] { return screen.is(GetActiveWindow()); })) << "it did not open";
        ASSERT_TRUE(SettleProgramInput());
        const HWND shown = GetActiveWindow();
        for (const ClickBeside& beside : *screen.clicks) {
            SCOPED_TRACE(beside.where);
            const Point at = beside.at();
            PushHostClick(at.x, at.y, beside.button);
            ASSERT_TRUE(SettleProgramInput());
            EXPECT_EQ(GetActiveWindow(), shown) << "the click took the keys away from it";
            EXPECT_FALSE(IsMenuPopup()) << "a menu opened beside it";
            EXPECT_TRUE(Usable(GetFocusChild(shown))) << "no control of it shows the focus";
        }
        PushHostKey(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(shown) && screen.afterEsc(); }))
            << "Esc did not close it and give the keys to the window under it";
        ASSERT_TRUE(screen.leave()) << "the way back to the live view";
    }
}

}  // namespace
