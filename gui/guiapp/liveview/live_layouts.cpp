// The live view's layouts and their switching (see live_layouts.h).
#include "live_layouts.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_picture.h"
#include "preview_bitmaps.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "window.h"

namespace {

// A layout over its square grid of cells: `cells` names, row by row, the
// tile each cell belongs to (the large tiles of the 6- and 8-tile layouts
// cover several cells).
struct LayoutRow {
    int id;
    int code;
    int tiles;
    int gridSize;  // cells across and down
    int8_t cells[16];
};

constexpr LayoutRow kLayouts[] = {
    {LIVE_LAYOUT_1, PREVIEW_LAYOUT_1, 1, 1, {0}},
    {LIVE_LAYOUT_4, PREVIEW_LAYOUT_4, 4, 2, {0, 1, 2, 3}},
    {LIVE_LAYOUT_6, PREVIEW_LAYOUT_6, 6, 3, {0, 0, 1, 0, 0, 2, 3, 4, 5}},
    {LIVE_LAYOUT_8, PREVIEW_LAYOUT_8, 8, 4, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 5, 6, 7}},
    {LIVE_LAYOUT_9, PREVIEW_LAYOUT_9, 9, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {LIVE_LAYOUT_16, PREVIEW_LAYOUT_16, 16, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
};

const LayoutRow* RowOfId(int layoutId) {
    for (const LayoutRow& row : kLayouts)
        if (row.id == layoutId) return &row;
    return nullptr;
}

bool IsLiveLikeMode(int mode) {
    return mode == SCREEN_MODE_LIVE || mode == SCREEN_MODE_IDLE_RETURN || mode == SCREEN_MODE_GUIDE;
}

// The output's PreviewConfig, cleared first (the engine may write nothing);
// false when the engine refuses it.
bool ReadPreviewConfig(int output, PreviewConfig* config) {
    std::memset(config, 0, sizeof *config);
    return EngineGetPreviewConfig(output, config) == 0;
}

// The channel (from 1) of a row byte, 0 for an empty tile.
int ChannelOf(uint8_t byte) { return byte == PREVIEW_TILE_EMPTY ? 0 : byte + 1; }

// The row the engine names for a layout of `tiles` tiles; nullptr outside
// the record.
const uint8_t* LayoutRowOf(const PreviewConfig& config, int tiles) {
    const int row = EngineGetLayoutType(tiles);
    return row >= 0 && row < PREVIEW_ROW_COUNT ? config.rows[row] : nullptr;
}

// The tiles of the output's page shown in a layout of `tiles` tiles: the
// row the engine names for the layout, from tile n x p of the page p the
// output's page keys stepped to. A row outside the record, or a page past
// the row, is empty.
std::span<const uint8_t> PageTiles(const PreviewConfig& config, int output, int tiles) {
    if (tiles < 1) return {};
    const uint8_t* row = LayoutRowOf(config, tiles);
    if (!row) return {};
    const int page = GetLivePage(output, tiles);
    const long first = static_cast<long>(page) * tiles;
    if (page < 0 || first >= PREVIEW_ROW_TILES) return {};
    const long count = std::min<long>(tiles, PREVIEW_ROW_TILES - first);
    return std::span<const uint8_t>(row + first, static_cast<size_t>(count));
}

// The channel the single layout shows on an output: the one chosen last, or
// the first of its page.
int SingleChannel(const PreviewConfig& config, int output) {
    if (const int chosen = GetSelectedTileChannel(output); chosen > 0) return chosen;
    const std::span<const uint8_t> page = PageTiles(config, output, 1);
    return page.empty() ? 0 : ChannelOf(page[0]);
}

// The page `step` pages on from the output's in a layout of `tiles` tiles,
// among the pages up to the last that holds a channel, round from the last
// to the first.
int SteppedPage(const PreviewConfig& config, int output, int tiles, int step) {
    const uint8_t* row = LayoutRowOf(config, tiles);
    if (!row) return 0;
    int last = -1;
    for (int i = 0; i < PREVIEW_ROW_TILES; ++i)
        if (ChannelOf(row[i])) last = i;
    const int pages = std::max(1, (last + tiles) / tiles);
    return ((GetLivePage(output, tiles) + step) % pages + pages) % pages;
}

// The channel `step` places on from `from` in the single layout's row,
// round from its end to its start; `from` when the row holds no other.
int SteppedChannel(const PreviewConfig& config, int from, int step) {
    const uint8_t* row = LayoutRowOf(config, 1);
    if (!row) return from;
    int at = step > 0 ? -1 : PREVIEW_ROW_TILES;
    for (int i = 0; i < PREVIEW_ROW_TILES; ++i)
        if (from > 0 && ChannelOf(row[i]) == from) at = i;
    for (int k = 1; k <= PREVIEW_ROW_TILES; ++k) {
        const int i = ((at + step * k) % PREVIEW_ROW_TILES + PREVIEW_ROW_TILES) % PREVIEW_ROW_TILES;
        if (const int channel = ChannelOf(row[i])) return channel;
    }
    return from;
}

// The channel a sequence shows full screen for a while on the current
// output; 0 none.
int TemporaryFullScreenChannel() {
    const int full = GetCurFullScreenChannel();
    return GetSequenceStateEx(GetCurDispDev()) >= 10 && full != FULL_SCREEN_NONE ? full : 0;
}

// The channel that stands for the whole page before the row is looked at:
// a temporary full-screen channel, or for one tile the channel chosen to be
// shown alone (the PTZ channel while none is); 0 none.
int PageChannelBeforeRow(int tiles) {
    if (const int full = TemporaryFullScreenChannel()) return full;
    if (tiles == 1) {
        const int chosen = GetSelectedTileChannel(GetCurDispDev());
        return chosen > 0 ? chosen : GetCurPtzChannel();
    }
    return 0;
}

// The cell (from 0) of n cells across an extent that holds v: the grid lines
// lie at whole-number fractions of the extent, and a point on a line
// belongs to the cell after it.
int GridCellOf(int v, int extent, int n) {
    int cell = 0;
    while (cell + 1 < n && v >= static_cast<long>(extent) * (cell + 1) / n) ++cell;
    return cell;
}

// Grid line k of n across an extent: at a whole-number fraction of it.
int GridLine(int extent, int k, int n) { return static_cast<int>(static_cast<long>(extent) * k / n); }

// The rectangle the tile covers on an output of width x height: the cells
// of the layout's grid that belong to it.
Rect TileRect(const LayoutRow& row, int tile, int width, int height) {
    const int n = row.gridSize;
    int left = n, top = n, right = 0, bottom = 0;
    for (int i = 0; i < n * n; ++i) {
        if (row.cells[i] != tile) continue;
        left = std::min(left, i % n);
        top = std::min(top, i / n);
        right = std::max(right, i % n + 1);
        bottom = std::max(bottom, i / n + 1);
    }
    return {GridLine(width, left, n), GridLine(height, top, n), GridLine(width, right, n),
            GridLine(height, bottom, n)};
}

// A sequence state of 10 or more marks a temporary single channel; a new
// layout or page ends it.
void EndTemporaryChannel(int output) {
    const int state = GetSequenceStateEx(output);
    if (state >= 10) SetSequenceStateEx(state - 10, output);
}

}  // namespace

int LayoutCodeToId(int code) {
    for (const LayoutRow& row : kLayouts)
        if (row.code == code) return row.id;
    return LIVE_LAYOUT_1;
}

int LayoutIdToTileCount(int layoutId) {
    if (const LayoutRow* row = RowOfId(layoutId)) return row->tiles;
    return GetDeviceAbility()->analogChanCount;
}

int ApplyStoredLayout(int output) {
    PreviewConfig config;
    ReadPreviewConfig(output, &config);
    SetSavedLiveLayoutEx(output, LayoutCodeToId(config.layout));
    return 0;
}

int GetFirstLayoutChannel(int output) {
    PreviewConfig config;
    ReadPreviewConfig(output, &config);
    if (config.layout >= PREVIEW_ROW_COUNT) return LIVE_ROW_EMPTY;
    for (uint8_t byte : config.rows[config.layout])
        if (const int channel = ChannelOf(byte)) return channel;
    return LIVE_ROW_EMPTY;
}

int GetPageFirstChannel(int output, int tiles) {
    if (const int channel = PageChannelBeforeRow(tiles)) return channel;
    PreviewConfig config;
    if (!ReadPreviewConfig(output, &config)) return LIVE_PAGE_EMPTY;
    const std::span<const uint8_t> page = PageTiles(config, output, tiles);
    const int channel = page.empty() ? 0 : ChannelOf(page[0]);
    return channel ? channel : LIVE_PAGE_EMPTY;
}

int GetPageFirstUsedChannel(int output, int tiles) {
    if (const int channel = PageChannelBeforeRow(tiles)) return channel;
    PreviewConfig config;
    if (!ReadPreviewConfig(output, &config)) return -1;
    for (uint8_t byte : PageTiles(config, output, tiles))
        if (const int channel = ChannelOf(byte)) return channel;
    return LIVE_PAGE_EMPTY;
}

int LiveTileAt(int layoutId, int x, int y, int width, int height) {
    const LayoutRow* row = RowOfId(layoutId);
    if (!row || width < 1 || height < 1 || x < 0 || y < 0 || x >= width || y >= height) return -1;
    const int n = row->gridSize;
    return row->cells[GridCellOf(y, height, n) * n + GridCellOf(x, width, n)];
}

int GetLiveTiles(int width, int height, LiveTile* tiles, int max) {
    const LayoutRow* row = RowOfId(GetPreviewLayout());
    if (!row || !tiles || max < 1) return 0;
    const int output = GetCurDispDev();
    PreviewConfig config;
    const bool read = ReadPreviewConfig(output, &config);
    // A temporary full-screen channel covers the whole screen; the single
    // layout shows the channel last chosen on the output, not its row.
    const int alone = TemporaryFullScreenChannel() ? TemporaryFullScreenChannel()
                      : row->tiles == 1 && read     ? SingleChannel(config, output)
                      : row->tiles == 1             ? GetSelectedTileChannel(output)
                                                    : 0;
    if (row->tiles == 1 || alone) {
        tiles[0] = {{0, 0, width, height}, alone};
        return 1;
    }
    const std::span<const uint8_t> page = read ? PageTiles(config, output, row->tiles) : std::span<const uint8_t>{};
    const int count = std::min(row->tiles, max);
    for (int t = 0; t < count; ++t)
        tiles[t] = {TileRect(*row, t, width, height), static_cast<size_t>(t) < page.size() ? ChannelOf(page[t]) : 0};
    return count;
}

int GetChannelAtPoint(int x, int y) {
    LiveTile tiles[LIVE_MAX_TILES];
    const int count = GetLiveTiles(GetCurScreenWidth(), GetCurScreenHeight(), tiles, LIVE_MAX_TILES);
    for (int t = 0; t < count; ++t) {
        const Rect& rc = tiles[t].rc;
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom)
            return tiles[t].channel > 0 ? tiles[t].channel : LIVE_NO_TILE;
    }
    return LIVE_NO_TILE;
}

