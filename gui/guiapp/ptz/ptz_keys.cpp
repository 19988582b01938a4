// The PTZ key handler: front-panel, remote and keyboard keys become engine
// PTZ operations for the current output's PTZ channel. The panel calls it
// for its own keys and buttons, the live view for its keys in PTZ mode.
// What a key starts (a preset entry, a held or jogged movement, the speed)
// is the output's own: each output has its panel, and a movement started on
// one is stopped by that panel's timer or closing, whatever the other's
// does. The auto-pan, light and wiper states are the cameras' own, one set.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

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
// Rounded up to whole bytes: 10 channels would take 2 bytes.
constexpr int kSwitchBytes = (PTZ_SWITCH_CHANNELS + 7) / 8;

struct PtzKeyValues {
    int presetEntry = 0;
    // -1 means that no digit has been taken yet, which differs from a typed 0.
    int presetNumber = -1;
    int digitCount = 0;
    int speed = kSpeedStart;
    // While set, RereadPtzSpeed leaves the speed alone, so the rise from a repeated key is not
    // overwritten by the box.
    int keyHeld = 0;
    // Set when a movement starts; TakePtzMovingFlag reads and clears it.
    int moving = 0;
    // The jog flags say that a jog movement is under way and still has to be ended by
    // RunPtzJogTimeout.
    int jogUp = 0;
    int jogDown = 0;
    int skipZoomStop = 0;
};
PtzKeyValues g_ptzKeys[2];  // main output, second output

struct SwitchBits {
    uint8_t autoBits[kSwitchBytes] = {};
    uint8_t lightBits[kSwitchBytes] = {};
    uint8_t wiperBits[kSwitchBytes] = {};
};
SwitchBits g_switches;

// Any output other than the main one uses the second set.
PtzKeyValues& KeysOf(int output) { return g_ptzKeys[output == GetMainDispDev() ? 0 : 1]; }
PtzKeyValues& Keys() { return KeysOf(GetCurDispDev()); }

bool IsSwitchChannel(int ch) { return ch >= 1 && ch <= PTZ_SWITCH_CHANNELS; }

// Channel 10 is bit 1 of byte 1, since channels count from 1. A channel outside the set reads as
// off.
int ReadSwitch(const uint8_t* bits, int ch) {
    return IsSwitchChannel(ch) && (bits[(ch - 1) / 8] >> ((ch - 1) % 8) & 1) != 0;
}

// Flips the channel's bit; the new state (0 for a channel outside the set).
int FlipSwitch(uint8_t* bits, int ch) {
    if (!IsSwitchChannel(ch)) return 0;
    // The same bit position as in ReadSwitch; the three places that compute it have to agree.
    bits[(ch - 1) / 8] ^= static_cast<uint8_t>(1u << ((ch - 1) % 8));
    return ReadSwitch(bits, ch);
}

// Forgets that auto-pan is on, without a call to the engine. The keys that drive the camera call
// it, so that the next key 150 turns auto-pan on instead of off.
void ClearAuto(int ch) {
    if (IsSwitchChannel(ch)) g_switches.autoBits[(ch - 1) / 8] &= static_cast<uint8_t>(~(1u << ((ch - 1) % 8)));
}

using MoveOp = int (*)(int, int, int);
using LensOp = int (*)(int, int);

struct MoveKey {
    int start;
    int stop;  // 0: stopped by key 162
    MoveOp op;
    // Added to the speed after each start, so a repeating key speeds up: from 3, up and down go 3,
    // 4, 5 and the other directions 3, 5, 7.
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
    if (!Keys().keyHeld) ReadPtzSpeedBox();
}

// Without a panel or a speed box the last speed stays in force.
void ReadPtzSpeedBox() {
    const HWND panel = GetPtzCtrlWindow();
    if (panel == HWND_INVALID || panel == nullptr) return;
    const HWND box = GetDlgItem(panel, IDC_PTZ_SPEED);
    if (box == HWND_INVALID || box == nullptr) return;
    Keys().speed = static_cast<int>(SendMessage(box, CB_GETSPINVALUE, 0, 0));
}

