// The exported text calls: strings, tabbed text and strings cut with an
// ellipsis drawn through a device context, and the extents that measure
// them. Each call converts logical to device coordinates, refreshes a window
// DC's clipping under its window's clip-info mutex, and hands the glyphs to
// the run drawing.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config.h"
#include "drawing/second_output.h"
#include "gui_state.h"
#include "text_render.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr int kEllipsisLen = 3;

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

int TextLength(const char* text, int len) {
    if (len >= 0) return len;
    const size_t n = std::strlen(text);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

bool Mapped(const DeviceContext* dc) {
    return dc->type != DC_TYPE_SCREEN && dc->attrs[DC_ATTR_MAP_MODE] != 0;
}

// Pixels to logical units along x.
int WidthToLogical(const DeviceContext* dc, int w) {
    if (!Mapped(dc) || dc->viewExtent.x == 0) return w;
    return Clamp(int64_t{w} * dc->winExtent.x / dc->viewExtent.x);
}


LogFont* SysFont(int slot) { return slot >= 0 && slot < SYS_LOGFONT_COUNT ? g_SysLogFont[slot] : nullptr; }

// Text drawn into the other output's playback bar takes that output's
// system font for the call; the DC's own font comes back when it goes. An
// empty system-font slot leaves the DC's font in place.
class OutputFontChoice {
public:
    explicit OutputFontChoice(DeviceContext* dc) : dc_(dc), saved_(dc->font) {
        const HWND hwnd = BoxBarTestWindow(dc);
        // The screen DC has no window: a bar handle left at 0 is not it.
        if (!hwnd || hwnd == HWND_INVALID || !IsOnOtherDisplayBar(hwnd)) return;
        LogFont* other = SysFont(GetCurDispDev() == GetVgaDispDevId() ? 6 : 4);
        if (other) dc_->font = other;
    }
    ~OutputFontChoice() { dc_->font = saved_; }
    OutputFontChoice(const OutputFontChoice&) = delete;
    OutputFontChoice& operator=(const OutputFontChoice&) = delete;

private:
    DeviceContext* dc_;
    LogFont* saved_;
};

// Draws with `draw` at logical (x, y) inside the DC's output; nothing when
// the DC cannot be drawn on.
template <typename Draw>
void DrawAt(HDC hdc, int x, int y, Draw draw) {
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    LogicalToScreen(dc, &x, &y);
    dc->rcOutput = dc->devRect;
    draw(dc, x, y);
    UnlockDCOutput(dc);
}

// Characters of the text in order while they fit max_extent (above 0);
// `tabbed` also takes tabs and line ends. The bytes taken.
int ExtentPoint(HDC hdc, const char* text, int len, int max_extent, int* fit_chars, int* pos_chars,
                int* dx_chars, SIZE* size, bool tabbed) {
    DeviceContext* dc = HDCToDC(hdc);
    SIZE none{};
    if (!size) size = &none;
    size->cx = size->cy = 0;
    if (fit_chars) *fit_chars = 0;
    LogFont* lf = dc ? dc->font : nullptr;
    if (!lf || !text) return 0;
    len = TextLength(text, len);
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    CharsetTextScope scope(t, len);
    const int lineHeight = TextLineHeight(dc, lf);
    const int tab = TextTabWidth(dc, lf);
    const int extra = static_cast<int>(dc->attrs[DC_ATTR_CHAR_EXTRA]);
    const int dispId = GetCurDispDev();
    int64_t x = 0, widest = 0, height = lineHeight;
    int pos = 0, count = 0;
    StartFontsOutput(lf);
    while (pos < len) {
        const unsigned char c = t[pos];
        int n = 1;
        int64_t next = x;
        bool lineEnd = false;
        if (tabbed && c == '\t') {
            next = x + tab;
        } else if (tabbed && (c == '\n' || c == '\r')) {
            lineEnd = true;
        } else {
            DevFont* df = nullptr;
            n = NextTextChar(lf, t + pos, len - pos, &df);
            if (n <= 0) break;
            next = x + GetCachedCharWidth(lf, df, t + pos, n, Clamp(x), 0, dispId) + extra;
        }
        if (max_extent > 0 && !lineEnd && next > max_extent) break;
        if (pos_chars) pos_chars[count] = pos;
        if (dx_chars) dx_chars[count] = Clamp(x);
        ++count;
        pos += n;
        if (lineEnd) {
            widest = std::max(widest, x);
            next = 0;
            if (c == '\n') height += lineHeight;
        }
        x = next;
    }
    if (fit_chars) *fit_chars = count;
    size->cx = Clamp(tabbed ? std::max(widest, x) : x);
    size->cy = Clamp(height);
    return pos;
}

// The width TabbedTextOutEx reaches: stops are added to `stop` from the
// array while it lasts, then the default width, until the stop lies beyond
// `end`.
struct TabStops {
    const int* tabs;
    int count;
    int next = 0;
    int def;

    int Take() { return next < count ? tabs[next++] : def; }
    void AddOne(int64_t* stop) { *stop += Take(); }
    void PassBeyond(int64_t* stop, int64_t end) {
        while (*stop <= end && next < count) *stop += Take();
        // The default width is at least 1: the rest is one division.
        if (*stop <= end) *stop += ((end - *stop) / def + 1) * def;
    }
};

// Draws one line of TabbedTextOutEx piece by piece between tabs; the stop
// position its last piece reaches.
int64_t DrawTabbedLine(HDC hdc, int x, int y, const char* piece, int rest, TabStops* stops,
                       int tab_orig) {
    int64_t stop = tab_orig;
    int64_t cx = x;
    do {
        int nTabs = 0;
        const int pieceLen = substrlen(piece, rest, '\t', &nTabs);
        const int64_t end = cx + TextOutLen(hdc, Clamp(cx), y, piece, pieceLen);
        if (nTabs == 0) {
            // The last piece: the line ends at the first stop beyond it.
            if (end >= stop) stops->PassBeyond(&stop, end);
        } else if (end < stop) {
            for (int i = 0; i < nTabs; ++i) stops->AddOne(&stop);
        } else {
            stops->PassBeyond(&stop, end);
            for (int i = 1; i < nTabs; ++i) stops->AddOne(&stop);
        }
        cx = stop;
        piece += pieceLen + nTabs;
        rest -= pieceLen + nTabs;
    } while (rest > 0);
    return stop;
}

}  // namespace

