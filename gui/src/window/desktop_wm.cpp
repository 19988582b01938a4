// The desktop's window-management messages: adding, removing, showing,
// hiding, moving and activating main windows and layered controls, capture,
// caret, enabling, the child lists, close-all, broadcast, the IME and soft
// keyboard registration, the class messages and the key and mouse hooks.
//
// Every handler runs on the desktop thread (the desktop procedure calls
// DispatchDesktopWindowMessage and HandleDesktopManagementMessage); other
// threads reach them with SendMessage to the desktop and wait. Windows are
// reached by notify messages, posts or direct calls of their procedures; no
// lock is held across any of them (see zorder.cpp for the lock order).
#include <cstdlib>

#include "control.h"
#include "output_state.h"
#include "window.h"
#include "window/window_internal.h"

HWND g_caretWindow;
uint32_t g_caretBlinkTime;
HWND g_keyHookWindow;
void* g_keyHook;
HWND g_mouseHookWindow;
void* g_mouseHook;

namespace {

bool IsUsable(HWND w) { return w && w != HWND_INVALID; }
bool IsVisible(HWND w) { return IsUsable(w) && (w->Style & STYLE_VISIBLE); }
bool IsLayer(HWND w) { return w->WinType == WINDOW_TYPE_CONTROL; }
bool IsFullScreen(HWND w) { return !IsLayer(w) && (w->ExStyle & EXSTYLE_FULLSCREEN); }
bool IsTopmost(HWND w) { return w->ExStyle & EXSTYLE_TOPMOST; }

HWND AsWindow(WPARAM w) { return reinterpret_cast<HWND>(w); }
LRESULT AsResult(HWND w) { return reinterpret_cast<LRESULT>(w); }

void EndPopups() {
    if (g_trackedPopupMenu) EndTrackPopupMenu();
}

// The first steps of adding a main window: hosted list, regions, node.
void LinkNewWindow(HWND hwnd, ZOrderNode* node) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    if (m->Hosting) AddHostedWindow(m->Hosting, hwnd);
    InitGlobalClipInfo(hwnd);
    InitInvalidRegionInfo(hwnd);
    node->hwnd = hwnd;
}

void PaintShown(HWND hwnd) {
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    SendNotifyMessage(hwnd, MSG_SHOWWINDOW, 256, 0);
    InvalidateRect(PaintTargetOf(hwnd), nullptr, TRUE);
}

LRESULT EnableWindowHandler(HWND hwnd, bool enable) {
    if (!IsLiveWindowHandle(hwnd)) return 0;
    const bool wasEnabled = !(hwnd->Style & STYLE_DISABLED);
    if (wasEnabled == enable) return wasEnabled;
    if (enable) {
        hwnd->Style &= ~STYLE_DISABLED;
        // A host enabled as its modal dialog ends was still disabled when the
        // dialog left the pointer to it, and gave it no shape then.
        ReshapePointer();
    } else {
        hwnd->Style |= STYLE_DISABLED;
        if (g_captureWindow && GetMainWindowOf(g_captureWindow) == hwnd) SetCaptureWindow(nullptr);
        if (GetCurrentActiveWindow()) {
            ActivateMainWindow(nullptr);
            return wasEnabled;
        }
    }
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    return wasEnabled;
}

// Next main window: walks the topmost list, then the current output's list;
// windows carrying bit 0x40000000 in their ExStyle are stepped over.
HWND NextMainWindowFrom(HWND hwnd) {
    ZOrderNode* n;
    if (!hwnd) {
        n = g_topmostZOrder.top ? g_topmostZOrder.top : CurrentZOrder()->top;
    } else {
        ZOrderNode* own = hwnd->ZNode;
        if (!own) return nullptr;
        n = own->next;
        if (!n && IsTopmost(hwnd) && !IsLayer(hwnd)) n = CurrentZOrder()->top;
    }
    return n ? n->hwnd : nullptr;
}

LRESULT NextMainWindow(HWND hwnd) {
    HWND found = NextMainWindowFrom(hwnd);
    while (IsUsable(found) && !IsLayer(found) && (found->ExStyle & EXSTYLE_CTRLLAYER))
        found = NextMainWindowFrom(found);
    return AsResult(found);
}

