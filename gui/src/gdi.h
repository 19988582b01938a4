// Drawing family: block heaps, rectangles, clip regions, device contexts,
// drawing primitives, bitmaps, icons, cursors and fixed-point maths.
//
// Each section below belongs to one module; keep additions inside their own
// section.
#pragma once

#include <cstdint>

#include "common.h"

// ---------------------------------------------------------------------------
// Block data heaps
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Clip regions
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Fixed-point maths
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Line clipping and shape generators
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Bitmap record
// ---------------------------------------------------------------------------

struct PixelFormat;  // graphics.h

// Bitmap type flags.
inline constexpr uint8_t BITMAP_RLE = 0x01;           // bits hold encoded rows
inline constexpr uint8_t BITMAP_ALPHA_PIXELS = 0x02;  // per-pixel alpha, see alphaPixelFormat
inline constexpr uint8_t BITMAP_ALPHA_VALUE = 0x04;   // alpha applies to the whole bitmap
inline constexpr uint8_t BITMAP_COLOR_KEY = 0x10;     // pixels equal to colorKey are not drawn
inline constexpr uint8_t BITMAP_OWN_FORMAT = 0x20;    // alphaPixelFormat is the bitmap's own

// A picture in the pixel format of a device context, ready to be put on a
// surface. bits belong to the bitmap once a loader or GetBoxFromSurface has
// allocated them (malloc'd; the unload call frees them with free()). An
// alphaPixelFormat with BITMAP_OWN_FORMAT is freed with the bitmap; without
// it, it is the DC surface's format and never freed here.
struct Bitmap {
    uint8_t type;
    uint8_t depth;          // bits per pixel (the DC format's)
    uint8_t bytesPerPixel;  // the DC format's
    uint8_t alpha;          // with BITMAP_ALPHA_VALUE
    uint32_t colorKey;      // with BITMAP_COLOR_KEY
    uint32_t w;
    uint32_t h;
    uint32_t pitch;         // bytes per row
    uint8_t* bits;          // rows, top row first
    PixelFormat* alphaPixelFormat;
};

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------
