// The box transfer loops: one frame (rows, steps, pixel reading and
// writing) with a different test and blend per pixel. 32-bit formats with
// byte channels, and the colour key on 2 and 4-byte pixels, run eight pixels
// a step in vector code (pixel_vector.h) built for AVX2 as well, with the
// blitters' 32-bit blend (red and blue in one multiply, the same as channel
// by channel).
// Other formats go pixel by pixel. Exactly w pixels of each row are
// touched; a keyed pixel is written back unchanged. No state and no locks:
// the drawing bracket serialises the surface.
#include <type_traits>

#include "graphics/box_transfer.h"
#include "graphics/blit.h"
#include "graphics/pixel_access.h"
#include "graphics/pixel_vector.h"

namespace {

using gal::BlendChannel;
using gal::Load;
using gal::Pack;
using gal::StoreRGBA;
using gal::Unpack;
using Layout = gal::PackedLayout;

inline int Widen(uint32_t p, const gal::ChannelCodec& c) { return static_cast<int>(Unpack(p, c)); }

// The 32-bit blend of the blitters (red and blue in one multiply), so that
// a box put and a blit of the same pixels give the same result.
using gal::BlendRgb32;

template <int Bpp, typename PixelOp>
inline void ForEachPixel(uint8_t* dst, const uint8_t* src, int w, int h, size_t dstPitch,
                         size_t srcPitch, PixelOp op) {
    if (w < 1 || h < 1) return;
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
        uint8_t* d = dst;
        const uint8_t* s = src;
        for (int i = 0; i < w; ++i, d += Bpp, s += Bpp) op(d, s);
    }
}

// A box of the vector loops: where it lies and what it blends with.
struct Box32 {
    uint8_t* dst;
    const uint8_t* src;
    ptrdiff_t dstPitch, srcPitch;
    int w, h;
    uint32_t key;        // keyed loops: the source value left out
    uint32_t alphaBits;  // or'ed into every pixel written
};

template <typename PixelOp>
GAL_INLINE void RunBox32(const Box32& b, PixelOp op) {
    gal::BlendBox<4, 4>(b.dst, b.dstPitch, b.src, b.srcPitch, b.w, b.h, op);
}

// ---------------------------------------------------------------------------
// The vector loops, built for AVX2 as well.
// ---------------------------------------------------------------------------

GAL_VECTOR_CLONES void AlphaValueRows32(Box32 b, uint32_t a) {
    RunBox32(b, [=](auto p, auto d) GAL_OP { return BlendRgb32(p, d, a) | b.alphaBits; });
}

GAL_VECTOR_CLONES void AlphaValueKeyRows32(Box32 b, uint32_t a) {
    RunBox32(b, [=](auto p, auto d) GAL_OP {
        return gal::Select(p == b.key, d, BlendRgb32(p, d, a) | b.alphaBits);
    });
}

// A source whose colour bytes sit where the surface's do: the colour is
// the source's bits under colourMask, and the alpha its byte at aShift.
GAL_VECTOR_CLONES void AlphaChannelRows32(Box32 b, uint32_t colourMask, unsigned aShift) {
    RunBox32(b, [=](auto p, auto d) GAL_OP {
        return BlendRgb32(p & colourMask, d, (p >> aShift) & 0xFF) | b.alphaBits;
    });
}

GAL_VECTOR_CLONES void AlphaChannelKeyRows32(Box32 b, uint32_t colourMask, unsigned aShift,
                                             uint32_t keyBits) {
    RunBox32(b, [=](auto p, auto d) GAL_OP {
        const auto blended = BlendRgb32(p & colourMask, d, (p >> aShift) & 0xFF) | b.alphaBits;
        return gal::Select((p & keyBits) == b.key, d, blended);
    });
}

GAL_VECTOR_CLONES void ColorKeyRows32(Box32 b, uint32_t colourBits) {
    RunBox32(b, [=](auto p, auto d) GAL_OP {
        return gal::Select(p == b.key, d, (p & colourBits) | b.alphaBits);
    });
}

GAL_VECTOR_CLONES void ColorKeyRows16(Box32 b, uint32_t colourBits) {
    gal::BlendBox<2, 2>(b.dst, b.dstPitch, b.src, b.srcPitch, b.w, b.h, [=](auto p, auto d) GAL_OP {
        return gal::Select(p == b.key, d, (p & colourBits) | b.alphaBits);
    });
}

