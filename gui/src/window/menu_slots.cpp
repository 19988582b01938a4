// The menu slots: per output, up to three screen rectangles through which
// the interface shows over the live video, handed to the engine after each
// change. Normal main windows take one when they have painted; the
// full-screen live view takes them for the areas it invalidates over the
// video; closing, hiding, moving and closing everything give them back.
//
// g_menuSlotLock guards both tables, their owned marks and every window's
// MenuSlot index. It is taken after a window's InvRgn mutex (the default
// paint handling updates the slot inside it) and nothing is taken while it
// is held but the z-order lookup's own lock; the engine reads the table
// during the call, under it.
#include <array>

#include "engine_port.h"
#include "output_state.h"
#include "window.h"
#include "window/menu_internal.h"
#include "window/window_internal.h"

MenuSlotTable g_vgaMenuSlots;
MenuSlotTable g_cvbsMenuSlots;
int32_t g_vgaSlotOwned[MENU_SLOT_COUNT];
int32_t g_cvbsSlotOwned[MENU_SLOT_COUNT];

namespace {

pthread_mutex_t g_menuSlotLock = PTHREAD_MUTEX_INITIALIZER;

class SlotLock {
public:
    SlotLock() { pthread_mutex_lock(&g_menuSlotLock); }
    ~SlotLock() { pthread_mutex_unlock(&g_menuSlotLock); }
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;
};

// One output's table with its owned marks and the output's screen.
struct Slots {
    MenuSlotTable* t;
    int32_t* owned;
    int dispId;
    Rect screen;
};

Rect ScreenOf(int dispId) {
    int size[2] = {g_rcScr.right, g_rcScr.bottom};
    GetScreenExtentEx(dispId, size);
    return {0, 0, size[0], size[1]};
}

Slots SlotsOf(int dispId) {
    const bool cvbs = dispId == GetCvbsDispDev();
    return {cvbs ? &g_cvbsMenuSlots : &g_vgaMenuSlots, cvbs ? g_cvbsSlotOwned : g_vgaSlotOwned, dispId,
            ScreenOf(dispId)};
}

Slots Current() { return SlotsOf(GetCurDispDev()); }

int TransparencyLevel(int dispId) {
    const DeviceConfig* config = GetDeviceConfig();
    if (!config || dispId < 0 || dispId >= DISPLAY_BLOCK_COUNT) return 0;
    return config->display[dispId].menuTransparency;
}

Rect SlotRect(const MenuSlotTable* t, int i) {
    return {t->x[i], t->y[i], t->x[i] + t->w[i], t->y[i] + t->h[i]};
}

bool IsEmptySlotRect(const Rect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// Equal to or holding the other rectangle.
bool Covers(const Rect& outer, const Rect& inner) { return IsCovered(&inner, &outer) != 0; }

void ZeroArea(MenuSlotTable* t, int i) { t->x[i] = t->y[i] = t->w[i] = t->h[i] = 0; }

void EmptySlot(const Slots& s, int i) {
    s.t->shown[i] = 0;
    ZeroArea(s.t, i);
    s.owned[i] = 0;
}

void UpdateFullFlag(const Slots& s) {
    int full = 0;
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        if (s.t->shown[i] && s.t->x[i] == 0 && s.t->y[i] == 0 && s.t->w[i] == s.screen.right &&
            s.t->h[i] == s.screen.bottom)
            full = 1;
    }
    s.t->full = full;
}

void Notify(const Slots& s) { g_enginePort.NotifyWindowChange(s.dispId, s.t); }

void RecountAndNotify(const Slots& s) {
    UpdateFullFlag(s);
    Notify(s);
}

bool IsLiveMain(HWND w) { return w && w != HWND_INVALID && IsMainWindow(w); }

int SlotOf(HWND w) { return IsLiveMain(w) ? MainWindowOf(w)->MenuSlot : -1; }

void ForgetSlot(HWND w) {
    if (IsLiveMain(w)) MainWindowOf(w)->MenuSlot = -1;
}

// The first slot standing for the whole screen (slot 0 while the full flag
// is set); -1 when none.
int WholeScreenSlot(const Slots& s, const std::array<Rect, MENU_SLOT_COUNT>& r) {
    if (s.t->full) return 0;
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (!IsEmptySlotRect(r[i]) && Covers(r[i], s.screen)) return i;
    return -1;
}

std::array<Rect, MENU_SLOT_COUNT> RectsOf(const MenuSlotTable* t) {
    std::array<Rect, MENU_SLOT_COUNT> r;
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) r[i] = SlotRect(t, i);
    return r;
}

int FirstEmpty(const std::array<Rect, MENU_SLOT_COUNT>& r) {
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (IsEmptySlotRect(r[i])) return i;
    return -1;
}

// The first owned slot that is not `except`; -1 when none.
int FirstOwnedBut(const Slots& s, int except) {
    for (int i = 0; i < MENU_SLOT_COUNT; ++i)
        if (s.owned[i] && i != except) return i;
    return -1;
}

struct FillKind {
    int changed;
    int alpha;
    bool owns;
};

