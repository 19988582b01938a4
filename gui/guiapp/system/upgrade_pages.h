// What the two upgrade pages share: the "update" button, the progress bar
// with its text, and the messages both handle alike (the progress timer,
// the end of the upgrade, paint and the sheet's queries). GUI thread only.
#pragma once

#include "common.h"

// Layout section of the upgrade sheet and its pages.
inline constexpr char kSysUpdateSection[] = "sysupdate";

// Creates "update" (widened leftwards by its caption's overflow) and
// cancel.
void CreateUpgradePageButtons(HWND page);
// Cancel takes the focus (once the page's controls exist).
void FocusUpgradeCancel(HWND page);
// The hidden text of layout key `key` (control textId) and the hidden
// progress bar below it.
void CreateUpgradeProgress(HWND page, const char* key, int textId);
// Shows the "updating" text (IDC_UPDATE_TEXT, where the page has it) and the
// bar, empty, and starts the progress timer. The bar then follows the
// engine's progress while the engine reports the upgrade running, so a
// request it never takes up leaves it empty; a failed upgrade takes the
// "updating" text away and leaves the bar where the upgrade stopped.
void ShowUpgradeProgress(HWND page);
// Whether a new upgrade may start: not while the engine upgrades nor while
// this sheet's request runs (the "updating_err" hint then).
bool UpgradeMayStart(HWND page);
// Hands the request to the watcher and shows its progress on the page, under
// the wait cursor; the "updating_err" hint when a watcher still runs.
void StartUpgradeRequest(HWND page);
// Cancel on a page: closes the sheet unless an upgrade runs.
void CancelUpgradePage(HWND page);
// The messages both pages handle alike: true when handled, with *result.
bool HandleUpgradePageMessage(HWND page, int message, WPARAM wParam, LPARAM lParam, LRESULT* result);
