// The desktop thread: the desktop's record, its message loop with the menu
// idle timeout and the delayed notification, the two ways of closing every
// screen at once (idle timeout, language change), the background picture,
// and the program's quit request.
//
// The timers are tested when a message arrives; the desktop gets a beat
// every 100 ms, so they are checked at least that often. Their seconds come
// from the window system's tick, not the calendar: setting the clock never
// fires the timeout early, and a wrap of the tick restarts the count.
// Everything here but CloseAllWinsByChangeLang, RequestGuiQuit and the start
// and stop runs on the desktop thread.
#include <semaphore.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "engine_port.h"
#include "graphics.h"
#include "output_state.h"
#include "screen_services.h"
#include "window.h"
#include "window/window_internal.h"

// Stamps are in seconds from DesktopNowSeconds. idleClosed and delayedNotifyDone are latches: each
// lets its action run once, until StampUserActivity or ResetDesktopTimers clears it.
DesktopTimers g_desktopTimers;
Bitmap g_bgPicture;
int g_bgPictureX;
int g_bgPictureY;
HDC g_desktopDC;

namespace {

// While the cursor has this index CheckTimers holds the idle close back without setting
// idleClosed, so a later beat can try again.
inline constexpr int IDLE_BUSY_CURSOR = 9;
inline constexpr uint32_t NOTIFY_DELAY = 20;
inline constexpr int AREA_MODES[] = {SCREEN_MODE_OSD_EDIT, SCREEN_MODE_MASK_EDIT,
                                      SCREEN_MODE_TAMPER_EDIT, SCREEN_MODE_MOTION_EDIT};

char g_desktopCaption[] = "THE DESKTOP WINDOW";
std::atomic<int> g_quitRequested{0};
pthread_t g_desktopThread;
// Set and cleared by the start and the stop without a lock, so those two must not overlap.
bool g_desktopRunning;

bool IsAreaMode(int mode) {
    for (int m : AREA_MODES)
        if (m == mode) return true;
    return false;
}

// A real window, not the desktop that the lookups give for "none".
bool IsScreenWindow(HWND w) { return w && w != HWND_INVALID && w != __gui_hwnd_desktop; }

int OtherOutput() { return IsCurrentOutputMain() ? GetCvbsDispDev() : GetMainDispDev(); }

// An output number outside the config table gives 0, which IdleTimeoutSeconds turns into -1, so no
// idle close happens.
int CurrentIdleSetting() {
    const int disp = GetCurDispDev();
    if (disp < 0 || disp >= DISPLAY_BLOCK_COUNT) return 0;
    return GetDeviceConfig()->display[disp].lockTime;
}

void HidePtzHint() {
    CtrlInfo* info = nullptr;
    GetCtrlInfo("ptzcontrol", "ptzhint", &info);
    const char* caption = info && info->caption ? info->caption : "";
    g_enginePort.ShowOutputHint(GetMainDispDev(), caption, 0);
    g_enginePort.ShowOutputHint(GetCvbsDispDev(), caption, 0);
}

void CheckTimers() {
    DesktopTimers& t = g_desktopTimers;
    const uint32_t now = DesktopNowSeconds();
    const int setting = CurrentIdleSetting();
    const int timeout = IdleTimeoutSeconds(setting);
    // Where the idle close is not allowed the stamp follows the clock, so a full timeout starts
    // once the mode or job has ended.
    if (!IsIdleTimeoutAllowed(GetCurDispDev())) t.idleStamp = now;
    // A gap too large to be ordinary waiting restarts the count. With a timeout of 60, a
    // difference of 61 fires the close below, while 62 or more resets the stamp first. The close
    // therefore has about one second in which to be seen, which the 100 ms beat provides. A stamp
    // ahead of now means the tick has wrapped.
    if (now < t.idleStamp || now - t.idleStamp > static_cast<uint32_t>(timeout + 1))
        t.idleStamp = now;
    if (now < t.notifyStamp || now - t.notifyStamp > NOTIFY_DELAY + 1) t.notifyStamp = now;
    // The same window as above: the notice goes out at 21 seconds without input. The latch is set
    // whatever the mode, so a mode other than 2 uses up this turn without a post.
    if (!t.delayedNotifyDone && now - t.notifyStamp > NOTIFY_DELAY) {
        t.delayedNotifyDone = 1;
        if (GetDelayedNotifyMode() == 2)
            PostMessage(GetCurrentActiveWindow(), MSG_DELAYEDNOTIFY, 0, 0);
    }
    // A timeout of -1 must be ruled out before the cast, which would turn it into 4294967295.
    if (!t.idleClosed && setting != 0 && setting != 0xFFFF && timeout != -1 &&
        now - t.idleStamp > static_cast<uint32_t>(timeout) &&
        GetCurrentCursorIdx() != IDLE_BUSY_CURSOR) {
        IdleCloseAllScreens();
        SetCursorIdxEx(0, FALSE);
        t.idleClosed = 1;
    }
}

// Lives on the stack of StartDesktopThread, so the new thread may touch it only until it posts the
// semaphore.
struct DesktopStart {
    sem_t started;
    int result;
};

void* DesktopThread(void* arg) {
    auto* start = static_cast<DesktopStart*>(arg);
    ThreadInfo* info = NewThreadInfo();
    if (!info) {
        std::fputs("DESKTOP: Init Thread Info error!\n", stderr);
        start->result = 0;
        sem_post(&start->started);
        return nullptr;
    }
    // The thread record and the queue must be in their globals before InitDesktopRecord, which
    // copies both into the desktop's window record.
    info->firstMainWin = __gui_hwnd_desktop;
    g_desktopThreadInfo = info;
    g_desktopQueue = info->queue;
    InitDesktopRecord();
    // Called directly because the message loop is not running yet. The session is thus set up
    // before StartDesktopThread returns to its caller.
    DesktopWinProc(__gui_hwnd_desktop, MSG_DT_STARTSESSION, 0, 0);
    PostMessage(__gui_hwnd_desktop, MSG_DT_REFRESHALL, 0, 0);
    // The result is written before the post. Once the starter wakes it destroys the semaphore and
    // its frame may go, so start is not used after this.
    start->result = 1;
    sem_post(&start->started);

    RegisterMouseMsgHook(__gui_hwnd_desktop, StampUserActivity);
    RegisterKeyMsgHook(__gui_hwnd_desktop, StampUserActivity);
    // Clears what an earlier run left behind and counts the idle time from the start of the loop.
    ResetDesktopTimers();
    ResetInputGate();
    Message msg;
    while (GetMessage(&msg, __gui_hwnd_desktop)) HandleDesktopMessage(msg);
    // Senders still waiting get an answer rather than waiting for ever.
    while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE))
        if (msg.sync) AnswerSyncMessage(msg.sync, -1);
    return nullptr;
}

}  // namespace

