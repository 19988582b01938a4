// The "propsheet" class: a row of tabs over one page per tab. Pages are
// "static" children running the screen's page procedure; only the active
// one is shown. Tabs sit at the top or the bottom, of equal widths, fitted
// to their titles, or in a scrolling row with two arrow buttons.
//
// Runs on the thread of its main window; the sheet's record lives in
// AddData2 from MSG_CREATE to MSG_DESTROY and owns its pages (their records,
// titles and windows). The wrap flag of the next-page key is shared by all
// sheets and touched only on the GUI thread.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

// Element colours of the tabs.
enum : int {
    WEC_HILIGHT = 35,
    WEC_HILIGHT_LOSTFOCUS = 36,
    WEC_CONTROL_TEXT = 29,
    WEC_CONTROL_DISABLED = 30,
};

constexpr int kMinTab = 10;
constexpr uint32_t kPageDisabled = 0x1;

// Pages form a singly linked list in tab order; a page's index is its place in that list and
// shifts when an earlier page is removed.
struct PropPage {
    char* title;  // fixed-size string or NULL
    int icon;     // index into the system bitmap table, 0 none
    int width;
    HWND window;
    WNDPROC proc;
    uint32_t flags;
    PropPage* next;
};

struct PropSheetData {
    Rect head;  // client coordinates
    // In a fixed row this is the sum of the tab widths, in a scrolling row the width open to tabs.
    // RecalcScrollState is its one reader and sets it first.
    int usedWidth;
    int count;
    PropPage* active;
    // The leftmost tab drawn in a scrolling row; tabs before it are scrolled out of view.
    PropPage* firstShown;
    PropPage* first;
    // 1 when the tabs of a scrolling row do not fit between the arrow buttons. Painting and hit
    // testing both shift the tabs by one button width then.
    int overflow;
};

// A one-shot permission: NextPageKey sets it and NextPage clears it when it moves. A click on the
// right arrow does not set it, so that stops at the last page.
int g_sheetWrap;

PropSheetData* Data(HWND hwnd) { return reinterpret_cast<PropSheetData*>(hwnd->AddData2); }
// The low four bits hold one layout value, and the next four the tab position, so both are
// compared as a whole; fitting is a flag of its own.
bool Scrolling(HWND hwnd) { return (hwnd->Style & 0xF) == PSS_SCROLLTABS; }
bool Fitting(HWND hwnd) { return (hwnd->Style & PSS_FITTABS) != 0; }
bool BottomTabs(HWND hwnd) { return (hwnd->Style & 0xF0) == PSS_BOTTOMTABS; }
bool Enabled(const PropPage* p) { return !(p->flags & kPageDisabled); }
int HeadWidth(const PropSheetData* d) { return d->head.right - d->head.left; }
int ScrollButton() { return WinMainMetrics[WMM_SB_WIDTH]; }

// An index past the end gives null. A negative number from a caller arrives as a huge unsigned one
// and ends the same way.
PropPage* PageAt(const PropSheetData* d, WPARAM index) {
    PropPage* p = d->first;
    for (WPARAM i = 0; p && i < index; ++i) p = p->next;
    return p;
}

// A null page gives -1, which Paint uses to tell that no page is active.
int IndexOf(const PropSheetData* d, const PropPage* page) {
    int i = 0;
    for (const PropPage* p = d->first; p; p = p->next, ++i)
        if (p == page) return i;
    return -1;
}

PropPage* Last(const PropSheetData* d) {
    PropPage* p = d->first;
    while (p && p->next) p = p->next;
    return p;
}

PropPage* Before(const PropSheetData* d, const PropPage* page) {
    for (PropPage* p = d->first; p; p = p->next)
        if (p->next == page) return p;
    return nullptr;
}

// The enabled page just before a page: its predecessor when enabled.
PropPage* EnabledBefore(const PropSheetData* d, const PropPage* page) {
    PropPage* p = Before(d, page);
    return p && Enabled(p) ? p : nullptr;
}

