// The soak's screen tour: now and then, while the live view is alone on top
// in its live screen (where its popup menu opens), the driver opens one of
// the screens a user reaches through the main, settings and maintenance
// menus, as the menu's button does (after the live view's login), or gives
// the live view one of its popup menu's commands, and the random input that
// follows goes to what opened.
// Random clicks alone seldom get that deep: a menu's screens open two or
// three clicks down, and Escape or a stray click closes them again first.
//
// The live view's window procedure is wrapped (once per start of the
// interface) so that the opener runs on the GUI thread, inside the live
// view's message loop, as the popup menu's "main menu" command runs there.
// The same wrap lists, on the GUI thread, the controls of the window on top
// for the driver (SoakListControls): the driver's thread reads no window;
// and it watches what becomes of the live view's right presses
// (SoakRightClicksSeen).
#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>

#include "alarm_exception_dialog.h"
#include "app_messages.h"
#include "alarm_handle_sheet.h"
#include "alarm_output_dialog.h"
#include "alarm_settings_sheet.h"
#include "alarm_source_dialog.h"
#include "analog_group_dialog.h"
#include "atm_set_dialog.h"
#include "camera_source_dialog.h"
#include "channel_seq_dialog.h"
#include "default_set_dialog.h"
#include "device_file_dialog.h"
#include "every_record_file.h"
#include "disk_manager.h"
#include "display_set_sheet.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "exception_set_dialog.h"
#include "hdd_set_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "help_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "lang_select_dialog.h"
#include "live_restart.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "manual_record_dialog.h"
#include "name_entry_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "output_state.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "playback_state.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_dialog.h"
#include "soak.h"
#include "start_guide.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "video_adjust_panel.h"
#include "window.h"
#include "window_dialogs.h"
#include "window_paint.h"

