// The playback tiles of the live-view window and instant playback: which
// playback tile lies under a screen point and which tiles the playback
// shows, the engine's playback value handed back after a failed start, and
// a playback of the last five minutes of one channel started from the live
// view.
//
// GUI thread only.
#pragma once

#include "live_layouts.h"

// The playback tile (from 1) under a screen point of the current output
// when n tiles are shown: 1 for one tile; two tiles side by side in the
// middle half of the height; else a 2 x 2, 3 x 3 or 4 x 4 grid numbered
// row by row. A point on a column border belongs to the left cell, on a row
// border to the lower row. -1 outside the tiles, for a cell numbered above
// n, or n above 16.
int PlaybackTileAt(int x, int y, int n);
// PlaybackTileAt with the selected channel count while the split view shows
// them all, else the tile shown alone.
int PlaybackTileAtPoint(int x, int y);
// The tiles the current output's playback shows on an output of width x
// height pixels, as PlaybackTileAtPoint finds them under a point. The split
// view: each channel played in its tile, in the order played (two side by
// side in the middle half of the height; else the 2 x 2, 3 x 3 or 4 x 4
// grid, its cells past the channels played empty, of more than 16 the first
// 16). Else one tile over the whole output: the tile shown alone (the one
// channel of a one-channel playback), or, zoomed in from the split view,
// the tile zoomed. Their count (at most max); 0 while no channel is
// selected.
int GetPlaybackTiles(int width, int height, LiveTile* tiles, int max);
// Reads one playback value of the output and hands it back to the engine
// (the playback bar does it when a start fails). 0.
int SyncPlaybackEngine(int output);

// Playback of the last five minutes of one channel (0: of no channel) on the
// current output: the selected playback channels, the record search's
// filters and the playback time range set, and the request handed to the
// engine. The engine's result; -1, with nothing started, for a channel that
// a request cannot carry (above 48).
int StartInstantPlayback(int channel);
