// The row expanders of the bitmap loaders: indexed rows through a table of
// pixel values mapped once per picture, colour rows packed with the DC
// format's shifts (the colour mapping's own rule, without a call per pixel
// on packed formats). No state, no locks.
#include "bitmap_expand.h"

#include <cstring>

#include "bitmap_pixel.h"
#include "graphics/pixel_vector.h"

// Stands in for the palette of a 4-bit picture that brings none. MapIndices reads an entry for
// each possible 4-bit index, so the table must keep all sixteen, in index order.
const RGBEntry g_defaultPalette16[16] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0}, {255, 255, 255, 0},
};

namespace {

// NULL for a handle that names no live DC: nothing is expanded.
const PixelFormat* FormatOf(HDC hdc) {
    // The format is borrowed from the DC's surface, not copied, so the callers fetch it anew for
    // each image and keep it no longer than the call.
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? dc->surface->format : nullptr;
}

// Only the source side is turned over: the row loops always fill the destination from its first
// row on. With MYBMP_ROWS_UP and h = 4, y = 0 reads stored row 3 and y = 3 reads row 0. y must
// stay below h, or the unsigned subtraction wraps.
const uint8_t* SourceRow(const uint8_t* src, uint32_t srcPitch, uint32_t y, uint32_t h,
                         uint32_t flags) {
    const uint32_t row = (flags & MYBMP_ROWS_UP) ? h - 1 - y : y;
    // Widened before the multiplication, because a row number times a pitch can pass 32 bits:
    // 70000 * 70000 is already 4.9 billion.
    return src + static_cast<size_t>(row) * srcPitch;
}

// The row loops take the returned pointer as the place of the next pixel, so the result must be
// assigned back to the write position.
template <int Bpp>
inline uint8_t* Store(uint8_t* p, uint32_t v) {
    return WritePixelBytes(p, Bpp, v);
}

// Rows of `bits`-bit indices through the table.
template <int Bpp, int Bits>
void IndexedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                 uint32_t w, uint32_t h, uint32_t flags, const Pixel* table) {
    // Both row starts are worked out afresh from y, so padding at the end of a row is skipped on
    // either side and the two pitches need not agree.
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* s = SourceRow(src, srcPitch, y, h, flags);
        uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t index;
            if constexpr (Bits == 8) {
                index = s[x];
            } else if constexpr (Bits == 4) {
                // The high half of a byte is the left pixel: 0xA3 gives index 10 at an even x and
                // 3 at the odd x after it.
                index = (s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
            } else {
                // The top bit of a byte is its leftmost pixel: x = 10 reads byte 1 shifted right
                // by 5, which is its third bit from the top.
                index = (s[x >> 3] >> (7 - (x & 7))) & 1;
            }
            // The index is not checked against the table, so the table needs an entry for each
            // value that Bits bits can hold: 2, 16 or 256.
            d = Store<Bpp>(d, table[index]);
        }
    }
}

// Turns the run-time pixel size into a template argument once per image, so the choice is not
// repeated for each pixel. A size outside 1 to 4 writes nothing.
template <int Bits>
void IndexedRowsAnySize(int bpp, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                        uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                        const Pixel* table) {
    switch (bpp) {
    case 1: IndexedRows<1, Bits>(dst, dstPitch, src, srcPitch, w, h, flags, table); break;
    case 2: IndexedRows<2, Bits>(dst, dstPitch, src, srcPitch, w, h, flags, table); break;
    case 3: IndexedRows<3, Bits>(dst, dstPitch, src, srcPitch, w, h, flags, table); break;
    case 4: IndexedRows<4, Bits>(dst, dstPitch, src, srcPitch, w, h, flags, table); break;
    default: break;
    }
}

// A depth other than 1 or 4 is read as 8 bits, so callers must rule out the rest first. The table
// holds finished pixel values of the destination format, not colours.
void ExpandIndexed(int depth, const PixelFormat* f, uint8_t* dst, uint32_t dstPitch,
                   const uint8_t* src, uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                   const Pixel* table) {
    const int bpp = f->bytesPerPixel;
    if (depth == 1)
        IndexedRowsAnySize<1>(bpp, dst, dstPitch, src, srcPitch, w, h, flags, table);
    else if (depth == 4)
        IndexedRowsAnySize<4>(bpp, dst, dstPitch, src, srcPitch, w, h, flags, table);
    else
        IndexedRowsAnySize<8>(bpp, dst, dstPitch, src, srcPitch, w, h, flags, table);
}