int ApplyLiveLayout(int output, int layoutId) {
    EndTemporaryChannel(output);
    EngineStartPreview(output, LayoutIdToTileCount(layoutId), GetSelectedTileChannel(output));
    RepaintLivePicture(output);
    return 0;
}

int SwitchLiveLayout(int layoutId) {
    if (GetScreenMode() != SCREEN_MODE_LIVE) return 0;
    const int output = GetCurDispDev();
    const int first = GetFirstLayoutChannel(output);
    if (first == LIVE_ROW_EMPTY) return 0;
    if (layoutId == LIVE_LAYOUT_1) {
        if (EngineStartPreview(output, 1, first) == 0) EnginePreviewNextPage(output, 1);
        SetPreviewLayout(LIVE_LAYOUT_1);
    } else if (const LayoutRow* row = RowOfId(layoutId)) {
        EngineStartPreview(output, row->tiles, first);
        SetPreviewLayout(layoutId);
        SetLivePage(output, row->tiles, 0);
    }
    ResetCurFullScreenChannel();
    SetSelectedTileChannel(output, first);
    RepaintLivePicture(output);
    return 0;
}

int StepLivePage(int layoutId, int output, LivePageOp pageOp) {
    if (!IsLiveLikeMode(GetScreenModeEx(output))) return 0;
    EndTemporaryChannel(output);
    const int step = pageOp == EnginePreviewPrevPage ? -1 : 1;
    PreviewConfig config;
    const bool read = ReadPreviewConfig(output, &config);
    if (layoutId == LIVE_LAYOUT_1) {
        pageOp(output, 1);
        SetSelectedTileChannel(output, read ? SteppedChannel(config, SingleChannel(config, output), step)
                                            : GetOutputPtzChannel(output));
    } else if (const LayoutRow* row = RowOfId(layoutId)) {
        pageOp(output, 1);
        if (read) SetLivePage(output, row->tiles, SteppedPage(config, output, row->tiles, step));
        const int first = GetPageFirstUsedChannel(output, row->tiles);
        SetSelectedTileChannel(output, first > 0 && first != LIVE_PAGE_EMPTY ? first : 0);
    } else {
        SetSelectedTileChannel(output, 0);
    }
    ResetCurFullScreenChannel();
    RepaintLivePicture(output);
    return 0;
}

