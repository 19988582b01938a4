// libFuzzer target: pictures of any type loaded straight into bitmaps in a
// DC's format and painted onto a DC while they decode, at their own size and
// stretched, over a 32-bit screen DC of its own. The type is the one whose
// signature the input has (else one chosen by its last byte, which also
// chooses the position and stretched size), so the readers' seed folders
// serve as they are. The image readers' own targets cover the decoding; this
// one covers the conversion and drawing of every row they hand over.
#include <cstddef>
#include <cstdint>

#include "fuzz_screen.h"
#include "gdi.h"
#include "graphics.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > INT32_MAX) return 0;
    fuzz::StartScreen();
    static const char* const kTypes[] = {"bmp", "gif", "jpg"};
    const uint8_t choice = data[size - 1];
    const int n = static_cast<int>(size);
    ReadWriteStream s;
    VURO_InitMemRW(&s, const_cast<uint8_t*>(data), n);
    const char* known = CheckBitmapType(&s);
    const char* ext = known ? known : kTypes[choice % 3];
    g_imageScreenDepth = [] { return 32; };
    fuzz::LimitPictures();

    Bitmap bitmap{};
    if (LoadBitmapFromMem(HDC_SCREEN, &bitmap, data, n, ext) == 0) {
        if (!bitmap.bits) __builtin_trap();
        FillBoxWithBitmap(HDC_SCREEN, -3, 5, 0, 0, &bitmap);
        FillBoxWithBitmap(HDC_SCREEN, 7, -2, 33, 17, &bitmap);
    } else if (bitmap.bits || (bitmap.type & BITMAP_OWN_FORMAT)) {
        __builtin_trap();  // a failed load holds nothing
    }
    UnloadBitmap(&bitmap);
    PaintImageFromMem(HDC_SCREEN, (choice >> 2) % 40 - 20, 3, data, n, ext);
    StretchPaintImageFromMem(HDC_SCREEN, 1, 1, 1 + (choice >> 4) * 21, 1 + (choice & 0x0F) * 17, data, n,
                             ext);
    return 0;
}
