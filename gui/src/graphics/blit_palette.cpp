// Blitters of 8-bit palettized sources: a table lookup per pixel into every
// destination size (the blit map's colour table already holds each source
// index as a destination pixel), keyed forms, and the blend of the source's
// palette colours with the per-surface alpha. No state; the arrays are
// constant.
#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/blit_indexed.h"

const Blitter g_indexedBlitters[5] = {nullptr, BlitIndexedTo8, BlitIndexedTo16, BlitIndexedTo24,
                                      BlitIndexedTo32};
const Blitter g_indexedKeyBlitters[5] = {nullptr, BlitIndexedTo8Key, BlitIndexedTo16Key,
                                         BlitIndexedTo24Key, BlitIndexedTo32Key};

void BlitIndexedTo8(BlitInfo* info) {
    gal::TableBlit<8, 1, false>(info);
}

void BlitIndexedTo16(BlitInfo* info) {
    gal::TableBlit<8, 2, false>(info);
}

void BlitIndexedTo24(BlitInfo* info) {
    gal::TableBlit<8, 3, false>(info);
}

void BlitIndexedTo32(BlitInfo* info) {
    gal::TableBlit<8, 4, false>(info);
}

void BlitIndexedTo8Key(BlitInfo* info) {
    gal::TableBlit<8, 1, true>(info);
}

void BlitIndexedTo16Key(BlitInfo* info) {
    gal::TableBlit<8, 2, true>(info);
}

void BlitIndexedTo24Key(BlitInfo* info) {
    gal::TableBlit<8, 3, true>(info);
}

void BlitIndexedTo32Key(BlitInfo* info) {
    gal::TableBlit<8, 4, true>(info);
}

void BlitIndexedToPackedAlpha(BlitInfo* info) {
    gal::BlendIndexed<8, false>(info);
}

void BlitIndexedToPackedAlphaKey(BlitInfo* info) {
    gal::BlendIndexed<8, true>(info);
}

Blitter SelectIndexedBlitter(Surface* src, int kind) {
    return gal::SelectByKind(src, kind, g_indexedBlitters, g_indexedKeyBlitters,
                             BlitIndexedToPackedAlpha, BlitIndexedToPackedAlphaKey);
}
