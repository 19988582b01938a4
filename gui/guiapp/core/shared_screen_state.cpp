// The dialog registry, the hand-over values and the per-output values the
// screens share (see shared_screen_state.h).
//
// A registered window is kept with the generation the window system gave
// its handle, so a handle whose window is gone, or whose record now holds
// another window, is never handed out. The slots the desktop thread reads
// (start-up notices, the open message box) are guarded by g_slotLock; the
// flags it reads are atomics; everything else is the GUI thread's.
#include "shared_screen_state.h"

#include <atomic>
#include <mutex>

#include "app_messages.h"
#include "gui_state.h"
#include "time_zones.h"
#include "user_rights.h"
#include "window.h"

namespace {

// A window as it was when it was stored.
struct WindowRef {
    // HWND_INVALID marks an empty slot, always paired with generation 0 by Store.
    HWND hwnd = HWND_INVALID;
    uint32_t generation = 0;

    // Takes null and HWND_INVALID alike as "no window". The generation is read here, so a window
    // has to be stored while it still exists.
    void Store(HWND h) {
        const bool none = h == nullptr || h == HWND_INVALID;
        hwnd = none ? HWND_INVALID : h;
        generation = none ? 0 : GetWindowGeneration(h);
    }
    // The window while it is still the one stored, else HWND_INVALID (and
    // the slot forgets it).
    HWND Live() {
        if (hwnd == HWND_INVALID) return HWND_INVALID;
        // The handle is tested first, then the generation. If a window stored with generation 7 is
        // gone and its handle now belongs to one with generation 8, the handle looks live but the
        // numbers differ, and the slot is emptied.
        if (IsLiveWindowHandle(hwnd) && GetWindowGeneration(hwnd) == generation) return hwnd;
        Store(HWND_INVALID);
        return HWND_INVALID;
    }
};

// One copy exists for each side of the main/other split. The atomic member makes the struct
// non-assignable, which is why ResetSharedScreenState sets its fields one by one.
struct OutputValues {
    int pbSelectShown = 1;
    int playbackBarShown = 1;
    int panelOpenCount = 0;
    WindowRef panelOpen;                  // under g_slotLock
    WindowRef msgBox;                     // under g_slotLock
    std::atomic<int> playbackBoxIdle{1};  // read by the desktop thread
};

// Used without a lock, by the GUI thread alone. Even a getter may write here, because Live empties
// a stale slot, so reading from another thread would be a race.
struct Registry {
    WindowRef recordSearch, searchResult, eventSearch, eventResult, logSearch, backupList;
    WindowRef displaySet, guide, guidePasswd, guideTime, resolutionConfirm;
    WindowRef fileList;
};

// Start values are given here and again in ResetSharedScreenState; a new or changed field needs
// both places.
struct HandOver {
    int recordSetOrigin = RECORD_SET_FROM_SYSTEM_MENU;
    int camSourceEditable = 1;
    std::atomic<int> dispSwitchEnabled{1};
    int timeZoneIndex = TIME_ZONE_DEFAULT_INDEX;
    int chanRightKind = 0;
    int variantFlag = 0;
    int devFilesMode = DEV_FILES_CONFIG;
    int backupFromClip = 0;
    int devFilesSource = DEV_FILES_FROM_RECORD_RESULTS;
    int64_t backupDevFreeSize = 0;
};

struct SharedState {
    Registry registry;
    HandOver handOver;
    OutputValues main;
    OutputValues other;
};

// Not recursive: a function holding it must not call another one that locks it. It covers the
// panelOpen and msgBox slots of both outputs.
std::mutex g_slotLock;

// Built on first use, so a call made during static initialisation elsewhere still finds it
// constructed. C++ guarantees that two threads arriving together build it once.
SharedState& State() {
    static SharedState state;
    return state;
}

// The main output is looked up on each call, not remembered. Every id that is not the main one,
// even an unknown one, lands on the same other copy.
OutputValues& Output(int dispId) { return dispId == GetMainDispDev() ? State().main : State().other; }
OutputValues& CurrentOutput() { return Output(GetCurDispDev()); }

}  // namespace

