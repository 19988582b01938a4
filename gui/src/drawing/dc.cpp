// Device contexts: the screen DC, the pool of 16 window DCs and the private
// window DCs, with their start, release and the frame each one draws into;
// the start and stop of the whole layer (the clip-rectangle heap, g_gdiLock,
// g_dcPoolLock).
//
// g_dcPoolLock guards only the in-use fields of the pool; the rest of a DC
// belongs to the thread that took it. Copying a window's visible region into
// a DC holds the window's clip-info mutex.
#include <cstdlib>
#include <cstring>

#include "control.h"
#include "cursor_hook.h"
#include "dc_internal.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/image_types.h"
#include "output_state.h"
#include "text.h"
#include "window.h"

DeviceContext g_screenDC;
DeviceContext g_dcPool[DC_POOL_SIZE];
pthread_mutex_t g_dcPoolLock = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t g_gdiLock = PTHREAD_MUTEX_INITIALIZER;

namespace {

constexpr uint32_t kBlockRects = 128;

// What the image loaders asked before the screen DC existed.
int (*g_savedImageDepth)(void) = nullptr;
int (*g_savedImagePalette)(RGBEntry*, int) = nullptr;

int ScreenDCDepth() { return g_screenDC.surface->format->bitsPerPixel; }

int ScreenDCPalette(RGBEntry* colours, int count) {
    return GetPalette(HDC_SCREEN, 0, count, colours);
}

class ClipInfoLock {
public:
    explicit ClipInfoLock(GlobalClipInfo* info) : info_(info) { pthread_mutex_lock(&info_->lock); }
    ~ClipInfoLock() { pthread_mutex_unlock(&info_->lock); }
    ClipInfoLock(const ClipInfoLock&) = delete;
    ClipInfoLock& operator=(const ClipInfoLock&) = delete;

private:
    GlobalClipInfo* info_;
};

void ClearTables(DeviceContext* dc) {
    std::memset(dc->textBlend, 0, sizeof dc->textBlend);
    std::memset(dc->glyphStyle, 0, sizeof dc->glyphStyle);
}

void ResetMapping(DeviceContext* dc) {
    dc->viewOrig = dc->winOrig = {0, 0};
    dc->viewExtent = dc->winExtent = {1, 1};
}

void FreeAlphaFormat(DeviceContext* dc) {
    if (dc->alphaFormat) FreePixelFormat(dc->alphaFormat);
    dc->alphaFormat = nullptr;
}

// The window's visible region, clipped to the DC's area, becomes the DC's
// effective region. Caller holds the clip-info mutex.
void CopyWindowClip(DeviceContext* dc) {
    GlobalClipInfo* info = dc->clipInfo;
    dc->age = info->age;
    ClipRgnCopy(&dc->effClip, &info->crgn);
    if (dc->isClient)
        GetClientScreenRect(dc->hwnd, &dc->devRect);
    else
        GetWindowScreenRect(dc->hwnd, &dc->devRect);
    Rect rc = dc->devRect;
    if (GetControlFromHandle(dc->hwnd) && !(dc->hwnd->ExStyle & EXSTYLE_CTRLLAYER))
        ClipRectByAncestors(&rc, dc->hwnd);
    IntersectClipRect(&dc->effClip, &rc);
}

// The pen and text start, the plain raster operation and the handlers; the
// current pixel address at the device rect's corner when it lies in the frame.
void StartDrawingState(DeviceContext* dc) {
    dc->penPos = dc->textPos = {0, 0};
    dc->rop = RASTER_COPY;
    dc->step = 1;
    SelectDCHandlers(dc);
    LatchDCFrame(dc);
    dc->curPixelAddr = dc->frame;
    const Rect& f = dc->frameRect;
    const Rect& d = dc->devRect;
    if (d.left >= f.left && d.left < f.right && d.top >= f.top && d.top < f.bottom)
        dc->moveTo(dc, d.left, d.top);
    ClearTables(dc);
    dc->alphaFormat = nullptr;
    dc->curClipRect = nullptr;
}

void InitDCPool() {
    for (DeviceContext& dc : g_dcPool) {
        std::memset(&dc, 0, sizeof dc);
        InitClipRgn(&dc.localClip, &g_clipRectHeap);
        dc.localClipSet = 0;
        InitClipRgn(&dc.effClip, &g_clipRectHeap);
    }
}

// A window DC needs a window with clip information to draw through; any
// other handle gets no DC (and takes no pool entry).
bool HasClipInfo(HWND hwnd) { return GetWindowClipInfo(hwnd) != nullptr; }

bool IsPooled(const DeviceContext* dc) {
    return dc >= g_dcPool && dc < g_dcPool + DC_POOL_SIZE;
}

HDC TakePooledDC(HWND hwnd, int isClient) {
    if (!HasClipInfo(hwnd)) return nullptr;
    DeviceContext* dc = nullptr;
    pthread_mutex_lock(&g_dcPoolLock);
    for (DeviceContext& entry : g_dcPool) {
        if (entry.inUse == 0) {
            dc = &entry;
            dc->inUse = 1;
            break;
        }
    }
    pthread_mutex_unlock(&g_dcPoolLock);
    if (!dc) return nullptr;
    dc->category = DC_CATEGORY;
    dc->type = DC_TYPE_WINDOW;
    dc->surface = g_screenSurface;
    InitWindowDC(dc, hwnd, isClient);
    return dc;
}

HDC NewPrivateDC(HWND hwnd, int isClient) {
    if (!HasClipInfo(hwnd)) return nullptr;
    DeviceContext* dc = NewDCRecord();
    if (!dc) return nullptr;
    dc->category = DC_CATEGORY;
    dc->type = DC_TYPE_WINDOW;
    dc->inUse = 1;
    dc->surface = g_screenSurface;
    InitClipRgn(&dc->localClip, &g_clipRectHeap);
    dc->localClipSet = 0;
    InitClipRgn(&dc->effClip, &g_clipRectHeap);
    InitWindowDC(dc, hwnd, isClient);
    return dc;
}

void EmptyRegions(DeviceContext* dc) {
    FreeAlphaFormat(dc);
    EmptyClipRgn(&dc->localClip);
    dc->localClipSet = 0;
    EmptyClipRgn(&dc->effClip);
}

}  // namespace