// Registration of the IME and soft-keyboard windows: the same steps with
// their own codes and messages.
struct HelperKind {
    std::atomic<HWND>* slot;
    int alreadyRegistered, notRegistered, none;
    int hideMsg, targetMsg, setStateMsg, getStateMsg;
};

const HelperKind kIme = {&g_imeWindow, -15, -16, -17, MSG_IME_HIDE, MSG_IME_SETTARGET,
                         MSG_IME_SETSTATE, MSG_IME_GETSTATE};
const HelperKind kSkb = {&g_skbWindow, -24, -25, -26, MSG_SKB_HIDE, MSG_SKB_SETTARGET,
                         MSG_SKB_SETSTATE, MSG_SKB_GETSTATE};

LRESULT RegisterHelper(const HelperKind& k, HWND hwnd) {
    if (*k.slot) return k.alreadyRegistered;
    if (!IsMainWindow(hwnd)) return -1;
    *k.slot = hwnd;
    SendNotifyMessage(hwnd, k.hideMsg, 0, 0);
    SendNotifyMessage(hwnd, k.targetMsg, reinterpret_cast<WPARAM>(GetCurrentActiveWindow()), 0);
    return 0;
}

LRESULT UnregisterHelper(const HelperKind& k, HWND hwnd) {
    if (*k.slot != hwnd) return k.notRegistered;
    *k.slot = nullptr;
    return 0;
}

LRESULT SetHelperState(const HelperKind& k, WPARAM item, LPARAM value) {
    if (!*k.slot) return k.none;
    SendMessage(*k.slot, k.setStateMsg, item, value);
    return 0;
}

LRESULT GetHelperState(const HelperKind& k, WPARAM item) {
    if (!*k.slot) return k.none;
    return SendMessage(*k.slot, k.getStateMsg, item, 0);
}

int PostToList(ZOrderInfo* list, const LPARAM* words) {
    int count = 0;
    for (ZOrderNode* n = list->top; n; n = n->next) {
        HWND w = n->hwnd;
        if (!IsUsable(w) || IsLayer(w)) continue;
        PostMessage(w, static_cast<int>(words[0]), static_cast<WPARAM>(words[1]), words[2]);
        ++count;
    }
    return count;
}

void RepaintUncovered(HWND hwnd, const Rect& part, const Rect& oldWin, const Rect& oldClient) {
    Rect inWindow = {part.left - oldWin.left, part.top - oldWin.top, part.right - oldWin.left,
                     part.bottom - oldWin.top};
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, reinterpret_cast<LPARAM>(&inWindow));
    Rect inClient;
    if (!IntersectRect(&inClient, &part, &oldClient)) return;
    inClient = {inClient.left - oldClient.left, inClient.top - oldClient.top,
                inClient.right - oldClient.left, inClient.bottom - oldClient.top};
    InvalidateRect(PaintTargetOf(hwnd), &inClient, TRUE);
}

// What a window-management message needs in wParam. The desktop procedure
// is reachable by any thread through SendMessage, so a window it is handed
// is checked against the live handles (and its kind) before it is read.
enum class Needs { Nothing, Main, Control, Window, WindowOrNull };

Needs WhatMessageNeeds(int message) {
    switch (message) {
    case MSG_DT_ADDMAINWINDOW:
    case MSG_DT_REMOVEMAINWINDOW:
    case MSG_DT_SHOWACTIVATE:
    case MSG_DT_ADDFULLSCREEN:
    case MSG_DT_SETCURSOR: return Needs::Main;
    case MSG_DT_SHOWLAYER:
    case MSG_DT_HIDELAYER: return Needs::Control;
    case MSG_DT_SHOWWINDOW:
    case MSG_DT_HIDEWINDOW:
    case MSG_DT_MOVEWINDOW:
    case MSG_DT_SCROLLWINDOW:
    case MSG_DT_CARETSTART:
    case MSG_DT_ENABLEWINDOW:
    case MSG_DT_ISENABLED: return Needs::Window;
    case MSG_DT_SETACTIVE:
    case MSG_DT_SETCAPTURE:
    case MSG_DT_NEXTMAINWINDOW: return Needs::WindowOrNull;
    default: return Needs::Nothing;
    }
}