namespace {

// The soak's own messages to the live view: wParam the tour's screen; a
// request for the list of the top window's controls.
constexpr int MSG_SOAK_OPEN_SCREEN = MSG_USER + 0x3F0;
constexpr int MSG_SOAK_LIST_CONTROLS = MSG_USER + 0x3F1;
constexpr int MSG_SOAK_STRAND = MSG_USER + 0x3F2;
// --hang-after: the GUI thread waits for the desktop; the desktop's send
// to the live view that never comes back.
constexpr int MSG_SOAK_DEADLOCK = MSG_USER + 0x3F3;
constexpr int MSG_SOAK_FROM_THE_DESKTOP = MSG_USER + 0x3F4;

// The maintenance menu's "configuration" button.
int OpenConfigurationFiles(HWND owner) {
    SetDevFilesMode(DEV_FILES_CONFIG);
    return OpenDeviceFileDialog(owner);
}

// The result lists as their search buttons open them, after a search over
// every channel and type that found the engine's files and log entries: the
// clicks seldom fill a search screen's fields well enough to find anything.
int OpenFoundRecordFiles(HWND owner) {
    const int files = SearchEveryRecordFile();
    if (files <= 0) return -1;
    SetPlayFileCount(files);
    return OpenSearchResultDialog(owner);
}

int OpenFoundLogEntries(HWND owner) {
    LogSearchResult* result = GetLogSearchResult();
    EngineFindRecordFiles(0, 0, 0, INT32_MAX, result);
    return result->count > 0 ? OpenLogResultDialog(owner) : -1;
}

// The disk manager's "set" button with one disk checked: the settings of
// a listed disk, each in turn (random clicks seldom check exactly one).
int OpenDiskSettings(HWND owner) {
    static int next = 0;
    const int count = ReloadDiskTable();
    if (count <= 0) return -1;
    SetChosenDiskRow(next++ % count);
    const int result = OpenHddSetDialog(owner);
    // As the disk manager's close leaves it: no list, no row.
    ResetDiskManagerState();
    return result;
}

struct TourScreen {
    const char* name;
    int (*open)(HWND owner);
    int command = 0;  // else a command of the live view's popup menu, sent as the menu sends it
};

// The live view's popup commands, the menus themselves and the screens
// their buttons open, every screen family among them, and the screens those
// open that clicks seldom reach; the rest is left to the clicks.
constexpr TourScreen kScreens[] = {
    {"instant playback", nullptr, 4355},
    {"PTZ control", nullptr, 4356},
    {"zoom", nullptr, 4357},
    {"sequence", nullptr, 4359},
    {"start-up wizard", OpenStartGuideDialog},
    {"language page", OpenLangSelectDialog},
    {"image adjust", OpenVideoAdjustDialog},
    {"main menu", OpenMainMenu},
    {"settings menu", OpenSystemMenu},
    {"maintenance menu", OpenMaintainMenu},
    {"login", OpenLoginDialog},
    {"shutdown", OpenShutdownDialog},
    {"manual record", OpenManualRecordDialog},
    {"record search", OpenRecordSearchDialog},
    {"record search results", OpenSearchResultDialog},
    {"found record files", OpenFoundRecordFiles},
    {"event search", OpenEventSearchDialog},
    {"event results", OpenEventResultDialog},
    {"found log entries", OpenFoundLogEntries},
    {"alarm output", OpenAlarmOutputDialog},
    {"disk manager", OpenDiskManagerDialog},
    {"disk settings", OpenDiskSettings},
    {"backup name", OpenNameEntryDialog},
    {"network disks", OpenNetHddDialog},
    {"help", OpenHelpDialog},
    {"display settings", OpenDisplaySetDialog},
    {"picture settings", OpenPictureSetDialog},
    {"camera list", OpenCameraSourceDialog},
    {"network camera search", OpenIpcSearchDialog},
    {"IP channel", OpenIpChannelEditDialog},
    {"record settings", OpenRecordSetDialog},
    {"network settings", OpenNetSetDialog},
    {"NTP", OpenNtpDialog},
    {"host and ports", OpenHostDialog},
    {"DDNS", OpenDdnsDialog},
    {"PPPoE", OpenPppoeDialog},
    {"alarm settings", OpenAlarmSourceDialog},
    {"alarm handling", OpenAlarmHandleDialog},
    {"alarm inputs", OpenAlarmSettingsSheet},
    {"alarm exceptions", OpenAlarmExceptionDialog},
    {"ATM", OpenAtmSetDialog},
    {"PTZ settings", OpenPtzSetDialog},
    {"serial port", OpenRs232SetDialog},
    {"live-view output", OpenPreviewSetDialog},
    {"channel sequence", OpenChannelSeqDialog},
    {"analog channel group", OpenAnalogGroupDialog},
    {"exception settings", OpenExceptionSetDialog},
    {"user accounts", OpenUserSetDialog},
    {"user edit", OpenUserEditDialog},
    {"channel rights", OpenChanRightDialog},
    {"user rights", OpenRightSetDialog},
    {"password change", OpenEditPasswordDialog},
    {"upgrade", OpenSysUpdateDialog},
    {"log search", OpenLogSearchDialog},
    {"restore defaults", OpenDefaultSetDialog},
    {"configuration files", OpenConfigurationFiles},
    {"system information", OpenSystemInfoDialog},
};

std::atomic<WNDPROC> g_liveViewProc{nullptr};

// The last list of controls the GUI thread made, and for which request (a
// late answer to an earlier one that timed out is not taken for the next).
struct ControlList {
    std::mutex lock;
    std::condition_variable made;
    WPARAM asked = 0, answered = 0;
    std::vector<SoakControl> controls;
    bool nothingOnTop = false;
    bool liveViewOnTop = false;
    std::string windows;  // with nothing on top: the main windows there are
};
ControlList g_controlList;

// The live view's right presses and what became of the popup each opened
// (SoakRightClicksSeen): `seen` is read by the driver under the lock; the
// rest is the GUI thread's.
struct RightClickWatch {
    std::mutex lock;
    SoakRightClicks seen;
    bool pressing = false;  // inside the live view's handling of a watched press
    bool pending = false;   // a watched press whose release has not come
    bool opened = false;    // that press opened a popup
    std::string commands;   // chosen since that press
    std::deque<std::string> given;  // the last keys, buttons and commands (under the lock)
    // Since the soak first reached this start's live view (under the lock).
    std::chrono::steady_clock::time_point startSeen;
    int wizards = 0;
};
RightClickWatch g_rightClicks;

// A control takes input when it and every window above it is enabled.
bool TakesInput(HWND control) {
    for (HWND w = control; w && w != HWND_INVALID; w = GetParent(w)) {
        if (!IsWindowEnabled(w)) return false;
        if (IsMainWindow(w)) return true;
    }
    return false;
}

// The visible controls of the window and of the controls in it, depth
// first, with their rectangles on the screen cut to the main window's.
void ListControls(HWND window, const Rect& within, std::vector<SoakControl>* out) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        if (!IsWindowVisible(child)) continue;
        Rect rc{};
        GetWindowRect(child, &rc);
        int x = 0, y = 0;
        WindowToScreen(child, &x, &y);
        SoakControl c{};
        c.left = std::max(x, within.left);
        c.top = std::max(y, within.top);
        c.right = std::min(x + rc.right - rc.left, within.right);
        c.bottom = std::min(y + rc.bottom - rc.top, within.bottom);
        const char* name = GetClassName(child);
        c.className = name ? name : "";
        c.style = GetWindowStyle(child);
        c.id = child->ID;
        if (c.right - c.left >= 4 && c.bottom - c.top >= 4 && TakesInput(child)) out->push_back(c);
        ListControls(child, within, out);
    }
}