Box32 MakeBox(uint8_t* dst, const uint8_t* src, int w, int h, const Surface* surface,
              const Bitmap* bitmap, uint32_t alphaBits) {
    return Box32{dst,  src, static_cast<ptrdiff_t>(surface->pitch),
                 static_cast<ptrdiff_t>(bitmap->pitch), w, h, bitmap->colorKey, alphaBits};
}

// Runs body with the pixel size as a constant; -1 for sizes with no blend.
template <typename Body>
inline int ByPixelSize(int bytesPerPixel, Body body) {
    switch (bytesPerPixel) {
    case 2: return body(std::integral_constant<int, 2>{});
    case 3: return body(std::integral_constant<int, 3>{});
    case 4: return body(std::integral_constant<int, 4>{});
    default: return -1;
    }
}

bool IsByteRB(const PixelFormat* f) {
    return f->bytesPerPixel == 4 && f->gMask == 0x0000FF00 &&
           ((f->rMask == 0x00FF0000 && f->bMask == 0x000000FF) ||
            (f->rMask == 0x000000FF && f->bMask == 0x00FF0000));
}

bool IsByteChannel(uint32_t mask, uint8_t shift) {
    return shift <= 24 && mask == (0xFFu << shift);
}

bool HasByteChannels(const PixelFormat* f) {
    return f->bytesPerPixel == 4 && IsByteChannel(f->rMask, f->rShift) &&
           IsByteChannel(f->gMask, f->gShift) && IsByteChannel(f->bMask, f->bShift) &&
           IsByteChannel(f->aMask, f->aShift);
}

template <bool Keyed>
int AlphaChannelBox(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                    const Bitmap* bitmap) {
    const PixelFormat* sf = surface->format;
    const PixelFormat* af = bitmap->alphaPixelFormat;
    if (!af) return -1;
    const Layout dl(sf), sl(af);
    const uint32_t colourBits = ~af->aMask;
    const uint32_t key = bitmap->colorKey;
    const size_t pitch = surface->pitch, srcPitch = bitmap->pitch;

    if (IsByteRB(sf) && HasByteChannels(af)) {
        const uint32_t alphaBits = Pack(static_cast<uint32_t>(255), dl.a);
        if (af->rShift == sf->rShift && af->gShift == 8 && af->bShift == sf->bShift) {
            const Box32 box = MakeBox(dst, src, w, h, surface, bitmap, alphaBits);
            const uint32_t colourMask = sf->rMask | sf->gMask | sf->bMask;
            if constexpr (Keyed)
                AlphaChannelKeyRows32(box, colourMask, af->aShift, colourBits);
            else
                AlphaChannelRows32(box, colourMask, af->aShift);
            return 0;
        }
        // Shifts in locals: stores through the byte pointers could alias the
        // format records and force a reload per pixel.
        const unsigned as = af->aShift, rs = af->rShift, gs = af->gShift, bs = af->bShift;
        const unsigned rd = sf->rShift, bd = sf->bShift;
        ForEachPixel<4>(dst, src, w, h, pitch, srcPitch, [=](uint8_t* d, const uint8_t* s) {
            const uint32_t p = Load<4>(s);
            if constexpr (Keyed) {
                if ((p & colourBits) == key) return;
            }
            const uint32_t a = (p >> as) & 0xFF;
            const uint32_t colour = (((p >> rs) & 0xFF) << rd) | (((p >> gs) & 0xFF) << 8) |
                                    (((p >> bs) & 0xFF) << bd);
            gal::StorePixel(d, 4, BlendRgb32(colour, Load<4>(d), a) | alphaBits);
        });
        return 0;
    }
    return ByPixelSize(sf->bytesPerPixel, [&](auto size) {
        constexpr int Bpp = decltype(size)::value;
        ForEachPixel<Bpp>(dst, src, w, h, pitch, srcPitch, [=](uint8_t* d, const uint8_t* s) {
            const uint32_t p = Load<Bpp>(s);
            if constexpr (Keyed) {
                if ((p & colourBits) == key) return;
            }
            const int a = Widen(p, sl.a);
            const uint32_t q = Load<Bpp>(d);
            StoreRGBA<Bpp>(d, dl, BlendChannel(Widen(q, dl.r), Widen(p, sl.r), a),
                           BlendChannel(Widen(q, dl.g), Widen(p, sl.g), a),
                           BlendChannel(Widen(q, dl.b), Widen(p, sl.b), a), 255);
        });
        return 0;
    });
}

