// Runs of text in screen coordinates: walking a string by the charsets of
// the logical font, drawing its glyphs (plain or with tabs and line ends),
// underline and strike-out, and measuring through the width caches.
//
// The glyphs of a run are drawn under g_textOutLock (the text bitmap buffer
// and the drivers' glyph state are shared); decorations and measuring run
// outside it.
#include <algorithm>
#include <climits>

#include "drawing/dc_span.h"
#include "output_state.h"
#include "text_render.h"
#include "text_run_seam.h"

// Drawing turns a top-left corner into a base line, lets DrawGlyphLine move the pen along it, then
// passes the pen's start and end to the decorations and the covered box to the observer. Measuring
// splits the string with the same NextTextChar but sums cached widths instead of drawing.
// StartFontsOutput takes g_textOutLock itself, so the runs call it before locking for the glyphs.
// A byte that neither charset accepts ends the walk, and the result covers what came before it.
std::atomic<TextRunObserver> g_textRunObserver{nullptr};

namespace {

// Half the int range leaves room to add or subtract two clamped values without overflow.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

// A missing device font counts as 0, so the larger of the two is decided by the font that exists.
int Ascent(LogFont* lf, DevFont* df) { return df ? df->font_ops->get_font_ascent(lf, df) : 0; }
int Descent(LogFont* lf, DevFont* df) { return df ? df->font_ops->get_font_descent(lf, df) : 0; }

int MaxAscent(LogFont* lf) { return std::max(Ascent(lf, lf->sbc_devfont), Ascent(lf, lf->mbc_devfont)); }
int MaxDescent(LogFont* lf) {
    return std::max(Descent(lf, lf->sbc_devfont), Descent(lf, lf->mbc_devfont));
}

// The smoothing, border and grey tables follow the DC's colours and modes as
// they are now: colours and the background mode may have changed since the
// text colour was last set.
void RefreshTextTables(DeviceContext* dc, const LogFont* lf) {
    // Fonts with neither weight bit skip the rebuild and leave the DC's tables as they were.
    if (lf->style & (FS_WEIGHT_BOOK | FS_WEIGHT_LIGHT)) {
        BuildTextBlendTable(dc);
        BuildGlyphStyleTable(dc);
    }
}

bool IsLineControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Tells the test seam's observer, when one is set, where a run went.
void ReportRun(const DeviceContext* dc, int x, int y, int w, int h, const unsigned char* text, int len) {
    // The pointer is loaded once, so clearing the observer between the test and the call cannot
    // lead to a call through null. The relaxed order publishes no other data along with it.
    if (const TextRunObserver observe = g_textRunObserver.load(std::memory_order_relaxed))
        observe(dc->type == DC_TYPE_MEMORY ? nullptr : dc->hwnd, Rect{x, y, Clamp(int64_t{x} + w), Clamp(int64_t{y} + h)},
                reinterpret_cast<const char*>(text), len);
}

void DecorationLine(DeviceContext* dc, int x1, int y1, int x2, int y2) {
    // A run whose pen moved along both axes needs the general line stepping; the spans serve level
    // and upright runs.
    if (y1 == y2)
        DrawDCHSpan(dc, x1, x2, y1);
    else if (x1 == x2)
        DrawDCVSpan(dc, y1, y2, x1);
    else
        LineGenerator(dc, x1, y1, x2, y2, StepDCLine);
}

}  // namespace

void StartFontsOutput(const LogFont* lf) {
    LogFont* font = const_cast<LogFont*>(lf);
    // The drivers' string state (the previous glyph for kerning) belongs to
    // the instance, which other threads may be drawing with.
    pthread_mutex_lock(&g_textOutLock);
    // The start operation is optional for a driver, hence the test of the pointer as well as the
    // font.
    if (DevFont* mbc = lf->mbc_devfont; mbc && mbc->font_ops->start_str_output)
        mbc->font_ops->start_str_output(font, mbc);
    if (DevFont* sbc = lf->sbc_devfont; sbc && sbc->font_ops->start_str_output)
        sbc->font_ops->start_str_output(font, sbc);
    pthread_mutex_unlock(&g_textOutLock);
}

int NextTextChar(const LogFont* lf, const unsigned char* text, int len, DevFont** df) {
    if (len <= 0) return 0;
    if (DevFont* mbc = lf->mbc_devfont) {
        // The multi-byte font has first claim: a byte both charsets accept is drawn and measured
        // with it. On a return of 0, *df is left untouched.
        const int n = mbc->charset_ops->len_first_char(text, len);
        if (n > 0) {
            *df = mbc;
            return n;
        }
    }
    DevFont* sbc = lf->sbc_devfont;
    const int n = sbc ? sbc->charset_ops->len_first_char(text, len) : 0;
    if (n > 0) *df = sbc;
    return n > 0 ? n : 0;
}

int TextLineHeight(const DeviceContext* dc, const LogFont* lf) {
    return lf->size + static_cast<int>(dc->attrs[DC_ATTR_ABOVE_EXTRA]) +
           static_cast<int>(dc->attrs[DC_ATTR_BELOW_EXTRA]);
}

