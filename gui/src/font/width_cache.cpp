// The character-width caches of both outputs. Measuring a character of a
// font with glyph boxes (TrueType) loads its glyph; the caches keep each
// width under the logical font, the device font and the character's bytes,
// so every font and every character length measures with its own widths,
// and a cached character loads nothing. The system text fonts' one-byte
// characters are measured in at start and at a language change.
//
// Each output's table is a fixed set-associative array (nothing is allocated
// while measuring) guarded by its own mutex; a width missing from it is
// measured under g_textOutLock, which serialises every use of the drivers'
// glyph state, and never with the table's mutex held.
#include <cstring>
#include <mutex>

#include "output_state.h"
#include "text_render.h"

pthread_mutex_t g_textOutLock = PTHREAD_MUTEX_INITIALIZER;

namespace {

constexpr int kSets = 512;
constexpr int kWays = 8;

struct WidthEntry {
    const LogFont* lf;  // NULL: free
    const DevFont* df;
    uint64_t key;       // the character's bytes, its length above them
    int32_t width;
};

struct WidthTable {
    std::mutex lock;
    WidthEntry entries[kSets][kWays];
    uint8_t victim[kSets];  // the way the next miss of the set replaces
};

WidthTable g_tables[2];  // the main output's, the second output's

WidthTable& TableOf(int dispId) { return g_tables[dispId == GetMainDispDev() ? 0 : 1]; }

uint64_t CharKey(const unsigned char* mchar, int len) {
    uint64_t key = static_cast<uint64_t>(len) << 32;
    for (int i = 0; i < len && i < 4; ++i) key |= uint64_t{mchar[i]} << (8 * i);
    return key;
}

size_t SetOf(const LogFont* lf, const DevFont* df, uint64_t key) {
    uint64_t h = reinterpret_cast<uintptr_t>(lf) ^ (reinterpret_cast<uintptr_t>(df) << 7) ^
                 (key * 0x9E3779B97F4A7C15ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h % kSets);
}

bool Lookup(WidthTable& t, const LogFont* lf, const DevFont* df, uint64_t key, int* width) {
    std::lock_guard<std::mutex> hold(t.lock);
    for (const WidthEntry& e : t.entries[SetOf(lf, df, key)]) {
        if (e.lf == lf && e.df == df && e.key == key) {
            *width = e.width;
            return true;
        }
    }
    return false;
}

void Store(WidthTable& t, const LogFont* lf, const DevFont* df, uint64_t key, int width) {
    std::lock_guard<std::mutex> hold(t.lock);
    const size_t set = SetOf(lf, df, key);
    WidthEntry* ways = t.entries[set];
    WidthEntry* slot = nullptr;
    for (int i = 0; i < kWays && !slot; ++i) {
        if (ways[i].lf == lf && ways[i].df == df && ways[i].key == key) slot = &ways[i];
    }
    for (int i = 0; i < kWays && !slot; ++i) {
        if (!ways[i].lf) slot = &ways[i];
    }
    if (!slot) {
        slot = &ways[t.victim[set]];
        t.victim[set] = static_cast<uint8_t>((t.victim[set] + 1) % kWays);
    }
    *slot = {lf, df, key, width};
}

// Clears the entries that match.
template <typename Match>
void ClearWhere(Match match) {
    for (WidthTable& t : g_tables) {
        std::lock_guard<std::mutex> hold(t.lock);
        for (auto& set : t.entries) {
            for (WidthEntry& e : set) {
                if (e.lf && match(e)) e = WidthEntry{};
            }
        }
    }
}

bool SyntheticBold(const LogFont* lf, const DevFont* df) {
    return (lf->style & FS_WEIGHT_BOLD) && !(df->style & FS_WEIGHT_BOLD);
}

// Box, then advance from the pen: the pen's x movement. The drivers keep the
// current glyph per instance and share their faces, so this runs under the
// text-output lock.
int MeasureFromDriver(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int px,
                      int py) {
    const FontOps* ops = df->font_ops;
    if (!ops->get_char_bbox) return ops->get_char_width(lf, df, mchar, len);
    pthread_mutex_lock(&g_textOutLock);
    int bx = px, by = py, w = 0, h = 0;
    ops->get_char_bbox(lf, df, mchar, len, &bx, &by, &w, &h);
    int ax = px, ay = py;
    if (ops->get_char_advance)
        ops->get_char_advance(lf, df, mchar, len, &ax, &ay);
    else
        ax += w;
    pthread_mutex_unlock(&g_textOutLock);
    return ax - px;
}

LogFont* SysFont(int slot) { return slot >= 0 && slot < SYS_LOGFONT_COUNT ? g_SysLogFont[slot] : nullptr; }

}  // namespace

