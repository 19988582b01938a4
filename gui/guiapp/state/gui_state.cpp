// The application state store (see gui_state.h).
#include "gui_state.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "config.h"
#include "gui_engine.h"
#include "text.h"
#include "window.h"

namespace {

// Keeps the application's shared state in one static store, reached through free get and set
// functions. Values tied to an output exist twice, for the main and the second output, and most
// functions without an id pick the copy by comparing the current id with the main id. Live-view
// tables are indexed by the output id itself, and PTZ run flags by channel. Some fields are atomic
// so that threads can exchange them, while the plain ones have no locking here. Device and log
// records are fetched from the engine when asked for.
struct PlaybackOrigin {
    int kind = PLAYBACK_FROM_LIVE;
    HWND hidden1 = nullptr;
    HWND hidden2 = nullptr;
};

// One copy belongs to the main output and one to the second. Atomic fields may be read from
// another thread one at a time; values that belong together still need a single choice of output.
struct DispState {
    std::atomic<int> screenMode{SCREEN_MODE_LIVE};
    std::atomic<HWND> playbackBar{HWND_INVALID};
    HWND playbackPanel = HWND_INVALID;
    HWND ptzCtrl = HWND_INVALID;
    HWND ptzMenu = HWND_INVALID;
    HWND ptzSettings = HWND_INVALID;
    std::atomic<HWND> login{HWND_INVALID};
    int ptzMenuOpen = 0;
    int previewLayout = PREVIEW_LAYOUT_ONE;
    // The screen playback was started from and up to two windows hidden for it; the search result
    // list stores itself and the search window.
    PlaybackOrigin playbackOrigin;
    int playbackStart = 0;
    int playbackStop = 0;
    int userIndex = 0;
    int loginId = 0;
    int playbackErr = 0;
    int picEditActive = 0;
};

// State with one copy for both outputs, so a change made on one is seen on the other. The pointers
// are only stored here; nothing in the store frees what they point to.
struct AppState {
    HWND preview = HWND_INVALID;
    HWND mainMenu = HWND_INVALID;
    HWND sysMenu = HWND_INVALID;
    HWND maintainMenu = HWND_INVALID;
    HWND camSource = HWND_INVALID;
    HWND pictureSet = HWND_INVALID;
    HWND sysInfoHddList = HWND_INVALID;
    std::atomic<int> guiReady{0};
    int loginRequired = 0;
    std::atomic<int> loginState{0};
    int chanMenuDirty = 0;
    int langSwitching = 0;
    int ptzDragState = 0;
    int ptzMenuStartPage = 0;
    int osdEditBox = 0;
    int editUserMode = 0;
    // -1 means that no row is chosen yet.
    int editUserRow = -1;
    // File numbers count from 1, as in the search result list, so the first file is the starting
    // value.
    int playFileIndex = 1;
    int playFileCount = 0;
    int foundFileCount = 0;
    int selectedLogIndex = 1;
    uint8_t searchRecordType = 0;
    uint8_t searchFileStatus = 0;
    int formatTarget = 1;
    int alarmOutChooserMode = 0;
    int alarmEditMode = 0;
    int alarmEditNumber = 0;
    int ipcEditMode = 0;
    int ipcEditChannel = 0;
    int linkageNumber = 0;
    int linkageKind = 0;
    void* alarmInEditRecord = nullptr;
    // Written by both SetPicEditParam and SetPicEditTarget; the last call wins, and only the
    // second also sets the channel.
    void* picEditRecord = nullptr;
    int picEditChannel = 0;
    void* mainMenuBitmaps = nullptr;
    void* systemMenuBitmaps = nullptr;
    void* shutdownBitmaps = nullptr;
    void* resultPlayBitmaps = nullptr;
    LogSearchResult logResult{};
    char text[SHARED_TEXT_LEN] = {};
};

// The live-view tables of one output id.
struct OutputTables {
    int ptzChannel = 1;
    int layoutMode = 1;
    int layoutPage = 1;
    // Used as the window count only while fullScreenChannel names a channel; otherwise layoutMode
    // is the count.
    int fullScreenCount = 1;
    int fullScreenChannel = FULL_SCREEN_NONE;
};

// Values of the application core kept beside the store.
struct CoreValues {
    std::atomic<int> dateFormat{0};
    PendingDeviceConfig pending{};
};

struct StateStore {
    // The current and main ids start equal, so the main copy is in use until one of them is
    // changed.
    std::atomic<int> curDisp{DISP_DEV_VGA};
    std::atomic<int> mainDisp{DISP_DEV_VGA};
    std::atomic<int> cvbsDisp{DISP_DEV_CVBS};
    DispState main;
    DispState cvbs;
    AppState app;
    std::atomic<int> sequence[3] = {0, 0, 0};  // main id, second id, any other id
    OutputTables outputs[DISP_DEV_VGA + 1];     // by id 1..3; [0] unused
    // These tables are indexed by channel number from 1, which is why they have one element more
    // than the channel limit; index 0 stays unused.
    int cruiseRunning[PTZ_CHANNEL_MAX + 1] = {};
    int trackRunning[PTZ_CHANNEL_MAX + 1] = {};
    int trackRecording[PTZ_CHANNEL_MAX + 1] = {};
    DeviceAbility ability{};
    UserConfig users{};
    DeviceConfig deviceConfig{};
    CoreValues core;
};

// Atomics make the store neither copyable nor assignable; ResetStateStore
// rebuilds it in place.
StateStore& Store() {
    // Built on the first call, so code that runs during static initialisation elsewhere can
    // already use it. The language makes that first construction thread-safe.
    static StateStore store;
    return store;
}

bool IsMainCurrent() { return Store().curDisp.load() == Store().mainDisp.load(); }

// Any current id other than the main one selects the second copy. The choice is made anew at each
// call, so code that handles several fields together should keep one reference.
DispState& Cur() { return IsMainCurrent() ? Store().main : Store().cvbs; }

// By-id selection: the main id, then the second id; nullptr for any other.
DispState* ById(int dispId) {
    // The main id is tested first, so it wins if both ids are ever set to the same value.
    if (dispId == Store().mainDisp.load()) return &Store().main;
    if (dispId == Store().cvbsDisp.load()) return &Store().cvbs;
    return nullptr;
}

// Main copy for the main id, second copy for every other id.
DispState& MainOrSecond(int dispId) {
    return dispId == Store().mainDisp.load() ? Store().main : Store().cvbs;
}

std::atomic<int>& SequenceSlot(int dispId) {
    if (dispId == Store().mainDisp.load()) return Store().sequence[0];
    if (dispId == Store().cvbsDisp.load()) return Store().sequence[1];
    // All ids that match neither output share this slot, so setting one of them changes the value
    // read for the others.
    return Store().sequence[2];
}

const OutputTables kInitialTables{};

const OutputTables& TablesOf(int dispId) {
    // Reading with an id outside the table gives the starting values instead of an error: channel
    // 1, layout 1, page 1 and no full screen.
    if (dispId < 1 || dispId > DISP_DEV_VGA) return kInitialTables;
    return Store().outputs[dispId];
}

OutputTables* CurTables() {
    // The id is read once, so the value that passed the range check is also the one used as index,
    // even if the current output changes meanwhile.
    int id = Store().curDisp.load();
    if (id < 1 || id > DISP_DEV_VGA) return nullptr;
    return &Store().outputs[id];
}

int* PtzFlag(int* table) {
    // The flag belongs to the channel, not to the output: two outputs set to the same channel
    // share it. A channel outside 1 to PTZ_CHANNEL_MAX gives nullptr.
    int channel = GetCurPtzChannel();
    if (channel < 1 || channel > PTZ_CHANNEL_MAX) return nullptr;
    return &table[channel];
}

}  // namespace

