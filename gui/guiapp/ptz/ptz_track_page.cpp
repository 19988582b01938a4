// The PTZ menu's track page.
#include "ptz_pages.h"
#include "window.h"

int g_curTrackNo = 0;

LRESULT PtzTrackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultPageProc(page, message, wParam, lParam);
}
