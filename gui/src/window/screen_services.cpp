// The installed screen services and the stand-ins that answer until the
// application installs its own (see screen_services.h).
#include "screen_services.h"

namespace {

// Keeps one global table of function pointers that can be called through from the start, since
// each slot begins with a harmless fixed answer. Installing rebuilds the table from these defaults
// and then lays the caller's non-null slots over them, so a partly filled table is enough and no
// slot ends up null.
constexpr ScreenServices kStandIns = {
    .AskShutdown = [](HWND) { return 0; },
    .RunShutdown = [](HWND) { return 1; },
    .ShowPermissionHint = [](HWND) { return 0; },
    .AskOutputSwitch = [](HWND) { return 0; },
    .ShowSwitchRefused = [](HWND) {},
    .GetPanelOpenWindowEx = [](int) { return HWND_INVALID; },
    .ClosePanelOpenDialog = [](HWND) { return -1; },
    .SetMsgBoxWindow = [](HWND) {},
    .GetMsgBoxWindow = [] { return HWND_INVALID; },
    .SetPlaybackBoxIdle = [](int, HWND) {},
    .GetPlaybackBoxIdleEx = [](int) { return 1; },
    .GetDispSwitchEnabled = [] { return 1; },
    .GetResolutionPending = [] { return 0; },
    .IsDispInEditMode = [](int) { return 0; },
    .GetPlaybackZoomTile = [] { return 0; },
    .IsPlaybackPanelShown = [] { return 0; },
    .IsPlaybackZoomed = [] { return 0; },
    .SetPlaybackZoomed = [](int) {},
    .StopPlayback = [](HWND) {},
    .GetBackupBusyFlag = [] { return 0; },
    .GetFormatState = [] { return static_cast<int>(FORMAT_STATE_IDLE); },
    .GetAreaSetupSavedChannel = [] { return 0; },
    .GetAreaSetupSavedView = [] { return 0; },
    .GetUpgradeBusyFlag = [] { return 0; },
};

// Expanded twice: with +1 per name it yields the slot count for the size check (24 names, so 24
// pointers), and in InstallScreenServices it yields one copy step per name.
#define SCREEN_SERVICE_SLOTS(X)                                                                 \
    X(AskShutdown) X(RunShutdown) X(ShowPermissionHint) X(AskOutputSwitch) X(ShowSwitchRefused) \
    X(GetPanelOpenWindowEx) X(ClosePanelOpenDialog) X(SetMsgBoxWindow) X(GetMsgBoxWindow)       \
    X(SetPlaybackBoxIdle) X(GetPlaybackBoxIdleEx) X(GetDispSwitchEnabled) X(GetResolutionPending) \
    X(IsDispInEditMode) X(GetPlaybackZoomTile) X(IsPlaybackPanelShown) X(IsPlaybackZoomed)      \
    X(SetPlaybackZoomed) X(StopPlayback) X(GetBackupBusyFlag) X(GetFormatState)                 \
    X(GetAreaSetupSavedChannel) X(GetAreaSetupSavedView) X(GetUpgradeBusyFlag)

// Every slot is listed above: a slot added to the table and not to the list
// would keep its stand-in when an application installs its own.
static_assert(sizeof(ScreenServices) ==
              sizeof(void*) * (0
#define SCREEN_SERVICE_COUNT(name) +1
                               SCREEN_SERVICE_SLOTS(SCREEN_SERVICE_COUNT)
#undef SCREEN_SERVICE_COUNT
                               ));

}  // namespace

// Copied from a constexpr table, so it is filled before any dynamic initializer runs.
ScreenServices g_screenServices = kStandIns;

// Copies the pointers, not the struct, so the caller's table may go away afterwards.
void InstallScreenServices(const ScreenServices* services) {
    // Starting over keeps slots of an earlier install from surviving into this one.
    g_screenServices = kStandIns;
    // Null therefore uninstalls: the defaults are back.
    if (!services) return;
// A null slot keeps its default.
#define SCREEN_SERVICE_TAKE(name) \
    if (services->name) g_screenServices.name = services->name;
    SCREEN_SERVICE_SLOTS(SCREEN_SERVICE_TAKE)
#undef SCREEN_SERVICE_TAKE
}
