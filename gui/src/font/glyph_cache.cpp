// What the font drivers answer for one character: its glyph box and pen
// movement relative to the pen, and its 1-bit or grey glyph. Fonts with
// glyph boxes (TrueType) load and rasterise a glyph for every answer; their
// answers are kept here, under the device font and the character, so text
// drawn again takes its glyphs from memory. A font that kerns is not kept:
// its answers depend on the character before.
//
// One table of fixed size and one block of glyph bytes, made on first use;
// when either is full, everything is dropped and filling starts again.
// Callers hold g_textOutLock.
#include <cstring>
#include <new>
#include <vector>

#include "text_render.h"

namespace {

constexpr size_t kSlots = 4096;               // a power of two
constexpr size_t kMaxEntries = kSlots * 3 / 4;
constexpr size_t kArenaBytes = size_t{2} << 20;

struct CachedGlyph {
    const DevFont* df;  // NULL: free
    uint64_t key;       // character bytes, length, grey request
    DriverGlyph glyph;  // bits: offset into the arena
    uint32_t offset;
    uint32_t size;
};

struct GlyphCache {
    std::vector<CachedGlyph> slots;
    std::vector<uint8_t> arena;
    size_t used = 0;
    size_t entries = 0;

    bool Ready() {
        if (!slots.empty()) return true;
        try {
            slots.assign(kSlots, CachedGlyph{});
            arena.resize(kArenaBytes);
        } catch (const std::bad_alloc&) {
            slots.clear();
            arena.clear();
            return false;
        }
        return true;
    }
    void Flush() {
        for (CachedGlyph& s : slots) s.df = nullptr;
        used = entries = 0;
    }
};

GlyphCache g_cache;

uint64_t KeyOf(const unsigned char* mchar, int len, bool grey) {
    uint64_t key = (static_cast<uint64_t>(len) << 32) | (static_cast<uint64_t>(grey) << 40);
    for (int i = 0; i < len && i < 4; ++i) key |= uint64_t{mchar[i]} << (8 * i);
    return key;
}

size_t SlotOf(const DevFont* df, uint64_t key) {
    uint64_t h = (reinterpret_cast<uintptr_t>(df) >> 4) ^ (key * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (kSlots - 1);
}

// Bytes of the driver's glyph: 1-bit rows of whole bytes, or grey rows of
// the driver's pitch, over the glyph's own size.
size_t GlyphBytes(const DriverGlyph& g) {
    const int scale = g.scale > 1 ? g.scale : 1;
    const size_t w = static_cast<size_t>(g.w / scale), h = static_cast<size_t>(g.h / scale);
    return g.grey ? static_cast<size_t>(g.pitch) * h : (w + 7) / 8 * h;
}

DriverGlyph AskDriver(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int penX,
                      int penY, int height, int ascent, bool wantGrey) {
    const FontOps* ops = df->font_ops;
    DriverGlyph g{};
    if (ops->get_char_bbox) {
        int bx = penX, by = penY;
        ops->get_char_bbox(lf, df, mchar, len, &bx, &by, &g.w, &g.h);
        g.dx = bx - penX;
        g.dy = by - penY;
    } else {
        g.w = ops->get_char_width(lf, df, mchar, len);
        g.h = height;
        g.dy = -ascent;
    }
    g.scale = 1;
    if (wantGrey && ops->get_char_pixmap) {
        g.bits = ops->get_char_pixmap(lf, df, mchar, len, &g.pitch, &g.scale);
        g.grey = g.bits != nullptr;
    }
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

void Keep(const DevFont* df, uint64_t key, size_t slot, const DriverGlyph& g) {
    const size_t size = g.bits ? GlyphBytes(g) : 0;
    if (size > kArenaBytes / 8) return;  // one huge glyph must not flush the rest
    if (g_cache.entries >= kMaxEntries || g_cache.used + size > kArenaBytes) {
        g_cache.Flush();
        slot = SlotOf(df, key);
    }
    while (g_cache.slots[slot].df) slot = (slot + 1) & (kSlots - 1);
    CachedGlyph& c = g_cache.slots[slot];
    c.df = df;
    c.key = key;
    c.glyph = g;
    c.offset = static_cast<uint32_t>(g_cache.used);
    c.size = static_cast<uint32_t>(size);
    if (size) std::memcpy(g_cache.arena.data() + g_cache.used, g.bits, size);
    g_cache.used += (size + 7) & ~size_t{7};
    ++g_cache.entries;
}

}  // namespace

DriverGlyph QueryGlyph(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int penX,
                       int penY, int height, int ascent, bool wantGrey) {
    const bool keepable = df->font_ops->get_char_bbox && !(lf->style & FS_OTHER_TTFKERN);
    if (!keepable || !g_cache.Ready())
        return AskDriver(lf, df, mchar, len, penX, penY, height, ascent, wantGrey);
    const uint64_t key = KeyOf(mchar, len, wantGrey);
    size_t slot = SlotOf(df, key);
    for (; g_cache.slots[slot].df; slot = (slot + 1) & (kSlots - 1)) {
        const CachedGlyph& c = g_cache.slots[slot];
        if (c.df != df || c.key != key) continue;
        DriverGlyph g = c.glyph;
        g.bits = g.bits ? g_cache.arena.data() + c.offset : nullptr;
        return g;
    }
    DriverGlyph g = AskDriver(lf, df, mchar, len, penX, penY, height, ascent, wantGrey);
    Keep(df, key, slot, g);
    return g;
}

void FlushGlyphCache(bool release) {
    pthread_mutex_lock(&g_textOutLock);
    if (release)
        g_cache = GlyphCache{};
    else
        g_cache.Flush();
    pthread_mutex_unlock(&g_textOutLock);
}
