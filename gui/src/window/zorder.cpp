// The desktop's z-order and visible regions: the topmost list (shared by both
// outputs) and one list per output, the visible region of every main window,
// layered control and the desktop, the active window of each output, and
// the raise, activation, hide and expose operations that keep them in step.
//
// Threads and locks. Only the desktop thread changes the lists (inside the
// window-management handlers); it walks them without a lock and takes
// g_zorderLock only around a change. Lookups of other threads (the paint
// search, IsInCurrentZOrder, the point and full-screen lookups) take
// g_zorderLock for their whole walk. Lock order: a queue mutex, then
// g_zorderLock; nothing is taken while g_zorderLock is held, and the desktop
// never holds it while it posts or calls a window. Region changes are made
// under the region's own GlobalClipInfo mutex, one at a time, each ending
// with age + 1; LockAllClipInfos takes them from the top of the topmost list
// down through the current output's list.
#include <algorithm>

#include "output_state.h"
#include "window.h"
#include "window/window_internal.h"

ZOrderInfo g_topmostZOrder;
ZOrderInfo g_vgaZOrder;
ZOrderInfo g_cvbsZOrder;
pthread_mutex_t g_zorderLock = PTHREAD_MUTEX_INITIALIZER;

BlockDataHeap g_visibleRgnHeap;
BlockDataHeap g_invalidRgnHeap;

HWND g_vgaTopMenuWindow;
HWND g_cvbsTopMenuWindow;
HWND g_captureWindow;
std::atomic<HWND> g_imeWindow;
std::atomic<HWND> g_skbWindow;
int g_msgBoxShown;
TrackingMenu* g_trackedPopupMenu;

