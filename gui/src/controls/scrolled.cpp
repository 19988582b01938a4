// Scrolled areas: the geometry of a content plane seen through a visible
// rectangle inside four margins, the owner's two scroll bars kept in line
// with it, and DefaultScrolledProc, the base procedure of every scrolled
// control.
//
// No locks: the data belongs to one control and runs on its thread.
#include <algorithm>

#include "control.h"
#include "window.h"

namespace {

// Keys the scrolled controls scroll with (PC scan codes).
constexpr int kKeyPageUp = 104;
constexpr int kKeyPageDown = 109;

// The 16-bit size left when margins come off a client size: margins wider
// than the client leave nothing, never a wrapped size.
uint16_t Clamp16(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// visibleChanged is TRUE where the view size is being settled and FALSE where just the content
// size or the origin moves.
void Moved(HWND hwnd, ScrolledData* sd, BOOL visibleChanged) {
    if (sd->moveContent) sd->moveContent(hwnd, sd, visibleChanged);
}

// cont and vis are lengths along one axis and pos is the origin on it. In automatic mode, content
// that exactly fits gets no bar.
void UpdateBar(HWND hwnd, int bar, int mode, int cont, int vis, int pos) {
    if (mode == SCROLLED_BAR_NEVER || (mode == SCROLLED_BAR_AUTO && cont <= vis)) {
        ShowScrollBar(hwnd, bar, FALSE);
        return;
    }
    ScrollInfo info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive: cont 300 and vis 100 give 0 to 299 with a page of 100, while the
    // farthest origin is 200.
    info.nMax = cont - 1;
    info.nPage = static_cast<uint32_t>(vis);
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, TRUE);
    ShowScrollBar(hwnd, bar, TRUE);
}

// One axis of scrolled_hscroll / scrolled_vscroll: the new origin, or -1
// when the axis does not move.
int ScrollAxis(int cur, int max, int delta) {
    // A step is cut short at the end, not refused: from 190 with max 200, a delta of 15 gives 200
    // and a second one gives -1. A delta of 0 also gives -1, which is free as a mark because
    // origins start at 0.
    if (delta > 0 && cur < max) return std::min(cur + delta, max);
    if (delta < 0 && cur > 0) return std::max(cur + delta, 0);
    return -1;
}

// The least origin that shows content coordinate p, or -1 to leave it.
int VisibleOrigin(int p, int cur, int cont, int vis) {
    if (p < 0) return -1;
    // A coordinate past the end counts as the last one. With cont 300, vis 100 and cur 100, p 250
    // gives 151, p 50 gives 50, and p 150 is already in view and gives -1.
    if (p >= cont) p = cont - 1;
    if (p < cur) return p;
    if (p > cur + vis - 1) return p - vis + 1;
    return -1;
}

// The window's second data slot must hold a record that begins with its ScrolledData, or nothing
// yet, in which case this is null.
ScrolledData* DataOf(HWND hwnd) { return reinterpret_cast<ScrolledData*>(GetWindowAdditionalData2(hwnd)); }

}  // namespace

// If either size is below 1, both are taken from the client area. The margins start at 0, so a
// caller that wants some must shrink the view itself, as scrollview_init does. moveContent is left
// untouched.
int scrolled_init(HWND hwnd, ScrolledData* sd, int w, int h) {
    sd->leftMargin = sd->topMargin = sd->rightMargin = sd->bottomMargin = 0;
    sd->contX = sd->contY = 0;
    if (w < 1 || h < 1) {
        Rect rc{};
        GetClientRect(hwnd, &rc);
        w = rc.right - rc.left;
        h = rc.bottom - rc.top;
    }
    sd->visWidth = Clamp16(w);
    sd->visHeight = Clamp16(h);
    sd->contWidth = sd->visWidth;
    sd->contHeight = sd->visHeight;
    sd->barMode = SCROLLED_BAR_AUTO;
    sd->hLine = sd->vLine = 15;
    sd->hPage = sd->visWidth;
    sd->vPage = sd->visHeight;
    sd->owner = hwnd;
    return 0;
}

// Needs the final view size. It neither runs the callback nor updates the bars, so a caller with a
// live control must do both.
void scrolled_init_contsize(HWND, ScrolledData* sd) {
    sd->contX = sd->contY = 0;
    sd->contWidth = sd->visWidth;
    sd->contHeight = sd->visHeight;
}

// A negative margin becomes 0 here, whereas scrolled_set_margins takes it as "keep the present
// one". The view size is not recomputed.
void scrolled_init_margins(ScrolledData* sd, int left, int top, int right, int bottom) {
    sd->leftMargin = Clamp16(left);
    sd->topMargin = Clamp16(top);
    sd->rightMargin = Clamp16(right);
    sd->bottomMargin = Clamp16(bottom);
}

