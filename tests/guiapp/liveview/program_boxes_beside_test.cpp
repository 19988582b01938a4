// The screens that open over one of several windows side by side and hold
// the others still while they are up, played at the host window as a user
// plays them: over PTZ control the key point dialog and a box over the PTZ
// menu (the panel and the live view beside them), over playback the
// question that offers the clips cut (the live view beside its bar). A left
// or right click on a window beside leaves the keys with the screen in
// front, where its focus shows, and its Esc closes it. Whichever of the PTZ
// menu and the panel lies on top where they overlap is drawn there whole:
// raised by a click, or handed the activation back as the key point dialog
// over it closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_propsheet.h"
#include "engine_fixture.h"
#include "frame_dump.h"
#include "list_rows.h"
#include "output_state.h"
#include "program_fixture.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "window.h"
#include "window/window_internal.h"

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

// The frame's pixels over an area of the screen, row by row.
std::vector<uint32_t> FramePixelsOver(const Rect& area) {
    std::vector<uint32_t> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) out.push_back(ShownFramePixel(x, y));
    return out;
}

// What a window shows over the area once it has painted itself whole
// again (its frame, its background and its controls), after the program's
// input and paints are done.
std::vector<uint32_t> RepaintedWholeOver(HWND w, const Rect& area) {
    SendMessage(w, MSG_NCPAINT, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_TRUE(ProgramIdle());
    return FramePixelsOver(area);
}

// The pixels of `shown` that are not those of `want` over the area: how
// many, and where the first lies; empty when there are none.
std::string Difference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& want, const Rect& area) {
    const int w = area.right - area.left;
    int count = 0, first = -1;
    for (size_t i = 0; i < shown.size() && i < want.size(); ++i) {
        if (shown[i] == want[i]) continue;
        if (count++ == 0) first = static_cast<int>(i);
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels are not the window's on top, the first at " +
           std::to_string(area.left + first % w) + ", " + std::to_string(area.top + first / w);
}

Rect ScreenRectOf(HWND w) {
    Rect rc{};
    GetWindowRect(w, &rc);
    return rc;
}

// A press on a window's frame, at the corner away from the other window:
// it raises the window and reaches no control.
Point CornerOf(HWND w, bool bottomLeft) {
    const Rect rc = ScreenRectOf(w);
    return bottomLeft ? Point{rc.left + 1, rc.bottom - 2} : Point{rc.right - 2, rc.top + 1};
}

// The step of a user that leaves one of the PTZ menu and the panel on top.
struct OnTopStep {
    const char* what;
    std::function<void()> act;
    std::function<bool()> done;
    HWND (*top)();
};

bool KeyPointShown() { return IsKeyPointDialog(GetActiveWindow()); }

const OnTopStep kOnTopSteps[] = {
    {"the panel's Preset clicked beside the key point dialog",
     [] { ClickMiddle(GetDlgItem(GetPtzCtrlWindow(), IDC_PTZ_PRESET)); }, KeyPointShown, GetPtzCtrlWindow},
    {"Esc closed the key point dialog: its host, the PTZ menu, takes the keys back",
     [] { PushHostKey(SDL_SCANCODE_ESCAPE); }, PtzMenuHasTheKeys, GetPtzMenuWindow},
    {"the panel clicked", [] {
         const Point p = CornerOf(GetPtzCtrlWindow(), true);
         PushHostClick(p.x, p.y, SDL_BUTTON_LEFT);
     },
     [] { return GetActiveWindow() == GetPtzCtrlWindow(); }, GetPtzCtrlWindow},
    {"the PTZ menu clicked", [] {
         const Point p = CornerOf(GetPtzMenuWindow(), false);
         PushHostClick(p.x, p.y, SDL_BUTTON_LEFT);
     },
     PtzMenuHasTheKeys, GetPtzMenuWindow},
};

TEST_F(LiveViewProgramTest, TheWindowOnTopIsDrawnWholeWhereThePtzMenuAndPanelOverlap) {
    ASSERT_TRUE(OpenPtzMenu());
    const Point row = ListRowPoint(GetDlgItem(PresetPage(), IDC_PTZ_LIST), 2);
    PushHostClick(row.x, row.y, SDL_BUTTON_LEFT);
    ClickMiddle(GetDlgItem(PresetPage(), kPresetUpdate));
    ASSERT_TRUE(WaitFor(KeyPointShown)) << "the key point dialog did not open";
    ASSERT_TRUE(SettleProgramInput());

    const Rect menuRc = ScreenRectOf(GetPtzMenuWindow()), panelRc = ScreenRectOf(GetPtzCtrlWindow());
    Rect overlap{};
    ASSERT_TRUE(IntersectRect(&overlap, &menuRc, &panelRc)) << "the PTZ menu and the panel lie apart";
    const int midX = (overlap.left + overlap.right) / 2, midY = (overlap.top + overlap.bottom) / 2;
    std::vector<uint32_t> before;
    for (const OnTopStep& step : kOnTopSteps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(WaitFor(step.done));
        ASSERT_TRUE(SettleProgramInput());
        ASSERT_TRUE(ProgramIdle());
        const HWND top = step.top();
        ASSERT_EQ(GetMainWindowAtPoint(midX, midY), top) << "not on top in the z-order";
        const std::vector<uint32_t> shown = FramePixelsOver(overlap);
        const std::vector<uint32_t> whole = RepaintedWholeOver(top, overlap);
        EXPECT_EQ(Difference(shown, whole, overlap), "") << "a mixed picture where the two windows overlap";
        // Each step puts the other window on top: the check can tell them apart.
        EXPECT_TRUE(whole != before);
        before = whole;
    }
    ASSERT_TRUE(LeavePtz());
}

}  // namespace