namespace {

inline constexpr int MSG_DESKTOP_AREA = 223;  // the desktop ignores it

bool IsUsable(HWND w) { return w && w != HWND_INVALID; }
bool IsVisible(HWND w) { return IsUsable(w) && (w->Style & STYLE_VISIBLE); }
bool IsTopmost(HWND w) { return w->ExStyle & EXSTYLE_TOPMOST; }
bool IsLayer(HWND w) { return w->WinType == WINDOW_TYPE_CONTROL; }

class ZOrderGuard {
public:
    ZOrderGuard() { pthread_mutex_lock(&g_zorderLock); }
    ~ZOrderGuard() { pthread_mutex_unlock(&g_zorderLock); }
    ZOrderGuard(const ZOrderGuard&) = delete;
    ZOrderGuard& operator=(const ZOrderGuard&) = delete;
};

Rect ScreenRect(HWND w) {
    Rect rc;
    GetWindowScreenRect(w, &rc);
    return rc;
}

// The list that holds the window's node (topmost, VGA or CVBS); NULL when
// it is in none.
ZOrderInfo* ListHolding(HWND w) {
    for (ZOrderInfo* list : {&g_topmostZOrder, &g_vgaZOrder, &g_cvbsZOrder})
        for (ZOrderNode* n = list->top; n; n = n->next)
            if (n->hwnd == w) return list;
    return nullptr;
}

ZOrderInfo* ListOf(HWND w) {
    ZOrderInfo* list = ListHolding(w);
    if (list) return list;
    return IsTopmost(w) ? &g_topmostZOrder : CurrentZOrder();
}

// Calls fn(window) for every usable window of the list, top down.
template <class Fn>
void ForEach(ZOrderInfo* list, Fn fn) {
    for (ZOrderNode* n = list->top; n; n = n->next)
        if (IsUsable(n->hwnd)) fn(n->hwnd);
}

// The same for the windows before `stop` (all of them when stop is absent).
template <class Fn>
void ForEachAbove(ZOrderInfo* list, HWND stop, Fn fn) {
    for (ZOrderNode* n = list->top; n && n->hwnd != stop; n = n->next)
        if (IsUsable(n->hwnd)) fn(n->hwnd);
}

// The same for the windows after `start`.
template <class Fn>
void ForEachBelow(ZOrderInfo* list, HWND start, Fn fn) {
    ZOrderNode* n = list->top;
    while (n && n->hwnd != start) n = n->next;
    if (!n) return;
    for (n = n->next; n; n = n->next)
        if (IsUsable(n->hwnd)) fn(n->hwnd);
}

void SubtractFrom(HWND w, const Rect& rc) { SubtractClipRect(&w->GlobalClip->crgn, &rc); }

void SubtractVisibleOf(ZOrderInfo* list, HWND w, HWND stop) {
    ForEachAbove(list, stop, [&](HWND other) {
        if (other != w && IsVisible(other)) SubtractFrom(w, ScreenRect(other));
    });
}

void SubtractPopups(ClipRegion* rgn) {
    for (TrackingMenu* m = g_trackedPopupMenu; m; m = m->next) SubtractClipRect(rgn, &m->rc);
}

// The window's region from scratch: its rectangle on the screen, minus the
// visible topmost windows above it (all of them for a window of an output
// list) and the visible windows above it in its own list.
void RebuildRegion(HWND w, bool withPopups) {
    Rect rc = ScreenRect(w);
    ResetClipInfoToRect(w, &rc);
    if (IsTopmost(w) && !IsLayer(w)) {
        SubtractVisibleOf(&g_topmostZOrder, w, w);
    } else {
        SubtractVisibleOf(&g_topmostZOrder, w, nullptr);
        SubtractVisibleOf(ListOf(w), w, w);
    }
    if (withPopups) SubtractPopups(&w->GlobalClip->crgn);
}

void SubtractListWindows(ZOrderInfo* list, HWND w) { SubtractVisibleOf(list, w, nullptr); }

void SubtractFromListWindows(ZOrderInfo* list, const Rect& rc) {
    ForEach(list, [&](HWND other) {
        if (!IsVisible(other)) return;
        LockClipInfo(other);
        SubtractFrom(other, rc);
        UnlockClipInfo(other);
    });
}

void SubtractFromWindowsBelow(ZOrderInfo* list, HWND w, const Rect& rc) {
    EnableSwitchDispDev(0);
    ForEachBelow(list, w, [&](HWND other) {
        if (!IsVisible(other)) return;
        LockClipInfo(other);
        SubtractFrom(other, rc);
        UnlockClipInfo(other);
    });
    EnableSwitchDispDev(1);
}

void SubtractFromDesktopClip(const Rect& rc) {
    pthread_mutex_lock(&g_desktopClipInfo.lock);
    SubtractClipRect(&g_desktopClipInfo.crgn, &rc);
    ++g_desktopClipInfo.age;
    pthread_mutex_unlock(&g_desktopClipInfo.lock);
}

Rect ToWindowCoords(HWND w, Rect rc) {
    Rect win = ScreenRect(w);
    return {rc.left - win.left, rc.top - win.top, rc.right - win.left, rc.bottom - win.top};
}

Rect ToClientCoords(HWND w, Rect rc) {
    Rect client;
    GetClientScreenRect(w, &client);
    return {rc.left - client.left, rc.top - client.top, rc.right - client.left,
            rc.bottom - client.top};
}

// Repaints the part `rc` (screen coordinates) of a window: its frame at once,
// its client area by invalidation.
void RepaintArea(HWND w, const Rect& rc) {
    Rect overlap;
    Rect screen = ScreenRect(w);
    if (!IntersectRect(&overlap, &rc, &screen)) return;
    Rect inWindow = ToWindowCoords(w, overlap);
    CallWindowProcDirect(w, MSG_NCPAINT, 0, reinterpret_cast<LPARAM>(&inWindow));
    Rect client;
    GetClientScreenRect(w, &client);
    Rect inClient;
    if (!IntersectRect(&inClient, &overlap, &client)) return;
    inClient = ToClientCoords(w, inClient);
    InvalidateRect(PaintTargetOf(w), &inClient, TRUE);
}

void ExposeWindow(HWND w, const Rect& rc) {
    LockClipInfo(w);
    RebuildRegion(w, false);
    UnlockClipInfo(w);
    RepaintArea(w, rc);
}

void ExposeLowerWindows(ZOrderInfo* list, HWND w, const Rect& rc) {
    ForEachBelow(list, w, [&](HWND other) {
        if (IsVisible(other)) ExposeWindow(other, rc);
    });
}

void ExposeListWindows(ZOrderInfo* list, const Rect& rc) {
    ForEach(list, [&](HWND other) {
        if (IsVisible(other)) ExposeWindow(other, rc);
    });
}

// The windows that were above a raised window lose its rectangle; what they
// covered of it is repainted as an exposed part is: erased and invalidated
// with the controls there. Only the window's own invalid region would leave
// its background and controls unpainted, the other window's pixels showing
// inside the raised one while a focus or caption change painted a control
// or the frame over them.
void UncoverAboveOnRaise(HWND w) {
    Rect rc = ScreenRect(w);
    ForEachAbove(ListOf(w), w, [&](HWND other) {
        Rect overlap;
        Rect otherRc = ScreenRect(other);
        if (!IsVisible(other) || !IntersectRect(&overlap, &rc, &otherRc)) return;
        LockClipInfo(other);
        SubtractFrom(other, rc);
        UnlockClipInfo(other);
        Rect inClient = ToClientCoords(w, overlap);
        inClient.right += 2;
        inClient.bottom += 2;
        InvalidateRect(PaintTargetOf(w), &inClient, TRUE);
    });
}

bool QualifiesForActivation(HWND w) {
    return !IsLayer(w) && IsVisible(w) && !(w->Style & STYLE_DISABLED) &&
           !(w->ExStyle & EXSTYLE_NOINPUTHELPERS);
}

}  // namespace

