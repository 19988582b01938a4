// The keys of playback: the live-view window and the selection panel hand
// every key-down of an output in the playback screen mode to
// HandlePlaybackKey with that output's playback bar. The keys are the PC
// keyboard's Esc, Enter and arrows and the recorder's front-panel and remote
// keys (127 and up); digit keys switch the played channel and key 156 cycles
// through the playback tiles. GUI thread.
#pragma once

#include "common.h"

// Only the key code (wParam) is read; 0.
int HandlePlaybackKey(HWND bar, int message, WPARAM key, LPARAM status);
// The engine's speed code of a speed key (4, normal, for any other key).
int SpeedKeyToCode(int key);
// The 1-based position of channel among the selected channels; 0 absent.
int FindPlaybackTile(int channel);
// Shows one playback tile alone, or the split view after the last tile
// (cycle: try the next tile while the engine refuses one); 0 or -1.
int ShowPlaybackTile(int tile, int cycle);
// Replaces the played channel of a one-channel playback (or shows its tile
// alone in a split playback); 0 or an error number for ShowPlaybackError.
int SwitchPlaybackChannel(HWND bar, int channel);
// The clip key's actions (the bar's clip buttons do the same).
void TogglePlaybackClip(HWND bar);
