// The PTZ menu's cruise page and the key point dialog.
#include "ptz_pages.h"
#include "window.h"

HWND g_cruisePageWindow = HWND_INVALID;
int g_curCruiseRoute = 0;
int g_keyPointPreset = 0;
int g_keyPointDialogMode = 0;

LRESULT PtzCruisePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultPageProc(page, message, wParam, lParam);
}

int OpenKeyPointDialog(HWND /*owner*/, int /*mode*/) { return 0; }
