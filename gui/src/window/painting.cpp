// Painting: how areas become invalid (InvalidateRect, and PrevInvalidateRect
// for the full-screen windows over the live video), how a paint starts (a DC
// clipped to the invalid region, the caret taken away) and how it ends (the
// painted control handed to the engine at once or through the refresh
// queue). Also the paints put off while the DC pool is exhausted.
//
// Locks: each window's InvRgn mutex guards its invalid region and the
// deferral mark; BeginPaint holds it while the region goes into the DC
// (then the clip-info mutex inside it, as drawing takes it). Engine
// refreshes are made under g_flushLock. g_deferredLock guards the list of
// put-off paints and is taken alone. g_fullScreenDirtyRect and
// g_otherDispPaintFlag are written by the painting threads without a lock.
#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "drawing/cursor_hook.h"
#include "engine_port.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

Rect g_fullScreenDirtyRect;
std::atomic<int> g_otherDispPaintFlag{0};

namespace {

// Handed out by BeginPaint when no DC can be had: a handle that names no
// live DC, so every drawing call refuses it and nothing reaches the screen.
DeviceContext g_paintSinkDC;

// Paints put off for want of a DC. The refresh step asks again for each one
// (a later beat: paint comes before timers, so asking at once would spin).
struct DeferredPaint {
    HWND hwnd;
    uint32_t generation;
};
constexpr size_t kMaxDeferredPaints = 64;
std::array<DeferredPaint, kMaxDeferredPaints> g_deferred;
size_t g_deferredCount;
pthread_mutex_t g_deferredLock = PTHREAD_MUTEX_INITIALIZER;
// Raised by every refresh step: a mark made in an earlier epoch has expired.
std::atomic<uint32_t> g_paintRetryEpoch{1};

bool IsBadHandle(HWND hwnd) {
    return !hwnd || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop ||
           GetWindowDataType(hwnd) != WINDOW_DATA_LIVE;
}

bool IsCurrentMain() { return IsCurrentOutputMain(); }

LogFont* PaintFont() { return g_SysLogFont[IsCurrentMain() ? 1 : 6]; }

Rect ClientArea(HWND hwnd) {
    return {0, 0, hwnd->Client.right - hwnd->Client.left, hwnd->Client.bottom - hwnd->Client.top};
}

// The rectangle as the engine's 8-pixel grid of the current output sees it.
Rect AlignedForRepaint(const Rect& rc) {
    int x = rc.left, y = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
    SetPixelAlign(GetCurDispDev(), &x, &y, &w, &h, 8);
    return {x, y, x + w, y + h};
}

void MergeIntoDirty(const Rect& rc) {
    Rect& u = g_fullScreenDirtyRect;
    if (IsRectEmpty(&u)) {
        u = rc;
        return;
    }
    u = {std::min(u.left, rc.left), std::min(u.top, rc.top), std::max(u.right, rc.right),
         std::max(u.bottom, rc.bottom)};
}

bool IsFullScreenTarget(HWND hwnd) {
    const uint32_t ex = hwnd->ExStyle;
    return hwnd->WinType == WINDOW_TYPE_MAIN && GetHosting(hwnd) == __gui_hwnd_desktop &&
           (hwnd->Style & STYLE_VISIBLE) && (ex & EXSTYLE_FULLSCREEN) && !(ex & EXSTYLE_TOPMOST);
}

bool HasClass(HWND hwnd, const char* name) {
    const char* cls = GetClassName(hwnd);
    return cls && strcasecmp(cls, name) == 0;
}

void RememberDeferred(HWND hwnd) {
    const uint32_t generation = GetWindowGeneration(hwnd);
    pthread_mutex_lock(&g_deferredLock);
    bool listed = false;
    for (size_t i = 0; i < g_deferredCount; ++i)
        if (g_deferred[i].hwnd == hwnd && g_deferred[i].generation == generation) listed = true;
    // A full list leaves the window to the next paint search of its thread
    // after this epoch.
    if (!listed && g_deferredCount < kMaxDeferredPaints) g_deferred[g_deferredCount++] = {hwnd, generation};
    pthread_mutex_unlock(&g_deferredLock);
}

// No DC: the region stays invalid, marked so that the paint search passes
// the window by until the next refresh step asks for the paint again.
HDC DeferPaint(HWND hwnd) {
    pthread_mutex_lock(&hwnd->InvRgn.lock);
    hwnd->InvRgn.deferred = 1;
    hwnd->InvRgn.deferEpoch = g_paintRetryEpoch.load();
    pthread_mutex_unlock(&hwnd->InvRgn.lock);
    RememberDeferred(hwnd);
    return &g_paintSinkDC;
}

void ExcludeVisibleChildren(HWND hwnd, HDC hdc) {
    const Rect client = ClientArea(hwnd);
    for (HWND child = hwnd->FirstChild; child; child = ControlOf(child)->Next) {
        if (!(child->Style & STYLE_VISIBLE) || !DoesIntersect(&child->Rect, &client)) continue;
        ExcludeClipRect(hdc, &child->Rect);
    }
}

void RefreshNow(int output, int x, int y, int w, int h) {
    const RefreshRect rc = {0, x, y, w, h};
    pthread_mutex_lock(&g_flushLock);
    g_enginePort.RefreshDisplayRect(output, &rc);
    pthread_mutex_unlock(&g_flushLock);
}

bool IsPressedPushButton(HWND control) {
    if (!HasClass(control, "button") || (control->Style & 0xF) != 0) return false;
    const auto* state = reinterpret_cast<const uint32_t*>(control->AddData2);
    return state && (*state & 0x10);
}

void FlushPainted(HWND control, HWND parent, int x, int y, int w, int h, bool atOnce) {
    if (atOnce || IsPressedPushButton(control)) {
        RefreshNow(GetCurDispDev(), x, y, w, h);
        return;
    }
    const auto pack = [](int lo, int hi) {
        return static_cast<uintptr_t>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
    };
    SendRefreshMessage(parent, MSG_REFRESHRECT, pack(x, y), static_cast<LPARAM>(pack(x + w, y + h)));
}

int OtherOutput() { return IsCurrentMain() ? GetCvbsDispDev() : GetMainDispDev(); }

// The painted control's rectangle goes to the screen of its output.
void FlushControl(HWND control) {
    if (!(control->Style & STYLE_VISIBLE)) return;
    HWND parent = GetParent(control);
    if (!parent || parent == HWND_INVALID) return;
    const Rect& r = control->Rect;
    int x0 = r.left, y0 = r.top;
    const int w0 = r.right - r.left, h0 = r.bottom - r.top;
    ClientToScreen(parent, &x0, &y0);
    const int cur = GetCurDispDev();
    if (!IsMainWindow(parent)) {
        if (!IsWindowVisible(parent)) return;
        int x = std::max(x0, 0), y = std::max(y0, 0), w = w0, h = h0;
        if (SetPixelAlign(cur, &x, &y, &w, &h, 8)) FlushPainted(control, parent, x, y, w, h, false);
        return;
    }
    const int other = OtherOutput();
    if (g_otherDispPaintFlag.load() && parent == GetPlaybackBarWindowEx(other)) {
        int x = std::max(x0, 0), y = std::max(y0, 0), w = w0, h = h0;
        if (SetPixelAlign(other, &x, &y, &w, &h, 8)) RefreshNow(other, x, y, w, h);
    }
    if (!(parent->Style & STYLE_VISIBLE)) return;
    int x = x0, y = y0, w = w0, h = h0;
    if (!SetPixelAlign(cur, &x, &y, &w, &h, 8)) return;
    const bool onBar = parent == GetPlaybackBarWindowEx(cur) && !HasClass(control, "static");
    FlushPainted(control, parent, x, y, w, h, onBar);
}

}  // namespace