// The tab icon of the display being drawn.
const Bitmap* TabIcon(int index) {
    if (index <= 0 || index >= SYSTEM_BITMAP_COUNT) return nullptr;
    const bool cvbs = GetMainDispDev() == DISP_DEV_VGA && GetCurDispDev() == DISP_DEV_CVBS;
    const Bitmap* b = cvbs ? &SystemCvbsBitmap[index] : &SystemBitmap[index];
    return b->bits && b->w > 0 ? b : nullptr;
}

void Notify(HWND hwnd) { NotifyParentEx(hwnd, hwnd->ID, PSN_PAGECHANGED, 0); }
void InvalidateHead(HWND hwnd) { InvalidateRect(hwnd, &Data(hwnd)->head, TRUE); }

// ---- Tab widths and the scroll state ----

// Title and icon, measured for the display being drawn.
int NaturalWidth(HWND hwnd, const PropPage* p) {
    // A title 60 pixels wide with a 16-pixel icon gives 60 + 8 + 16 + 2 = 86. PaintTab subtracts
    // the same margins, so change both together or fitted titles get cut.
    int w = 0;
    if (p->title && p->title[0]) {
        HDC hdc = GetClientDC(hwnd);
        SelectFont(hdc, hwnd->Font);
        SIZE size{};
        GetTextExtentEx(hdc, p->title, -1, &size, GetCurDispDev());
        ReleaseDC(hdc);
        w += static_cast<int>(size.cx) + 8;
    }
    if (const Bitmap* icon = TabIcon(p->icon)) w += static_cast<int>(icon->w) + 2;
    return std::max(w, kMinTab);
}

void ScrollTabWidth(HWND hwnd, PropPage* p) {
    // No tab may be wider than the space between the arrows, or RecalcScrollState could not bring
    // it fully into view. With a head of 300 and buttons of 20 the limit is 260.
    const int most = HeadWidth(Data(hwnd)) - 2 * ScrollButton();
    p->width = std::max(kMinTab, std::min(NaturalWidth(hwnd, p), most));
}

void EqualWidths(PropSheetData* d) {
    const int W = HeadWidth(d);
    // The tabs share 80% of the head: 4 tabs in 400 pixels get 80 each. When that share is under
    // the minimum, the whole head is divided: 9 tabs in 100 pixels would get 8, so they get 11.
    // The count must not be zero here; RecalcTabWidths checks it.
    int t = (8 * W) / (10 * d->count);
    if (t < kMinTab) t = W / d->count;
    for (PropPage* p = d->first; p; p = p->next) p->width = t;
    d->usedWidth = t * d->count;
}

void FittedWidths(HWND hwnd, PropSheetData* d) {
    int sum = 0;
    for (PropPage* p = d->first; p; p = p->next) sum += (p->width = NaturalWidth(hwnd, p));
    // Each round takes 2 pixels from every tab still above the minimum. Widths of 90, 80 and 60 in
    // a head of 200 shrink in five rounds to 80, 70 and 50.
    while (sum > HeadWidth(d)) {
        bool narrowed = false;
        sum = 0;
        for (PropPage* p = d->first; p; p = p->next) {
            if (p->width > kMinTab) {
                p->width = std::max(kMinTab, p->width - 2);
                narrowed = true;
            }
            sum += p->width;
        }
        // With all tabs at the minimum the sum cannot fall further, and without this exit a head
        // too narrow for them would loop forever.
        if (!narrowed) break;
    }
    d->usedWidth = sum;
}

void RecalcTabWidths(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    if (d->count < 1) return;
    if (Fitting(hwnd)) FittedWidths(hwnd, d);
    else EqualWidths(d);
}

// Both end tabs are counted. If the second page does not follow the first, the sum runs to the end
// of the list.
int WidthFromTo(const PropPage* from, const PropPage* to) {
    int w = 0;
    for (const PropPage* p = from; p; p = p->next) {
        w += p->width;
        if (p == to) break;
    }
    return w;
}

