// The login dialog: a user from the engine's user table and a password,
// handed to the engine, which alone decides. Menus, playback and PTZ reach
// it through RequireLogin, which reads the outcome from the login state
// afterwards (1 only after a login the engine accepted).
//
// The dialog closes after a login, on cancel (or Escape) and after three
// refused tries with one user; choosing another user starts the count again.
// GUI thread only.
#pragma once

#include "common.h"

// Control ids.
enum LoginControl : int {
    IDC_LOGIN_USER = 4099,
    IDC_LOGIN_PASSWORD = 4100,
    IDC_LOGIN_OK = 4101,
};
// Refused tries before the dialog closes.
inline constexpr int LOGIN_MAX_FAILURES = 3;
// The longest password the field takes.
inline constexpr int LOGIN_PASSWORD_CHARS = 16;

// Runs the dialog over owner; what DialogBoxIndirectParam returns.
int OpenLoginDialog(HWND owner);
// Before a menu opens from the live view: when a login is required (or the
// operation password is set) the login dialog runs, and 0 is returned when
// it did not log anyone in. Otherwise, and after a login, the current output
// goes back to SCREEN_MODE_LIVE and 1 is returned.
int RequireLogin(HWND parent);
LRESULT LoginDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// The hint for an engine login refusal; 0.
int ShowLoginError(HWND dialog, int code);
// The refused tries since the dialog opened or the user changed.
extern int g_loginFailures;
