// Restarts of the live view (see live_restart.h).
#include "live_restart.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "app_startup.h"
#include "busy_cursor.h"
#include "config.h"
#include "gdi.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "resolution_confirm_dialog.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

constexpr int kFirstLayoutRow = 1;
constexpr int kLayoutRows = 7;  // rows 1..7 serve layouts
constexpr int kOutputIds = 3;

// What an output keeps while its IP channels are hidden.
struct IpHideState {
    int shown = 1;
    uint8_t savedRows[kLayoutRows][PREVIEW_ROW_TILES] = {};
};

struct RestartState {
    IpHideState outputs[kOutputIds];  // by output id 1..3
    std::atomic<int> resolutionPending{0};
    int32_t previousLanguage = 0;  // SystemInfo's language when the switch began
    int restartPending = 0;         // the interface starts again when the menus close
};

RestartState g_restart;

IpHideState* IpStateOf(int output) {
    return output >= 1 && output <= kOutputIds ? &g_restart.outputs[output - 1] : nullptr;
}

bool ReadConfig(int output, PreviewConfig* config) {
    std::memset(config, 0, sizeof *config);
    return EngineGetPreviewConfig(output, config) == 0;
}

bool IsIpByte(uint8_t byte) {
    return byte != PREVIEW_TILE_EMPTY && byte >= GetDeviceAbility()->analogChanCount;
}

void HideIpRows(IpHideState& state, PreviewConfig& config) {
    for (int r = 0; r < kLayoutRows; ++r) {
        uint8_t* row = config.rows[kFirstLayoutRow + r];
        std::memcpy(state.savedRows[r], row, PREVIEW_ROW_TILES);
        for (int t = 0; t < PREVIEW_ROW_TILES; ++t)
            if (IsIpByte(row[t])) row[t] = PREVIEW_TILE_EMPTY;
    }
}

void RestoreIpRows(const IpHideState& state, PreviewConfig& config) {
    for (int r = 0; r < kLayoutRows; ++r)
        std::memcpy(config.rows[kFirstLayoutRow + r], state.savedRows[r], PREVIEW_ROW_TILES);
}

// Starts an output's live view in its stored layout at the first channel of
// the layout's row, which it returns; an empty row (LIVE_ROW_EMPTY) leaves
// the view stopped. A code that names no layout starts nothing.
int RestartOutput(int output, int layoutCode) {
    const int first = GetFirstLayoutChannel(output);
    if (first == LIVE_ROW_EMPTY) {
        EngineStopPreview(output);
        return first;
    }
    if (layoutCode < PREVIEW_LAYOUT_1 || layoutCode > PREVIEW_LAYOUT_16) return first;
    const int layoutId = LayoutCodeToId(layoutCode);
    EngineStartPreview(output, LayoutIdToTileCount(layoutId), first);
    SetPreviewLayoutEx(output, layoutId);
    RepaintLivePicture(output);
    return first;
}

bool ShowsLiveView(int output, bool guideToo) {
    const int mode = GetScreenModeEx(output);
    return mode == SCREEN_MODE_LIVE || mode == SCREEN_MODE_IDLE_RETURN || (guideToo && mode == SCREEN_MODE_GUIDE);
}

void RestartWithPtzChannel(int output) {
    EngineStartPreview(output, GetOutputLayoutMode(output), GetOutputPtzChannel(output));
    SetSelectedTileChannel(output, GetOutputPtzChannel(output));
    RepaintLivePicture(output);
}

void RestartAuxOutput() {
    constexpr int kAux = 2;
    PreviewConfig config;
    ReadConfig(kAux, &config);
    const int first = GetFirstLayoutChannel(kAux);
    if (first == LIVE_ROW_EMPTY) return;  // an empty row starts nothing
    const int tiles = config.layout == PREVIEW_LAYOUT_1 ? 1 : LayoutIdToTileCount(LayoutCodeToId(config.layout));
    EngineStartPreview(kAux, tiles, first);
}

}  // namespace

int RefreshAllPreviews() {
    for (int output = 1; output <= 3; ++output) EngineStopPreview(output);
    const int main = GetMainDispDev();
    if (ShowsLiveView(main, true)) RestartWithPtzChannel(main);
    const int cvbs = GetCvbsDispDev();
    if (ShowsLiveView(cvbs, false)) RestartWithPtzChannel(cvbs);
    if (EngineHasAuxOutput()) RestartAuxOutput();
    ResetCurFullScreenChannel();
    return 0;
}

int NotifyLiveViewResume() {
    DeviceConfig config{};
    EngineGetDeviceConfig(&config);
    if (config.opPassword == 0) return 0;
    return EngineResumeLiveView(1, GetCurLoginId(), 0, 0, 0);
}

int HideIpChansInLayout(int output, int hide) {
    IpHideState* state = IpStateOf(output);
    if (!state) return -1;
    PreviewConfig config;
    ReadConfig(output, &config);
    if (config.layout != 0) {
        if (hide) {
            if (!state->shown) return -1;
            state->shown = 0;
            HideIpRows(*state, config);
            EngineApplyLayoutPages(output, &config);
        } else {
            if (state->shown) return -1;
            state->shown = 1;
            RestoreIpRows(*state, config);
            EngineApplyLayoutPages(output, &config);
            EngineSaveParams();
        }
    }
    const int mode = GetScreenModeEx(output);
    if (mode != SCREEN_MODE_LIVE && mode != SCREEN_MODE_GUIDE) return 0;
    // An empty row keeps the selected channel, as a layout switch does.
    const int first = RestartOutput(output, config.layout);
    if (first != LIVE_ROW_EMPTY && (output == 1 || output == 3)) SetSelectedTileChannel(output, first);
    return 0;
}

