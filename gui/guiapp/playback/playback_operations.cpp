// Playback operations (see playback_operations.h).
#include "playback_operations.h"

#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "playback_state.h"

void StopPlayback(HWND /*bar*/) {
    const int output = GetCurDispDev();
    if (GetPlaybackState() != PLAYBACK_STOPPED) {
        EnginePlaybackStop(output);
        EnginePlaybackClearClips(output);
        ClearPlaybackClipWindows();
    }
    SetPlaybackState(PLAYBACK_STOPPED);
    SetPlaybackReverseEx(output, 0);
}