int GetFontHeight(HDC hdc) {
    const LogFont* lf = GetCurFont(hdc);
    return lf ? lf->size : 0;
}

int GetMaxFontWidth(HDC hdc) {
    LogFont* lf = GetCurFont(hdc);
    if (!lf) return 0;
    int w = 0;
    for (DevFont* df : {lf->sbc_devfont, lf->mbc_devfont}) {
        if (df) w = std::max(w, df->font_ops->get_max_width(lf, df));
    }
    return w;
}

void GetTextExtentEx(HDC hdc, const char* text, int len, SIZE* size, int dispId) {
    if (!size) return;
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) {
        size->cx = size->cy = 0;
        return;
    }
    MeasureText(dc, dc->font, text, text ? TextLength(text, len) : 0, size, dispId);
}

void GetTabbedTextExtent(HDC hdc, const char* text, int len, SIZE* size) {
    if (!size) return;
    const DeviceContext* dc = HDCToDC(hdc);
    size->cx = size->cy = 0;
    LogFont* lf = dc ? dc->font : nullptr;
    if (!lf) return;
    MeasureTabbedText(dc, lf, TextTabWidth(dc, lf), text, text ? TextLength(text, len) : 0, size,
                      nullptr);
}

int GetTextExtentPoint(HDC hdc, const char* text, int len, int max_extent, int* fit_chars,
                       int* pos_chars, int* dx_chars, SIZE* size) {
    return ExtentPoint(hdc, text, len, max_extent, fit_chars, pos_chars, dx_chars, size, false);
}

int GetTabbedTextExtentPoint(HDC hdc, const char* text, int len, int max_extent, int* fit_chars,
                             int* pos_chars, int* dx_chars, SIZE* size) {
    return ExtentPoint(hdc, text, len, max_extent, fit_chars, pos_chars, dx_chars, size, true);
}

void GetLastTextOutPos(HDC hdc, Point* pt) {
    if (!pt) return;
    const DeviceContext* dc = HDCToDC(hdc);
    *pt = dc ? dc->textPos : Point{};
}

