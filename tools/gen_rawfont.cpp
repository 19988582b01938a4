// Writes a raw bitmap font: every glyph of a charset, in its character-offset
// order, as fixed cells of ceil(width / 8) x height bytes (most significant
// bit leftmost), rendered in black and white by FreeType from a TrueType
// face, at the largest size that fits the cell.
//
//   gen_rawfont <font file> <charset> <width> <height> <output file>
//
// The output is written beside its final name and renamed over it, so two
// build trees writing the same file never leave a half-written one.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text.h"

namespace {

struct Cell {
    int width;
    int height;
    int pitch;
    int baseline;  // row of the base line, from the top
};

// The bytes of every character offset of the charset (single bytes, then
// byte pairs), as the charset's own records give them.
std::vector<std::string> CharactersByOffset(const CharsetOps* cs) {
    std::vector<std::string> chars(static_cast<size_t>(cs->nr_chars));
    auto take = [&](const unsigned char* bytes, int len) {
        if (cs->len_first_char(bytes, len) != len) return;
        unsigned offset = cs->char_offset(bytes, len);
        // A new string moved in: assign() into the element draws GCC 12's
        // -Wrestrict at -O2, a false overlap with the string's own buffer.
        if (offset < chars.size() && chars[offset].empty())
            chars[offset] = std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(len));
    };
    for (int b = 1; b < 256; ++b) {
        unsigned char one[2] = {static_cast<unsigned char>(b), 0};
        take(one, 1);
    }
    if (cs->bytes_per_char > 1) {
        for (int b1 = 0x80; b1 < 256; ++b1)
            for (int b2 = 0x40; b2 < 256; ++b2) {
                unsigned char two[2] = {static_cast<unsigned char>(b1),
                                        static_cast<unsigned char>(b2)};
                take(two, 2);
            }
    }
    return chars;
}

bool Present(FT_Face face, FT_ULong uc) { return FT_Get_Char_Index(face, uc) != 0; }

// The character the face draws for uc: GB2312's dash A1AA reads as U+2015
// through the C library, which faces drawn for Chinese (WenQuanYi's bitmaps)
// hold as U+2014 only. 0 when the face has neither.
FT_ULong Drawable(FT_Face face, FT_ULong uc) {
    if (Present(face, uc)) return uc;
    if (uc == 0x2015 && Present(face, 0x2014)) return 0x2014;
    return 0;
}

// The largest pixel size at which the probe glyphs fit the cell, and the
// base line that centres them: Latin by the face's line (ascender to
// descender), ideographs by the box of one full-height character.
bool FitSize(FT_Face face, Cell* cell, bool ideographs) {
    const std::vector<FT_ULong> probe =
        ideographs ? std::vector<FT_ULong>{0x554A, 0x4E00, 0x56FD, 0x9F99}
                   : std::vector<FT_ULong>{'M', 'W', '@', 'g', 'j', 0xC5};
    const FT_Int32 render = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    for (int px = cell->height; px > 4; --px) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) continue;
        const FT_Size_Metrics& m = face->size->metrics;
        int line = static_cast<int>((m.ascender - m.descender + 63) >> 6);
        if (!ideographs && line > cell->height) continue;
        bool fits = true;
        for (FT_ULong uc : probe) {
            if (!Present(face, uc) || FT_Load_Char(face, uc, render) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            if (g->advance.x > cell->width * 64 + 32 ||
                static_cast<int>(g->bitmap.width) > cell->width ||
                static_cast<int>(g->bitmap.rows) > cell->height)
                fits = false;
        }
        if (!fits) continue;
        if (ideographs && Present(face, 0x56FD) && FT_Load_Char(face, 0x56FD, render) == 0) {
            int rows = static_cast<int>(face->glyph->bitmap.rows);
            cell->baseline = (cell->height - rows) / 2 + face->glyph->bitmap_top;
        } else {
            cell->baseline = (cell->height - line) / 2 + static_cast<int>((m.ascender + 63) >> 6);
        }
        return true;
    }
    return false;
}

void DrawGlyph(FT_Face face, const Cell& cell, unsigned char* out) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int adv = static_cast<int>(slot->advance.x >> 6);
    int x0 = (cell.width - adv) / 2 + slot->bitmap_left;
    if (x0 < 0) x0 = 0;
    if (x0 + static_cast<int>(bm.width) > cell.width) x0 = std::max(0, cell.width - static_cast<int>(bm.width));
    int y0 = cell.baseline - slot->bitmap_top;
    if (y0 < 0) y0 = 0;
    for (unsigned r = 0; r < bm.rows; ++r) {
        int y = y0 + static_cast<int>(r);
        if (y >= cell.height) break;
        const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
        for (unsigned c = 0; c < bm.width; ++c) {
            int x = x0 + static_cast<int>(c);
            if (x >= cell.width) break;
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                                                          : row[c] >= 128;
            if (on) out[y * cell.pitch + (x >> 3)] |= static_cast<unsigned char>(0x80 >> (x & 7));
        }
    }
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& data) {
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: gen_rawfont <font file> <charset> <width> <height> <output>\n");
        return 2;
    }
    const CharsetOps* cs = GetCharsetOpsByName(argv[2]);
    Cell cell{std::atoi(argv[3]), std::atoi(argv[4]), 0, 0};
    if (!cs || cell.width < 1 || cell.width > 64 || cell.height < 1 || cell.height > 64) {
        std::fprintf(stderr, "gen_rawfont: bad charset or cell size\n");
        return 2;
    }
    cell.pitch = (cell.width + 7) / 8;

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "gen_rawfont: cannot open %s\n", argv[1]);
        return 1;
    }
    if (!FitSize(face, &cell, cs->bytes_per_char > 1)) {
        std::fprintf(stderr, "gen_rawfont: no size of %s fits %dx%d\n", argv[1], cell.width,
                     cell.height);
        return 1;
    }
    std::vector<std::string> chars = CharactersByOffset(cs);
    size_t glyph_size = static_cast<size_t>(cell.pitch) * cell.height;
    std::vector<unsigned char> data(glyph_size * chars.size(), 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].empty()) continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(chars[i].data());
        const FT_ULong uc = Drawable(face, cs->to_unicode(bytes, static_cast<int>(chars[i].size())));
        if (uc < 0x20) continue;
        if (FT_Load_Char(face, uc, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            continue;
        DrawGlyph(face, cell, data.data() + i * glyph_size);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!WriteFile(argv[5], data)) {
        std::fprintf(stderr, "gen_rawfont: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