// ---- Output and active window ----

bool IsCurrentOutputMain() { return GetCurDispDev() != GetCvbsDispDev(); }

ZOrderInfo* CurrentZOrder() { return IsCurrentOutputMain() ? &g_vgaZOrder : &g_cvbsZOrder; }

HWND GetCurrentActiveWindow() {
    return IsCurrentOutputMain() ? g_vgaTopMenuWindow : g_cvbsTopMenuWindow;
}

void SetCurrentActiveWindow(HWND hwnd) {
    (IsCurrentOutputMain() ? g_vgaTopMenuWindow : g_cvbsTopMenuWindow) = hwnd;
}

HWND PaintTargetOf(HWND hwnd) {
    if (!IsLayer(hwnd) && (hwnd->ExStyle & EXSTYLE_FULLSCREEN) && !IsCurrentOutputMain()) {
        HWND other = GetOtherFullScreenWindow(GetMainDispDev());
        if (other) return other;
    }
    return hwnd;
}

// ---- Start and stop ----

int InitWndManagementInfo() {
    if (!LoadMainWinMetrics()) return 0;
    g_captureWindow = nullptr;
    g_vgaTopMenuWindow = g_cvbsTopMenuWindow = nullptr;
    g_trackedPopupMenu = nullptr;
    g_imeWindow = g_skbWindow = nullptr;
    g_caretWindow = nullptr;
    // A desktop started again in the same process (after a close with a
    // box up) has no box: the flags of the last one would steer its keys.
    g_msgBoxShown = 0;
    ForgetOpenMessageBoxes();
    g_rcScr = {0, 0, GetGDCapability(HDC_SCREEN, GDCAP_MAXX) + 1,
               GetGDCapability(HDC_SCREEN, GDCAP_MAXY) + 1};
    pthread_mutex_init(&g_desktopClipInfo.lock, nullptr);
    InitClipRgn(&g_desktopClipInfo.crgn, &g_visibleRgnHeap);
    SetClipRgn(&g_desktopClipInfo.crgn, &g_rcScr);
    g_desktopClipInfo.age = 0;
    return 1;
}

