// Repeated skin pieces as one picture. The strip of `count` copies of a
// piece every `step` columns is made once and kept (a few strips, the ones
// last used), found again by the piece's pixels and geometry, so a skin
// reloaded for the other output or a new configuration never finds a strip
// of the old one.
//
// Locks: g_stripLock guards the kept strips; a strip is shared and
// immutable once made, and drawn with no lock of this module held (the
// drawing takes the DC's own).
#include "controls/skin_strip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "graphics/pixel_access.h"
#include "process_end.h"

namespace {

constexpr int kMaxStripWidth = 8192;
constexpr size_t kKept = 8;

struct StripKey {
    uint64_t pixels;  // hash of the piece's rows
    uint32_t w, h;
    uint8_t bytesPerPixel, type;
    uint32_t colorKey;
    int count, step;
    bool operator==(const StripKey&) const = default;
};

struct Strip {
    StripKey key;
    std::vector<uint8_t> bits;
    Bitmap bitmap;
};

struct KeptStrips {
    std::array<std::shared_ptr<const Strip>, kKept> strips;
    std::array<uint64_t, kKept> used{};
    uint64_t clock = 0;
};

std::mutex g_stripLock;
KeptStrips& g_strips = NeverDestroyed<KeptStrips>();

uint64_t HashRows(const Bitmap& b) {
    uint64_t h = 0xCBF29CE484222325ull;
    const size_t row = static_cast<size_t>(b.w) * b.bytesPerPixel;
    for (uint32_t y = 0; y < b.h; ++y) {
        const uint8_t* p = b.bits + static_cast<size_t>(y) * b.pitch;
        size_t i = 0;
        for (; i + 8 <= row; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * 0x100000001B3ull;
        }
        for (; i < row; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    }
    return h;
}

// The strip's pixel at column x of row r: the last copy covering x whose
// pixel is not the key; the key where none is; false where no copy covers
// x and the piece has no key to leave it out with.
bool StripPixel(const Bitmap& piece, const StripKey& k, const uint8_t* row, int x, uint32_t* out) {
    const bool keyed = (piece.type & BITMAP_COLOR_KEY) != 0;
    const int bpp = piece.bytesPerPixel;
    for (int i = std::min(k.count - 1, x / k.step); i >= 0; --i) {
        const int c = x - i * k.step;
        if (c >= static_cast<int>(piece.w)) break;  // earlier copies end further left
        const uint32_t v = gal::LoadPixel(row + static_cast<size_t>(c) * bpp, bpp);
        if (!keyed || v != piece.colorKey) {
            *out = v;
            return true;
        }
    }
    *out = piece.colorKey;
    return keyed;
}

std::shared_ptr<const Strip> MakeStrip(const Bitmap& piece, const StripKey& k, int width) {
    auto strip = std::make_shared<Strip>();
    strip->key = k;
    const int bpp = piece.bytesPerPixel;
    const size_t pitch = (static_cast<size_t>(width) * bpp + 3) & ~size_t{3};
    try {
        strip->bits.assign(pitch * piece.h, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (uint32_t r = 0; r < piece.h; ++r) {
        const uint8_t* src = piece.bits + static_cast<size_t>(r) * piece.pitch;
        uint8_t* dst = strip->bits.data() + r * pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t v = 0;
            if (!StripPixel(piece, k, src, x, &v)) return nullptr;
            gal::StorePixel(dst + static_cast<size_t>(x) * bpp, bpp, v);
        }
    }
    strip->bitmap = piece;
    strip->bitmap.w = static_cast<uint32_t>(width);
    strip->bitmap.pitch = static_cast<uint32_t>(pitch);
    strip->bitmap.bits = strip->bits.data();
    return strip;
}

std::shared_ptr<const Strip> FindStrip(const StripKey& k) {
    std::lock_guard<std::mutex> lock(g_stripLock);
    for (size_t i = 0; i < kKept; ++i) {
        if (g_strips.strips[i] && g_strips.strips[i]->key == k) {
            g_strips.used[i] = ++g_strips.clock;
            return g_strips.strips[i];
        }
    }
    return nullptr;
}

void KeepStrip(std::shared_ptr<const Strip> strip) {
    std::lock_guard<std::mutex> lock(g_stripLock);
    const size_t oldest = static_cast<size_t>(
        std::min_element(g_strips.used.begin(), g_strips.used.end()) - g_strips.used.begin());
    g_strips.strips[oldest] = std::move(strip);
    g_strips.used[oldest] = ++g_strips.clock;
}

}  // namespace

BOOL DrawSkinRepeat(HDC hdc, int x, int y, int count, int step, const Bitmap* piece) {
    if (!piece || !piece->bits || piece->w == 0 || piece->h == 0 || count < 1 || step < 1)
        return FALSE;
    if ((piece->type & ~BITMAP_COLOR_KEY) != 0 || piece->bytesPerPixel < 1 ||
        piece->bytesPerPixel > 4 || piece->depth % 8 != 0)
        return FALSE;
    // Copies drawn over each other with another raster operation combine.
    if (GetRasterOperation(hdc) != RASTER_COPY) return FALSE;
    const int64_t width = int64_t{step} * (count - 1) + piece->w;
    if (width > kMaxStripWidth || piece->w > kMaxStripWidth) return FALSE;
    const StripKey key{HashRows(*piece), piece->w, piece->h, piece->bytesPerPixel, piece->type,
                       piece->colorKey, count, step};
    std::shared_ptr<const Strip> strip = FindStrip(key);
    if (!strip) {
        strip = MakeStrip(*piece, key, static_cast<int>(width));
        if (!strip) return FALSE;
        KeepStrip(strip);
    }
    FillBoxWithBitmap(hdc, x, y, 0, 0, &strip->bitmap);
    return TRUE;
}

void FreeSkinStrips() {
    std::lock_guard<std::mutex> lock(g_stripLock);
    g_strips = KeptStrips{};
}
