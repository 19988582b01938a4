// Glyphs put straight onto a DC's frame from index masks: one byte a pixel
// naming an entry of a 17-entry pixel table (the DC's grey ramp, smoothing
// or border table, or background and text pixel), with the inked runs of
// every row listed, so that transparent text touches only its inked pixels.
// The pixel loops are chosen once per pixel format and put mode; what they
// write is what the text bitmap put through PutDCBox writes, pixel for pixel.
//
// Runs and puts happen inside the drawing bracket (see dc_box.h).
#pragma once

#include <cstdint>

#include "gdi.h"
#include "graphics.h"
#include "graphics/pixel_access.h"

inline constexpr int GLYPH_TABLE_SIZE = 17;

// An index mask: w x h indices, and for row r the runs
// runs[rowRuns[r] .. rowRuns[r + 1]) as (x, length) pairs of non-zero
// indices. `mono` says every inked index is 1.
struct GlyphMaskRef {
    int w = 0, h = 0;
    const uint8_t* index = nullptr;
    const uint32_t* rowRuns = nullptr;
    const uint16_t* runs = nullptr;
    bool mono = false;
};

// How the table's pixels meet the frame, as the text bitmap's type says:
// copied (opaque), left out where they equal the key (colour key), or
// blended by the alpha of the DC's anti-aliasing format (alpha pixels).
enum class GlyphPutMode { Copy, Keyed, Blend };

struct GlyphPainter;

// The frame a bracket draws on: the DC's surface, or the second output's
// frame while that output is current (FrameSurface in dc_box.h).
struct GlyphFrame {
    uint8_t* pixels = nullptr;
    size_t pitch = 0;
    int w = 0, h = 0;
};

// Puts one mask: the painter's loops over the rows and runs that fall in
// `limit` and the clip rectangles.
using GlyphMaskWalk = void (*)(const GlyphFrame& frame, const GlyphPainter& p,
                               const GlyphMaskRef& m, const Rect& limit, const ClipRect* clip,
                               int x, int y);

struct GlyphPainter {
    GlyphMaskWalk walk = nullptr;      // masks of indices
    GlyphMaskWalk walkMono = nullptr;  // masks of 0 and 1
    bool skip[GLYPH_TABLE_SIZE] = {};            // keyed: the entry is the key
    uint32_t value[GLYPH_TABLE_SIZE] = {};       // what is stored (blend: the colour)
    uint32_t alpha[GLYPH_TABLE_SIZE] = {};       // blend: the entry's alpha
    uint32_t channel[GLYPH_TABLE_SIZE][3] = {};  // blend channel by channel: the colour
    uint32_t alphaBits = 0;                      // or'ed into blended pixels
    gal::PackedLayout layout;                    // the frame's format
};

// Whether the span loops serve this DC's drawing now: not for raster
// operations other than copy, the other output's playback bar, or packed
// pixels (the caller puts a bitmap instead).
bool GlyphSpansServe(DeviceContext* dc);
// Chooses the loops for frames of this format and the mode; `table` holds
// the entries in the format (Blend: in `alphaFormat`), `key` the colour key
// (Keyed). False for a format and mode without loops.
bool PrepareGlyphPainter(const PixelFormat* format, GlyphPutMode mode, const Pixel* table,
                         Pixel key, const PixelFormat* alphaFormat, GlyphPainter* out);

// The frame of the DC's bracket, with its pixels ready; false when it has
// none. Inside the bracket.
bool GetGlyphFrame(DeviceContext* dc, GlyphFrame* frame);

// Puts the mask with its top-left at screen (x, y) through the DC's output
// rect, its effective clip region and the frame's edges.
inline void PaintGlyphMask(DeviceContext* dc, const GlyphFrame& frame, const GlyphPainter& p,
                           const GlyphMaskRef& m, int x, int y) {
    (m.mono ? p.walkMono : p.walk)(frame, p, m, dc->rcOutput, dc->effClip.head, x, y);
}
