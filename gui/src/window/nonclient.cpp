// The non-client area: the client rectangle derived from the frame, caption,
// menu bar and scroll bars; the hit test of a point; the frame, caption and
// caption-box drawing; the background erase.
//
// Runs on the thread that dispatches the window's messages; reads the system
// metrics and the stock bitmaps without a lock (they change only while the
// window system starts or switches language).
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

// The index goes straight into the table with no range check, so callers must pass a valid WMM_
// constant.
int Metric(int index) { return WinMainMetrics[index]; }

int FrameWidth(HWND hwnd) { return GetWindowFrameWidth(hwnd->Style); }

int CaptionHeightOf(HWND hwnd) { return (hwnd->Style & STYLE_CAPTION) ? GetCaptionHeight() : 0; }

bool HasMenuBar(HWND hwnd) { return hwnd->WinType == WINDOW_TYPE_MAIN && hwnd->Menu; }

// Zero for a window without a menu bar, so layout code can add it without asking first. The offset
// counts twice: a bar of 20 with an offset of 2 takes 24.
int MenuBarHeight(HWND hwnd) {
    return HasMenuBar(hwnd) ? Metric(WMM_MENUBARY) + 2 * Metric(WMM_MENUBAROFFY) : 0;
}

// The style bit says the window has the bar, the status bit can still hide it. Layout and hit test
// share this check, so a hidden bar neither takes client space nor catches a point.
bool BarShown(HWND hwnd, uint32_t styleBit, const ScrollBarInfo& bar) {
    return (hwnd->Style & styleBit) && !(bar.status & SBS_HIDDEN);
}