// Slot i shows rc for the window; the slot stays empty when the aligned
// area is too small for the engine to cut out. True when it was filled.
bool FillSlot(const Slots& s, int i, const Rect& rc, HWND w, const FillKind& kind) {
    MenuSlotTable* t = s.t;
    t->changed = kind.changed;
    t->full = 0;
    t->shown[i] = 1;
    t->alpha[i] = kind.alpha;
    int x = rc.left, y = rc.top, cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (!SetPixelAlign(s.dispId, &x, &y, &cx, &cy, 2) || cx < 9 || cy < 5) {
        t->shown[i] = 0;
        ZeroArea(t, i);
        return false;
    }
    t->x[i] = x;
    t->y[i] = y;
    t->w[i] = cx;
    t->h[i] = cy;
    if (kind.owns) s.owned[i] = 1;
    MainWindowOf(w)->MenuSlot = i;
    RecountAndNotify(s);
    return true;
}

// A normal window painting over a slot that stood for the whole screen
// ends that slot: the window is what shows now.
void DropWholeScreenSlot(const Slots& s) {
    const int i = WholeScreenSlot(s, RectsOf(s.t));
    if (i < 0) return;
    HWND top = GetTopFullScreenWindow();
    s.owned[i] = 0;
    s.t->shown[i] = 0;
    s.t->full = 0;
    s.t->changed = 1;
    RecountAndNotify(s);
    ZeroArea(s.t, i);
    ForgetSlot(top);
}

bool IsOtherOutputsBar(HWND w) {
    const bool bar = w == GetPlaybackBarWindowEx(GetMainDispDev()) || w == GetPlaybackBarWindowEx(GetCvbsDispDev());
    return bar && w != GetPlaybackBarWindowEx(GetCurDispDev());
}

void SlotForWindow(HWND w) {
    const Slots s = Current();
    DropWholeScreenSlot(s);
    std::array<Rect, MENU_SLOT_COUNT> r = RectsOf(s.t);
    if (IsOtherOutputsBar(w)) return;
    const bool visible = (w->Style & STYLE_VISIBLE) != 0;
    const int own = MainWindowOf(w)->MenuSlot;
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        if (IsEmptySlotRect(r[i])) continue;
        if (Covers(r[i], w->Rect)) return;  // already shown through a slot
        const bool leftOwn = i == own && !Covers(r[i], w->Rect);
        if (visible && (leftOwn || Covers(w->Rect, r[i]))) {
            s.t->shown[i] = 0;
            s.t->alpha[i] = TransparencyLevel(s.dispId);
            ZeroArea(s.t, i);
            s.t->full = 0;
            r[i] = {};
        }
    }
    const FillKind kind{1, TransparencyLevel(s.dispId), false};
    int i = FirstEmpty(r);
    if (i < 0) {
        HWND top = GetTopFullScreenWindow();
        const int topSlot = SlotOf(top);
        i = FirstOwnedBut(s, topSlot);
        if (i >= 0) {
            s.owned[i] = 0;
        } else if (topSlot >= 0 && topSlot < MENU_SLOT_COUNT) {
            i = topSlot;
            ForgetSlot(top);
        } else {
            return;
        }
    }
    FillSlot(s, i, w->Rect, w, kind);
}

void SlotForFullScreenArea(HWND w, const Rect& area, bool whole) {
    const Slots s = Current();
    if (whole) {
        const int keep = WholeScreenSlot(s, RectsOf(s.t));
        for (int i = 0; i < MENU_SLOT_COUNT; ++i)
            if (i != keep) EmptySlot(s, i);
    }
    std::array<Rect, MENU_SLOT_COUNT> r = RectsOf(s.t);
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        if (!IsEmptySlotRect(r[i]) && Covers(r[i], area)) return;
        if (s.t->full == 1) return;
        if (!IsEmptySlotRect(r[i]) && Covers(area, r[i])) {
            r[i] = {};
            EmptySlot(s, i);
        }
    }
    const int level = TransparencyLevel(s.dispId);
    const FillKind kind{0, level == 7 ? 1 : level, true};
    if (const int i = FirstEmpty(r); i >= 0) {
        FillSlot(s, i, area, w, kind);
        return;
    }
    const int own = MainWindowOf(w)->MenuSlot;
    int i = FirstOwnedBut(s, own);
    if (i >= 0) {
        s.owned[i] = 0;
    } else if (own >= 0 && own < MENU_SLOT_COUNT) {
        i = own;
        MainWindowOf(w)->MenuSlot = -1;
    } else {
        return;
    }
    if (!FillSlot(s, i, area, w, kind)) s.owned[i] = 0;
}

void ClearSlots(int dispId, bool recount) {
    const Slots s = SlotsOf(dispId);
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        s.t->full = 0;
        EmptySlot(s, i);
        if (recount) UpdateFullFlag(s);
        Notify(s);
    }
}

void ReleaseOwnSlot(const Slots& s, HWND w) {
    const int i = MainWindowOf(w)->MenuSlot;
    if (i < 0 || i >= MENU_SLOT_COUNT) return;
    s.t->shown[i] = 0;
    RecountAndNotify(s);
    ZeroArea(s.t, i);
    MainWindowOf(w)->MenuSlot = -1;
}