void RecalcScrollState(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    // Overflow is judged against the space left with both arrows present. With a head of 300 and
    // buttons of 20, tabs adding up to 280 already scroll, because only 260 is available.
    const int room = HeadWidth(d) - 2 * ScrollButton();
    if (!d->firstShown) d->firstShown = d->first;
    d->overflow = 0;
    int sum = 0;
    for (const PropPage* p = d->first; p; p = p->next) {
        sum += p->width;
        if (sum > room) {
            d->overflow = 1;
            d->usedWidth = room;
            break;
        }
    }
    if (!d->overflow) {
        d->usedWidth = HeadWidth(d);
        d->firstShown = d->first;
    }
    if (!d->active) return;
    // First scroll back if the active tab lies left of the view, then drop leading tabs until it
    // fits. The first step puts firstShown at or before the active page, so the loop can end
    // there. With four tabs of 100, a room of 260 and the fourth active, the widths go 400, 300,
    // 200 and the third tab leads.
    if (IndexOf(d, d->firstShown) > IndexOf(d, d->active)) d->firstShown = d->active;
    while (d->firstShown != d->active && WidthFromTo(d->firstShown, d->active) > d->usedWidth)
        d->firstShown = d->firstShown->next;
}

// ---- Showing pages ----

// The first control of the page that takes the focus: the one the group
// walk reaches after the last child, wrapping to the front.
void ShowWithFocus(PropPage* p) {
    // Callers pass the active page as it is, which is null once the last page has been removed.
    if (!p) return;
    ShowWindow(p->window, SW_SHOW);
    HWND last = p->window->FirstChild;
    while (last && ControlOf(last)->Next) last = ControlOf(last)->Next;
    HWND first = last ? GetNextDlgGroupItem(p->window, last, FALSE) : nullptr;
    if (first) SetFocusChild(first);
}

void Hide(PropPage* p) {
    if (p) ShowWindow(p->window, SW_HIDE);
}

void Activate(HWND hwnd, PropPage* p) {
    PropSheetData* d = Data(hwnd);
    Hide(d->active);
    // The new page is recorded before the notice goes out, so a parent that reacts by asking for
    // the active page is told the new one.
    d->active = p;
    if (Scrolling(hwnd)) RecalcScrollState(hwnd);
    Notify(hwnd);
    ShowWithFocus(p);
    InvalidateHead(hwnd);
}

// Disabled pages are skipped going forward; if none after the current one is enabled, the same
// page is shown again and the parent is still notified. Wrapping goes to the first page without
// that test. Redrawing the head is left to the caller.
void NextPage(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    PropPage* a = d->active;
    if (!a || (!a->next && !g_sheetWrap)) return;
    g_sheetWrap = 0;
    Hide(a);
    if (!a->next) {
        d->active = d->first;
    } else {
        PropPage* p = a->next;
        while (p && !Enabled(p)) p = p->next;
        d->active = p ? p : a;
    }
    Notify(hwnd);
    RecalcScrollState(hwnd);
    ShowWithFocus(d->active);
}

void PreviousPage(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    PropPage* a = d->active;
    if (!a || a == d->first) return;
    Hide(a);
    // Only the direct predecessor is considered. If it is disabled, the sheet goes to the first
    // page instead of searching further back.
    PropPage* p = EnabledBefore(d, a);
    d->active = p ? p : d->first;
    Notify(hwnd);
    RecalcScrollState(hwnd);
    ShowWithFocus(d->active);
}

// ---- Layout ----

// Pages sit inside a 2-pixel margin, below the head or above it.
void PlacePage(HWND hwnd, const PropPage* p, int w, int h) {
    const PropSheetData* d = Data(hwnd);
    if (BottomTabs(hwnd)) MoveWindow(p->window, 2, 2, w - 4, h - 4, TRUE);
    else MoveWindow(p->window, 2, d->head.bottom, w - 4, h - 2 - d->head.bottom, TRUE);
}

void LayOutHead(HWND hwnd, int w, int h) {
    PropSheetData* d = Data(hwnd);
    const int iy = WinMainMetrics[WMM_ICONY];
    d->head.left = 0;
    d->head.right = w;
    if (BottomTabs(hwnd)) {
        d->head.top = h - iy - 8;
        d->head.bottom = h;
    } else {
        const int font = GetSysFontHeight(GetCurDispDev() == GetMainDispDev() ? 5 : 6);
        d->head.top = 0;
        // The 8 extra pixels leave 4 above the icon and title, where PaintTab starts them, and 4
        // below the taller of the two. A font of 16 and an icon of 24 give a head of 32.
        d->head.bottom = std::max(font, iy) + 8;
    }
    if (Scrolling(hwnd)) d->usedWidth = w;
    else RecalcTabWidths(hwnd);
}