void ResetStateStore() {
    StateStore& store = Store();
    // The store is destroyed and built again at the same address, so pointers from the getters
    // then show starting values. No other thread may use the store between these two steps. The
    // display ids also return to their defaults, and the zeroed language makes GetDeviceConfig
    // load the record again.
    store.~StateStore();
    new (&store) StateStore();
}

// Display ids.
int GetCurDispDev() { return Store().curDisp.load(); }
// Switches which copy later calls use; no values are carried from one output to the other.
void SetCurDispDev(int id) { Store().curDisp.store(id); }
int GetMainDispDev() { return Store().mainDisp.load(); }
void SetMainDispDev(int id) { Store().mainDisp.store(id); }
int GetCvbsDispDev() { return Store().cvbsDisp.load(); }
void SetCvbsDispDev(int id) { Store().cvbsDisp.store(id); }
// A fixed id, unlike the main id, which can be set; comparing the two tells whether the main
// output is the VGA one.
int GetVgaDispDevId() { return DISP_DEV_VGA; }

// Per-output state.
void SetScreenMode(int mode) { Cur().screenMode.store(mode); }
int GetScreenMode() { return Cur().screenMode.load(); }

void SetScreenModeEx(int mode, int dispId) {
    // An id that is neither the main nor the second output is ignored, so no output changes by
    // mistake.
    if (DispState* state = ById(dispId)) state->screenMode.store(mode);
}