bool Acceptable(Needs needs, HWND hwnd) {
    if (needs == Needs::Nothing) return true;
    if (!hwnd) return needs == Needs::WindowOrNull;
    if (hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd)) return false;
    switch (needs) {
    case Needs::Main: return hwnd->WinType == WINDOW_TYPE_MAIN;
    case Needs::Control:
        return hwnd->WinType == WINDOW_TYPE_CONTROL && (hwnd->ExStyle & EXSTYLE_CTRLLAYER) &&
               hwnd->GlobalClip && hwnd->ZNode;
    default: return true;
    }
}

}  // namespace

// ---- Adding and removing ----

HWND AddMainWindow(HWND hwnd, ZOrderNode* node) {
    LinkNewWindow(hwnd, node);
    InsertZOrderNode(hwnd, node);
    if (!IsVisible(hwnd)) return nullptr;
    ExcludeFromLowerWindows(hwnd);
    PaintShown(hwnd);
    return ActivateMainWindow(hwnd);
}

HWND AddFullScreenWindow(HWND hwnd, ZOrderNode* node) {
    if (!IsFullScreen(hwnd)) return AddMainWindow(hwnd, node);
    LinkNewWindow(hwnd, node);
    ZOrderInfo* list = IsTopmost(hwnd)           ? &g_topmostZOrder
                       : IsCurrentOutputMain()   ? &g_cvbsZOrder
                                                 : &g_vgaZOrder;
    InsertZOrderNodeInto(list, node);
    if (!IsVisible(hwnd)) return nullptr;
    ExcludeFromLowerWindowsIn(&g_cvbsZOrder, hwnd);
    PaintShown(hwnd);
    // Stored as the second output's active window, with the notifications of
    // an activation but without hiding the input helpers.
    HWND old = g_cvbsTopMenuWindow;
    if (old == hwnd) return old;
    g_cvbsTopMenuWindow = hwnd;
    if (IsVisible(old) && IsLiveWindowHandle(old)) {
        CallWindowProcDirect(old, MSG_NCACTIVATE, 0, 0);
        SendNotifyMessage(old, MSG_ACTIVECHANGED, 0, 0);
        SendNotifyMessage(old, MSG_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    CallWindowProcDirect(hwnd, MSG_NCACTIVATE, 1, 0);
    SendNotifyMessage(hwnd, MSG_ACTIVECHANGED, 1, 0);
    SendNotifyMessage(hwnd, MSG_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND RemoveMainWindow(HWND hwnd, HWND successor) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    if (m->Hosting) RemoveHostedWindow(m->Hosting, hwnd);
    // A hosted window still listed (one whose own destruction is under way,
    // as when it closed its host, or one that refused to go) outlives the
    // host's record: it no longer names it, nor the thread record a host of
    // the thread may free.
    for (HWND w = m->FirstHosted; w;) {
        MainWindowRecord* hosted = MainWindowOf(w);
        w = hosted->NextHosted;
        hosted->Hosting = nullptr;
        hosted->NextHosted = nullptr;
        hosted->ThreadRec = nullptr;
    }
    m->FirstHosted = nullptr;
    if (IsVisible(hwnd)) {
        UncoverWindowArea(hwnd);
        if (hwnd == GetCurrentActiveWindow()) ActivateMainWindow(FirstActivatableWindow(successor));
        if (hwnd == GetCurrentActiveWindow()) SetCurrentActiveWindow(nullptr);
    }
    // A hidden window may still be recorded as active (activation does not
    // require visibility); a removed window is never left there.
    if (g_vgaTopMenuWindow == hwnd) g_vgaTopMenuWindow = nullptr;
    if (g_cvbsTopMenuWindow == hwnd) g_cvbsTopMenuWindow = nullptr;
    RemoveZOrderNode(hwnd);
    return GetCurrentActiveWindow();
}

void ForgetMouseWindow(HWND hwnd, bool hover) {
    g_mouseOverWindow = nullptr;
    // A button held over another window stays that window's: a press that
    // puts the soft keyboard or the input method away (a click from field
    // to field does) still gets its release, and no move without the
    // button reaches the pressed field in between.
    if (g_buttonWindow == hwnd) {
        g_buttonWindow = nullptr;
        g_buttonState = 0;
    }
    if (g_captureWindow == hwnd) g_captureWindow = nullptr;
    ReleaseDefaultCapture(hwnd);
    // A dialog closed over a menu leaves no I-beam of its field standing
    // over the menu.
    if (hover)
        RoutePointerStill();
    else
        ReshapePointer();
}

HWND ShowMainWindow(HWND hwnd, int activate) {
    if (IsVisible(hwnd)) return nullptr;
    ClipShownWindow(hwnd);
    hwnd->Style |= STYLE_VISIBLE;
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    InvalidateRect(PaintTargetOf(hwnd), nullptr, TRUE);
    if (IsTopmost(hwnd) && !IsLayer(hwnd)) return ActivateMainWindow(hwnd);
    if (activate == 1 && IsAboveInZOrder(hwnd, GetCurrentActiveWindow()))
        return ActivateMainWindow(hwnd);
    return nullptr;
}

HWND SetCaptureWindow(HWND hwnd) {
    g_mouseOverWindow = nullptr;
    g_buttonWindow = hwnd ? GetMainWindowOf(hwnd) : nullptr;
    g_buttonState = 0;
    HWND old = g_captureWindow;
    g_captureWindow = hwnd;
    return old;
}

// ---- Moving and scrolling ----

namespace {

// The parts of the moved window's old area that visible topmost windows
// covered (all other topmost windows for a normal window, those above it for
// a topmost one) are painted again in the moved window.
void RepaintCoveredByTopmost(HWND hwnd, const Rect& oldWin, const Rect& oldClient) {
    const bool topmost = IsTopmost(hwnd) && !IsLayer(hwnd);
    for (ZOrderNode* n = g_topmostZOrder.top; n; n = n->next) {
        HWND other = n->hwnd;
        if (other == hwnd) {
            if (topmost) return;
            continue;
        }
        if (!IsVisible(other)) continue;
        Rect otherRc, part;
        GetWindowScreenRect(other, &otherRc);
        if (IntersectRect(&part, &oldWin, &otherRc)) RepaintUncovered(hwnd, part, oldWin, oldClient);
    }
}

// Where a moved window was, the windows it covered show again: a topmost
// window shows the other topmost windows and the current output's windows
// there (the soft keyboard moving to its next field, or shrinking to the
// keypad, leaves none of its keys on the dialog), any other window the
// windows below it in its list.
void RepaintBelowMoved(HWND hwnd, const Rect* uncovered, int count) {
    auto repaint = [&](HWND other) {
        if (other == hwnd || !IsVisible(other) || IsLayer(other)) return;
        Rect otherRc, otherClient, part;
        GetWindowScreenRect(other, &otherRc);
        GetClientScreenRect(other, &otherClient);
        for (int i = 0; i < count; ++i)
            if (IntersectRect(&part, &uncovered[i], &otherRc)) RepaintUncovered(other, part, otherRc, otherClient);
    };
    if (!IsTopmost(hwnd)) {
        bool below = false;
        for (ZOrderNode* n = CurrentZOrder()->top; n; n = n->next) {
            if (below) repaint(n->hwnd);
            below = below || n->hwnd == hwnd;
        }
        return;
    }
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        for (ZOrderNode* n = list->top; n; n = n->next) repaint(n->hwnd);
}

// Mouse moves queued for the window's old place are dropped.
void DropQueuedMoves(HWND hwnd) {
    Message msg;
    while (PeekPostMessage(&msg, __gui_hwnd_desktop, MSG_MOUSEMOVE, MSG_MOUSEMOVE, PM_NOREMOVE) &&
           msg.hwnd == hwnd)
        PeekPostMessage(&msg, __gui_hwnd_desktop, MSG_MOUSEMOVE, MSG_MOUSEMOVE, PM_REMOVE);
}

}  // namespace

void MoveWindowArea(HWND hwnd, const Rect* rc) {
    Rect oldWin, oldClient;
    GetWindowScreenRect(hwnd, &oldWin);
    GetClientScreenRect(hwnd, &oldClient);
    Rect uncovered[4], offscreen[4];
    const int nUncovered = SubtractRect(uncovered, &oldWin, rc);
    const int nOffscreen = SubtractRect(offscreen, &oldWin, &g_rcScr);
    if (!IsLayer(hwnd))
        CallWindowProcDirect(hwnd, MSG_SIZECHANGED, reinterpret_cast<WPARAM>(rc), 0);
    RecalcAllClipRegions();
    for (int i = 0; i < nOffscreen; ++i) RepaintUncovered(hwnd, offscreen[i], oldWin, oldClient);
    RepaintCoveredByTopmost(hwnd, oldWin, oldClient);
    if (!IsLayer(hwnd)) RepaintBelowMoved(hwnd, uncovered, nUncovered);
    DropQueuedMoves(hwnd);
}

void MoveLayerWindow(HWND hwnd, const Rect* rc) {
    CallWindowProcDirect(hwnd, MSG_SIZECHANGED, reinterpret_cast<WPARAM>(rc), 0);
    Rect screen = *rc;
    if (hwnd->Parent) {
        Rect parentClient;
        GetClientScreenRect(hwnd->Parent, &parentClient);
        screen = {rc->left + parentClient.left, rc->top + parentClient.top,
                  rc->right + parentClient.left, rc->bottom + parentClient.top};
    }
    MoveWindowArea(hwnd, &screen);
    if (!IsVisible(hwnd)) return;
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

namespace {

// Copies one visible part of the scroll area (client coordinates).
void ScrollPart(HDC hdc, ClipRegion* clip, const Rect& part, int dx, int dy) {
    SetClipRgn(clip, &part);
    SelectClipRegion(hdc, clip);
    BitBlt(hdc, part.left, part.top, part.right - part.left, part.bottom - part.top, hdc,
           part.left + dx, part.top + dy, 0);
}

// Invalidates, with erase, the strips a copied part left behind: what is
// painted there must not be drawn over the pixels that were moved away.
// True when a strip was added.
bool UncoverPart(HWND hwnd, const Rect& part, int dx, int dy) {
    Rect strips[2];
    int n = 0;
    if (dx < 0) strips[n++] = {part.right + dx, part.top, part.right, part.bottom};
    if (dx > 0) strips[n++] = {part.left, part.top, part.left + dx, part.bottom};
    if (dy < 0) strips[n++] = {part.left, part.bottom + dy, part.right, part.bottom};
    if (dy > 0) strips[n++] = {part.left, part.top, part.right, part.top + dy};
    for (int i = 0; i < n; ++i) InvalidateWindowRect(hwnd, &strips[i], TRUE);
    return n > 0;
}

}  // namespace

// scroll: {dx, dy, scroll rectangle (4), clip rectangle (4)}, client
// coordinates; the desktop uses dx, dy and the scroll rectangle.
int ScrollWindowPixels(HWND hwnd, const int* scroll) {
    const int dx = scroll[0], dy = scroll[1];
    if (dx == 0 && dy == 0) return 0;
    Rect client;
    GetClientScreenRect(hwnd, &client);
    const Rect screenArea = {scroll[2] + client.left, scroll[3] + client.top,
                             scroll[4] + client.left, scroll[5] + client.top};
    // The visible region is copied first: the DC takes the window's region
    // mutex itself while it draws.
    ClipRegion visible;
    InitClipRgn(&visible, &g_clipRectHeap);
    pthread_mutex_lock(&hwnd->GlobalClip->lock);
    ClipRgnCopy(&visible, &hwnd->GlobalClip->crgn);
    pthread_mutex_unlock(&hwnd->GlobalClip->lock);
    auto partOf = [&](const ClipRect* cr, Rect* part) {
        if (!IntersectRect(part, &cr->rc, &screenArea)) return false;
        *part = {part->left - client.left, part->top - client.top, part->right - client.left,
                 part->bottom - client.top};
        return true;
    };
    HDC hdc = GetClientDC(hwnd);
    ClipRegion* clip = CreateClipRgn();
    const bool copied = hdc && clip;
    Rect part;
    for (ClipRect* cr = visible.head; cr && copied; cr = cr->next)
        if (partOf(cr, &part)) ScrollPart(hdc, clip, part, dx, dy);
    if (clip) DestroyClipRgn(clip);
    if (hdc) ReleaseDC(hdc);
    // The erase draws through a DC of its own, so it waits for this one.
    bool added = false;
    for (ClipRect* cr = visible.head; cr && copied; cr = cr->next)
        if (partOf(cr, &part)) added |= UncoverPart(hwnd, part, dx, dy);
    EmptyClipRgn(&visible);
    if (added) PostMessage(hwnd, MSG_PAINT, 0, 0);
    return 0;
}

// ---- Close all, broadcast, children ----

int CloseAllMainWindows() {
    int count = 0;
    for (ZOrderNode* n = g_topmostZOrder.top; n; n = n->next) {
        HWND w = n->hwnd;
        if (!IsUsable(w) || IsLayer(w)) continue;
        int msg = w == g_skbWindow ? MSG_SKB_HIDE : w == g_imeWindow ? MSG_IME_HIDE : MSG_CLOSE;
        SendNotifyMessage(w, msg, 0, 0);
        ++count;
    }
    for (ZOrderNode* n = CurrentZOrder()->top; n; n = n->next) {
        HWND w = n->hwnd;
        if (!IsUsable(w) || IsLayer(w) || IsFullScreen(w)) continue;
        SendNotifyMessage(w, MSG_CLOSE, 0, 0);
        ++count;
    }
    EndPopups();
    return count;
}

int BroadcastToMainWindows(const LPARAM* words) {
    // Each list once: the topmost windows, the main output's, the second
    // output's.
    return PostToList(&g_topmostZOrder, words) + PostToList(&g_vgaZOrder, words) +
           PostToList(&g_cvbsZOrder, words);
}

void AddControlToParent(HWND parent, HWND control) {
    ControlRecord* c = ControlOf(control);
    c->Next = nullptr;
    c->Prev = nullptr;
    if (!parent->FirstChild) {
        parent->FirstChild = control;
    } else {
        HWND last = parent->FirstChild;
        while (ControlOf(last)->Next) last = ControlOf(last)->Next;
        ControlOf(last)->Next = control;
        c->Prev = last;
    }
    InitInvalidRegionInfo(control);
    if ((control->ExStyle & EXSTYLE_CTRLLAYER) && control->GlobalClip && control->ZNode) {
        InitGlobalClipInfo(control);
        control->ZNode->hwnd = control;
        InsertZOrderNode(control, control->ZNode);
        if (IsVisible(control)) ExcludeFromLowerWindows(control);
    }
    if (c->ClassInfo) ++c->ClassInfo->useCount;
}

int RemoveControlFromParent(HWND parent, HWND control) {
    ControlRecord* c = ControlOf(control);
    bool found = false;
    for (HWND* link = &parent->FirstChild; *link; link = &ControlOf(*link)->Next) {
        if (*link != control) continue;
        *link = c->Next;
        if (c->Next) ControlOf(c->Next)->Prev = c->Prev;
        found = true;
        break;
    }
    if ((control->ExStyle & EXSTYLE_CTRLLAYER) && control->ZNode) {
        if (IsVisible(control)) UncoverWindowArea(control);
        RemoveZOrderNode(control);
    }
    if (found && c->ClassInfo) --c->ClassInfo->useCount;
    if (g_captureWindow == control) g_captureWindow = nullptr;
    // The control is freed once this returns: a caret of it that never said
    // it stopped must not blink on.
    if (g_caretWindow == control) g_caretWindow = nullptr;
    return found ? 0 : -1;
}

// ---- Dispatch ----

namespace {

// A window added shown may lie under the pointer: it gives it its shape (a
// window added hidden, as a dialog is, does when it is shown).
HWND AddedUnderPointer(HWND hwnd, HWND result) {
    if (IsVisible(hwnd)) ReshapePointer();
    return result;
}

}  // namespace

LRESULT DispatchDesktopWindowMessage(int message, WPARAM wParam, LPARAM lParam) {
    do_drag_drop_window(message, 0, 0);
    HWND hwnd = AsWindow(wParam);
    if (!Acceptable(WhatMessageNeeds(message), hwnd)) return -1;
    switch (message) {
    case MSG_DT_ADDMAINWINDOW:
        EndPopups();
        hwnd->GlobalClip = &MainWindowOf(hwnd)->ClipInfo;
        return AsResult(AddedUnderPointer(hwnd, AddMainWindow(hwnd, reinterpret_cast<ZOrderNode*>(lParam))));
    case MSG_DT_REMOVEMAINWINDOW: {
        EndPopups();
        HWND successor = AsWindow(static_cast<WPARAM>(lParam));
        if (successor && !Acceptable(Needs::Main, successor)) successor = nullptr;
        HWND active = RemoveMainWindow(hwnd, successor);
        // The host a modal dialog hands back to is left as it was under the
        // dialog: the pointer over it takes its shape, its controls no hover.
        ForgetMouseWindow(hwnd, successor == nullptr);
        return AsResult(active);
    }
    case MSG_DT_SHOWACTIVATE:
        EndPopups();
        if (!IsFullScreen(hwnd)) RaiseMainWindow(hwnd, RAISE_SHOWACTIVATE, 0);
        ReshapePointer();
        return 0;
    case MSG_DT_SETACTIVE: return AsResult(ActivateMainWindow(hwnd));
    case MSG_DT_GETACTIVE: return AsResult(GetCurrentActiveWindow());
    case MSG_DT_SHOWWINDOW: {
        EndPopups();
        HWND active = ShowMainWindow(hwnd, 1);
        ReshapePointer();  // a screen opened under the pointer
        return AsResult(active);
    }
    case MSG_DT_HIDEWINDOW: {
        EndPopups();
        HWND active = HideMainWindow(hwnd);
        ForgetMouseWindow(hwnd);
        return AsResult(active);
    }
    case MSG_DT_MOVEWINDOW:
        if (!lParam) return -1;
        if (IsLayer(hwnd))
            MoveLayerWindow(hwnd, reinterpret_cast<const Rect*>(lParam));
        else
            MoveWindowArea(hwnd, reinterpret_cast<const Rect*>(lParam));
        return 0;
    case MSG_MENU_CLOSED:
        return lParam ? EndTrackingMenuRecord(reinterpret_cast<TrackingMenu*>(lParam)) : 0;
    case MSG_MENU_TRACK:
        return lParam ? StartTrackPopupMenu(reinterpret_cast<TrackingMenu*>(lParam)) : -1;
    case MSG_MENU_ENDTRACK: EndTrackPopupMenu(); return 0;
    case MSG_DT_SETCAPTURE: return AsResult(SetCaptureWindow(hwnd));
    case MSG_DT_GETCAPTURE: return AsResult(g_captureWindow);
    case MSG_DT_SCROLLWINDOW:
        if (!lParam) return -1;
        return ScrollWindowPixels(hwnd, reinterpret_cast<const int*>(lParam));
    case MSG_DT_CARETSTART:
        g_caretWindow = hwnd;
        g_caretBlinkTime = GetCaretBlinkTime(hwnd);
        return 0;
    case MSG_DT_CARETSTOP:
        // A caret that goes names its window, so that another window's
        // blinking caret keeps blinking; 0 stops whichever blinks.
        if (!wParam || AsWindow(wParam) == g_caretWindow) g_caretWindow = nullptr;
        return 0;
    case MSG_DT_ENABLEWINDOW: return EnableWindowHandler(hwnd, lParam != 0);
    case MSG_DT_ISENABLED: return IsLiveWindowHandle(hwnd) && !(hwnd->Style & STYLE_DISABLED);
    case MSG_DT_SETCURSOR: {
        HCURSOR old = hwnd->Cursor;
        hwnd->Cursor = reinterpret_cast<HCURSOR>(lParam);
        SetCursorEx(hwnd->Cursor, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case MSG_DT_NEXTMAINWINDOW: return NextMainWindow(hwnd);
    case MSG_DT_ADDFULLSCREEN:
        EndPopups();
        hwnd->GlobalClip = &MainWindowOf(hwnd)->ClipInfo;
        return AsResult(AddedUnderPointer(hwnd, AddFullScreenWindow(hwnd, reinterpret_cast<ZOrderNode*>(lParam))));
    case MSG_DT_SHOWLAYER:
        EndPopups();
        MoveLayerWindow(hwnd, &hwnd->Rect);
        RaiseMainWindow(hwnd, RAISE_LAYER, 0);
        LinkLayerToParents(hwnd, TRUE);
        return 0;
    case MSG_DT_HIDELAYER:
        EndPopups();
        HideMainWindow(hwnd);
        LinkLayerToParents(hwnd, FALSE);
        return 0;
    case MSG_DT_STARTDRAG: return StartDragWindow(hwnd, reinterpret_cast<const int*>(lParam));
    case MSG_DT_CANCELDRAG: return CancelDragWindow(hwnd);
    default: return 0;
    }
}

BOOL HandleDesktopManagementMessage(int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND hwnd = AsWindow(wParam);
    switch (message) {
    case MSG_CLOSEALLWINDOWS: *result = CloseAllMainWindows(); break;
    case MSG_ADD_IME_WINDOW: *result = RegisterHelper(kIme, hwnd); break;
    case MSG_REMOVE_IME_WINDOW: *result = UnregisterHelper(kIme, hwnd); break;
    case MSG_IME_SETSTATE: *result = SetHelperState(kIme, wParam, lParam); break;
    case MSG_IME_GETSTATE: *result = GetHelperState(kIme, wParam); break;
    case MSG_ADD_SKB_WINDOW: *result = RegisterHelper(kSkb, hwnd); break;
    case MSG_REMOVE_SKB_WINDOW: *result = UnregisterHelper(kSkb, hwnd); break;
    case MSG_SKB_SETSTATE: *result = SetHelperState(kSkb, wParam, lParam); break;
    case MSG_SKB_GETSTATE: *result = GetHelperState(kSkb, wParam); break;
    case MSG_DT_BROADCAST:
        *result = lParam ? BroadcastToMainWindows(reinterpret_cast<const LPARAM*>(lParam)) : 0;
        break;
    case MSG_DT_REGISTERCLASS:
        *result = AddNewControlClass(reinterpret_cast<const ControlClassDesc*>(lParam));
        break;
    case MSG_DT_UNREGISTERCLASS:
        *result = DeleteControlClass(reinterpret_cast<const char*>(lParam));
        break;
    case MSG_DT_NEWCONTROL:
    case MSG_DT_DELCONTROL: {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!IsLiveWindowHandle(hwnd) || hwnd == __gui_hwnd_desktop || !IsControl(control)) {
            *result = -1;
        } else if (message == MSG_DT_NEWCONTROL) {
            AddControlToParent(hwnd, control);
            *result = 0;
        } else {
            *result = RemoveControlFromParent(hwnd, control);
        }
        break;
    }
    case MSG_DT_GETCLASS:
        *result = reinterpret_cast<LRESULT>(FindControlClass(reinterpret_cast<const char*>(lParam)));
        break;
    case MSG_DT_CLASSINFO:
        *result = CopyControlClassInfo(reinterpret_cast<ControlClassDesc*>(lParam), static_cast<int>(wParam));
        break;
    case MSG_DT_REGKEYHOOK:
        *result = reinterpret_cast<LRESULT>(g_keyHook);
        g_keyHookWindow = hwnd;
        g_keyHook = reinterpret_cast<void*>(lParam);
        break;
    case MSG_DT_REGMOUSEHOOK:
        *result = reinterpret_cast<LRESULT>(g_mouseHook);
        g_mouseHookWindow = hwnd;
        g_mouseHook = reinterpret_cast<void*>(lParam);
        break;
    default: return FALSE;
    }
    return TRUE;
}