BOOL IsPaintDeferred(const InvalidRegionInfo* inv) {
    return inv->deferred && inv->deferEpoch == g_paintRetryEpoch.load() ? TRUE : FALSE;
}

HDC GetPaintSinkDC() { return &g_paintSinkDC; }

void RetryDeferredPaints() {
    std::array<DeferredPaint, kMaxDeferredPaints> due;
    pthread_mutex_lock(&g_deferredLock);
    const size_t n = g_deferredCount;
    for (size_t i = 0; i < n; ++i) due[i] = g_deferred[i];
    g_deferredCount = 0;
    g_paintRetryEpoch.fetch_add(1);
    pthread_mutex_unlock(&g_deferredLock);
    for (size_t i = 0; i < n; ++i) {
        // A window that went meanwhile (or whose handle now names another)
        // is not asked.
        if (GetWindowGeneration(due[i].hwnd) == due[i].generation) PostMessage(due[i].hwnd, MSG_PAINT, 0, 0);
    }
}

int SetOtherDispPaintFlag(int flag) {
    g_otherDispPaintFlag.store(flag);
    return flag;
}

BOOL InvalidateRect(HWND hwnd, const Rect* rc, BOOL erase) {
    Rect aligned{};
    if (rc) aligned = AlignedForRepaint(*rc);
    if (IsBadHandle(hwnd)) return FALSE;
    HWND target = hwnd;
    const Rect* area = rc ? &aligned : nullptr;
    Rect moved;
    if (hwnd->WinType == WINDOW_TYPE_CONTROL && (hwnd->ExStyle & EXSTYLE_TRANSPARENT)) {
        // The parent paints what shows through the control, over the
        // control's client area only.
        const Rect& c = hwnd->Client;
        if (rc) {
            moved = {aligned.left + c.left, aligned.top + c.top, aligned.right + c.left,
                     aligned.bottom + c.top};
            if (!IntersectRect(&moved, &moved, &c)) return FALSE;
        } else {
            moved = c;
        }
        target = GetParent(hwnd);
        if (IsBadHandle(target)) return FALSE;
        area = &moved;
        erase = TRUE;
    }
    BOOL added = TRUE;
    if (area) {
        Rect norm = *area, client = ClientArea(target), part;
        NormalizeRect(&norm);
        added = IntersectRect(&part, &norm, &client);
    }
    InvalidateWindowRect(target, area, erase);
    if (target == hwnd && IsFullScreenTarget(hwnd)) {
        MainWindowOf(hwnd)->Dirty = 1;
        if (rc)
            MergeIntoDirty(aligned);
        else
            g_fullScreenDirtyRect = {0, 0, 0, 0};
    }
    PostMessage(target, MSG_PAINT, 0, 0);
    return added;
}