// A hundred ticks make a second, so tick 250 gives 2. After a wrap the value falls back towards 0,
// which is why CheckTimers also tests for now being less than a stamp.
uint32_t DesktopNowSeconds() { return g_tickCount.load(std::memory_order_relaxed) / 100; }

// Must run on the desktop thread itself, since pthread_self is stored as the owner.
void InitDesktopRecord() {
    MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
    desk->DataType = WINDOW_DATA_LIVE;
    desk->WinType = WINDOW_TYPE_DESKTOP;
    desk->MsgQueue = g_desktopQueue;
    desk->WinProc = DesktopWinProc;
    desk->OwnerThread = pthread_self();
    desk->ThreadRec = g_desktopThreadInfo;
    desk->Font = nullptr;
    desk->Caption = g_desktopCaption;
    desk->GlobalClip = &g_desktopClipInfo;
    desk->MainWin = desk;
    // The desktop holds no menu slot: slot 0 belongs to a real screen.
    desk->MenuSlot = -1;
}

// The timers are checked before the message is handled. Input that arrives just as the timeout
// ends can therefore close the screens first and then, through StampUserActivity, bring them back.
void HandleDesktopMessage(const Message& msg) {
    g_messagesHandled.fetch_add(1, std::memory_order_relaxed);
    CheckTimers();
    CheckHeldInputAge();
    // Input waits for its turn; one sent from another thread is routed at
    // once (its sender waits for the answer).
    if (!msg.sync && IsGatedInput(msg.message)) {
        // Held input reaches DesktopWinProc later, through RouteHeldInput, when
        // MSG_DT_INPUTSETTLED comes. Both early returns are limited to messages without a waiting
        // sender, so no sender misses its answer.
        GateDesktopInput(msg);
        return;
    }
    if (!msg.sync && msg.message == MSG_DT_INPUTSETTLED) {
        RouteHeldInput();
        return;
    }
    const LRESULT result = DesktopWinProc(__gui_hwnd_desktop, msg.message, msg.wParam, msg.lParam);
    if (msg.sync) AnswerSyncMessage(msg.sync, result);
}