bool Usable(HWND w) { return w && w != HWND_INVALID && IsMainWindow(w); }

// The main window under w in the z-order of the current output (the
// topmost ones first; from the top for nullptr), past the layers the walk
// hands out among them: a walk that ended at an open drop-down's list saw
// none of the screens under it, and took the live view for alone while a
// screen with an open drop-down stood over it. nullptr after the last.
HWND NextMainWindow(HWND w) {
    for (w = GetNextMainWindow(w); w && w != HWND_INVALID; w = GetNextMainWindow(w))
        if (IsMainWindow(w)) return w;
    return nullptr;
}

// The active main window; when none is active (a click outside a screen
// leaves none), the highest visible one that takes input.
HWND WindowOnTop() {
    const HWND active = GetActiveWindow();
    if (Usable(active)) return active;
    for (HWND w = NextMainWindow(nullptr); w; w = NextMainWindow(w))
        if (IsWindowVisible(w) && IsWindowEnabled(w)) return w;
    return nullptr;
}

// The main windows from the top, for the report of an interface that takes
// no input: each one's caption, shown or hidden, enabled or disabled.
std::string DescribeMainWindows() {
    std::string text;
    for (HWND w = NextMainWindow(nullptr); w; w = NextMainWindow(w)) {
        const char* caption = GetWindowCaption(w);
        if (!text.empty()) text += ", ";
        text += std::string("'") + (caption ? caption : "") + "' " + (IsWindowVisible(w) ? "shown" : "hidden") +
                (IsWindowEnabled(w) ? "" : " disabled");
    }
    return text;
}

// Where the live view's right press opens its popup: its live screen, with
// no picture editor over it.
bool LivePopupOpensHere() {
    return GetScreenMode() == SCREEN_MODE_LIVE && !(GetCurDispDev() == GetMainDispDev() && GetPicEditActive());
}

// Where the live view is: its output, screen mode, and whether it is shown,
// enabled and active.
std::string DescribeLiveView() {
    const HWND live = GetPreviewWindow();
    if (!live || live == HWND_INVALID) return "no live view";
    return "the live view on output " + std::to_string(GetCurDispDev()) + " (main " +
           std::to_string(GetMainDispDev()) + "), screen mode " + std::to_string(GetScreenMode()) +
           (IsWindowVisible(live) ? ", shown" : ", hidden") + (IsWindowEnabled(live) ? "" : ", disabled") +
           (GetActiveWindow() == live ? ", active" : "");
}

// The live view active and enabled in its live screen with no other main
// window shown: a right click anywhere lands on it and opens its popup (a
// screen of the other output's window may leave it active under that
// screen, and a modeless one, the PTZ control's menu or a hint box, under a
// screen of its own output).
bool LiveViewAlone(HWND top) {
    const HWND live = GetPreviewWindow();
    if (top == nullptr || top != live || !IsWindowEnabled(live) || !LivePopupOpensHere()) return false;
    for (HWND w = NextMainWindow(nullptr); w; w = NextMainWindow(w))
        if (w != live && IsWindowVisible(w)) return false;
    return true;
}