void InitScreenDC(DeviceContext* dc, Surface* surface) {
    std::memset(dc, 0, sizeof *dc);
    dc->category = DC_CATEGORY;
    dc->type = DC_TYPE_SCREEN;
    dc->inUse = 1;
    dc->surface = surface;
    dc->attrs[DC_ATTR_BK_COLOR] = SysPixelIndex[15];
    dc->attrs[DC_ATTR_PEN_COLOR] = SysPixelIndex[16];
    dc->attrs[DC_ATTR_BRUSH_COLOR] = SysPixelIndex[15];
    dc->attrs[DC_ATTR_TEXT_COLOR] = SysPixelIndex[16];
    dc->attrs[DC_ATTR_TAB_STOP] = 8;
    dc->font = g_SysLogFont[1];
    ResetMapping(dc);
    InitClipRgn(&dc->localClip, &g_clipRectHeap);
    dc->localClipSet = 0;
    InitClipRgn(&dc->effClip, &g_clipRectHeap);
    dc->devRect = {0, 0, surface->w, surface->h};
    SetClipRgn(&dc->effClip, &dc->devRect);
    StartDrawingState(dc);
}

void InitWindowDC(DeviceContext* dc, HWND hwnd, int isClient) {
    const PixelFormat* f = dc->surface->format;
    dc->hwnd = hwnd;
    dc->deferPush = 0;
    dc->attrs[DC_ATTR_BK_COLOR] = MapRGBToPixel(f, 255, 255, 255);
    dc->attrs[DC_ATTR_BK_MODE] = BM_OPAQUE;
    dc->attrs[DC_ATTR_PEN_COLOR] = MapRGBToPixel(f, 0, 0, 0);
    dc->attrs[DC_ATTR_BRUSH_COLOR] = MapRGBToPixel(f, 255, 255, 255);
    dc->attrs[DC_ATTR_TEXT_COLOR] = MapRGBToPixel(f, 0, 0, 0);
    dc->font = GetCurDispDev() == GetMainDispDev() ? g_SysLogFont[1] : g_SysLogFont[6];
    dc->attrs[DC_ATTR_TAB_STOP] = 8;
    dc->attrs[DC_ATTR_CHAR_EXTRA] = 0;
    dc->attrs[DC_ATTR_ABOVE_EXTRA] = 0;
    dc->attrs[DC_ATTR_BELOW_EXTRA] = 0;
    dc->attrs[DC_ATTR_MAP_MODE] = 0;
    ResetMapping(dc);
    if (dc->type == DC_TYPE_WINDOW) {
        dc->isClient = static_cast<uint32_t>(isClient);
        dc->clipInfo = GetWindowClipInfo(hwnd);
        ClipInfoLock lock(dc->clipInfo);
        CopyWindowClip(dc);
    }
    StartDrawingState(dc);
}

Surface SecondFrameView(const Surface* screen) {
    Surface view = *screen;
    view.flags &= ~(SURFACE_HARDWARE | SURFACE_HW_ACCELERATED | SURFACE_RLE_ACTIVE);
    view.pixels = screen->secondFrame;
    view.secondFrame = nullptr;
    view.pixelOffset = 0;
    view.pitch = screen->format->bytesPerPixel == 1 ? SECOND_FRAME_WIDTH : SECOND_FRAME_ROW_BYTES;
    view.w = SECOND_FRAME_WIDTH;
    view.h = SECOND_FRAME_HEIGHT;
    view.clipRect = {0, 0, view.w, view.h};
    return view;
}