// rc carries four margin widths, not a rectangle: {-1, 10, -1, -1} changes just the top margin.
void scrolled_set_margins(ScrolledData* sd, const Rect* rc) {
    if (!sd || !rc) return;
    if (rc->left >= 0) sd->leftMargin = Clamp16(rc->left);
    if (rc->top >= 0) sd->topMargin = Clamp16(rc->top);
    if (rc->right >= 0) sd->rightMargin = Clamp16(rc->right);
    if (rc->bottom >= 0) sd->bottomMargin = Clamp16(rc->bottom);
    Rect client{};
    GetClientRect(sd->owner, &client);
    scrolled_recalc_areas(sd->owner, sd, client.right - client.left - sd->leftMargin - sd->rightMargin,
                          client.bottom - client.top - sd->topMargin - sd->bottomMargin);
}

void scrolled_recalc_areas(HWND hwnd, ScrolledData* sd, int w, int h) {
    if (!sd) return;
    // The old view size is saved before it is overwritten, to tell content that merely filled the
    // view from content with a size of its own.
    const int oldW = sd->visWidth, oldH = sd->visHeight;
    sd->visWidth = Clamp16(w);
    sd->visHeight = Clamp16(h);
    scrolled_set_visible(hwnd, sd);
    // Content that was exactly the old view follows the view.
    if (sd->contWidth == oldW && sd->contWidth != sd->visWidth) {
        // This is the shrinking case: with view and content at 200 and a new view of 150,
        // scrolled_set_visible leaves the content at 200 and it drops to 150 here. For a growing
        // view that call has already raised the content.
        sd->contWidth = sd->visWidth;
        sd->contX = 0;
        Moved(hwnd, sd, TRUE);
    }
    if (sd->contHeight == oldH && sd->contHeight != sd->visHeight) {
        sd->contHeight = sd->visHeight;
        sd->contY = 0;
        Moved(hwnd, sd, TRUE);
    }
    // std::clamp needs a low bound no greater than the high one, which holds because the content
    // is at least as large as the view by now. The bars come last because they read the origin.
    sd->contX = std::clamp(sd->contX, 0, sd->contWidth - sd->visWidth);
    sd->contY = std::clamp(sd->contY, 0, sd->contHeight - sd->visHeight);
    scrolled_set_hscrollinfo(hwnd, sd);
    scrolled_set_vscrollinfo(hwnd, sd);
}

// Keeps the content no smaller than the view, the rule that makes cont - vis a valid farthest
// origin elsewhere.
void scrolled_set_visible(HWND hwnd, ScrolledData* sd) {
    sd->contWidth = std::max<int>(sd->contWidth, sd->visWidth);
    sd->contHeight = std::max<int>(sd->contHeight, sd->visHeight);
    Moved(hwnd, sd, TRUE);
}

// Returns the width actually set, or 0 if w is negative or changes nothing. Asking for 50 in a
// view of 100 means 100.
int scrolled_set_cont_width(HWND hwnd, ScrolledData* sd, int w) {
    if (w < 0) return 0;
    w = std::max<int>(w, sd->visWidth);
    if (w == sd->contWidth) return 0;
    sd->contWidth = w;
    // Shrinking can leave the origin too far out: with a view of 100 and contX 350, a width of 300
    // pulls contX back to 200. The bar is updated afterwards because it shows contX.
    sd->contX = std::min(sd->contX, w - sd->visWidth);
    scrolled_set_hscrollinfo(hwnd, sd);
    Moved(hwnd, sd, FALSE);
    return w;
}

int scrolled_set_cont_height(HWND hwnd, ScrolledData* sd, int h) {
    if (h < 0) return 0;
    h = std::max<int>(h, sd->visHeight);
    if (h == sd->contHeight) return 0;
    sd->contHeight = h;
    sd->contY = std::min(sd->contY, h - sd->visHeight);
    scrolled_set_vscrollinfo(hwnd, sd);
    Moved(hwnd, sd, FALSE);
    return h;
}

// A negative coordinate leaves its axis alone, and a large one is cut to the farthest origin. The
// result is 1 if either axis was set, even to the value it already had.
int scrolled_set_cont_pos(HWND hwnd, ScrolledData* sd, int x, int y) {
    const int maxX = sd->contWidth - sd->visWidth;
    const int maxY = sd->contHeight - sd->visHeight;
    x = std::min(x, maxX);
    y = std::min(y, maxY);
    int set = 0;
    if (x >= 0) {
        sd->contX = x;
        // The callback runs with the new origin already stored, and once per axis, so a diagonal
        // move calls it twice.
        Moved(hwnd, sd, FALSE);
        SetScrollPos(hwnd, SB_HORZ, x);
        set = 1;
    }
    if (y >= 0) {
        sd->contY = y;
        Moved(hwnd, sd, FALSE);
        SetScrollPos(hwnd, SB_VERT, y);
        set = 1;
    }
    return set;
}