void MakeControlList(WPARAM request, bool describeAlways) {
    std::vector<SoakControl> controls;
    const HWND top = WindowOnTop();
    Rect within{};
    if (top && GetWindowRect(top, &within)) {
        within.left = std::max(within.left, 0);
        within.top = std::max(within.top, 0);
        within.right = std::min(within.right, g_rcScr.right);
        within.bottom = std::min(within.bottom, g_rcScr.bottom);
        ListControls(top, within, &controls);
    }
    // Read before the list's lock is taken: the walk asks the desktop, and
    // what another thread sends this one meanwhile runs inside that wait (a
    // start-up's wizard with its loop), which must not hold the lock the
    // driver takes to read the answer.
    const bool liveViewAlone = LiveViewAlone(top);
    std::string windows = top == nullptr || describeAlways ? DescribeMainWindows() : std::string();
    if (describeAlways) windows += "; " + DescribeLiveView();
    std::lock_guard hold(g_controlList.lock);
    g_controlList.controls = std::move(controls);
    g_controlList.nothingOnTop = top == nullptr;
    g_controlList.liveViewOnTop = liveViewAlone;
    {
        std::lock_guard watch(g_rightClicks.lock);
        g_rightClicks.seen.listedOutput = GetCurDispDev();
        g_rightClicks.seen.resolutionWaits = GetResolutionPending() != 0;
        g_rightClicks.seen.resolutionAsked = GetResolutionConfirmWindow() != HWND_INVALID;
    }
    g_controlList.windows = std::move(windows);
    g_controlList.answered = request;
    g_controlList.made.notify_all();
}

// The fault of --strand-after: the screens closed as the power key closes
// them, round after round (a close may raise a question, the input goes
// on), and with the live view alone on top it is disabled, which leaves no
// window active: the state a close in the wrong order once left.
void Strand(HWND live, WPARAM round) {
    constexpr WPARAM kRounds = 50;
    if ((WindowOnTop() != live || IsModalDialogOpen()) && round < kRounds) {
        PowerKeyCloseAll();
        PostMessage(live, MSG_SOAK_STRAND, round + 1, 0);
        return;
    }
    EnableWindow(live, FALSE);
}

// The deadlock of --hang-after. The GUI thread hooks the desktop's routing
// of keys and buttons, says so to the driver and waits; the next input the
// desktop routes runs the hook on the desktop thread, which sends the live
// view a message and would end the wait when the send came back.
struct Deadlock {
    std::mutex lock;
    std::condition_variable changed;
    bool armed = false;
    bool sent = false;
    std::atomic<HWND> live{nullptr};
    std::atomic<bool> sending{false};
    MSGHOOK keyHook = nullptr;
    MSGHOOK mouseHook = nullptr;
};
Deadlock g_deadlock;

int DeadlockKeyHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    SoakSendFromTheDesktop();
    return g_deadlock.keyHook ? g_deadlock.keyHook(hookWindow, target, message, wParam, lParam) : 0;
}

int DeadlockMouseHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    SoakSendFromTheDesktop();
    return g_deadlock.mouseHook ? g_deadlock.mouseHook(hookWindow, target, message, wParam, lParam) : 0;
}

void HoldForTheDesktop(HWND live) {
    g_deadlock.live = live;
    g_deadlock.keyHook = RegisterKeyMsgHook(__gui_hwnd_desktop, DeadlockKeyHook);
    g_deadlock.mouseHook = RegisterMouseMsgHook(__gui_hwnd_desktop, DeadlockMouseHook);
    {
        std::lock_guard hold(g_deadlock.lock);
        g_deadlock.armed = true;
    }
    g_deadlock.changed.notify_all();
    SoakWaitForTheDesktopsSend();
}

