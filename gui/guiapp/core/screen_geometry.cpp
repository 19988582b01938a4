// Dialog placement on the current output and the outline painter (see
// screen_geometry.h).
#include "screen_geometry.h"

#include <span>

#include "config.h"
#include "gdi.h"
#include "gui_state.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

int CentreOnScreen(HWND dialog, int w, int h) {
    // This check also covers a display settings dialog that is not open, so the callers pass their
    // handle on untested.
    if (!dialog || dialog == HWND_INVALID) return 0;
    const int x = (GetCurScreenWidth() - w) / 2, y = (GetCurScreenHeight() - h) / 2;
    return MoveWindow(dialog, x, y, w, h, TRUE) ? 1 : 0;
}

}  // namespace

int CentreDialogThreeQuarters(HWND dialog) {
    // Multiplying before dividing keeps the rounding loss small: 1022 gives 766, where dividing
    // first would give 765.
    return CentreOnScreen(dialog, SystemInfo.win_width * 3 / 4, SystemInfo.win_height * 3 / 4);
}

int CentreDisplaySetDialog() {
    return CentreOnScreen(GetDisplaySetWindow(), SystemInfo.win_width, SystemInfo.win_height);
}

void DrawScreenPolyline(HDC hdc, const Point* points, int count, int closed, int band) {
    // The test comes before the cast to size_t, which would turn a negative count into a huge one.
    // It also guarantees the first point that the steps below rely on.
    if (!points || count < 2) return;
    const std::span<const Point> line(points, static_cast<size_t>(count));
    // The band applies to exactly two points and ignores closed; with three or more, band has no
    // effect.
    if (count == 2 && band) {
        DrawBandLine(hdc, line[0].x, line[0].y, line[1].x, line[1].y);
        return;
    }
    MoveTo(hdc, line[0].x, line[0].y);
    for (const Point& p : line.subspan(1)) LineTo(hdc, p.x, p.y);
    if (closed) LineTo(hdc, line[0].x, line[0].y);
}
