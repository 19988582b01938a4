// Windows family, dialogs: dialogs built from templates with their modal loop,
// and message boxes.
#pragma once

#include "common.h"
#include "window_messages.h"
#include "window_records.h"

// ---- Dialogs ------------------------------------------------------------------
// A dialog is a main window built from a template; its controls come from an
// array of control templates. Modal dialogs run their own loop on the
// caller's thread with their host disabled; modeless ones are served by the
// caller's loop.

// One control of a dialog template; a NULL class name ends the array early.
struct ControlTemplate {
    const char* className;
    uint32_t style;  // STYLE_CHILD is added
    int32_t x, y, w, h;  // the dialog's client coordinates
    int32_t id;
    const char* caption;
    DWORD_PTR addData;
    uint32_t exStyle;
};

struct DialogTemplate {
    uint32_t style;  // STYLE_VISIBLE is ignored: the dialog shows after its initialisation
    uint32_t exStyle;
    int32_t x, y, w, h;  // screen position and size
    const char* caption;
    HICON icon;
    HMENU menu;
    int32_t controlCount;
    ControlTemplate* controls;  // may be NULL only when controlCount < 1
    DWORD_PTR addData;
};

// What a dialog function hands to CreateMainWindow: MSG_CREATE's lParam
// points at it, so the dialog procedure finds the template.
struct DialogCreateInfo {
    MainWindowCreateInfo info;
    const DialogTemplate* dlgTemplate;
};

// Control identifiers of the standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Dialog codes: a control's answer to MSG_GETDLGCODE.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The arrows along a control are its own as soon as it has the focus, the
// two across it and Tab move on: Up and Down step a spin box and move a
// list's current row (and an upright slider), Left and Right step a slider.
inline constexpr LRESULT DLGC_WANTUPDOWN = 0x0020;
inline constexpr LRESULT DLGC_WANTLEFTRIGHT = 0x0040;
// A spin box: a field its value is stepped and typed into, where Enter
// confirms the form as in a text field (a list's Enter is the list's).
inline constexpr LRESULT DLGC_SPINFIELD = 0x8000;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0100;
inline constexpr LRESULT DLGC_PUSHBUTTON = 0x0200;
inline constexpr LRESULT DLGC_CHECKBOX = 0x0800;
inline constexpr LRESULT DLGC_STATIC = 0x1000;
inline constexpr LRESULT DLGC_RADIO = 0x2000;
inline constexpr LRESULT DLGC_WANTALLKEYS2 = 0x4000;

// Scancodes the dialog navigation reads.
inline constexpr int KEY_ESC = 1;
inline constexpr int KEY_TAB = 15;
inline constexpr int KEY_ENTER = 28;
inline constexpr int KEY_UP = 103;
inline constexpr int KEY_LEFT = 105;
inline constexpr int KEY_RIGHT = 106;
inline constexpr int KEY_DOWN = 108;

// The code given to EndDialog (IDCANCEL when the dialog ended otherwise);
// -1 for an inconsistent template or a window that could not be made.
int DialogBoxIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc, LPARAM param);
// The dialog window, -1 on failure. A NULL procedure is DefaultMainWinProc.
HWND CreateMainWindowIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc,
                                   LPARAM param);
BOOL DestroyMainWindowIndirect(HWND dialog);
// 1 ended; 0 when the window is not a running modal dialog.
BOOL EndDialog(HWND dialog, int code);
// 1 while a dialog run by DialogBoxIndirectParam (a MessageBox among them)
// is open, shown or hidden, or being made, on any thread; 0 otherwise.
int IsModalDialogOpen(void);
// A main window that the modal dialog over it had disabled, lent out since
// (enabled, so that a mode of it takes the keys), given back: disabled and
// marked as a modal dialog's start marks its host, so that the end of that
// dialog enables it again, while a modal dialog it hosts is open; enabled
// when none is left (or the handle is no main window), since nothing would
// enable it again. The innermost such dialog, NULL when none.
HWND ReturnHostToModalDialog(HWND host);
// The innermost modal dialog whose loop runs on the calling thread (the last
// one opened, a MessageBox among them) when it is shown; NULL otherwise. The
// window that should hold the keys while it runs: its host is disabled, but
// a modeless window beside the host is not.
HWND GetInnermostModalDialog(void);
LRESULT DefaultDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

