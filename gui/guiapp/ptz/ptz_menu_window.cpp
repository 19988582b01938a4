// The PTZ menu window: its geometry, its property sheet with the preset,
// cruise and track pages, and its closing (see ptz_menu.h).
#include <cstring>
#include <memory>

#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "model_checks.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "ptz_pages.h"
#include "screen_dialog.h"
#include "window.h"

// Builds, shows and closes the PTZ menu. CreatePtzMenuWindow allocates the state and makes the
// window, whose procedure then has InitSheet add the property sheet and its pages. Pages get the
// menu's handle as additional data and find their channel through PtzMenuChannel, so menus of two
// outputs stay apart. Closing runs from MSG_CLOSE through CloseMenu to MSG_DESTROY, where the
// state is freed. The shared "current menu" handle and open flag are reset only by the menu that
// is registered as current.
pthread_mutex_t g_cruiseLock = PTHREAD_MUTEX_INITIALIZER;
int g_trackRecordSession = 0;

namespace {

constexpr uint32_t kSheetStyle = 0x08000001;

struct MenuPage {
    const char* key;
    WNDPROC proc;
};
// The order gives the sheet indices 0, 1 and 2 that InitSheet uses to choose the start page and to
// address pages the channel has no use for.
constexpr MenuPage kPages[] = {
    {"preset_static", PtzPresetPageProc},
    {"cruise_static", PtzCruisePageProc},
    {"track_static", PtzTrackPageProc},
};

// The VGA size applies only when VGA is both the main and the current display; every other case is
// sized from the CVBS window. On a 1280x720 VGA window and screen this gives x 81, y 72, width
// 1119 and height 551.
Rect MenuRect() {
    const int screenW = GetCurScreenWidth();
    const int screenH = GetCurScreenHeight();
    const int vga = GetVgaDispDevId();
    if (GetMainDispDev() == vga && GetCurDispDev() == vga) {
        const int wm = SystemInfo.win_width, hm = SystemInfo.win_height;
        const int x = (screenW - wm * 4 / 5 - 94) / 2;
        const int y = (screenH - hm * 4 / 5) / 2;
        return {x, y, x + wm * 4 / 5 + 95, y + hm * 4 / 5 - 25};
    }
    const int wm = CVBS_SysInfo.win_width, hm = CVBS_SysInfo.win_height;
    const int x = (screenW - wm * 7 / 8 - 20) / 2;
    int y = (screenH - hm * 7 / 8 - 20) / 2;
    int h = hm * 7 / 8 - 44;
    if (IsVideoStandard(1)) {
        h = hm * 7 / 8 - 52;
        y -= 40;
    }
    return {x, y, x + wm * 7 / 8 + 20, y + h};
}

void InitSheet(HWND menu) {
    const int ch = PtzMenuChannel(menu);
    // Registered before the sheet exists, so code that runs while pages are being made can already
    // find this menu.
    SetPtzMenuWindow(menu);
    Rect client{};
    GetClientRect(menu, &client);
    const HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle, 0, IDC_PTZ_MENU_SHEET, 0, 0,
                                      client.right - client.left, client.bottom - client.top + 5, menu, 0);
    if (!IsPtzWindow(sheet)) return;
    for (const MenuPage& page : kPages) {
        const CtrlInfo* r = FindMainRecord(kPtzMenuSection, page.key);
        if (r == nullptr) continue;
        DialogTemplate t{};
        t.caption = r->caption ? r->caption : "";
        t.icon = reinterpret_cast<HICON>(static_cast<intptr_t>(2));
        // Each page reads its menu back from this value, and through it the channel and the state.
        t.addData = reinterpret_cast<DWORD_PTR>(menu);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    const int start = GetPtzMenuStartPage();
    // Start pages count from 1 and sheet indices from 0: 2 (cruise) becomes 1, 3 (track) becomes
    // 2, while 0 and 4 give index 0.
    const int index = start == 0 || start == 4 ? 0 : start - 1;
    SendMessage(sheet, PSM_SETACTIVEINDEX, index, 0);
    if (EngineGetPtzPresetCount(ch) < 1) SendMessage(sheet, PSM_SHOWPAGE, 0, 0);
    if (EngineGetPtzCruiseCount(ch) < 1) SendMessage(sheet, PSM_SHOWPAGE, 1, 0);
    if (EngineGetPtzTrackCount(ch) < 1) SendMessage(sheet, PSM_SHOWPAGE, 2, 0);
}

// The menu closes itself; the current output's flags go down when it is
// that output's menu (a menu of the other output leaves them alone).
void CloseMenu(HWND menu) {
    // Read once up front, because the flags go down before the window is destroyed and the handle
    // is cleared after it.
    const bool current = GetPtzMenuWindow() == menu;
    if (current) {
        SetPtzMenuStartPage(0);
        SetPtzMenuOpen(0);
    }
    // Must come before the window is destroyed: that frees the state, and a preset change arriving
    // meanwhile must not reach a dying cruise page.
    if (PtzMenuState* state = PtzMenuStateOf(menu)) state->cruisePage = HWND_INVALID;
    Rect rc{};
    // The rectangle has to be taken while the window still exists.
    GetWindowRect(menu, &rc);
    // The whole former rectangle with its frame (one pixel left and above,
    // two right and below).
    const Rect area{rc.left - 1, rc.top - 1, rc.right + 2, rc.bottom + 2};
    PrevInvalidateRect(GetPreviewWindow(), &area, TRUE);
    DestroyMainWindow(menu);
    MainWindowThreadCleanup(menu);
    if (current) SetPtzMenuWindow(HWND_INVALID);
}

// Finds a page by its window procedure rather than its index; HWND_INVALID when there is none,
// which ShowPresetRows accepts.
HWND PageOf(HWND menu, WNDPROC proc) {
    const HWND sheet = GetDlgItem(menu, IDC_PTZ_MENU_SHEET);
    if (!IsPtzWindow(sheet)) return HWND_INVALID;
    const int count = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, i, 0));
        if (IsPtzWindow(page) && GetWindowCallbackProc(page) == proc) return page;
    }
    return HWND_INVALID;
}

}  // namespace

