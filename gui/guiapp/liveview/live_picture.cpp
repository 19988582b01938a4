// The live view's picture (see live_picture.h).
#include "live_picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "picture_set_state.h"
#include "playback_tiles.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"
#include "window_paint.h"

namespace {

// The name stands where a camera's OSD puts it: near the top-left corner.
constexpr int kNameLeft = 8;
constexpr int kNameTop = 6;
constexpr int kNameLength = 64;
constexpr int kPlayMarkMax = 96;  // pixels

// What one output shows: its live tiles, or the tiles it plays back.
struct Shown {
    int count = 0;
    LivePictureTile tiles[LIVE_MAX_TILES] = {};
    bool playback = false;
    int language = 0;  // the captions' language ("video loss", "Playback")

    bool operator==(const Shown& o) const {
        if (count != o.count || playback != o.playback || language != o.language) return false;
        for (int t = 0; t < count; ++t) {
            const LivePictureTile& a = tiles[t];
            const LivePictureTile& b = o.tiles[t];
            if (a.channel != b.channel || a.camera != b.camera || std::memcmp(&a.rc, &b.rc, sizeof a.rc) != 0)
                return false;
        }
        return true;
    }
};

// What was last drawn on an output, with the names read for it.
struct Drawn {
    bool valid = false;
    Shown shown;
    char names[LIVE_MAX_TILES][kNameLength] = {};
};

// The placeholder scaled to one tile size, kept while tiles of that size
// are shown (the layouts of 6 and 8 tiles have two sizes).
struct Scaled {
    Bitmap bitmap = {};
    int w = 0, h = 0;
};

struct PictureState {
    Drawn drawn[2];  // main output, second output
    Scaled scaled[2];
    int nextScaled = 0;
};

PictureState g_picture;

Drawn& DrawnOf(int output) { return g_picture.drawn[output == GetMainDispDev() ? 0 : 1]; }

void FreeScaled() {
    for (Scaled& s : g_picture.scaled) {
        UnloadBitmap(&s.bitmap);
        s = Scaled{};
    }
    g_picture.nextScaled = 0;
}

bool HasCamera(int channel) {
    if (channel < 1) return false;
    const int analog = GetDeviceAbility()->analogChanCount;
    if (channel <= analog) return EngineIsAnalogChannelEnabled(channel) != 0;
    return EngineIsIpChannelOnline(channel - analog) != 0;
}

// One channel over the whole output.
Shown Alone(int channel, int w, int h) {
    Shown s;
    s.count = 1;
    s.tiles[0] = {{0, 0, w, h}, channel, HasCamera(channel)};
    return s;
}

// The channel shown alone in the current output's screen mode; 0 when the
// mode shows the live layout.
int ChannelAlone(int mode) {
    switch (mode) {
    case SCREEN_MODE_PTZ: return GetCurPtzChannel();
    case SCREEN_MODE_ZOOM: return GetLiveZoomChannel();
    case SCREEN_MODE_OSD_EDIT:
    case SCREEN_MODE_MASK_EDIT:
    case SCREEN_MODE_TAMPER_EDIT:
    case SCREEN_MODE_MOTION_EDIT:
    case SCREEN_MODE_IMAGE_ADJUST: return GetAreaSetupChannel();
    default: return 0;
    }
}

Shown WhatIsShown(int w, int h) {
    const int mode = GetScreenMode();
    Shown s;
    if (mode == SCREEN_MODE_PLAYBACK) {
        s.playback = true;
        LiveTile tiles[LIVE_MAX_TILES];
        s.count = GetPlaybackTiles(w, h, tiles, LIVE_MAX_TILES);
        for (int t = 0; t < s.count; ++t) s.tiles[t] = {tiles[t].rc, tiles[t].channel, tiles[t].channel > 0};
    } else if (const int alone = ChannelAlone(mode); alone > 0) {
        s = Alone(alone, w, h);
    } else {
        LiveTile tiles[LIVE_MAX_TILES];
        s.count = GetLiveTiles(w, h, tiles, LIVE_MAX_TILES);
        for (int t = 0; t < s.count; ++t) s.tiles[t] = {tiles[t].rc, tiles[t].channel, HasCamera(tiles[t].channel)};
    }
    s.language = SystemInfo.language;
    return s;
}

void ReadNames(Drawn& d) {
    for (int t = 0; t < d.shown.count; ++t) {
        d.names[t][0] = '\0';
        if (d.shown.tiles[t].channel > 0) FormatMenuChannelName(d.shown.tiles[t].channel, d.names[t], kNameLength);
    }
}

// The placeholder at w x h: the picture itself at its own size, else a
// scaled copy kept for the next paints; nullptr without a picture.
const Bitmap* PlaceholderAt(int w, int h) {
    const Bitmap& picture = g_liveViewPicture;
    if (picture.w == 0 || picture.h == 0 || !picture.bits || w < 1 || h < 1) return nullptr;
    if (static_cast<int>(picture.w) == w && static_cast<int>(picture.h) == h) return &picture;
    for (const Scaled& s : g_picture.scaled)
        if (s.w == w && s.h == h && s.bitmap.bits) return &s.bitmap;
    Scaled& slot = g_picture.scaled[g_picture.nextScaled];
    g_picture.nextScaled = (g_picture.nextScaled + 1) % static_cast<int>(std::size(g_picture.scaled));
    UnloadBitmap(&slot.bitmap);
    slot = Scaled{};
    if (!InitBitmap(HDC_SCREEN, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, nullptr, &slot.bitmap))
        return nullptr;
    if (!ScaleBitmapEx(HDC_SCREEN, &slot.bitmap, &picture)) {
        UnloadBitmap(&slot.bitmap);
        slot.bitmap = Bitmap{};
        return nullptr;
    }
    slot.w = w;
    slot.h = h;
    return &slot.bitmap;
}

const char* Caption(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(section, key, &info) == 1 && info && info->caption ? info->caption : nullptr;
}

int Width(HDC hdc, const char* text) {
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    return static_cast<int>(size.cx);
}

// Text in white on a black shadow a pixel down and right, cut with "..."
// at the tile's right edge.
void ShadowedText(HDC hdc, int x, int y, int room, const char* text, Pixel ink) {
    if (!text || !*text || room < 1) return;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[16]);
    TextOutOmitted(hdc, x + 1, y + 1, text, -1, room);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, ink);
    TextOutOmitted(hdc, x, y, text, -1, room);
}