void ResetDesktopTimers() {
    DesktopTimers& t = g_desktopTimers;
    t.idleStamp = t.notifyStamp = DesktopNowSeconds();
    t.idleClosed = t.delayedNotifyDone = 0;
    t.otherOutputPending = 0;
}

// Settings 1 to 6 pick from the table: 3 gives 300 seconds. Anything else, such as 0 or 0xFFFF,
// gives -1 for no timeout.
int IdleTimeoutSeconds(int setting) {
    static constexpr int kSeconds[] = {60, 120, 300, 600, 1200, 1800};
    return setting >= 1 && setting <= 6 ? kSeconds[setting - 1] : -1;
}

// The screen mode is judged per output, but a running format, backup or upgrade holds off both.
// The result is exactly 0 or 1, and IdleCloseAllScreens compares it with 1.
int IsIdleTimeoutAllowed(int dispId) {
    const int mode = GetScreenModeEx(dispId);
    if (mode == SCREEN_MODE_PLAYBACK || mode == SCREEN_MODE_ZOOM || mode == SCREEN_MODE_GUIDE)
        return 0;
    if (g_screenServices.GetFormatState() == FORMAT_STATE_RUNNING || g_screenServices.GetBackupBusyFlag() == 1 ||
        g_screenServices.GetUpgradeBusyFlag() == 1)
        return 0;
    return 1;
}

// Serves as both the key and the mouse hook. It must return 0: a 1 would make RouteMouseMessage
// drop the event, and any other value than 0 keeps a key from its window.
int StampUserActivity(HWND, HWND, int, WPARAM, LPARAM) {
    DesktopTimers& t = g_desktopTimers;
    t.idleStamp = t.notifyStamp = DesktopNowSeconds();
    // The first input after an idle close puts an output back to live only if it is still in the
    // idle-return mode; one that has moved on since keeps its mode.
    if (t.idleClosed) {
        const int cur = GetCurDispDev(), other = OtherOutput();
        if (GetScreenModeEx(cur) == SCREEN_MODE_IDLE_RETURN) {
            SetScreenModeEx(SCREEN_MODE_LIVE, cur);
            PostMessage(GetTopFullScreenWindow(), MSG_ACTIVITYRESUMED, 0, 0);
        }
        if (GetScreenModeEx(other) == SCREEN_MODE_IDLE_RETURN) {
            PostMessage(GetOtherFullScreenWindow(cur), MSG_ACTIVITYRESUMED, 0, 0);
            SetScreenModeEx(SCREEN_MODE_LIVE, other);
        }
        t.idleClosed = 0;
    }
    t.delayedNotifyDone = 0;
    return 0;
}