// An axis whose point is already in view, or negative, passes on -1 and stays put, so 0 means that
// nothing had to move.
int scrolled_make_pos_visible(HWND hwnd, ScrolledData* sd, int x, int y) {
    return scrolled_set_cont_pos(hwnd, sd, VisibleOrigin(x, sd->contX, sd->contWidth, sd->visWidth),
                                 VisibleOrigin(y, sd->contY, sd->contHeight, sd->visHeight));
}

void scrolled_hscroll(HWND hwnd, ScrolledData* sd, int code, int pos) {
    int delta = 0;
    switch (code) {
    case SB_LINELEFT: delta = -sd->hLine; break;
    case SB_LINERIGHT: delta = sd->hLine; break;
    case SB_PAGELEFT: delta = -sd->hPage; break;
    case SB_PAGERIGHT: delta = sd->hPage; break;
    case SB_THUMBPOSITION:
        if (pos < 0) return;
        // The thumb's absolute position becomes a step, so ScrollAxis applies the same limits to
        // it: from contX 40, pos 500 with a farthest origin of 200 ends at 200.
        delta = pos - sd->contX;
        break;
    default: return;
    }
    const int x = ScrollAxis(sd->contX, sd->contWidth - sd->visWidth, delta);
    if (x >= 0) scrolled_set_cont_pos(hwnd, sd, x, -1);
}

void scrolled_vscroll(HWND hwnd, ScrolledData* sd, int code, int pos) {
    int delta = 0;
    switch (code) {
    case SB_LINEUP: delta = -sd->vLine; break;
    case SB_LINEDOWN: delta = sd->vLine; break;
    case SB_PAGEUP: delta = -sd->vPage; break;
    case SB_PAGEDOWN: delta = sd->vPage; break;
    case SB_THUMBPOSITION:
        if (pos < 0) return;
        delta = pos - sd->contY;
        break;
    default: return;
    }
    const int y = ScrollAxis(sd->contY, sd->contHeight - sd->visHeight, delta);
    if (y >= 0) scrolled_set_cont_pos(hwnd, sd, -1, y);
}

void scrolled_set_hscrollinfo(HWND hwnd, ScrolledData* sd) {
    UpdateBar(hwnd, SB_HORZ, sd->barMode, sd->contWidth, sd->visWidth, sd->contX);
}

void scrolled_set_vscrollinfo(HWND hwnd, ScrolledData* sd) {
    UpdateBar(hwnd, SB_VERT, sd->barMode, sd->contHeight, sd->visHeight, sd->contY);
}

// Values below 1 keep the present step, so passing 0 for one axis sets just the other.
void scrolled_set_scrollval(ScrolledData* sd, int h, int v) {
    if (h >= 1) sd->hLine = Clamp16(h);
    if (v >= 1) sd->vLine = Clamp16(v);
}

void scrolled_set_scrollpageval(ScrolledData* sd, int h, int v) {
    if (h >= 1) sd->hPage = Clamp16(h);
    if (v >= 1) sd->vPage = Clamp16(v);
}

int scrolled_visible_to_content(const ScrolledData* sd, int* x, int* y) {
    if (x) *x += sd->contX;
    if (y) *y += sd->contY;
    return 0;
}

// The coordinates are converted in place before the test, so they have changed even when the
// result is -1. A missing pointer also gives -1.
int scrolled_content_to_visible(const ScrolledData* sd, int* x, int* y) {
    if (x) *x -= sd->contX;
    if (y) *y -= sd->contY;
    if (!x || !y) return -1;
    return (*x >= 0 && *x <= sd->visWidth && *y >= 0 && *y <= sd->visHeight) ? 0 : -1;
}

void scrolled_refresh_rect(const ScrolledData* sd, const Rect* rc) {
    if (!sd || !rc) return;
    Rect r = *rc;
    // From content to window coordinates: the origin comes off and the margin goes on. A top of 40
    // with contY 30 and topMargin 5 lands at 15.
    r.top = rc->top - sd->contY + sd->topMargin;
    r.bottom = r.top + (rc->bottom - rc->top);
    // A right edge of 0 asks for the full width; otherwise left and right are used as passed, with
    // no translation.
    if (rc->right == 0) {
        r.left = sd->leftMargin - sd->contX;
        r.right = r.left + (r.left < 0 ? sd->contWidth : sd->visWidth);
    }
    InvalidateRect(sd->owner, &r, TRUE);
}