bool SlotRectEqualsScreen(const Slots& s) {
    const Rect r0 = SlotRect(s.t, 0);
    return EqualRect(&r0, &s.screen) != 0;
}

bool SlotZeroIsWholeScreen(const Slots& s) {
    const Rect r0 = SlotRect(s.t, 0);
    return s.t->full || EqualRect(&r0, &s.screen) || Covers(r0, s.screen);
}

}  // namespace

int IsFullScreenRect(int x, int y, int w, int h) {
    const Rect screen = ScreenOf(GetCurDispDev());
    return x == 0 && y == 0 && w == screen.right && h == screen.bottom;
}

void UpdateMenuSlotFullFlag() {
    SlotLock lock;
    UpdateFullFlag(Current());
}

void UpdateMenuSlotForWindow(HWND hwnd) {
    if (!IsLiveMain(hwnd) || !(hwnd->Style & STYLE_VISIBLE) || (hwnd->ExStyle & EXSTYLE_FULLSCREEN)) return;
    SlotLock lock;
    SlotForWindow(hwnd);
}

void UpdateFullScreenMenuSlot(HWND hwnd, const Rect* area, BOOL whole) {
    if (!IsLiveMain(hwnd) || !area) return;
    SlotLock lock;
    SlotForFullScreenArea(hwnd, *area, whole != 0);
}

void ClosePrevScrShow() {
    SlotLock lock;
    HWND top = GetTopFullScreenWindow();
    const int i = SlotOf(top);
    if (i < 0 || i >= MENU_SLOT_COUNT) return;
    const Slots s = Current();
    s.owned[i] = 0;
    s.t->shown[i] = 0;
    s.t->full = 0;
    RecountAndNotify(s);
    ZeroArea(s.t, i);
    ForgetSlot(top);
}

void RefreshMenuAlpha(int alpha) {
    SlotLock lock;
    for (const int dispId : {GetMainDispDev(), GetCvbsDispDev()}) {
        const Slots s = SlotsOf(dispId);
        for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
            s.t->alpha[i] = alpha & 0xFF;
            s.t->changed = 1;
            if (s.t->shown[i]) RecountAndNotify(s);
        }
    }
}

void ClearMenuSlots(int dispId) {
    SlotLock lock;
    ClearSlots(dispId, false);
}

void ClearMenuSlotsForPowerKey(int dispId) {
    SlotLock lock;
    ClearSlots(dispId, true);
}

void TidyMenuSlotsForHide() {
    SlotLock lock;
    const Slots s = Current();
    if (!SlotZeroIsWholeScreen(s)) return;
    s.t->shown[0] = 0;
    s.t->full = 0;
    RecountAndNotify(s);
    ZeroArea(s.t, 0);
}

void ReleaseMenuSlot(HWND hwnd) {
    if (!IsLiveMain(hwnd)) return;
    SlotLock lock;
    ReleaseOwnSlot(Current(), hwnd);
}

void ReleaseMenuSlotOnDestroy(HWND hwnd) {
    if (!IsLiveMain(hwnd) || MainWindowOf(hwnd)->MenuSlot < 0) return;
    SlotLock lock;
    const Slots s = Current();
    // A slot standing for the whole screen goes with the window that closes
    // over it.
    if (s.t->full || SlotRectEqualsScreen(s)) {
        s.t->full = 0;
        s.t->shown[0] = 0;
        ZeroArea(s.t, 0);
    } else {
        const int i = MainWindowOf(hwnd)->MenuSlot;
        if (i < MENU_SLOT_COUNT) {
            s.t->shown[i] = 0;
            ZeroArea(s.t, i);
        }
    }
    RecountAndNotify(s);
    MainWindowOf(hwnd)->MenuSlot = -1;
}

int CoversMenuSlot(const Rect* rc) {
    if (!rc) return 0;
    SlotLock lock;
    const Slots s = Current();
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        const Rect r = SlotRect(s.t, i);
        if (IsCovered(&r, rc)) return 1;
    }
    return 0;
}

void ResetMenuSlots() {
    SlotLock lock;
    g_vgaMenuSlots = {};
    g_cvbsMenuSlots = {};
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) g_vgaSlotOwned[i] = g_cvbsSlotOwned[i] = 0;
}

// ---- The popup menus' view of the tables ----
// Popup tracking (desktop thread) takes and gives back its slots directly in
// the current output's table and marks.

MenuSlotTable* MenuSlotsOf(int dispId) { return SlotsOf(dispId).t; }

bool IsMenuSlotOwned(int dispId, int slot) {
    if (slot < 0 || slot >= MENU_SLOT_COUNT) return false;
    SlotLock hold;
    return SlotsOf(dispId).owned[slot] != 0;
}

void SetMenuSlotOwned(int dispId, int slot, bool owned) {
    if (slot < 0 || slot >= MENU_SLOT_COUNT) return;
    SlotLock hold;
    SlotsOf(dispId).owned[slot] = owned ? 1 : 0;
}