int PrevInvalidateRect(HWND hwnd, const Rect* rc, BOOL erase) {
    if (IsBadHandle(hwnd) || hwnd->WinType != WINDOW_TYPE_MAIN || !(hwnd->ExStyle & EXSTYLE_FULLSCREEN))
        return 0;
    HWND target = hwnd;
    if (GetCurDispDev() == GetCvbsDispDev()) {
        HWND other = GetOtherFullScreenWindow(GetMainDispDev());
        if (other && other != HWND_INVALID) target = other;
    }
    Rect area;
    if (!rc) {
        g_fullScreenDirtyRect = {0, 0, 0, 0};
        area = target->Rect;
    } else {
        area = *rc;
        NormalizeRect(&area);
        MergeIntoDirty(area);
        NormalizeRect(&g_fullScreenDirtyRect);
    }
    InvalidateWindowRect(target, rc ? &area : nullptr, erase);
    MainWindowOf(target)->Dirty = 1;
    PostMessage(target, MSG_PAINT, 0, 0);
    UpdateFullScreenMenuSlot(target, &area, rc == nullptr);
    return 1;
}

int GetUpdateRect(HWND hwnd, Rect* rc) {
    if (IsBadHandle(hwnd) || !rc) return 0;
    // The bound alone, as the painting thread last left it; no lock, so a
    // caller inside a paint may ask too.
    *rc = hwnd->InvRgn.rgn.bound;
    return 1;
}

HDC BeginPaint(HWND hwnd) {
    if (IsBadHandle(hwnd)) return HDC_SCREEN;
    // A window whose private DC could not be made paints through the pool.
    HDC priv = (hwnd->ExStyle & EXSTYLE_PRIVATEDC) ? hwnd->PrivCDC : nullptr;
    HDC hdc = priv ? priv : GetClientDC(hwnd);
    if (!hdc) return DeferPaint(hwnd);
    InvalidRegionInfo* inv = &hwnd->InvRgn;
    pthread_mutex_lock(&inv->lock);
    ++inv->lockCount;
    if (hwnd->Caret && !(hwnd->ExStyle & EXSTYLE_TRANSPARENT)) TakeCaretAwayForPaint(hwnd);
    SelectFont(hdc, PaintFont());
    SelectClipRegion(hdc, &inv->rgn);
    if (hwnd->ExStyle & 0x80000000u) ExcludeVisibleChildren(hwnd, hdc);
    EmptyClipRgn(&inv->rgn);
    inv->deferred = 0;
    inv->taken = 1;
    --inv->lockCount;
    pthread_mutex_unlock(&inv->lock);
    // The paint's drawing calls show what they drew together, at EndPaint.
    if (DeviceContext* dc = HDCToDC(hdc)) DeferOutputPushes(dc);
    return hdc;
}

void EndPaint(HWND hwnd, HDC hdc) {
    if (IsBadHandle(hwnd) || hdc == &g_paintSinkDC) return;
    if (hwnd->Caret) PutCaretBackAfterPaint(hwnd, hdc);
    PushDeferredOutput(HDCToDC(hdc));
    if (!(hwnd->ExStyle & EXSTYLE_PRIVATEDC) || hdc != hwnd->PrivCDC) ReleaseDC(hdc);
    if (hwnd->WinType != WINDOW_TYPE_CONTROL) return;
    if (HasClass(hwnd, "listview") && !GetListViewFlushEnabled()) return;
    FlushControl(hwnd);
}