// The top window, the modes and the other output's layout are read before the windows are closed
// and used afterwards, because closing can change them. Each output is judged separately, so one
// may close while the other stays as it is.
void IdleCloseAllScreens() {
    const int cur = GetCurDispDev(), other = OtherOutput();
    const HWND top = GetTopFullScreenWindow();
    // Output switching is off until the windows are closed, so that cur and other keep their
    // meaning. There must be no return before it is enabled again.
    EnableSwitchDispDev(0);
    const int otherLayout = GetOutputLayoutMode(other);
    g_desktopTimers.otherOutputPending = IsIdleTimeoutAllowed(other);
    const bool closeCurrent = IsIdleTimeoutAllowed(cur) == 1;
    const int mode = GetScreenModeEx(cur);
    const bool ptz = closeCurrent && mode == SCREEN_MODE_PTZ;
    const bool area = closeCurrent && IsAreaMode(mode);
    const bool otherArea = IsAreaMode(GetScreenModeEx(other));
    if (closeCurrent) {
        // A direct call will do here because this already runs on the desktop thread;
        // CloseAllWinsByChangeLang has to send the message instead.
        DesktopWinProc(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
        if (!ptz) InvalidateRect(top, nullptr, TRUE);
        if (IsCurrentOutputMain() && IsScreenWindow(top)) g_vgaTopMenuWindow = top;
    }
    EnableSwitchDispDev(1);
    if (closeCurrent) ClearMenuSlots(cur);
    if (g_desktopTimers.otherOutputPending) ClearMenuSlots(other);
    if (ptz) HidePtzHint();
    if (closeCurrent) {
        // The area editors need the preview started again, with the view and channel saved when
        // the editor was set up.
        if (area) g_enginePort.StartPreview(cur, g_screenServices.GetAreaSetupSavedView(), g_screenServices.GetAreaSetupSavedChannel());
        SetScreenModeEx(SCREEN_MODE_IDLE_RETURN, cur);
    }
    if (g_desktopTimers.otherOutputPending) {
        if (otherArea) g_enginePort.StartPreview(other, otherLayout, GetOutputPtzChannel(other));
        SetScreenModeEx(SCREEN_MODE_IDLE_RETURN, other);
    }
}

void StopOtherOutputPlayback(int dispId) {
    if (g_screenServices.IsPlaybackZoomed()) {
        g_screenServices.SetPlaybackZoomed(0);
        g_enginePort.ZoomOff(g_screenServices.GetPlaybackZoomTile(), dispId);
    }
    g_screenServices.StopPlayback(GetPlaybackBarWindowEx(dispId));
    ResetCurFullScreenChannel();
    SetPlaybackOrigin(0, nullptr, nullptr);
    g_enginePort.ShowOutputText(dispId, "", 0);
}

// Unlike the idle close, this asks no permission from IsIdleTimeoutAllowed and leaves both outputs
// in live mode, so the next input sends no MSG_ACTIVITYRESUMED on their account.
void CloseAllWinsByChangeLang() {
    const int cur = GetCurDispDev(), other = OtherOutput();
    const HWND top = GetTopFullScreenWindow();
    EnableSwitchDispDev(0);
    const int otherLayout = GetOutputLayoutMode(other);
    g_desktopTimers.otherOutputPending = 1;
    const int mode = GetScreenModeEx(cur);
    const bool ptz = mode == SCREEN_MODE_PTZ;
    const bool area = IsAreaMode(mode);
    if (GetScreenModeEx(other) == SCREEN_MODE_PLAYBACK) StopOtherOutputPlayback(other);
    // Read only after playback has been stopped, which may have changed the mode.
    const int otherMode = GetScreenModeEx(other);
    const bool otherBusy = IsAreaMode(otherMode) || otherMode == SCREEN_MODE_PLAYBACK;
    SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    if (!ptz) InvalidateRect(top, nullptr, TRUE);
    // The active window belongs to the desktop thread: it is set there.
    if (IsScreenWindow(top))
        SendMessage(__gui_hwnd_desktop, MSG_DT_SETTOPMENUWINDOW, reinterpret_cast<WPARAM>(top), 0);
    EnableSwitchDispDev(1);
    ClearMenuSlots(cur);
    ClearMenuSlots(other);
    if (ptz) HidePtzHint();
    if (area) g_enginePort.StartPreview(cur, g_screenServices.GetAreaSetupSavedView(), g_screenServices.GetAreaSetupSavedChannel());
    SetScreenModeEx(SCREEN_MODE_LIVE, cur);
    if (otherBusy) g_enginePort.StartPreview(other, otherLayout, g_screenServices.GetAreaSetupSavedChannel());
    SetScreenModeEx(SCREEN_MODE_LIVE, other);
}

// ---- Background picture ----

int GetDesktopConfigValue(const char* section, const char* key, char* buffer, int size) {
    return GetGuiEtcValue(section, key, buffer, size);
}

// The index in kNames is the code that ComputeBgPictureOrigin switches on, so both must keep the
// same order. A missing entry counts as "center" and gives 0; "none" or an unknown name gives -1,
// and StartSession then loads no picture.
int GetBgPicturePosition() {
    static constexpr const char* kNames[] = {"center",    "upleft",     "downleft",
                                             "upright",   "downright",  "upcenter",
                                             "downcenter", "vcenterleft", "vcenterright"};
    char value[21] = "center";
    if (GetDesktopConfigValue("bgpicture", "position", value, sizeof value) != ETC_OK)
        std::strcpy(value, "center");
    if (std::strcmp(value, "none") == 0) return -1;
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (std::strcmp(value, kNames[i]) == 0) return i;
    return -1;
}

// On a 1920 by 1080 screen an 800 by 600 picture is placed at 560, 240 for code 0 and at 1120, 480
// for code 4. A picture larger than the screen gets a negative origin when centred or aligned
// right or down.
void ComputeBgPictureOrigin(int code, int w, int h, int* x, int* y) {
    const int W = g_rcScr.right, H = g_rcScr.bottom;
    const int cx = (W - w) >> 1, cy = (H - h) >> 1;
    switch (code) {
    case 0: *x = cx; *y = cy; break;
    case 1: *x = 0; *y = 0; break;
    case 2: *x = 0; *y = H - h; break;
    case 3: *x = W - w; *y = 0; break;
    case 4: *x = W - w; *y = H - h; break;
    case 5: *x = cx; *y = 0; break;
    case 6: *x = cx; *y = H - h; break;
    case 7: *x = 0; *y = cy; break;
    case 8: *x = W - w; *y = cy; break;
    default: *x = 0; *y = 0; break;
    }
}

int LoadBgPicture() {
    UnloadBgPicture();
    char file[129];
    // The buffer has no initial value, so it is looked at only after the read has succeeded.
    if (GetDesktopConfigValue("bgpicture", "file", file, sizeof file) != ETC_OK || !file[0])
        return 0;
    if (LoadBitmapFromFile(HDC_SCREEN, &g_bgPicture, file) != ERR_BMP_OK) {
        // Drops whatever a failed load left in the record, so that failure always means an empty
        // bitmap.
        UnloadBgPicture();
        return 0;
    }
    return 1;
}

void UnloadBgPicture() {
    UnloadBitmap(&g_bgPicture);
    // LoadBgPicture and EndSession unload without asking whether a picture is there; the cleared
    // record keeps them from meeting stale pointers.
    g_bgPicture = Bitmap{};
}

// ---- Quit, start and stop ----

void RequestGuiQuit() {
    // Set before the quit is posted, so the main loop finds the request when it wakes. It stays
    // set even if there is no loop to tell.
    g_quitRequested = 1;
    const HWND mainLoop = GetPreviewWindow();
    if (!IsMainWindow(mainLoop) || PostQuitMessage(mainLoop) != 0)
        std::fputs("DESKTOP: no main loop to quit\n", stderr);
}

int IsGuiQuitRequested() { return g_quitRequested; }

void ClearGuiQuitRequest() { g_quitRequested = 0; }

int StartDesktopThread() {
    if (g_desktopRunning) return 1;
    // A close asked while the previous run stopped (the host window outlives
    // the desktop thread) is not this run's: it would end its wizard unseen.
    ClearGuiQuitRequest();
    DesktopStart start{};
    sem_init(&start.started, 0, 0);
    if (pthread_create(&g_desktopThread, nullptr, DesktopThread, &start) != 0) {
        sem_destroy(&start.started);
        return 0;
    }
    // sem_wait can return early when a signal interrupts it; leaving then would destroy a
    // semaphore and a result still in use.
    while (sem_wait(&start.started) != 0) {
    }
    sem_destroy(&start.started);
    if (!start.result) {
        // The thread has posted its failure and is returning; the join releases it, and a later
        // start can try again.
        pthread_join(g_desktopThread, nullptr);
        return 0;
    }
    g_desktopRunning = true;
    return 1;
}

void StopDesktopThread() {
    // The desktop thread cannot wait for its own end.
    if (!g_desktopRunning || pthread_equal(g_desktopThread, pthread_self())) return;
    // A notify message is never dropped for lack of room and waits for
    // nobody: a thread that has already ended leaves it unread.
    if (SendNotifyMessage(__gui_hwnd_desktop, MSG_DT_ENDSESSION, MSG_DT_QUITSTOP, 0) != 0 &&
        PostMessage(__gui_hwnd_desktop, MSG_DT_ENDSESSION, MSG_DT_QUITSTOP, 0) != 0)
        std::fputs("DESKTOP: cannot end the desktop session\n", stderr);
    // The queue, the procedure and the thread record are in use until the thread ends, so they are
    // taken down only after the join.
    pthread_join(g_desktopThread, nullptr);
    g_desktopRunning = false;
    MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
    ThreadInfo* info = g_desktopThreadInfo;
    desk->MsgQueue = nullptr;
    desk->WinProc = nullptr;
    g_desktopQueue = nullptr;
    g_desktopThreadInfo = nullptr;
    FreeThreadInfo(info);
    ResetInputGate();
    ClearGuiQuitRequest();
}