int InitDesktop() {
    for (ZOrderInfo* list : {&g_topmostZOrder, &g_vgaZOrder, &g_cvbsZOrder})
        InitZOrderInfo(list, __gui_hwnd_desktop);
    InitBlockDataHeap(&g_visibleRgnHeap, sizeof(ClipRect), 128);
    InitBlockDataHeap(&g_invalidRgnHeap, sizeof(ClipRect), 128);
    bool loaded = LoadSystemBitmapsAndIcons() != 0;
    if (loaded && GetCurDispDev() == GetMainDispDev()) {
        SetCurDispDev(GetCvbsDispDev());
        loaded = LoadSystemBitmapsAndIcons() != 0;
        SetCurDispDev(GetMainDispDev());
    }
    if (!loaded) {
        std::fprintf(stderr, "DESKTOP: Can not initialize system resource!\n");
        return 0;
    }
    if (!InitWndManagementInfo()) {
        std::fprintf(stderr, "DESKTOP: Can not initialize window management information!\n");
        return 0;
    }
    return 1;
}

void TerminateDesktop() {
    FreeSystemBitmapsAndIcons();
    EmptyClipRgn(&g_desktopClipInfo.crgn);
    InitClipRgn(&g_desktopClipInfo.crgn, &g_clipRectHeap);
    DestroyBlockDataHeap(&g_visibleRgnHeap);
    DestroyBlockDataHeap(&g_invalidRgnHeap);
}

// ---- Structure ----

void InitZOrderInfo(ZOrderInfo* info, HWND desktop) {
    ZOrderGuard guard;
    info->count = 0;
    info->desktop = desktop;
    info->top = nullptr;
}

void InsertZOrderNodeInto(ZOrderInfo* list, ZOrderNode* node) {
    ZOrderGuard guard;
    node->next = list->top;
    list->top = node;
    ++list->count;
}

void InsertZOrderNode(HWND hwnd, ZOrderNode* node) {
    InsertZOrderNodeInto(IsTopmost(hwnd) ? &g_topmostZOrder : CurrentZOrder(), node);
}

void RemoveZOrderNode(HWND hwnd) {
    ZOrderInfo* list = ListHolding(hwnd);
    if (!list) return;
    ZOrderGuard guard;
    for (ZOrderNode** link = &list->top; *link; link = &(*link)->next) {
        if ((*link)->hwnd != hwnd) continue;
        *link = (*link)->next;
        --list->count;
        return;
    }
}

void MoveToTopOfZOrder(HWND hwnd) {
    ZOrderInfo* list = ListHolding(hwnd);
    if (!list || list->top->hwnd == hwnd) return;
    ZOrderGuard guard;
    for (ZOrderNode** link = &list->top; *link; link = &(*link)->next) {
        ZOrderNode* node = *link;
        if (node->hwnd != hwnd) continue;
        *link = node->next;
        node->next = list->top;
        list->top = node;
        return;
    }
}

BOOL IsTopOfZOrder(HWND hwnd) {
    ZOrderInfo* list = ListOf(hwnd);
    return list->top && list->top->hwnd == hwnd;
}

BOOL IsAboveInZOrder(HWND a, HWND b) {
    if (!a) return FALSE;
    if (!b) return TRUE;
    for (ZOrderNode* n = CurrentZOrder()->top; n; n = n->next) {
        if (n->hwnd == a) return TRUE;
        if (n->hwnd == b) return FALSE;
    }
    return FALSE;
}

void AddHostedWindow(HWND host, HWND hwnd) {
    MainWindowOf(hwnd)->NextHosted = nullptr;
    HWND* link = &MainWindowOf(host)->FirstHosted;
    while (*link) link = &MainWindowOf(*link)->NextHosted;
    *link = hwnd;
}

