// The PTZ control panel: a small modeless window at the bottom left of the
// current output with the direction pad, zoom, focus and iris buttons, the
// auto-pan, light and wiper switches, the speed box and the buttons that open
// the PTZ menu's pages or leave PTZ mode. Its buttons and keys go through
// HandlePtzKey (ptz_keys.cpp); it draws nothing itself.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "app_messages.h"
#include "control_button.h"
#include "control_list.h"
#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "model_checks.h"
#include "preview_input.h"
#include "ptz_control.h"
#include "ptz_keys.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

namespace {

constexpr char kSection[] = "ptzcontrol";

// The panel's pictures in table order; the pressed picture of entry n
// (0..14) is entry n + 16. "circle_bmp" is loaded and used by no control.
constexpr std::array<const char*, 31> kPictureNames = {
    "add_bmp",         "reduce_bmp",         "ptzlight_bmp",      "ptzwiper_bmp",      "ptzin_bmp",
    "ptzout_bmp",      "ptzauto_bmp",        "ptzright_bmp",      "ptzleft_bmp",       "ptzup_bmp",
    "ptzdown_bmp",     "ptzleftup_bmp",      "ptzrightup_bmp",    "ptzleftdown_bmp",   "ptzrightdown_bmp",
    "circle_bmp",      "ptzaddsel_bmp",      "ptzreducesel_bmp",  "ptzlightsel_bmp",   "ptzwipersel_bmp",
    "ptzinsel_bmp",    "ptzoutsel_bmp",      "ptzautosel_bmp",    "ptzrightsel_bmp",   "ptzleftsel_bmp",
    "ptzupsel_bmp",    "ptzdownsel_bmp",     "ptzleftupsel_bmp",  "ptzrightupsel_bmp", "ptzleftdownsel_bmp",
    "ptzrightdownsel_bmp",
};
constexpr int kPressedOffset = 16;

enum Picture {
    PIC_ADD = 0, PIC_REDUCE, PIC_LIGHT, PIC_WIPER, PIC_IN, PIC_OUT, PIC_AUTO, PIC_RIGHT, PIC_LEFT, PIC_UP,
    PIC_DOWN, PIC_LEFTUP, PIC_RIGHTUP, PIC_LEFTDOWN, PIC_RIGHTDOWN,
};

constexpr uint32_t kHoldButtonStyle = 0x4800400A;   // reports press, release and click
constexpr uint32_t kClickButtonStyle = 0x4800000A;  // reports the click only
constexpr uint32_t kLabelStyle = 0x0800000B;
constexpr uint32_t kSpinStyle = 0x48000209;

// A picture button and the keys it stands for: press starts like startKey,
// release stops like stopKey; a switch clicks like startKey.
struct PadButton {
    int id;
    const char* key;
    int picture;
    int startKey;
    int stopKey;
};
constexpr PadButton kPadButtons[] = {
    {IDC_PTZ_UP, "ptzup", PIC_UP, 103, 158},
    {IDC_PTZ_DOWN, "ptzdown", PIC_DOWN, 108, 159},
    {IDC_PTZ_LEFT, "ptzleft", PIC_LEFT, 105, 160},
    {IDC_PTZ_RIGHT, "ptzright", PIC_RIGHT, 106, 161},
    {IDC_PTZ_LEFTUP, "ptzleftup", PIC_LEFTUP, 190, 162},
    {IDC_PTZ_RIGHTUP, "ptzrightup", PIC_RIGHTUP, 191, 162},
    {IDC_PTZ_LEFTDOWN, "ptzleftdown", PIC_LEFTDOWN, 192, 162},
    {IDC_PTZ_RIGHTDOWN, "ptzrightdown", PIC_RIGHTDOWN, 193, 162},
    {IDC_PTZ_ZOOMIN, "ptzzoomin", PIC_IN, 147, 180},
    {IDC_PTZ_ZOOMOUT, "ptzzoomout", PIC_OUT, 152, 181},
    {IDC_PTZ_ZOOM_IN_BUTTON, "ptzafocusinc", PIC_ADD, 147, 180},
    {IDC_PTZ_ZOOM_OUT_BUTTON, "ptzafocusdec", PIC_REDUCE, 152, 181},
    {IDC_PTZ_FOCUS_NEAR, "ptzcfocusinc", PIC_ADD, 154, 182},
    {IDC_PTZ_FOCUS_FAR, "ptzcfocusdec", PIC_REDUCE, 153, 183},
    {IDC_PTZ_IRIS_OPEN, "ptzirisinc", PIC_ADD, 184, 185},
    {IDC_PTZ_IRIS_CLOSE, "ptzirisdec", PIC_REDUCE, 157, 186},
};
constexpr PadButton kSwitchButtons[] = {
    {IDC_PTZ_AUTO, "ptzauto", PIC_AUTO, 150, 0},
    {IDC_PTZ_LIGHT, "ptzlight", PIC_LIGHT, 189, 0},
    {IDC_PTZ_WIPER, "ptzwiper", PIC_WIPER, 127, 0},
};

// Each output has its own panel: its rectangle as created and its pictures.
struct PanelValues {
    Rect remembered[2] = {};                        // main output, second output
    Bitmap pictures[2][kPictureNames.size()] = {};  // main output, second output
};
PanelValues g_panel;

int OutputIndex(int output) { return output == GetMainDispDev() ? 0 : 1; }
int OutputIndex() { return OutputIndex(GetCurDispDev()); }
// The output a panel was made on: its additional data.
int PanelOutput(HWND panel) { return static_cast<int>(GetWindowAdditionalData(panel)); }
bool OnVga() { return GetCurDispDev() == GetVgaDispDevId(); }
bool IsWindowHandle(HWND hwnd) { return hwnd != HWND_INVALID && hwnd != nullptr; }

// A panel's pictures are those of the output it was made on, loaded and
// used alike whatever output is current while it is made (an output switch
// may come in between): a picture button sized from one output's table and
// drawing another's, filled by a panel of an earlier start whose layout the
// stop freed, read past the picture it drew.
const Bitmap* Picture(HWND panel, int index) { return &g_panel.pictures[OutputIndex(PanelOutput(panel))][index]; }

void LoadPictures(HWND panel) {
    const int output = PanelOutput(panel);
    Bitmap* table = g_panel.pictures[OutputIndex(output)];
    const bool main = output == GetVgaDispDevId() || output == GetMainDispDev();
    for (size_t i = 0; i < kPictureNames.size(); ++i) {
        table[i] = Bitmap{};
        if (main) GetBmpInfo(kSection, kPictureNames[i], &table[i]);
        else GetCvbsBmpInfo(kSection, kPictureNames[i], &table[i]);
    }
}

Rect PanelRect() {
    int w0 = 0, h0 = 0, x = 40, y = 0;
    const int screenH = GetCurScreenHeight();
    if (GetMainDispDev() == GetVgaDispDevId() && OnVga()) {
        w0 = SystemInfo.win_width * 3 / 5;
        h0 = SystemInfo.win_height * 2 / 7 + 10;
        x = 0;
        y = screenH - h0 - 10;
    } else {
        const MenuInfo& menu = GetMainDispDev() == GetVgaDispDevId() ? CVBS_SysInfo : SystemInfo;
        w0 = menu.win_width * 7 / 10;
        h0 = menu.win_height * 2 / 7 + 30;
        y = screenH - h0 - 35;
    }
    const auto even = [](int v) { return v & ~1; };
    const int left = even(x), top = even(y);
    return {left, top, left + even(w0 + 10), top + even(h0 + 10)};
}

HWND CreateLabel(HWND panel, const char* key, int x, int y, int w, int h) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    const char* caption = r != nullptr && r->caption != nullptr ? r->caption : "";
    return CreateWindowEx("static", caption, kLabelStyle, 0, 0, x, y, w, h, panel, 0);
}