// Watches the right button's messages to the live view, around the live
// view's own handling of them: whether a press opens a popup, and what the
// live view is told to do before the release comes.
// What the live view was given, for a failed check's report: keys, right
// buttons, commands and the wizard's start, with the screen mode then.
void NoteGiven(int message, WPARAM wParam) {
    const char* what = message == MSG_KEYDOWN         ? "key "
                       : message == MSG_RBUTTONDOWN   ? "right press"
                       : message == MSG_RBUTTONUP     ? "right release"
                       : message == MSG_COMMAND       ? "command "
                       : message == MSG_START_GUIDE   ? "wizard"
                       : message == MSG_INITMENUPOPUP ? "popup"
                       : message == MSG_MENU_TRACKING_ENDED ? "popup ended"
                                                            : nullptr;
    if (!what) return;
    std::string note = what;
    if (message == MSG_KEYDOWN || message == MSG_COMMAND) note += std::to_string(wParam & 0xFFFF);
    note += " (mode " + std::to_string(GetScreenMode());
    std::lock_guard hold(g_rightClicks.lock);
    if (message == MSG_START_GUIDE) {
        ++g_rightClicks.seen.starts;
        const auto since = std::chrono::steady_clock::now() - g_rightClicks.startSeen;
        note += ", the start's wizard message " + std::to_string(++g_rightClicks.wizards) + ", " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
                " ms after the start was first seen";
    }
    note += ")";
    std::deque<std::string>& given = g_rightClicks.given;
    given.push_back(std::move(note));
    if (given.size() > 16) given.pop_front();
}

LRESULT WatchRightButton(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    RightClickWatch& w = g_rightClicks;
    NoteGiven(message, wParam);
    switch (message) {
    case MSG_RBUTTONDOWN: {
        if (!LivePopupOpensHere()) break;
        w.pending = true;
        w.opened = false;
        w.commands.clear();
        {
            std::lock_guard hold(w.lock);
            ++w.seen.presses;
        }
        w.pressing = true;
        const LRESULT result = g_liveViewProc.load()(hwnd, message, wParam, lParam);
        w.pressing = false;
        return result;
    }
    case MSG_INITMENUPOPUP:
    case MSG_MENU_TRACKING_ENDED: {
        std::lock_guard hold(w.lock);
        w.seen.popupOpen = message == MSG_INITMENUPOPUP;
        if (w.pressing && message == MSG_INITMENUPOPUP) w.opened = true;
        break;
    }
    case MSG_COMMAND:
        // A popup's choice comes with no control.
        if (w.pending && lParam == 0) {
            if (!w.commands.empty()) w.commands += ", ";
            w.commands += std::to_string(wParam & 0xFFFF);
        }
        break;
    case MSG_RBUTTONUP:
        if (!w.pending) break;
        w.pending = false;
        {
            std::lock_guard hold(w.lock);
            w.seen.releases = w.seen.presses;
            w.seen.popupOpened = w.opened;
            w.seen.commands = w.commands;
        }
        break;
    default: break;
    }
    return g_liveViewProc.load()(hwnd, message, wParam, lParam);
}

// One of the tour's screens opened, or the live view given one of its popup
// menu's commands, as the user does it: only where the live view's popup
// opens, the live view alone on top in its live screen, and none of the
// tour's screens open. Anywhere else a user has no such menu. A screen
// opened over a PTZ panel or a playback (the login's live screen set under
// them), or a zoom over either, was a state no user reaches; and after an
// output switch a screen hosted by the other output's window leaves the live
// view enabled and active under it, where a screen opened would run inside
// the other's loop with the other still taking input.
void OpenTourScreen(HWND live, WPARAM index) {
    static int screensOpen = 0;
    if (index >= std::size(kScreens) || screensOpen != 0 || !LiveViewAlone(WindowOnTop())) return;
    const TourScreen& screen = kScreens[index];
    if (screen.command != 0) {
        // As the popup gives it: to the live view, which takes it in turn.
        WatchRightButton(live, MSG_COMMAND, static_cast<WPARAM>(screen.command), 0);
        return;
    }
    if (!RequireLogin(live)) return;
    ++screensOpen;
    screen.open(live);
    --screensOpen;
}

LRESULT TourLiveViewProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_SOAK_OPEN_SCREEN) {
        OpenTourScreen(hwnd, wParam);
        return 0;
    }
    if (message == MSG_SOAK_LIST_CONTROLS) {
        MakeControlList(wParam, lParam != 0);
        return 0;
    }
    if (message == MSG_SOAK_STRAND) {
        Strand(hwnd, wParam);
        return 0;
    }
    if (message == MSG_SOAK_DEADLOCK) {
        HoldForTheDesktop(hwnd);
        return 0;
    }
    return WatchRightButton(hwnd, message, wParam, lParam);
}