void RemoveHostedWindow(HWND host, HWND hwnd) {
    for (HWND* link = &MainWindowOf(host)->FirstHosted; *link;
         link = &MainWindowOf(*link)->NextHosted) {
        if (*link != hwnd) continue;
        *link = MainWindowOf(hwnd)->NextHosted;
        return;
    }
}

void LinkLayerToParents(HWND control, BOOL set) {
    HWND child = control;
    for (HWND p = control->Parent; p; child = p, p = p->Parent) p->LayerChild = set ? child : nullptr;
}

void InitGlobalClipInfo(HWND hwnd) {
    GlobalClipInfo* info = hwnd->GlobalClip;
    pthread_mutex_init(&info->lock, nullptr);
    info->age = 0;
    InitClipRgn(&info->crgn, &g_visibleRgnHeap);
    Rect rc = ScreenRect(hwnd);
    ResetClipInfoToRect(hwnd, &rc);
}

void InitInvalidRegionInfo(HWND hwnd) {
    pthread_mutex_init(&hwnd->InvRgn.lock, nullptr);
    hwnd->InvRgn.lockCount = 0;
    hwnd->InvRgn.taken = 0;
    InitClipRgn(&hwnd->InvRgn.rgn, &g_invalidRgnHeap);
    EmptyClipRgn(&hwnd->InvRgn.rgn);
}

// ---- Lookups (any thread) ----

HWND GetMainWindowAtPoint(int x, int y) {
    ZOrderInfo* current = CurrentZOrder();
    ZOrderGuard guard;
    for (ZOrderInfo* list : {&g_topmostZOrder, current}) {
        for (ZOrderNode* n = list->top; n; n = n->next) {
            HWND w = n->hwnd;
            if (!IsVisible(w)) continue;
            Rect rc = ScreenRect(w);
            if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return w;
        }
    }
    return nullptr;
}

HWND GetTopFullScreenWindow() {
    ZOrderInfo* current = CurrentZOrder();
    ZOrderGuard guard;
    for (ZOrderNode* n = current->top; n; n = n->next)
        if (IsUsable(n->hwnd) && !IsLayer(n->hwnd) && (n->hwnd->ExStyle & EXSTYLE_FULLSCREEN))
            return n->hwnd;
    return __gui_hwnd_desktop;
}

HWND GetOtherFullScreenWindow(int dispId) {
    ZOrderInfo* list;
    if (dispId == GetMainDispDev())
        list = &g_cvbsZOrder;
    else if (dispId == GetCvbsDispDev())
        list = &g_vgaZOrder;
    else
        return nullptr;
    ZOrderGuard guard;
    for (ZOrderNode* n = list->top; n; n = n->next)
        if (IsUsable(n->hwnd) && !IsLayer(n->hwnd) && (n->hwnd->ExStyle & EXSTYLE_FULLSCREEN))
            return n->hwnd;
    return nullptr;
}

HWND BringFullScreenWindowAlong() {
    ZOrderInfo* to = CurrentZOrder();
    ZOrderInfo* from = to == &g_vgaZOrder ? &g_cvbsZOrder : &g_vgaZOrder;
    const auto isFullScreen = [](const ZOrderNode* n) {
        return IsUsable(n->hwnd) && !IsLayer(n->hwnd) && (n->hwnd->ExStyle & EXSTYLE_FULLSCREEN);
    };
    ZOrderGuard guard;
    for (ZOrderNode* n = to->top; n; n = n->next)
        if (isFullScreen(n)) return nullptr;
    ZOrderNode** link = &from->top;
    while (*link && !isFullScreen(*link)) link = &(*link)->next;
    if (!*link) return nullptr;
    ZOrderNode* node = *link;
    *link = node->next;
    --from->count;
    ZOrderNode** bottom = &to->top;
    while (*bottom) bottom = &(*bottom)->next;
    node->next = nullptr;
    *bottom = node;
    ++to->count;
    return node->hwnd;
}