void CreateMenuButtons(HWND panel, int clientW) {
    struct Push { int id; const char* key; };
    static constexpr Push kPush[] = {{IDC_PTZ_PRESET, "preset"}, {IDC_PTZ_CRUISE, "cruise"},
                                     {IDC_PTZ_TRACK, "track"}, {IDC_PTZ_EXIT, "exit"}};
    const CtrlInfo* preset = FindOutputRecord(kSection, "preset");
    if (preset == nullptr) return;
    const int x = clientW - preset->w - 5;
    for (const Push& push : kPush) {
        const CtrlInfo* r = FindOutputRecord(kSection, push.key);
        if (r == nullptr) continue;
        const HWND button = CreateWindowEx("button", r->caption ? r->caption : "", LAYOUT_BUTTON_STYLE, 0, push.id, x,
                                           r->y, r->w, r->h - 2, panel, 0);
        if (push.id == IDC_PTZ_PRESET && IsWindowHandle(button)) SetFocusChild(button);
    }
}

void CreatePictureButton(HWND panel, const PadButton& b, uint32_t style) {
    const CtrlInfo* r = FindOutputRecord(kSection, b.key);
    if (r == nullptr) return;
    const Bitmap* normal = Picture(panel, b.picture);
    const HWND button = CreateWindowEx("button", "", style, 0, b.id, r->x, r->y, static_cast<int>(normal->w),
                                       static_cast<int>(normal->h), panel, reinterpret_cast<DWORD_PTR>(normal));
    if (IsWindowHandle(button))
        SetWindowAdditionalData3(button, reinterpret_cast<DWORD_PTR>(Picture(panel, b.picture + kPressedOffset)));
}

