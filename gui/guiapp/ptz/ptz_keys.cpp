// The PTZ key handler: front-panel, remote and keyboard keys become engine
// PTZ operations for the current output's PTZ channel. The panel calls it
// for its own keys and buttons, the live view for its keys in PTZ mode.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app_messages.h"
#include "control_list.h"
#include "gui_engine.h"
#include "hints.h"
#include "gui_state.h"
#include "model_checks.h"
#include "output_state.h"
#include "ptz_control.h"
#include "ptz_keys.h"
#include "ptz_menu.h"
#include "window.h"

namespace {

constexpr int kSpeedStart = 3;
constexpr int kPresetLast = 256;
constexpr int kSwitchBytes = (PTZ_SWITCH_CHANNELS + 7) / 8;

struct PtzKeyValues {
    int presetEntry = 0;
    int presetNumber = -1;
    int digitCount = 0;
    int speed = kSpeedStart;
    int keyHeld = 0;
    int moving = 0;
    int jogUp = 0;
    int jogDown = 0;
    int skipZoomStop = 0;
    uint8_t autoBits[kSwitchBytes] = {};
    uint8_t lightBits[kSwitchBytes] = {};
    uint8_t wiperBits[kSwitchBytes] = {};
};
PtzKeyValues g_ptzKeys;

bool IsSwitchChannel(int ch) { return ch >= 1 && ch <= PTZ_SWITCH_CHANNELS; }

int ReadSwitch(const uint8_t* bits, int ch) {
    return IsSwitchChannel(ch) && (bits[(ch - 1) / 8] >> ((ch - 1) % 8) & 1) != 0;
}

// Flips the channel's bit; the new state (0 for a channel outside the set).
int FlipSwitch(uint8_t* bits, int ch) {
    if (!IsSwitchChannel(ch)) return 0;
    bits[(ch - 1) / 8] ^= static_cast<uint8_t>(1u << ((ch - 1) % 8));
    return ReadSwitch(bits, ch);
}

void ClearAuto(int ch) {
    if (IsSwitchChannel(ch)) g_ptzKeys.autoBits[(ch - 1) / 8] &= static_cast<uint8_t>(~(1u << ((ch - 1) % 8)));
}

using MoveOp = int (*)(int, int, int);
using LensOp = int (*)(int, int);

struct MoveKey {
    int start;
    int stop;  // 0: stopped by key 162
    MoveOp op;
    int raise;
};
constexpr MoveKey kMoveKeys[] = {
    {103, 158, EnginePtzUp, 1},      {108, 159, EnginePtzDown, 1},     {105, 160, EnginePtzLeft, 2},
    {106, 161, EnginePtzRight, 2},   {190, 0, EnginePtzLeftUp, 2},     {191, 0, EnginePtzRightUp, 2},
    {192, 0, EnginePtzLeftDown, 2},  {193, 0, EnginePtzRightDown, 2},
};

struct LensKey {
    int start;
    int stop;
    LensOp op;
};
constexpr LensKey kLensKeys[] = {
    {147, 180, EnginePtzZoomIn},   {152, 181, EnginePtzZoomOut},  {154, 182, EnginePtzFocusNear},
    {153, 183, EnginePtzFocusFar}, {184, 185, EnginePtzIrisOpen}, {157, 186, EnginePtzIrisClose},
};

}  // namespace

void RereadPtzSpeed() {
    if (!g_ptzKeys.keyHeld) ReadPtzSpeedBox();
}

void ReadPtzSpeedBox() {
    const HWND panel = GetPtzCtrlWindow();
    if (panel == HWND_INVALID || panel == nullptr) return;
    const HWND box = GetDlgItem(panel, IDC_PTZ_SPEED);
    if (box == HWND_INVALID || box == nullptr) return;
    g_ptzKeys.speed = static_cast<int>(SendMessage(box, CB_GETSPINVALUE, 0, 0));
}

