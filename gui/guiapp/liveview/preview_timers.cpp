// The timers run on the live-view window: the countdown of a changed
// resolution, the motion editor's refresh, the start-up notice's count and
// each output's sequence (live_sequence.h). Every other timer id is the
// default procedure's alone.
#include <algorithm>

#include "app_messages.h"
#include "area_edit_state.h"
#include "config.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_sequence.h"
#include "panel_open_dialog.h"
#include "preview_window.h"
#include "resolution_confirm_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"

namespace {

constexpr char kDisplaySection[] = "displayset";
constexpr int kCountdownTextLen = 128;

// Every tick counts, so the old resolution returns on the sixteenth whether
// or not the countdown's caption exists; the caption only decides what the
// dialog's countdown control says.
void CountResolutionDown() {
    const HWND dialog = GetResolutionConfirmWindow();
    if (g_resolutionCountdown >= RESOLUTION_RESTORE_SECONDS) {
        RestoreResolution(dialog);
        return;
    }
    if (HWND control = dialog != HWND_INVALID ? GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN) : nullptr)
        ShowWindow(control, SW_SHOW);
    if (const char* format = GetCtrlFormat(kDisplaySection, "resolution_restore")) {
        char text[kCountdownTextLen];
        FormatTextCut(text, sizeof text, format, RESOLUTION_RESTORE_SECONDS - g_resolutionCountdown);
        if (dialog != HWND_INVALID)
            SendDlgItemMessage(dialog, IDC_RESOLUTION_COUNTDOWN, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    ++g_resolutionCountdown;
}

Rect GridCellRect(int row, int column, int w, int h) {
    return {(w * column) & ~1, (h * row) & ~1, ((w * column) & ~1) + w, ((h * row) & ~1) + h};
}

// The set cells' area, a little enlarged, is repainted to show the cells the
// motion test reported.
void RefreshMotionCells(HWND hwnd) {
    if (!g_motionTestHit) return;
    int w = 0, h = 0;
    GetGridCellSize(&w, &h);
    Rect area{};
    bool any = false;
    const int rows = std::clamp(g_gridRowCount, 0, static_cast<int>(MOTION_GRID_ROWS));
    const int columns = std::clamp(g_gridColumnCount, 0, 32);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!((g_motionGrid[r][0] >> c) & 1)) continue;
            const Rect cell = GridCellRect(r, c, w, h);
            if (any) UnionRect(&area, &area, &cell);
            else area = cell;
            any = true;
        }
    }
    if (!any) return;
    area = {area.left - 8, area.top - 2, area.right + 8, area.bottom + 2};
    PrevInvalidateRect(hwnd, &area, FALSE);
}

void CountPanelOpen() {
    const int output = GetCurDispDev();
    const int count = GetPanelOpenCountEx(output);
    if (count < PANEL_OPEN_LAST_COUNT) SetPanelOpenCountEx(output, count + 1);
    else ClosePanelOpenDialog(GetPanelOpenWindowEx(output));
}

}  // namespace

void OnPreviewTimer(HWND hwnd, int id) {
    if (OnSequenceTimer(id)) return;
    if (id == TIMER_RESOLUTION_RESTORE) CountResolutionDown();
    else if (id == TIMER_REFRESH) RefreshMotionCells(hwnd);
    else if (id == GetPanelOpenTimerId(GetCurDispDev())) CountPanelOpen();
}