int GetScreenModeEx(int dispId) {
    DispState* state = ById(dispId);
    // 0 is the answer for an id that names neither output.
    return state ? state->screenMode.load() : 0;
}

void SetPlaybackBarWindow(HWND hwnd) { Cur().playbackBar.store(hwnd); }
// Unlike GetScreenModeEx, an unknown id reads the second output's value. HWND_INVALID is the
// starting value, and the search result list takes it to mean that no bar is open.
HWND GetPlaybackBarWindowEx(int dispId) { return MainOrSecond(dispId).playbackBar.load(); }
void SetPbSelectWindow(HWND hwnd) { Cur().playbackPanel = hwnd; }
HWND GetPbSelectWindow() { return Cur().playbackPanel; }
void SetPtzCtrlWindow(HWND hwnd) { Cur().ptzCtrl = hwnd; }
HWND GetPtzCtrlWindow() { return Cur().ptzCtrl; }
void SetPtzMenuWindow(HWND hwnd) { Cur().ptzMenu = hwnd; }
HWND GetPtzMenuWindow() { return Cur().ptzMenu; }
void SetPtzSetWindow(HWND hwnd) { Cur().ptzSettings = hwnd; }
void SetLoginWindow(HWND hwnd) { Cur().login.store(hwnd); }
HWND GetLoginWindow() { return Cur().login.load(); }
void SetPtzMenuOpen(int open) { Cur().ptzMenuOpen = open; }
int GetPtzMenuOpen() { return Cur().ptzMenuOpen; }
void SetPreviewLayout(int layout) { Cur().previewLayout = layout; }
int GetPreviewLayout() { return Cur().previewLayout; }

void SetPreviewLayoutEx(int dispId, int layout) {
    if (DispState* state = ById(dispId)) state->previewLayout = layout;
}

int GetPreviewLayoutEx(int dispId) { return MainOrSecond(dispId).previewLayout; }

void SetPlaybackOrigin(int kind, HWND hidden1, HWND hidden2) {
    // All three values are replaced together, so no window of an earlier origin remains.
    Cur().playbackOrigin = {kind, hidden1, hidden2};
}

void GetPlaybackOrigin(int* kind, HWND* hidden1, HWND* hidden2) {
    // The output is picked once, so the kind and both windows come from the same copy; null
    // pointers are skipped.
    const PlaybackOrigin& origin = Cur().playbackOrigin;
    if (kind) *kind = origin.kind;
    if (hidden1) *hidden1 = origin.hidden1;
    if (hidden2) *hidden2 = origin.hidden2;
}

// Pairs are written to and read from one output, picked once: the timer
// thread may switch the current output between two picks.
void SetPlaybackTimeRange(int start, int stop) {
    DispState& state = Cur();
    state.playbackStart = start;
    state.playbackStop = stop;
}

void GetPlaybackTimeRange(int* start, int* stop) {
    const DispState& state = Cur();
    if (start) *start = state.playbackStart;
    if (stop) *stop = state.playbackStop;
}

// Without the operation password one login serves both outputs.
void SetCurUserLogin(int userIndex, int loginId) {
    // Reads the stored record directly and does not load it. Until GetDeviceConfig has filled it,
    // opPassword is 0 and the login goes to both outputs.
    if (Store().deviceConfig.opPassword != 0) {
        DispState& state = Cur();  // one output for both fields
        state.userIndex = userIndex;
        state.loginId = loginId;
        return;
    }
    for (DispState* state : {&Store().main, &Store().cvbs}) {
        state->userIndex = userIndex;
        state->loginId = loginId;
    }
}

int GetCurUserIndex() { return Cur().userIndex; }
int GetCurLoginId() { return Cur().loginId; }
void SetPlaybackErrDetail(int number) { Cur().playbackErr = number; }
int GetPlaybackErrDetail() { return Cur().playbackErr; }

void SetPicEditActive(int active) {
    // Picture editing is tracked for the main output alone: while the second output is current,
    // setting does nothing and the getter returns 0.
    if (IsMainCurrent()) Store().main.picEditActive = active;
}

