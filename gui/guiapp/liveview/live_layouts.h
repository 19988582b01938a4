// The live view's tile layouts: their ids, the conversions from stored
// layout codes and to tile counts, the channels an output's layout rows
// give, and the operations that switch an output's layout, step its pages
// or show one channel full screen, handing each to the engine. The engine
// draws the video; these only decide what each output shows.
//
// Layout rows: an output's PreviewConfig holds 8 rows of 32 channel bytes
// (channel - 1, PREVIEW_TILE_EMPTY for an empty tile). The row of a layout is
// the engine's answer to EngineGetLayoutType for its tile count; a row outside
// the record reads as an empty page. GetFirstLayoutChannel reads the row
// numbered by the stored layout code instead.
//
// GUI thread only.
#pragma once

#include "common.h"

// Layout ids: the values of GetPreviewLayout / SetPreviewLayout. 4369 is no
// layout: nothing produces it, and every operation taking a layout id does
// nothing for it.
enum LiveLayoutId {
    LIVE_LAYOUT_1 = 4364,   // the whole screen
    LIVE_LAYOUT_4 = 4365,   // 2 x 2
    LIVE_LAYOUT_6 = 4366,   // 3 x 3 with a 2 x 2 tile top left
    LIVE_LAYOUT_8 = 4367,   // 4 x 4 with a 3 x 3 tile top left
    LIVE_LAYOUT_9 = 4368,   // 3 x 3
    LIVE_LAYOUT_NONE = 4369,
    LIVE_LAYOUT_16 = 4370,  // 4 x 4
};

// The analog channel count the layout key counts with (the device's own
// count aside).
inline constexpr int MAX_ANALOG_CHANNELS = 16;

// A page that shows no channel.
inline constexpr int LIVE_PAGE_EMPTY = 256;
// GetFirstLayoutChannel: the layout row holds no channel.
inline constexpr int LIVE_ROW_EMPTY = -2;

// Stored layout code 2..6 to 4365..4368, 4370; any other code to 4364.
int LayoutCodeToId(int code);
// 1, 4, 6, 8, 9 or 16; the analog channel count of DeviceAbility for any
// other id.
int LayoutIdToTileCount(int layoutId);

// Reads the output's PreviewConfig and makes its stored layout the output's
// saved multi-tile layout; 0.
int ApplyStoredLayout(int output);
// The first channel (from 1) of the row numbered by the output's stored
// layout code; LIVE_ROW_EMPTY when the row holds none, or when the code
// names no row.
int GetFirstLayoutChannel(int output);
// The channel of tile 0 of the output's page for a layout of `tiles` tiles
// (LIVE_PAGE_EMPTY when empty), or the first used tile of the page
// (LIVE_PAGE_EMPTY when all are; -1 when the engine gives no PreviewConfig).
// While the current output shows a temporary full-screen channel, that
// channel; for one tile, the channel the current output shows alone (its
// PTZ channel while none was chosen).
int GetPageFirstChannel(int output, int tiles);
int GetPageFirstUsedChannel(int output, int tiles);
// GetChannelAtPoint: no channel under the point (outside the screen, an
// empty tile, no layout).
inline constexpr int LIVE_NO_TILE = -2;
// The tile (from 0, in the layout's numbering) under a point of an output of
// width x height pixels; -1 outside it or for no layout.
int LiveTileAt(int layoutId, int x, int y, int width, int height);
// The live channel under a screen point of the current output: the channel
// of the tile there in the output's layout and page (a temporary full-screen
// channel, or the single layout's chosen channel, wherever the point is);
// LIVE_NO_TILE where none is.
int GetChannelAtPoint(int x, int y);

// One tile of the current output's live view: where it lies on the output
// and the channel it shows (0: an empty tile).
struct LiveTile {
    Rect rc;
    int channel;
};
// The tiles the current output's layout and page show on an output of
// width x height pixels, as GetChannelAtPoint finds them under a point: one
// tile over the whole output for a temporary full-screen channel or the
// single layout's chosen channel, else each tile of the layout's grid with
// the channel of its place in the page. Their count (at most max); 0 for no
// layout.
int GetLiveTiles(int width, int height, LiveTile* tiles, int max);
// Tiles in the largest layout.
inline constexpr int LIVE_MAX_TILES = 16;

// Drops a temporary single channel, then starts the output's live view with
// the layout and its selected channel; 0.
int ApplyLiveLayout(int output, int layoutId);
// The current output in live view switches to the layout, starting at the
// first channel of its stored row; nothing when the row is empty or the
// output is not in live view. 0.
int SwitchLiveLayout(int layoutId);
// The next or the previous live screen of an output (pageOp is
// EnginePreviewNextPage or EnginePreviewPrevPage); the layout id stays. A
// multi-tile layout shows its next (previous) page that holds a channel of
// its row, round from the last to the first, and its first channel becomes
// the selected one; the single layout shows the next (previous) channel of
// its row. 0.
typedef int (*LivePageOp)(int output, int one);
int StepLivePage(int layoutId, int output, LivePageOp pageOp);
// One channel full screen on the current output (in live view, remembering
// the multi-tile layout; in PTZ mode through the engine, the channel then
// being the one PTZ control steers). 0.
int ShowChannelFullScreen(int channel);
// The layout the layout key switches to; 0 for no layout.
int NextLiveLayout(int layoutId);

// Item 4359 of the main output's live-view menu: "start sequence" (flag 1,
// the sequence has just stopped) or "stop sequence" (flag 0), with its icon.
// SetMenuItemInfo's result; -1 while there is no menu.
int SetSequenceMenuText(int flag);
