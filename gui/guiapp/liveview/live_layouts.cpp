// The live view's layouts and their switching (see live_layouts.h).
#include "live_layouts.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "preview_bitmaps.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "window.h"

namespace {

struct LayoutRow {
    int id;
    int code;
    int tiles;
};

constexpr LayoutRow kLayouts[] = {
    {LIVE_LAYOUT_1, PREVIEW_LAYOUT_1, 1},  {LIVE_LAYOUT_4, PREVIEW_LAYOUT_4, 4},
    {LIVE_LAYOUT_6, PREVIEW_LAYOUT_6, 6},  {LIVE_LAYOUT_8, PREVIEW_LAYOUT_8, 8},
    {LIVE_LAYOUT_9, PREVIEW_LAYOUT_9, 9},  {LIVE_LAYOUT_16, PREVIEW_LAYOUT_16, 16},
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

// The tiles of the output's page shown in a layout of `tiles` tiles: the
// row the engine names for the layout, from tile n x p of the page p. A row
// outside the record, or a page past the row, is empty.
std::span<const uint8_t> PageTiles(const PreviewConfig& config, int output, int tiles) {
    if (tiles < 1) return {};
    const int row = EngineGetLayoutType(tiles);
    if (row < 0 || row >= PREVIEW_ROW_COUNT) return {};
    const int page = (GetOutputLayoutPage(output) - 1) / tiles;
    const long first = static_cast<long>(page) * tiles;
    if (page < 0 || first >= PREVIEW_ROW_TILES) return {};
    const long count = std::min<long>(tiles, PREVIEW_ROW_TILES - first);
    return std::span<const uint8_t>(config.rows[row] + first, static_cast<size_t>(count));
}

// The channel that stands for the whole page before the row is looked at:
// a temporary full-screen channel, or the PTZ channel for one tile; 0 none.
int PageChannelBeforeRow(int tiles) {
    const int full = GetCurFullScreenChannel();
    if (GetSequenceStateEx(GetCurDispDev()) >= 10 && full != FULL_SCREEN_NONE) return full;
    if (tiles == 1) return GetCurPtzChannel();
    return 0;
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

int GetChannelAtPoint(int /*x*/, int /*y*/) { return 1; }

int ApplyLiveLayout(int output, int layoutId) {
    EndTemporaryChannel(output);
    EngineStartPreview(output, LayoutIdToTileCount(layoutId), GetSelectedTileChannel(output));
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
        PrevInvalidateRect(GetPreviewWindow(), nullptr, TRUE);
    }
    ResetCurFullScreenChannel();
    SetSelectedTileChannel(output, first);
    return 0;
}

int StepLivePage(int layoutId, int output, LivePageOp pageOp) {
    if (!IsLiveLikeMode(GetScreenModeEx(output))) return 0;
    EndTemporaryChannel(output);
    if (layoutId == LIVE_LAYOUT_1) {
        pageOp(output, 1);
        SetSelectedTileChannel(output, GetOutputPtzChannel(output));
    } else if (RowOfId(layoutId)) {
        pageOp(output, 1);
        SetSelectedTileChannel(output, GetPageFirstUsedChannel(output, 1));
    } else {
        SetSelectedTileChannel(output, 0);
    }
    ResetCurFullScreenChannel();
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
        break;
    case SCREEN_MODE_PTZ:
        EngineShowSingleChannel(output, channel);
        ResetCurFullScreenChannel();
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
