// Where the playback picture is in sight: the live view in playback lies
// under the current output's playback bar and its channel panel.
#pragma once

#include "gui_state.h"
#include "output_state.h"
#include "window.h"

// A point of the live view that neither the playback bar nor the channel
// panel covers while shown.
inline bool PlaybackPictureInSight(int x, int y) {
    for (HWND over : {GetPlaybackBarWindowEx(GetCurDispDev()), GetPbSelectWindow()}) {
        if (!over || over == HWND_INVALID || !IsWindowVisible(over)) continue;
        Rect rc{};
        GetWindowRect(over, &rc);
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return false;
    }
    return true;
}