int TextTabWidth(const DeviceContext* dc, const LogFont* lf) {
    LogFont* font = const_cast<LogFont*>(lf);
    DevFont* sbc = lf->sbc_devfont;
    // Without a single-byte font the average is 0 and tabs take no room. An average of 8 with a
    // tab stop of 8 gives 64 pixels.
    const int ave = sbc ? sbc->font_ops->get_ave_width(font, sbc) : 0;
    return Clamp(int64_t{ave} * static_cast<int>(dc->attrs[DC_ATTR_TAB_STOP]));
}

int DrawTextRun(DeviceContext* dc, int x, int y, const char* text, int len) {
    LogFont* lf = dc->font;
    // A negative length draws nothing here; callers must already have resolved it to a byte count.
    if (!lf || !text || len <= 0) return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    CharsetTextScope scope(t, len);
    RefreshTextTables(dc, lf);
    int px = x;
    // The larger ascent puts glyphs of both device fonts on one base line: y 100, ascents 12 and
    // 10 and 2 extra pixels above give 114.
    int py = Clamp(int64_t{y} + MaxAscent(lf) + static_cast<int>(dc->attrs[DC_ATTR_ABOVE_EXTRA]));
    const int baseY = py;
    StartFontsOutput(lf);
    bool ended = false;
    pthread_mutex_lock(&g_textOutLock);
    DrawGlyphLine(dc, lf, t, len, &px, &py, false, &ended);
    pthread_mutex_unlock(&g_textOutLock);
    // py may differ from baseY when the glyphs move the pen vertically, so both ends are passed
    // and the decoration follows the slope.
    DrawTextDecorations(dc, lf, x, baseY, px, py);
    ReportRun(dc, x, y, px - x, TextLineHeight(dc, lf), t, len);
    return px - x;
}

int DrawTabbedTextRun(DeviceContext* dc, int x, int y, const char* text, int len) {
    LogFont* lf = dc->font;
    if (!lf || !text || len <= 0) return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    CharsetTextScope scope(t, len);
    RefreshTextTables(dc, lf);
    const int tab = TextTabWidth(dc, lf);
    const int lineHeight = TextLineHeight(dc, lf);
    int px = x;
    int py = Clamp(int64_t{y} + MaxAscent(lf) + static_cast<int>(dc->attrs[DC_ATTR_ABOVE_EXTRA]));
    int lineX = x, lineY = py, widest = 0;
    const int lineY0 = py, whole = len;
    StartFontsOutput(lf);
    while (len > 0) {
        if (IsLineControl(*t)) {
            if (*t == '\t') {
                // A tab adds a fixed width rather than moving to the next multiple: with a tab of
                // 64, a pen 10 pixels into the line goes to 74.
                px = Clamp(int64_t{px} + tab);
            } else {
                // The finished line must be decorated before the pen returns to the left edge,
                // because its end is known only from px and py.
                DrawTextDecorations(dc, lf, lineX, lineY, px, py);
                widest = std::max(widest, px - x);
                // A carriage return goes back to the start without moving down, so "\r\n" advances
                // one line and a lone "\r" overprints.
                if (*t == '\n') py = Clamp(int64_t{py} + lineHeight);
                px = x;
                lineX = px;
                lineY = py;
            }
            StartFontsOutput(lf);
            ++t;
            --len;
            continue;
        }
        // The characters up to the next tab or line end.
        bool ended = false;
        pthread_mutex_lock(&g_textOutLock);
        const int n = DrawGlyphLine(dc, lf, t, len, &px, &py, true, &ended);
        pthread_mutex_unlock(&g_textOutLock);
        // The rest of the text is dropped, but the part already drawn on this line still gets its
        // decorations and counts in the width.
        if (ended) break;
        t += n;
        len -= n;
    }
    DrawTextDecorations(dc, lf, lineX, lineY, px, py);
    // The last line has no line end to record it, so its width is compared here.
    const int width = std::max(widest, px - x);
    // t and len have been used up by the loop, so the report takes the original text and the saved
    // length.
    ReportRun(dc, x, y, width, Clamp(int64_t{py} - lineY0 + lineHeight), reinterpret_cast<const unsigned char*>(text),
              whole);
    return width;
}

