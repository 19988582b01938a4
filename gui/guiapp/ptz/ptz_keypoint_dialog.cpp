// The key point dialog: one preset's place in the route its menu's cruise
// page shows, its dwell time and speed. "ok" stores the point (asking before
// it takes a key point another preset holds) and, opened from the preset
// page, sets the preset; "cancel" leaves everything as it was. What the
// dialog was opened for travels with its window, so that a dialog of each
// output may be open at once.
#include <algorithm>
#include <cstdio>

#include "control_button.h"
#include "control_list.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "model_checks.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "ptz_pages.h"
#include "ptz_tables.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

enum {
    IDC_KEYPOINT_NUMBER = 4874,
    IDC_KEYPOINT_NAME = 4875,
    IDC_KEYPOINT_SPIN = 4879,
    IDC_KEYPOINT_TIME = 4876,
    IDC_KEYPOINT_SPEED = 4877,
};

constexpr uint32_t kLabelStyle = 0x4800000B;
constexpr uint32_t kSpinStyle = 0x48000209;
constexpr int kAnswerYes = 6;

// What the dialog shows and stores: the dialog's additional data points at
// it while it runs.
struct KeyPointRequest {
    HWND menu;
    int channel;
    int route;
    int preset;
    int mode;  // 0 from the preset page, 1 from the cruise page
};

const KeyPointRequest& RequestOf(HWND dialog) {
    static const KeyPointRequest kNone{HWND_INVALID, 0, 0, 0, 1};
    const auto* request = reinterpret_cast<const KeyPointRequest*>(GetWindowAdditionalData(dialog));
    return request != nullptr ? *request : kNone;
}

struct DialogRows {
    int x = 0;       // origin
    int y = 0;
    int step = 0;    // row step
    int valueX = 0;  // the value column
    int spinW = 0;
    int spinH = 0;
};

HWND CreateText(HWND dialog, int id, const char* text, int x, int y) {
    return CreateWindowEx("static", text, kLabelStyle, 0, id, x, y, MeasureTextWidth(text, 0) + 10,
                          MeasureTextHeight(text, 0), dialog, 0);
}

DialogRows PlaceRows() {
    DialogRows rows;
    rows.step = GetGlobalDefine(3);
    rows.spinW = GetGlobalDefine(18);
    if (GetCurDispDev() != GetVgaDispDevId()) {
        rows.spinW -= 20;
        if (GetMainDispDev() == GetVgaDispDevId()) rows.step -= 10;
    }
    if (const CtrlInfo* origin = FindOutputRecord(kPtzMenuSection, "cruiseroad")) {
        rows.x = origin->x;
        rows.y = origin->y;
    }
    if (const CtrlInfo* preset = FindOutputRecord(kPtzMenuSection, "preset_static")) rows.spinH = preset->h;
    return rows;
}