int GetDlgCtrlID(HWND control);
HWND GetDlgItem(HWND dialog, int id);
HWND GetDlgDefPushButton(HWND dialog);
HWND GetFirstPushButton(HWND dialog);
// The next (previous) visible, enabled tab stop after control, wrapping;
// control itself when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible, enabled child that is not a static,
// wrapping; NULL when every child is skipped.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessage(HWND dialog, int id, int message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// A heap copy of the item's text (the caller frees it with free); NULL for
// an empty text or no memory. *length: the length, -1 without the item.
char* GetDlgItemText2(HWND dialog, int id, int* length);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// The text read as a number (0x hexadecimal, a leading 0 octal, else
// decimal): signed for flag 0, unsigned otherwise. 0 with *ok 0 for a
// missing item or a text that holds no number.
long GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isUnsigned);
// Formats signed for flag 0, unsigned otherwise, as GetDlgItemInt reads.
BOOL SetDlgItemInt(HWND dialog, int id, long value, BOOL isUnsigned);
LRESULT CheckDlgButton(HWND dialog, int id, int check);
LRESULT CheckRadioButton(HWND dialog, int firstId, int lastId, int id);
LRESULT IsDlgButtonChecked(HWND dialog, int id);
int GetMsgBoxShowFlag();
int SetMsgBoxShowFlag(int value);

// ---- Message boxes ------------------------------------------------------------
// A message box is a dialog laid out from its text, caption and type word:
// up to three buttons, an optional icon and the text wrapped to a computed
// width. MessageBox runs it modally on the caller's thread; MyMessageBox
// opens it modelessly, served by the caller's loop.

// The type word: button set (type & MB_TYPEMASK), icon, position.
inline constexpr DWORD MB_OK = 0;
inline constexpr DWORD MB_OKCANCEL = 1;
inline constexpr DWORD MB_YESNO = 2;
inline constexpr DWORD MB_RETRYCANCEL = 3;
inline constexpr DWORD MB_ABORTRETRYIGNORE = 4;
inline constexpr DWORD MB_YESNOCANCEL = 5;
inline constexpr DWORD MB_TYPEMASK = 0x7;
// The Cancel button (id 2) captioned with the text for "Previous".
inline constexpr DWORD MB_CANCELASPREVIOUS = 0x8;
// 0x10..0x40: system icon 1..4; any other non-zero value keeps the icon's
// place without an icon.
inline constexpr DWORD MB_ICONMASK = 0xF0;
inline constexpr DWORD MB_ALIGNCENTER = 0x00000;
inline constexpr DWORD MB_ALIGNTOPLEFT = 0x10000;
inline constexpr DWORD MB_ALIGNBTMLEFT = 0x20000;
inline constexpr DWORD MB_ALIGNTOPRIGHT = 0x30000;
inline constexpr DWORD MB_ALIGNBTMRIGHT = 0x40000;
inline constexpr DWORD MB_ALIGNMASK = 0x70000;
// Placed within the owner's window rectangle instead of the screen.
inline constexpr DWORD MB_BASEDONPARENT = 0x80000;

// Button ids beyond IDOK and IDCANCEL.
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The built-in system texts, NULL-ended: "Close", "OK", "Next", "Cancel",
// "Previous", "Yes", "No", "Abort", "Retry", "Ignore".
extern const char* const SysText[];
// The current system-text table, in SysText's order (SysText itself unless a
// translation is installed); the desktop points it back at SysText when its
// session starts.
extern const char* const* local_SysText;

// The chosen button's id; 2 when the box ended otherwise; -1 when it could
// not be made. A NULL caption is "SvtGUI".
int MessageBox(HWND owner, const char* text, const char* caption, DWORD type);
// The open box; HWND_INVALID when it could not be made.
HWND MyMessageBox(HWND owner, const char* text, const char* caption, DWORD type);
// Sounds nothing in this system.
void MessageBeep();
// The current table's text at text's place in SysText; text itself when no
// translation is installed or SysText does not hold it.
const char* GetSysText(const char* text);
