// The simulated engine's live-view operations: the layout records of the
// outputs, the live-view commands and the area editors' questions. The
// simulated live view shows nothing, so every command succeeds at once.
//
// The layout record of each output (ids 0 to 3) is kept as it was written,
// for the run; the desktop thread reads it beside the GUI thread, so every
// read and write of the kept records is a whole-record copy under
// g_previewLock.
#include <iterator>
#include <mutex>

#include "gui_engine_sim.h"

namespace {

// The outputs whose layout records the engine keeps: 0 (auxiliary), 1
// (second), 2, 3 (VGA). A kept record with layout code 0, which no screen
// writes, is one never written: the engine answers its defaults for it.
constexpr int kKeptOutputs = 4;

std::mutex g_previewLock;
PreviewConfig g_keptPreviews[kKeptOutputs];

bool IsKeptOutput(int outputId) { return outputId >= 0 && outputId < kKeptOutputs; }

// The record written for an output; false when none was (or it is one the
// engine does not keep).
bool ReadKeptPreview(int outputId, PreviewConfig* config) {
    if (!IsKeptOutput(outputId)) return false;
    std::lock_guard lock(g_previewLock);
    const PreviewConfig& kept = g_keptPreviews[outputId];
    if (kept.layout == 0) return false;
    *config = kept;
    return true;
}

// Tiles shown by default, as a recorder of 16 analog channels ships: its
// channels 0..15 (counted from 0) in the first 16 tiles of every row, the
// others empty. The sequences hold no channel the recorder lacks, so the
// channel sequence and its count of IP channels accept them as they are.
constexpr int kDefaultFilledTiles = kSimAnalogChannels;
constexpr uint8_t kEmptyTile = PREVIEW_TILE_EMPTY;

// The alarm video of an output stays on that output for 5 s.
constexpr uint16_t kDefaultAlarmDwell = 5;

}  // namespace

void ResetSimPreviewConfigs() {
    std::lock_guard lock(g_previewLock);
    for (PreviewConfig& kept : g_keptPreviews) kept = PreviewConfig{};
}

// The record written for the output, whole. For one never written, the
// layout code and the rows the recorder ships with; audio and dwell time
// stay as the caller had them.
int SimGetPreviewConfig(int outputId, PreviewConfig* config) {
    if (!config) return 0;
    if (ReadKeptPreview(outputId, config)) return 0;
    config->layout = PREVIEW_LAYOUT_16;
    for (auto& row : config->rows) {
        for (int tile = 0; tile < PREVIEW_ROW_TILES; ++tile)
            row[tile] = tile < kDefaultFilledTiles ? static_cast<uint8_t>(tile) : kEmptyTile;
    }
    return 0;
}

// Keeps the record as written; -1 for an output the recorder lacks, nothing
// kept. A record of layout code 0 puts the output back to the defaults.
int SimSetPreviewConfig(int /*loginId*/, int outputId, const PreviewConfig* config) {
    if (!config) return 0;
    if (!IsKeptOutput(outputId)) return -1;
    std::lock_guard lock(g_previewLock);
    g_keptPreviews[outputId] = *config;
    return 0;
}

// The engine keeps no event output of its own: it answers the shipped one,
// the output's alarm video on the output itself for 5 s.
int SimGetEventOutputConfig(int outputId, EventOutputConfig* config) {
    SimZero(config);
    if (!config) return 0;
    config->alarmOut = static_cast<uint16_t>(outputId >= 0 && outputId <= kSimVgaOutput ? outputId : kSimVgaOutput);
    config->delay = kDefaultAlarmDwell;
    return 0;
}

int SimSetEventOutputConfig(int /*loginId*/, int /*outputId*/,
                            const EventOutputConfig* /*config*/) {
    return 0;
}

int SimPreviewEmptyLayout(int /*windowCount*/, int /*outputId*/, int /*ptzChannel*/) { return 0; }

int SimStartPreview(int /*outputId*/, int /*layout*/, int /*first*/) { return 1; }

int SimStopPreview(int /*outputId*/) { return 0; }

int SimPreviewNextPage(int /*outputId*/, int /*one*/) { return 1; }

int SimPreviewPrevPage(int /*outputId*/, int /*one*/) { return 1; }

int SimShowSingleChannel(int /*outputId*/, int /*channel*/) { return 1; }

int SimShowSingleIpChannel(int /*outputId*/, int /*ipChannel*/) { return 1; }

int SimPreviewSingleMode(int /*channel*/, int /*one*/) { return 1; }

int SimSetPreviewWindows(int /*outputId*/, int /*windowCount*/, int /*one*/, int /*zero*/) {
    return 1;
}

int SimAddPreviewChannel(int /*outputId*/, int /*channel*/) { return 0; }

int SimRemovePreviewChannel(int /*outputId*/) { return 0; }

int SimRemoveChannelFromOutput(int /*ipChannel*/, int /*outputId*/) { return 0; }

int SimApplyLayoutPages(int /*outputId*/, const PreviewConfig* /*config*/) { return 0; }

// The row of a layout is numbered by its stored layout code (1 tile row 1,
// 4 row 2, 6 row 3, 8 row 4, 9 row 5, 16 row 6; row 0 serves no layout), the
// rows the live view's restarts and its first channel read for that code.
// Any other count, such as an analog channel count, takes the row of the
// smallest layout that holds it, and counts above 16 the 16-tile row, so the
// result always indexes one of the eight rows.
int SimGetLayoutType(int tileCount) {
    static constexpr int kLayoutTiles[] = {1, 4, 6, 8, 9, 16};
    constexpr int kLayouts = static_cast<int>(std::size(kLayoutTiles));
    for (int code = 1; code <= kLayouts; ++code)
        if (tileCount <= kLayoutTiles[code - 1]) return code;
    return kLayouts;
}

int SimPreviewMoveZoom(int /*zoom*/, int /*x*/, int /*y*/, int /*start*/) { return 0; }

void SimPreviewZoomOff(int /*zoom*/) {}

void SimZoomOff(int /*zoomWindow*/, int /*outputId*/) {}

int SimPreviewSelectChannel(int /*channel*/) { return 0; }

int SimResumeLiveView(int /*one*/, int /*loginId*/, int, int, int) { return 0; }

// Widths of the two OSD boxes in units of 16 pixels of the 704-pixel frame.
int SimGetPreviewBitrateLimit(int /*channel*/) { return 64; }

int SimGetPreviewChannelLimit(int /*channel*/) { return 36; }

int SimGetIpCameraType(int /*ipIndex*/) { return 0; }

// The simulated live view has no motion to report: the callback is neither
// kept nor called.
int SimSetMotionTestCallback(EngineMotionTestCallback /*callback*/) { return 0; }

int SimStartMotionTest(int /*channel*/, int /*sensitivity*/, void* /*result*/) { return 0; }
