// Playback tiles and instant playback (see playback_tiles.h).
#include "playback_tiles.h"

#include <algorithm>

#include "gui_engine.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "playback_state.h"
#include "window.h"

namespace {

constexpr int kInstantSeconds = 300;

// The cell (0 .. cells - 1) of a coordinate among `cells` equal cells of
// `extent` pixels, the borders at extent x k / cells. A coordinate on a
// border goes to the cell before it (lowerOnBorder false) or after it.
int CellOf(int at, int extent, int cells, bool lowerOnBorder) {
    int cell = 0;
    for (int k = 1; k < cells; ++k) {
        const int border = extent * k / cells;
        if (lowerOnBorder ? at >= border : at > border) cell = k;
    }
    return cell;
}

int GridSize(int n) {
    if (n <= 4) return 2;
    if (n <= 9) return 3;
    return 4;
}

// Cell `cell` (row by row from 0) of a grid x grid split of width x height,
// its borders where CellOf puts them.
Rect GridCell(int cell, int grid, int width, int height) {
    const int column = cell % grid, row = cell / grid;
    return {width * column / grid, height * row / grid, width * (column + 1) / grid, height * (row + 1) / grid};
}

// The channel played in a tile (from 1) of n; 0 for no tile of the n.
int ChannelOfTile(int tile, int n) { return tile >= 1 && tile <= n ? GetSelectedPlaybackChannels()[tile - 1] : 0; }

}  // namespace

int PlaybackTileAt(int x, int y, int n) {
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    if (n == 1) return 1;
    if (n == 2) {
        if (y < h / 4 || y > h * 3 / 4) return -1;
        return x <= w / 2 ? 1 : 2;
    }
    if (n > 16) return -1;
    const int g = GridSize(n);
    const int tile = CellOf(y, h, g, true) * g + CellOf(x, w, g, false) + 1;
    return tile > n ? -1 : tile;
}

int PlaybackTileAtPoint(int x, int y) {
    const int count = GetSelectedPlaybackChannelCount();
    if (count == GetPlaybackTileCount()) return PlaybackTileAt(x, y, count);
    return GetPlaybackSingleTile();
}

int GetPlaybackTiles(int width, int height, LiveTile* tiles, int max) {
    if (!tiles || max < 1 || width < 1 || height < 1) return 0;
    const int n = std::clamp(GetSelectedPlaybackChannelCount(), 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
    if (n == 0) return 0;
    const bool split = n > 1 && n == GetPlaybackTileCount();
    if (!split || IsPlaybackZoomed()) {
        const int tile = !split ? (n == 1 ? 1 : GetPlaybackSingleTile()) : GetPlaybackZoomTile();
        tiles[0] = {{0, 0, width, height}, ChannelOfTile(tile, n)};
        return 1;
    }
    if (n == 2) {
        const int top = height / 4, bottom = height * 3 / 4;
        tiles[0] = {{0, top, width / 2, bottom}, ChannelOfTile(1, n)};
        if (max > 1) tiles[1] = {{width / 2, top, width, bottom}, ChannelOfTile(2, n)};
        return std::min(2, max);
    }
    const int grid = GridSize(n);
    const int count = std::min(grid * grid, max);
    for (int t = 0; t < count; ++t) tiles[t] = {GridCell(t, grid, width, height), ChannelOfTile(t + 1, n)};
    return count;
}

int SyncPlaybackEngine(int output) {
    EnginePlaybackSetValue(EnginePlaybackGetValue(output), 0, output);
    return 0;
}

int StartInstantPlayback(int channel) {
    // The request flags channels 1..48 only.
    if (channel > PLAYBACK_CHANNEL_MAX) return -1;
    SetSelectedPlaybackChannelCount(1);
    ClearSelectedPlaybackChannels();
    PlaybackRequest request{};
    request.recordType = PLAYBACK_FILTER_ALL;
    request.fileStatus = PLAYBACK_FILTER_ALL;
    SetSearchRecordType(PLAYBACK_FILTER_ALL);
    SetSearchFileStatus(PLAYBACK_FILTER_ALL);
    const time_t now = GetTimeNow(nullptr);
    request.start = static_cast<int32_t>(now - kInstantSeconds);
    request.end = static_cast<int32_t>(now);
    SetPlaybackTimeRange(request.start, request.end);
    if (channel > 0) {
        GetSelectedPlaybackChannels()[0] = channel;
        request.channels[channel - 1] = 1;
    }
    return RunPlaybackRequest(&request, GetCurDispDev(), nullptr);
}
