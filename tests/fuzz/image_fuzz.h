// Runs one fuzz input through an image reader the way the window system reads
// a picture from a removable device: the signature check over every type, a
// line-by-line load with a callback that reads each row, and a whole-picture
// load, over a memory stream. Odd-sized inputs are read for an 8-bit screen,
// so the JPEG reader's quantisation to the screen palette is covered too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/image_types.h"
#include "graphics.h"

namespace fuzz {

// Pictures above this size only cost the fuzzer memory and time. It is the
// readers' own size limit, lowered: a small input that declares a bigger
// picture still runs, through the refusal.
constexpr uint64_t kMaxPictureBytes = 1u << 20;

inline void LimitPictures() {
    static const bool set = (SetImageSizeLimit(kMaxPictureBytes), true);
    (void)set;
}

inline int PaletteScreenDepth() { return 8; }
inline int DeepScreenDepth() { return 32; }

inline int ColourCubePalette(RGBEntry* colours, int count) {
    for (int i = 0; i < count; ++i) {
        colours[i] = RGBEntry{static_cast<uint8_t>((i >> 5) * 255 / 7),
                              static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7),
                              static_cast<uint8_t>((i & 3) * 255 / 3), 0};
    }
    return count;
}

// Reads the first and the last byte of the row: it is one block, so its ends
// show the sanitizer what reading every pixel would, at a fraction of the
// cost under coverage tracing.
inline void ReadRow(void* context, MyBitmap* bmp, int y) {
    auto* sum = static_cast<uint32_t*>(context);
    if (y < 0 || static_cast<uint32_t>(y) >= bmp->h) __builtin_trap();
    if (bmp->pitch > 0) *sum += bmp->bits[0] + bmp->bits[bmp->pitch - 1];
}

inline int FuzzImage(const uint8_t* data, size_t size, const char* ext) {
    if (size > INT32_MAX) return 0;
    const int n = static_cast<int>(size);
    uint8_t* bytes = const_cast<uint8_t*>(data);
    g_imageScreenDepth = (size & 1) ? PaletteScreenDepth : DeepScreenDepth;
    g_imageScreenPalette = ColourCubePalette;
    LimitPictures();

    ReadWriteStream s;
    VURO_InitMemRW(&s, bytes, n);
    CheckBitmapType(&s);

    RGBEntry pal[256];
    MyBitmap bmp{};
    VURO_InitMemRW(&s, bytes, n);
    if (ImageLoadHandle* handle = InitMyBitmapSL(&s, ext, &bmp, pal)) {
        uint32_t sum = 0;
        LoadMyBitmapSL(&s, handle, &bmp, ReadRow, &sum);
        CleanupMyBitmapSL(&bmp, handle);
    }

    MyBitmap whole{};
    VURO_InitMemRW(&s, bytes, n);
    LoadMyBitmapEx(&whole, pal, &s, ext);
    UnloadMyBitmap(&whole);
    return 0;
}

}  // namespace fuzz