// Stretches 0..max to 0..255, rounding down: 3 of 7 gives 765 / 7 = 109, while max itself gives
// exactly 255. max must not be zero.
uint8_t Scale(uint32_t field, uint32_t max) { return static_cast<uint8_t>(field * 255 / max); }

// The pixel values of the indices of a 4 or 8-bit picture.
void MapIndices(const PixelFormat* f, int depth, const RGBEntry* palette, Pixel* out) {
    // 16 or 256 entries are written to out, and as many are read from a given palette even when
    // the picture uses fewer of them, so both must be that long.
    const int n = 1 << depth;
    for (int i = 0; i < n; ++i) {
        if (palette) {
            out[i] = MapRGBToPixel(f, palette[i].r, palette[i].g, palette[i].b);
        } else if (depth == 4) {
            const RGBEntry& c = g_defaultPalette16[i];
            out[i] = MapRGBToPixel(f, c.r, c.g, c.b);
        } else if (f->bytesPerPixel == 1) {
            // On a one-byte destination the index of an 8-bit picture without a palette is itself
            // the pixel value; no colour is looked up.
            out[i] = static_cast<Pixel>(i);
        } else {
            const uint32_t v = static_cast<uint32_t>(i);
            // Without a palette the index is split as three bits of red, three of green and two of
            // blue. 0xB5 is 101 101 01: red and green are 5 of 7, so 182, and blue is 1 of 3, so
            // 85.
            out[i] = MapRGBToPixel(f, Scale(v >> 5, 7), Scale((v >> 2) & 7, 7), Scale(v & 3, 3));
        }
    }
}

// MapRGBToPixel's rule for packed formats, with the fields read once.
class ColourPacker {
public:
    explicit ColourPacker(const PixelFormat* f)
        : f_(f),
          packed_(f->palette == nullptr),
          rl_(f->rLoss), gl_(f->gLoss), bl_(f->bLoss),
          rs_(f->rShift), gs_(f->gShift), bs_(f->bShift),
          a_(f->aMask) {}
    Pixel operator()(uint8_t r, uint8_t g, uint8_t b) const {
        // A format with a palette has no bit fields to pack into, so each of its pixels goes
        // through the full mapping.
        if (!packed_) return MapRGBToPixel(f_, r, g, b);
        // The loss drops the low bits the field has no room for, then the shift puts the rest in
        // place. With losses 3, 2, 3 and shifts 11, 5, 0 the colour (255, 128, 0) becomes 0xF800 |
        // 0x0400 = 0xFC00, before the alpha bits.
        return (static_cast<Pixel>(r >> rl_) << rs_) | (static_cast<Pixel>(g >> gl_) << gs_) |
               (static_cast<Pixel>(b >> bl_) << bs_) | a_;
    }

private:
    // Borrowed: the format must outlive the packer.
    const PixelFormat* f_;
    bool packed_;
    uint8_t rl_, gl_, bl_, rs_, gs_, bs_;
    // Set in full in each packed pixel, so a colour without alpha of its own comes out opaque
    // where the format has alpha bits.
    uint32_t a_;
};

// The packer comes by value: stores through byte pointers may alias a
// referenced one and would reload its fields for every pixel.
template <int Bpp, int SrcBytes, bool Bgr, bool Alpha>
void ColourRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                uint32_t w, uint32_t h, uint32_t flags, const ColourPacker pack,
                const PixelFormat* alphaFormat) {
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* s = SourceRow(src, srcPitch, y, h, flags);
        uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
        for (uint32_t x = 0; x < w; ++x, s += SrcBytes) {
            // The fourth byte of a four-byte source is read only in the Alpha variant; otherwise
            // the step of SrcBytes passes over it.
            const uint8_t r = Bgr ? s[2] : s[0], g = s[1], b = Bgr ? s[0] : s[2];
            if constexpr (Alpha)
                d = Store<Bpp>(d, MapRGBAToPixel(alphaFormat, r, g, b, s[3]));
            else
                d = Store<Bpp>(d, pack(r, g, b));
        }
    }
}

