// Painting of the playback bar (see playback_bar_paint.h).
#include "playback_bar_paint.h"

#include <algorithm>

#include "gdi.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "playback_bar.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "text.h"
#include "window.h"

namespace {

// Paints the playback bar: the frame from bitmap pieces, then the legend, then a segment for each
// played file. PaintPlaybackBar asks ComputeBarLayout for fresh positions at every paint and hands
// them to the drawing helpers, so no position is kept between paints. The legend's measured width
// decides how far the title area reaches to the right, so measuring and drawing must use the same
// font. Bitmaps, playback state and file lengths come from shared state and the engine.
constexpr char kSection[] = "playback";
enum { F_EXIT = 0, F_TITLE_LEFT = 4, F_TITLE_RIGHT = 5, F_MIDDLE = 6, F_INTERVAL = 7, F_TITLE = 8 };
constexpr int kTile = 200;  // the middle piece is tiled in steps of its 200 pixels

int W(const Bitmap& b) { return static_cast<int>(b.w); }
int H(const Bitmap& b) { return static_cast<int>(b.h); }

void DrawBitmap(HDC hdc, int x, int y, const Bitmap& b) {
    if (b.w > 0 && b.h > 0) FillBoxWithBitmap(hdc, x, y, W(b), H(b), &b);
}

// Covers width pixels from x with the middle piece: whole tiles while there
// are 1..19 of them, then the rest with its left part.
void TileMiddle(HDC hdc, int x, int y, int width, int maxTiles) {
    const Bitmap& middle = GetBarFrameBitmaps()[F_MIDDLE];
    if (width <= 0 || middle.w == 0 || middle.h == 0) return;
    const int n = width / kTile;
    int done = 0;
    // With width 450 and maxTiles 21, n is 2: tiles go to x and x + 200, done becomes 400, and the
    // last 50 pixels are left to the rest below.
    if (n >= 1 && n < maxTiles) {
        for (int i = 0; i < n; ++i) FillBoxWithBitmapPart(hdc, x + i * kTile, y, kTile, H(middle), 0, 0, &middle, 0, 0);
        done = n * kTile;
    } else if (n >= maxTiles) {
        return;
    }
    // Capped at the bitmap's own width, so the part never reads past its right edge.
    const int rest = std::min(width - done, W(middle));
    if (rest > 0) FillBoxWithBitmapPart(hdc, x + done, y, rest, H(middle), 0, 0, &middle, 0, 0);
}

void DrawFrame(HDC hdc, const Rect& client, const BarLayout& l, bool withClip) {
    const Bitmap* f = GetBarFrameBitmaps();
    DrawBitmap(hdc, 0, l.y, f[F_TITLE_LEFT]);
    DrawBitmap(hdc, W(f[F_TITLE_LEFT]), l.y, f[F_INTERVAL]);
    const Rect clip = GetBarAudioClipRects()[1];
    // With a clip slot the area stays open here; otherwise the middle piece fills it to the width
    // of clip bitmap 2.
    if (!withClip) TileMiddle(hdc, clip.left, l.y, W(GetBarAudioClipBitmaps()[2]), 20);
    DrawBitmap(hdc, clip.right, l.y, f[F_INTERVAL]);
    const int from = clip.right + W(f[F_INTERVAL]);
    const int width = l.r - W(f[F_TITLE_LEFT]) - clip.right - W(f[F_INTERVAL]) + 10;
    TileMiddle(hdc, from, l.y, width, 21);
    // The legend's piece, repeated where the legend needs more room.
    const int legendEnd = client.right - W(f[F_TITLE_RIGHT]) - W(f[F_EXIT]);
    // A zero-width piece must not enter the loop, as x would never advance. The last copy is
    // pulled left to end at legendEnd and may overlap its neighbour: from 600 to 900 with a 200
    // pixel piece, copies go to 600 and 700.
    for (int x = l.r; W(f[F_TITLE]) > 0 && x < legendEnd; x += W(f[F_TITLE]))
        DrawBitmap(hdc, std::min(x, legendEnd - W(f[F_TITLE])), l.y, f[F_TITLE]);
    DrawBitmap(hdc, client.right - W(f[F_TITLE_RIGHT]), l.y, f[F_TITLE_RIGHT]);
}

// Gives an empty string for a missing record or caption, so callers can measure and draw without a
// null check.
const char* LegendCaption(const char* key) {
    const CtrlInfo* info = FindMainRecord(kSection, key);
    return info && info->caption ? info->caption : "";
}

int TextWidth(HDC hdc, const char* text) {
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    return static_cast<int>(size.cx);
}

// Shared by LegendWidth and PaintPlaybackBar; a different font in one of them would make the
// reserved room and the drawn words disagree.
LogFont* BarFont() { return GetSystemLogFont(GetCurDispDev() == DISP_DEV_VGA ? 3 : 6); }

// The room the legend takes in the bar's font, as DrawLegend places its
// squares and words, with a label's gap before the exit button: the
// legend's piece of the frame is widened to it where a language's words
// need more than the piece's own width.
int LegendWidth(HWND bar) {
    const HDC hdc = GetClientDC(bar);
    if (LogFont* font = BarFont()) SelectFont(hdc, font);
    const int g = GetGlobalDefine(1);
    // g * 9 / 4 is the offset at which DrawLegend starts the second word, not counting the first
    // word's width; change both together.
    const int width = g * 9 / 4 + TextWidth(hdc, LegendCaption("record_type_normal")) +
                      TextWidth(hdc, LegendCaption("record_type_event")) + LABEL_FIELD_GAP;
    ReleaseDC(hdc);
    return width;
}

// Offsets are fractions of g. With g = 24 the first square spans 12 to 28 and its word starts at
// 30; after that word's width w the second square spans 36 + w to 52 + w and its word starts at 54
// + w.
void DrawLegend(HDC hdc, const BarLayout& l) {
    const int g = GetGlobalDefine(1);
    const int square = g * 2 / 3;
    const int textY = l.y + (H(GetBarFrameBitmaps()[F_EXIT]) - GetCurFontHeight()) / 2;
    const char* normalText = LegendCaption("record_type_normal");
    const char* eventText = LegendCaption("record_type_event");
    const int w = TextWidth(hdc, normalText);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 101, 119, 253));
    FillBox(hdc, l.r + g / 2, textY, square, square);
    TextOutLen(hdc, l.r + g * 5 / 4, textY, normalText, -1);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 252, 64, 64));
    FillBox(hdc, l.r + g * 3 / 2 + w, textY, square, square);
    if (*eventText) TextOutLen(hdc, l.r + g * 9 / 4 + w, textY, eventText, -1);
}

