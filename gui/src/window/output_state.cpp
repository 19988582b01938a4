// The shared state of the two outputs (see output_state.h). No lock: values
// that the desktop, timer and event threads read are atomics, every other
// field belongs to the GUI thread.
#include "output_state.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "gdi.h"

namespace {

struct PlaybackOrigin {
    int kind = PLAYBACK_FROM_LIVE;
    HWND hidden1 = nullptr;
    HWND hidden2 = nullptr;
};

// One output's half.
struct OutputHalf {
    std::atomic<int> screenMode{SCREEN_MODE_LIVE};
    std::atomic<HWND> playbackBar{HWND_INVALID};
    std::atomic<HWND> login{HWND_INVALID};
    HWND playbackPanel = HWND_INVALID;
    HWND ptzCtrl = HWND_INVALID;
    int ptzMenuOpen = 0;
    PlaybackOrigin playbackOrigin;
    int userIndex = 0;
    int loginId = 0;
};

// The live-view tables of one output id.
struct OutputTables {
    int ptzChannel = 1;
    int layoutMode = 1;
    int layoutPage = 1;
    int fullScreenCount = 1;
    int fullScreenChannel = FULL_SCREEN_NONE;
};

struct OutputState {
    std::atomic<int> curDisp{DISP_DEV_VGA};
    std::atomic<int> mainDisp{DISP_DEV_VGA};
    std::atomic<int> cvbsDisp{DISP_DEV_CVBS};
    OutputHalf main;
    OutputHalf cvbs;
    // The desktop and host-window threads read it to quit the main loop.
    std::atomic<HWND> preview{HWND_INVALID};
    std::atomic<int> guiReady{0};
    std::atomic<int> loginState{0};
    OutputTables outputs[DISP_DEV_VGA + 1];  // by id 1..3; [0] unused
    DeviceConfig deviceConfig{};
    PendingDeviceConfig pending{};
    std::atomic<int> dateFormat{0};
};

// Atomics make the state neither copyable nor assignable; ResetOutputState
// rebuilds it in place.
OutputState& State() {
    static OutputState state;
    return state;
}

bool IsMainCurrent() { return State().curDisp.load() == State().mainDisp.load(); }

OutputHalf& Cur() { return IsMainCurrent() ? State().main : State().cvbs; }

// By-id selection: the main id, then the second id; nullptr for any other.
OutputHalf* ById(int dispId) {
    if (dispId == State().mainDisp.load()) return &State().main;
    if (dispId == State().cvbsDisp.load()) return &State().cvbs;
    return nullptr;
}

// Main half for the main id, second half for every other id.
OutputHalf& MainOrSecond(int dispId) {
    return dispId == State().mainDisp.load() ? State().main : State().cvbs;
}

const OutputTables kInitialTables{};

const OutputTables& TablesOf(int dispId) {
    if (dispId < 1 || dispId > DISP_DEV_VGA) return kInitialTables;
    return State().outputs[dispId];
}

OutputTables* CurTables() {
    const int id = State().curDisp.load();
    if (id < 1 || id > DISP_DEV_VGA) return nullptr;
    return &State().outputs[id];
}

}  // namespace

void ResetOutputState() {
    OutputState& state = State();
    state.~OutputState();
    new (&state) OutputState();
}

// Display ids.
int GetCurDispDev() { return State().curDisp.load(); }
// Each output draws into a frame of its own: the cursor and the host window
// follow the one that becomes current.
void SetCurDispDev(int id) {
    if (State().curDisp.exchange(id) != id) ShowCurrentOutputFrame();
}
int GetMainDispDev() { return State().mainDisp.load(); }
void SetMainDispDev(int id) { State().mainDisp.store(id); }
int GetCvbsDispDev() { return State().cvbsDisp.load(); }
void SetCvbsDispDev(int id) { State().cvbsDisp.store(id); }
int GetVgaDispDevId() { return DISP_DEV_VGA; }

// One output's half.
void SetScreenMode(int mode) { Cur().screenMode.store(mode); }
int GetScreenMode() { return Cur().screenMode.load(); }

void SetScreenModeEx(int mode, int dispId) {
    if (OutputHalf* half = ById(dispId)) half->screenMode.store(mode);
}

int GetScreenModeEx(int dispId) {
    OutputHalf* half = ById(dispId);
    return half ? half->screenMode.load() : 0;
}

void SetPlaybackBarWindow(HWND hwnd) { Cur().playbackBar.store(hwnd); }
HWND GetPlaybackBarWindowEx(int dispId) { return MainOrSecond(dispId).playbackBar.load(); }
void SetPbSelectWindow(HWND hwnd) { Cur().playbackPanel = hwnd; }
HWND GetPbSelectWindow() { return Cur().playbackPanel; }
void SetPtzCtrlWindow(HWND hwnd) { Cur().ptzCtrl = hwnd; }
HWND GetPtzCtrlWindow() { return Cur().ptzCtrl; }
void SetLoginWindow(HWND hwnd) { Cur().login.store(hwnd); }
HWND GetLoginWindow() { return Cur().login.load(); }
void SetPtzMenuOpen(int open) { Cur().ptzMenuOpen = open; }
int GetPtzMenuOpen() { return Cur().ptzMenuOpen; }