int GetPicEditActive() { return IsMainCurrent() ? Store().main.picEditActive : 0; }

void SetSequenceStateEx(int state, int dispId) { SequenceSlot(dispId).store(state); }
int GetSequenceStateEx(int dispId) { return SequenceSlot(dispId).load(); }

// Global state: plain set/get pairs.
#define APP_WINDOW_PAIR(Name, field)                       \
    void Set##Name(HWND hwnd) { Store().app.field = hwnd; } \
    HWND Get##Name() { return Store().app.field; }
// Each line makes one Set and one Get function for a plain field shared by both outputs. To add a
// window, add the field to AppState and a line here.
APP_WINDOW_PAIR(PreviewWindow, preview)
APP_WINDOW_PAIR(MainMenuWindow, mainMenu)
APP_WINDOW_PAIR(SysMenuWindow, sysMenu)
APP_WINDOW_PAIR(MaintainMenuWindow, maintainMenu)
APP_WINDOW_PAIR(CamSourceWindow, camSource)
APP_WINDOW_PAIR(PictureSetWindow, pictureSet)
#undef APP_WINDOW_PAIR

#define APP_VALUE_PAIR(Name, field, type)                  \
    void Set##Name(type value) { Store().app.field = value; } \
    type Get##Name() { return Store().app.field; }
APP_VALUE_PAIR(LoginRequired, loginRequired, int)
APP_VALUE_PAIR(ChanMenuDirty, chanMenuDirty, int)
APP_VALUE_PAIR(LangSwitching, langSwitching, int)
APP_VALUE_PAIR(PtzDragState, ptzDragState, int)
APP_VALUE_PAIR(PtzMenuStartPage, ptzMenuStartPage, int)
APP_VALUE_PAIR(OsdEditBox, osdEditBox, int)
APP_VALUE_PAIR(PlayFileIndex, playFileIndex, int)
APP_VALUE_PAIR(PlayFileCount, playFileCount, int)
APP_VALUE_PAIR(FoundFileCount, foundFileCount, int)
APP_VALUE_PAIR(SelectedLogIndex, selectedLogIndex, int)
APP_VALUE_PAIR(FormatTarget, formatTarget, int)
APP_VALUE_PAIR(AlarmOutChooserMode, alarmOutChooserMode, int)
APP_VALUE_PAIR(AlarmInEditParam, alarmInEditRecord, void*)
APP_VALUE_PAIR(PicEditParam, picEditRecord, void*)
APP_VALUE_PAIR(MainMenuBitmaps, mainMenuBitmaps, void*)
APP_VALUE_PAIR(SystemMenuBitmaps, systemMenuBitmaps, void*)
APP_VALUE_PAIR(ShutdownBitmaps, shutdownBitmaps, void*)
#undef APP_VALUE_PAIR

void SetSysInfoHddListWindow(HWND hwnd) { Store().app.sysInfoHddList = hwnd; }
// This pair and the login state use atomic fields and are written out with explicit load and
// store, apart from the macro pairs above.
void SetGuiReady(int ready) { Store().app.guiReady.store(ready); }
int GetGuiReady() { return Store().app.guiReady.load(); }
void SetLoginState(int state) { Store().app.loginState.store(state); }
int GetLoginState() { return Store().app.loginState.load(); }
// The search result list reads this pointer as an array of two Bitmaps, for even and odd file
// numbers, so it must point to at least two or be null.
void SetResultPlayBitmaps(void* bitmaps) { Store().app.resultPlayBitmaps = bitmaps; }
void* GetResultPlayBitmap() { return Store().app.resultPlayBitmaps; }
void SetSearchRecordType(uint8_t type) { Store().app.searchRecordType = type; }
void SetSearchFileStatus(uint8_t status) { Store().app.searchFileStatus = status; }
// A constant with no stored state behind it, like the PTZ start value below.
int GetBackupProgressStyle() { return 0; }
int GetPtzCtrlStartValue() { return 0; }

// Mode and row are set as a pair, and GetEditUser returns the mode with the row through its
// pointer.
void SetEditUser(int mode, int row) {
    Store().app.editUserMode = mode;
    Store().app.editUserRow = row;
}

int GetEditUser(int* row) {
    // Passing null for the row asks for the mode alone.
    if (row) *row = Store().app.editUserRow;
    return Store().app.editUserMode;
}

void SetIpcEditChannel(int mode, int channel) {
    Store().app.ipcEditMode = mode;
    Store().app.ipcEditChannel = channel;
}