// One segment a played file, its length in proportion to the total.
void DrawTimeBar(HDC hdc, const Rect& client) {
    const int output = GetCurDispDev();
    const uint32_t total = GetPlaybackTotalEx(output);
    // The total is a divisor below, so zero must leave here.
    if (total == 0 || GetPlaybackOriginKind() == PLAYBACK_FROM_DEVICE_FILE || GetPlaybackState() == PLAYBACK_STOPPED) return;
    const int end = client.right - 4 * GetCurCharSize() - 6;
    const int span = end - 14;
    int x = 14;
    int64_t sum = 0;
    const int files = EnginePlaybackGetFileCount(output);
    for (int i = 1; i <= files; ++i) {
        PlaybackFileInfo info{};
        if (EnginePlaybackGetFileInfo(&info, i, output) != 0) continue;
        // Minimum widths can push x to the end before the files run out; later segments are then
        // drawn over the last two pixels.
        if (x >= end) x = end - 2;
        sum += info.length;
        int x2 = static_cast<int>(std::min<int64_t>(span * sum / total, end));
        // Keeps a very short file visible with at least two pixels.
        x2 = std::max(x2, x + 2);
        const uint8_t type = static_cast<uint8_t>(info.type);
        const bool event = type != 0 && type != 6;
        SetDCAttr(hdc, DC_ATTR_PEN_COLOR, event ? RGB2Pixel(hdc, 252, 64, 64) : RGB2Pixel(hdc, 98, 122, 254));
        // The left edge is rounded down to an even pixel and the right edge up, so neighbours
        // overlap instead of leaving a gap: x 14 and x2 301 give 12 and 302.
        Rectangle(hdc, (x - 1) & ~1, 32, (x2 + 1) & ~1, 33);
        x = x2;
    }
}

}  // namespace

BarLayout ComputeBarLayout(HWND bar) {
    Rect client{};
    GetClientRect(bar, &client);
    const Bitmap* f = GetBarFrameBitmaps();
    const int titleW = W(f[F_TITLE_LEFT]) + W(f[F_INTERVAL]) + W(GetBarAudioClipBitmaps()[0]) +
                       W(GetBarAudioClipBitmaps()[2]) + W(f[F_INTERVAL]);
    BarLayout l{};
    l.y = (client.bottom - client.top) - H(f[F_EXIT]) - 2;
    // Worked inwards from the right edge. With client.right 1000, end pieces of 50 each, a title
    // piece of 200 and a legend of 260, r is 1000 - 50 - 260 - 50 = 640.
    l.r = client.right - W(f[F_TITLE_RIGHT]) - std::max(W(f[F_TITLE]), LegendWidth(bar)) - W(f[F_EXIT]);
    // Centres nine button widths between titleW and r: with r 640, titleW 200 and buttons of 30,
    // x0 is 420 - 135 = 285.
    l.x0 = (l.r + titleW) / 2 - W(GetBarTransportBitmaps()[0]) * 9 / 2;
    return l;
}

void PaintPlaybackBar(HWND bar) {
    if (!GetPlaybackBoxIdleEx(GetCurDispDev())) KeepMsgBoxActive();
    const HDC hdc = BeginPaint(bar);
    Rect client{};
    GetClientRect(bar, &client);
    SetScreenTextColours(hdc);
    // Must precede DrawLegend, which measures and centres its words with the font selected in this
    // DC.
    if (LogFont* font = BarFont()) SelectFont(hdc, font);
    const BarLayout l = ComputeBarLayout(bar);
    const bool deviceFile = GetPlaybackOriginKind() == PLAYBACK_FROM_DEVICE_FILE;
    DrawFrame(hdc, client, l, !deviceFile && GetCurDispDev() == DISP_DEV_VGA);
    if (!deviceFile) DrawLegend(hdc, l);
    DrawTimeBar(hdc, client);
    EndPaint(bar, hdc);
}