// Pages follow a resize with the margins they were added with.
LRESULT CalcClientRect(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto* window = reinterpret_cast<const Rect*>(wParam);
    auto* client = reinterpret_cast<Rect*>(lParam);
    if (!window || !client) return 0;
    *client = *window;
    const int w = client->right - client->left, h = client->bottom - client->top;
    // The head must be laid out before the pages, since PlacePage takes their top and height from
    // it. In a sheet 240 high with a head of 30, a page runs from 30 to 238.
    LayOutHead(hwnd, w, h);
    PropSheetData* d = Data(hwnd);
    for (PropPage* p = d->first; p; p = p->next) PlacePage(hwnd, p, w, h);
    if (d->active) InvalidateRect(d->active->window, nullptr, TRUE);
    InvalidateHead(hwnd);
    return 1;
}

// ---- Adding and removing ----

void FreePage(PropPage* p) {
    if (p->window) DestroyWindow(p->window);
    FreeFixStr(p->title);
    std::free(p);
}

bool CreateControls(PropPage* p, const DialogTemplate* t) {
    for (int i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        // An entry without a class name ends the list early, whatever the count says.
        if (!c.className) break;
        HWND w = CreateWindowEx(c.className, c.caption ? c.caption : "", c.style | STYLE_CHILD, c.exStyle, c.id, c.x,
                                c.y, c.w, c.h, p->window, c.addData);
        if (w == HWND_INVALID) return false;
    }
    return true;
}

void Append(PropSheetData* d, PropPage* p) {
    if (PropPage* last = Last(d)) last->next = p;
    else d->first = p;
    ++d->count;
}

LRESULT AddPage(HWND hwnd, const DialogTemplate* t, WNDPROC proc) {
    PropSheetData* d = Data(hwnd);
    if (!t || (t->controlCount > 0 && !t->controls)) return -1;
    // Fixed rows refuse a page that would push an equal share below the minimum: a head of 100
    // takes ten tabs, as an eleventh would leave 9 pixels each. Scrolling rows have no such limit.
    if (!Scrolling(hwnd) && HeadWidth(d) / (d->count + 1) < kMinTab) return -1;
    auto* p = static_cast<PropPage*>(std::calloc(1, sizeof(PropPage)));
    if (!p) return -1;
    Rect rc;
    GetClientRect(hwnd, &rc);
    const bool bottom = BottomTabs(hwnd);
    p->window = CreateWindowEx("static", "", 0, 0, 0, 2, bottom ? 2 : d->head.bottom, rc.right - 4,
                               bottom ? rc.bottom - 4 : rc.bottom - 2 - d->head.bottom, hwnd, t->addData);
    if (p->window == HWND_INVALID) {
        // The window field holds HWND_INVALID, not null, at this point, and FreePage would try to
        // destroy it, so just the record is released.
        std::free(p);
        return -1;
    }
    if (t->caption && !(p->title = FixStrDup(t->caption))) {
        FreePage(p);
        return -1;
    }
    p->proc = proc ? proc : DefaultPageProc;
    p->icon = static_cast<int>(reinterpret_cast<intptr_t>(t->icon));
    if (!CreateControls(p, t)) {
        FreePage(p);
        return -1;
    }
    // The page's procedure is installed after its controls exist and before MSG_INITPAGE, so it
    // can reach them there. The page is not in the list yet: looking up its index from that
    // message gives -1.
    SetWindowCallbackProc(p->window, p->proc);
    SendMessage(p->window, MSG_INITPAGE, 0, static_cast<LPARAM>(t->addData));
    if (Scrolling(hwnd)) {
        // A scrolling tab is measured by itself before RecalcScrollState adds up the widths. In a
        // fixed row the new tab changes the others' widths too, so the whole row is recalculated
        // after Append.
        ScrollTabWidth(hwnd, p);
        Hide(d->active);
        d->active = p;
        Append(d, p);
        RecalcScrollState(hwnd);
        Notify(hwnd);
        ShowWithFocus(p);
    } else {
        Append(d, p);
        Hide(d->active);
        d->active = p;
        Notify(hwnd);
        ShowWithFocus(p);
        RecalcTabWidths(hwnd);
    }
    InvalidateHead(hwnd);
    return IndexOf(d, p);
}