Pixel PixelOf(HDC hdc, uint32_t rgb) { return RGB2Pixel(hdc, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF); }

// A caption in the middle of a tile, from y on (the middle of the tile when
// y < 0), cut at the tile's edges.
void CentredCaption(HDC hdc, const Rect& rc, int y, const char* text) {
    if (!text) return;
    const int w = rc.right - rc.left;
    const int textW = std::min(Width(hdc, text), w - 2 * kNameLeft);
    if (y < 0) y = rc.top + (rc.bottom - rc.top - GetFontHeight(hdc)) / 2;
    ShadowedText(hdc, rc.left + (w - textW) / 2, y, w - 2 * kNameLeft, text, RGB2Pixel(hdc, 200, 200, 200));
}

// What stands for recorded video: a play mark over the word "Playback" in
// the tile's middle, the mark a fifth of the tile (at most kPlayMarkMax).
void PaintPlaybackMark(HDC hdc, const Rect& rc) {
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int font = GetFontHeight(hdc);
    const int mark = std::min(std::min(w, h) / 5, kPlayMarkMax);
    const int gap = mark / 3;
    const int top = rc.top + (h - mark - gap - font) / 2;
    if (mark >= 6) {
        const int left = rc.left + (w - mark * 7 / 8) / 2;
        const Point play[] = {{left, top}, {left + mark * 7 / 8, top + mark / 2}, {left, top + mark}};
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 120, 130, 140));
        FillPolygon(hdc, play, static_cast<int>(std::size(play)));
    }
    CentredCaption(hdc, rc, mark >= 6 ? top + mark + gap : -1, Caption("preview", "playback"));
}

