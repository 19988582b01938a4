// The live view's per-output values (see live_layout_state.h).
#include "live_layout_state.h"

#include <atomic>

#include "gui_services.h"
#include "gui_state.h"
#include "live_picture.h"

namespace {

// One output's remembered values. Only playbackZoomTile is atomic, so the other fields have no
// protection against use from several threads at once.
struct OutputValues {
    int savedLayout = 0;
    int selectedChannel = 0;
    int pageTiles = 0;  // the layout (by its tiles) the page belongs to
    int page = 0;
    int liveZoomChannel = 0;
    int playbackSingleTile = 0;
    std::atomic<int> playbackZoomTile{0};
    int playbackTileCount = 0;
    int popupPlaybackTile = 1;
};

// The channel mask sits outside the per-output pair, so both outputs share one mask.
struct LayoutValues {
    OutputValues outputs[2];  // main, second
    uint32_t maskLow = 0;
    uint32_t maskHigh = 0;
};

LayoutValues g_values;

// Whatever is not the main display device maps to the second entry, so an unexpected output number
// still stays inside the array.
OutputValues& Given(int output) { return g_values.outputs[output == GetMainDispDev() ? 0 : 1]; }
OutputValues& Current() { return Given(GetCurDispDev()); }

// Leaves playbackSingleTile and popupPlaybackTile as they are; ResetLiveLayoutState puts those two
// back itself.
void ClearOutput(OutputValues& v) {
    v.savedLayout = 0;
    v.selectedChannel = 0;
    v.pageTiles = 0;
    v.page = 0;
    v.liveZoomChannel = 0;
    v.playbackZoomTile = 0;
    v.playbackTileCount = 0;
}

}  // namespace

int SetSavedLiveLayoutEx(int output, int layoutId) { return Given(output).savedLayout = layoutId; }
int GetSavedLiveLayoutEx(int output) { return Given(output).savedLayout; }

int SetSelectedTileChannel(int output, int channel) { return Given(output).selectedChannel = channel; }
int GetSelectedTileChannel(int output) { return Given(output).selectedChannel; }

// An output remembers one page only: storing a page for another tile count replaces the earlier
// one.
void SetLivePage(int output, int tiles, int page) {
    OutputValues& v = Given(output);
    v.pageTiles = tiles;
    v.page = page;
}

// A page counts only for the tile count it was stored with. After SetLivePage(output, 4, 2),
// asking with 4 gives 2, and asking with 9 gives 0, the first page.
int GetLivePage(int output, int tiles) {
    const OutputValues& v = Given(output);
    return v.pageTiles == tiles ? v.page : 0;
}

int SetLiveZoomChannel(int channel) { return Current().liveZoomChannel = channel; }
int GetLiveZoomChannel() { return Current().liveZoomChannel; }

// What the playback shows changes with the tile shown alone and with the
// tiles shown: its picture is painted again.
int SetPlaybackSingleTile(int tile) {
    // Stored before the repaint is asked for, so that painting can already read the new tile.
    Current().playbackSingleTile = tile;
    RepaintPlaybackPicture();
    return tile;
}
int GetPlaybackSingleTile() { return Current().playbackSingleTile; }

void SetPlaybackZoomTile(int tile) { Current().playbackZoomTile = tile; }
int GetPlaybackZoomTile() { return Current().playbackZoomTile; }

int SetPlaybackTileCount(int count) {
    Current().playbackTileCount = count;
    RepaintPlaybackPicture();
    return count;
}
int GetPlaybackTileCount() { return Current().playbackTileCount; }

int SetPopupPlaybackTile(int tile) { return Current().popupPlaybackTile = tile; }
int GetPopupPlaybackTile() { return Current().popupPlaybackTile; }

void SetPlaybackChannelMask(uint32_t low, uint32_t high) {
    g_values.maskLow = low;
    g_values.maskHigh = high;
}

uint64_t GetPlaybackChannelMask() {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. Low 1 and high 1 give 0x100000001.
    return static_cast<uint64_t>(g_values.maskHigh) << 32 | g_values.maskLow;
}

// Writes the fields directly, so unlike the playback setters it asks for no repaint.
void ClearLiveLayoutState() {
    for (OutputValues& v : g_values.outputs) ClearOutput(v);
    SetPlaybackChannelMask(0, 0);
}

// Brings back the start values, including the popup tile's 1.
void ResetLiveLayoutState() {
    for (OutputValues& v : g_values.outputs) {
        ClearOutput(v);
        v.playbackSingleTile = 0;
        v.popupPlaybackTile = 1;
    }
    SetPlaybackChannelMask(0, 0);
}