void Unlink(PropSheetData* d, PropPage* page) {
    if (d->first == page) d->first = page->next;
    else if (PropPage* b = Before(d, page)) b->next = page->next;
    --d->count;
}

// Scrolling sheets keep their place in the row: the pointers that named the
// page move to its neighbour, and the parent hears nothing.
void FixScrollPointers(PropSheetData* d, PropPage* page) {
    // Runs while the page is still linked, because EnabledBefore finds the predecessor by walking
    // the list.
    PropPage* stand = page->next ? page->next : EnabledBefore(d, page);
    if (d->active == page) d->active = stand;
    if (d->firstShown == page) d->firstShown = page->next ? page->next : EnabledBefore(d, page);
}

LRESULT RemovePage(HWND hwnd, WPARAM index) {
    PropSheetData* d = Data(hwnd);
    PropPage* page = PageAt(d, index);
    if (!page) return -1;
    if (Scrolling(hwnd)) {
        FixScrollPointers(d, page);
        Unlink(d, page);
        FreePage(page);
        if (d->count > 0) RecalcScrollState(hwnd);
        ShowWithFocus(d->active);
    } else {
        // Taken before the page is freed. Unlike a scrolling sheet, a fixed one then falls back to
        // its first page and notifies the parent.
        const bool wasActive = d->active == page;
        Unlink(d, page);
        if (d->firstShown == page) d->firstShown = d->first;
        FreePage(page);
        RecalcTabWidths(hwnd);
        if (wasActive) {
            d->active = d->first;
            Notify(hwnd);
            ShowWithFocus(d->active);
        }
    }
    InvalidateHead(hwnd);
    return 0;
}

// ---- Titles, enabling, commands ----

LRESULT SetTitle(HWND hwnd, WPARAM index, const char* title) {
    PropSheetData* d = Data(hwnd);
    PropPage* p = PageAt(d, index);
    if (!p) return -1;
    char* copy = nullptr;
    // The copy is made before the old title is released, so running out of memory leaves the tab
    // as it was. A null title is allowed and removes the text.
    if (title && !(copy = FixStrDup(title))) return -1;
    FreeFixStr(p->title);
    p->title = copy;
    if (Scrolling(hwnd)) {
        if (title) ScrollTabWidth(hwnd, p);
        RecalcScrollState(hwnd);
    } else {
        RecalcTabWidths(hwnd);
    }
    InvalidateHead(hwnd);
    return 0;
}

LRESULT ShowPage(HWND hwnd, WPARAM index, LPARAM enable) {
    PropSheetData* d = Data(hwnd);
    PropPage* p = PageAt(d, index);
    // Asking for the state the page already has is an error, the same as a bad index.
    if (!p || Enabled(p) == (enable != 0)) return -1;
    if (enable) {
        p->flags &= ~kPageDisabled;
    } else {
        p->flags |= kPageDisabled;
        PropPage* next = p->next ? p->next : d->first;
        // Disabling the active page moves on to the next one, or from the last to the first. A
        // sole page has nowhere to go and stays active though disabled.
        if (d->active == p && next != p) {
            Hide(p);
            d->active = next;
            Notify(hwnd);
            ShowWithFocus(next);
        }
    }
    RecalcScrollState(hwnd);
    InvalidateHead(hwnd);
    return 0;
}

LRESULT SheetCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Positions count from 1 so that 0 can mean that no page objected. The first page to answer
    // non-zero stops the round, and later pages do not get the command.
    LRESULT position = 1;
    for (PropPage* p = Data(hwnd)->first; p; p = p->next, ++position)
        if (SendMessage(p->window, MSG_SHEETCMD, wParam, lParam) != 0) return position;
    return 0;
}