int GetCachedCharWidth(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int px,
                       int py, int dispId) {
    const int bold = SyntheticBold(lf, df) ? 1 : 0;
    if (!df->font_ops->get_char_bbox) return df->font_ops->get_char_width(lf, df, mchar, len) + bold;
    WidthTable& t = TableOf(dispId);
    const uint64_t key = CharKey(mchar, len);
    int width = 0;
    if (Lookup(t, lf, df, key, &width)) return width;
    width = MeasureFromDriver(lf, df, mchar, len, px, py) + bold;
    Store(t, lf, df, key, width);
    return width;
}

int MeasureCharIntoCache(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int px,
                         int py, int dispId) {
    const int width = MeasureFromDriver(lf, df, mchar, len, px, py) + (SyntheticBold(lf, df) ? 1 : 0);
    // Fonts without glyph boxes are never looked up: their width is at hand.
    if (df->font_ops->get_char_bbox) Store(TableOf(dispId), lf, df, CharKey(mchar, len), width);
    return width;
}

int ClearCharWidthCaches() {
    ClearWhere([](const WidthEntry&) { return true; });
    return 1;
}

int InitTextBitmapBuffer() {
    // One-byte characters 128..255 change meaning with the language.
    ClearWhere([](const WidthEntry& e) { return (e.key & 0x80) != 0; });
    return 1;
}

namespace {

// Two logical fonts whose one-byte characters measure alike: the same device
// font at the same size, style and rotation.
bool MeasureAlike(const LogFont* a, const LogFont* b) {
    const DevFont* x = a->sbc_devfont;
    const DevFont* y = b->sbc_devfont;
    return a->size == b->size && a->rotation == b->rotation && a->style == b->style &&
           x->font_ops == y->font_ops && x->charset_ops == y->charset_ops && x->style == y->style &&
           std::strcmp(x->name, y->name) == 0;
}

}  // namespace

// The second output's text font is often the main output's at the same size:
// its widths are then the ones just measured, not a hinted glyph each again.
void MeasureSysFontCharWidths(int all) {
    LogFont* const main = SysFont(4);
    LogFont* const second = SysFont(6);
    const int first = all ? 0 : 128;
    int widths[256] = {};
    const bool measuredMain = main && main->sbc_devfont;
    if (measuredMain) {
        for (int c = first; c <= 255; ++c) {
            const unsigned char ch = static_cast<unsigned char>(c);
            widths[c] = MeasureCharIntoCache(main, main->sbc_devfont, &ch, 1, 0, 0, GetMainDispDev());
        }
    }
    if (!second || !second->sbc_devfont) return;
    DevFont* const df = second->sbc_devfont;
    const bool copy = measuredMain && df->font_ops->get_char_bbox && MeasureAlike(main, second);
    for (int c = first; c <= 255; ++c) {
        const unsigned char ch = static_cast<unsigned char>(c);
        if (copy)
            Store(TableOf(GetCvbsDispDev()), second, df, CharKey(&ch, 1), widths[c]);
        else
            MeasureCharIntoCache(second, df, &ch, 1, 0, 0, GetCvbsDispDev());
    }
}

int InitTTFFontWidth(int all) {
    MeasureSysFontCharWidths(all);
    return 1;
}

void ForgetFontCaches(const LogFont* font) {
    if (!font) return;
    ClearWhere([font](const WidthEntry& e) { return e.lf == font; });
    // The font's device-font instances go with it; their glyphs may not
    // answer for what a later instance at the same address draws.
    FlushGlyphCache(false);
}
