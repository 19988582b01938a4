// Writes small TrueType fonts for tests and fuzz seeds: rectangle glyphs with
// exact coordinates, one character map, and an optional kerning table, so a
// test knows every box, advance and pair value in font units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ttf {

// Either pair of equal corners is enough to drop the outline: Glyf wants both a width and a
// height.
struct Glyph {
    int16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // equal corners: no outline
    uint16_t advance = 0;
    bool broken = false;  // claims contours it does not hold: loading fails
};

struct KernPair {
    uint16_t left, right;  // glyph indexes
    int16_t value;         // font units
};

struct Font {
    uint16_t units_per_em = 1000;
    int16_t ascender = 800;
    int16_t descender = -200;
    uint16_t x_max_extent = 900;
    uint16_t cmap_platform = 3;
    uint16_t cmap_encoding = 1;
    uint16_t first_code = 0x20;  // code first_code + i shows glyph i + 1
    std::vector<Glyph> glyphs;   // glyph 0 is the missing-character glyph
    std::vector<KernPair> kerning;
};

class Writer {
public:
    // Big-endian, as TrueType stores its numbers; bits above the low 16 are dropped.
    void U16(unsigned v) {
        b_.push_back(static_cast<char>(v >> 8));
        b_.push_back(static_cast<char>(v));
    }
    void S16(int v) { U16(static_cast<unsigned>(v) & 0xFFFF); }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Pad() {
        while (b_.size() % 4) b_.push_back('\0');
    }
    std::string& Bytes() { return b_; }

private:
    std::string b_;
};

// Returns the glyf table and appends to loca each glyph's start plus one final end offset, so n
// glyphs give n + 1 entries. A glyph without an outline adds no bytes, and its two neighbouring
// offsets are equal.
inline std::string Glyf(const Font& f, std::vector<uint32_t>* loca) {
    Writer w;
    for (const Glyph& g : f.glyphs) {
        loca->push_back(static_cast<uint32_t>(w.Bytes().size()));
        if (g.broken) {
            // Five contours are claimed, but the record ends after the box.
            w.S16(5);
            w.S16(g.xmin), w.S16(g.ymin), w.S16(g.xmax), w.S16(g.ymax);
        } else if (g.xmin != g.xmax && g.ymin != g.ymax) {
            w.S16(1);
            w.S16(g.xmin), w.S16(g.ymin), w.S16(g.xmax), w.S16(g.ymax);
            w.U16(3);  // last point of the one contour
            w.U16(0);  // no instructions
            // One flag per corner: on the curve, with both coordinates stored as 16-bit deltas.
            for (int i = 0; i < 4; ++i) w.Bytes().push_back('\x01');
            // Deltas from the previous point, all x before all y. A box 100..500 x 0..700 gives x
            // 100, 0, 400, 0 and y 0, 700, 0, -700: the corners (100,0), (100,700), (500,700),
            // (500,0).
            w.S16(g.xmin), w.S16(0), w.S16(g.xmax - g.xmin), w.S16(0);
            w.S16(g.ymin), w.S16(g.ymax - g.ymin), w.S16(0), w.S16(g.ymin - g.ymax);
        }
        w.Pad();
    }
    loca->push_back(static_cast<uint32_t>(w.Bytes().size()));
    return w.Bytes();
}

