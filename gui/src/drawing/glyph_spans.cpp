// The loops that put index masks of glyphs onto a DC's frame, chosen once
// per pixel size and put mode, each a walk over the clip rectangles, rows
// and runs of one mask with its pixel operations inlined.
//
// Each operation writes exactly what the box transfer loops
// (box_transfer.cpp) and the plain row copy write for the same pixels when
// the glyph comes as a bitmap: a copied pixel is stored as the bitmap holds
// it, a keyed one as its colour bits with the opaque alpha term unless it is
// the key, a blended one by the 32-bit blend of the blitters where both
// formats have byte channels in RGB order, else channel by channel. Between
// the runs lies index 0: copied, left alone (keyed: it is the key) or
// blended at alpha 0. Glyph runs are a few pixels long, so the loops are
// plain scalar code; a run of one index (the 1-bit glyphs) is a store loop
// the compiler vectorises.
//
// Locks: the caller's drawing bracket (dc_box.h). No state.
#include "drawing/glyph_spans.h"

#include <algorithm>

#include "drawing/dc_box.h"
#include "drawing/second_output.h"
#include "graphics/blit.h"
#include "graphics/pixel_access.h"

namespace {

using gal::Load;
using gal::Store;

// ---- Pixel operations ----------------------------------------------------------------
// Run: a span of indices; Ones: a span of index 1; Gap: a span of index 0
// (not called when kGaps is false: index 0 leaves the frame alone).

template <int Bpp>
inline void FillValue(uint8_t* dst, int n, uint32_t v) {
    if constexpr (Bpp == 1) {
        std::fill_n(dst, n, static_cast<uint8_t>(v));
    } else {
        for (int i = 0; i < n; ++i) Store<Bpp>(dst + static_cast<size_t>(i) * Bpp, v);
    }
}

template <int Bpp>
struct CopyOp {
    static constexpr int kBpp = Bpp;
    static constexpr bool kGaps = true;
    static void Run(uint8_t* d, const uint8_t* index, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += Bpp) Store<Bpp>(d, p.value[index[i]]);
    }
    static void Ones(uint8_t* d, int n, const GlyphPainter& p) { FillValue<Bpp>(d, n, p.value[1]); }
    static void Gap(uint8_t* d, int n, const GlyphPainter& p) { FillValue<Bpp>(d, n, p.value[0]); }
};

// Gaps: whether index 0 is not the key (never so for text, whose key is
// entry 0; kept for a table that says otherwise).
template <int Bpp, bool Gaps>
struct KeyedOp {
    static constexpr int kBpp = Bpp;
    static constexpr bool kGaps = Gaps;
    static void Run(uint8_t* d, const uint8_t* index, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += Bpp) {
            const uint8_t k = index[i];
            if (!p.skip[k]) Store<Bpp>(d, p.value[k]);
        }
    }
    static void Ones(uint8_t* d, int n, const GlyphPainter& p) {
        if (!p.skip[1]) FillValue<Bpp>(d, n, p.value[1]);
    }
    static void Gap(uint8_t* d, int n, const GlyphPainter& p) { FillValue<Bpp>(d, n, p.value[0]); }
};

struct Blend32Op {
    static constexpr int kBpp = 4;
    static constexpr bool kGaps = true;
    static void Run(uint8_t* d, const uint8_t* index, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += 4) {
            const uint8_t k = index[i];
            Store<4>(d, gal::BlendRgb32(p.value[k], Load<4>(d), p.alpha[k]) | p.alphaBits);
        }
    }
    static void Ones(uint8_t* d, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += 4)
            Store<4>(d, gal::BlendRgb32(p.value[1], Load<4>(d), p.alpha[1]) | p.alphaBits);
    }
    // Alpha 0: the colour bits stay, the rest becomes the opaque alpha term.
    static void Gap(uint8_t* d, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += 4) Store<4>(d, (Load<4>(d) & 0x00FFFFFFu) | p.alphaBits);
    }
};

template <int Bpp>
struct BlendOp {
    static constexpr int kBpp = Bpp;
    static constexpr bool kGaps = true;
    static void Pixel(uint8_t* d, int k, int a, const GlyphPainter& p) {
        const uint32_t q = Load<Bpp>(d);
        const gal::PackedLayout& f = p.layout;
        const uint32_t* c = p.channel[k];
        gal::StoreRGBA<Bpp>(
            d, f, gal::BlendChannel(static_cast<int>(gal::Unpack(q, f.r)), static_cast<int>(c[0]), a),
            gal::BlendChannel(static_cast<int>(gal::Unpack(q, f.g)), static_cast<int>(c[1]), a),
            gal::BlendChannel(static_cast<int>(gal::Unpack(q, f.b)), static_cast<int>(c[2]), a), 255);
    }
    static void Run(uint8_t* d, const uint8_t* index, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += Bpp) Pixel(d, index[i], static_cast<int>(p.alpha[index[i]]), p);
    }
    static void Ones(uint8_t* d, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += Bpp) Pixel(d, 1, static_cast<int>(p.alpha[1]), p);
    }
    static void Gap(uint8_t* d, int n, const GlyphPainter& p) {
        for (int i = 0; i < n; ++i, d += Bpp) Pixel(d, 0, 0, p);
    }
};