namespace {

bool HandleMoveKey(int ch, int key) {
    PtzKeyValues& keys = Keys();
    for (const MoveKey& move : kMoveKeys) {
        if (key == move.start) {
            keys.moving = 1;
            ClearAuto(ch);
            move.op(ch, keys.speed, 1);
            keys.keyHeld = 1;
            // Raised after the call, so the first step runs at the speed in the box. The stop key
            // clears keyHeld, and the next key reads the box anew.
            keys.speed += move.raise;
            return true;
        }
        if (key == move.stop) {
            keys.moving = 0;
            ClearAuto(ch);
            move.op(ch, keys.speed, 0);
            keys.keyHeld = 0;
            return true;
        }
    }
    // The common stop, which also ends the diagonal movements that have no stop key of their own.
    if (key == 162) {
        keys.moving = 0;
        ClearAuto(ch);
        EnginePtzStop(ch);
        keys.keyHeld = 0;
        return true;
    }
    if (key >= 163 && key <= 176) {
        keys.moving = 1;
        ClearAuto(ch);
        // These keys carry their speed in the number: 163 to 169 go right at 1 to 7, 170 to 176
        // left at 1 to 7. Key 166 is right at 4, key 172 left at 3.
        if (key <= 169) EnginePtzRight(ch, key - 162, 1);
        else EnginePtzLeft(ch, key - 169, 1);
        return true;
    }
    return false;
}

bool HandleLensKey(int ch, int key) {
    // After EnterPtzKey the next zoom-out stop is taken without reaching the engine; later ones
    // work as usual.
    if (key == 181 && Keys().skipZoomStop) {
        Keys().skipZoomStop = 0;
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

// A jog has no release key. Each event restarts the timer, the first also starts the movement, and
// RunPtzJogTimeout stops it once the events cease.
void HandleJogKey(HWND window, int ch, int key) {
    PtzKeyValues& keys = Keys();
    keys.moving = 1;
    ResetTimer(window, TIMER_PTZ_MOVE, 10);
    if (key == 187) {
        ClearAuto(ch);
        // The movement is already running; only the timer needed the new event.
        if (keys.jogUp) return;
        EnginePtzUp(ch, keys.speed, 1);
        keys.jogUp = 1;
    } else if (!keys.jogDown) {
        ClearAuto(ch);
        EnginePtzDown(ch, keys.speed, 1);
        keys.jogDown = 1;
    }
}

void EndPresetEntry() {
    PtzKeyValues& keys = Keys();
    keys.presetEntry = 0;
    keys.digitCount = 0;
    keys.presetNumber = -1;
}

// digit -1: a key that counts as a digit but adds none (key 11).
void HandleDigit(int ch, int digit) {
    PtzKeyValues& keys = Keys();
    if (!keys.presetEntry) return;
    // Key 11 counts here as well, so it can complete an entry without adding a digit.
    ++keys.digitCount;
    if (digit >= 0) {
        const int number = keys.presetNumber;
        // Two digits already make at most 99, so the text never overflows.
        keys.presetNumber = number < 0 ? digit : std::min(number, 9999) * 10 + digit;
        // A number above 256 is dropped: 2, 5, 7 gives 257 and becomes -1, and a further digit
        // would begin a new number.
        if (keys.presetNumber > kPresetLast) keys.presetNumber = -1;
    }
    // With doubled digits the entry is left to RunPtzPresetTimeout. Otherwise the third digit ends
    // it: 0, 1, 2 goes to preset 12.
    if (GetPanelDoubledDigit() != 0 || keys.digitCount < 3) return;
    // Copied first, because EndPresetEntry sets the number back to -1.
    const int number = keys.presetNumber;
    EndPresetEntry();
    ClearAuto(ch);
    if (number > 0) EnginePtzGotoPreset(ch, number);
}

bool HandlePresetKey(HWND window, int ch, int key) {
    PtzKeyValues& keys = Keys();
    if (key == 151) {
        ResetTimer(window, TIMER_PTZ_REPEAT, 25);
        keys.presetEntry = 1;
        return true;
    }
    if (key >= 131 && key <= 140) {
        // Keys 131 to 139 are the digits 1 to 9 and 140 is 0.
        HandleDigit(ch, key == 140 ? 0 : key - 130);
        return true;
    }
    if (key == 11 && keys.presetEntry) {
        HandleDigit(ch, -1);
        return true;
    }
    if (key >= 141 && key <= 146) {
        // Outside an entry the key is taken but does nothing.
        if (!keys.presetEntry) return true;
        ClearAuto(ch);
        // These keys name a preset at once: 141 is preset 11 and 146 is preset 16.
        EnginePtzGotoPreset(ch, key - 130);
        keys.presetNumber = -1;
        keys.presetEntry = 0;
        return true;
    }
    return false;
}

// Keys 150, 189, 127: one switch each; the engine gets the new state.
bool HandleSwitchKey(int ch, int key) {
    if (key == 150) {
        // The flip takes place while the arguments are built, so the engine gets the state after
        // it, which is 0 for a channel outside the set.
        EnginePtzSetAuto(ch, Keys().speed, FlipSwitch(g_switches.autoBits, ch));
    } else if (key == 189) {
        EnginePtzSetLight(ch, FlipSwitch(g_switches.lightBits, ch));
    } else if (key == 127) {
        EnginePtzSetWiper(ch, FlipSwitch(g_switches.wiperBits, ch));
    } else {
        return false;
    }
    return true;
}

// One preset, cruise or track is enough for the menu to open; otherwise the key brings up the
// error hint.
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
        // The start page is set before the window is created.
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
    // Has to list the same keys that HandleCameraKey takes, so that HandlePtzKey returns the same
    // value with and without a channel.
    for (const MoveKey& move : kMoveKeys)
        if (key == move.start || key == move.stop) return true;
    for (const LensKey& lens : kLensKeys)
        if (key == lens.start || key == lens.stop) return true;
    return key == 162 || (key >= 163 && key <= 176) || key == 187 || key == 188 || key == 151 ||
           (key >= 131 && key <= 146) || (key == 11 && Keys().presetEntry);
}

// The keys that drive the camera; false for a key of none of them.
bool HandleCameraKey(HWND window, int ch, int key) {
    if (key == 187 || key == 188) {
        HandleJogKey(window, ch, key);
        return true;
    }
    // The first handler that takes the key ends the search; their key ranges do not overlap.
    return HandleMoveKey(ch, key) || HandleLensKey(ch, key) || HandlePresetKey(window, ch, key);
}

}  // namespace

// Returns 1 when no message box is up. Otherwise it keeps the box active and returns 0, and the
// caller drops the key.
int KeepPtzBoxActive() {
    if (!GetMsgBoxShowFlag()) return 1;
    KeepModalBoxActive();
    return 0;
}

// Returns 0 for camera keys and for keys held back by a popup or message box, and 1 for the rest,
// including the mode, menu and switch keys handled here.
int HandlePtzKey(HWND window, int /*message*/, int key, LPARAM /*status*/) {
    if (IsMenuPopup()) return 0;
    if (!KeepPtzBoxActive()) return 0;
    // Runs before the key is handled, so a new movement starts at the speed the box shows now.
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
        // Without a channel no switch is flipped, so the remembered states stay as they are.
        if (ch >= 1) HandleSwitchKey(ch, key);
        return 1;
    }
    // Without a channel nothing reaches the engine; the keys are still taken.
    if (ch < 1) return IsCameraKey(key) ? 0 : 1;
    return HandleCameraKey(window, ch, key) ? 0 : 1;
}