// Right and bottom are exclusive, so two rectangles that touch never both claim a point, and an
// empty one claims none.
bool Inside(const Rect& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// Only the right and bottom edges move, so the window keeps its position and never shrinks here.
// The scroll bar minimums go by the style bits alone: a bar hidden by its status still reserves
// its room.
void EnforceMinimumSize(HWND hwnd) {
    const uint32_t style = hwnd->Style;
    int minH = CaptionHeightOf(hwnd) + MenuBarHeight(hwnd);
    if (style & STYLE_VSCROLL) minH += 2 * Metric(WMM_CYVSCROLL) + 2 * Metric(WMM_MINBARLEN);
    if (style & STYLE_HSCROLL) minH += Metric(WMM_CYHSCROLL);
    int minW = (style & STYLE_VSCROLL) ? Metric(WMM_CXVSCROLL) : 0;
    if (hwnd->WinType == WINDOW_TYPE_MAIN) minW += Metric(WMM_MINWIDTH);
    if (style & STYLE_HSCROLL) minW += 2 * Metric(WMM_CXHSCROLL) + 2 * Metric(WMM_MINBARLEN);
    Rect& rc = hwnd->Rect;
    // A frame with top 100 and bottom 120 that needs 54 rows ends up with bottom 154.
    if (rc.bottom - rc.top < minH) rc.bottom = rc.top + minH;
    if (rc.right - rc.left < minW) rc.right = rc.left + minW;
}

// The caption boxes as the hit test measures them: from the caption's right
// edge, inside the frame.
int HitCaptionBoxes(HWND hwnd, const Rect& caption, int b, int c, int x, int y) {
    const int bw = Metric(WMM_SB_WIDTH), bh = Metric(WMM_SB_HEIGHT), gap = Metric(WMM_SB_INTERX);
    const int top = bh < b + c ? hwnd->Rect.top + b + (b + c - bh) / 2 : hwnd->Rect.top;
    // The left edge walks leftwards from box to box, and an absent box takes no room. With
    // caption.right 500, bw 20 and gap 4, the close box spans 476 to 496 and the next starts at
    // 448; without a close box, that next one starts at 476.
    int left = caption.right - bw - gap;
    auto at = [&](int l) { return Inside(Rect{l, top, l + bw, top + bh}, x, y); };
    if (!(hwnd->ExStyle & EXSTYLE_NOCLOSEBOX)) {
        if (at(left)) return HT_CLOSEBUTTON;
        left -= bw + 2 * gap;
    }
    if (hwnd->Style & STYLE_CAPBOX1) {
        if (at(left)) return HT_BOX1BUTTON;
        left -= bw + gap;
    }
    if ((hwnd->Style & STYLE_CAPBOX2) && at(left)) return HT_BOX2BUTTON;
    // The caller takes any non-zero result as a hit, so the HT_ codes of the boxes must not be
    // zero.
    return 0;
}

// Corner zones are as large as the caption height.
int HitFrame(HWND hwnd, int c, int x, int y) {
    const Rect& rc = hwnd->Rect;
    // The left and right columns are tested over their full height first, which settles all four
    // corners; only points between the columns reach the last line.
    if (x <= rc.left + c) {
        if (y <= rc.top + c) return HT_CORNER_TL;
        return y >= rc.bottom - c ? HT_CORNER_BL : HT_BORDER_LEFT;
    }
    if (x >= rc.right - c) {
        if (y <= rc.top + c) return HT_CORNER_TR;
        return y >= rc.bottom - c ? HT_CORNER_BR : HT_BORDER_RIGHT;
    }
    // Whatever is not near the top counts as the bottom border, however far up it lies, so the
    // caption and menu bar have to be ruled out before this call.
    return y <= rc.top + c ? HT_BORDER_TOP : HT_BORDER_BOTTOM;
}

// The order of the tests matters: the icon and the boxes lie over the caption rectangle, so they
// are asked before HT_CAPTION would claim their points. The frame comes last and takes what is
// left.
int HitCaptionArea(HWND hwnd, int b, int c, int x, int y) {
    const Rect& rc = hwnd->Rect;
    const Rect caption = {rc.left + b, rc.top + b, rc.right - b, rc.top + b + c};
    if (hwnd->WinType == WINDOW_TYPE_MAIN && hwnd->Icon) {
        const int iy = rc.top + b + (b + c - Metric(WMM_ICONY)) / 2;
        if (Inside(Rect{caption.left, iy, caption.left + Metric(WMM_ICONX), iy + Metric(WMM_ICONY)}, x, y))
            return HT_ICON;
    }
    if (int box = HitCaptionBoxes(hwnd, caption, b, c, x, y)) return box;
    // The bar starts one row below the caption's bottom edge; NCHitTest leaves the same one-row
    // gap for windows without a caption.
    if (HasMenuBar(hwnd) &&
        Inside(Rect{caption.left, caption.bottom + 1, caption.right, caption.bottom + 1 + MenuBarHeight(hwnd)}, x, y))
        return HT_MENUBAR;
    if (Inside(caption, x, y)) return HT_CAPTION;
    // With this style the frame gives one plain code instead of a side or a corner.
    if (hwnd->Style & STYLE_NOFRAMEHIT) return HT_BORDER;
    return HitFrame(hwnd, c, x, y);
}

Pixel FixedColour(HDC hdc, uint8_t r, uint8_t g, uint8_t b) { return RGB2Pixel(hdc, r, g, b); }

void SetPen(HDC hdc, Pixel pixel) { SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pixel); }

// Draws with the pen colour already set in the DC and leaves the DC's current position changed.
void Line(HDC hdc, int x0, int y0, int x1, int y1) {
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}

// A missing or empty picture draws nothing and leaves the pixels below as they were.
void DrawStock(HDC hdc, const Bitmap* bmp, int x, int y) {
    if (bmp && bmp->w && bmp->h) FillBoxWithBitmap(hdc, x, y, bmp->w, bmp->h, bmp);
}

// A corner picture at (x, y), only where it lies on the frame: inside the
// frame (inner) the window paints itself, and a frame painted alone (the
// window active again after a message box) would leave the picture's inner
// part over the client area.
void DrawCorner(HDC hdc, const Bitmap* bmp, int x, int y, const Rect& inner) {
    if (!bmp || !bmp->w || !bmp->h) return;
    const Rect box = {x, y, x + static_cast<int>(bmp->w), y + static_cast<int>(bmp->h)};
    // Cutting one rectangle out of another leaves at most four pieces, hence the array size.
    Rect parts[4];
    const int n = SubtractRect(parts, &box, &inner);
    // The last two arguments are the piece's offset within the picture, so every piece shows its
    // own part and the pieces join up without a shift.
    for (int i = 0; i < n; ++i)
        FillBoxWithBitmapPart(hdc, parts[i].left, parts[i].top, parts[i].right - parts[i].left,
                              parts[i].bottom - parts[i].top, 0, 0, bmp, parts[i].left - x, parts[i].top - y);
}