// The zoom, focus and iris labels, centred between the "+" and "-" columns.
void CreateLensLabels(HWND panel) {
    const CtrlInfo* inc = FindOutputRecord(kSection, "ptzafocusinc");
    const CtrlInfo* dec = FindOutputRecord(kSection, "ptzafocusdec");
    if (inc == nullptr || dec == nullptr) return;
    const int gapLeft = inc->x + static_cast<int>(Picture(panel, PIC_ADD)->w);
    const int gap = std::max(dec->x - gapLeft, 0);
    for (const char* key : {"focus_static", "focalize_static", "aperture_static"}) {
        const CtrlInfo* r = FindOutputRecord(kSection, key);
        if (r == nullptr) continue;
        const char* caption = r->caption ? r->caption : "";
        const int textW = MeasureTextWidth(caption, 0);
        CreateLabel(panel, key, gapLeft + (gap - textW) / 2, r->y, gap, MeasureTextHeight(caption, 0));
    }
}

void CreateSpeedBox(HWND panel) {
    const CtrlInfo* label = FindOutputRecord(kSection, "ptzspeed_static");
    const CtrlInfo* box = FindOutputRecord(kSection, "ptzspeed");
    if (label == nullptr || box == nullptr) return;
    const char* caption = label->caption ? label->caption : "";
    const int textW = MeasureTextWidth(caption, 0);
    CreateLabel(panel, "ptzspeed_static", label->x, label->y, textW + 2, MeasureTextHeight(caption, 0) + 2);
    // The box keeps its room after the label's text; a control stands on an
    // even pixel, so an odd place rounds up.
    const int x = (label->x + textW + LABEL_FIELD_GAP + 1) & ~1;
    const HWND spin = CreateWindowEx("combobox", "", kSpinStyle, 0, IDC_PTZ_SPEED, x, box->y, box->w, box->h, panel, 0);
    if (!IsWindowHandle(spin)) return;
    SendMessage(spin, CB_SETSPINRANGE, 1, 7);
    SendMessage(spin, CB_SETSPINVALUE, 3, 0);
}

void OnCreate(HWND panel) {
    EngineStopPreview(GetCurDispDev());
    SetTimer(panel, TIMER_PTZ_REPEAT, 25);
    SetTimer(panel, TIMER_PTZ_MOVE, 15);
    LoadPictures(panel);
    Rect client{};
    GetClientRect(panel, &client);
    CreateMenuButtons(panel, client.right - client.left);
    for (const PadButton& b : kPadButtons) CreatePictureButton(panel, b, kHoldButtonStyle);
    for (const PadButton& b : kSwitchButtons) CreatePictureButton(panel, b, kClickButtonStyle);
    CreateLensLabels(panel);
    CreateSpeedBox(panel);
}

