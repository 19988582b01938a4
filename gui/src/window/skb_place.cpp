// Where the soft keyboard stands (see skb_place.h): the surroundings of a
// field gathered on its window's thread, and the choice of a place among
// the spots next to the field, below it first as the keyboard always stood.
#include "window/skb_place.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <cstdlib>
#include <vector>

#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

std::atomic<bool> g_skbCoversFields{false};

namespace {

// A covered field weighs more than any way round it on the screen (the
// more of it covered, the more: where no spot leaves every field clear, the
// keyboard takes the edges of several rather than one whole); a covered
// button or list about as much as standing a little further off, a covered
// label a few pixels.
constexpr long kFieldCost = 1000000;
constexpr long kControlCost = 400;
constexpr long kLabelCost = 20;
// The gap between the keyboard and its field, and between two spots of a
// list of spots (below, above, beside).
constexpr int kGap = 2;
constexpr int kBesideGap = 4;

bool ClassIs(HWND w, const char* name) {
    const char* cls = GetClassName(w);
    return cls && strcasecmp(cls, name) == 0;
}

bool ClassIsOneOf(HWND w, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (ClassIs(w, name)) return true;
    return false;
}

// A field made of fields of its own: the keyboard serves it whole.
bool IsCompoundField(HWND w) { return ClassIsOneOf(w, {"IPEDIT", "COMBOBOX", "COMBINE"}); }

HWND FieldOf(HWND hwnd) {
    HWND field = hwnd;
    for (HWND p = hwnd->Parent; p && p->WinType == WINDOW_TYPE_CONTROL; p = p->Parent)
        if (IsCompoundField(p)) field = p;
    return field;
}

Rect ScreenRectOf(HWND w) {
    Rect rc = w->Rect;
    if (w->WinType == WINDOW_TYPE_CONTROL && w->Parent) {
        ClientToScreen(w->Parent, &rc.left, &rc.top);
        ClientToScreen(w->Parent, &rc.right, &rc.bottom);
    }
    return rc;
}

enum class Kind { Around, Label, Field, Control };

// Frames, pages and containers are looked through; what takes a click or a
// key is a field, but for push buttons, lists and tool bars.
Kind KindOf(HWND c) {
    if (ClassIs(c, "STATIC")) return c->FirstChild ? Kind::Around : Kind::Label;  // a page holds controls
    if (ClassIsOneOf(c, {"PROPSHEET", "SCROLLWND", "CONTAINER", "SCROLLVIEW", "PROGRESSBAR"})) return Kind::Around;
    if (ClassIs(c, "BUTTON")) {
        const LRESULT code = SendMessage(c, MSG_GETDLGCODE, 0, 0);
        if (code & (DLGC_PUSHBUTTON | DLGC_DEFPUSHBUTTON)) return Kind::Control;
        return code & (DLGC_CHECKBOX | DLGC_RADIO) ? Kind::Field : Kind::Around;
    }
    if (ClassIsOneOf(c, {"LISTBOX", "LISTVIEW", "MENUBUTTON", "TOOLBAR", "NEWTOOLBAR"})) return Kind::Control;
    return Kind::Field;
}

void Collect(HWND parent, HWND field, SkbSurroundings& s) {
    for (HWND c = parent->FirstChild; c; c = ControlOf(c)->Next) {
        if (c == field || !(c->Style & STYLE_VISIBLE)) continue;
        switch (KindOf(c)) {
        case Kind::Around: Collect(c, field, s); break;
        case Kind::Field:
            // A disabled field takes no click: it is only in the way.
            (c->Style & STYLE_DISABLED ? s.controls : s.fields).push_back(ScreenRectOf(c));
            break;
        case Kind::Control: s.controls.push_back(ScreenRectOf(c)); break;
        case Kind::Label: s.labels.push_back(ScreenRectOf(c)); break;
        }
    }
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Touching edges count, as for the input method's area.
bool Touches(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

long AreaOf(const Rect& r) { return static_cast<long>(std::max(0, r.right - r.left)) * std::max(0, r.bottom - r.top); }

// kFieldCost for the whole of a field, in proportion for a part of it.
long FieldCostOf(const Rect& box, const Rect& field) {
    const Rect part = {std::max(box.left, field.left), std::max(box.top, field.top), std::min(box.right, field.right),
                       std::min(box.bottom, field.bottom)};
    const long whole = AreaOf(field);
    return whole > 0 ? kFieldCost * AreaOf(part) / whole + 1 : kFieldCost;
}

int GapBetween(const Rect& a, const Rect& b) {
    const int dx = std::max({0, a.left - b.right, b.left - a.right});
    const int dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return dx + dy;
}

long CostOf(const SkbSurroundings& s, const Rect& box) {
    long cost = GapBetween(box, s.field);
    for (const Rect& f : s.fields)
        if (Overlaps(box, f)) cost += FieldCostOf(box, f);
    for (const Rect& c : s.controls)
        if (Overlaps(box, c)) cost += kControlCost;
    for (const Rect& l : s.labels)
        if (Overlaps(box, l)) cost += kLabelCost;
    if (Touches(box, s.imeArea)) cost += kFieldCost;
    return cost;
}

bool CoversFields(const SkbSurroundings& s, const Rect& box) {
    for (const Rect& f : s.fields)
        if (Overlaps(box, f)) return true;
    return false;
}

}  // namespace

SkbSurroundings CollectSkbSurroundings(HWND hwnd, int dx) {
    SkbSurroundings s;
    const HWND field = FieldOf(hwnd);
    s.field = ScreenRectOf(field);
    s.dx = dx;
    int size[2] = {g_rcScr.right - g_rcScr.left, g_rcScr.bottom - g_rcScr.top};
    GetScreenExtentEx(GetCurDispDev(), size);
    s.screenW = size[0];
    s.screenH = size[1];
    const int charH = GetSysFontHeight(IsCurrentOutputMain() ? 1 : 6);
    s.imeArea = {s.screenW - 540, s.screenH - 2 * charH - 34, s.screenW - 100, s.screenH - 20};
    if (HWND main = GetMainWindowOf(hwnd)) {
        s.window = main->Rect;
        Collect(main, field, s);
    }
    return s;
}

SkbSpot ChooseSkbSpot(const SkbSurroundings& s, int w, int h) {
    const Rect& f = s.field;
    const Rect& win = s.window;
    // Below the field first, as the keyboard always stood; then above it,
    // beside it, outside the window, at the screen's edges, and in the gaps
    // between the window's fields and buttons.
    std::vector<int> xs = {f.left - s.dx, f.right - w, (f.left + f.right - w) / 2, f.right + kBesideGap,
                           f.left - w - kBesideGap, win.left, win.right - w, 0, s.screenW - w};
    std::vector<int> ys = {f.bottom + kGap, f.top - h - kGap, f.top, f.bottom - h, win.bottom + kGap,
                           win.top - h - kGap, s.screenH - h, 0};
    for (const std::vector<Rect>* rects : {&s.fields, &s.controls}) {
        for (const Rect& r : *rects) {
            xs.insert(xs.end(), {r.right + kGap, r.left - w - kGap});
            ys.insert(ys.end(), {r.bottom + kGap, r.top - h - kGap});
        }
    }
    SkbSpot best;
    long bestCost = LONG_MAX;
    for (int y0 : ys) {
        for (int x0 : xs) {
            // On the screen, at even coordinates as every window stands.
            const int x = std::clamp(x0, 0, std::max(0, s.screenW - w)) & ~1;
            const int y = std::clamp(y0, 0, std::max(0, s.screenH - h)) & ~1;
            const Rect box = {x, y, x + w, y + h};
            if (Overlaps(box, f)) continue;  // never over the field typed into
            const long cost = CostOf(s, box);
            if (cost < bestCost) {
                bestCost = cost;
                best = {x, y, CoversFields(s, box)};
            }
        }
    }
    if (bestCost == LONG_MAX) {  // a field as large as the screen: at the screen's foot
        best.x = std::clamp(f.left - s.dx, 0, std::max(0, s.screenW - w)) & ~1;
        best.y = std::max(0, s.screenH - h) & ~1;
        best.coversFields = true;
    }
    return best;
}