// A main window's skinned border: corner pictures, then B lines on each
// side, dark outside, black innermost when wider than two.
void DrawMainBorder(HDC hdc, int w, int h) {
    const int B = Metric(WMM_BORDER);
    const Rect inner = {B, B, w - B, h - B};
    DrawCorner(hdc, GetStockBitmap("corners_lt", -1, -1), 0, 0, inner);
    DrawCorner(hdc, GetStockBitmap("corners_rt", -1, -1), w - 1 - B, 0, inner);
    DrawCorner(hdc, GetStockBitmap("corners_lb", -1, -1), 0, h - 1 - B, inner);
    DrawCorner(hdc, GetStockBitmap("corners_rb", -1, -1), w - 1 - B, h - 1 - B, inner);
    const Pixel outer = FixedColour(hdc, 61, 71, 70);
    const Pixel middle = FixedColour(hdc, 125, 131, 131);
    for (int i = 0; i < B; ++i) {
        Pixel pen = middle;
        if (i == 0 || i == 1) pen = outer;
        else if (i == B - 1) pen = SysPixelIndex[16];
        SetPen(hdc, pen);
        Line(hdc, B, i, w - 1 - B, i);
        Line(hdc, w - 1 - i, B, w - 1 - i, h - B);
        Line(hdc, i, B, i, h - B);
        Line(hdc, B, h - 1 - i, w - 1 - B, h - 1 - i);
    }
}

void DrawCaptionSkin(HDC hdc, HWND hwnd, int w, int b) {
    const Bitmap* l = GetStockBitmap("caption_l", -1, -1);
    const Bitmap* m = GetStockBitmap("caption_m", -1, -1);
    const Bitmap* r = GetStockBitmap("caption_r", -1, -1);
    // All three pictures or none: a partial set draws no skin, while DrawCaption still goes on to
    // the icon, text and boxes.
    if (!l || !m || !r) return;
    const bool framed = hwnd->Style & (STYLE_BORDER | STYLE_THICKFRAME);
    const int lw = static_cast<int>(l->w), mw = static_cast<int>(m->w), rw = static_cast<int>(r->w);
    DrawStock(hdc, l, b, b);
    DrawStock(hdc, r, framed ? w - b - rw : w - 2 * b - rw, b);
    // The tile count can come out negative for a window narrower than the
    // caption's ends; no tile is drawn past the window's right edge.
    const long long span = static_cast<long long>(w) - 2 * b - rw - lw;
    // -1 makes both forms of the loop condition false at i = 0, so no tile is drawn when the ends
    // leave no room.
    const long long half = span > 0 ? span / 2 : -1;
    for (long long i = 0; framed ? i <= half : i < half; ++i) {
        const long long x = b + lw + i * mw;
        // A middle picture without width would never move x forward, so the loop ends at once.
        if (mw <= 0 || x >= w) break;
        DrawStock(hdc, m, static_cast<int>(x), b);
    }
}