void InvalidateAround(const Rect& rc) {
    // One pixel more on the left and top and two on the right and bottom
    // take the panel's frame along.
    const Rect area{rc.left - 1, rc.top - 1, rc.right + 2, rc.bottom + 2};
    PrevInvalidateRect(GetPreviewWindow(), &area, TRUE);
}

void OnClose(HWND panel) {
    const int output = GetCurDispDev();
    // A movement this panel's keys started stops, on the panel's channel.
    const int own = PanelOutput(panel);
    const int moved = GetOutputPtzChannel(own);
    if (TakePtzMovingFlag(own) && moved >= 1) EnginePtzStop(moved);
    EngineShowOutputText(output, "PTZ", 0);
    SetPtzDragState(0);
    KillTimer(panel, TIMER_PTZ_REPEAT);
    KillTimer(panel, TIMER_PTZ_MOVE);
    SetScreenMode(SCREEN_MODE_LIVE);
    EnginePtzEndControl(output);
    const HWND menu = GetPtzMenuWindow();
    if (IsWindowHandle(menu)) SendMessage(menu, MSG_CLOSE, 0, 0);
    Rect rc{};
    GetWindowRect(panel, &rc);
    InvalidateAround(rc);
    SetPtzCtrlWindow(HWND_INVALID);
    ApplyLiveLayout(output, GetPreviewLayout());
    g_trackRecordSession = 0;
    ResetCurFullScreenChannel();
    DestroyMainWindow(panel);
    MainWindowThreadCleanup(panel);
    NotifyLiveViewResume();
}

// Step 6.3: without a chosen channel the panel steps aside for the hint.
bool RefuseWithoutChannel(HWND panel, int id, int code) {
    if (GetCurPtzChannel() != -2) return false;
    const bool menuButton = id == IDC_PTZ_PRESET || id == IDC_PTZ_CRUISE || id == IDC_PTZ_TRACK;
    const bool switchButton = id == IDC_PTZ_AUTO || id == IDC_PTZ_LIGHT || id == IDC_PTZ_WIPER;
    const bool refused = (code == BN_PUSHED && id != IDC_PTZ_EXIT) || menuButton || switchButton ||
                         (id == IDC_PTZ_SPEED && code == 5);
    if (!refused) return false;
    ShowWindow(panel, SW_HIDE);
    ShowHint(GetPreviewWindow(), "ptzset", "chooseptzchan");
    ShowWindow(panel, SW_SHOWNORMAL);
    return true;
}

void OpenMenuPage(HWND panel, int id) {
    const int ch = GetCurPtzChannel();
    const int page = id - IDC_PTZ_PRESET;  // 0 preset, 1 cruise, 2 track
    const int count = page == 0 ? EngineGetPtzPresetCount(ch)
                      : page == 1 ? EngineGetPtzCruiseCount(ch)
                                  : EngineGetPtzTrackCount(ch);
    if (count < 1) {
        ShowPtzErrorHint(GetPreviewWindow());
        return;
    }
    SetPtzMenuStartPage(page + 1);
    RestorePtzPanelPosition();
    const HWND menu = GetPtzMenuWindow();
    if (GetPtzMenuOpen() && IsWindowHandle(menu)) {
        SendMessage(GetDlgItem(menu, IDC_PTZ_MENU_SHEET), PSM_SETACTIVEINDEX, page, 0);
    } else {
        CreatePtzMenuWindow(GetHosting(panel));
    }
}

const PadButton* FindButton(int id) {
    for (const PadButton& b : kPadButtons)
        if (b.id == id) return &b;
    for (const PadButton& b : kSwitchButtons)
        if (b.id == id) return &b;
    return nullptr;
}