LRESULT GetTitle(HWND hwnd, WPARAM index, char* buffer) {
    const PropPage* p = PageAt(Data(hwnd), index);
    if (!p || !buffer) return -1;
    const char* t = p->title ? p->title : "";
    // The buffer must hold the title and its terminator, one byte more than PSM_GETTITLELENGTH
    // reports.
    std::memcpy(buffer, t, std::strlen(t) + 1);
    return 0;
}

// ---- Keys and clicks ----

LRESULT NextPageKey(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    if (Scrolling(hwnd)) {
        g_sheetWrap = 1;
        NextPage(hwnd);
        InvalidateHead(hwnd);
        return 0;
    }
    if (!d->active) return -1;
    PropPage* p = d->active;
    // Walks round the row past disabled pages until it meets an enabled one or is back at the
    // start. In the latter case -1 lets the key go on to the default procedure.
    do {
        p = p->next ? p->next : d->first;
    } while (p != d->active && !Enabled(p));
    if (p == d->active) return -1;
    Activate(hwnd, p);
    return 0;
}

bool InHead(const PropSheetData* d, int y) { return y >= d->head.top && y < d->head.bottom; }

void ClickFixedRow(HWND hwnd, int x, int y) {
    PropSheetData* d = Data(hwnd);
    if (!InHead(d, y)) return;
    int left = 0;
    for (PropPage* p = d->first; p; p = p->next) {
        if (x >= left && x < left + p->width) {
            if (p != d->active && Enabled(p)) Activate(hwnd, p);
            return;
        }
        left += p->width;
    }
}

void ClickScrollingRow(HWND hwnd, int x, int y) {
    PropSheetData* d = Data(hwnd);
    if (!InHead(d, y)) return;
    const int sb = ScrollButton(), W = HeadWidth(d);
    if (d->overflow) {
        if (x >= 0 && x < sb) {
            PreviousPage(hwnd);
            InvalidateHead(hwnd);
            return;
        }
        if (x >= W - sb && x < W) {
            NextPage(hwnd);
            InvalidateHead(hwnd);
            return;
        }
    }
    int left = d->overflow ? sb : 0;
    int counter = 0;
    bool pastActive = false;
    for (PropPage* p = d->firstShown; p; p = p->next) {
        if (p == d->active) {
            counter = 0;
            pastActive = true;
        } else if (pastActive) {
            ++counter;
        }
        const int right = left + p->width;
        if (x >= left && x < right) {
            // A tab reaching past this limit is approached in NextPage steps, one for each tab
            // after the active one: with all pages enabled, clicking the second tab after it steps
            // twice. The active tab and those before it leave the counter at 0, so nothing
            // happens.
            if (right > W - 2 * sb) {
                for (int i = 0; i < counter; ++i) NextPage(hwnd);
                if (counter > 0) InvalidateHead(hwnd);
            } else if (p != d->active && Enabled(p)) {
                Activate(hwnd, p);
            }
            return;
        }
        left = right;
    }
}

// ---- Painting ----

void Fill(HDC hdc, Pixel pixel, int x, int y, int w, int h) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
    FillBox(hdc, x, y, w, h);
}