void GetIpcEditChannel(int* mode, int* channel) {
    // Either pointer may be null when only one of the values is wanted.
    if (mode) *mode = Store().app.ipcEditMode;
    if (channel) *channel = Store().app.ipcEditChannel;
}

void SetAlarmEditItem(int mode, int number) {
    Store().app.alarmEditMode = mode;
    Store().app.alarmEditNumber = number;
}

void GetAlarmEditItem(int* mode, int* number) {
    if (mode) *mode = Store().app.alarmEditMode;
    if (number) *number = Store().app.alarmEditNumber;
}

int SetLinkageSource(int number, int kind) {
    Store().app.linkageNumber = number;
    Store().app.linkageKind = kind;
    // The result is 0 in every case and carries no information.
    return 0;
}

int GetLinkageSource(int* number, int* kind) {
    if (number) *number = Store().app.linkageNumber;
    if (kind) *kind = Store().app.linkageKind;
    return 0;
}

int SetPicEditTarget(int channel, void* record) {
    // Channel and record are stored one after the other without a lock, so both should be set and
    // read on one thread.
    Store().app.picEditChannel = channel;
    Store().app.picEditRecord = record;
    return 0;
}

void* GetPicEditTarget(int* channel) {
    if (channel) *channel = Store().app.picEditChannel;
    return Store().app.picEditRecord;
}

// PTZ run flags.
#define PTZ_FLAG_PAIR(Name, table)                                  \
    void Set##Name(int value) {                                     \
        if (int* flag = PtzFlag(Store().table)) *flag = value;     \
    }                                                               \
    int Get##Name() {                                               \
        const int* flag = PtzFlag(Store().table);                  \
        return flag ? *flag : 0;                                    \
    }
// Both functions act on the channel selected on the current output. Without a valid channel,
// setting does nothing and reading gives 0. If the output is on channel 3, SetChanCruiseRunning(1)
// sets cruiseRunning[3].
PTZ_FLAG_PAIR(ChanCruiseRunning, cruiseRunning)
PTZ_FLAG_PAIR(ChanTrackRunning, trackRunning)
PTZ_FLAG_PAIR(ChanTrackRecording, trackRecording)
#undef PTZ_FLAG_PAIR

void ClearPtzRunFlags(int channel) {
    // Takes the channel from the caller, not from the current output, and clears all three flags
    // together; a number outside the tables is ignored.
    if (channel < 1 || channel > PTZ_CHANNEL_MAX) return;
    StateStore& store = Store();
    store.cruiseRunning[channel] = store.trackRunning[channel] = store.trackRecording[channel] = 0;
}

// Live-view tables.
int GetCurPtzChannel() { return TablesOf(GetCurDispDev()).ptzChannel; }
int GetOutputPtzChannel(int dispId) { return TablesOf(dispId).ptzChannel; }

void SetCurPtzChannel(int channel) {
    // A write needs a real table, so it is dropped when the current id is outside 1 to
    // DISP_DEV_VGA, while reads fall back to the starting values.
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
    // Returns 0 even when there was no table to reset.
    return 0;
}

int GetCurLayoutWindowCount() {
    const OutputTables& tables = TablesOf(GetCurDispDev());
    // With layoutMode 4 and fullScreenCount 1, the count is 4 without a full-screen channel and 1
    // with one. The table is picked once, so all three values come from the same output.
    return tables.fullScreenChannel == FULL_SCREEN_NONE ? tables.layoutMode
                                                        : tables.fullScreenCount;
}

// Cached records.
DeviceAbility* GetDeviceAbility() { return &Store().ability; }
// Returns the store's own record, not a copy, so changes through the pointer are seen by every
// other caller.
UserConfig* GetUserConfig() { return &Store().users; }

DeviceConfig* GetDeviceConfig() {
    // The language doubles as the "loaded" mark and the window system's
    // start stores a new one while the desktop thread reads the record.
    if (std::atomic_ref<uint32_t>(Store().deviceConfig.language).load(std::memory_order_relaxed) == 0)
        EngineGetDeviceConfig(&Store().deviceConfig);
    return &Store().deviceConfig;
}

LogSearchResult* GetLogSearchResult() {
    // Fetched again at every call into the same record, so a pointer kept from an earlier call
    // shows the newer result.
    EngineGetLogSearchResult(&Store().app.logResult);
    return &Store().app.logResult;
}