void OnButton(HWND panel, int id, int code) {
    const PadButton* b = FindButton(id);
    if (b == nullptr) return;
    const bool isSwitch = b->stopKey == 0;
    if (isSwitch) {
        if (code == BN_CLICKED) HandlePtzKey(panel, MSG_KEYDOWN, b->startKey, 0);
        return;
    }
    if (code == BN_PUSHED) HandlePtzKey(panel, MSG_KEYDOWN, b->startKey, 0);
    else if (code == BN_UNPUSHED) HandlePtzKey(panel, MSG_KEYDOWN, b->stopKey, 0);
}

// 1 when the panel no longer exists.
int OnCommand(HWND panel, int id, int code) {
    if (GetCurPtzChannel() != -2 && code == BN_PUSHED && FindButton(id) != nullptr) ClearPtzAuto(GetCurPtzChannel());
    if (RefuseWithoutChannel(panel, id, code)) return 0;
    if (id == IDC_PTZ_EXIT) {
        SetScreenMode(SCREEN_MODE_LIVE);
        SendMessage(panel, MSG_CLOSE, 0, 0);
        SetPtzMenuOpen(0);
        return 1;
    }
    if (id == IDC_PTZ_PRESET || id == IDC_PTZ_CRUISE || id == IDC_PTZ_TRACK) {
        if (code == BN_CLICKED) OpenMenuPage(panel, id);
        return 0;
    }
    OnButton(panel, id, code);
    return 0;
}

bool IsChannelKey(int key) { return key >= 131 && key <= 146; }

constexpr int kPanelEnterKey = 180;