namespace {

bool HandleMoveKey(int ch, int key) {
    for (const MoveKey& move : kMoveKeys) {
        if (key == move.start) {
            g_ptzKeys.moving = 1;
            ClearAuto(ch);
            move.op(ch, g_ptzKeys.speed, 1);
            g_ptzKeys.keyHeld = 1;
            g_ptzKeys.speed += move.raise;
            return true;
        }
        if (key == move.stop) {
            g_ptzKeys.moving = 0;
            ClearAuto(ch);
            move.op(ch, g_ptzKeys.speed, 0);
            g_ptzKeys.keyHeld = 0;
            return true;
        }
    }
    if (key == 162) {
        g_ptzKeys.moving = 0;
        ClearAuto(ch);
        EnginePtzStop(ch);
        g_ptzKeys.keyHeld = 0;
        return true;
    }
    if (key >= 163 && key <= 176) {
        g_ptzKeys.moving = 1;
        ClearAuto(ch);
        if (key <= 169) EnginePtzRight(ch, key - 162, 1);
        else EnginePtzLeft(ch, key - 169, 1);
        return true;
    }
    return false;
}

bool HandleLensKey(int ch, int key) {
    if (key == 181 && g_ptzKeys.skipZoomStop) {
        g_ptzKeys.skipZoomStop = 0;
        return true;
    }
    for (const LensKey& lens : kLensKeys) {
        if (key != lens.start && key != lens.stop) continue;
        ClearAuto(ch);
        lens.op(ch, key == lens.start ? 1 : 0);
        return true;
    }
    return false;
}

void HandleJogKey(HWND window, int ch, int key) {
    g_ptzKeys.moving = 1;
    ResetTimer(window, TIMER_PTZ_MOVE, 10);
    if (key == 187) {
        ClearAuto(ch);
        if (g_ptzKeys.jogUp) return;
        EnginePtzUp(ch, g_ptzKeys.speed, 1);
        g_ptzKeys.jogUp = 1;
    } else if (!g_ptzKeys.jogDown) {
        ClearAuto(ch);
        EnginePtzDown(ch, g_ptzKeys.speed, 1);
        g_ptzKeys.jogDown = 1;
    }
}

void EndPresetEntry() {
    g_ptzKeys.presetEntry = 0;
    g_ptzKeys.digitCount = 0;
    g_ptzKeys.presetNumber = -1;
}

// digit -1: a key that counts as a digit but adds none (key 11).
void HandleDigit(int ch, int digit) {
    if (!g_ptzKeys.presetEntry) return;
    ++g_ptzKeys.digitCount;
    if (digit >= 0) {
        const int number = g_ptzKeys.presetNumber;
        // Two digits already make at most 99, so the text never overflows.
        g_ptzKeys.presetNumber = number < 0 ? digit : std::min(number, 9999) * 10 + digit;
        if (g_ptzKeys.presetNumber > kPresetLast) g_ptzKeys.presetNumber = -1;
    }
    if (GetPanelDoubledDigit() != 0 || g_ptzKeys.digitCount < 3) return;
    const int number = g_ptzKeys.presetNumber;
    EndPresetEntry();
    ClearAuto(ch);
    if (number > 0) EnginePtzGotoPreset(ch, number);
}

bool HandlePresetKey(HWND window, int ch, int key) {
    if (key == 151) {
        ResetTimer(window, TIMER_PTZ_REPEAT, 25);
        g_ptzKeys.presetEntry = 1;
        return true;
    }
    if (key >= 131 && key <= 140) {
        HandleDigit(ch, key == 140 ? 0 : key - 130);
        return true;
    }
    if (key == 11 && g_ptzKeys.presetEntry) {
        HandleDigit(ch, -1);
        return true;
    }
    if (key >= 141 && key <= 146) {
        if (!g_ptzKeys.presetEntry) return true;
        ClearAuto(ch);
        EnginePtzGotoPreset(ch, key - 130);
        g_ptzKeys.presetNumber = -1;
        g_ptzKeys.presetEntry = 0;
        return true;
    }
    return false;
}

// Keys 150, 189, 127: one switch each; the engine gets the new state.
bool HandleSwitchKey(int ch, int key) {
    if (key == 150) {
        EnginePtzSetAuto(ch, g_ptzKeys.speed, FlipSwitch(g_ptzKeys.autoBits, ch));
    } else if (key == 189) {
        EnginePtzSetLight(ch, FlipSwitch(g_ptzKeys.lightBits, ch));
    } else if (key == 127) {
        EnginePtzSetWiper(ch, FlipSwitch(g_ptzKeys.wiperBits, ch));
    } else {
        return false;
    }
    return true;
}

bool ChannelHasSetUp(int ch) {
    return ch >= 1 &&
           (EngineGetPtzPresetCount(ch) >= 1 || EngineGetPtzCruiseCount(ch) >= 1 || EngineGetPtzTrackCount(ch) >= 1);
}

void OpenMenuByKey(int ch) {
    if (!ChannelHasSetUp(ch)) {
        ShowPtzErrorHint(GetPreviewWindow());
        return;
    }
    const HWND menu = GetPtzMenuWindow();
    if (!GetPtzMenuOpen() || menu == HWND_INVALID) {
        const HWND panel = GetPtzCtrlWindow();
        if (panel != HWND_INVALID && panel != nullptr) SetFocusChild(GetDlgItem(panel, IDC_PTZ_PRESET));
        RestorePtzPanelPosition();
        SetPtzMenuStartPage(0);
        CreatePtzMenuWindow(GetPreviewWindow());
    } else if (!IsWindowVisible(menu)) {
        RestorePtzPanelPosition();
        ShowWindow(menu, SW_SHOWNORMAL);
    }
}

void LeavePtzMode() {
    SetScreenMode(SCREEN_MODE_LIVE);
    const HWND panel = GetPtzCtrlWindow();
    if (panel != HWND_INVALID && panel != nullptr) SendMessage(panel, MSG_CLOSE, 0, 0);
    SetPtzMenuOpen(0);
}

// The keys HandleCameraKey takes.
bool IsCameraKey(int key) {
    for (const MoveKey& move : kMoveKeys)
        if (key == move.start || key == move.stop) return true;
    for (const LensKey& lens : kLensKeys)
        if (key == lens.start || key == lens.stop) return true;
    return key == 162 || (key >= 163 && key <= 176) || key == 187 || key == 188 || key == 151 ||
           (key >= 131 && key <= 146) || (key == 11 && g_ptzKeys.presetEntry);
}

// The keys that drive the camera; false for a key of none of them.
bool HandleCameraKey(HWND window, int ch, int key) {
    if (key == 187 || key == 188) {
        HandleJogKey(window, ch, key);
        return true;
    }
    return HandleMoveKey(ch, key) || HandleLensKey(ch, key) || HandlePresetKey(window, ch, key);
}

}  // namespace