// ---- The walk ------------------------------------------------------------------------

inline bool Overlap(Rect* out, const Rect& a, const Rect& b) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

// Row r of the mask between its columns x0 and x1, written from dst on.
template <class Op, bool Mono>
inline void PaintRow(const GlyphPainter& p, const GlyphMaskRef& m, int r, int x0, int x1,
                     uint8_t* dst) {
    const uint8_t* index = m.index + static_cast<size_t>(r) * m.w;
    const uint16_t* run = m.runs + 2 * size_t{m.rowRuns[r]};
    const uint16_t* end = m.runs + 2 * size_t{m.rowRuns[r + 1]};
    int x = x0;  // painted up to here
    for (; run < end; run += 2) {
        int a = run[0], b = a + run[1];
        if (b <= x0) continue;
        if (a >= x1) break;
        a = std::max(a, x0);
        b = std::min(b, x1);
        if constexpr (Op::kGaps) {
            if (a > x) Op::Gap(dst + static_cast<size_t>(x - x0) * Op::kBpp, a - x, p);
        }
        uint8_t* at = dst + static_cast<size_t>(a - x0) * Op::kBpp;
        if constexpr (Mono)
            Op::Ones(at, b - a, p);
        else
            Op::Run(at, index + a, b - a, p);
        x = b;
    }
    if constexpr (Op::kGaps) {
        if (x1 > x) Op::Gap(dst + static_cast<size_t>(x - x0) * Op::kBpp, x1 - x, p);
    }
}

// A whole row of the mask (no column clipped), written from dst on.
template <class Op, bool Mono>
inline void PaintWholeRow(const GlyphPainter& p, const GlyphMaskRef& m, int r, uint8_t* dst) {
    const uint8_t* index = m.index + static_cast<size_t>(r) * m.w;
    const uint16_t* run = m.runs + 2 * size_t{m.rowRuns[r]};
    const uint16_t* end = m.runs + 2 * size_t{m.rowRuns[r + 1]};
    int x = 0;  // painted up to here
    for (; run < end; run += 2) {
        const int a = run[0], n = run[1];
        if constexpr (Op::kGaps) {
            if (a > x) Op::Gap(dst + static_cast<size_t>(x) * Op::kBpp, a - x, p);
        }
        uint8_t* at = dst + static_cast<size_t>(a) * Op::kBpp;
        if constexpr (Mono)
            Op::Ones(at, n, p);
        else
            Op::Run(at, index + a, n, p);
        x = a + n;
    }
    if constexpr (Op::kGaps) {
        if (m.w > x) Op::Gap(dst + static_cast<size_t>(x) * Op::kBpp, m.w - x, p);
    }
}

template <class Op, bool Mono>
void WalkMask(const GlyphFrame& frame, const GlyphPainter& p, const GlyphMaskRef& m,
              const Rect& limit, const ClipRect* clip, int x, int y) {
    Rect box{x, y, x + m.w, y + m.h}, area;
    if (m.w <= 0 || m.h <= 0 || !Overlap(&area, limit, box) ||
        !Overlap(&area, area, Rect{0, 0, frame.w, frame.h}))
        return;
    for (; clip && clip->rc.top < area.bottom; clip = clip->next) {
        Rect eff;
        if (!Overlap(&eff, area, clip->rc)) continue;
        uint8_t* row = frame.pixels + static_cast<size_t>(eff.top) * frame.pitch +
                       static_cast<size_t>(eff.left) * Op::kBpp;
        if (eff.left == box.left && eff.right == box.right) {
            for (int sy = eff.top; sy < eff.bottom; ++sy, row += frame.pitch)
                PaintWholeRow<Op, Mono>(p, m, sy - y, row);
            continue;
        }
        for (int sy = eff.top; sy < eff.bottom; ++sy, row += frame.pitch)
            PaintRow<Op, Mono>(p, m, sy - y, eff.left - x, eff.right - x, row);
    }
}

template <class Op>
void UseOp(GlyphPainter* p) {
    p->walk = WalkMask<Op, false>;
    p->walkMono = WalkMask<Op, true>;
}

// ---- Formats -----------------------------------------------------------------------

bool IsByteRB(const PixelFormat* f) {
    return f->bytesPerPixel == 4 && f->gMask == 0x0000FF00 &&
           ((f->rMask == 0x00FF0000 && f->bMask == 0x000000FF) ||
            (f->rMask == 0x000000FF && f->bMask == 0x00FF0000));
}

bool IsByteChannel(uint32_t mask, uint8_t shift) { return shift <= 24 && mask == (0xFFu << shift); }

bool HasByteChannels(const PixelFormat* f) {
    return f->bytesPerPixel == 4 && IsByteChannel(f->rMask, f->rShift) &&
           IsByteChannel(f->gMask, f->gShift) && IsByteChannel(f->bMask, f->bShift) &&
           IsByteChannel(f->aMask, f->aShift);
}