void PaintTile(HDC hdc, const LivePictureTile& tile, const char* name, bool playback) {
    const Rect& rc = tile.rc;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w < 1 || h < 1) return;
    const Bitmap* picture = tile.camera && !playback ? PlaceholderAt(w, h) : nullptr;
    if (picture) {
        FillBoxWithBitmap(hdc, rc.left, rc.top, 0, 0, picture);
    } else {
        // Recorded video, else no video: the dark ground a recorder shows
        // where no camera is.
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR,
                  tile.camera ? PixelOf(hdc, PLAYBACK_TILE_GROUND_RGB) : RGB2Pixel(hdc, 16, 20, 26));
        FillBox(hdc, rc.left, rc.top, w, h);
    }
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, PixelOf(hdc, LIVE_TILE_BORDER_RGB));
    Rectangle(hdc, rc.left, rc.top, rc.right - 1, rc.bottom - 1);
    if (tile.channel < 1) return;
    const Pixel white = SysPixelIndex[15];
    ShadowedText(hdc, rc.left + kNameLeft, rc.top + kNameTop, w - 2 * kNameLeft, name, white);
    if (playback) PaintPlaybackMark(hdc, rc);
    else if (!tile.camera) CentredCaption(hdc, rc, -1, Caption("systeminform", "videoloss"));
}

// Black where no tile lies: above and below a split of two, the whole
// output while nothing is played.
void PaintBands(HDC hdc, const Shown& shown, int w, int h) {
    int top = h, bottom = 0;
    for (int t = 0; t < shown.count; ++t) {
        top = std::min(top, static_cast<int>(shown.tiles[t].rc.top));
        bottom = std::max(bottom, static_cast<int>(shown.tiles[t].rc.bottom));
    }
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 0, 0, 0));
    if (top > bottom) {
        FillBox(hdc, 0, 0, w, h);
        return;
    }
    if (top > 0) FillBox(hdc, 0, 0, w, top);
    if (bottom < h) FillBox(hdc, 0, bottom, w, h - bottom);
}

}  // namespace

bool PaintLivePicture(HDC hdc) {
    int size[2] = {GetCurScreenWidth(), GetCurScreenHeight()};
    GetScreenExtentEx(GetCurDispDev(), size);
    const Shown now = WhatIsShown(size[0], size[1]);
    Drawn& drawn = DrawnOf(GetCurDispDev());
    // A change found by a paint that covered part of the window only (a
    // screen closing over the live view): the rest is painted again too.
    const bool missed = drawn.valid && !(drawn.shown == now);
    if (!drawn.valid || missed) {
        drawn.shown = now;
        ReadNames(drawn);
        drawn.valid = true;
    }
    if (now.playback) PaintBands(hdc, drawn.shown, size[0], size[1]);
    for (int t = 0; t < drawn.shown.count; ++t) PaintTile(hdc, drawn.shown.tiles[t], drawn.names[t], now.playback);
    return missed;
}

void RepaintLivePicture(int output) {
    DrawnOf(output).valid = false;
    const HWND live = GetPreviewWindow();
    if (output == GetCurDispDev() && live && live != HWND_INVALID) PrevInvalidateRect(live, nullptr, TRUE);
}

void RepaintPlaybackPicture() {
    if (GetScreenMode() == SCREEN_MODE_PLAYBACK) RepaintLivePicture(GetCurDispDev());
}

void RereadLiveChannelNames() {
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) RepaintLivePicture(output);
}

void ResetLivePicture() {
    for (Drawn& d : g_picture.drawn) d = Drawn{};
    FreeScaled();
}

int GetLivePictureTiles(LivePictureTile* tiles, int max) {
    int size[2] = {GetCurScreenWidth(), GetCurScreenHeight()};
    GetScreenExtentEx(GetCurDispDev(), size);
    const Shown now = WhatIsShown(size[0], size[1]);
    const int count = std::min(now.count, max);
    for (int t = 0; t < count; ++t) tiles[t] = now.tiles[t];
    return count;
}
