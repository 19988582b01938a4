// The application's start-up (see app_startup.h): the records read before
// the live-view window exists, and the one-shot thread that decides between
// the start-up wizard and ordinary operation.
#include "app_startup.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app_messages.h"
#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "process_end.h"
#include "time_zones.h"
#include "window.h"

// Brings the application from stored records to a running interface. AppStartup fills the shared
// records, logs the administrator in and applies the settings; later a detached thread, or
// RunRestartStartup after a restart, asks the engine whether the wizard is due and otherwise
// starts the input helpers and raises the ready flag. g_startupLock guards both the count of
// running start-up threads and the list of helpers, which the shutdown functions use to wait for
// threads and close windows.
PreviewStartupOps g_previewStartupOps = {GBIMEWindow, SKBWindow, SendMessage};

// Only the start-up thread and StartInputHelpers go through these slots; RunRestartStartup and
// StopInputHelpers call PostMessage and SendMessage directly, so a replaced slot does not change
// them.
void ResetPreviewStartupOps() { g_previewStartupOps = {GBIMEWindow, SKBWindow, SendMessage}; }

namespace {

// The pictures of the device file browser's rows, read once and kept.
constexpr char kSearchResultSection[] = "searchresult";
Bitmap g_fileBitmaps[3] = {};

std::mutex g_startupLock;
std::condition_variable& g_startupEnded = NeverDestroyed<std::condition_variable>();
int g_startupRunning = 0;

// The input helpers started, with their generations (a handle alone could
// name a later window at the same address). Under g_startupLock.
struct StartedHelper {
    HWND hwnd;
    uint32_t generation;
};
std::vector<StartedHelper>& g_inputHelpers = NeverDestroyed<std::vector<StartedHelper>>();
constexpr int kHelperEndWaitMs = 2000;

void RememberHelper(HWND hwnd) {
    if (!hwnd || hwnd == HWND_INVALID) return;  // failed, or started before
    std::lock_guard lock(g_startupLock);
    g_inputHelpers.push_back({hwnd, GetWindowGeneration(hwnd)});
}

// The records are outside data: a field the engine filled to its end has no
// terminator, so the name and password travel in terminated copies.
template <size_t N>
void CopyField(char (&out)[N + 1], const char (&field)[N]) {
    // Copies all N bytes whatever they hold, then ends the text at index N, the extra byte of out;
    // a shorter name keeps its own earlier terminator.
    std::memcpy(out, field, N);
    out[N] = '\0';
}

// The administrator's login, stored for both outputs; false when refused.
bool LoginAdministrator() {
    const UserRow& admin = GetUserConfig()->rows[0];
    char name[USER_NAME_LEN + 1], password[USER_PASSWORD_LEN + 1];
    CopyField<USER_NAME_LEN>(name, admin.name);
    CopyField<USER_PASSWORD_LEN>(password, admin.password);
    int loginId = 0;
    const int result = EngineLogin(name, password, 0, 0, 0, &loginId, 0);
    // Wipes the stack copy on success and failure alike; a plain memset here could be optimized
    // away because the array is not read again.
    explicit_bzero(password, sizeof password);
    if (result != 0) {
        std::fprintf(stderr, "MISC: Login of the administrator failed (%d)!\n", result);
        return false;
    }
    SetUserLoginEx(GetMainDispDev(), 0, loginId);
    SetUserLoginEx(GetCvbsDispDev(), 0, loginId);
    return true;
}

void ReadStoredLayouts() {
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
        // Zeroed for each output, so a read that fills nothing yields layout code 0 and not the
        // previous output's layout.
        PreviewConfig config{};
        EngineGetPreviewConfig(output, &config);
        SetPreviewLayoutEx(output, LayoutCodeToId(config.layout));
    }
}

void ReadDeviceRecords() {
    DeviceAbility* ability = GetDeviceAbility();
    std::memset(ability, 0, sizeof *ability);
    // A failed read may have filled part of the record, so it is cleared again and later readers
    // see zero counts.
    if (EngineGetAbility(ability) != 0) std::memset(ability, 0, sizeof *ability);
    UserConfig* users = GetUserConfig();
    std::memset(users, 0, sizeof *users);
    EngineGetUserConfig(users);
}

// Notifies while holding the lock, so a waiter in WaitPreviewStartupEnd cannot miss the change
// between testing the count and going to sleep.
void EndStartupThread() {
    std::lock_guard lock(g_startupLock);
    --g_startupRunning;
    g_startupEnded.notify_all();
}

}  // namespace

int GetAppEtcValue(const char* section, const char* key, char* buffer, int length) {
    if (!buffer || length < 1) return -1;
    return GetGuiEtcValue(section, key, buffer, length);
}