HWND GetTopMessageBox() {
    // A box window counts while it is open (or while a dialog of the
    // application stands for one); the list is read before the z-order lock.
    const bool flagged = g_msgBoxShown != 0;
    const std::vector<HWND> open = OpenMessageBoxes();
    if (!flagged && open.empty()) return nullptr;
    ZOrderInfo* current = CurrentZOrder();
    ZOrderGuard guard;
    for (ZOrderNode* n = current->top; n; n = n->next) {
        HWND w = n->hwnd;
        if (IsUsable(w) && !IsLayer(w) && (w->Style & STYLE_MSGBOX) && !IsTopmost(w) &&
            (flagged || std::find(open.begin(), open.end(), w) != open.end()))
            return w;
    }
    return nullptr;
}

namespace {

// The highest shown window of the current output above w; nullptr when w
// is on top.
HWND ShownWindowOver(HWND w) {
    ZOrderGuard guard;
    for (ZOrderNode* n = CurrentZOrder()->top; n && n->hwnd != w; n = n->next)
        if (IsVisible(n->hwnd) && !IsLayer(n->hwnd) && !IsTopmost(n->hwnd)) return n->hwnd;
    return nullptr;
}

}  // namespace

void CloseTopMessageBox() {
    HWND box = GetTopMessageBox();
    if (!box) return;
    // The activation goes to the window on top once the box is gone: the
    // box's host when the box was on top, else the screen that stands over
    // the box (one opened while a non-blocking box stayed up), never the
    // host under it, which that screen may have disabled: every key after
    // went to a window that takes none.
    const HWND over = ShownWindowOver(box);
    SetCurrentActiveWindow(over ? over : MainWindowOf(box)->Hosting);
    PostMessage(box, MSG_CLOSE, 0, 0);
}

int IsInCurrentZOrder(HWND hwnd) {
    HWND w = hwnd;
    while (IsLiveWindowHandle(w) && w != __gui_hwnd_desktop && !IsMainWindow(w)) w = GetParent(w);
    if (!IsMainWindow(w)) return 0;
    if (GetWindowExStyle(w) & EXSTYLE_TOPMOST) return 1;
    ZOrderInfo* current = CurrentZOrder();
    ZOrderGuard guard;
    for (ZOrderNode* n = current->top; n; n = n->next)
        if (n->hwnd == w) return 1;
    return 0;
}

int IsMenuPopup() { return g_trackedPopupMenu ? 1 : 0; }

// ---- Regions ----

void LockClipInfo(HWND hwnd) { pthread_mutex_lock(&hwnd->GlobalClip->lock); }

void UnlockClipInfo(HWND hwnd) {
    ++hwnd->GlobalClip->age;
    pthread_mutex_unlock(&hwnd->GlobalClip->lock);
}

void ResetClipInfoToRect(HWND hwnd, const Rect* rc) {
    Rect visible;
    if (IntersectRect(&visible, rc, &g_rcScr))
        SetClipRgn(&hwnd->GlobalClip->crgn, &visible);
    else
        EmptyClipRgn(&hwnd->GlobalClip->crgn);
}

void SubtractRectFromAll(const Rect* rc) {
    SubtractFromListWindows(&g_topmostZOrder, *rc);
    SubtractFromListWindows(CurrentZOrder(), *rc);
    SubtractFromDesktopClip(*rc);
}

void RecalcDesktopClipRegion(bool withPopups) {
    pthread_mutex_lock(&g_desktopClipInfo.lock);
    SetClipRgn(&g_desktopClipInfo.crgn, &g_rcScr);
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        ForEach(list, [](HWND w) {
            if (!IsVisible(w)) return;
            Rect rc = ScreenRect(w);
            SubtractClipRect(&g_desktopClipInfo.crgn, &rc);
        });
    if (withPopups) SubtractPopups(&g_desktopClipInfo.crgn);
    ++g_desktopClipInfo.age;
    pthread_mutex_unlock(&g_desktopClipInfo.lock);
}