// The host window's own format, 0x00RRGGBB in four bytes (alpha bits set
// when the format has them): the shifts are constants.
bool IsXrgb8888(const PixelFormat* f) {
    // The alpha mask is left out of the test on purpose: the fast rows get it as a value to OR in,
    // so they serve the format with or without alpha bits.
    return f->bytesPerPixel == 4 && !f->palette && f->rMask == 0x00FF0000 &&
           f->gMask == 0x0000FF00 && f->bMask == 0x000000FF;
}

// Four-byte colour to 0x00RRGGBB plus the alpha bits, eight pixels a step:
// blue, green, red bytes are the pixel's low three bytes already, red,
// green, blue ones swap red and blue.
template <bool Bgr>
GAL_INLINE void XrgbRowsOf4(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                            uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                            uint32_t alphaBits) {
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* s = SourceRow(src, srcPitch, y, h, flags);
        uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
        // Handles a single row per call, hence the zero pitches and the height of 1; SourceRow has
        // already settled the row order. In red, green, blue order the bytes 11 22 33 44 load as
        // 0x44332211 and leave as 0x112233 plus the alpha bits; the source's fourth byte is
        // dropped.
        gal::MapBox<4, 4>(d, 0, s, 0, static_cast<int>(w), 1, [=](auto v) GAL_OP {
            if constexpr (Bgr)
                return (v & 0xFFFFFF) | alphaBits;
            else
                return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF) | alphaBits;
        });
    }
}

GAL_VECTOR_CLONES void XrgbRowsOfBgr4(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                                      uint32_t srcPitch, uint32_t w, uint32_t h,
                                      uint32_t flags, uint32_t alphaBits) {
    XrgbRowsOf4<true>(dst, dstPitch, src, srcPitch, w, h, flags, alphaBits);
}

GAL_VECTOR_CLONES void XrgbRowsOfRgb4(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                                      uint32_t srcPitch, uint32_t w, uint32_t h,
                                      uint32_t flags, uint32_t alphaBits) {
    XrgbRowsOf4<false>(dst, dstPitch, src, srcPitch, w, h, flags, alphaBits);
}

// Three-byte colour, four pixels a step: twelve bytes spread over four
// words by one byte shuffle (red and blue swapped for red, green, blue
// bytes), a step reading sixteen bytes while that many are left in the row;
// the rest a pixel at a time, each read as one little-endian word and the
// row's last byte by byte, so no read passes the row.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Only bytes 0 to 11 of v are used; the last four belong to later pixels and are read again by the
// next step. The zero top bytes let the caller OR in the alpha bits.
template <bool Bgr>
GAL_INLINE Bytes16 SpreadFourPixels(Bytes16 v) {
    // Index 16 is a byte of the zero vector: the pixel's top byte.
    if constexpr (Bgr)
        return __builtin_shufflevector(v, Bytes16{}, 0, 1, 2, 16, 3, 4, 5, 16, 6, 7, 8, 16, 9, 10,
                                       11, 16);
    else
        return __builtin_shufflevector(v, Bytes16{}, 2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10,
                                       9, 16);
}

template <bool Bgr>
GAL_INLINE void XrgbRowsOf3(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                            uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                            uint32_t alphaBits) {
    using Words4 = uint32_t __attribute__((vector_size(16)));
    const Words4 alpha = {alphaBits, alphaBits, alphaBits, alphaBits};
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* s = SourceRow(src, srcPitch, y, h, flags);
        uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
        uint32_t x = 0;
        // Six pixels must be left because five are only 15 bytes, one short of the load. For w =
        // 10 the steps run at x = 0 and x = 4, and two pixels remain. x cannot pass w, so the
        // unsigned difference does not wrap.
        for (; w - x >= 6; x += 4, s += 12, d += 16) {  // 16 bytes read of the 18 left at least
            Bytes16 v;
            std::memcpy(&v, s, sizeof v);
            Words4 out = reinterpret_cast<Words4>(SpreadFourPixels<Bgr>(v)) | alpha;
            std::memcpy(d, &out, sizeof out);
        }
        // A four-byte read takes in the first byte of the next pixel, so the row's last pixel is
        // kept out of this loop. An empty row needs the test, as 0 - 1 would wrap to a huge count.
        const uint32_t wordReads = w > 0 ? w - 1 : 0;
        for (; x < wordReads; ++x, s += 3, d += 4) {
            uint32_t v;
            std::memcpy(&v, s, 4);
            // The neighbour's byte sits on top of the word. It is masked off for blue, green, red;
            // otherwise the swap turns 0x44332211 into 0x11223344 and the shift pushes the 44 out,
            // leaving 0x112233.
            v = (Bgr ? (v & 0xFFFFFF) : (__builtin_bswap32(v) >> 8)) | alphaBits;
            std::memcpy(d, &v, 4);
        }
        // Runs once for each row that is not empty, since both loops above stop short of the last
        // pixel.
        for (; x < w; ++x, s += 3, d += 4) {
            const uint32_t r = Bgr ? s[2] : s[0], g = s[1], b = Bgr ? s[0] : s[2];
            const uint32_t v = (r << 16) | (g << 8) | b | alphaBits;
            std::memcpy(d, &v, 4);
        }
    }
}