namespace {

// The scrolled-area messages that answer at once; -1 in *handled means
// the message is not one of them.
LRESULT ScrolledQuery(HWND hwnd, ScrolledData* sd, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    // Going through int keeps negative arguments negative, so -1 in SVM_SETCONTPOS leaves that
    // axis alone.
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (message) {
    case SVM_SETCONTWIDTH: return scrolled_set_cont_width(hwnd, sd, w);
    case SVM_SETCONTHEIGHT: return scrolled_set_cont_height(hwnd, sd, w);
    case SVM_GETMARGINS:
        if (auto* rc = reinterpret_cast<Rect*>(lParam))
            *rc = {sd->leftMargin, sd->topMargin, sd->rightMargin, sd->bottomMargin};
        return 0;
    case SVM_SETMARGINS: scrolled_set_margins(sd, reinterpret_cast<const Rect*>(lParam)); return 0;
    case SVM_GETLEFTMARGIN: return sd->leftMargin;
    case SVM_GETTOPMARGIN: return sd->topMargin;
    case SVM_GETRIGHTMARGIN: return sd->rightMargin;
    case SVM_GETBOTTOMMARGIN: return sd->bottomMargin;
    case SVM_GETVISIBLEWIDTH: return sd->visWidth;
    case SVM_GETVISIBLEHEIGHT: return sd->visHeight;
    case SVM_GETCONTWIDTH: return sd->contWidth;
    case SVM_GETCONTHEIGHT: return sd->contHeight;
    case SVM_SETCONTRANGE:
        scrolled_set_cont_width(hwnd, sd, w);
        scrolled_set_cont_height(hwnd, sd, l);
        return 0;
    case SVM_GETCONTENTX: return sd->contX;
    case SVM_GETCONTENTY: return sd->contY;
    case SVM_SETCONTPOS: scrolled_set_cont_pos(hwnd, sd, w, l); return 0;
    case SVM_MAKEPOSVISIBLE: scrolled_make_pos_visible(hwnd, sd, w, l); return 0;
    case SVM_GETHSCROLLVAL: return sd->hLine;
    case SVM_GETVSCROLLVAL: return sd->vLine;
    case SVM_GETHSCROLLPAGEVAL: return sd->hPage;
    case SVM_GETVSCROLLPAGEVAL: return sd->vPage;
    case SVM_SETSCROLLVAL: scrolled_set_scrollval(sd, w, l); return 0;
    case SVM_SETSCROLLPAGEVAL: scrolled_set_scrollpageval(sd, w, l); return 0;
    default: *handled = false; return 0;
    }
}

}  // namespace

LRESULT DefaultScrolledProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    // The control stores its data after its own MSG_CREATE handling.
    if (message == MSG_CREATE) return DefaultControlProc(hwnd, message, wParam, lParam);
    ScrolledData* sd = DataOf(hwnd);
    // The new client rectangle arrives in lParam, so the view is worked out from it and not from
    // GetClientRect. The message ends here even when there is no record yet.
    if (message == MSG_CLIENTSIZECHANGING) {
        const auto* rc = reinterpret_cast<const Rect*>(lParam);
        if (sd && rc)
            scrolled_recalc_areas(hwnd, sd, rc->right - rc->left - sd->leftMargin - sd->rightMargin,
                                  rc->bottom - rc->top - sd->topMargin - sd->bottomMargin);
        return 0;
    }
    if (!sd) return DefaultControlProc(hwnd, message, wParam, lParam);
    bool handled = false;
    const LRESULT r = ScrolledQuery(hwnd, sd, message, wParam, lParam, &handled);
    if (handled) return r;
    switch (message) {
    // Keys are turned into scroll messages to the window itself, so a control that handles
    // MSG_VSCROLL or MSG_HSCROLL on its own sees them too.
    case MSG_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case kKeyPageDown: SendMessage(hwnd, MSG_VSCROLL, SB_PAGEDOWN, 0); break;
        case kKeyPageUp: SendMessage(hwnd, MSG_VSCROLL, SB_PAGEUP, 0); break;
        case KEY_LEFT: SendMessage(hwnd, MSG_HSCROLL, SB_PAGELEFT, 0); break;
        case KEY_RIGHT: SendMessage(hwnd, MSG_HSCROLL, SB_PAGERIGHT, 0); break;
        default: break;
        }
        break;
    case MSG_HSCROLL: scrolled_hscroll(hwnd, sd, static_cast<int>(wParam), static_cast<int>(lParam)); break;
    case MSG_VSCROLL: scrolled_vscroll(hwnd, sd, static_cast<int>(wParam), static_cast<int>(lParam)); break;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}