void PaintTab(HDC hdc, HWND hwnd, const PropPage* p, int left, int right) {
    const PropSheetData* d = Data(hwnd);
    const bool active = p == d->active;
    const Rect span = {left, d->head.top, right, d->head.bottom};
    // The fills below start 3 pixels in but use the full tab width, and their height can exceed
    // the head; this clip keeps them inside the tab.
    SelectClipRect(hdc, &span);
    int top;
    if (active) {
        top = d->head.top;
        Fill(hdc, WinElementColors[WEC_HILIGHT], left + 3, top, right - left, d->head.bottom);
    } else if (BottomTabs(hwnd)) {
        top = d->head.top - 1;
        Fill(hdc, WinElementColors[WEC_HILIGHT_LOSTFOCUS], left + 3, top, right - left, d->head.bottom - 2);
    } else {
        top = 1;
        Fill(hdc, WinElementColors[WEC_HILIGHT_LOSTFOCUS], left + 3, top, right - left, d->head.bottom);
    }
    const int line = top + 4;
    int space = right - left - 4;
    int textX = left + 4;
    if (const Bitmap* icon = TabIcon(p->icon)) {
        FillBoxWithBitmap(hdc, left + 5, line, 0, 0, icon);
        textX += static_cast<int>(icon->w) + 2;
        space -= static_cast<int>(icon->w) + 2;
    }
    if (!p->title || !p->title[0]) return;
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[Enabled(p) ? WEC_CONTROL_TEXT : WEC_CONTROL_DISABLED]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, WinElementColors[active ? WEC_HILIGHT : WEC_HILIGHT_LOSTFOCUS]);
    // A fitted tab is its title's width + 8 and the text starts 4 in: the
    // title is cut to what ends 4 before the tab's right edge, so a tab made
    // to fit its title shows all of it.
    const int room = space - 4;
    if (room <= 0) return;
    int fit = 0;
    SIZE size{};
    const int bytes = GetTextExtentPoint(hdc, p->title, -1, room, &fit, nullptr, nullptr, &size);
    if (bytes > 0) TextOutLen(hdc, textX, line, p->title, bytes);
}

// One arrow of a scroll button: vertical lines shrinking by one pixel at
// both ends as they step outwards.
void Arrow(HDC hdc, Pixel pixel, int x, int top, int bottom, int dx) {
    // From rows 10 to 16 the columns are 7, 5, 3 and 1 pixels high, and the loop ends when the two
    // ends cross.
    for (; top <= bottom; x += dx, ++top, --bottom) Fill(hdc, pixel, x, top, 1, bottom - top + 1);
}

void PaintScrollButtons(HDC hdc, HWND hwnd) {
    const PropSheetData* d = Data(hwnd);
    const int sb = ScrollButton(), W = HeadWidth(d), B = BottomTabs(hwnd) ? 1 : 0;
    // PaintTab leaves the clip on the last tab drawn, which would hide the buttons.
    SelectClipRect(hdc, nullptr);
    const Pixel dark = RGB2Pixel(hdc, 32, 32, 32);
    const int top = d->head.top + B, bottom = d->head.bottom + 4 * B - 2;
    Fill(hdc, dark, 0, top, sb - 4, bottom - top);
    // Entry 7 colours an arrow that cannot move any further, entry 15 one that can.
    Arrow(hdc, SysPixelIndex[d->active == d->first ? 7 : 15], sb - 4, top + 6, d->head.bottom + 2 * B - 7, -1);
    Fill(hdc, dark, W - sb, top, sb, bottom - top + 1);
    Arrow(hdc, SysPixelIndex[d->active && !d->active->next ? 7 : 15], W - sb + B + 4, top + 6, bottom - 2 * B - 5, 1);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    const PropSheetData* d = Data(hwnd);
    SelectFont(hdc, hwnd->Font);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    const Pixel dark = RGB2Pixel(hdc, 32, 32, 32);
    if (BottomTabs(hwnd)) Fill(hdc, dark, 0, d->head.top + 1, HeadWidth(d), d->head.bottom);
    else Fill(hdc, dark, 0, 0, HeadWidth(d), d->head.bottom);
    const bool scrolling = Scrolling(hwnd);
    int x = 1 + (scrolling && d->overflow ? ScrollButton() : 0);
    for (const PropPage* p = scrolling ? d->firstShown : d->first; p; p = p->next) {
        // Each tab starts one pixel before the right edge of the previous one: two tabs of 80
        // cover 0 to 80 and 79 to 159.
        const int left = x - 1, right = x + p->width - 1;
        PaintTab(hdc, hwnd, p, left, right);
        x = right;
    }
    if (scrolling && d->overflow && IndexOf(d, d->active) >= 0) PaintScrollButtons(hdc, hwnd);
    EndPaint(hwnd, hdc);
}

// ---- Creation and destruction ----

