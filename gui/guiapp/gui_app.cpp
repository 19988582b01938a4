// The application entry and start-up.
#include "gui_app.h"

#include <cstdio>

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

int AppMain() {
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    // The window system does not start yet: the program stops after the
    // application's own start-up.
    if (AppStartup() != 0) return 2;
    std::printf("SvtGUI: the window system is not built yet; nothing to show.\n");
    return 0;
}