void DrawTextDecorations(DeviceContext* dc, LogFont* lf, int sx, int sy, int ex, int ey) {
    if (sx == ex && sy == ey) return;
    if (!(lf->style & (FS_UNDERLINE_LINE | FS_STRUCKOUT_LINE))) return;
    const int size = lf->size;
    const int descent = MaxDescent(lf);
    const bool flipped = (lf->style & FS_FLIP_VERT) != 0;
    const Rect saved = dc->rcOutput;
    Rect span = {Clamp(int64_t{std::min(sx, ex)} - 1), Clamp(int64_t{std::min(sy, ey)} - size),
                 Clamp(int64_t{std::max(sx, ex)} + 2), Clamp(int64_t{std::max(sy, ey)} + 2)};
    // A flipped underline is shifted by 2 * descent + 1 - size. With size 16 and descent 10 that
    // is 5 pixels down, so the span grows by 5; with descent 4 it is 7 up, already inside the
    // span.
    if (flipped) span.bottom = Clamp(int64_t{span.bottom} + std::max(0, 2 * descent + 1 - size));
    // Within what the caller allows (a line's rectangle in DrawTextEx2).
    if (!IntersectRect(&dc->rcOutput, &span, &saved)) {
        dc->rcOutput = saved;
        return;
    }
    dc->curPixel = dc->attrs[DC_ATTR_TEXT_COLOR];
    dc->step = 1;
    dc->curClipRect = nullptr;
    // When the bracket cannot be entered nothing is drawn and it must not be left, but the output
    // rectangle is still restored below.
    if (EnterDCDrawing(dc) == 0) {
        if (lf->style & FS_UNDERLINE_LINE) {
            const int dy = flipped ? 2 * descent + 1 - size : 0;
            DecorationLine(dc, sx, sy + dy, ex, ey + dy);
        }
        if (lf->style & FS_STRUCKOUT_LINE) {
            // The strike-out sits above the base line by half the size less the descent: size 16
            // and descent 4 give -4.
            const int dy = descent - size / 2 + (flipped ? 1 : 0);
            DecorationLine(dc, sx, sy + dy, ex, ey + dy);
        }
        LeaveDCDrawing(dc);
    }
    dc->rcOutput = saved;
}

void MeasureText(const DeviceContext* dc, LogFont* lf, const char* text, int len, SIZE* size,
                 int dispId) {
    size->cx = 0;
    size->cy = 0;
    if (!lf) return;
    // Set before the text is checked, so an empty string still measures one line high.
    size->cy = TextLineHeight(dc, lf);
    if (!text || len <= 0) return;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    CharsetTextScope scope(t, len);
    const int extra = static_cast<int>(dc->attrs[DC_ATTR_CHAR_EXTRA]);
    int64_t x = 0;
    while (len > 0) {
        DevFont* df = nullptr;
        const int n = NextTextChar(lf, t, len, &df);
        if (n <= 0) break;
        // The extra space follows the last character too: three characters of width 8 with 2 extra
        // measure 30.
        x += GetCachedCharWidth(lf, df, t, n, static_cast<int>(x), 0, dispId) + extra;
        t += n;
        len -= n;
    }
    size->cx = Clamp(x);
}

void MeasureTabbedText(const DeviceContext* dc, LogFont* lf, int tab_width, const char* text,
                       int len, SIZE* size, Point* pen) {
    size->cx = size->cy = 0;
    if (!lf) return;
    const int lineHeight = TextLineHeight(dc, lf);
    const int extra = static_cast<int>(dc->attrs[DC_ATTR_CHAR_EXTRA]);
    const int dispId = GetCurDispDev();
    // Height starts at one line and grows with each "\n", so text ending in a line feed counts the
    // empty line after it.
    int64_t x = 0, widest = 0, height = lineHeight;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    if (text && len > 0) {
        CharsetTextScope scope(t, len);
        StartFontsOutput(lf);
        while (len > 0) {
            if (IsLineControl(*t)) {
                if (*t == '\t') {
                    x += tab_width;
                } else {
                    widest = std::max(widest, x);
                    x = 0;
                    if (*t == '\n') height += lineHeight;
                }
                StartFontsOutput(lf);
                ++t;
                --len;
                continue;
            }
            DevFont* df = nullptr;
            const int n = NextTextChar(lf, t, len, &df);
            if (n <= 0) break;
            x += GetCachedCharWidth(lf, df, t, n, Clamp(x), 0, dispId) + extra;
            t += n;
            len -= n;
        }
    }
    size->cx = Clamp(std::max(widest, x));
    size->cy = Clamp(height);
    if (pen) {
        pen->x = Clamp(int64_t{pen->x} + x);
        pen->y = Clamp(int64_t{pen->y} + height - lineHeight);
    }
}

void ScreenToLogical(const DeviceContext* dc, int* x, int* y) {
    // Coordinates of a screen DC are already screen coordinates.
    if (dc->type == DC_TYPE_SCREEN) return;
    int64_t lx = int64_t{*x} - dc->devRect.left, ly = int64_t{*y} - dc->devRect.top;
    if (dc->attrs[DC_ATTR_MAP_MODE] != 0) {
        lx -= dc->viewOrig.x;
        ly -= dc->viewOrig.y;
        // Scaling comes between removing the viewport origin and adding the window origin. Screen
        // x 160 with devRect.left 100, viewport origin 10, extents 200 to 100 and window origin 5
        // goes 60, 50, 100, 105. A zero extent skips the scaling, and the division truncates
        // toward zero.
        if (dc->viewExtent.x != 0) lx = lx * dc->winExtent.x / dc->viewExtent.x;
        if (dc->viewExtent.y != 0) ly = ly * dc->winExtent.y / dc->viewExtent.y;
        lx += dc->winOrig.x;
        ly += dc->winOrig.y;
    }
    *x = Clamp(lx);
    *y = Clamp(ly);
}