int HandlePtzKey(HWND window, int /*message*/, int key, LPARAM /*status*/) {
    if (IsMenuPopup() || GetMsgBoxShowFlag()) return 0;
    RereadPtzSpeed();
    const int ch = GetCurPtzChannel();
    if (key == 1) {
        LeavePtzMode();
        return 1;
    }
    if (key == 28) {
        OpenMenuByKey(ch);
        return 1;
    }
    if (key == 150 || key == 189 || key == 127) {
        if (ch >= 1) HandleSwitchKey(ch, key);
        return 1;
    }
    // Without a channel nothing reaches the engine; the keys are still taken.
    if (ch < 1) return IsCameraKey(key) ? 0 : 1;
    return HandleCameraKey(window, ch, key) ? 0 : 1;
}

int IsPtzPresetEntryActive() { return g_ptzKeys.presetEntry; }

void EnterPtzKey() { g_ptzKeys.skipZoomStop = 1; }
int GetPtzSkipZoomStop() { return g_ptzKeys.skipZoomStop; }

int IsPtzAutoOn(int ch) { return ReadSwitch(g_ptzKeys.autoBits, ch); }
int IsPtzLightOn(int ch) { return ReadSwitch(g_ptzKeys.lightBits, ch); }
int IsPtzWiperOn(int ch) { return ReadSwitch(g_ptzKeys.wiperBits, ch); }

void ClearPtzAuto(int ch) { ClearAuto(ch); }

int GetPtzSpeed() { return g_ptzKeys.speed; }

void CancelPtzPresetEntry() { EndPresetEntry(); }

void FinishPtzPresetEntry(int ch) {
    if (g_ptzKeys.presetEntry != 1) return;
    if (g_ptzKeys.presetNumber > 0 && ch >= 1) EnginePtzGotoPreset(ch, g_ptzKeys.presetNumber);
    g_ptzKeys.presetNumber = -1;
    g_ptzKeys.presetEntry = 0;
}

void RunPtzPresetTimeout(int ch) {
    if (GetPanelDoubledDigit() == 0 || g_ptzKeys.presetEntry != 1 || g_ptzKeys.presetNumber < 0) return;
    g_ptzKeys.presetEntry = 0;
    const int number = g_ptzKeys.presetNumber == 0 ? 10 : g_ptzKeys.presetNumber;
    ClearAuto(ch);
    if (ch >= 1) EnginePtzGotoPreset(ch, number);
    g_ptzKeys.presetNumber = -1;
}

void RunPtzJogTimeout(int ch) {
    if (!g_ptzKeys.jogUp && !g_ptzKeys.jogDown) return;
    ClearAuto(ch);
    if (g_ptzKeys.jogUp) {
        if (ch >= 1) EnginePtzUp(ch, g_ptzKeys.speed, 0);
        g_ptzKeys.jogUp = 0;
        g_ptzKeys.moving = 0;
    }
    if (g_ptzKeys.jogDown) {
        if (ch >= 1) EnginePtzDown(ch, g_ptzKeys.speed, 0);
        g_ptzKeys.jogDown = 0;
        g_ptzKeys.moving = 0;
    }
}

int TakePtzMovingFlag() {
    const int moving = g_ptzKeys.moving;
    g_ptzKeys.moving = 0;
    return moving;
}

void ResetPtzKeys() { g_ptzKeys = PtzKeyValues{}; }
