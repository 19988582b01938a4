// Blitters of sources of fewer than 8 bits per pixel: the same table lookups
// and blends as for 8-bit sources, reading each pixel's index from its bits,
// first pixel in the most significant bits. Two-colour sources are read a
// bit at a time; 4-bit (and 2-bit) sources a field of their own width, so a
// 16-colour picture keeps its colours. No state; the arrays are constant.
#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/blit_indexed.h"

namespace {

// Runs the loop instantiated for the source's field width.
template <template <int> class Loop>
void ByFieldWidth(const BlitInfo* info) {
    switch (info->srcFormat->bitsPerPixel) {
    case 4: Loop<4>::Run(info); break;
    case 2: Loop<2>::Run(info); break;
    default: Loop<1>::Run(info); break;
    }
}

template <int Dst, bool Keyed>
struct Table {
    template <int Bits>
    struct Loop {
        static void Run(const BlitInfo* info) { gal::TableBlit<Bits, Dst, Keyed>(info); }
    };
};

template <bool Keyed>
struct Blend {
    template <int Bits>
    struct Loop {
        static void Run(const BlitInfo* info) { gal::BlendIndexed<Bits, Keyed>(info); }
    };
};

}  // namespace

const Blitter g_monoBlitters[5] = {nullptr, BlitMonoTo8, BlitMonoTo16, BlitMonoTo24, BlitMonoTo32};
const Blitter g_monoKeyBlitters[5] = {nullptr, BlitMonoTo8Key, BlitMonoTo16Key, BlitMonoTo24Key,
                                      BlitMonoTo32Key};

void BlitMonoTo8(BlitInfo* info) {
    ByFieldWidth<Table<1, false>::Loop>(info);
}

void BlitMonoTo16(BlitInfo* info) {
    ByFieldWidth<Table<2, false>::Loop>(info);
}

void BlitMonoTo24(BlitInfo* info) {
    ByFieldWidth<Table<3, false>::Loop>(info);
}

void BlitMonoTo32(BlitInfo* info) {
    ByFieldWidth<Table<4, false>::Loop>(info);
}

void BlitMonoTo8Key(BlitInfo* info) {
    ByFieldWidth<Table<1, true>::Loop>(info);
}

void BlitMonoTo16Key(BlitInfo* info) {
    ByFieldWidth<Table<2, true>::Loop>(info);
}

void BlitMonoTo24Key(BlitInfo* info) {
    ByFieldWidth<Table<3, true>::Loop>(info);
}

void BlitMonoTo32Key(BlitInfo* info) {
    ByFieldWidth<Table<4, true>::Loop>(info);
}

void BlitMonoToPackedAlpha(BlitInfo* info) {
    ByFieldWidth<Blend<false>::Loop>(info);
}

void BlitMonoToPackedAlphaKey(BlitInfo* info) {
    ByFieldWidth<Blend<true>::Loop>(info);
}

Blitter SelectMonoBlitter(Surface* src, int kind) {
    return gal::SelectByKind(src, kind, g_monoBlitters, g_monoKeyBlitters, BlitMonoToPackedAlpha,
                             BlitMonoToPackedAlphaKey);
}