void SetPlaybackOrigin(int kind, HWND hidden1, HWND hidden2) {
    Cur().playbackOrigin = {kind, hidden1, hidden2};
}

void GetPlaybackOrigin(int* kind, HWND* hidden1, HWND* hidden2) {
    const PlaybackOrigin& origin = Cur().playbackOrigin;
    if (kind) *kind = origin.kind;
    if (hidden1) *hidden1 = origin.hidden1;
    if (hidden2) *hidden2 = origin.hidden2;
}

// Without the operation password one login serves both outputs.
void SetCurUserLogin(int userIndex, int loginId) {
    if (State().deviceConfig.opPassword != 0) {
        OutputHalf& half = Cur();  // one output for both fields
        half.userIndex = userIndex;
        half.loginId = loginId;
        return;
    }
    for (OutputHalf* half : {&State().main, &State().cvbs}) {
        half->userIndex = userIndex;
        half->loginId = loginId;
    }
}

void SetUserLoginEx(int dispId, int userIndex, int loginId) {
    if (OutputHalf* half = ById(dispId)) {
        half->userIndex = userIndex;
        half->loginId = loginId;
    }
}

int GetCurUserIndex() { return Cur().userIndex; }
int GetCurLoginId() { return Cur().loginId; }

// Both outputs.
void SetPreviewWindow(HWND hwnd) { State().preview = hwnd; }
HWND GetPreviewWindow() { return State().preview; }
void SetGuiReady(int ready) { State().guiReady.store(ready); }
int GetGuiReady() { return State().guiReady.load(); }
void SetLoginState(int state) { State().loginState.store(state); }
int GetLoginState() { return State().loginState.load(); }

// Live-view tables.
int GetCurPtzChannel() { return TablesOf(GetCurDispDev()).ptzChannel; }
int GetOutputPtzChannel(int dispId) { return TablesOf(dispId).ptzChannel; }

void SetCurPtzChannel(int channel) {
    if (OutputTables* tables = CurTables()) tables->ptzChannel = channel;
}

int GetOutputLayoutMode(int dispId) { return TablesOf(dispId).layoutMode; }
int GetOutputLayoutModeCopy(int dispId) { return TablesOf(dispId).layoutMode; }
int GetCurLayoutPage() { return TablesOf(GetCurDispDev()).layoutPage; }
int GetOutputLayoutPage(int dispId) { return TablesOf(dispId).layoutPage; }
int GetCurFullScreenChannel() { return TablesOf(GetCurDispDev()).fullScreenChannel; }
int GetOutputFullScreenChannel(int dispId) { return TablesOf(dispId).fullScreenChannel; }

int ResetCurFullScreenChannel() {
    if (OutputTables* tables = CurTables()) tables->fullScreenChannel = FULL_SCREEN_NONE;
    return 0;
}

int GetCurLayoutWindowCount() {
    const OutputTables& tables = TablesOf(GetCurDispDev());
    return tables.fullScreenChannel == FULL_SCREEN_NONE ? tables.layoutMode
                                                        : tables.fullScreenCount;
}

// The device configuration.
DeviceConfig* GetDeviceConfig() {
    // The language doubles as the "loaded" mark and the window system's
    // start stores a new one while the desktop thread reads the record.
    if (std::atomic_ref<uint32_t>(State().deviceConfig.language).load(std::memory_order_relaxed) == 0)
        g_enginePort.GetDeviceConfig(&State().deviceConfig);
    return &State().deviceConfig;
}

PendingDeviceConfig* GetPendingDeviceConfig() { return &State().pending; }

int GetDispScreenSize(DeviceConfig config, int dispId, int* size) {
    if (dispId != DISP_DEV_VGA) {
        const bool ntsc = config.display[1].videoStandard == VIDEO_STANDARD_NTSC;
        size[0] = 704;
        size[1] = ntsc ? 480 : 576;
        return 0;
    }
    switch (DeviceConfigOutputRow(&config, DISP_DEV_VGA)->mode) {
    case 1: case 2: size[0] = 800; size[1] = 600; return 0;
    case 3: case 4: case 10: size[0] = 1024; size[1] = 768; return 0;
    case 5: case 12: size[0] = 1280; size[1] = 1024; return 0;
    case 13: size[0] = 1920; size[1] = 1080; return 0;
    default:
        size[0] = 1024;
        size[1] = 768;
        std::printf("alloc Screen param error!\n");
        return -1;
    }
}

void SetDateFormat(int format) { State().dateFormat.store(format); }
int GetDateFormat() { return State().dateFormat.load(); }
int GetDelayedNotifyMode() { return 1; }
