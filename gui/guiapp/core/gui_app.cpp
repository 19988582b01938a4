// The application entry and start-up.
#include "gui_app.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "graphics/host_window.h"
#include "window.h"

#include "gui_engine.h"
#include "gui_state.h"

int AppStartup() {
    EngineGetAbility(GetDeviceAbility());
    UserConfig* users = GetUserConfig();
    EngineGetUserConfig(users);
    int loginId = 0;
    const UserRow& admin = users->rows[0];
    if (EngineLogin(admin.name, admin.password, 0, 0, 0, &loginId, 0) != 0) {
        std::fprintf(stderr, "MISC: Login of the administrator failed!\n");
        return -1;
    }
    SetCurUserLogin(0, loginId);
    DeviceConfig* config = GetDeviceConfig();
    EngineGetDeviceConfig(config);
    SetDateFormat(config->dateFormat);
    return 0;
}

namespace {

// Closing the host window asks the first thread to stop the window system;
// the host-window thread itself only raises the flag (the stop joins it).
std::mutex g_closeLock;
std::condition_variable g_closeAsked;
bool g_closeRequested = false;

void RequestClose() {
    std::lock_guard lock(g_closeLock);
    g_closeRequested = true;
    g_closeAsked.notify_all();
}

void WaitForClose() {
    std::unique_lock lock(g_closeLock);
    g_closeAsked.wait(lock, [] { return g_closeRequested; });
}

// SVTGUI_EXIT_AFTER_FIRST_FRAME=1: stop once the desktop's first frame is on
// the window (headless runs, start-up timing).
bool ExitAfterFirstFrame() {
    const char* value = std::getenv("SVTGUI_EXIT_AFTER_FIRST_FRAME");
    return value && value[0] == '1';
}

}  // namespace

int AppMain() {
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    g_hostCloseHook = RequestClose;
    if (InitGUI(0, nullptr) != 0) return 1;
    if (AppStartup() != 0) {
        TerminateGUI(0);
        return 2;
    }
    // The desktop handles its messages in order: once it has answered this
    // one, its first full repaint is drawn; the flush puts it on the window.
    ReinitDesktopEx(FALSE);
    HostFlush();
    if (!ExitAfterFirstFrame()) WaitForClose();
    TerminateGUI(0);
    return 0;
}