void RecalcAllClipRegions() {
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        ForEach(list, [](HWND w) {
            if (!IsVisible(w)) return;
            LockClipInfo(w);
            RebuildRegion(w, true);
            UnlockClipInfo(w);
        });
    RecalcDesktopClipRegion(true);
}

void LockAllClipInfos() {
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        ForEach(list, [](HWND w) { pthread_mutex_lock(&w->GlobalClip->lock); });
}

void UnlockAllClipInfos() {
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        ForEach(list, [](HWND w) { UnlockClipInfo(w); });
}

// ---- Showing, raising, hiding ----

void ExcludeFromLowerWindowsIn(ZOrderInfo* list, HWND hwnd) {
    Rect rc = ScreenRect(hwnd);
    if (IsTopmost(hwnd) && !IsLayer(hwnd)) {
        SubtractFromWindowsBelow(&g_topmostZOrder, hwnd, rc);
        SubtractFromListWindows(list, rc);
    } else {
        LockClipInfo(hwnd);
        SubtractListWindows(&g_topmostZOrder, hwnd);
        UnlockClipInfo(hwnd);
        SubtractFromWindowsBelow(list, hwnd, rc);
    }
    SubtractFromDesktopClip(rc);
}

void ExcludeFromLowerWindows(HWND hwnd) { ExcludeFromLowerWindowsIn(CurrentZOrder(), hwnd); }

void ClipShownWindow(HWND hwnd) {
    LockClipInfo(hwnd);
    RebuildRegion(hwnd, false);
    UnlockClipInfo(hwnd);
    Rect rc = ScreenRect(hwnd);
    if (IsTopmost(hwnd) && !IsLayer(hwnd)) {
        SubtractFromWindowsBelow(&g_topmostZOrder, hwnd, rc);
        SubtractFromListWindows(CurrentZOrder(), rc);
    } else {
        SubtractFromWindowsBelow(ListOf(hwnd), hwnd, rc);
    }
    SubtractFromDesktopClip(rc);
}

HWND RaiseMainWindow(HWND hwnd, int reason, LPARAM lParam) {
    if (!hwnd) return GetCurrentActiveWindow();
    ZOrderInfo* list = ListOf(hwnd);
    bool hidLayer = false;
    HWND top = list->top ? list->top->hwnd : nullptr;
    if (top != hwnd && IsVisible(top) && IsLayer(top)) {
        HideMainWindow(top);
        LinkLayerToParents(top, FALSE);
        SendNotifyMessage(top->Parent, MSG_LAYERHIDDEN, static_cast<WPARAM>(reason), lParam);
        hidLayer = true;
    }
    if (list->top && list->top->hwnd == hwnd && IsVisible(hwnd)) return GetCurrentActiveWindow();

    LockClipInfo(hwnd);
    Rect rc = ScreenRect(hwnd);
    ResetClipInfoToRect(hwnd, &rc);
    if (!IsTopmost(hwnd) || IsLayer(hwnd)) SubtractVisibleOf(&g_topmostZOrder, hwnd, nullptr);
    UnlockClipInfo(hwnd);

    if (IsVisible(hwnd)) {
        CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
        UncoverAboveOnRaise(hwnd);
        MoveToTopOfZOrder(hwnd);
    } else {
        MoveToTopOfZOrder(hwnd);
        ExcludeFromLowerWindowsIn(list == &g_topmostZOrder ? CurrentZOrder() : list, hwnd);
        hwnd->Style |= STYLE_VISIBLE;
        CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
        if (!hidLayer) InvalidateRect(PaintTargetOf(hwnd), nullptr, TRUE);
    }
    if (reason == RAISE_LAYER) return GetCurrentActiveWindow();
    return ActivateMainWindow(hwnd);
}

