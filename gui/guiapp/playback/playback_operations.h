// Playback operations on the current output: start, restart, step, steer and
// stop playback through the engine, keep the output's playback state and the
// bar's buttons in line with what the engine did, and turn the engine's
// playback error numbers into messages. Every engine call gets the current
// display id as its output. GUI thread, but for PlaybackPositionCallback,
// which the engine calls from its own thread.
#pragma once

#include "common.h"

// Stops playback on the current output; cut clips are offered for backup
// first (unless the power key is held).
void StopPlayback(HWND bar);
