// The live view's per-output values kept beside the state store: the
// multi-tile layout to return to after a channel was shown full screen, the
// channel last chosen on each output, the page shown, the live zoom channel, and the tile
// values of playback (which tile is shown alone, zoomed, how many are shown).
// One copy for the main output and one for the second output: an accessor
// with an output id picks the main copy when the id is GetMainDispDev(),
// the second copy for every other id (so output 2 shares the second copy);
// one without an id uses the current output.
//
// GUI thread, except the playback zoom tile, which the desktop thread reads
// when it switches outputs (an atomic).
#pragma once

#include <cstdint>

// The multi-tile layout id to return to; 0 none.
int SetSavedLiveLayoutEx(int output, int layoutId);
int GetSavedLiveLayoutEx(int output);
// The channel (from 1; 0 none) last chosen on an output; ApplyLiveLayout
// hands it to the engine.
int SetSelectedTileChannel(int output, int channel);
int GetSelectedTileChannel(int output);
// The page (from 0) an output shows of a layout of `tiles` tiles: the one
// its next and previous screen keys stepped to, 0 for any other layout or
// after a new layout. The engine keeps its own page of the same steps.
void SetLivePage(int output, int tiles, int page);
int GetLivePage(int output, int tiles);
// The channel under electronic zoom on the current output.
int SetLiveZoomChannel(int channel);
int GetLiveZoomChannel();
// Playback tiles of the current output: the tile (from 1) shown alone, 0 the
// split view; the zoomed tile; how many tiles are shown; the tile under the
// pointer when a playback popup menu opened (nothing reads it). The window
// system reads the zoomed tile too (gui_services.h).
int SetPlaybackSingleTile(int tile);
int GetPlaybackSingleTile();
void SetPlaybackZoomTile(int tile);
int GetPlaybackZoomTile();
int SetPlaybackTileCount(int count);
int GetPlaybackTileCount();
int SetPopupPlaybackTile(int tile);
int GetPopupPlaybackTile();

// The event playback's channels, one bit a channel (bit n: channel n + 1),
// kept once for the application.
void SetPlaybackChannelMask(uint32_t low, uint32_t high);
uint64_t GetPlaybackChannelMask();

// What the live-view window's creation clears before it fills them again:
// the saved layouts and selected channels of both outputs, the live zoom
// channel, the playback zoom tile and tile count, the event playback mask.
void ClearLiveLayoutState();
// Everything back to its start value (tests).
void ResetLiveLayoutState();