char* GetClearedTextBuffer() {
    // There is one buffer for all callers, and each call wipes it; text needed later must be
    // copied out before the next call.
    std::memset(Store().app.text, 0, sizeof Store().app.text);
    return Store().app.text;
}

// Application core values.
void SetDateFormat(int format) { Store().core.dateFormat.store(format); }
int GetDateFormat() { return Store().core.dateFormat.load(); }
PendingDeviceConfig* GetPendingDeviceConfig() { return &Store().core.pending; }

// Utilities.
int GetScreenWidthEx(int dispId) {
    // Starts at zero, so the width is 0 if the call below writes nothing.
    int size[2] = {0, 0};
    GetScreenExtentEx(dispId, size);
    return size[0];
}

int GetScreenHeightEx(int dispId) {
    int size[2] = {0, 0};
    GetScreenExtentEx(dispId, size);
    return size[1];
}

int GetCurScreenWidth() { return GetScreenWidthEx(GetCurDispDev()); }
int GetCurScreenHeight() { return GetScreenHeightEx(GetCurDispDev()); }

int GetDispScreenSize(DeviceConfig config, int dispId, int* size) {
    // Every output other than VGA is treated as a video output 704 wide, with 480 lines for NTSC
    // and 576 for anything else. The configuration comes by value, so the caller's record is not
    // changed.
    if (dispId != DISP_DEV_VGA) {
        bool ntsc = config.display[1].videoStandard == VIDEO_STANDARD_NTSC;
        size[0] = 704;
        size[1] = ntsc ? 480 : 576;
        return 0;
    }
    // Several modes share one size: 3, 4 and 10 all give 1024 by 768, while 5 and 12 give 1280 by
    // 1024.
    switch (DeviceConfigOutputRow(&config, DISP_DEV_VGA)->mode) {
    case 1: case 2: size[0] = 800; size[1] = 600; return 0;
    case 3: case 4: case 10: size[0] = 1024; size[1] = 768; return 0;
    case 5: case 12: size[0] = 1280; size[1] = 1024; return 0;
    case 13: size[0] = 1920; size[1] = 1080; return 0;
    default:
        // An unlisted mode still gets a usable size, so a caller that ignores the -1 does not work
        // with unset values.
        size[0] = 1024;
        size[1] = 768;
        std::printf("alloc Screen param error!\n");
        return -1;
    }
}

// The main and second outputs use different system fonts, so layouts based on this height change
// with the current output.
int GetCurFontHeight() { return GetSysFontHeight(IsMainCurrent() ? 1 : 6); }
int GetCurCharSize() { return GetCurFontHeight(); }
int GetCurMenuWinWidth() { return (IsMainCurrent() ? SystemInfo : CVBS_SysInfo).win_width; }
int GetCurMenuWinHeight() { return (IsMainCurrent() ? SystemInfo : CVBS_SysInfo).win_height; }
// Only the low 16 bits are kept: 0x12345 would become 0x2345.
uint16_t GetEngineDeviceType() { return static_cast<uint16_t>(EngineGetDeviceType()); }
int GetDelayedNotifyMode() { return 1; }

void FormatDateText(char* buffer, int year, int month, int day) {
    // The buffer must hold FORMAT_DATE_TEXT_LEN bytes. For 5 March 2024, format 0 gives
    // 2024-03-05, format 1 gives 03-05-2024 and format 2 gives 05-03-2024. Any other format leaves
    // the buffer as it was, so the caller should start with valid text in it.
    switch (GetDateFormat()) {
    case 0: std::snprintf(buffer, FORMAT_DATE_TEXT_LEN, "%4d-%02d-%02d", year, month, day); break;
    case 1: std::snprintf(buffer, FORMAT_DATE_TEXT_LEN, "%02d-%02d-%4d", month, day, year); break;
    case 2: std::snprintf(buffer, FORMAT_DATE_TEXT_LEN, "%02d-%02d-%4d", day, month, year); break;
    default: break;
    }
}

int GetDaysInMonth(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    // Gregorian leap years: 2024 and 2000 give 29, while 1900, divisible by 100 but not by 400,
    // gives 28.
    case 2: return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    // A month outside 1 to 12 gives -1, which callers must check before using the result as a
    // count.
    default: return -1;
    }
}

int MaxOf4(int a, int b, int c, int d) { return std::max({a, b, c, d}); }
int MinOf4(int a, int b, int c, int d) { return std::min({a, b, c, d}); }
