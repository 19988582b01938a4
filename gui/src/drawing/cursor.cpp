// The mouse cursor: the cursor record made from raw rows, the up to 11
// system cursors named by [cursorinfo], the current and default cursor, the
// show count, the position with its clip rectangle, the move on input, and
// the hook that keeps the cursor out of every drawing on the screen. The
// cursor is drawn into the screen surface over a saved copy of what lies
// beneath (the save-under box) and put back from it before anything is drawn
// where it stands.
//
// Locks: g_cursorLock guards every field of the cursor state, both boxes and
// the clip rectangle; whoever also needs g_gdiLock (every surface access)
// takes g_gdiLock first. Changing, showing and moving the cursor take both;
// the hook holds g_cursorLock from the begin to the end phase of a drawing
// on the screen, inside the bracket's g_gdiLock. The system cursor table is
// written only by InitCursor and TerminateCursor, before and after the
// threads that read it; the current index and the default cursor are read
// without the lock and kept atomic.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bitmap_expand.h"
#include "bitmap_pixel.h"
#include "config.h"
#include "cursor_hook.h"
#include "dc_internal.h"
#include "gdi.h"
#include "graphics.h"
#include "icon_image.h"
#include "process_end.h"
#include "window.h"

pthread_mutex_t g_cursorLock = PTHREAD_MUTEX_INITIALIZER;