// Three byte channels in the three bytes: the only 3-byte layout whose keyed
// and blended stores this module repeats.
bool IsByteRgb24(const PixelFormat* f) {
    const auto byte = [](uint32_t mask, uint8_t shift) {
        return shift % 8 == 0 && shift <= 16 && mask == (0xFFu << shift);
    };
    return f->bytesPerPixel == 3 && byte(f->rMask, f->rShift) && byte(f->gMask, f->gShift) &&
           byte(f->bMask, f->bShift) && f->rShift != f->gShift && f->gShift != f->bShift &&
           f->rShift != f->bShift;
}

// What a pixel of `bpp` bytes reads as from a bitmap: its low bytes.
uint32_t AsLoaded(Pixel v, int bpp) { return bpp >= 4 ? v : v & ((1u << (8 * bpp)) - 1); }

template <int Bpp>
void UseCopyOrKeyed(GlyphPutMode mode, GlyphPainter* p) {
    if (mode == GlyphPutMode::Copy)
        UseOp<CopyOp<Bpp>>(p);
    else if (p->skip[0])
        UseOp<KeyedOp<Bpp, false>>(p);
    else
        UseOp<KeyedOp<Bpp, true>>(p);
}

bool PrepareCopyOrKeyed(const PixelFormat* f, GlyphPutMode mode, const Pixel* table, Pixel key,
                        GlyphPainter* p) {
    const int bpp = f->bytesPerPixel;
    const uint32_t colourBits = f->rMask | f->gMask | f->bMask;
    const uint32_t alphaBits = gal::Pack(255u, p->layout.a);
    for (int i = 0; i < GLYPH_TABLE_SIZE; ++i) {
        const uint32_t v = AsLoaded(table[i], bpp);
        if (mode == GlyphPutMode::Copy) {
            p->value[i] = v;
            continue;
        }
        p->skip[i] = v == key;
        // One-byte pixels are copied as they are; three-byte ones take their
        // colour bytes, which are all three.
        p->value[i] = bpp == 1 || bpp == 3 ? v : (v & colourBits) | alphaBits;
    }
    switch (bpp) {
    case 1: UseCopyOrKeyed<1>(mode, p); return true;
    case 2: UseCopyOrKeyed<2>(mode, p); return true;
    case 3:
        if (mode == GlyphPutMode::Keyed && !IsByteRgb24(f)) return false;
        UseCopyOrKeyed<3>(mode, p);
        return true;
    case 4: UseCopyOrKeyed<4>(mode, p); return true;
    default: return false;
    }
}

bool PrepareBlend(const PixelFormat* f, const Pixel* table, const PixelFormat* af,
                  GlyphPainter* p) {
    if (!af || af == f) return false;
    const int bpp = f->bytesPerPixel;
    p->alphaBits = gal::Pack(255u, p->layout.a);
    if (IsByteRB(f) && HasByteChannels(af)) {
        for (int i = 0; i < GLYPH_TABLE_SIZE; ++i) {
            const uint32_t s = table[i];
            p->alpha[i] = (s >> af->aShift) & 0xFF;
            p->value[i] = (((s >> af->rShift) & 0xFF) << f->rShift) |
                          (((s >> af->gShift) & 0xFF) << 8) |
                          (((s >> af->bShift) & 0xFF) << f->bShift);
        }
        UseOp<Blend32Op>(p);
        return true;
    }
    const gal::PackedLayout source(af);
    for (int i = 0; i < GLYPH_TABLE_SIZE; ++i) {
        const uint32_t s = AsLoaded(table[i], bpp);
        p->alpha[i] = gal::Unpack(s, source.a);
        p->channel[i][0] = gal::Unpack(s, source.r);
        p->channel[i][1] = gal::Unpack(s, source.g);
        p->channel[i][2] = gal::Unpack(s, source.b);
    }
    switch (bpp) {
    case 2: UseOp<BlendOp<2>>(p); return true;
    case 3:
        if (!IsByteRgb24(f)) return false;
        UseOp<BlendOp<3>>(p);
        return true;
    case 4: UseOp<BlendOp<4>>(p); return true;
    default: return false;
    }
}

}  // namespace

bool GlyphSpansServe(DeviceContext* dc) {
    return dc->rop == RASTER_COPY && !gal::IsPackedDepth(dc->surface->format->bitsPerPixel) &&
           !IsOnOtherDisplayBar(BoxBarTestWindow(dc));
}

bool PrepareGlyphPainter(const PixelFormat* f, GlyphPutMode mode, const Pixel* table, Pixel key,
                         const PixelFormat* alphaFormat, GlyphPainter* out) {
    if (gal::IsPackedDepth(f->bitsPerPixel)) return false;
    *out = GlyphPainter{};
    out->layout = gal::PackedLayout(f);
    if (mode == GlyphPutMode::Blend) return PrepareBlend(f, table, alphaFormat, out);
    return PrepareCopyOrKeyed(f, mode, table, key, out);
}

bool GetGlyphFrame(DeviceContext* dc, GlyphFrame* frame) {
    FrameSurface target(dc);
    Surface* s = target.get();
    LockSurface(s);
    if (!s->pixels) return false;
    *frame = GlyphFrame{s->pixels, s->pitch, s->w, s->h};
    return true;
}