// The order matters: the login needs the user rows that ReadDeviceRecords fetches, and a refused
// login returns before the device configuration, layouts, pictures and time zone are touched.
int AppStartup() {
    char fontName[80];
    GetAppEtcValue("rawbitmapfonts", "name0", fontName, sizeof fontName - 1);
    ReadDeviceRecords();
    if (!LoginAdministrator()) return 0;
    DeviceConfig* config = GetDeviceConfig();
    std::memset(config, 0, sizeof *config);
    EngineGetDeviceConfig(config);
    SetDateFormat(config->dateFormat);
    SetMouseParams(config->mouseScale, config->mouseThreshold);
    ReadStoredLayouts();
    static constexpr const char* kFileBitmapKeys[] = {"file_bmp", "folder_bmp", "foldback_bmp"};
    for (int i = 0; i < 3; ++i) GetBmpInfo(kSearchResultSection, kFileBitmapKeys[i], &g_fileBitmaps[i]);
    SystemTimeRecord now{};
    EngineGetSystemTime(&now);
    SelectTimeZone(now);
    return 1;
}

namespace {

bool WizardDue() {
    // Starts at zero, so if the engine fills nothing in, the wizard is not due and ordinary
    // operation starts.
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
    return wizard.startWizard != 0;
}

// Ordinary operation, without the wizard.
void StartWithoutWizard() {
    NotifyLiveViewResume();
    StartInputHelpers();
    SetGuiReady(1);
}

}  // namespace

void* PreviewStartupThread(void* /*argument*/) {
    if (WizardDue())
        g_previewStartupOps.sendMessage(GetPreviewWindow(), MSG_START_GUIDE, 0, 0);
    else
        StartWithoutWizard();
    // Comes last because waiters take a zero count to mean that this thread no longer uses the
    // window system.
    EndStartupThread();
    return nullptr;
}

// Does not touch the running count, since no start-up thread is involved.
void RunRestartStartup(HWND live) {
    if (WizardDue())
        PostMessage(live, MSG_START_GUIDE, 0, 0);
    else
        StartWithoutWizard();
}

void StartInputHelpers() {
    const HWND ime = g_previewStartupOps.startIme(__gui_hwnd_desktop);
    if (ime == HWND_INVALID) std::fputs("initMenuMain::GBIMEWindow error\n", stdout);
    // Called for failures too, as RememberHelper drops null and invalid handles; a failed first
    // helper does not keep the second from starting.
    RememberHelper(ime);
    const HWND skb = g_previewStartupOps.startSkb(__gui_hwnd_desktop);
    if (skb == HWND_INVALID) std::fputs("initMenuMain::SKBWindow error\n", stdout);
    RememberHelper(skb);
}

void StopInputHelpers() {
    std::vector<StartedHelper> helpers;
    {
        std::lock_guard lock(g_startupLock);
        // Empties the shared list under the lock and works on the local copy, so no lock is held
        // while the windows handle MSG_CLOSE, and a second call finds nothing to close.
        helpers.swap(g_inputHelpers);
    }
    for (const StartedHelper& h : helpers)
        if (GetWindowGeneration(h.hwnd) == h.generation) SendMessage(h.hwnd, MSG_CLOSE, 0, 0);
    // Each thread lets its window go when its loop has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHelperEndWaitMs);
    // One deadline covers all helpers: if the first takes 1500 ms to go, 500 ms remain for the
    // second.
    for (const StartedHelper& h : helpers)
        while (GetWindowGeneration(h.hwnd) == h.generation && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StartPreviewStartupThread() {
    {
        std::lock_guard lock(g_startupLock);
        // Counted before the thread exists, so a caller that asks right away already sees it, and
        // a quick thread cannot take the count below zero.
        ++g_startupRunning;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A detached thread cannot be joined; its end shows only in g_startupRunning.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    if (pthread_create(&thread, &attr, PreviewStartupThread, nullptr) != 0) {
        std::fputs("The start-up thread did not start!\n", stderr);
        // The thread function never runs in this case, so its count is taken back here, or waiters
        // would run into their timeout.
        EndStartupThread();
    }
    pthread_attr_destroy(&attr);
}

int GetPreviewStartupRunning() {
    std::lock_guard lock(g_startupLock);
    return g_startupRunning;
}

bool WaitPreviewStartupEnd(int timeoutMs) {
    std::unique_lock lock(g_startupLock);
    // Gives up the lock while it sleeps, so EndStartupThread can lower the count; returns true at
    // once when the count is already 0.
    return g_startupEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [] { return g_startupRunning == 0; });
}
