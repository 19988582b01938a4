// The "toolbar" class: one row of picture buttons of one size. Each button
// owns its pictures (the highlighted and pressed ones may be the normal one,
// and are then unloaded once). The highlighted and pressed looks are drawn
// at once on a client DC as the mouse moves; painting shows the normal ones.
//
// Runs on the GUI thread that owns the control's main window; no locks.
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

constexpr int WEC_CONTROL_DEF = 28;

ToolbarData* Data(HWND hwnd) { return reinterpret_cast<ToolbarData*>(hwnd->AddData2); }

int LowWord(LPARAM lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
int HighWord(LPARAM lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

// ---- Pictures ----

// A loaded picture, or an empty one when the file does not load (nothing is
// drawn for it). The name is the caller's fixed-size field: read within it.
Bitmap* LoadPicture(const char (&path)[TOOLBAR_PATH_LEN]) {
    auto* bmp = static_cast<Bitmap*>(std::calloc(1, sizeof(Bitmap)));
    if (!bmp) return nullptr;
    char name[TOOLBAR_PATH_LEN];
    const size_t len = strnlen(path, TOOLBAR_PATH_LEN - 1);
    std::memcpy(name, path, len);
    name[len] = '\0';
    if (LoadBitmapFromFile(HDC_SCREEN, bmp, name) != 0) {
        UnloadBitmap(bmp);
        *bmp = Bitmap{};
    }
    return bmp;
}

void FreePicture(Bitmap* bmp) {
    if (!bmp) return;
    UnloadBitmap(bmp);
    std::free(bmp);
}

void FreeItem(ToolbarItem* item) {
    if (item->highlighted != item->normal) FreePicture(item->highlighted);
    if (item->pressed != item->normal && item->pressed != item->highlighted) FreePicture(item->pressed);
    FreePicture(item->normal);
    std::free(item);
}

void Draw(HDC hdc, const ToolbarItem* item, const Bitmap* bmp) {
    if (!bmp || !bmp->bits) return;
    FillBoxWithBitmap(hdc, item->rc.left, item->rc.top, static_cast<int>(bmp->w), static_cast<int>(bmp->h),
                      bmp);
}

// Draws one look of a button (or, with item NULL, every normal picture) on
// a client DC, outside the paint cycle.
void DrawNow(HWND hwnd, const ToolbarItem* item, const Bitmap* bmp) {
    HDC hdc = GetClientDC(hwnd);
    if (item) {
        Draw(hdc, item, bmp);
    } else {
        for (const ToolbarItem* i = Data(hwnd)->first; i; i = i->next) Draw(hdc, i, i->normal);
    }
    ReleaseDC(hdc);
}

void DrawAllNormal(HWND hwnd) { DrawNow(hwnd, nullptr, nullptr); }

ToolbarItem* HitTest(const ToolbarData* d, int x, int y) {
    for (ToolbarItem* i = d->first; i; i = i->next)
        if (x >= i->rc.left && x < i->rc.right && y >= i->rc.top && y < i->rc.bottom) return i;
    return nullptr;
}

// ---- Messages ----

void Append(HWND hwnd, ToolbarData* d, const ToolbarItemInfo* info) {
    if (!info) return;
    auto* item = static_cast<ToolbarItem*>(std::calloc(1, sizeof(ToolbarItem)));
    if (!item) return;
    const int left = d->last ? d->last->rc.right : 0;
    item->id = info->id;
    item->rc = {left, 0, left + d->itemWidth, d->itemHeight};
    item->normal = LoadPicture(info->NBmpPath);
    item->highlighted = info->HBmpPath[0] ? LoadPicture(info->HBmpPath) : item->normal;
    item->pressed = info->DBmpPath[0] ? LoadPicture(info->DBmpPath) : item->normal;
    if (!item->normal || !item->highlighted || !item->pressed) {
        FreeItem(item);
        return;
    }
    if (d->last) d->last->next = item;
    else d->first = item;
    d->last = item;
    item->index = d->count++;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ButtonDown(HWND hwnd, ToolbarData* d, LPARAM lParam) {
    if (GetCapture() == hwnd) return;
    SetCapture(hwnd);
    ToolbarItem* item = HitTest(d, LowWord(lParam), HighWord(lParam));
    if (!item) return;
    d->down = 1;
    d->pressed = item->index;
    DrawNow(hwnd, item, item->pressed);
}

void ButtonUp(HWND hwnd, ToolbarData* d, LPARAM lParam) {
    d->down = 0;
    if (GetCapture() != hwnd) return;
    ReleaseCapture();
    const ToolbarItem* item = HitTest(d, LowWord(lParam), HighWord(lParam));
    if (!item) {
        DrawAllNormal(hwnd);
        return;
    }
    DrawNow(hwnd, item, item->highlighted);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (item->index == d->pressed) NotifyParentEx(hwnd, hwnd->ID, item->id, 0);
}

void MouseMove(HWND hwnd, ToolbarData* d, LPARAM lParam) {
    const ToolbarItem* item = HitTest(d, LowWord(lParam), HighWord(lParam));
    if (!item) {
        DrawAllNormal(hwnd);
        return;
    }
    if (item->index != d->hover) {
        d->hover = item->index;
        DrawAllNormal(hwnd);
    }
    if (d->down && item->index == d->pressed) DrawNow(hwnd, item, item->pressed);
    else if (!d->down) DrawNow(hwnd, item, item->highlighted);
}

void Paint(HWND hwnd, const ToolbarData* d) {
    HDC hdc = BeginPaint(hwnd);
    for (const ToolbarItem* i = d->first; i; i = i->next) Draw(hdc, i, i->normal);
    EndPaint(hwnd, hdc);
}

LRESULT Create(HWND hwnd) {
    auto* d = static_cast<ToolbarData*>(std::calloc(1, sizeof(ToolbarData)));
    if (!d) return -1;
    d->itemWidth = static_cast<int>((hwnd->AddData >> 16) & 0xFFFF);
    d->itemHeight = static_cast<int>(hwnd->AddData & 0xFFFF);
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    return 0;
}

void Destroy(HWND hwnd, ToolbarData* d) {
    for (ToolbarItem* i = d->first; i;) {
        ToolbarItem* next = i->next;
        FreeItem(i);
        i = next;
    }
    std::free(d);
    hwnd->AddData2 = 0;
}

}  // namespace

LRESULT ToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    ToolbarData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    // Points are read in the toolbar's client coordinates, the capture's
    // screen ones turned into them: the release (only read while the
    // toolbar holds the capture) and the moves while a button is down come
    // in screen coordinates however they are sent.
    LPARAM at = lParam;
    if (message == MSG_LBUTTONUP || (message == MSG_MOUSEMOVE && d->down && GetCapture() == hwnd))
        at = CaptureClientPoint(hwnd, lParam);
    else if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG)
        at = ClientMousePoint(hwnd, wParam, lParam);
    switch (message) {
    case MSG_DESTROY: Destroy(hwnd, d); break;
    case MSG_PAINT: Paint(hwnd, d); return 0;
    case TLBM_APPENDITEM: Append(hwnd, d, reinterpret_cast<const ToolbarItemInfo*>(lParam)); break;
    case MSG_LBUTTONDOWN: ButtonDown(hwnd, d, at); break;
    case MSG_LBUTTONUP: ButtonUp(hwnd, d, at); break;
    case MSG_MOUSEMOVE: MouseMove(hwnd, d, at); break;
    case MSG_MOUSEMOVEIN:
        if (wParam == 0) DrawAllNormal(hwnd);
        break;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterToolbarControl() {
    ControlClassDesc desc{};
    desc.name = "toolbar";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[WEC_CONTROL_DEF];
    desc.proc = ToolbarControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
