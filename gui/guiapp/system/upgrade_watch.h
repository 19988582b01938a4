// The firmware upgrade request the upgrade pages share, and the watcher that
// follows the engine's upgrade to its end.
//
// The engine upgrades on its own; the pages only record the request and
// show what the engine reports. The watcher (a worker thread, one at a
// time) polls EngineIsUpgrading: once the engine has reported the upgrade
// running and it stops again, the upgrade succeeded when the engine's
// progress reached 100. A request the engine never takes up within the
// grace polls, and an upgrade that stops below 100, fail: the watcher
// writes the failure text into the state's message, clears busy (so the
// sheet can be closed again) and then posts MSG_UPGRADE_DONE with wParam 1
// to the page. A success posts wParam 0 and keeps busy for the restart.
//
// The busy byte is read from any thread (GetUpgradeBusyFlag:
// the desktop's idle close and the output switch refuse while it is 1);
// everything else is started and stopped on the GUI thread.
#pragma once

#include <cstddef>

#include "common.h"

inline constexpr size_t UPGRADE_MESSAGE_LEN = 128;  // terminator included

// The request of the page that asked for the upgrade.
struct UpgradeState {
    char message[UPGRADE_MESSAGE_LEN];  // why the upgrade failed (read it with GetUpgradeMessage)
    HWND page;                          // where the end is posted
    int requested;                      // 1 once the local page asked
};

// Records page's request and starts the watcher: 0; -1 while one runs. A
// watcher that has reported its end is joined and makes way for the new one.
// failedText is the message of an upgrade that stopped below 100 %,
// notTakenUpText that of a request the engine never started; both are copied
// (cut on a whole character at UPGRADE_MESSAGE_LEN - 1 bytes).
int StartUpgradeWatch(HWND page, const char* failedText, const char* notTakenUpText);
// Stops the watcher and waits for it; nothing when none runs. Posts nothing.
void StopUpgradeWatch();
// 1 while an upgrade runs; callers mask the result with 0xFF.
int GetUpgradeBusyFlag();
void SetUpgradeBusyFlag(int busy);
// 1 while a watcher thread exists (running, or ended and not yet joined by
// the next request or a stop).
int IsUpgradeWatchRunning();
// The failure message into out (size bytes), "" before a failure.
void GetUpgradeMessage(char* out, size_t size);
// The page and request flag of the last request.
HWND GetUpgradePage();
int GetUpgradeRequested();

// How the watcher polls: every intervalMs milliseconds, giving the engine
// gracePolls polls to take a request up. With intervalMs 0 the watcher polls
// once for each StepUpgradeWatch instead (tests).
void SetUpgradeWatchPace(int intervalMs, int gracePolls);
// In the stepped pace: lets the watcher poll once and waits until it has. 1
// when it polled, 0 when no watcher waits for a step.
int StepUpgradeWatch();

// Stops the watcher and clears the state and busy (program end, tests).
void TerminateUpgradeWatch();
