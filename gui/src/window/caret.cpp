// The caret: one block per window, drawn by XOR into the client area
// through a pooled client DC, with the screen pixels under it kept so it
// can be taken away without a repaint. Everything here runs on the caret
// window's thread; the desktop only learns which caret blinks (messages 254
// and 255) and posts MSG_CARETBLINK.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "window/window_internal.h"

namespace {

constexpr int kDefaultBlinkMs = 500;
constexpr int kMinBlinkMs = 100;

CaretInfo* CaretOf(HWND hwnd) {
    if (!hwnd || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd))
        return nullptr;
    return hwnd->Caret;
}

void StartBlinking(HWND hwnd) {
    SendMessage(__gui_hwnd_desktop, MSG_DT_CARETSTART, reinterpret_cast<WPARAM>(hwnd), 0);
}

// The caret pixels from the save-under pixels. A user bitmap is applied row
// by row within its own rows and pitch, so a bitmap narrower in bytes than
// the caret block is never read past its end.
void ApplyPattern(CaretInfo* c) {
    const uint32_t pitch = c->bmp.pitch;
    const int h = static_cast<int>(c->bmp.h);
    if (!c->userBitmap) {
        const uint8_t mask = c->bmp.depth > 7 ? 0xFF : 0x0F;
        for (int i = 0; i < c->byteSize; ++i) c->caretBits[i] = c->saveUnder[i] ^ mask;
        return;
    }
    std::memcpy(c->caretBits, c->saveUnder, static_cast<size_t>(c->byteSize));
    const Bitmap* u = c->userBitmap;
    const int rows = std::min(h, static_cast<int>(u->h));
    const uint32_t bytes = std::min(pitch, u->pitch);
    for (int r = 0; r < rows; ++r)
        for (uint32_t b = 0; b < bytes; ++b)
            c->caretBits[r * pitch + b] = c->saveUnder[r * pitch + b] ^ u->bits[r * u->pitch + b];
}

void FreeCaret(CaretInfo* c) {
    std::free(c->saveUnder);
    std::free(c->caretBits);
    std::free(c);
}

CaretInfo* NewCaret(HWND hwnd, const Bitmap* bitmap, int w, int h) {
    DeviceContext* screen = HDCToDC(HDC_SCREEN);
    if (!screen || !screen->surface || w < 1 || h < 1) return nullptr;
    uint32_t pitch = 0;
    const uint32_t size = GetSurfaceBoxSize(screen->surface, w, h, &pitch);
    if (size == 0) return nullptr;
    auto* c = static_cast<CaretInfo*>(std::calloc(1, sizeof(CaretInfo)));
    if (!c) return nullptr;
    c->saveUnder = static_cast<uint8_t*>(std::calloc(1, size));
    c->caretBits = static_cast<uint8_t*>(std::calloc(1, size));
    if (!c->saveUnder || !c->caretBits) {
        FreeCaret(c);
        return nullptr;
    }
    const PixelFormat* f = screen->surface->format;
    c->userBitmap = bitmap && bitmap->bits ? bitmap : nullptr;
    c->createdW = w;
    c->createdH = h;
    c->byteSize = static_cast<int32_t>(size);
    c->bmp.depth = f->bitsPerPixel;
    c->bmp.bytesPerPixel = f->bytesPerPixel;
    c->bmp.w = static_cast<uint32_t>(w);
    c->bmp.h = static_cast<uint32_t>(h);
    c->bmp.pitch = pitch;
    c->bmp.bits = c->caretBits;
    c->owner = hwnd;
    c->blinkTime = kDefaultBlinkMs;
    return c;
}

// Shown and not drawn, or moved: capture and draw.
void CaptureAndDraw(CaretInfo* c) {
    GetCaretBitmaps(c);
    DrawCaretBlock(c, true);
    c->drawn = 1;
}

}  // namespace

void GetCaretBitmaps(CaretInfo* c) {
    Rect client;
    GetClientScreenRect(c->owner, &client);
    Bitmap box = c->bmp;
    box.bits = c->saveUnder;
    GetBitmapFromDC(HDC_SCREEN, client.left + c->x, client.top + c->y, static_cast<int>(box.w),
                    static_cast<int>(box.h), &box);
    ApplyPattern(c);
}