// Builds each table's bytes first, then the directory and the padded data. Tables are pushed in
// ascending tag order, which the directory needs, so a new one must go in at its sorted place.
// Glyf has to run before loca is written, as it fills the offsets.
inline std::string Build(const Font& f) {
    struct Table {
        const char* tag;
        std::string data;
    };
    std::vector<Table> tables;
    const auto n = static_cast<uint16_t>(f.glyphs.size());

    {  // cmap: one trimmed-table map
        Writer w;
        // Glyph 0 has no code of its own; the test keeps an empty font from wrapping to 65535.
        uint16_t count = n > 0 ? static_cast<uint16_t>(n - 1) : 0;
        w.U16(0), w.U16(1);
        w.U16(f.cmap_platform), w.U16(f.cmap_encoding), w.U32(12);
        w.U16(6), w.U16(10 + 2 * count), w.U16(0), w.U16(f.first_code), w.U16(count);
        for (uint16_t i = 0; i < count; ++i) w.U16(i + 1);
        tables.push_back({"cmap", w.Bytes()});
    }
    std::vector<uint32_t> loca;
    tables.push_back({"glyf", Glyf(f, &loca)});
    {  // head
        Writer w;
        w.U32(0x00010000), w.U32(0x00010000), w.U32(0), w.U32(0x5F0F3CF5);
        w.U16(0x000B), w.U16(f.units_per_em);
        w.U32(0), w.U32(0), w.U32(0), w.U32(0);
        w.S16(0), w.S16(f.descender), w.S16(f.x_max_extent), w.S16(f.ascender);
        // The 1 selects 32-bit loca offsets and must agree with the U32 writes below.
        w.U16(0), w.U16(8), w.S16(2), w.S16(1), w.S16(0);
        tables.push_back({"head", w.Bytes()});
    }
    {  // hhea
        Writer w;
        uint16_t adv_max = 0;
        for (const Glyph& g : f.glyphs) adv_max = std::max(adv_max, g.advance);
        w.U32(0x00010000), w.S16(f.ascender), w.S16(f.descender), w.S16(0);
        w.U16(adv_max), w.S16(0), w.S16(0), w.S16(f.x_max_extent);
        w.S16(1), w.S16(0), w.S16(0);
        for (int i = 0; i < 4; ++i) w.S16(0);
        // The metric count equals the glyph count, so hmtx holds a full advance and bearing pair
        // for every glyph.
        w.S16(0), w.U16(n);
        tables.push_back({"hhea", w.Bytes()});
    }
    {  // hmtx
        Writer w;
        for (const Glyph& g : f.glyphs) w.U16(g.advance), w.S16(g.xmin);
        tables.push_back({"hmtx", w.Bytes()});
    }
    if (!f.kerning.empty()) {
        std::vector<KernPair> pairs = f.kerning;
        // Readers may search the pairs by halves, so they are ordered by left glyph, then right.
        std::sort(pairs.begin(), pairs.end(), [](const KernPair& a, const KernPair& b) {
            return (a.left << 16 | a.right) < (b.left << 16 | b.right);
        });
        Writer w;
        auto np = static_cast<uint16_t>(pairs.size());
        // Search header: range becomes the largest power of two not above np. Five pairs give
        // range 4 and selector 2, written as 24, 2 and 6.
        uint16_t range = 1, selector = 0;
        while (range * 2 <= np) range *= 2, ++selector;
        w.U16(0), w.U16(1);
        w.U16(0), w.U16(14 + 6 * np), w.U16(0x0001);
        w.U16(np), w.U16(range * 6), w.U16(selector), w.U16((np - range) * 6);
        for (const KernPair& p : pairs) w.U16(p.left), w.U16(p.right), w.S16(p.value);
        tables.push_back({"kern", w.Bytes()});
    }
    {  // loca, long offsets
        Writer w;
        for (uint32_t off : loca) w.U32(off);
        tables.push_back({"loca", w.Bytes()});
    }
    {  // maxp 1.0
        Writer w;
        // Four points and one contour match the rectangle Glyf draws.
        w.U32(0x00010000), w.U16(n), w.U16(4), w.U16(1), w.U16(0), w.U16(0), w.U16(2);
        for (int i = 0; i < 8; ++i) w.U16(0);
        tables.push_back({"maxp", w.Bytes()});
    }

    Writer out;
    auto count = static_cast<uint16_t>(tables.size());
    // The same search values for 16-byte directory entries: eight tables give 128, 3 and 0; seven,
    // without kern, give 64, 2 and 48.
    uint16_t range = 1, selector = 0;
    while (range * 2 <= count) range *= 2, ++selector;
    out.U32(0x00010000), out.U16(count), out.U16(range * 16), out.U16(selector);
    out.U16((count - range) * 16);
    // Data starts after the 12-byte header and the directory, at 140 for eight tables.
    uint32_t offset = 12 + 16 * count;
    for (const Table& t : tables) {
        out.Bytes().append(t.tag, 4);
        out.U32(0), out.U32(offset), out.U32(static_cast<uint32_t>(t.data.size()));
        // The directory keeps the unpadded length, while the offset moves by the padded size, 34
        // bytes counting as 36, to match the Pad calls below.
        offset += static_cast<uint32_t>((t.data.size() + 3) & ~size_t{3});
    }
    for (const Table& t : tables) {
        out.Bytes() += t.data;
        out.Pad();
    }
    return out.Bytes();
}

// A font of units_per_em 1000 whose glyphs 1.. show the codes from 0x20:
// space (no outline), "A" (100..500 x 0..700, advance 600), "V" (same box)
// and a glyph that fails to load at "!".
inline Font TestFont() {
    Font f;
    f.first_code = 0x20;
    // Glyphs 1 to 95 cover codes 0x20 to 0x7E.
    f.glyphs.resize(0x60);
    f.glyphs[0] = {60, 0, 460, 700, 500, false};
    for (size_t i = 1; i < f.glyphs.size(); ++i) f.glyphs[i] = {100, 0, 500, 700, 600, false};
    f.glyphs[1] = {0, 0, 0, 0, 300, false};       // " "
    f.glyphs[2] = {100, 0, 500, 700, 600, true};  // "!"
    return f;
}

// In TestFont 'A' is 0x41 - 0x20 + 1 = 34. The cast keeps characters above 0x7F from turning
// negative; a code below first_code is not caught.
inline uint16_t GlyphOf(const Font& f, char c) {
    return static_cast<uint16_t>(static_cast<unsigned char>(c) - f.first_code + 1);
}

}  // namespace ttf