bool DrawsOnSecondFrame(const Surface* screen) {
    return screen && screen->secondFrame && GetCurDispDev() != GetMainDispDev();
}

void LatchDCFrame(DeviceContext* dc) {
    const Surface* s = dc->surface;
    const int bpp = s->format->bytesPerPixel;
    if (DrawsOnSecondFrame(s)) {
        dc->frame = s->secondFrame;
        dc->frameRowBytes = bpp == 1 ? SECOND_FRAME_WIDTH : SECOND_FRAME_ROW_BYTES;
        dc->frameRect = {0, 0, SECOND_FRAME_WIDTH, SECOND_FRAME_HEIGHT};
        return;
    }
    dc->frame = s->pixels;
    dc->frameRowBytes = static_cast<int32_t>(s->pitch);
    dc->frameRect = {0, 0, s->w, s->h};
}

BOOL InitGDI(Surface* screen) {
    if (!screen || !screen->format) return FALSE;
    InitBlockDataHeap(&g_clipRectHeap, sizeof(ClipRect), kBlockRects);
    pthread_mutex_init(&g_gdiLock, nullptr);
    pthread_mutex_init(&g_dcPoolLock, nullptr);
    InitDCPool();
    InitScreenDC(&g_screenDC, screen);
    g_savedImageDepth = g_imageScreenDepth;
    g_savedImagePalette = g_imageScreenPalette;
    g_imageScreenDepth = ScreenDCDepth;
    g_imageScreenPalette = ScreenDCPalette;
    return TRUE;
}

void TerminateGDI(void) {
    if (g_savedImageDepth) {
        g_imageScreenDepth = g_savedImageDepth;
        g_imageScreenPalette = g_savedImagePalette;
        g_savedImageDepth = nullptr;
        g_savedImagePalette = nullptr;
    }
    // Rectangles beyond the heap's block come from the general heap: give
    // every region back before the heap goes.
    EmptyRegions(&g_screenDC);
    for (DeviceContext& dc : g_dcPool) EmptyRegions(&dc);
    std::memset(&g_screenDC, 0, sizeof g_screenDC);
    DestroyBlockDataHeap(&g_clipRectHeap);
    pthread_mutex_destroy(&g_gdiLock);
    pthread_mutex_destroy(&g_dcPoolLock);
}

BOOL ResetScreenDCFont(void) {
    g_screenDC.font = g_SysLogFont[0];
    return TRUE;
}

HDC GetDC(HWND hwnd) { return TakePooledDC(hwnd, 0); }

HDC GetClientDC(HWND hwnd) { return TakePooledDC(hwnd, 1); }

HDC CreatePrivateDC(HWND hwnd) { return NewPrivateDC(hwnd, 0); }

HDC CreatePrivateClientDC(HWND hwnd) { return NewPrivateDC(hwnd, 1); }

HDC GetPrivateClientDC(HWND hwnd) {
    return hwnd && hwnd != HWND_INVALID ? hwnd->PrivCDC : nullptr;
}

void DeletePrivateDC(HDC hdc) {
    // Only a private DC was allocated on its own: pooled, screen, memory and
    // slave-screen DCs are not freed here.
    DeviceContext* dc = hdc ? HDCToDC(hdc) : nullptr;
    if (!dc || dc == &g_screenDC || IsPooled(dc) || dc->type != DC_TYPE_WINDOW) return;
    EmptyRegions(dc);
    FreeDCRecord(dc);
}

void ReleaseDC(HDC hdc) {
    // A second release of a pooled entry already free finds it out of the
    // live table and does nothing (an entry handed out again meanwhile
    // cannot be told from its first use).
    DeviceContext* dc = HDCToDC(hdc);
    // HDC 0 is the screen DC: a caller that got NULL from a full pool and
    // releases it anyway must not take the screen's clipping away.
    if (!dc || dc->type != DC_TYPE_WINDOW) return;
    if (IsPooled(dc)) {
        pthread_mutex_lock(&g_dcPoolLock);
        const bool free = dc->inUse == 0;
        pthread_mutex_unlock(&g_dcPoolLock);
        if (free) return;
    }
    // A paint's DC given back without EndPaint still shows what it drew.
    PushDeferredOutput(dc);
    FreeAlphaFormat(dc);
    EmptyClipRgn(&dc->localClip);
    dc->localClipSet = 0;
    if (dc->hwnd && dc->hwnd != HWND_INVALID && dc->hwnd->PrivCDC == dc && dc->clipInfo) {
        // A private client DC stays with its window, ready for the next use.
        ClipInfoLock lock(dc->clipInfo);
        CopyWindowClip(dc);
        return;
    }
    EmptyClipRgn(&dc->effClip);
    dc->clipInfo = nullptr;
    dc->age = 0;
    pthread_mutex_lock(&g_dcPoolLock);
    dc->inUse = 0;
    pthread_mutex_unlock(&g_dcPoolLock);
}