void DrawCaptionBoxes(HDC hdc, HWND hwnd, int w, int b, int c) {
    const Bitmap& strip = IsCurrentOutputMain() ? SystemBitmap[0] : SystemCvbsBitmap[0];
    if (!strip.w || !strip.h) return;
    // The strip holds four pictures side by side. One 80 wide gives pw = 20, and picture 3, the
    // close box, is read from column 60.
    const int pw = static_cast<int>(strip.w / 4), ph = static_cast<int>(strip.h);
    const int bw = Metric(WMM_SB_WIDTH), bh = Metric(WMM_SB_HEIGHT), gap = Metric(WMM_SB_INTERX);
    int x = w - bw - gap;
    const int y = bh < c ? b + (c - bh) / 2 : b;
    // x is captured by reference, so each call draws at the position the steps below have reached.
    // Those steps repeat the ones in HitCaptionBoxes; change both together.
    auto draw = [&](int picture) { FillBoxWithBitmapPart(hdc, x, y, pw, ph, 0, 0, &strip, picture * pw, 0); };
    if (!(hwnd->ExStyle & EXSTYLE_NOCLOSEBOX)) {
        draw(3);
        x -= bw + 2 * gap;
    }
    if (hwnd->Style & STYLE_CAPBOX1) {
        // The alternative style changes only the picture; the hit test reports HT_BOX1BUTTON
        // either way.
        draw((hwnd->Style & STYLE_CAPBOX1ALT) ? 2 : 0);
        x -= bw + gap;
    }
    if (hwnd->Style & STYLE_CAPBOX2) draw(1);
}

void DrawCaptionTextOf(HDC hdc, HWND hwnd, int w, int b, bool active) {
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR,
              GetWindowElementColorEx(hwnd, active ? WEC_BKC_CAPTION_ACTIVED : WEC_BKC_CAPTION_NORMAL));
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    const char* text = hwnd->Caption ? hwnd->Caption : "";
    const int len = static_cast<int>(std::strlen(text));
    // {cx, cy}: the text module's extent record.
    int32_t extent[2] = {0, 0};
    // Measured with the font selected in the DC, so DrawCaption has to select the caption font
    // before it calls this.
    GetTextExtentEx(hdc, text, len, reinterpret_cast<SIZE*>(extent), GetCurDispDev());
    const int tw = extent[0], th = extent[1];
    const Bitmap* l = GetStockBitmap("caption_l", -1, -1);
    const int dy = l ? std::abs(th - static_cast<int>(l->h)) / 2 : 0;
    const bool icon = hwnd->WinType == WINDOW_TYPE_MAIN && hwnd->Icon;
    // Centred on the whole window width, then moved right by a full icon width: w = 400 and tw =
    // 100 give 150, or 182 with an icon 32 wide.
    TextOutLen(hdc, (w - tw) / 2 + (icon ? Metric(WMM_ICONX) : 0), b + dy - 1, text, len);
}

}  // namespace

int GetCaptionHeight() {
    // The skin sets the height: it is that of the left caption picture. Without the picture it is
    // 0, and a window with STYLE_CAPTION is laid out as if it had no caption.
    const Bitmap* l = GetStockBitmap("caption_l", -1, -1);
    return l ? static_cast<int>(l->h) : 0;
}

// ---- Layout ----

void RecalcClientArea(HWND hwnd, const Rect* newRect, Rect* out) {
    if (!IsWindow(hwnd)) return;
    // Without a new rectangle the client area is worked out again from the present frame, with no
    // minimum enforced and out left untouched.
    if (newRect) {
        hwnd->Rect = *newRect;
        EnforceMinimumSize(hwnd);
        // The caller gets the frame after the minimum was applied, which can be larger than the
        // one it asked for.
        if (out) *out = hwnd->Rect;
    }
    const int b = FrameWidth(hwnd);
    const Rect& rc = hwnd->Rect;
    // Client uses the same coordinates as Rect. A frame of 100,100 to 500,400 with b = 4, a
    // caption of 30 and no menu bar gives 104,134 to 496,396 before the scroll bars are taken off.
    hwnd->Client = {rc.left + b, rc.top + b + CaptionHeightOf(hwnd) + MenuBarHeight(hwnd), rc.right - b,
                    rc.bottom - b};
    if (BarShown(hwnd, STYLE_HSCROLL, hwnd->HScroll)) {
        Rect bar;
        HScrollBarRect(hwnd, &bar);
        ThumbGeometry(hwnd, 1, &bar);
        hwnd->Client.bottom -= Metric(WMM_CYHSCROLL);
    }
    // The horizontal bar has been dealt with by now, so Client.bottom is already shortened when
    // this bar's rectangle is worked out.
    if (BarShown(hwnd, STYLE_VSCROLL, hwnd->VScroll)) {
        Rect bar;
        VScrollBarRect(hwnd, &bar);
        ThumbGeometry(hwnd, 2, &bar);
        hwnd->Client.right -= Metric(WMM_CXVSCROLL);
    }
}