// The speed box with the focus edits as a spin box does on every screen: the
// keypad's Enter starts its editing (here it is also the zoom's stop, which
// no zoom started from the box waits for), and while it is being edited
// every key is its own (Up and Down step the speed, Esc, Enter or a second
// keypad Enter end it) and no key steers the camera.
bool SpeedBoxTakesKey(HWND panel, int key) {
    const HWND box = GetDlgItem(panel, IDC_PTZ_SPEED);
    if (!IsWindowHandle(box) || GetFocusChild(panel) != box) return false;
    return key == kPanelEnterKey || (SendMessage(box, MSG_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0;
}

// The PC keyboard's lock and modifier keys, which no recorder has: a first
// channel digit or a preset number being keyed in waits on across them (a
// keypad typed with NumLock pressed around each digit, as X's test input
// does when the lock is off).
bool IsPcLockOrModifierKey(int key) {
    for (int k : {SCANCODE_LEFTCTRL, SCANCODE_LEFTSHIFT, SCANCODE_RIGHTSHIFT, SCANCODE_LEFTALT, SCANCODE_CAPSLOCK,
                  SCANCODE_NUMLOCK, SCANCODE_SCROLLLOCK, SCANCODE_RIGHTCTRL, SCANCODE_RIGHTALT})
        if (key == k) return true;
    return false;
}

// Step 7 of the panel's keys; the result of the message, or -1 to pass it on.
LRESULT OnKeyDown(HWND panel, int message, WPARAM wParam, LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    if (SpeedBoxTakesKey(panel, key)) return -1;
    const int ch = GetCurPtzChannel();
    if (ch == -2 && key != 1 && !IsChannelKey(key)) {
        ShowWindow(panel, SW_HIDE);
        ShowHint(GetPreviewWindow(), "ptzset", "chooseptzchan");
        ShowWindow(panel, SW_SHOWNORMAL);
        return -1;
    }
    const bool doubled = GetPanelDoubledDigit() != 0;
    if (!doubled && !IsChannelKey(key) && !IsPcLockOrModifierKey(key)) {
        if (IsPtzPresetEntryActive()) CancelPtzPresetEntry();
        else g_chanDigitPending = 0;
    }
    if (IsChannelKey(key) && !IsPtzPresetEntryActive() && !GetPtzMenuOpen()) {
        HandlePreviewKeyDown(GetPreviewWindow(), wParam, lParam);
        return -1;
    }
    if (doubled && !(key >= 131 && key <= 140) && IsPtzPresetEntryActive()) FinishPtzPresetEntry(ch);
    if (HandlePtzKey(panel, message, key, lParam) == 0) return 0;
    return key == 1 ? 0 : -1;
}

// The panel's timers end what its own keys started, whichever output is
// current when they fire.
void OnTimer(HWND panel, int id) {
    if (id == TIMER_PTZ_REPEAT) RunPtzPresetTimeout(PanelOutput(panel));
    else if (id == TIMER_PTZ_MOVE) RunPtzJogTimeout(PanelOutput(panel));
}

// While a message box is up the panel stays still: its input, commands and
// timers wait; closing and the box's own notice still get through. A press
// or key that found it (a click made it the active window) gives the keys
// back to the box.
bool HeldByMessageBox(int message) {
    if (!GetMsgBoxShowFlag()) return false;
    if (message == MSG_CLOSE || message == MSG_PTZ_HINT_BEGIN) return false;
    const bool input = message >= MSG_LBUTTONDOWN && message <= MSG_KEYALWAYSPRESS;
    if (message == MSG_LBUTTONDOWN || message == MSG_RBUTTONDOWN || message == MSG_NCLBUTTONDOWN ||
        message == MSG_KEYDOWN)
        KeepPtzBoxActive();
    return input || message == MSG_COMMAND || message == MSG_TIMER;
}

}  // namespace

HWND CreatePtzControlWindow(HWND host) {
    const int ch = GetCurPtzChannel();
    if (CheckUserRight(host, USER_RIGHT_LOCAL_PTZ, ch >= 1 ? ch : 0) != 0) return HWND_INVALID;
    SetScreenMode(SCREEN_MODE_PTZ);
    const Rect rc = PanelRect();
    g_panel.remembered[OutputIndex()] = rc;
    char caption[32] = "";
    CopyWindowCaption("ptzcontrol", caption, sizeof caption);
    // The digits are channel keys here, whatever control has the focus (the
    // speed's spin box takes the main row's).
    DialogTemplate t = PtzWindowTemplate(rc, SCREEN_EXSTYLE | EXSTYLE_PANELKEYS, caption);
    t.addData = static_cast<DWORD_PTR>(GetCurDispDev());
    const HWND panel = CreateMainWindowIndirectParam(&t, host, PtzControlWindowProc, 0);
    if (!IsWindowHandle(panel)) return HWND_INVALID;
    SetPtzCtrlWindow(panel);
    return panel;
}

LRESULT PtzControlWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (HeldByMessageBox(message)) return 0;
    switch (message) {
    case MSG_CREATE:
        OnCreate(hwnd);
        break;
    case MSG_COMMAND:
        ReadPtzSpeedBox();
        if (OnCommand(hwnd, LOWORD(wParam), HIWORD(wParam))) return 0;
        break;
    case MSG_KEYDOWN: {
        const LRESULT result = OnKeyDown(hwnd, message, wParam, lParam);
        if (result >= 0) return result;
        break;
    }
    case MSG_TIMER:
        OnTimer(hwnd, LOWORD(wParam));
        break;
    case MSG_NCLBUTTONDBLCLK:
        return 0;
    case MSG_CLOSE:
        OnClose(hwnd);
        return 0;
    case MSG_DESTROY:
        DestroyAllControls(hwnd);
        return 0;
    default:
        break;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

int RestorePtzPanelPosition() {
    const HWND panel = GetPtzCtrlWindow();
    if (!IsWindowHandle(panel)) return 0;
    Rect rc{};
    GetWindowRect(panel, &rc);
    const Rect& home = g_panel.remembered[OutputIndex()];
    if (rc.left == home.left && rc.top == home.top) return 0;
    MoveWindow(panel, home.left, home.top, home.right - home.left, home.bottom - home.top, TRUE);
    InvalidateAround(rc);
    return 1;
}

void ResetPtzControl() {
    ResetPtzKeys();
    // The pictures name the layout of this start, which the stop frees.
    g_panel = PanelValues{};
}
