// Popup-menu tracking: TrackPopupMenu hands a record to the desktop thread,
// which from then on owns every open popup in one chain (root first, child
// links to the deepest), routes keys and the pointer to them, draws them,
// takes and gives back menu slots, and tells the owner of the choice with a
// notify message.
//
// Everything below TrackPopupMenu runs on the desktop thread only, so the
// chain, the records and the menu slots need no lock. The desktop's own
// steps (open, close, end) are called directly here: they are the handlers
// of messages 250..252, and this is already their thread.
#include "engine_port.h"
#include "output_state.h"
#include "text.h"
#include "window/menu_internal.h"

namespace {

// The values are the Linux input key codes, and the wParam of a key message is compared with them
// directly.
enum : int {
    SC_ESC = 1,
    SC_ENTER = 28,
    SC_LEFTALT = 56,
    SC_RIGHTALT = 100,
    SC_UP = 103,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_DOWN = 108,
};

// Walks the chain afresh on every call, so the answer stays right while records close one after
// another. Null means nothing is tracked.
TrackingMenu* Last() {
    TrackingMenu* t = g_trackedPopupMenu;
    while (t && t->next) t = t->next;
    return t;
}

bool Contains(const Rect& r, int x, int y) {
    // Left and top belong to the rectangle, right and bottom do not: a popup from 10 to 20 holds
    // 10 and 19 but not 20, so two boxes that share an edge never both claim a point.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool IsVisibleWindow(HWND w) { return w && w != HWND_INVALID && (w->Style & STYLE_VISIBLE); }

// ---- Records ----

void ClearItemHilites(TrackingMenu* t) {
    // Clears the state bits only and draws nothing; the items outlive the popup, and a bit left
    // set would still be there when the menu is next opened.
    for (MenuItem* r = PopupItems(t->menu); r; r = r->next) r->state &= ~MENU_STATE_HILITE;
}

// The record is freed before this returns, so callers must copy what they still need from it
// first.
void CloseRecord(TrackingMenu* t) { EndTrackingMenuRecord(t); }

void EndTracking() { EndTrackPopupMenu(); }

// The popups of the chain left after closing down to (not including) keep.
void CloseBelow(TrackingMenu* keep) {
    while (Last() && Last() != keep) CloseRecord(Last());
}

// Takes a screen rectangle and goes through the topmost list, then the current one. Each visible
// window it touches paints its frame at once and has the touched part of its client area
// invalidated.
void RepaintUnder(const Rect& rc) {
    ZOrderInfo* lists[2] = {&g_topmostZOrder, CurrentZOrder()};
    for (ZOrderInfo* list : lists)
        for (ZOrderNode* n = list->top; n; n = n->next) {
            HWND w = n->hwnd;
            if (!IsVisibleWindow(w)) continue;
            Rect wr, cr, part, inClient;
            GetWindowScreenRect(w, &wr);
            if (!IntersectRect(&part, &rc, &wr)) continue;
            // The frame paint wants window coordinates. With rc.left at 100 and a window starting
            // at 80, part.left is 100 and becomes 20. The rectangle lives on this stack, so its
            // address must not be kept past the call.
            Rect inWindow = {part.left - wr.left, part.top - wr.top, part.right - wr.left,
                             part.bottom - wr.top};
            CallWindowProcDirect(w, MSG_NCPAINT, 0, reinterpret_cast<LPARAM>(&inWindow));
            GetClientScreenRect(w, &cr);
            if (!IntersectRect(&inClient, &part, &cr)) continue;
            inClient = {inClient.left - cr.left, inClient.top - cr.top, inClient.right - cr.left,
                        inClient.bottom - cr.top};
            InvalidateRect(PaintTargetOf(w), &inClient, TRUE);
        }
}

// ---- Menu slots ----

bool SlotHolds(const MenuSlotTable* tab, int i, const Rect& rc) {
    // A slot without a size holds nothing. Otherwise the whole rectangle must lie inside; touching
    // the slot's edge still counts as inside.
    if (tab->w[i] <= 0 || tab->h[i] <= 0) return false;
    const Rect s = {tab->x[i], tab->y[i], tab->x[i] + tab->w[i], tab->y[i] + tab->h[i]};
    return rc.left >= s.left && rc.top >= s.top && rc.right <= s.right && rc.bottom <= s.bottom;
}

bool SlotIsEmpty(const MenuSlotTable* tab, int i) {
    return !tab->shown[i] && tab->w[i] == 0 && tab->h[i] == 0;
}

// Prefers an empty slot, then takes one away from an owner other than the topmost full-screen
// window, and only as a last resort takes that window's own. Returns -1 when none of the three can
// be had.
int ChooseSlot(int disp, MenuSlotTable* tab) {
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (SlotIsEmpty(tab, i)) return i;
    HWND top = GetTopFullScreenWindow();
    const int topSlot = top ? MainWindowOf(top)->MenuSlot : -1;
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (IsMenuSlotOwned(disp, i) && i != topSlot) {
            SetMenuSlotOwned(disp, i, false);
            return i;
        }
    if (topSlot < 0 || topSlot >= MENU_SLOT_COUNT) return -1;
    // The window must forget its slot here, or it and the popup would both count the same index as
    // theirs.
    MainWindowOf(top)->MenuSlot = -1;
    return topSlot;
}

void TakeMenuSlot(TrackingMenu* t) {
    const int disp = MenuDisplay();
    MenuSlotTable* tab = MenuSlotsOf(disp);
    if (!tab) return;
    // A popup lying wholly within a slot already in use, such as a small submenu over a larger
    // popup, needs none of its own.
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (SlotHolds(tab, i, t->rc)) return;
    const int slot = ChooseSlot(disp, tab);
    if (slot < 0) return;
    DeviceConfig* config = GetDeviceConfig();
    int x = t->rc.left, y = t->rc.top, w = t->rc.right - t->rc.left, h = t->rc.bottom - t->rc.top;
    // The alignment may change position and size, so the table gets the adjusted values while
    // t->rc keeps the popup's own.
    SetPixelAlign(disp, &x, &y, &w, &h, 2);
    tab->changed = 1;
    tab->full = 0;
    tab->shown[slot] = 1;
    tab->alpha[slot] = config ? config->display[disp & 3].menuTransparency : 0;
    tab->x[slot] = x;
    tab->y[slot] = y;
    tab->w[slot] = w;
    tab->h[slot] = h;
    // After alignment, anything narrower than 9 or lower than 5 gets no slot. The entry is zeroed,
    // the engine is not notified and t->slot stays unset, so ReleaseSlot has nothing to give back
    // for it.
    if (w < 9 || h < 5) {
        tab->shown[slot] = tab->x[slot] = tab->y[slot] = tab->w[slot] = tab->h[slot] = 0;
        return;
    }
    t->slot = slot;
    g_enginePort.NotifyWindowChange(disp, tab);
}

// Does nothing for a popup that took no slot, and resetting t->slot at the end makes a second call
// harmless.
void ReleaseSlot(TrackingMenu* t) {
    if (t->slot < 0) return;
    const int disp = MenuDisplay();
    MenuSlotTable* tab = MenuSlotsOf(disp);
    if (tab) {
        tab->shown[t->slot] = 0;
        // The engine is told while the entry still has its geometry and only shown is 0. The size
        // is zeroed afterwards, which is what lets SlotIsEmpty offer the entry again.
        g_enginePort.NotifyWindowChange(disp, tab);
        tab->x[t->slot] = tab->y[t->slot] = tab->w[t->slot] = tab->h[t->slot] = 0;
    }
    t->slot = -1;
}

// ---- Show, hide, init, notify ----

void ShowPopup(TrackingMenu* t) {
    if (GetCurrentCursorIdx() != 0) SetCursorIdxEx(0, FALSE);
    DrawPopupMenu(t);
    TakeMenuSlot(t);
}

void HidePopup(TrackingMenu* t) {
    // The record has already been unlinked from its parent's next, but its own prev still points
    // to the parent, and that is what tells a submenu from the root here.
    if (t->prev) RedrawUnderlyingPopups(t);
    ClearItemHilites(t);
    ReleaseSlot(t);
    if (t->owner && t->owner != HWND_INVALID) PostMessage(t->owner, MSG_MENU_HIDDEN, 0, 0);
}

void NotifyAndFree(TrackingMenu* t) {
    // Must be the last step of closing: the message still carries the menu and bar pointers, and
    // the record is gone after it. The desktop gets no notice when it is itself the owner.
    if (t->owner != __gui_hwnd_desktop)
        SendNotifyMessage(t->owner, MSG_MENU_CLOSED, reinterpret_cast<WPARAM>(t->menu),
                          reinterpret_cast<LPARAM>(t->menuBar));
    FreeTrackingMenu(t);
}

// A popup opened from an item list is the whole list: destroying only its
// first item (what DestroyMenu does with an item) would leave the rest, and
// their texts, allocated for good.
void DestroyTrackedPopup(MenuItem* popup) {
    if (!IsHandleOfCategory(popup, MENU_CATEGORY)) return;
    if (IsPopupHead(popup)) {
        DestroyMenu(popup);
        return;
    }
    while (popup) {
        // The link is read before the item is destroyed, since it lives in the item.
        MenuItem* next = popup->next;
        DestroyMenu(popup);
        popup = next;
    }
}

void EndMenuTracking(TrackingMenu* root) {
    // Everything needed after the loop is copied now, because the loop frees the root record along
    // with the others.
    const uint32_t flags = root->flags;
    MenuItem* popup = root->menu;
    MenuBar* bar = root->menuBar;
    HWND owner = root->owner;
    const int barIndex = root->barIndex;
    // Each pass unlinks the deepest record, so Last() moves up towards the root and the loop ends
    // when the chain is empty.
    while (TrackingMenu* last = Last()) {
        ClearItemHilites(last);
        CloseRecord(last);
    }
    if (bar && barIndex >= 0) HiliteMenuBarItem(owner, barIndex, 0);
    // The popup goes last: closing the records still reads its items and passes its pointer to the
    // owner. Only the root's flag counts, though submenus inherit it.
    if (flags & TPM_DESTROY) DestroyTrackedPopup(popup);
}

// ---- Items ----

bool Selectable(const MenuItem* m) { return m && !IsSeparator(m) && !IsDisabledItem(m); }

// Skips separators but stops on disabled items. The search wraps once: in A, separator, B it goes
// from A to B and from B back to A. A popup with nothing but separators gives null instead of
// looping for ever.
MenuItem* FindNextItem(TrackingMenu* t, MenuItem* h) {
    MenuItem* first = PopupItems(t->menu);
    MenuItem* n = (!h || IsPopupHead(h)) ? first : h->next;
    bool wrapped = !h || IsPopupHead(h);
    for (;;) {
        if (!n) {
            if (wrapped) return nullptr;
            wrapped = true;
            n = first;
            continue;
        }
        if (!IsSeparator(n)) return n;
        n = n->next;
    }
}

// One pass remembers the last non-separator before h and the last one overall. In A, separator, B,
// C, starting from B gives A, while starting from A finds nothing before it and wraps to C.
MenuItem* FindPrevItem(TrackingMenu* t, MenuItem* h) {
    MenuItem* before = nullptr;
    MenuItem* lastOne = nullptr;
    bool passed = false;
    for (MenuItem* m = PopupItems(t->menu); m; m = m->next) {
        if (m == h) passed = true;
        if (IsSeparator(m)) continue;
        if (!passed) before = m;
        lastOne = m;
    }
    return before ? before : lastOne;
}

MenuItem* LastItem(TrackingMenu* t) {
    MenuItem* m = PopupItems(t->menu);
    while (m && m->next) m = m->next;
    return m;
}

// Gives the screen y of a row by adding up heights from the first visible item. With the item area
// at 100, a margin of 3 and rows of 20, the third row starts at 143. An item that is not among the
// shown rows gives 0.
int GetItemTop(TrackingMenu* t, MenuItem* item) {
    int y = t->itemArea.top + MenuMetric(WM_MENUTOPMARGIN);
    for (MenuItem* r = t->firstVisible; r; r = NextShown(r)) {
        if (r == item) return y;
        y += r->cachedSize;
    }
    return 0;
}

int GetItemOffset(TrackingMenu* t, MenuItem* n) {
    MenuItem* v = t->firstVisible;
    // The first visible row is counted twice, which leaves one row to spare in the caller's test.
    // With rows of 20 the second row gives 60, though its lower edge is at 40.
    int sum = 2 * v->cachedSize;
    for (MenuItem* r = NextShown(v); r; r = r->next) {
        sum += r->cachedSize;
        if (r == n) return sum;
    }
    return 0;
}

void MoveHilite(TrackingMenu* t, MenuItem* from, MenuItem* to) {
    if (from == to) return;
    if (from) DrawPopupItem(t, from, false);
    if (to) DrawPopupItem(t, to, true);
    t->hilited = to;
}

// The child takes over bar, owner and flags, so a choice made at any depth reaches the same owner
// in the same way.
int OpenSubMenu(TrackingMenu* t, MenuItem* sub, int x, int y) {
    if (!IsHandleOfCategory(sub, MENU_CATEGORY)) return -1;
    TrackingMenu* r = AllocTrackingMenu();
    if (!r) return -1;
    r->rc.left = x;
    r->rc.top = y;
    r->menu = sub;
    r->menuBar = t->menuBar;
    r->owner = t->owner;
    r->flags = t->flags;
    // A refusal comes before the record is linked into the chain, so it still belongs to this
    // function and must be freed here.
    if (StartTrackPopupMenu(r) < 0) {
        FreeTrackingMenu(r);
        return -1;
    }
    return 0;
}

void OpenItemSubMenu(TrackingMenu* t, MenuItem* h) {
    OpenSubMenu(t, h->subMenu, t->rc.right, GetItemTop(t, h));
}

void Choose(TrackingMenu* root, MenuItem* item) {
    // Id, owner and flags are read first because ending the tracking frees the root and may
    // destroy the item. The owner gets the command only after all popups are closed.
    const int id = item->id;
    HWND owner = root->owner;
    const bool sys = root->flags & TPM_SYSCMD;
    EndTracking();
    SendNotifyMessage(owner, sys ? MSG_SYSCOMMAND : MSG_COMMAND, static_cast<WPARAM>(id), 0);
}

// Ends the chain and opens the popup of another bar item.
void SwitchBarItem(TrackingMenu* root, int index) {
    // The owner is copied because EndTracking frees root; callers must not touch root or any other
    // record afterwards either.
    HWND owner = root->owner;
    EndTracking();
    TrackMenuBar(owner, index);
}

// Declared early because the arrow keys scroll an oversized popup by feigning a pointer move onto
// its arrow boxes.
void TrackMenuMouseMove(TrackingMenu* root, int x, int y);

void HiliteNextItem(TrackingMenu* t, MenuItem* h) {
    MenuItem* n = FindNextItem(t, h);
    if (!n) return;
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    // A popup that ends on the screen shows all its rows, so the highlight simply moves. The rest
    // of the function deals with popups that run past the bottom edge.
    if (t->rc.bottom <= sh) {
        MoveHilite(t, h, n);
        return;
    }
    if ((h && h == LastItem(t)) || n == t->menu) {
        DrawPopupMenu(t);
        DrawPopupItem(t, n, true);
        t->hilited = n;
        return;
    }
    // While the next row still fits above the lower arrow box the highlight moves. Otherwise a
    // move to the last screen row is feigned, for example y 1079 on a 1080-line screen, which
    // falls in the down box and scrolls one item.
    if (GetItemOffset(t, n) + t->upBox.bottom < t->itemArea.bottom)
        MoveHilite(t, h, n);
    else
        TrackMenuMouseMove(g_trackedPopupMenu, (t->rc.left + t->rc.right) / 2, sh - 1);
}

void HilitePrevItem(TrackingMenu* t, MenuItem* h) {
    // With nothing highlighted Up does nothing, whereas Down starts at the first item.
    if (!h) return;
    MenuItem* p = FindPrevItem(t, h);
    if (!p) return;
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    if (t->rc.bottom <= sh) {
        MoveHilite(t, h, p);
        return;
    }
    // In an oversized popup Up does not wrap round to the end: the popup is redrawn and h keeps
    // the highlight.
    if (p == LastItem(t)) {
        DrawPopupMenu(t);
        DrawPopupItem(t, h, true);
        return;
    }
    if (p == t->menu) {
        DrawPopupMenu(t);
        DrawPopupItem(t, p, true);
        t->hilited = p;
        return;
    }
    // The item above is scrolled out of sight, so a move into the up box is feigned to bring it
    // in.
    if (h == t->firstVisible) {
        TrackMenuMouseMove(g_trackedPopupMenu, (t->rc.left + t->rc.right) / 2, t->upBox.top + 1);
        return;
    }
    DrawPopupItem(t, h, false);
    if (t->downArrow) DrawDownArrowBox(t);
    DrawPopupItem(t, p, true);
    t->hilited = p;
}

// ---- Keys ----

int PrevBarIndex(TrackingMenu* root) {
    const int n = MenuBarItemCount(root->menuBar);
    // Wraps from the first item to the last: of 4 items, 0 leads to 3. A bar with a single item
    // gives the same index back, and the caller then leaves the popup open.
    return root->barIndex > 0 ? root->barIndex - 1 : n - 1;
}

int NextBarIndex(TrackingMenu* root) {
    const int n = MenuBarItemCount(root->menuBar);
    return root->barIndex + 1 < n ? root->barIndex + 1 : 0;
}

void TrackMenuKeyDown(TrackingMenu* root, int scancode) {
    // Keys act on the deepest popup, while choices and moves along the bar go through the root,
    // which knows the owner and the bar index.
    TrackingMenu* last = Last();
    MenuItem* h = last->hilited;
    switch (scancode) {
    case SC_ESC:
        // Esc on the root ends tracking like every other end: the owner is
        // told, the bar item is drawn normal and a TPM_DESTROY popup goes.
        if (last == root)
            EndTracking();
        else
            CloseRecord(last);
        break;
    case SC_ENTER:
        if (!Selectable(h)) break;
        if (h->subMenu)
            OpenItemSubMenu(last, h);
        else if (!IsPopupHead(h))
            Choose(root, h);
        break;
    case SC_DOWN: HiliteNextItem(last, h); break;
    case SC_UP: HilitePrevItem(last, h); break;
    case SC_LEFT:
        if (!Selectable(h)) break;
        // In a submenu Left closes just that level; only on the root does it move along the bar.
        if (last->prev) {
            CloseRecord(last);
        } else if (root->menuBar) {
            const int i = PrevBarIndex(root);
            if (i != root->barIndex) SwitchBarItem(root, i);
        }
        break;
    case SC_RIGHT:
        if (!Selectable(h)) break;
        if (h->subMenu) {
            OpenItemSubMenu(last, h);
        } else if (root->menuBar) {
            const int i = NextBarIndex(root);
            if (i != root->barIndex) SwitchBarItem(root, i);
        }
        break;
    default: break;
    }
}

void TrackMenuKey(TrackingMenu* root, int message, int scancode) {
    if (message == MSG_KEYUP) {
        // Releasing either Alt key ends the tracking; other releases are ignored, so a key acts
        // once, on its press.
        if (scancode == SC_LEFTALT || scancode == SC_RIGHTALT) EndTracking();
        return;
    }
    TrackMenuKeyDown(root, scancode);
}

// ---- Pointer ----

TrackingMenu* FindTrackingMenuAt(int x, int y) {
    // Searched from the deepest popup up, so where a submenu overlaps its parent the submenu gets
    // the pointer.
    for (TrackingMenu* t = Last(); t; t = t->prev)
        if (Contains(t->rc, x, y)) return t;
    return nullptr;
}

void ScrollDownOne(TrackingMenu* p, int x, int y, MenuItem** i) {
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    const int f = GetSysFontHeight(4);
    // The screen height is split into two arrow strips with the rows between them. With a height
    // of 1080 and a font of 20, the up box is 0 to 20 and the rows run from 20 to 1060.
    p->upBox = {p->rc.left, 0, p->rc.right, f};
    p->itemArea = {p->rc.left, f, p->rc.right, sh - f};
    *i = HitTestPopupItem(p, x, y);
    if (MenuItem* n = FindNextItem(p, p->firstVisible)) p->firstVisible = n;
    p->upArrow = 1;
    ScrollPopupMenu(p);
}

// false: the popup was drawn whole again and the move ends.
bool ScrollUpOne(TrackingMenu* p, MenuItem** i) {
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    const int f = GetSysFontHeight(4);
    MenuItem* q = FindPrevItem(p, p->firstVisible);
    if (!q || q == LastItem(p)) {
        DrawPopupMenu(p);
        return false;
    }
    if (q == p->menu) {
        DrawPopupMenu(p);
        DrawPopupItem(p, q, true);
        p->hilited = q;
        return false;
    }
    p->firstVisible = q;
    p->itemArea = {p->rc.left, p->upBox.bottom, p->rc.right, sh - f};
    p->downBox = {p->rc.left, p->itemArea.bottom, p->rc.right, sh};
    p->downArrow = 1;
    *i = q;
    ScrollPopupMenu(p);
    return true;
}

void PointerOffPopups(TrackingMenu* root, int x, int y) {
    TrackingMenu* last = Last();
    // Only the deepest popup loses its highlight; the parents keep theirs, so the path to the open
    // submenu remains visible.
    if (last->hilited) {
        DrawPopupItem(last, last->hilited, false);
        last->hilited = nullptr;
        last->hiliteDropped = 1;
    }
    if (!root->menuBar) return;
    // Sliding from an open popup onto another bar item opens that item's popup without a click.
    // The root is gone after the switch.
    const int i = HitTestMenuBar(root->owner, x, y);
    if (i >= 0 && i != root->barIndex) SwitchBarItem(root, i);
}

void TrackMenuMouseMove(TrackingMenu* root, int x, int y) {
    TrackingMenu* p = FindTrackingMenuAt(x, y);
    if (!p) {
        PointerOffPopups(root, x, y);
        return;
    }
    MenuItem* i = HitTestPopupItem(p, x, y);
    if (p->downArrow && Contains(p->downBox, x, y)) {
        ScrollDownOne(p, x, y, &i);
    } else if (p->upArrow && Contains(p->upBox, x, y)) {
        if (!ScrollUpOne(p, &i)) return;
    }
    // The pointer is over a parent. Grandchildren close, but the direct child stays for now,
    // without a highlight, as the pointer may still be on the item that opened it.
    if (p != Last()) {
        CloseBelow(p->next);
        TrackingMenu* child = p->next;
        if (child && child->hilited) {
            DrawPopupItem(child, child->hilited, false);
            child->hilited = nullptr;
        }
    }
    if (i == p->hilited && !p->hiliteDropped) return;
    p->hiliteDropped = 0;
    if (p->hilited) {
        // The highlight leaves the item whose submenu is open, so that submenu closes before
        // another item can open its own.
        if (p != Last()) CloseRecord(Last());
        DrawPopupItem(p, p->hilited, false);
    }
    p->hilited = i;
    if (!i || IsPopupHead(i)) return;
    DrawPopupItem(p, i, true);
    if (i->subMenu && Selectable(i)) OpenItemSubMenu(p, i);
}

// A press outside the popups ends the tracking and returns 1. A press inside one, or on the bar
// item whose popup is open, returns 0 and changes nothing.
int TrackMenuButtonDown(TrackingMenu* root, int x, int y) {
    if (FindTrackingMenuAt(x, y)) return 0;
    if (root->menuBar && HitTestMenuBar(root->owner, x, y) == root->barIndex) return 0;
    EndTracking();
    return 1;
}

int TrackMenuButtonUp(TrackingMenu* /*root*/, int message, int x, int y) {
    TrackingMenu* p = FindTrackingMenuAt(x, y);
    if (!p || !p->hilited || message != MSG_LBUTTONUP) return 1;
    MenuItem* i = HitTestPopupItem(p, x, y);
    // Disabled items, separators, heads and items with a submenu are not chosen, and the popup
    // stays open. Choose frees the chain, so p and i are dead after it.
    if (Selectable(i) && !IsPopupHead(i) && !i->subMenu) Choose(g_trackedPopupMenu, i);
    return 1;
}

}  // namespace

// ---- Desktop side ----

int StartTrackPopupMenu(TrackingMenu* record) {
    // This check is the only way to fail and comes before any linking, so after -1 the caller
    // still owns the record.
    if (!record || !IsHandleOfCategory(record->menu, MENU_CATEGORY)) return -1;
    record->next = nullptr;
    record->prev = Last();
    if (record->prev)
        record->prev->next = record;
    else
        g_trackedPopupMenu = record;
    // The order matters: callers fill in just the left and top of rc, and the layout has to settle
    // the rectangle before it is cut from the clip regions and drawn.
    TrackingMenuProc(record, MSG_TRACKMENU_INIT, 0, 0);
    SubtractRectFromAll(&record->rc);
    TrackingMenuProc(record, MSG_TRACKMENU_SHOW, 0, 0);
    return 0;
}

int EndTrackPopupMenu() {
    TrackingMenu* root = g_trackedPopupMenu;
    if (!root) return 0;
    // The owner hears of the end while the records still exist; the next call frees them, so root
    // must not be used after it.
    SendNotifyMessage(root->owner, MSG_MENU_TRACKING_ENDED, reinterpret_cast<WPARAM>(root->menuBar),
                      reinterpret_cast<LPARAM>(root->menu));
    TrackingMenuProc(root, MSG_MENU_ENDTRACK, 0, 0);
    g_trackedPopupMenu = nullptr;
    RecalcAllClipRegions();
    ReshapePointer();  // the menu's arrow gives way to what lies under it
    return 1;
}

int EndTrackingMenuRecord(TrackingMenu* record) {
    bool inChain = false;
    // The pointer is only compared, not followed, so a record that has already been closed is
    // turned away with 0.
    for (TrackingMenu* t = g_trackedPopupMenu; t; t = t->next)
        if (t == record) inChain = true;
    if (!inChain) return 0;
    // Only the deepest popup closes; a record higher up takes its children
    // with it first.
    CloseBelow(record);
    const bool wasHead = record == g_trackedPopupMenu;
    if (wasHead)
        g_trackedPopupMenu = nullptr;
    else
        record->prev->next = nullptr;
    RecalcAllClipRegions();
    TrackingMenuProc(record, MSG_TRACKMENU_HIDE, 0, 0);
    // The record is unlinked before the windows repaint, so the chain no longer contains it. Its
    // rc is read here because the next call frees it.
    RepaintUnder(record->rc);
    TrackingMenuProc(record, MSG_MENU_CLOSED, 0, 0);
    if (wasHead) ReshapePointer();
    return wasHead ? 1 : 0;
}

int TrackingMenuProc(TrackingMenu* t, int message, WPARAM wParam, LPARAM lParam) {
    if (!t) return 1;
    const int x = static_cast<int>(wParam), y = static_cast<int>(lParam);
    switch (message) {
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN: return TrackMenuButtonDown(t, x, y);
    case MSG_LBUTTONUP:
    case MSG_RBUTTONUP: return TrackMenuButtonUp(t, message, x, y);
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDBLCLK: return 0;
    case MSG_MOUSEMOVE: TrackMenuMouseMove(t, x, y); return 0;
    case MSG_MBUTTONDOWN: TrackMenuKey(t, MSG_KEYDOWN, SC_DOWN); return 0;
    case MSG_MBUTTONUP: TrackMenuKey(t, MSG_KEYDOWN, SC_UP); return 0;
    case MSG_KEYDOWN:
    case MSG_KEYUP: TrackMenuKey(t, message, static_cast<int>(wParam)); return 0;
    case MSG_MENU_CLOSED: NotifyAndFree(t); return 0;
    case MSG_MENU_ENDTRACK: EndMenuTracking(t); return 0;
    case MSG_TRACKMENU_SHOW: ShowPopup(t); return 0;
    case MSG_TRACKMENU_HIDE: HidePopup(t); return 0;
    case MSG_TRACKMENU_INIT:
        LoadPopupSkin();
        LayoutPopupMenu(t);
        return 0;
    default: return 1;
    }
}

// ---- Caller side ----

int TrackPopupMenu(HMENU popup, uint32_t flags, int x, int y, HWND owner) {
    // Any popup still open is closed first, even when the new handle then turns out to be no menu.
    SendMessage(__gui_hwnd_desktop, MSG_MENU_ENDTRACK, 0, 1);
    if (!popup || !IsHandleOfCategory(popup, MENU_CATEGORY)) return MENU_ERR_NOT_MENU;
    TrackingMenu* t = AllocTrackingMenu();
    if (!t) return -1;
    t->rc.left = x;
    t->rc.top = y;
    t->menu = AsItem(popup);
    t->owner = owner;
    t->flags = flags;
    // The owner can still change the items here, since the layout is not measured until the
    // desktop thread starts the record.
    SendMessage(owner, MSG_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(popup));
    // From a successful send on, the record belongs to the chain and must not be touched here. On
    // failure it never got there and is freed below.
    if (SendMessage(__gui_hwnd_desktop, MSG_MENU_TRACK, 0, reinterpret_cast<LPARAM>(t)) >= 0) return 0;
    FreeTrackingMenu(t);
    return -1;
}
