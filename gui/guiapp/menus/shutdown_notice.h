// The shutdown notice: the short message every path that powers the
// recorder off or restarts it shows ("shutdowning", "rebooting",
// "upgraderebooting" of layout section "shutdown"), under the shutdown
// dialog's title, a restart's under "reboottitle". It closes itself one
// second after it opened; keys cannot close or move it. Then the power key
// asks again, and after a restart's notice the interface starts again
// (BeginInterfaceRestart): the simulated recorder powers nothing off, and
// restarts its interface. GUI thread only.
#pragma once

#include "common.h"

enum ShutdownNoticeKind : int {
    SHUTDOWN_NOTICE_POWER_OFF = 0,
    SHUTDOWN_NOTICE_REBOOT = 1,
    SHUTDOWN_NOTICE_UPGRADE_REBOOT = 2,
};

// The kind of the notice being opened (or last opened); -1 before any.
extern int g_shutdownNoticeKind;

// Runs the notice of that kind (any other value counts as a power-off)
// over owner, then what follows it; what DialogBoxIndirectParam returned.
int ShowShutdownNotice(HWND owner, int kind);
// The notice alone, nothing after it (what a look at the notice opens).
int RunShutdownNotice(HWND owner, int kind);
LRESULT ShutdownNoticeProc(HWND notice, int message, WPARAM wParam, LPARAM lParam);
// The layout key of a kind's text.
const char* ShutdownNoticeKey(int kind);