// ---- Dialog registry ----

#define REGISTRY_PAIR(Name, slot)                                         \
    HWND Get##Name() { return State().registry.slot.Live(); }             \
    void Set##Name(HWND hwnd) { State().registry.slot.Store(hwnd); }
// Each line makes a getter that goes through Live and a setter that goes through Store, so no
// getter hands out a raw stored handle.
REGISTRY_PAIR(RecordSearchWindow, recordSearch)
REGISTRY_PAIR(SearchResultWindow, searchResult)
REGISTRY_PAIR(EventSearchWindow, eventSearch)
REGISTRY_PAIR(EventResultWindow, eventResult)
REGISTRY_PAIR(LogSearchWindow, logSearch)
REGISTRY_PAIR(BackupListWindow, backupList)
REGISTRY_PAIR(DisplaySetWindow, displaySet)
REGISTRY_PAIR(GuideWindow, guide)
REGISTRY_PAIR(GuidePasswdWindow, guidePasswd)
REGISTRY_PAIR(GuideTimeWindow, guideTime)
REGISTRY_PAIR(ResolutionConfirmWindow, resolutionConfirm)
#undef REGISTRY_PAIR

// ---- Hand-over values ----

int SetRecordSetOrigin(int origin) { return State().handOver.recordSetOrigin = origin; }
int GetRecordSetOrigin() { return State().handOver.recordSetOrigin; }
int SetCamSourceEditable(int editable) { return State().handOver.camSourceEditable = editable; }
int GetCamSourceEditable() { return State().handOver.camSourceEditable; }

// Returns the value passed in, not an answer from the window system. The flag is stored before
// EnableSwitchDispDev is called, so code run by that call already reads the new value.
int EnableDispSwitch(int enabled) {
    State().handOver.dispSwitchEnabled.store(enabled);
    EnableSwitchDispDev(enabled);
    return enabled;
}

int GetDispSwitchEnabled() { return State().handOver.dispSwitchEnabled.load(); }

// The return value shows whether the index was taken: -1 or TIME_ZONE_COUNT gives back the zone
// kept from before. This check lets other code use the stored index on TimeZoneTable directly.
int SetTimeZoneIndex(int index) {
    if (index >= 0 && index < TIME_ZONE_COUNT) State().handOver.timeZoneIndex = index;
    return State().handOver.timeZoneIndex;
}

int GetTimeZoneIndex() { return State().handOver.timeZoneIndex; }

// Refuses like SetTimeZoneIndex: a kind out of range returns the one still stored.
int SetChanRightKind(int kind) {
    if (kind >= 0 && kind < CHAN_RIGHT_KIND_COUNT) State().handOver.chanRightKind = kind;
    return State().handOver.chanRightKind;
}

int GetChanRightKind() { return State().handOver.chanRightKind; }
int GetVariantFlag() { return State().handOver.variantFlag; }
int SetVariantFlag(int flag) { return State().handOver.variantFlag = flag; }

// ---- The removable-device browser ----

int SetDevFilesMode(int mode) { return State().handOver.devFilesMode = mode; }
int GetDevFilesMode() { return State().handOver.devFilesMode; }
int SetBackupFromClip(int fromClip) { return State().handOver.backupFromClip = fromClip; }
int GetBackupFromClip() { return State().handOver.backupFromClip; }
// Unlike the zone and right-kind setters, this stores any number as given, so a reader must cope
// with values outside the enum.
int SetDevFilesSource(int source) { return State().handOver.devFilesSource = source; }
int GetDevFilesSource() { return State().handOver.devFilesSource; }