void DrawCaretBlock(CaretInfo* c, bool caretPixels) {
    HDC hdc = GetClientDC(c->owner);
    if (!hdc) return;
    c->bmp.bits = caretPixels ? c->caretBits : c->saveUnder;
    if (caretPixels) LoadGetYUVFromBitmap(&c->bmp);
    FillBoxWithBitmap(hdc, c->x, c->y, 0, 0, &c->bmp);
    ReleaseDC(hdc);
}

int CreateCaret(HWND hwnd, const Bitmap* bitmap, int width, int height) {
    if (!hwnd || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd))
        return 0;
    if (!hwnd->Caret) {
        const int w = bitmap ? static_cast<int>(bitmap->w) : width;
        const int h = bitmap ? static_cast<int>(bitmap->h) : (height & ~1);
        CaretInfo* c = NewCaret(hwnd, bitmap, w, h);
        if (!c) return 0;
        hwnd->Caret = c;
    }
    StartBlinking(hwnd);
    return 1;
}

int ActiveCaret(HWND hwnd) {
    if (!CaretOf(hwnd)) return 0;
    StartBlinking(hwnd);
    return 1;
}

int DestroyCaret(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c) return 0;
    hwnd->Caret = nullptr;
    FreeCaret(c);
    SendMessage(__gui_hwnd_desktop, MSG_DT_CARETSTOP, reinterpret_cast<WPARAM>(hwnd), 0);
    return 1;
}

void FreeWindowCaret(HWND hwnd) {
    CaretInfo* c = hwnd->Caret;
    if (!c) return;
    hwnd->Caret = nullptr;
    FreeCaret(c);
    SendMessage(__gui_hwnd_desktop, MSG_DT_CARETSTOP, reinterpret_cast<WPARAM>(hwnd), 0);
}

uint32_t GetCaretBlinkTime(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    return c ? static_cast<uint32_t>(c->blinkTime) : 0;
}

int SetCaretBlinkTime(HWND hwnd, unsigned int ms) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c) return 0;
    c->blinkTime = ms < kMinBlinkMs ? kMinBlinkMs : static_cast<int32_t>(std::min(ms, 0x7FFFFFFFu));
    StartBlinking(hwnd);
    return 1;
}

int ShowCaret(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c || c->shown) return 0;
    c->shown = 1;
    GetCaretBitmaps(c);
    if (!c->drawn) {
        DrawCaretBlock(c, true);
        c->drawn = 1;
    }
    return 1;
}

int HideCaret(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c || !c->shown) return 0;
    c->shown = 0;
    if (c->drawn) {
        DrawCaretBlock(c, false);
        c->drawn = 0;
    }
    return 1;
}

int SetCaretPos(HWND hwnd, int x, int y) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c) return 0;
    if (c->x == x && c->y == y) return 1;
    if (c->shown && c->drawn) DrawCaretBlock(c, false);
    c->x = x;
    c->y = y;
    if (c->shown) CaptureAndDraw(c);
    return 1;
}

int ChangeCaretSize(HWND hwnd, int width, int height) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c) return 0;
    if (width < 1 || height < 1 || width > c->createdW || height > c->createdH) return 0;
    if (static_cast<uint32_t>(width) == c->bmp.w && static_cast<uint32_t>(height) == c->bmp.h)
        return 1;
    if (c->shown && c->drawn) DrawCaretBlock(c, false);
    c->bmp.w = static_cast<uint32_t>(width);
    c->bmp.h = static_cast<uint32_t>(height);
    c->byteSize = height * static_cast<int32_t>(c->bmp.pitch);
    if (c->shown) CaptureAndDraw(c);
    return 1;
}

int GetCaretPos(HWND hwnd, Point* pt) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c || !pt) return 0;
    *pt = {c->x, c->y};
    return 1;
}

int BlinkCaret(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    if (!c || !c->shown) return 0;
    DrawCaretBlock(c, !c->drawn);
    c->drawn = !c->drawn;
    return 1;
}

// A paint draws over the caret's place: the pixels saved under a drawn caret
// go back first, and afterwards the caret is captured again over what the
// paint drew and drawn anew.
void TakeCaretAwayForPaint(HWND hwnd) {
    CaretInfo* c = CaretOf(hwnd);
    if (c && c->drawn) DrawCaretBlock(c, false);
}

void PutCaretBackAfterPaint(HWND hwnd, HDC) {
    CaretInfo* c = CaretOf(hwnd);
    if (c && c->drawn) {
        GetCaretBitmaps(c);
        DrawCaretBlock(c, true);
    }
}