GAL_VECTOR_CLONES void XrgbRowsOfBgr3(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                                      uint32_t srcPitch, uint32_t w, uint32_t h,
                                      uint32_t flags, uint32_t alphaBits) {
    XrgbRowsOf3<true>(dst, dstPitch, src, srcPitch, w, h, flags, alphaBits);
}

GAL_VECTOR_CLONES void XrgbRowsOfRgb3(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                                      uint32_t srcPitch, uint32_t w, uint32_t h,
                                      uint32_t flags, uint32_t alphaBits) {
    XrgbRowsOf3<false>(dst, dstPitch, src, srcPitch, w, h, flags, alphaBits);
}

template <int Bpp>
void ColourRowsOfSize(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                      uint32_t w, uint32_t h, uint32_t flags, const ColourPacker pack,
                      const PixelFormat* alphaFormat) {
    const bool four = flags & MYBMP_4_BYTES;
    const bool bgr = (flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR;
    // Source alpha counts only when the pixels have a fourth byte, the picture is flagged for it
    // and the caller gave a format to map into. If one is absent, the pixels are packed as plain
    // colour.
    const bool alpha = four && (flags & MYBMP_ALPHA_PIXELS) && alphaFormat;
#define SVT_COLOUR_ROWS(S, B, A) \
    ColourRows<Bpp, S, B, A>(dst, dstPitch, src, srcPitch, w, h, flags, pack, alphaFormat)
    // Byte order, source size and alpha are settled here as template arguments, so the loop over
    // pixels tests no flags.
    if (!four) {
        if (bgr) SVT_COLOUR_ROWS(3, true, false);
        else SVT_COLOUR_ROWS(3, false, false);
    } else if (alpha) {
        if (bgr) SVT_COLOUR_ROWS(4, true, true);
        else SVT_COLOUR_ROWS(4, false, true);
    } else {
        if (bgr) SVT_COLOUR_ROWS(4, true, false);
        else SVT_COLOUR_ROWS(4, false, false);
    }
#undef SVT_COLOUR_ROWS
}

void ExpandColour(const PixelFormat* f, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                  uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                  const PixelFormat* alphaFormat) {
    const bool four = flags & MYBMP_4_BYTES;
    const bool alpha = four && (flags & MYBMP_ALPHA_PIXELS) && alphaFormat;
    // Pixels with their own alpha cannot take the fast rows, which put the same alpha bits in
    // every pixel; they need MapRGBAToPixel through the general path.
    if (!alpha && IsXrgb8888(f)) {
        const bool bgr = (flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR;
        if (four && bgr) XrgbRowsOfBgr4(dst, dstPitch, src, srcPitch, w, h, flags, f->aMask);
        else if (four) XrgbRowsOfRgb4(dst, dstPitch, src, srcPitch, w, h, flags, f->aMask);
        else if (bgr) XrgbRowsOfBgr3(dst, dstPitch, src, srcPitch, w, h, flags, f->aMask);
        else XrgbRowsOfRgb3(dst, dstPitch, src, srcPitch, w, h, flags, f->aMask);
        return;
    }
    // Built once per image, after the fast path has been ruled out.
    const ColourPacker pack(f);
    switch (f->bytesPerPixel) {
    case 1: ColourRowsOfSize<1>(dst, dstPitch, src, srcPitch, w, h, flags, pack, alphaFormat); break;
    case 2: ColourRowsOfSize<2>(dst, dstPitch, src, srcPitch, w, h, flags, pack, alphaFormat); break;
    case 3: ColourRowsOfSize<3>(dst, dstPitch, src, srcPitch, w, h, flags, pack, alphaFormat); break;
    case 4: ColourRowsOfSize<4>(dst, dstPitch, src, srcPitch, w, h, flags, pack, alphaFormat); break;
    default: break;
    }
}

}  // namespace

void ExpandMonoImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                     uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags, Pixel clear,
                     Pixel set) {
    // A clear bit indexes entry 0 and a set bit entry 1. Both arguments are already pixel values
    // of the destination, so no mapping takes place.
    const Pixel table[2] = {clear, set};
    const PixelFormat* f = FormatOf(hdc);
    if (!f) return;
    ExpandIndexed(1, f, dst, dstPitch, src, srcPitch, w, h, flags, table);
}