void SetBackupDevFreeSize(uint32_t low, uint32_t high) {
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967296 + 5 = 4294967301.
    State().handOver.backupDevFreeSize = static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

int64_t GetBackupDevFreeSize() { return State().handOver.backupDevFreeSize; }
void SetFileListDialog(HWND dialog) { State().registry.fileList.Store(dialog); }
HWND GetFileListDialog() { return State().registry.fileList.Live(); }

// ---- Per-output values ----

int SetPbSelectShownEx(int dispId, int shown) { return Output(dispId).pbSelectShown = shown; }
int GetPbSelectShownEx(int dispId) { return Output(dispId).pbSelectShown; }
int SetPlaybackBarShownEx(int dispId, int shown) { return Output(dispId).playbackBarShown = shown; }
int GetPlaybackBarShownEx(int dispId) { return Output(dispId).playbackBarShown; }

void SetPanelOpenWindowEx(int dispId, HWND hwnd) {
    std::lock_guard lock(g_slotLock);
    // Handle and generation change together under the lock, so a reader on the other thread can't
    // pair a new handle with an old generation.
    Output(dispId).panelOpen.Store(hwnd);
}

HWND GetPanelOpenWindowEx(int dispId) {
    std::lock_guard lock(g_slotLock);
    // Reading needs the lock too, because Live clears the slot when its window is gone.
    return Output(dispId).panelOpen.Live();
}

int SetPanelOpenCountEx(int dispId, int count) { return Output(dispId).panelOpenCount = count; }
int GetPanelOpenCountEx(int dispId) { return Output(dispId).panelOpenCount; }

int GetPanelOpenTimerId(int dispId) {
    // TIMER_PANELOPEN + 1 is in use as well, so no other timer on the same window may take that
    // number.
    return dispId == GetMainDispDev() ? TIMER_PANELOPEN : TIMER_PANELOPEN + 1;
}

void StorePlaybackBoxIdle(int dispId, int idle) { Output(dispId).playbackBoxIdle.store(idle); }
int GetPlaybackBoxIdleEx(int dispId) { return Output(dispId).playbackBoxIdle.load(); }

void SetMsgBoxWindow(HWND hwnd) {
    std::lock_guard lock(g_slotLock);
    // The slot is that of the output current at this call. After a switch, storing HWND_INVALID
    // clears the new output's slot, while the old one empties itself through Live once its window
    // is gone.
    CurrentOutput().msgBox.Store(hwnd);
}

// Takes no lock itself, because GetMsgBoxWindowEx does and g_slotLock can't be taken twice by one
// thread.
HWND GetMsgBoxWindow() { return GetMsgBoxWindowEx(GetCurDispDev()); }

HWND GetMsgBoxWindowEx(int dispId) {
    std::lock_guard lock(g_slotLock);
    return Output(dispId).msgBox.Live();
}

// ---- PTZ run flags ----

void ClearChanPtzRunStates(int channel) {
    if (channel == 0) {
        for (int c = 1; c <= PTZ_CHANNEL_MAX; ++c) ClearPtzRunFlags(c);
    } else if (channel >= 1 && channel <= PTZ_CHANNEL_MAX) {
        ClearPtzRunFlags(channel);
    }
}

// Holds the lock throughout and writes the fields directly, since the locking setters would block
// on it. The switch permission is only stored here; EnableSwitchDispDev is not called.
void ResetSharedScreenState() {
    std::lock_guard lock(g_slotLock);
    SharedState& s = State();
    // The registry holds plain slots and can be replaced whole, unlike the structs with atomics
    // below.
    s.registry = Registry{};
    s.handOver.recordSetOrigin = RECORD_SET_FROM_SYSTEM_MENU;
    s.handOver.camSourceEditable = 1;
    s.handOver.dispSwitchEnabled.store(1);
    s.handOver.timeZoneIndex = TIME_ZONE_DEFAULT_INDEX;
    s.handOver.chanRightKind = 0;
    s.handOver.variantFlag = 0;
    s.handOver.devFilesMode = DEV_FILES_CONFIG;
    s.handOver.backupFromClip = 0;
    s.handOver.devFilesSource = DEV_FILES_FROM_RECORD_RESULTS;
    s.handOver.backupDevFreeSize = 0;
    for (OutputValues* out : {&s.main, &s.other}) {
        out->pbSelectShown = 1;
        out->playbackBarShown = 1;
        out->panelOpenCount = 0;
        out->panelOpen = WindowRef{};
        out->msgBox = WindowRef{};
        out->playbackBoxIdle.store(1);
    }
}
