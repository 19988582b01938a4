// One glyph into pixels as a bitmap: the driver's answer, the shared text
// bitmap buffer (and its scratch twin for the smoothing and border passes)
// in the DC's pixel format, the 1-bit expansions with synthetic bold, slant
// and whole-number scaling, grey glyphs, smoothing, the one-pixel border and
// the flips, where the glyph lands from the pen, then the box put through
// the DC's clip region. Kept glyphs (glyph_line.cpp) use the same
// expansions for their masks, and the bitmap put where the span loops do
// not serve the frame.
//
// The buffers only grow and are shared by every DC: callers hold
// g_textOutLock while a glyph is built and put.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "drawing/dc_box.h"
#include "graphics.h"
#include "graphics/pixel_access.h"
#include "glyph_bitmap.h"
#include "process_end.h"
#include "text_render.h"

namespace {

// Working storage behind the single Bitmap that PrepareTextBitmapBuffer hands out. A plain or grey
// glyph is expanded straight into bits; the smoothing and border passes read a one-byte mask from
// bits and write pixels to scratch, because each output pixel needs mask neighbours that an
// in-place pass would already have overwritten.
struct TextBitmapBuffer {
    Bitmap bitmap{};
    std::vector<uint8_t> bits;     // the glyph's pixels, or the 1-byte mask
    std::vector<uint8_t> scratch;  // converted pixels of the mask passes
    std::vector<uint8_t> row;      // one row for the flips
};

TextBitmapBuffer& g_text = NeverDestroyed<TextBitmapBuffer>();

// Grows a buffer to `size` rounded up to 32 bytes; false without memory.
bool Grow(std::vector<uint8_t>& v, size_t size) {
    // A large enough buffer is kept as it is, old contents included, so callers must write or
    // clear what they read. Growing may move the storage, so a pointer taken from data() before
    // the call must not be used after it.
    if (v.size() >= size) return true;
    try {
        // Rounding example: 33 gives (33 + 31) & ~31 = 64, while 32 stays 32.
        v.resize((size + 31) & ~size_t{31});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

using gal::StorePixel;

inline void FillRow(uint8_t* row, int bpp, int n, Pixel v) {
    if (bpp == 4) {
        auto* p = reinterpret_cast<uint8_t*>(row);
        for (int i = 0; i < n; ++i, p += 4) std::memcpy(p, &v, 4);
        return;
    }
    if (bpp == 1) {
        std::memset(row, static_cast<int>(v & 0xFF), static_cast<size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) StorePixel(row + static_cast<size_t>(i) * bpp, bpp, v);
}

// Pixels outside the grid read as clear, so the neighbour passes can ask for x - 1 or y + 1 on the
// edge rows and columns without tests of their own.
inline int MaskAt(const uint8_t* mask, int w, int h, int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h ? mask[static_cast<size_t>(y) * w + x] : 0;
}

// Halving the int range keeps later arithmetic representable: even the widest difference of two
// clamped values, 1073741823 - (-1073741824), is 2147483647 and still fits an int. Sums are formed
// in 64 bits before they come here.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

Rect BoxRect(int x, int y, int w, int h) { return {x, y, Clamp(int64_t{x} + w), Clamp(int64_t{y} + h)}; }

Rect Union(const Rect& a, const Rect& b) {
    // An empty rectangle must not take part in the min and max, or its position alone would
    // stretch the result. With both empty, b comes back, which is empty too.
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Fills the text bitmap for the driver's glyph; false when there is nothing
// to put.
bool BuildGlyphBitmap(DeviceContext* dc, const DriverGlyph& d, GlyphKind kind, const GlyphShape& s,
                      Bitmap** out) {
    const int bpp = dc->surface->format->bytesPerPixel;
    const bool transparent = dc->attrs[DC_ATTR_BK_MODE] == BM_TRANSPARENT;
    const int width = s.Width();
    Bitmap* bmp = PrepareTextBitmapBuffer(dc, width, s.h);
    if (!bmp || !d.bits) return false;
    const size_t pitch = bmp->pitch;
    switch (kind) {
    case GlyphKind::Grey: {
        ExpandGreyGlyph(d.bits, d.pitch, s, dc->textBlend, bmp->bits, pitch, bpp);
        if (transparent) {
            // Alpha pixels are used for a plain copy when the DC has an alpha format. With another
            // raster operation, or no such format, the glyph is keyed on level 0 instead, so its
            // background pixels are skipped.
            PixelFormat* alpha = dc->rop == RASTER_COPY ? GetDCAlphaFormat(dc) : nullptr;
            if (alpha) {
                bmp->type = BITMAP_ALPHA_PIXELS;
                bmp->alphaPixelFormat = alpha;
            } else {
                bmp->type = BITMAP_COLOR_KEY;
                bmp->colorKey = dc->textBlend[0];
            }
        }
        break;
    }
    case GlyphKind::Smooth: {
        // The mask is packed at width bytes a row, not at the bitmap's pitch, since SmoothMask
        // steps its input by w. Set pixels are stored as 1 because the pass adds them up as
        // weights.
        ExpandMonoGlyph(d.bits, s, g_text.bits.data(), static_cast<size_t>(width), 1, 1, 0);
        // bits was already grown to hold this box in the DC's pixel format, so matching its size
        // gives scratch room for the converted rows at the same pitch.
        if (!Grow(g_text.scratch, g_text.bits.size())) return false;
        SmoothMask(g_text.bits.data(), width, s.h, dc->glyphStyle, g_text.scratch.data(), pitch, bpp);
        bmp->bits = g_text.scratch.data();
        bmp->type = BITMAP_ALPHA_PIXELS;
        bmp->alphaPixelFormat = GetDCAlphaFormat(dc);
        break;
    }
    case GlyphKind::Border: {
        // Room for the border on every side: the box grows by one pixel.
        bmp = PrepareTextBitmapBuffer(dc, width + 2, s.h + 2);
        if (!bmp) return false;
        const int mw = width + 2, mh = s.h + 2;
        // ExpandMonoGlyph fills just the inner glyph area, so the one-pixel ring around it would
        // otherwise keep bytes of an earlier glyph and produce false border pixels.
        std::memset(g_text.bits.data(), 0, static_cast<size_t>(mw) * mh);
        // The offset mw + 1 skips one row and one column. For a glyph 8 wide, mw is 10 and the
        // first pixel lands at byte 11, which is row 1, column 1.
        ExpandMonoGlyph(d.bits, s, g_text.bits.data() + mw + 1, static_cast<size_t>(mw), 1, 1, 0);
        if (!Grow(g_text.scratch, g_text.bits.size())) return false;
        BorderMask(g_text.bits.data(), mw, mh, dc->glyphStyle, g_text.scratch.data(), bmp->pitch,
                   bpp);
        bmp->bits = g_text.scratch.data();
        bmp->type = BITMAP_COLOR_KEY;
        bmp->colorKey = dc->glyphStyle[0];
        break;
    }
    case GlyphKind::Plain: {
        Pixel text = dc->attrs[DC_ATTR_TEXT_COLOR];
        Pixel bk = dc->attrs[DC_ATTR_BK_COLOR];
        // A slanted glyph is keyed even on an opaque background: FillCell has already painted the
        // cell, and the off pixels around the leaning strokes must not be painted as well. If key
        // and text were equal the whole glyph would be skipped, hence the flipped low bit: colour
        // 6 for both gives key 7.
        const bool keyed = transparent || s.slant;
        if (keyed && bk == text) bk ^= 1;  // the key must never be the text
        ExpandMonoGlyph(d.bits, s, bmp->bits, pitch, bpp, text, bk);
        if (keyed) {
            bmp->type = BITMAP_COLOR_KEY;
            bmp->colorKey = bk;
        }
        break;
    }
    }
    *out = bmp;
    return true;
}

void FillCell(DeviceContext* dc, const Rect& cell) {
    if (dc->attrs[DC_ATTR_BK_MODE] == BM_TRANSPARENT || cell.left >= cell.right ||
        cell.top >= cell.bottom)
        return;
    dc->curPixel = dc->attrs[DC_ATTR_BK_COLOR];
    const SurfaceRect c{cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top};
    FillDCBox(dc, &c);
}

// Inside the drawing bracket: the opaque cell, then the glyph's bitmap,
// flipped as the style asks, at the box.
void PaintGlyph(DeviceContext* dc, uint32_t style, const DriverGlyph& d, GlyphKind kind,
                const GlyphShape& shape, const Rect& cell, const Rect& box) {
    // The cell is filled before any test on the bitmap, so a glyph with no pixels, such as a
    // blank, still gets its opaque background.
    FillCell(dc, cell);
    Bitmap* bmp = nullptr;
    if (shape.Width() <= 0 || shape.h <= 0 || !BuildGlyphBitmap(dc, d, kind, shape, &bmp)) return;
    // A flip needs one spare row of pitch bytes. Without memory for it the glyph is left out,
    // though the cell stays filled.
    if ((style & (FS_FLIP_HORZ | FS_FLIP_VERT)) && !Grow(g_text.row, bmp->pitch)) return;
    if (style & FS_FLIP_HORZ) FlipBitmapHorz(bmp, g_text.row.data());
    if (style & FS_FLIP_VERT) FlipBitmapVert(bmp, g_text.row.data());
    dc->skipPixel = bmp->colorKey;
    // The size comes from the bitmap, which for a border is two pixels larger each way than the
    // shape; PlaceGlyph has grown the box to match.
    const SurfaceRect at{box.left, box.top, static_cast<int>(bmp->w), static_cast<int>(bmp->h)};
    PutDCBox(dc, &at, bmp);
}

// The mask's pixels through the table, Bpp bytes each.
template <int Bpp>
void ExpandMaskRows(const GlyphMaskRef& m, const Pixel* table, uint8_t* out, size_t pitch) {
    for (int r = 0; r < m.h; ++r) {
        const uint8_t* index = m.index + static_cast<size_t>(r) * m.w;
        uint8_t* row = out + static_cast<size_t>(r) * pitch;
        for (int x = 0; x < m.w; ++x) gal::Store<Bpp>(row + static_cast<size_t>(x) * Bpp, table[index[x]]);
    }
}

}  // namespace

void ExpandMonoGlyph(const uint8_t* src, const GlyphShape& s, uint8_t* out, size_t pitch, int bpp,
                     Pixel on, Pixel off) {
    const int n = s.scale;
    // s.w and s.h are sizes after scaling, so the source is found by dividing. With w = 20 and
    // scale 2 the source has 10 pixels a row in (10 + 7) / 8 = 2 bytes, and output rows 6 and 7
    // both read source row 3. The scale must be at least 1, which ShapeOf ensures.
    const int srcW = s.w / n;
    const int srcPitch = (srcW + 7) / 8;
    const int width = s.Width();
    for (int r = 0; r < s.h; ++r) {
        uint8_t* row = out + static_cast<size_t>(r) * pitch;
        FillRow(row, bpp, width, off);
        const uint8_t* bits = src + static_cast<size_t>(r / n) * srcPitch;
        const int shift = s.Shift(r);
        for (int i = 0; i < srcW; ++i) {
            // The leftmost pixel is the high bit: i = 10 tests byte 1 with 0x80 >> 2 = 0x20.
            if (!(bits[i >> 3] & (0x80 >> (i & 7)))) continue;
            const int x0 = shift + i * n;
            // Synthetic bold widens each set pixel to the right. With scale 2, bold 1 and no
            // shift, source pixel 3 covers columns 6, 7 and 8. Overlap with the next pixel does no
            // harm as both store the same value, and the cap at width keeps the last one inside
            // the row.
            const int x1 = std::min(x0 + n + s.bold, width);
            for (int x = x0; x < x1; ++x) StorePixel(row + static_cast<size_t>(x) * bpp, bpp, on);
        }
    }
}

void ExpandGreyGlyph(const uint8_t* src, int srcPitch, const GlyphShape& s, const Pixel* levels,
                     uint8_t* out, size_t pitch, int bpp) {
    const int n = s.scale;
    const int srcW = s.w / n;
    const int width = s.Width();
    for (int r = 0; r < s.h; ++r) {
        uint8_t* row = out + static_cast<size_t>(r) * pitch;
        FillRow(row, bpp, width, levels[0]);
        const uint8_t* grey = src + static_cast<size_t>(r / n) * srcPitch;
        const int shift = s.Shift(r);
        Pixel last = levels[0];
        int x = shift;
        for (int i = 0; i < srcW && x < width; ++i) {
            const int v = grey[i];
            // Grey bytes pick one of 17 levels: 128 gives 128 / 16 = 8 and 254 gives 15, while 255
            // alone reaches 16. The levels table must therefore have at least 17 entries.
            last = levels[v == 255 ? 16 : v / 16];
            for (int k = 0; k < n && x < width; ++k, ++x)
                StorePixel(row + static_cast<size_t>(x) * bpp, bpp, last);
        }
        // The bold column repeats the pixel before it.
        if (s.bold && x < width) StorePixel(row + static_cast<size_t>(x) * bpp, bpp, last);
    }
}

void SmoothMask(const uint8_t* mask, int w, int h, const Pixel* table, uint8_t* out, size_t pitch,
                int bpp) {
    for (int y = 0; y < h; ++y) {
        uint8_t* row = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            // A set pixel takes the top level. A clear one scores 3 for each set side neighbour
            // and 1 for each set corner, so one side and two corners give 3 + 2 = 5, and all eight
            // give 4 * 3 + 4 = 16. The sum cannot pass 16, provided the mask holds just 0 and 1.
            int level = 16;
            if (!mask[static_cast<size_t>(y) * w + x]) {
                level = 3 * (MaskAt(mask, w, h, x - 1, y) + MaskAt(mask, w, h, x + 1, y) +
                             MaskAt(mask, w, h, x, y - 1) + MaskAt(mask, w, h, x, y + 1)) +
                        MaskAt(mask, w, h, x - 1, y - 1) + MaskAt(mask, w, h, x + 1, y - 1) +
                        MaskAt(mask, w, h, x - 1, y + 1) + MaskAt(mask, w, h, x + 1, y + 1);
            }
            StorePixel(row + static_cast<size_t>(x) * bpp, bpp, table[level]);
        }
    }
}

// Border: the mask sits one pixel in from every edge of a w x h grid; a set
// pixel takes entry 2, a clear one touching a set side neighbour entry 1,
// the rest entry 0 (the key).
void BorderMask(const uint8_t* mask, int w, int h, const Pixel* table, uint8_t* out, size_t pitch,
                int bpp) {
    for (int y = 0; y < h; ++y) {
        uint8_t* row = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            int entry = 2;
            if (!mask[static_cast<size_t>(y) * w + x]) {
                // Corners are not looked at: a lone set pixel gets four border pixels, not eight.
                const bool edge = MaskAt(mask, w, h, x - 1, y) || MaskAt(mask, w, h, x + 1, y) ||
                                  MaskAt(mask, w, h, x, y - 1) || MaskAt(mask, w, h, x, y + 1);
                entry = edge ? 1 : 0;
            }
            StorePixel(row + static_cast<size_t>(x) * bpp, bpp, table[entry]);
        }
    }
}

GlyphShape ShapeOf(const LogFont* lf, const DevFont* df, const DriverGlyph& d) {
    GlyphShape shape{d.w, d.h, d.scale > 1 ? d.scale : 1, 0, 0};
    // Bold and slant are made up here when the logical font asks for them and the device font does
    // not already have them; otherwise the style would be applied twice. The slant is about half
    // the height: 16 rows give (16 - 1) / 2 = 7 pixels.
    if ((lf->style & FS_WEIGHT_BOLD) && !(df->style & FS_WEIGHT_BOLD)) shape.bold = 1;
    if ((lf->style & FS_SLANT_ITALIC) && !(df->style & FS_SLANT_ITALIC) && d.h > 0)
        shape.slant = (d.h - 1) / 2;
    return shape;
}

GlyphKind KindOf(const LogFont* lf, const DriverGlyph& d, uint8_t variant) {
    // The driver's own grey glyph wins over everything. A book weight font whose driver gave a
    // 1-bit glyph falls back to smoothing, and to plain when the variant does not allow it.
    if (d.grey) return GlyphKind::Grey;
    if ((lf->style & FS_WEIGHT_BOOK) && (variant & GLYPH_VARIANT_SMOOTH)) return GlyphKind::Smooth;
    if ((lf->style & FS_WEIGHT_LIGHT) && (variant & GLYPH_VARIANT_BORDER)) return GlyphKind::Border;
    return GlyphKind::Plain;
}

uint8_t GlyphVariantOf(DeviceContext* dc, const LogFont* lf) {
    uint8_t variant = 0;
    // Smoothing produces alpha pixels, so it needs an alpha format in the DC; a border in the
    // text's own colour would merge with the strokes, so equal colours rule it out.
    if ((lf->style & FS_WEIGHT_BOOK) && GetDCAlphaFormat(dc)) variant |= GLYPH_VARIANT_SMOOTH;
    if ((lf->style & FS_WEIGHT_LIGHT) && dc->attrs[DC_ATTR_BK_COLOR] != dc->attrs[DC_ATTR_TEXT_COLOR])
        variant |= GLYPH_VARIANT_BORDER;
    return variant;
}

DriverGlyph AskDriver(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int penX,
                      int penY, int height, int ascent, bool wantGrey) {
    const FontOps* ops = df->font_ops;
    DriverGlyph g{};
    if (ops->get_char_bbox) {
        // The driver adjusts the pen position it is given, and subtracting the pen again leaves
        // offsets that do not depend on where the glyph is drawn.
        int bx = penX, by = penY;
        ops->get_char_bbox(lf, df, mchar, len, &bx, &by, &g.w, &g.h);
        g.dx = bx - penX;
        g.dy = by - penY;
    } else {
        // Without a box call the glyph is taken as a full line cell: the font's height, starting
        // one ascent above the pen.
        g.w = ops->get_char_width(lf, df, mchar, len);
        g.h = height;
        g.dy = -ascent;
    }
    // Set before the calls that can change it, so a driver that leaves the scale alone means
    // unscaled.
    g.scale = 1;
    if (wantGrey && ops->get_char_pixmap) {
        g.bits = ops->get_char_pixmap(lf, df, mchar, len, &g.pitch, &g.scale);
        g.grey = g.bits != nullptr;
    }
    // Also reached when grey was wanted but the driver returned no pixmap, so the 1-bit glyph is
    // the fallback.
    if (!g.grey) g.bits = ops->get_char_bitmap(lf, df, mchar, len, &g.scale);
    if (ops->get_char_advance) {
        int ax = penX, ay = penY;
        ops->get_char_advance(lf, df, mchar, len, &ax, &ay);
        g.ax = ax - penX;
        g.ay = ay - penY;
        g.advanced = true;
    } else {
        g.ax = g.w;
    }
    return g;
}

GlyphPlace PlaceGlyph(const DeviceContext* dc, const LogFont* lf, const DriverGlyph& d,
                      const GlyphShape& shape, GlyphKind kind, int ascent, int height, int* px,
                      int* py) {
    const int penX = *px, penY = *py;
    const int bx = Clamp(int64_t{penX} + d.dx), by = Clamp(int64_t{penY} + d.dy);
    GlyphPlace place{};
    // The pen moves, and the cell it covers is the glyph box or, on an
    // opaque background, the advance from the ascent down over the height.
    place.cell = BoxRect(bx, by, d.w, d.h);
    *px = Clamp(int64_t{penX} + d.ax + shape.bold);
    // The pen has already moved sideways by the advance plus the bold column. When the driver
    // reports an advance that stays on the line, an opaque cell spans old to new pen; min and max
    // keep it the right way round for an advance to the left.
    if (d.advanced) {
        *py = Clamp(int64_t{penY} + d.ay);
        if (dc->attrs[DC_ATTR_BK_MODE] != BM_TRANSPARENT && *py == penY)
            place.cell = {std::min(penX, *px), penY - ascent, std::max(penX, *px),
                          Clamp(int64_t{penY} - ascent + height)};
    }
    // Nothing to paint, but the pen has moved by now, so the following glyph is still placed
    // correctly.
    if (shape.Width() <= 0 && place.cell.left >= place.cell.right) return place;

    // Where the bitmap goes: the box, grown for a border, moved for a
    // vertical flip so that the mirrored glyph hangs below the base line.
    // Both are known before the drawing starts, so the area the bracket
    // locks and shows covers them.
    Rect box = BoxRect(bx, by, shape.Width(), d.h);
    if (kind == GlyphKind::Border) box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    if (lf->style & FS_FLIP_VERT) {
        // Example: pen at 100, box top at 88, height 16, ascent 12. Mirroring about the base line
        // would put the top at 96; taking off half the ascent, 6, gives 90, so down is 24 - 16 - 6
        // = 2. The cell itself is not moved.
        const int down = 2 * (penY - by) - d.h - ascent / 2;
        box.top = Clamp(int64_t{box.top} + down);
        box.bottom = Clamp(int64_t{box.bottom} + down);
    }
    place.box = box;
    place.area = Union(box, place.cell);
    // The area is cut down to the DC's output rectangle in place, and the result decides whether
    // DrawGlyph paints at all.
    place.draws = OverlapRect(&place.area, place.area, dc->rcOutput);
    return place;
}

// Makes the same choices as BuildGlyphBitmap, but as a table, mode and key for a kept mask. The
// two must change together, or a kept glyph would look different from one drawn directly.
GlyphLook LookOf(DeviceContext* dc, GlyphKind kind, bool slanted) {
    GlyphLook look;
    const bool transparent = dc->attrs[DC_ATTR_BK_MODE] == BM_TRANSPARENT;
    switch (kind) {
    case GlyphKind::Grey:
        std::copy_n(dc->textBlend, GLYPH_TABLE_SIZE, look.table);
        if (!transparent) break;
        look.alphaFormat = dc->rop == RASTER_COPY ? GetDCAlphaFormat(dc) : nullptr;
        look.mode = look.alphaFormat ? GlyphPutMode::Blend : GlyphPutMode::Keyed;
        look.key = dc->textBlend[0];
        break;
    case GlyphKind::Smooth:
        std::copy_n(dc->glyphStyle, GLYPH_TABLE_SIZE, look.table);
        look.mode = GlyphPutMode::Blend;
        look.alphaFormat = GetDCAlphaFormat(dc);
        break;
    case GlyphKind::Border:
        std::copy_n(dc->glyphStyle, GLYPH_TABLE_SIZE, look.table);
        look.mode = GlyphPutMode::Keyed;
        look.key = dc->glyphStyle[0];
        break;
    case GlyphKind::Plain: {
        const Pixel text = dc->attrs[DC_ATTR_TEXT_COLOR];
        Pixel bk = dc->attrs[DC_ATTR_BK_COLOR];
        const bool keyed = transparent || slanted;
        if (keyed && bk == text) bk ^= 1;  // the key must never be the text
        // A plain mask holds 0 for off and 1 for on, so two entries are enough.
        look.table[0] = bk;
        look.table[1] = text;
        look.mode = keyed ? GlyphPutMode::Keyed : GlyphPutMode::Copy;
        look.key = bk;
        break;
    }
    }
    return look;
}

void PutGlyphMaskBitmap(DeviceContext* dc, const GlyphMaskRef& mask, const GlyphLook& look,
                        const Rect& box) {
    // Each mask byte indexes look.table directly in ExpandMaskRows, so its values must stay below
    // the table's size.
    Bitmap* bmp = PrepareTextBitmapBuffer(dc, mask.w, mask.h);
    if (!bmp || mask.w <= 0 || mask.h <= 0) return;
    switch (bmp->bytesPerPixel) {
    case 1: ExpandMaskRows<1>(mask, look.table, bmp->bits, bmp->pitch); break;
    case 2: ExpandMaskRows<2>(mask, look.table, bmp->bits, bmp->pitch); break;
    case 3: ExpandMaskRows<3>(mask, look.table, bmp->bits, bmp->pitch); break;
    case 4: ExpandMaskRows<4>(mask, look.table, bmp->bits, bmp->pitch); break;
    default: return;
    }
    if (look.mode == GlyphPutMode::Keyed) {
        bmp->type = BITMAP_COLOR_KEY;
        bmp->colorKey = look.key;
    } else if (look.mode == GlyphPutMode::Blend) {
        bmp->type = BITMAP_ALPHA_PIXELS;
        bmp->alphaPixelFormat = look.alphaFormat;
    }
    dc->skipPixel = bmp->colorKey;
    const SurfaceRect at{box.left, box.top, mask.w, mask.h};
    PutDCBox(dc, &at, bmp);
}

Bitmap* PrepareTextBitmapBuffer(DeviceContext* dc, int w, int h) {
    if (w < 0 || h < 0) return nullptr;
    uint32_t pitch = 0;
    // The box is measured larger than asked, so pitch belongs to w + 2 pixels; rows must be
    // stepped by b.pitch and not by w times the pixel size.
    const uint32_t size = GetSurfaceBoxSize(dc->surface, w + 2, h + 3, &pitch);
    if (size == 0 || !Grow(g_text.bits, size)) return nullptr;
    const PixelFormat* f = dc->surface->format;
    Bitmap& b = g_text.bitmap;
    // The same Bitmap is returned on every successful call, so a later call overwrites an earlier
    // result. Resetting it drops the type, key and alpha format of the previous glyph; the pixels
    // are not cleared.
    b = Bitmap{};
    b.depth = f->bitsPerPixel;
    b.bytesPerPixel = f->bytesPerPixel;
    b.w = static_cast<uint32_t>(w);
    b.h = static_cast<uint32_t>(h);
    b.pitch = pitch;
    b.bits = g_text.bits.data();
    return &b;
}

void FreeTextBitmapBuffer() {
    // Takes the lock itself, unlike the building functions, whose callers hold it, and releases it
    // before flushing the cache. Text can still be drawn afterwards, as the next prepare grows the
    // buffers again.
    pthread_mutex_lock(&g_textOutLock);
    g_text = TextBitmapBuffer{};
    pthread_mutex_unlock(&g_textOutLock);
    FlushGlyphCache(true);
}

void DrawGlyph(DeviceContext* dc, LogFont* lf, DevFont* df, int* px, int* py, int height,
               int ascent, const unsigned char* mchar, int len) {
    const DriverGlyph d = AskDriver(lf, df, mchar, len, *px, *py, height, ascent,
                                    (lf->style & FS_WEIGHT_BOOK) != 0);
    const GlyphShape shape = ShapeOf(lf, df, d);
    const GlyphKind kind = KindOf(lf, d, GlyphVariantOf(dc, lf));
    // The kind has to be settled first because a border enlarges the box. The pen is advanced
    // here, before the test below, so glyphs outside the output area still move it.
    const GlyphPlace place = PlaceGlyph(dc, lf, d, shape, kind, ascent, height, px, py);
    if (!place.draws) return;
    const Rect saved = dc->rcOutput;
    // Narrowed for the drawing bracket to what this glyph touches, and put back on both paths,
    // whether or not the bracket could be entered.
    dc->rcOutput = place.area;
    dc->step = 1;
    dc->curClipRect = nullptr;
    if (EnterDCDrawing(dc) == 0) {
        PaintGlyph(dc, lf->style, d, kind, shape, place.cell, place.box);
        LeaveDCDrawing(dc);
    }
    dc->rcOutput = saved;
}