void Expand16ColorImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                        uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                        const RGBEntry* palette) {
    const PixelFormat* f = FormatOf(hdc);
    // Must come before MapIndices, which reads the format without testing it.
    if (!f) return;
    Pixel table[16];
    MapIndices(f, 4, palette, table);
    ExpandIndexed(4, f, dst, dstPitch, src, srcPitch, w, h, flags, table);
}

void Expand256ColorImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                         uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                         const RGBEntry* palette) {
    const PixelFormat* f = FormatOf(hdc);
    if (!f) return;
    // One entry for each value of a byte, since MapIndices fills all 256 at depth 8.
    Pixel table[256];
    MapIndices(f, 8, palette, table);
    ExpandIndexed(8, f, dst, dstPitch, src, srcPitch, w, h, flags, table);
}

// Passing NULL as alphaFormat makes the picture's alpha flag count for nothing: the fourth byte is
// skipped and the pixels are packed as opaque colour.
void ExpandRGBImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                    uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                    const PixelFormat* alphaFormat) {
    const PixelFormat* f = FormatOf(hdc);
    if (!f) return;
    ExpandColour(f, dst, dstPitch, src, srcPitch, w, h, flags, alphaFormat);
}

// Must list the same depths as the switch in Convert, which returns false for others.
bool PictureRows::Supports(int depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
}

bool PictureRows::Convert(const MyBitmap* picture, const uint8_t* src, uint32_t srcPitch,
                          uint8_t* dst, uint32_t dstPitch, uint32_t w, uint32_t h) {
    const int depth = picture->depth;
    // A local copy, because the depth overrides the picture's own byte-count flag below and the
    // picture must stay as it is.
    uint32_t flags = picture->flags;
    switch (depth) {
    case 1:
    case 4:
    case 8:
        // The table is filled on the first call and reused by later ones without looking at the
        // depth or palette again. One object therefore serves one picture, which may be converted
        // in several calls.
        if (!mapped_) {
            if (depth == 1) {
                // Without a palette a clear bit is black and a set bit white.
                static constexpr RGBEntry kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
                // A palette given for a 1-bit picture must hold at least two entries.
                const RGBEntry* pal = palette_ ? palette_ : kMono;
                for (int i = 0; i < 2; ++i) table_[i] = MapRGBToPixel(format_, pal[i].r, pal[i].g, pal[i].b);
            } else {
                MapIndices(format_, depth, palette_, table_);
            }
            mapped_ = true;
        }
        // Any upward row order applies within the h rows of this call, so src must point at the
        // first stored row of the group being converted, not at the one shown on top.
        ExpandIndexed(depth, format_, dst, dstPitch, src, srcPitch, w, h, flags, table_);
        return true;
    case 24:
        // The depth decides the step through the source: were the flag left set, each 24-bit pixel
        // would advance four bytes instead of three and the colours would drift along the row.
        flags &= ~static_cast<uint32_t>(MYBMP_4_BYTES);
        ExpandColour(format_, dst, dstPitch, src, srcPitch, w, h, flags, nullptr);
        return true;
    case 32:
        // The same rule the other way round. alphaFormat_ takes effect only if the picture also
        // carries MYBMP_ALPHA_PIXELS.
        flags |= MYBMP_4_BYTES;
        ExpandColour(format_, dst, dstPitch, src, srcPitch, w, h, flags, alphaFormat_);
        return true;
    default:
        // Nothing has been written to dst at this point, and the table is untouched.
        return false;
    }
}
