// The live view's sequence (see live_sequence.h).
#include "live_sequence.h"

#include <cstdio>
#include <iterator>

#include "app_messages.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "live_layouts.h"
#include "output_state.h"
#include "preview_window.h"
#include "window.h"

namespace {

// The dwell times of codes 1 to 6, in 100 ms beats.
constexpr unsigned kDwellBeats[] = {50, 100, 200, 600, 1200, 3000};

bool Exists(HWND hwnd) { return hwnd && hwnd != HWND_INVALID; }

// The output a sequence timer steps; 0 for another id.
int OutputOfTimer(int id) {
    if (id == TIMER_SEQUENCE) return GetMainDispDev();
    if (id == TIMER_SEQUENCE + 1) return GetCvbsDispDev();
    return 0;
}

// Only a state of exactly 1 counts as running.
bool Running(int output) { return GetSequenceStateEx(output) == 1; }

// The dwell time of the output's stored layout record, in beats.
unsigned StoredDwellBeats(int output) {
    PreviewConfig config{};
    // A record that can't be read counts as no dwell time, so SyncLiveSequence kills the timer.
    if (EngineGetPreviewConfig(output, &config) != 0) return 0;
    return SequenceDwellBeats(config.dwellTime);
}

}  // namespace

unsigned SequenceDwellBeats(int dwellCode) {
    if (dwellCode < 1 || dwellCode > static_cast<int>(std::size(kDwellBeats))) return 0;
    // Codes start at 1 and the table at 0: code 3 reads kDwellBeats[2], 200 beats or 20 seconds.
    return kDwellBeats[dwellCode - 1];
}

int GetSequenceTimerId(int output) {
    if (output == GetMainDispDev()) return TIMER_SEQUENCE;
    if (output == GetCvbsDispDev()) return TIMER_SEQUENCE + 1;
    return 0;
}

void SyncLiveSequence(int output) {
    const HWND live = GetPreviewWindow();
    const int id = GetSequenceTimerId(output);
    if (!Exists(live) || id == 0) return;
    // Zero covers both a stopped sequence and a running one without a dwell time; either way no
    // timer may stay.
    const unsigned beats = Running(output) ? StoredDwellBeats(output) : 0;
    if (beats == 0) {
        KillTimer(live, id);
        return;
    }
    // A timer already installed is reset, which takes the new dwell time and restarts its count.
    if (IsTimerInstalled(live, id)) ResetTimer(live, id, beats);
    else if (!SetTimer(live, id, beats))
        std::fprintf(stderr, "LIVE: No timer is free for the sequence of output %d!\n", output);
}

void SwitchLiveSequence(int output, bool on) {
    SetSequenceMenuText(on ? 0 : 1);
    // The state is stored before the sync, which reads it back to choose between setting and
    // killing the timer.
    SetSequenceStateEx(on ? 1 : 0, output);
    SyncLiveSequence(output);
}

void StopLiveSequences() {
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
        SetSequenceStateEx(0, output);
        SyncLiveSequence(output);
    }
}

bool OnSequenceTimer(int id) {
    const int output = OutputOfTimer(id);
    if (output == 0) return false;
    // A tick can find its sequence already stopped; the sync then kills the timer and no page is
    // stepped.
    if (!Running(output)) {
        SyncLiveSequence(output);
        return true;
    }
    // The layout is read at each tick, so a layout switched between ticks is stepped as it now
    // stands.
    StepLivePage(GetPreviewLayoutEx(output), output, EnginePreviewNextPage);
    return true;
}