namespace {

constexpr Point kNoBox = {-100, -100};

// The cursor state, all under g_cursorLock (the current index and the
// default cursor are also read without it, hence atomic).
HCURSOR g_systemCursors[SYSTEM_CURSOR_COUNT] = {};
HCURSOR g_currentCursor = nullptr;
std::atomic<int> g_currentCursorIdx{-1};
std::atomic<HCURSOR> g_defaultCursor{nullptr};
int g_cursorShowCount = 0;
Point g_cursorPos = {0, 0};
Point g_cursorOldPos = {-1, 0};
Point g_cursorBox = kNoBox;           // corner of the box now saved under the drawn cursor
bool g_cursorErasedForOutput = false;  // the hook took it off for the drawing under way
uint32_t g_cursorBoxSize = 0;
uint32_t g_cursorBoxPitch = 0;
MallocPtr<uint8_t>& g_cursorSaveBits = NeverDestroyed<MallocPtr<uint8_t>>();
MallocPtr<uint8_t>& g_cursorComposeBits = NeverDestroyed<MallocPtr<uint8_t>>();
Rect g_cursorClipRect = {0, 0, 0, 0};  // corners inclusive
// The box was drawn on the screen's second frame (the second output's),
// which is where it must be erased from.
bool g_cursorBoxOnSecond = false;
Surface g_cursorSecondView{};  // that frame as a surface, made when used

class Lock {
public:
    explicit Lock(pthread_mutex_t* m) : m_(m) { pthread_mutex_lock(m_); }
    ~Lock() { pthread_mutex_unlock(m_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pthread_mutex_t* m_;
};

// g_gdiLock, then g_cursorLock.
struct DrawingLocks {
    Lock gdi{&g_gdiLock};
    Lock cursor{&g_cursorLock};
};

bool WholeBytePixels(const Surface* s) {
    return s && s->format && s->format->bitsPerPixel >= 8 && s->format->bytesPerPixel >= 1 &&
           s->format->bytesPerPixel <= 4;
}

// The screen the cursors are made for and drawn on: the screen DC's surface.
Surface* CursorScreen() {
    Surface* s = g_screenDC.surface;
    return s && s == g_screenSurface && WholeBytePixels(s) ? s : nullptr;
}

// The frame the cursor goes on: the second output's while that output is
// current, else the screen itself. Under g_cursorLock.
Surface* CursorFrame(bool second) {
    Surface* screen = g_screenSurface;
    if (!second || !screen || !screen->secondFrame) return screen;
    g_cursorSecondView = SecondFrameView(screen);
    return &g_cursorSecondView;
}

// The size of the frame the pointer moves over: the current output's.
void ScreenSize(int* w, int* h) {
    if (const Surface* s = g_screenSurface) {
        const bool second = DrawsOnSecondFrame(s);
        *w = second ? SECOND_FRAME_WIDTH : s->w;
        *h = second ? SECOND_FRAME_HEIGHT : s->h;
        return;
    }
    *w = g_rcScr.right - g_rcScr.left;
    *h = g_rcScr.bottom - g_rcScr.top;
}

// ---- Under g_cursorLock ------------------------------------------------------

bool Shown() { return g_cursorShowCount >= 0 && g_currentCursor && g_cursorSaveBits; }

// The corner of the current cursor's box at the cursor position; (-100,
// -100) without a current cursor.
int GetCursorBoxLeft() { return g_currentCursor ? g_cursorPos.x - g_currentCursor->hotX : kNoBox.x; }
int GetCursorBoxTop() { return g_currentCursor ? g_cursorPos.y - g_currentCursor->hotY : kNoBox.y; }
Point CursorBoxCorner() { return {GetCursorBoxLeft(), GetCursorBoxTop()}; }

Bitmap BoxBitmap(const Surface* screen, uint8_t* bits) {
    Bitmap b{};
    b.depth = screen->format->bitsPerPixel;
    b.bytesPerPixel = screen->format->bytesPerPixel;
    b.w = CURSOR_SIZE;
    b.h = CURSOR_SIZE;
    b.pitch = g_cursorBoxPitch;
    b.bits = bits;
    return b;
}

// The part of the box on the screen goes to the display.
void PushBox(Surface* screen, Point corner) {
    const SurfaceRect bounds{0, 0, screen->w, screen->h};
    const SurfaceRect box{corner.x, corner.y, CURSOR_SIZE, CURSOR_SIZE};
    SurfaceRect part;
    if (IntersectSurfaceRect(&box, &bounds, &part)) UpdateVideoRects(screen, 1, &part);
}

// The box goes to and from the whole screen whatever clip rectangle a
// drawing left on it, which gets its clip back afterwards.
class WholeScreenClip {
public:
    explicit WholeScreenClip(Surface* s) : saved_(s) { SetSurfaceClipRect(s, nullptr); }

private:
    SavedSurfaceClip saved_;
};

// Under g_gdiLock as well, and only while Shown().
void DrawCursorBox() {
    g_cursorBoxOnSecond = DrawsOnSecondFrame(g_screenSurface);
    Surface* screen = CursorFrame(g_cursorBoxOnSecond);
    const Point corner = CursorBoxCorner();
    const SurfaceRect rect{corner.x, corner.y, CURSOR_SIZE, CURSOR_SIZE};
    {
        WholeScreenClip whole(screen);
        Bitmap save = BoxBitmap(screen, g_cursorSaveBits.get());
        GetBoxFromSurface(screen, &rect, &save);
        g_cursorBox = corner;
        uint8_t* compose = g_cursorComposeBits.get();
        std::memcpy(compose, g_cursorSaveBits.get(), g_cursorBoxSize);
        const HCURSOR c = g_currentCursor;
        CombineMasked(compose, c->andBits, c->xorBits, g_cursorBoxSize);
        const Bitmap composed = BoxBitmap(screen, compose);
        PutBoxToSurface(screen, &rect, &composed);
    }
    PushBox(screen, corner);
}

void EraseCursorBox() {
    Surface* screen = CursorFrame(g_cursorBoxOnSecond);
    const SurfaceRect rect{g_cursorBox.x, g_cursorBox.y, CURSOR_SIZE, CURSOR_SIZE};
    {
        WholeScreenClip whole(screen);
        const Bitmap save = BoxBitmap(screen, g_cursorSaveBits.get());
        PutBoxToSurface(screen, &rect, &save);
    }
    PushBox(screen, g_cursorBox);
}

int GetSystemCursorIndex(HCURSOR cursor) {
    if (!cursor) return -1;
    for (int i = 0; i < SYSTEM_CURSOR_COUNT; ++i)
        if (g_systemCursors[i] == cursor) return i;
    std::fprintf(stderr, "Wrong Cursor!!!\n");
    return -1;
}

bool IsKeptCursor(HCURSOR cursor) {
    for (HCURSOR c : g_systemCursors)
        if (c == cursor) return true;
    return cursor == g_currentCursor || cursor == g_defaultCursor.load();
}

Point ClampToScreen(int x, int y) {
    int w, h;
    ScreenSize(&w, &h);
    return {x < 0 ? 0 : (x >= w ? w - 1 : x), y < 0 ? 0 : (y >= h ? h - 1 : y)};
}

// The engine's pointer, calibrated and kept on the screen; the position as
// it stands without an engine.
Point ReadMousePos() {
    int x = g_cursorPos.x, y = g_cursorPos.y;
    if (!g_inputEngine || !g_inputEngine->mousePosition) return {x, y};
    g_inputEngine->mousePosition(&x, &y);
    if (g_mouseCalibrationHook) g_mouseCalibrationHook(&x, &y);
    return ClampToScreen(x, y);
}

// Under both locks. true when the position changed.
bool MoveCursor(Point p) {
    g_cursorPos = p;
    if (p.x == g_cursorOldPos.x && p.y == g_cursorOldPos.y) return false;
    if (Shown()) {
        EraseCursorBox();
        DrawCursorBox();
    }
    g_cursorOldPos = p;
    return true;
}

bool OverlapsCursor(const Rect& rc) {
    const Point corner = CursorBoxCorner();
    const Rect box = {corner.x, corner.y, corner.x + CURSOR_SIZE, corner.y + CURSOR_SIZE};
    Rect both;
    return IntersectRect(&both, &rc, &box);
}

void PushOutputRect(const DeviceContext* dc) {
    // Only the surface's part: an unclipped output rect may reach past its
    // edges, and a width or height of 0 would ask for the whole surface.
    const Rect whole = {0, 0, dc->surface->w, dc->surface->h};
    Rect rc;
    if (!IntersectRect(&rc, &dc->rcOutput, &whole)) return;
    UpdateSurfaceRect(dc->surface, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// The end of a bracket: its output rect to the display, or joined to the
// paint's while the DC defers.
void ShowOutputRect(DeviceContext* dc) {
    if (!dc->deferPush) {
        PushOutputRect(dc);
        return;
    }
    const Rect whole = {0, 0, dc->surface->w, dc->surface->h};
    Rect rc;
    if (!IntersectRect(&rc, &dc->rcOutput, &whole)) return;
    Rect& u = dc->pushed;
    if (u.left >= u.right || u.top >= u.bottom) {
        u = rc;
        return;
    }
    u = {std::min(u.left, rc.left), std::min(u.top, rc.top), std::max(u.right, rc.right),
         std::max(u.bottom, rc.bottom)};
}

// SetCursorEx and SetCursorIdxEx; index NULL: look the cursor up.
HCURSOR ChangeCursor(HCURSOR cursor, BOOL setDefault, const int* index) {
    HCURSOR result;
    {
        Lock lock(&g_cursorLock);
        result = setDefault ? g_defaultCursor.exchange(cursor) : g_currentCursor;
        if (cursor == g_currentCursor) return result;
    }
    // The order is g_gdiLock first: the cursor's lock is let go to take it.
    DrawingLocks locks;
    if (Shown()) EraseCursorBox();
    g_currentCursor = cursor;
    g_currentCursorIdx = index ? *index : GetSystemCursorIndex(cursor);
    if (Shown()) DrawCursorBox();
    return result;
}

void FreeCursor(HCURSOR cursor) {
    std::free(cursor->andBits);
    std::free(cursor->xorBits);
    std::free(cursor);
}

// [cursorinfo] cursornumber as InitCursor counts it; -1 when it is missing.
int ConfiguredCursorCount() {
    char text[11] = {};
    if (GetGuiEtcValue("cursorinfo", "cursornumber", text, sizeof text) != ETC_OK) return -1;
    const long n = std::strtol(text, nullptr, 10);
    if (n < 1) return 0;
    return n > SYSTEM_CURSOR_COUNT - 1 ? SYSTEM_CURSOR_COUNT : static_cast<int>(n);
}

}  // namespace

HCURSOR CreateCursor(int hotX, int hotY, int w, int h, const uint8_t* andBits,
                     const uint8_t* xorBits, int bitsPerPixel) {
    if (w != CURSOR_SIZE || h != CURSOR_SIZE || !andBits || !xorBits) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 4) return nullptr;
    const Surface* screen = CursorScreen();
    if (!screen) return nullptr;
    uint32_t pitch = 0;
    const uint32_t size = GetSurfaceBoxSize(screen, CURSOR_SIZE, CURSOR_SIZE, &pitch);
    MallocPtr<Cursor> cursor(static_cast<Cursor*>(std::calloc(1, sizeof(Cursor))));
    MallocPtr<uint8_t> andImage(static_cast<uint8_t*>(size ? std::malloc(size) : nullptr));
    MallocPtr<uint8_t> xorImage(static_cast<uint8_t*>(size ? std::malloc(size) : nullptr));
    if (!cursor || !andImage || !xorImage) return nullptr;

    const uint32_t row = XorRowBytes(CURSOR_SIZE, bitsPerPixel);
    ExpandMaskImage(HDC_SCREEN, andImage.get(), pitch, andBits, AndRowBytes(CURSOR_SIZE),
                    CURSOR_SIZE, CURSOR_SIZE);
    if (bitsPerPixel == 1) {
        ExpandMonoImage(HDC_SCREEN, xorImage.get(), pitch, xorBits, row, CURSOR_SIZE, CURSOR_SIZE,
                        MYBMP_ROWS_UP, RGB2Pixel(HDC_SCREEN, 0, 0, 0),
                        RGB2Pixel(HDC_SCREEN, 255, 255, 255));
    } else {
        Expand16ColorImage(HDC_SCREEN, xorImage.get(), pitch, xorBits, row, CURSOR_SIZE,
                           CURSOR_SIZE, MYBMP_ROWS_UP, nullptr);
    }
    MatchImageAlphaToMask(screen->format, xorImage.get(), andImage.get(), pitch, CURSOR_SIZE,
                          CURSOR_SIZE);
    // The hot spot lies in the picture: the box corner is the position
    // minus the hot spot, which must not overflow.
    cursor->hotX = std::clamp(hotX, 0, CURSOR_SIZE - 1);
    cursor->hotY = std::clamp(hotY, 0, CURSOR_SIZE - 1);
    cursor->w = CURSOR_SIZE;
    cursor->h = CURSOR_SIZE;
    cursor->andBits = andImage.release();
    cursor->xorBits = xorImage.release();
    return cursor.release();
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (!cursor) return TRUE;
    {
        Lock lock(&g_cursorLock);
        if (IsKeptCursor(cursor)) return FALSE;
    }
    FreeCursor(cursor);
    return TRUE;
}

HCURSOR GetSystemCursor(int index) {
    if (index < 0 || index >= SYSTEM_CURSOR_COUNT) return nullptr;
    return g_systemCursors[index];
}

HCURSOR GetDefaultCursor(void) { return g_defaultCursor.load(); }

HCURSOR GetCurrentCursor(void) {
    Lock lock(&g_cursorLock);
    return g_currentCursor;
}

int GetCurrentCursorIdx(void) { return g_currentCursorIdx.load(); }

HCURSOR SetCursorEx(HCURSOR cursor, BOOL setDefault) {
    return ChangeCursor(cursor, setDefault, nullptr);
}

HCURSOR SetCursorIdxEx(int index, BOOL setDefault) {
    return ChangeCursor(GetSystemCursor(index), setDefault, &index);
}

int ShowCursor(BOOL show) {
    DrawingLocks locks;
    if (show) {
        if (++g_cursorShowCount == 0 && Shown()) DrawCursorBox();
    } else {
        if (g_cursorShowCount == 0 && Shown()) EraseCursorBox();
        --g_cursorShowCount;
    }
    return g_cursorShowCount;
}

void GetCursorPos(Point* pt) {
    if (!pt) return;
    Lock lock(&g_cursorLock);
    *pt = g_cursorPos;
}

void SetCursorPos(int x, int y) {
    DrawingLocks locks;
    Point p;
    if (g_inputEngine) {
        if (g_inputEngine->setMousePosition) g_inputEngine->setMousePosition(x, y);
        p = ReadMousePos();
    } else {
        p = ClampToScreen(x, y);
    }
    MoveCursor(p);
}

BOOL UpdateMouseCursor(int* x, int* y, int* buttons) {
    DrawingLocks locks;
    const Point p = ReadMousePos();
    if (x) *x = p.x;
    if (y) *y = p.y;
    if (buttons)
        *buttons = g_inputEngine && g_inputEngine->mouseButtons ? g_inputEngine->mouseButtons() : 0;
    return MoveCursor(p) ? TRUE : FALSE;
}

void ClipCursor(const Rect* rc) {
    Lock lock(&g_cursorLock);
    int w, h;
    ScreenSize(&w, &h);
    const Rect screen = {0, 0, w - 1, h - 1};
    if (IsRectEmpty(&g_cursorClipRect)) g_cursorClipRect = screen;
    Rect range = screen;
    if (rc) {
        Rect asked = *rc;
        NormalizeRect(&asked);
        // A rectangle wholly outside the present limit (off the screen, say)
        // leaves the limit as it is: the mouse cannot be kept in no place.
        Rect both;
        if (IntersectRect(&both, &asked, &g_cursorClipRect)) g_cursorClipRect = both;
        NormalizeRect(&g_cursorClipRect);
        range = g_cursorClipRect;
    } else {
        g_cursorClipRect = screen;
    }
    if (g_inputEngine && g_inputEngine->setMouseRange)
        g_inputEngine->setMouseRange(range.left, range.top, range.right, range.bottom);
}

void GetClipCursor(Rect* rc) {
    if (!rc) return;
    Lock lock(&g_cursorLock);
    *rc = g_cursorClipRect;
}

BOOL InitCursor(void) {
    TerminateCursor();
    Surface* screen = CursorScreen();
    if (!screen) return FALSE;
    {
        Lock lock(&g_cursorLock);
        g_cursorBoxSize = GetSurfaceBoxSize(screen, CURSOR_SIZE, CURSOR_SIZE, &g_cursorBoxPitch);
        const size_t size = g_cursorBoxSize;
        g_cursorSaveBits.reset(static_cast<uint8_t*>(size ? std::calloc(size, 1) : nullptr));
        g_cursorComposeBits.reset(static_cast<uint8_t*>(size ? std::calloc(size, 1) : nullptr));
    }
    const int count = ConfiguredCursorCount();
    bool ok = g_cursorSaveBits && g_cursorComposeBits && count >= 0;
    HCURSOR loaded[SYSTEM_CURSOR_COUNT] = {};
    for (int i = 0; ok && i < count; ++i) ok = (loaded[i] = LoadSysCursorFromEtc(i)) != nullptr;
    {
        Lock lock(&g_cursorLock);
        std::memcpy(g_systemCursors, loaded, sizeof loaded);
    }
    if (!ok) TerminateCursor();
    return ok ? TRUE : FALSE;
}

void TerminateCursor(void) {
    DrawingLocks locks;
    if (!g_cursorSaveBits) return;
    // After the graphics layer has gone there is no screen to erase from.
    if (Shown() && CursorScreen()) EraseCursorBox();
    g_cursorSaveBits.reset();
    g_cursorComposeBits.reset();
    g_currentCursor = nullptr;
    g_currentCursorIdx = -1;
    g_cursorShowCount = 0;
    g_cursorBox = kNoBox;
    g_cursorErasedForOutput = false;
    for (HCURSOR& c : g_systemCursors) {
        if (!c) continue;
        if (g_defaultCursor.load() == c) g_defaultCursor = nullptr;
        FreeCursor(c);
        c = nullptr;
    }
}

void ShowCurrentOutputFrame() {
    Surface* screen = g_screenSurface;
    if (!screen) return;
    {
        DrawingLocks locks;
        // The pointer keeps its place; the next move keeps it on the frame.
        if (Shown() && CursorScreen()) {
            EraseCursorBox();
            DrawCursorBox();
        }
    }
    ShowVideoFrame(screen, DrawsOnSecondFrame(screen) ? 1 : 0);
}

void SetCursorForOutput(int phase, DeviceContext* dc) {
    if (dc->surface != g_screenSurface) {
        if (phase == CURSOR_OUTPUT_END) ShowOutputRect(dc);
        return;
    }
    if (phase == CURSOR_OUTPUT_BEGIN) {
        pthread_mutex_lock(&g_cursorLock);
        g_cursorErasedForOutput = Shown() && OverlapsCursor(dc->rcOutput);
        if (g_cursorErasedForOutput) EraseCursorBox();
        return;
    }
    // What was taken off comes back, whatever the drawing did to its output
    // rect meanwhile.
    if (g_cursorErasedForOutput && Shown()) DrawCursorBox();
    g_cursorErasedForOutput = false;
    ShowOutputRect(dc);
    pthread_mutex_unlock(&g_cursorLock);
}

void DeferOutputPushes(DeviceContext* dc) {
    dc->deferPush = 1;
    dc->pushed = {0, 0, 0, 0};
}

void PushDeferredOutput(DeviceContext* dc) {
    if (!dc || !dc->deferPush) return;
    dc->deferPush = 0;
    if (dc->pushed.left >= dc->pushed.right || dc->pushed.top >= dc->pushed.bottom) return;
    pthread_mutex_lock(&g_gdiLock);
    const Rect saved = dc->rcOutput;
    dc->rcOutput = dc->pushed;
    PushOutputRect(dc);
    dc->rcOutput = saved;
    pthread_mutex_unlock(&g_gdiLock);
}

uint8_t* GetPixelUnderCursor(int x, int y, Pixel* pixel) {
    Lock lock(&g_cursorLock);
    if (!Shown() || !g_screenSurface) return nullptr;
    // The box saved under the cursor is of the frame it was drawn on.
    if (g_cursorBoxOnSecond != DrawsOnSecondFrame(g_screenSurface)) return nullptr;
    const Point b = g_cursorBox;
    if (x < b.x || y < b.y || int64_t{x} >= int64_t{b.x} + CURSOR_SIZE ||
        int64_t{y} >= int64_t{b.y} + CURSOR_SIZE)
        return nullptr;
    const int bpp = g_screenSurface->format->bytesPerPixel;
    uint8_t* at = g_cursorSaveBits.get() + static_cast<size_t>(y - b.y) * g_cursorBoxPitch +
                  static_cast<size_t>(x - b.x) * bpp;
    if (pixel) *pixel = ReadPixelBytes(at, bpp);
    return at;
}
