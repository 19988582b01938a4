// What the two ways of drawing a glyph share inside the font subsystem: the
// glyph's shape and kind, the 1-bit, grey, smoothing and border expansions
// (into pixels of the DC's format for a bitmap, or into table indices for a
// kept glyph's mask), where a glyph lands from the pen, and the text bitmap
// put of a glyph. Callers hold g_textOutLock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text_render.h"

// The shape of a glyph as drawn: the box without synthetic columns, whole
// scale, the bold and slant columns.
struct GlyphShape {
    int w;      // glyph box width (scaled)
    int h;      // glyph box height (scaled)
    int scale;  // 1 or the whole-number enlargement
    int bold;   // 0 or 1
    int slant;  // extra columns of the italic slant, 0 without
    int Width() const { return w + bold + slant; }
    // Row r starts this many pixels to the right.
    int Shift(int r) const { return slant ? (h - r) / 2 : 0; }
};

// The shape the logical font gives the driver's glyph on its device font.
GlyphShape ShapeOf(const LogFont* lf, const DevFont* df, const DriverGlyph& d);
// The kind of bitmap the glyph makes under the DC's choices (GLYPH_VARIANT_*).
GlyphKind KindOf(const LogFont* lf, const DriverGlyph& d, uint8_t variant);
// The DC's choices as they stand.
uint8_t GlyphVariantOf(DeviceContext* dc, const LogFont* lf);

// Expands a 1-bit glyph (rows most significant bit first, each row on a new
// byte) into `out`, one pixel of `bpp` bytes per glyph pixel: set bits give
// `on`, the rest `off`. Each bit of a scaled glyph becomes a run of `scale`
// pixels and each row repeats `scale` times; bold sets the pixel right of a
// set run; slanted rows start further right. Nothing is written past the
// shape's width.
void ExpandMonoGlyph(const uint8_t* src, const GlyphShape& s, uint8_t* out, size_t pitch, int bpp,
                     Pixel on, Pixel off);
// A driver's grey glyph (one level 0..255 a pixel) as levels[0..16].
void ExpandGreyGlyph(const uint8_t* src, int srcPitch, const GlyphShape& s, const Pixel* levels,
                     uint8_t* out, size_t pitch, int bpp);
// Smoothing of a w x h mask of 0 and 1: a set pixel is level 16; a clear one
// 3 for each set side neighbour and 1 for each set corner neighbour;
// written as table[level].
void SmoothMask(const uint8_t* mask, int w, int h, const Pixel* table, uint8_t* out, size_t pitch,
                int bpp);
// Border of a w x h mask whose glyph sits one pixel in from every edge: a
// set pixel takes table[2], a clear one touching a set side neighbour
// table[1], the rest table[0].
void BorderMask(const uint8_t* mask, int w, int h, const Pixel* table, uint8_t* out, size_t pitch,
                int bpp);

// IntersectRect inlined for the per-glyph paths.
inline bool OverlapRect(Rect* out, const Rect& a, const Rect& b) {
    *out = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return out->left < out->right && out->top < out->bottom;
}

// Where a glyph draws: its bitmap's box, the cell an opaque background
// fills, and the area the drawing covers (both, within the DC's output
// rect as the caller set it); empty when nothing is drawn.
struct GlyphPlace {
    Rect box;
    Rect cell;
    Rect area;
    bool draws;
};
// Moves the pen past the glyph and tells where it draws.
GlyphPlace PlaceGlyph(const DeviceContext* dc, const LogFont* lf, const DriverGlyph& d,
                      const GlyphShape& shape, GlyphKind kind, int ascent, int height, int* px,
                      int* py);

// How a kind of glyph meets the frame on this DC: its pixel table, the put
// mode, the colour key, the anti-aliasing format. `keyedPlain`: a plain
// 1-bit glyph that is slanted is keyed even on an opaque background.
struct GlyphLook {
    GlyphPutMode mode = GlyphPutMode::Copy;
    Pixel table[GLYPH_TABLE_SIZE] = {};
    Pixel key = 0;
    PixelFormat* alphaFormat = nullptr;
};
GlyphLook LookOf(DeviceContext* dc, GlyphKind kind, bool slanted);

// Puts a kept glyph's mask as a text bitmap at the box (through PutDCBox,
// inside the caller's drawing bracket): for frames the span loops do not
// serve.
void PutGlyphMaskBitmap(DeviceContext* dc, const GlyphMaskRef& mask, const GlyphLook& look,
                        const Rect& box);