template <bool Keyed>
int AlphaValueBox(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                  const Bitmap* bitmap) {
    const PixelFormat* sf = surface->format;
    const Layout fl(sf);
    const int a = bitmap->alpha;
    const uint32_t key = bitmap->colorKey;
    const size_t pitch = surface->pitch, srcPitch = bitmap->pitch;

    if (IsByteRB(sf)) {
        const uint32_t alphaBits = Pack(static_cast<uint32_t>(a), fl.a);
        const Box32 box = MakeBox(dst, src, w, h, surface, bitmap, alphaBits);
        if constexpr (Keyed)
            AlphaValueKeyRows32(box, static_cast<uint32_t>(a));
        else
            AlphaValueRows32(box, static_cast<uint32_t>(a));
        return 0;
    }
    return ByPixelSize(sf->bytesPerPixel, [&](auto size) {
        constexpr int Bpp = decltype(size)::value;
        ForEachPixel<Bpp>(dst, src, w, h, pitch, srcPitch, [=](uint8_t* d, const uint8_t* s) {
            const uint32_t p = Load<Bpp>(s);
            if constexpr (Keyed) {
                if (p == key) return;
            }
            const uint32_t q = Load<Bpp>(d);
            StoreRGBA<Bpp>(d, fl, BlendChannel(Widen(q, fl.r), Widen(p, fl.r), a),
                           BlendChannel(Widen(q, fl.g), Widen(p, fl.g), a),
                           BlendChannel(Widen(q, fl.b), Widen(p, fl.b), a), a);
        });
        return 0;
    });
}

}  // namespace

int PutBoxAlphaChannel(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                       const Bitmap* bitmap) {
    return AlphaChannelBox<false>(surface, dst, src, w, h, bitmap);
}

int PutBoxAlphaChannelKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                          const Bitmap* bitmap) {
    return AlphaChannelBox<true>(surface, dst, src, w, h, bitmap);
}

int PutBoxAlphaValue(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                     const Bitmap* bitmap) {
    return AlphaValueBox<false>(surface, dst, src, w, h, bitmap);
}

int PutBoxAlphaValueKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                        const Bitmap* bitmap) {
    return AlphaValueBox<true>(surface, dst, src, w, h, bitmap);
}

int PutBoxColorKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                   const Bitmap* bitmap) {
    const PixelFormat* sf = surface->format;
    const uint32_t key = bitmap->colorKey;
    const size_t pitch = surface->pitch, srcPitch = bitmap->pitch;
    if (sf->bytesPerPixel == 1) {
        // A key above 255 matches no byte, so every byte is copied.
        ForEachPixel<1>(dst, src, w, h, pitch, srcPitch, [=](uint8_t* d, const uint8_t* s) {
            if (*s != key) *d = *s;
        });
        return 0;
    }
    const Layout fl(sf);
    // The colour fields pass unchanged; every other bit becomes the opaque
    // alpha term, which is what widening and narrowing each channel gives.
    const uint32_t colourBits = sf->rMask | sf->gMask | sf->bMask;
    const uint32_t alphaBits = Pack(static_cast<uint32_t>(255), fl.a);
    if (sf->bytesPerPixel == 4 || sf->bytesPerPixel == 2) {
        const Box32 box = MakeBox(dst, src, w, h, surface, bitmap, alphaBits);
        if (sf->bytesPerPixel == 2)
            ColorKeyRows16(box, colourBits);
        else if (!gal::KeyedRows32(box.dst, box.dstPitch, box.src, box.srcPitch, w, h, key, colourBits, alphaBits))
            ColorKeyRows32(box, colourBits);
        return 0;
    }
    return ByPixelSize(sf->bytesPerPixel, [&](auto size) {
        constexpr int Bpp = decltype(size)::value;
        ForEachPixel<Bpp>(dst, src, w, h, pitch, srcPitch, [=](uint8_t* d, const uint8_t* s) {
            const uint32_t p = Load<Bpp>(s);
            if (p == key) return;
            if constexpr (Bpp == 3)
                StoreRGBA<3>(d, fl, Widen(p, fl.r), Widen(p, fl.g), Widen(p, fl.b), 255);
            else
                gal::StorePixel(d, Bpp, (p & colourBits) | alphaBits);
        });
        return 0;
    });
}