int TextOutLen(HDC hdc, int x, int y, const char* text, int len) {
    if (!text || len == 0) return 0;
    len = TextLength(text, len);
    DeviceContext* owner = HDCToDC(hdc);
    if (!owner) return 0;
    OutputFontChoice font(owner);
    if (!owner->font) return 0;
    SIZE size;
    MeasureText(owner, owner->font, text, len, &size, GetCurDispDev());
    const int width = WidthToLogical(owner, size.cx);
    owner->textPos = {Clamp(int64_t{x} + width), y};
    DrawAt(hdc, x, y, [&](DeviceContext* dc, int sx, int sy) { DrawTextRun(dc, sx, sy, text, len); });
    return width;
}

int TabbedTextOutLen(HDC hdc, int x, int y, const char* text, int len) {
    if (!text || len == 0) return 0;
    len = TextLength(text, len);
    DeviceContext* owner = HDCToDC(hdc);
    LogFont* lf = owner ? owner->font : nullptr;
    if (!lf) return 0;
    Point pen = owner->textPos;
    LogicalToScreen(owner, &pen.x, &pen.y);
    SIZE size;
    MeasureTabbedText(owner, lf, TextTabWidth(owner, lf), text, len, &size, &pen);
    ScreenToLogical(owner, &pen.x, &pen.y);
    owner->textPos = pen;
    int width = 0;
    DrawAt(hdc, x, y,
           [&](DeviceContext* dc, int sx, int sy) { width = DrawTabbedTextRun(dc, sx, sy, text, len); });
    return width;
}

int TabbedTextOutEx(HDC hdc, int x, int y, const char* text, int len, int nr_tabs,
                    const int* tabs, int tab_orig) {
    if (!text || len == 0) return 0;
    len = TextLength(text, len);
    const DeviceContext* dc = HDCToDC(hdc);
    LogFont* lf = dc ? dc->font : nullptr;
    if (!lf) return 0;
    if (!tabs) nr_tabs = 0;
    const int lineHeight = TextLineHeight(dc, lf);
    y = Clamp(int64_t{y} + static_cast<int>(dc->attrs[DC_ATTR_ABOVE_EXTRA]));
    int def = nr_tabs > 0 ? tabs[nr_tabs - 1] : TextTabWidth(dc, lf);
    // A width of 0 or less would never carry a stop past a piece.
    if (def < 1) def = 1;
    int64_t widest = x;
    while (len > 0) {
        int feeds = 0;
        const int lineLen = substrlen(text, len, '\n', &feeds);
        TabStops stops{tabs, std::max(nr_tabs, 0), 0, def};
        const int64_t stop = DrawTabbedLine(hdc, x, y, text, lineLen, &stops, tab_orig);
        widest = std::max(widest, stop);
        y = Clamp(int64_t{y} + int64_t{lineHeight} * feeds);
        text += lineLen + feeds;
        len -= lineLen + feeds;
    }
    return Clamp(widest - x);
}

int TextOutOmitted(HDC hdc, int x, int y, const char* text, int len, int max_extent) {
    if (!text || !HDCToDC(hdc)) return 0;
    len = TextLength(text, len);
    const int dispId = GetCurDispDev();
    SIZE whole;
    GetTextExtentEx(hdc, text, len, &whole, dispId);
    if (whole.cx <= max_extent) return TextOutLen(hdc, x, y, text, len);
    const LogFont* lf = GetCurFont(hdc);
    if (!lf) return 0;
    SIZE first, dots;
    GetTextExtentEx(hdc, text, GetFirstMCharLen(lf, text, len), &first, dispId);
    GetTextExtentEx(hdc, kEllipsis, kEllipsisLen, &dots, dispId);
    if (int64_t{first.cx} + dots.cx <= max_extent) {
        const int taken = GetTextExtentPoint(hdc, text, len, max_extent - dots.cx, nullptr, nullptr,
                                             nullptr, nullptr);
        std::unique_ptr<char, decltype(&std::free)> buf(
            static_cast<char*>(std::malloc(static_cast<size_t>(taken) + kEllipsisLen + 1)), std::free);
        if (!buf) return 0;
        std::memcpy(buf.get(), text, static_cast<size_t>(taken));
        std::memcpy(buf.get() + taken, kEllipsis, kEllipsisLen + 1);
        return TextOutLen(hdc, x, y, buf.get(), taken + kEllipsisLen);
    }
    if (dots.cx < max_extent) return TextOutLen(hdc, x, y, kEllipsis, kEllipsisLen);
    return 0;
}