HWND CreatePtzMenuWindow(HWND host) {
    char caption[64] = {};
    CopyWindowCaption(kPtzMenuSection, caption, sizeof caption);
    g_trackRecordSession = 0;
    const Rect rc = MenuRect();
    DialogTemplate t = PtzWindowTemplate(rc, SCREEN_EXSTYLE_FRAMED, caption);
    // The window owns its state from here: its MSG_DESTROY frees it.
    auto state = std::make_unique<PtzMenuState>();
    state->channel = GetCurPtzChannel();
    t.addData = reinterpret_cast<DWORD_PTR>(state.get());
    // Raised before creation, since the sheet and its pages are made during that call; lowered
    // again if it fails.
    SetPtzMenuOpen(1);
    const HWND menu = CreateMainWindowIndirectParam(&t, host, PtzMenuWindowProc, 0);
    if (!IsPtzWindow(menu)) {
        SetPtzMenuOpen(0);
        SetPtzMenuWindow(HWND_INVALID);
        return HWND_INVALID;
    }
    // Ownership passes to the window only on success; on the failure path above, the unique_ptr
    // still frees the state.
    static_cast<void>(state.release());
    SetPtzMenuWindow(menu);
    return menu;
}

PtzMenuState* PtzMenuStateOf(HWND menu) {
    // The procedure check matters because other windows keep different things in their additional
    // data, which must not be read as a PtzMenuState. The pointer is good only until the menu's
    // MSG_DESTROY.
    if (!IsPtzWindow(menu) || !IsWindow(menu) || GetWindowCallbackProc(menu) != PtzMenuWindowProc) return nullptr;
    return reinterpret_cast<PtzMenuState*>(GetWindowAdditionalData(menu));
}

int PtzMenuChannel(HWND menu) {
    const PtzMenuState* state = PtzMenuStateOf(menu);
    return state != nullptr ? state->channel : GetCurPtzChannel();
}

void ShowPtzPresetChange(HWND menu, int preset) {
    const PtzMenuState* state = PtzMenuStateOf(menu);
    if (state == nullptr) return;
    ShowPresetRows(PageOf(menu, PtzPresetPageProc), preset);
    ShowCruisePresetRows(state->cruisePage, preset);
}

LRESULT PtzMenuWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
    case MSG_CREATE:
        // Either message may build the sheet; the check keeps the second one from making another.
        if (!IsPtzWindow(GetDlgItem(hwnd, IDC_PTZ_MENU_SHEET))) InitSheet(hwnd);
        break;
    case MSG_COMMAND: {
        const int id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL) break;
        // SendMessage returns after the menu is gone, so hwnd must not be used below, nor passed
        // on to the default procedure.
        SendMessage(hwnd, MSG_CLOSE, 0, 0);
        const HWND panel = GetPtzCtrlWindow();
        if (IsPtzWindow(panel)) SetActiveWindow(panel);
        return 0;
    }
    case MSG_CLOSE:
        CloseMenu(hwnd);
        return 0;
    case MSG_DESTROY: {
        // The controls go first, while their pages can still reach the state through the menu;
        // only then is the pointer swapped for 0 and the state deleted.
        DestroyAllControls(hwnd);
        const std::unique_ptr<PtzMenuState> freed(reinterpret_cast<PtzMenuState*>(SetWindowAdditionalData(hwnd, 0)));
        return 0;
    }
    default:
        break;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}