void SaveLayoutForIpHide(int output, PreviewConfig* newConfig) {
    IpHideState* state = IpStateOf(output);
    if (!state || !newConfig) return;
    for (int r = 0; r < kLayoutRows; ++r) {
        uint8_t* row = newConfig->rows[kFirstLayoutRow + r];
        std::memcpy(state->savedRows[r], row, PREVIEW_ROW_TILES);
        if (state->shown) continue;
        for (int t = 0; t < PREVIEW_ROW_TILES; ++t)
            if (IsIpByte(row[t])) row[t] = PREVIEW_TILE_EMPTY;
    }
}

int IsChanInLayout(int output, int channel) {
    // 256 would match the empty tiles' byte.
    if (channel < 1 || channel > PREVIEW_TILE_EMPTY) return 0;
    PreviewConfig config;
    ReadConfig(output, &config);
    for (uint8_t byte : config.rows[1])
        if (byte == channel - 1) return 1;
    return 0;
}

int IsChanShownInLayout(int output, int channel) {
    if (EngineIsAnalogChannel(channel) && !EngineIsAnalogChannelEnabled(channel)) return 0;
    return IsChanInLayout(output, channel);
}

int RestartLiveViewForResolution(int relayout) {
    SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    EngineStartPreview(GetCurDispDev(), GetCurLayoutWindowCount(), GetCurPtzChannel());
    ResetCurFullScreenChannel();
    SendMessage(__gui_hwnd_desktop, MSG_DT_OUTPUTMODECHANGED, relayout, 0);
    return 0;
}

int ApplyResolutionChange() {
    RestartLiveViewForResolution(1);
    SetResolutionPending(1);
    return 0;
}

void SetResolutionPending(int pending) { g_restart.resolutionPending = pending; }
int GetResolutionPending() { return g_restart.resolutionPending; }

int ConfirmResolutionChange() {
    OpenResolutionConfirmDialog(GetPreviewWindow());
    SetResolutionPending(0);
    return 0;
}

int ResetVgaResolution() {
    DeviceConfig* config = GetDeviceConfig();
    if (OutputRow* vga = DeviceConfigOutputRow(config, 3)) vga->mode = GetVariantFlag() == 1 ? 10 : 3;
    if (EngineSetDeviceConfig(GetCurLoginId(), config) != 0) return -1;
    EngineSaveParams();
    const HWND preview = GetPreviewWindow();
    if (preview != HWND_INVALID) SetActiveWindow(preview);
    return RestartLiveViewForResolution(0);
}

int BeginLangSwitch() {
    g_restart.previousLanguage = SystemInfo.language;
    SystemInfo.language = static_cast<int32_t>(GetDeviceConfig()->language);
    CloseAllWinsByChangeLang();
    SetLangSwitchState(1);
    SetLangSwitching(1);
    return 0;
}

namespace {

// A language the layout cannot take (its caption file missing, say) leaves
// the interface as it was built; the code stored for it would otherwise come
// back at the next start and in every screen that reads it, so the previous
// code goes back everywhere the switch wrote it.
void PutPreviousLanguageBack() {
    const int32_t previous = g_restart.previousLanguage;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(previous));
    SystemInfo.language = previous;
    DeviceConfig* config = GetDeviceConfig();
    config->language = static_cast<uint32_t>(previous);
    SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", text);
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineSaveParams();
}

}  // namespace

int EndLangSwitch(int rebuildMenus) {
    BusyCursor busy;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(GetDeviceConfig()->language));
    if (SetValueToGuiEtc("menuinfo", "language", text) != 0) PutPreviousLanguageBack();
    if (rebuildMenus) RebuildPreviewPopups();
    SetLangSwitchState(0);
    SetLangSwitching(0);
    return 0;
}

namespace {

// The window system's start takes the language of the main configuration
// file and stores it in the device configuration; the restart does the same
// with the file as restored.
void AdoptFileLanguage() {
    int code = 0;
    if (GetIntValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", &code) != ETC_OK || code < 1) return;
    DeviceConfig* config = GetDeviceConfig();
    // Atomic: the desktop thread may be reading the record.
    std::atomic_ref<uint32_t>(config->language).store(static_cast<uint32_t>(code), std::memory_order_relaxed);
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineSaveParams();
}

}  // namespace

int BeginInterfaceRestart() {
    if (AppStartup() == 0) std::fputs("The start-up records were not read again!\n", stderr);
    AdoptFileLanguage();
    // A resolution change waiting for its confirmation belongs to the
    // settings just dropped.
    SetResolutionPending(0);
    g_restart.restartPending = 1;
    return BeginLangSwitch();
}

int GetInterfaceRestartPending() { return g_restart.restartPending; }

void FinishInterfaceRestart() {
    if (!g_restart.restartPending) return;
    g_restart.restartPending = 0;
    const HWND live = GetPreviewWindow();
    if (live == HWND_INVALID || !live) return;
    RestartPreviewWindow(live);
    InvalidateRect(live, nullptr, TRUE);
}

void ResetLiveRestartState() {
    for (IpHideState& state : g_restart.outputs) state = IpHideState{};
    g_restart.resolutionPending = 0;
    g_restart.previousLanguage = 0;
    g_restart.restartPending = 0;
}