void CreateButtons(HWND dialog) {
    Rect client{};
    GetClientRect(dialog, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const CtrlInfo* ok = FindOutputRecord(kPtzMenuSection, "ok");
    const CtrlInfo* cancel = FindOutputRecord(kPtzMenuSection, "cancel");
    if (ok != nullptr)
        CreateWindowEx("button", ok->caption ? ok->caption : "", 0x48020000 | BS_FORMDEFAULT, 0, IDOK,
                       w - 2 * ok->w - 4, h - ok->h + 1, ok->w, ok->h - 2, dialog, 0);
    if (cancel != nullptr) {
        const HWND button = CreateWindowEx("button", cancel->caption ? cancel->caption : "", 0x48020000, 0, IDCANCEL,
                                           w - cancel->w - 2, h - cancel->h + 1, cancel->w, cancel->h - 2, dialog, 0);
        if (IsPtzWindow(button)) SetFocusChild(button);
    }
}

// The labels in one column; the value column stands right of the widest.
int CreateLabels(HWND dialog, const DialogRows& rows) {
    static constexpr const char* kKeys[] = {"sequence", "presetname", "keypointno", "cruisetime", "cruisespeed"};
    int widest = 0;
    for (int i = 0; i < 5; ++i) {
        const char* caption = PtzMenuCaption(kKeys[i]);
        CreateText(dialog, 0, caption, rows.x, rows.y + rows.step * i);
        widest = std::max(widest, MeasureTextWidth(caption, 0));
    }
    return widest;
}

HWND CreateSpin(HWND dialog, int id, const DialogRows& rows, int row) {
    return CreateWindowEx("combobox", "0", kSpinStyle, 0, id, rows.valueX, rows.y + rows.step * row, rows.spinW,
                          rows.spinH, dialog, 0);
}

// The spin grows until its field holds the widest value of its range: the
// second output's spins, 20 pixels narrower, showed "12" of a speed of 127.
void FitSpinToRange(HWND spin, int max) {
    constexpr int kFieldMargins = 6;  // the field's text keeps a few pixels from its edges
    const HWND field = GetNextChild(spin, nullptr);
    if (!IsPtzWindow(field)) return;
    char widest[16];
    std::snprintf(widest, sizeof widest, "%d", max);
    Rect own{}, room{};  // in the client areas they sit in
    GetWindowRect(spin, &own);
    GetWindowRect(field, &room);
    const int missing = MeasureTextWidth(widest, kFieldMargins) - (room.right - room.left);
    if (missing <= 0) return;
    // A window stands on even pixels: the width rounds up.
    const int width = (own.right - own.left + missing + 1) & ~1;
    MoveWindow(spin, own.left, own.top, width, own.bottom - own.top, TRUE);
}

void SetUpSpin(HWND spin, bool fixed, int min, int max, int value) {
    if (!IsPtzWindow(spin)) return;
    if (fixed) {
        SendMessage(spin, MSG_ENABLE, 0, 0);
        SendMessage(spin, CB_CLEARTEXT, 0, 0);
        return;
    }
    SendMessage(spin, CB_SETSPINRANGE, min, max);
    SendMessage(spin, CB_SETSPINVALUE, value, 0);
    FitSpinToRange(spin, max);
}

// What the dwell time and speed spins open on: the values the cruise list
// shows for the point, or, where it shows none (a point never set), a dwell
// of kOpeningDwell seconds and the middle speed, each kept inside the
// channel's range. A dwell of 0 or a speed of 0 would stop the route or
// leave the camera where it is.
constexpr int kOpeningDwell = 5;

int OpeningValue(int shown, int fallback, int min, int max) {
    const int value = shown >= 0 ? shown : fallback;
    return min <= max ? std::clamp(value, min, max) : value;
}

int OpeningDwell(int ch, int route, int preset) {
    const int min = EngineGetPtzCruiseTimeMin(ch), max = EngineGetPtzCruiseTimeMax(ch);
    return OpeningValue(GetShownCruiseTime(ch, preset, route), std::max(kOpeningDwell, min), min, max);
}

int OpeningSpeed(int ch, int route, int preset) {
    const int min = EngineGetPtzCruiseSpeedMin(ch), max = EngineGetPtzCruiseSpeedMax(ch);
    return OpeningValue(GetShownCruiseSpeed(ch, preset, route), std::max(min + (max - min) / 2, 1), min, max);
}

void InitDialog(HWND dialog) {
    SetMsgBoxShowFlag(1);
    const KeyPointRequest& request = RequestOf(dialog);
    const int ch = request.channel;
    const int preset = request.preset;
    const CruiseRoute* route = FindCruiseRoute(ch, request.route);
    // A preset outside 1..256 names no point: it reads as none.
    const int k = route != nullptr ? GetCruisePointKeyPoint(*route, preset) : 0;
    DialogRows rows = PlaceRows();
    CreateButtons(dialog);
    rows.valueX = rows.x + CreateLabels(dialog, rows) + 10;
    char text[128];
    std::snprintf(text, sizeof text, "%d", preset);
    CreateText(dialog, IDC_KEYPOINT_NUMBER, text, rows.valueX, rows.y);
    FormatNumberedName(text, sizeof text, PtzMenuCaption("preset_static"), preset);
    CreateText(dialog, IDC_KEYPOINT_NAME, text, rows.valueX, rows.y + rows.step);
    SetUpSpin(CreateSpin(dialog, IDC_KEYPOINT_SPIN, rows, 2), HasNoKeyPoints(ch) != 0, 1, PtzKeyPointLimit(ch),
              k < 1 ? 1 : k);
    SetUpSpin(CreateSpin(dialog, IDC_KEYPOINT_TIME, rows, 3), IsCruiseTimeFixed(ch) != 0,
              EngineGetPtzCruiseTimeMin(ch), EngineGetPtzCruiseTimeMax(ch), OpeningDwell(ch, request.route, preset));
    SetUpSpin(CreateSpin(dialog, IDC_KEYPOINT_SPEED, rows, 4), IsCruiseSpeedFixed(ch) != 0,
              EngineGetPtzCruiseSpeedMin(ch), EngineGetPtzCruiseSpeedMax(ch), OpeningSpeed(ch, request.route, preset));
}

int SpinValue(HWND dialog, int id) {
    const HWND spin = GetDlgItem(dialog, id);
    return IsPtzWindow(spin) ? static_cast<int>(SendMessage(spin, CB_GETSPINVALUE, 0, 0)) : 0;
}

// Whether point p (entry p - 1) of the route is another preset's that holds
// the key point: a place in the route (1 and up), not the 0 of a point never
// placed nor the -2 / -3 that only mark a point on a channel without key
// points.
bool HoldsKeyPoint(const CruiseRoute& route, int preset, int shown, int keyPoint) {
    const CruisePoint& point = route.points[preset - 1];
    return preset != shown && keyPoint >= 1 && point.keyPoint == keyPoint;
}

// Gives the key point to the preset shown when another preset holds it:
// asked once; false when the user keeps it where it is.
bool TakeKeyPoint(HWND dialog, CruiseRoute* route, int shown, int keyPoint) {
    bool held = false;
    for (int p = 1; p <= PTZ_PRESET_MAX; ++p) held = held || HoldsKeyPoint(*route, p, shown, keyPoint);
    if (!held) return true;
    if (AskHint(dialog, kPtzMenuSection, "keypthint") != kAnswerYes) return false;
    for (int p = 1; p <= PTZ_PRESET_MAX; ++p)
        if (HoldsKeyPoint(*route, p, shown, keyPoint)) route->points[p - 1] = CruisePoint{};
    return true;
}

// Stores the point; false when the user kept another preset's key point
// (the dialog stays open then). From the preset page the preset counts as
// set from then on. The menu's pages show the change.
bool StorePoint(HWND dialog) {
    const KeyPointRequest& request = RequestOf(dialog);
    const int ch = request.channel;
    const int preset = request.preset;
    CruiseRoute* route = FindCruiseRoute(ch, request.route);
    if (route == nullptr || preset < 1 || preset > PTZ_PRESET_MAX) return true;
    const int keyPoint = HasNoKeyPoints(ch) ? 0 : SpinValue(dialog, IDC_KEYPOINT_SPIN);
    const int dwell = SpinValue(dialog, IDC_KEYPOINT_TIME);
    const int speed = SpinValue(dialog, IDC_KEYPOINT_SPEED);
    if (!TakeKeyPoint(dialog, route, preset, keyPoint)) return false;
    StoreCruisePoint(ch, request.route, keyPoint, preset, speed, dwell, request.mode);
    if (request.mode == 0) SetPtzPresetSet(ch, preset, 1);
    ShowPtzPresetChange(request.menu, 0);
    return true;
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, PtzHintBandHeight());
    EndPaint(dialog, hdc);
}

}  // namespace