int ShowChannelFullScreen(int channel) {
    const int output = GetCurDispDev();
    switch (GetScreenMode()) {
    case SCREEN_MODE_LIVE:
        if (GetSavedLiveLayoutEx(output) == 0) SetSavedLiveLayoutEx(output, GetPreviewLayout());
        SetPreviewLayout(LIVE_LAYOUT_1);
        EngineStartPreview(output, 1, channel);
        ResetCurFullScreenChannel();
        SetSelectedTileChannel(output, channel);
        RepaintLivePicture(output);
        break;
    case SCREEN_MODE_PTZ:
        // The channel shown is the one the PTZ keys and menu then steer (its
        // PTZ right was asked for); the camera steered stays in sight.
        EngineShowSingleChannel(output, channel);
        SetCurPtzChannel(channel);
        ResetCurFullScreenChannel();
        RepaintLivePicture(output);
        break;
    default: break;
    }
    return 0;
}

int NextLiveLayout(int layoutId) {
    const int total = MAX_ANALOG_CHANNELS + EngineGetIpChannelCount();
    switch (layoutId) {
    case LIVE_LAYOUT_1: return LIVE_LAYOUT_4;
    case LIVE_LAYOUT_4: return total < 5 ? LIVE_LAYOUT_1 : LIVE_LAYOUT_6;
    case LIVE_LAYOUT_6: return total < 7 ? LIVE_LAYOUT_1 : LIVE_LAYOUT_8;
    case LIVE_LAYOUT_8: return LIVE_LAYOUT_9;
    case LIVE_LAYOUT_9: return total < 10 ? LIVE_LAYOUT_1 : LIVE_LAYOUT_16;
    case LIVE_LAYOUT_16: return LIVE_LAYOUT_1;
    default: return 0;
    }
}

int SetSequenceMenuText(int flag) {
    const HMENU menu = g_previewMenus.liveMain;
    if (!menu) return -1;
    const bool start = flag == 1;
    CtrlInfo* info = nullptr;
    const char* caption = "";
    if (GetCtrlInfo("preview", start ? "startturn" : "stopturn", &info) == 1 && info->caption)
        caption = info->caption;
    MenuItemInfo item{};
    item.mask = MENU_INFO_TYPE | MENU_INFO_BITMAPS;
    item.type = MENU_TYPE_BMPTEXT;
    item.uncheckedBmp = start ? &g_previewBitmaps.livePopupMain[LIVE_ICON_START_SEQUENCE]
                              : &g_previewBitmaps.livePopupMain[LIVE_ICON_STOP_SEQUENCE];
    item.typeData = const_cast<char*>(caption);
    return SetMenuItemInfo(menu, LIVE_MENU_SEQUENCE, FALSE, &item);
}
