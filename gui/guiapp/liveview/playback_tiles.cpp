// Playback tiles and instant playback (see playback_tiles.h).
#include "playback_tiles.h"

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