int OpenKeyPointDialog(HWND menu, int mode, int preset) {
    const PtzMenuState* state = PtzMenuStateOf(menu);
    KeyPointRequest request{menu, PtzMenuChannel(menu), state != nullptr ? state->cruiseRoute : 0, preset, mode};
    const CtrlInfo* title = FindMainRecord(kPtzMenuSection, "setkeypoint");
    const char* caption = title != nullptr && title->caption != nullptr ? title->caption : "";
    const int screenW = GetCurScreenWidth();
    const int screenH = GetCurScreenHeight();
    DialogTemplate t{};
    t.style = SCREEN_STYLE;
    t.exStyle = SCREEN_EXSTYLE_FRAMED;
    t.caption = caption;
    t.addData = reinterpret_cast<DWORD_PTR>(&request);
    const int vga = GetVgaDispDevId();
    if (GetMainDispDev() == vga && GetCurDispDev() == vga) {
        t.w = SystemInfo.win_width * 3 / 5;
        t.h = SystemInfo.win_height * 3 / 5;
        t.x = (screenW - t.w) / 2;
        t.y = (screenH - t.h) / 2;
    } else {
        t.w = CVBS_SysInfo.win_width * 3 / 4;
        t.x = (screenW - t.w) / 2;
        t.y = (screenH - CVBS_SysInfo.win_height * 3 / 4) / 2 - (IsVideoStandard(1) ? 40 : 0);
        t.h = CVBS_SysInfo.win_height * 3 / 4 - 64;
    }
    return DialogBoxIndirectParam(&t, menu, KeyPointDialogProc, mode);
}

LRESULT KeyPointDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        InitDialog(dialog);
        break;
    case MSG_PAINT:
        Paint(dialog);
        return 0;
    case MSG_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK && !StorePoint(dialog)) return 0;
        if (id == IDOK || id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    }
    case MSG_CLOSE:
        SetMsgBoxShowFlag(0);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        DestroyAllControls(dialog);
        return 0;
    default:
        break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
