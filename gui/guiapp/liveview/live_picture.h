// The live view's picture: what the recorder's video layer shows under the
// interface, drawn by the live-view window in its place (this system has no
// video). Each tile of the current output's layout and page shows the
// placeholder picture ("./video.jpg") scaled into it, bordered, with its
// channel's name where the camera's OSD puts it; a channel without a camera
// (a disabled analog channel, an IP channel offline) shows its name and
// "video loss" on a dark ground, an empty tile the dark ground alone. A
// channel shown alone fills the output: the one chosen in the single
// layout, the PTZ channel under PTZ control, the zoomed channel, the
// channel of an area editor. Playback shows the channels played, each in
// its tile of the split (or one alone) named with its channel, on the
// ground of recorded video with a play mark and the word "Playback" in
// place of the live placeholder; the split's cells without a channel, and
// the bands beside a split of two, show no video.
//
// The tiles come from the same lookups as the channel under the pointer
// (GetLiveTiles, live_layouts.h; in playback GetPlaybackTiles,
// playback_tiles.h), so what a click picks is what the user sees there.
// The paint reads the layout rows each time; the channels' names are kept
// until the tiles change or a name is stored, the scaled placeholder until
// the tiles change.
//
// GUI thread only.
#pragma once

#include "common.h"

// Draws the current output's live picture into the live-view window's
// paint DC (its whole client area; the DC clips). True when what the output
// shows changed since it was drawn whole and nobody asked for it again (a
// paint of the part a closing screen uncovered found it): the window is
// then to be painted again whole.
bool PaintLivePicture(HDC hdc);
// An output's picture changed (its layout, page, chosen channel or what is
// shown alone): the live-view window is painted again whole when that
// output is current, else when it is next shown.
void RepaintLivePicture(int output);
// What the current output plays back changed (the channels, the split or
// the tile shown alone, the zoom), or it has just entered playback: its
// picture is painted again whole while it is in playback.
void RepaintPlaybackPicture();
// Forgets what was drawn and the scaled placeholder (the window's creation,
// a new placeholder picture).
void ResetLivePicture();
// The channels' names may have changed (the picture settings stored them):
// every output reads them again for its next paint, the current one at
// once (its window is painted again whole).
void RereadLiveChannelNames();

// The line round each tile (0xRRGGBB).
inline constexpr uint32_t LIVE_TILE_BORDER_RGB = 0x787C82;
// The ground of a played tile (0xRRGGBB): recorded video.
inline constexpr uint32_t PLAYBACK_TILE_GROUND_RGB = 0x1C2838;

// What a tile shows, for the paint and the tests.
struct LivePictureTile {
    Rect rc;      // on the current output
    int channel;  // from 1; 0 for an empty tile
    bool camera;  // the channel has a camera to show (live) or is played
};
// The tiles the current output shows now (at most max); their count. In
// playback the tiles of the channels played.
int GetLivePictureTiles(LivePictureTile* tiles, int max);