void NotifyClientSize(HWND hwnd) {
    if (!IsWindow(hwnd)) return;
    // The handler gets pointers to copies. A non-zero result takes over its client rectangle;
    // changes to the window rectangle are dropped. RecalcClientArea sends no message itself, so
    // this call belongs after it.
    Rect window = hwnd->Rect, client = hwnd->Client;
    if (CallWindowProcDirect(hwnd, MSG_CLIENTSIZECHANGING, reinterpret_cast<WPARAM>(&window),
                             reinterpret_cast<LPARAM>(&client)))
        hwnd->Client = client;
    SendNotifyMessage(hwnd, MSG_CSIZECHANGED, static_cast<WPARAM>(hwnd->Client.right - hwnd->Client.left),
                      hwnd->Client.bottom - hwnd->Client.top);
}

// ---- Hit test ----

int NCHitTest(HWND hwnd, int x, int y) {
    // The point is in the coordinates of hwnd->Rect. Client is never consulted, so a point in the
    // client area also comes back with a non-client code.
    if (!IsWindow(hwnd)) return HT_OUT;
    Rect bar;
    if (BarShown(hwnd, STYLE_HSCROLL, hwnd->HScroll)) {
        HScrollBarRect(hwnd, &bar);
        if (Inside(bar, x, y)) return HT_HSCROLL;
    }
    if (BarShown(hwnd, STYLE_VSCROLL, hwnd->VScroll)) {
        VScrollBarRect(hwnd, &bar);
        if (Inside(bar, x, y)) return HT_VSCROLL;
    }
    const int b = FrameWidth(hwnd);
    // A captioned window is settled completely in there, menu bar included; the lines below serve
    // only windows without a caption.
    if (hwnd->Style & STYLE_CAPTION) return HitCaptionArea(hwnd, b, CaptionHeightOf(hwnd), x, y);
    if (HasMenuBar(hwnd)) {
        const Rect& rc = hwnd->Rect;
        const int top = rc.top + b + 1;
        if (Inside(Rect{rc.left + b, top, rc.right - b, top + MenuBarHeight(hwnd)}, x, y)) return HT_MENUBAR;
    }
    return HT_BORDER;
}

// ---- Painting ----

void NCPaint(HWND hwnd, HDC hdc, const Rect* clip) {
    if (!IsWindow(hwnd)) return;
    // Only a DC obtained here is released here; one passed in stays the caller's and keeps the
    // narrowed clip.
    const bool own = !hdc;
    if (own) hdc = GetDC(hwnd);
    if (clip) ClipRectIntersect(hdc, clip);
    // The frame and scroll bars are drawn before DrawCaption, which cuts the DC's clip down to the
    // caption band.
    DrawFrame(hwnd, hdc);
    DrawScrollBars(hwnd, hdc);
    const bool enabled = !(hwnd->Style & STYLE_DISABLED);
    if (hwnd->WinType == WINDOW_TYPE_MAIN) {
        DrawCaption(hwnd, hdc, enabled);
        PaintMenuBar(hwnd, hdc, clip);
    } else {
        // A main window's caption looks active whenever the window is enabled. Any other window
        // must also be its parent's active child, so one without a parent is drawn inactive.
        DrawCaption(hwnd, hdc, enabled && hwnd->Parent && hwnd->Parent->ActiveChild == hwnd);
    }
    if (own) ReleaseDC(hdc);
}