LRESULT Create(HWND hwnd) {
    auto* d = static_cast<PropSheetData*>(std::calloc(1, sizeof(PropSheetData)));
    if (!d) return -1;
    // Must be stored before LayOutHead, which fetches the record from the window again.
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    Rect rc;
    GetClientRect(hwnd, &rc);
    LayOutHead(hwnd, rc.right, rc.bottom);
    return 0;
}

void Destroy(HWND hwnd) {
    PropSheetData* d = Data(hwnd);
    for (PropPage* p = d->first; p;) {
        // The link is read first because FreePage releases the record that holds it.
        PropPage* next = p->next;
        FreePage(p);
        p = next;
    }
    std::free(d);
    hwnd->AddData2 = 0;
}

LRESULT PageQuery(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    PropSheetData* d = Data(hwnd);
    const PropPage* p = nullptr;
    switch (message) {
    case PSM_GETACTIVEPAGE: return d->active ? reinterpret_cast<LRESULT>(d->active->window) : -1;
    case PSM_SETACTIVEINDEX: {
        PropPage* target = PageAt(d, wParam);
        // Choosing the page that is already active is refused too, so a caller cannot take -1 as
        // proof of a bad index.
        if (!target || target == d->active || !Enabled(target)) return -1;
        Hide(d->active);
        d->active = target;
        RecalcScrollState(hwnd);
        Notify(hwnd);
        ShowWithFocus(target);
        InvalidateHead(hwnd);
        return 0;
    }
    case PSM_GETPAGE:
        p = PageAt(d, wParam);
        return p ? reinterpret_cast<LRESULT>(p->window) : -1;
    case PSM_GETACTIVEINDEX: return d->active ? IndexOf(d, d->active) : -1;
    case PSM_GETPAGEINDEX: {
        int i = 0;
        for (p = d->first; p; p = p->next, ++i)
            if (reinterpret_cast<WPARAM>(p->window) == wParam) return i;
        return -1;
    }
    case PSM_GETPAGECOUNT: return d->count;
    case PSM_GETTITLELENGTH:
        p = PageAt(d, wParam);
        return p ? static_cast<LRESULT>(p->title ? std::strlen(p->title) : 0) : -1;
    case PSM_GETTITLE: return GetTitle(hwnd, wParam, reinterpret_cast<char*>(lParam));
    case PSM_SETTITLE: return SetTitle(hwnd, wParam, reinterpret_cast<const char*>(lParam));
    case PSM_SHOWPAGE: return ShowPage(hwnd, wParam, lParam);
    case PSM_ADDPAGE:
        return AddPage(hwnd, reinterpret_cast<const DialogTemplate*>(wParam), reinterpret_cast<WNDPROC>(lParam));
    case PSM_REMOVEPAGE: return RemovePage(hwnd, wParam);
    case PSM_SHEETCMD: return SheetCommand(hwnd, wParam, lParam);
    default: return -1;
    }
}

}  // namespace

LRESULT PropSheetControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    if (!Data(hwnd)) return DefaultControlProc(hwnd, message, wParam, lParam);
    // The page messages are tested as one range, so a new one has to lie between these two ids to
    // reach PageQuery.
    if (message >= PSM_GETACTIVEPAGE && message <= PSM_SHEETCMD) return PageQuery(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_LBUTTONDOWN: {
        // The halves are signed: 0xFFFF becomes -1, so a point left of or above the client area
        // matches no tab.
        const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        if (Scrolling(hwnd)) ClickScrollingRow(hwnd, x, y);
        else ClickFixedRow(hwnd, x, y);
        break;
    }
    case MSG_KEYDOWN:
        if ((wParam & 0xFFFF) == PS_NEXTPAGE_KEY && NextPageKey(hwnd) == 0) return 0;
        break;
    case MSG_CLIENTSIZECHANGING: return CalcClientRect(hwnd, wParam, lParam);
    case MSG_DESTROY: Destroy(hwnd); break;
    case MSG_ERASEBKGND: return 0;
    case MSG_PAINT: Paint(hwnd); return 0;
    case MSG_NCPAINT: return 0;
    case MSG_GETDLGCODE: return 7;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterPropSheetControl() {
    ControlClassDesc desc{};
    desc.name = "propsheet";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = SysPixelIndex[15];
    desc.proc = PropSheetControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