// Posts one of the soak's messages to the live view, wrapping the live
// view's procedure first (every start of the interface makes a new one).
bool PostToLiveView(HWND live, int message, WPARAM wParam, LPARAM lParam = 0) {
    const WNDPROC proc = GetWindowCallbackProc(live);
    if (!proc) return false;
    if (proc != TourLiveViewProc) {
        // A new start's live view: no popup of the last one is open.
        {
            std::lock_guard hold(g_rightClicks.lock);
            g_rightClicks.seen.popupOpen = false;
            g_rightClicks.startSeen = std::chrono::steady_clock::now();
            g_rightClicks.wizards = 0;
        }
        g_liveViewProc.store(proc);
        SetWindowCallbackProc(live, TourLiveViewProc);
    }
    return PostMessage(live, message, wParam, lParam) == 0;
}

}  // namespace

size_t SoakTourScreens() { return std::size(kScreens); }

const char* SoakTourScreenName(size_t index) {
    return index < std::size(kScreens) ? kScreens[index].name : "";
}

bool SoakOpenTourScreen(size_t index) {
    const HWND live = GetPreviewWindow();
    // A modal screen over the live view disables it, as its owner.
    if (index >= std::size(kScreens) || !live || live == HWND_INVALID || !IsWindowEnabled(live))
        return false;
    return PostToLiveView(live, MSG_SOAK_OPEN_SCREEN, static_cast<WPARAM>(index));
}

bool SoakStrandLiveView() {
    const HWND live = GetPreviewWindow();
    return live && live != HWND_INVALID && PostToLiveView(live, MSG_SOAK_STRAND, 0);
}

bool SoakDeadlockWithTheDesktop() {
    const HWND live = GetPreviewWindow();
    if (!live || live == HWND_INVALID || !PostToLiveView(live, MSG_SOAK_DEADLOCK, 0)) return false;
    std::unique_lock hold(g_deadlock.lock);
    return g_deadlock.changed.wait_for(hold, std::chrono::seconds(kSoakChangeSeconds),
                                       [] { return g_deadlock.armed; });
}

__attribute__((noinline)) void SoakWaitForTheDesktopsSend() {
    std::unique_lock hold(g_deadlock.lock);
    g_deadlock.changed.wait(hold, [] { return g_deadlock.sent; });
}

__attribute__((noinline)) void SoakSendFromTheDesktop() {
    if (g_deadlock.sending.exchange(true)) return;
    SendMessage(g_deadlock.live, MSG_SOAK_FROM_THE_DESKTOP, 0, 0);
    {
        std::lock_guard hold(g_deadlock.lock);
        g_deadlock.sent = true;
    }
    g_deadlock.changed.notify_all();
}

bool SoakLiveViewMade() {
    const HWND live = GetPreviewWindow();
    return live && live != HWND_INVALID;
}

bool SoakListControls(std::vector<SoakControl>* controls, bool* nothingOnTop, std::chrono::milliseconds most,
                      std::string* windows, bool* liveViewOnTop, bool describeAlways) {
    const HWND live = GetPreviewWindow();
    if (!live || live == HWND_INVALID) return false;
    std::unique_lock hold(g_controlList.lock);
    const WPARAM request = ++g_controlList.asked;
    hold.unlock();
    if (!PostToLiveView(live, MSG_SOAK_LIST_CONTROLS, request, describeAlways ? 1 : 0)) return false;
    hold.lock();
    if (!g_controlList.made.wait_for(hold, most, [request] { return g_controlList.answered == request; }))
        return false;
    *controls = g_controlList.controls;
    *nothingOnTop = g_controlList.nothingOnTop;
    if (windows) *windows = g_controlList.windows;
    if (liveViewOnTop) *liveViewOnTop = g_controlList.liveViewOnTop;
    return true;
}

SoakRightClicks SoakRightClicksSeen() {
    std::lock_guard hold(g_rightClicks.lock);
    SoakRightClicks seen = g_rightClicks.seen;
    for (const std::string& note : g_rightClicks.given) seen.given += (seen.given.empty() ? "" : ", ") + note;
    return seen;
}