int IsPtzPresetEntryActive() { return Keys().presetEntry; }

void EnterPtzKey() { Keys().skipZoomStop = 1; }
int GetPtzSkipZoomStop() { return Keys().skipZoomStop; }

int IsPtzAutoOn(int ch) { return ReadSwitch(g_switches.autoBits, ch); }
int IsPtzLightOn(int ch) { return ReadSwitch(g_switches.lightBits, ch); }
int IsPtzWiperOn(int ch) { return ReadSwitch(g_switches.wiperBits, ch); }

void ClearPtzAuto(int ch) { ClearAuto(ch); }

int GetPtzSpeed() { return Keys().speed; }

void CancelPtzPresetEntry() { EndPresetEntry(); }

void FinishPtzPresetEntry(int ch) {
    PtzKeyValues& keys = Keys();
    if (keys.presetEntry != 1) return;
    // Goes to what has been typed so far without waiting for a third digit: after 1 and 2, preset
    // 12. An entry without digits moves nothing.
    if (keys.presetNumber > 0 && ch >= 1) EnginePtzGotoPreset(ch, keys.presetNumber);
    keys.presetNumber = -1;
    keys.presetEntry = 0;
}

void RunPtzPresetTimeout(int output) {
    PtzKeyValues& keys = KeysOf(output);
    // Acts only with doubled digits and once a number has been typed; otherwise the entry stays
    // open.
    if (GetPanelDoubledDigit() == 0 || keys.presetEntry != 1 || keys.presetNumber < 0) return;
    const int ch = GetOutputPtzChannel(output);
    keys.presetEntry = 0;
    // A lone 0 stands for preset 10.
    const int number = keys.presetNumber == 0 ? 10 : keys.presetNumber;
    ClearAuto(ch);
    if (ch >= 1) EnginePtzGotoPreset(ch, number);
    keys.presetNumber = -1;
}

void RunPtzJogTimeout(int output) {
    PtzKeyValues& keys = KeysOf(output);
    if (!keys.jogUp && !keys.jogDown) return;
    // The channel is that of the output whose timer ran out, which need not be the current one.
    const int ch = GetOutputPtzChannel(output);
    ClearAuto(ch);
    if (keys.jogUp) {
        // The stop uses the same call as the start, with 0 at the end. Without a channel just the
        // flags are cleared.
        if (ch >= 1) EnginePtzUp(ch, keys.speed, 0);
        keys.jogUp = 0;
        keys.moving = 0;
    }
    if (keys.jogDown) {
        if (ch >= 1) EnginePtzDown(ch, keys.speed, 0);
        keys.jogDown = 0;
        keys.moving = 0;
    }
}

// Reading clears the flag, so a second call returns 0 until another movement starts.
int TakePtzMovingFlag(int output) { return std::exchange(KeysOf(output).moving, 0); }

void ResetPtzKeys() {
    // Puts both outputs and the switches back to their opening values; no stop or switch call goes
    // to the engine.
    for (PtzKeyValues& keys : g_ptzKeys) keys = PtzKeyValues{};
    g_switches = SwitchBits{};
}