void DrawFrame(HWND hwnd, HDC hdc) {
    if (!IsWindow(hwnd)) return;
    const int w = hwnd->Rect.right - hwnd->Rect.left, h = hwnd->Rect.bottom - hwnd->Rect.top;
    const uint32_t style = hwnd->Style;
    // STYLE_BORDER wins over the thick and thin frames. DrawCaption makes the same choice when it
    // decides whether to draw its rings.
    if (style & STYLE_BORDER) {
        if (style & STYLE_CHILD) {
            SetPen(hdc, GetWindowElementColorEx(hwnd, WEC_FLAT_BORDER));
            Rectangle(hdc, 0, 0, w - 1, h - 1);
            SetPen(hdc, GetWindowElementColorEx(hwnd, WEC_FLAT_INNER_BORDER));
            Rectangle(hdc, 1, 1, w - 2, h - 2);
        } else {
            DrawMainBorder(hdc, w, h);
        }
    } else if (style & (STYLE_THICKFRAME | STYLE_THINFRAME)) {
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetWindowElementColorEx(hwnd, WEC_FRAME_NORMAL));
        FillBox(hdc, 0, 0, w - 1, 2);
        FillBox(hdc, 0, 0, 2, h - 1);
        FillBox(hdc, w - 1, 0, 2, h - 1);
        FillBox(hdc, 0, h - 2, w - 1, 2);
    }
}

void DrawCaption(HWND hwnd, HDC hdc, BOOL active) {
    if (!IsWindow(hwnd)) return;
    const int w = hwnd->Rect.right - hwnd->Rect.left, h = hwnd->Rect.bottom - hwnd->Rect.top;
    const int b = FrameWidth(hwnd);
    if ((hwnd->Style & STYLE_THICKFRAME) && !(hwnd->Style & STYLE_BORDER)) {
        SetPen(hdc, GetWindowElementColorEx(hwnd, active ? WEC_FRAME_ACTIVED : WEC_FRAME_NORMAL));
        // Ring 0 keeps what DrawFrame painted: b = 4 redraws rings 1, 2 and 3. This comes before
        // the caption test, so a thick frame without a caption still shows the active state.
        for (int i = 1; i < b; ++i) Rectangle(hdc, i, i, w - i - 1, h - i - 1);
    }
    if (!(hwnd->Style & STYLE_CAPTION)) return;
    const int c = GetCaptionHeight();
    const Rect band = {0, 0, w, c + b};
    // Keeps the skin, icon, text and boxes from spilling below the caption. The clip is not
    // restored on return.
    ClipRectIntersect(hdc, &band);
    SelectFont(hdc, g_SysLogFont[IsCurrentOutputMain() ? 3 : 6]);
    // The skin covers the band, so the icon, text and boxes have to follow it.
    DrawCaptionSkin(hdc, hwnd, w, b);
    if (hwnd->WinType == WINDOW_TYPE_MAIN && hwnd->Icon)
        DrawIcon(hdc, b, b + (c - Metric(WMM_ICONY)) / 2, Metric(WMM_ICONX), Metric(WMM_ICONY), hwnd->Icon);
    DrawCaptionTextOf(hdc, hwnd, w, b, active);
    DrawCaptionBoxes(hdc, hwnd, w, b, c);
}

void RedrawCaption(HWND hwnd, BOOL active) {
    if (!IsWindow(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    DrawCaption(hwnd, hdc, active);
    ReleaseDC(hdc);
}

void EraseBackground(HWND hwnd, HDC hdc, const Rect* rc) {
    if (!IsWindow(hwnd)) return;
    // The caret is taken off before the fill and put back only if HideCaret reported one, so an
    // erase never turns on a caret that was off.
    const int caretShown = HideCaret(hwnd);
    const bool own = !hdc;
    if (own) hdc = GetClientDC(hwnd);
    Rect area = {0, 0, hwnd->Client.right - hwnd->Client.left, hwnd->Client.bottom - hwnd->Client.top};
    if (rc) {
        area = *rc;
        // A main window's rectangle comes in the coordinates of Client and is shifted to the
        // client origin: with Client.left 104, a left of 110 becomes 6. For other window types it
        // is used as it comes.
        if (hwnd->WinType == WINDOW_TYPE_MAIN) {
            area.left -= hwnd->Client.left;
            area.right -= hwnd->Client.left;
            area.top -= hwnd->Client.top;
            area.bottom -= hwnd->Client.top;
        }
    }
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, hwnd->BkColor);
    FillBox(hdc, area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (own) ReleaseDC(hdc);
    if (caretShown) ShowCaret(hwnd);
}