HWND ActivateMainWindow(HWND hwnd) {
    HWND old = GetCurrentActiveWindow();
    if (hwnd && (hwnd == g_imeWindow || hwnd == g_skbWindow)) return old;
    if (hwnd == old || (hwnd && (hwnd->ExStyle & EXSTYLE_NOINPUTHELPERS))) return old;
    HideInputHelpers();
    if (g_imeWindow) SendNotifyMessage(g_imeWindow, MSG_IME_SETTARGET, reinterpret_cast<WPARAM>(hwnd), 0);
    if (g_skbWindow) SendNotifyMessage(g_skbWindow, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(hwnd), 0);
    SetCurrentActiveWindow(hwnd);
    if (IsVisible(old) && IsLiveWindowHandle(old)) {
        CallWindowProcDirect(old, MSG_NCACTIVATE, 0, 0);
        SendNotifyMessage(old, MSG_ACTIVECHANGED, 0, 0);
        SendNotifyMessage(old, MSG_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd) {
        CallWindowProcDirect(hwnd, MSG_NCACTIVATE, 1, 0);
        SendNotifyMessage(hwnd, MSG_ACTIVECHANGED, 1, 0);
        SendNotifyMessage(hwnd, MSG_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND FirstActivatableWindow(HWND preferred) {
    if (IsUsable(preferred) && IsLiveWindowHandle(preferred) && QualifiesForActivation(preferred)) return preferred;
    for (ZOrderInfo* list : {CurrentZOrder(), &g_topmostZOrder})
        for (ZOrderNode* n = list->top; n; n = n->next)
            if (IsUsable(n->hwnd) && QualifiesForActivation(n->hwnd)) return n->hwnd;
    return nullptr;
}

HWND NextVisibleMainWindow(HWND hwnd) {
    ZOrderNode* n = CurrentZOrder()->top;
    if (hwnd) {
        ZOrderInfo* list = ListHolding(hwnd);
        n = nullptr;
        if (list)
            for (ZOrderNode* m = list->top; m; m = m->next)
                if (m->hwnd == hwnd) {
                    n = m->next;
                    break;
                }
    }
    for (; n; n = n->next) {
        HWND w = n->hwnd;
        if (IsUsable(w) && !IsLayer(w) && IsVisible(w) && !(w->Style & STYLE_DISABLED)) return w;
    }
    return nullptr;
}

void UncoverWindowArea(HWND hwnd) {
    LockClipInfo(hwnd);
    hwnd->Style &= ~STYLE_VISIBLE;
    UnlockClipInfo(hwnd);
    // The exposed windows are rebuilt one at a time, after the hidden
    // window's mutex is released: no two region mutexes are held at once.
    Rect rc = ScreenRect(hwnd);
    int x = rc.left, y = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
    SetPixelAlign(GetCurDispDev(), &x, &y, &w, &h, 8);
    Rect aligned = {x, y, x + w, y + h};
    if (IsTopmost(hwnd) && !IsLayer(hwnd)) {
        ExposeLowerWindows(&g_topmostZOrder, hwnd, aligned);
        ExposeListWindows(CurrentZOrder(), aligned);
    } else {
        ExposeLowerWindows(ListOf(hwnd), hwnd, aligned);
    }
    RecalcDesktopClipRegion(false);
    Rect onScreen;
    if (IntersectRect(&onScreen, &aligned, &g_rcScr) && __gui_hwnd_desktop->WinProc)
        CallWindowProcDirect(__gui_hwnd_desktop, MSG_DESKTOP_AREA, 0,
                             reinterpret_cast<LPARAM>(&onScreen));
}

HWND HideMainWindow(HWND hwnd) {
    if (!IsVisible(hwnd)) return GetCurrentActiveWindow();
    UncoverWindowArea(hwnd);
    if (hwnd == GetCurrentActiveWindow()) ActivateMainWindow(FirstActivatableWindow());
    return GetCurrentActiveWindow();
}
