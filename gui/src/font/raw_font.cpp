// The raw bitmap font driver: fixed-width glyph files without a header, one
// font per charset, listed in [rawbitmapfonts]. The fonts are loaded once at
// font start and read-only until they are unloaded at the stop; no locks.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "config.h"
#include "font/raw_font_internal.h"
#include "process_end.h"
#include "text.h"

namespace {

constexpr const char* kSection = "rawbitmapfonts";
constexpr int kFilePathLen = 255;
constexpr int kMaxGlyphSide = 256;  // wider or taller glyph cells are refused
// The glyph table is read whole: a large cell over a wide charset (64 x 64
// over UTF-8 is 32 MiB) is as far as a font may go; the largest cell over
// UTF-8 would take 512 MiB from a file that may be mostly holes.
constexpr size_t kMaxGlyphTableBytes = size_t{32} << 20;

struct RawFont {
    const CharsetOps* charset = nullptr;
    int nr_chars = 0;
    int width = 0;
    int height = 0;
    size_t glyph_size = 0;
    std::vector<unsigned char> data;
};

struct LoadedRawFont {
    RawFont font;
    DevFont devfont{};
};

// Owned here; a DevFont's data points at its RawFont, so the records must
// not move once registered.
std::vector<std::unique_ptr<LoadedRawFont>>& g_rawFonts = NeverDestroyed<std::vector<std::unique_ptr<LoadedRawFont>>>();

const RawFont& Raw(const DevFont* df) { return *static_cast<const RawFont*>(df->data); }

int Scale(const LogFont* lf, const DevFont* df) {
    int s = df->charset_ops->bytes_per_char == 1 ? lf->sbc_scale : lf->mbc_scale;
    return s > 0 ? s : 1;
}

int Width(LogFont* lf, DevFont* df) { return Raw(df).width * Scale(lf, df); }

int CharWidth(LogFont* lf, DevFont* df, const unsigned char*, int) { return Width(lf, df); }

int Height(LogFont* lf, DevFont* df) { return Raw(df).height * Scale(lf, df); }

int Size(LogFont* lf, DevFont* df, int expect) {
    int height = Raw(df).height;
    int scale = (lf->style & FS_OTHER_AUTOSCALE) ? NearestIntegerScale(height, expect) : 1;
    if (df->charset_ops->bytes_per_char == 1)
        lf->sbc_scale = static_cast<uint16_t>(scale);
    else
        lf->mbc_scale = static_cast<uint16_t>(scale);
    return height * scale;
}

int Descent(LogFont* lf, DevFont* df) {
    int h = Height(lf, df);
    if (h < 10) return 0;
    if (h < 15) return 1;
    if (h < 20) return 2;
    if (h < 40) return 3;
    return 6;
}

int Ascent(LogFont* lf, DevFont* df) { return Height(lf, df) - Descent(lf, df); }

unsigned DefaultCharOffset(const CharsetOps* cs) {
    unsigned char bytes[4] = {static_cast<unsigned char>(cs->def_char),
                              static_cast<unsigned char>(cs->def_char >> 8),
                              static_cast<unsigned char>(cs->def_char >> 16),
                              static_cast<unsigned char>(cs->def_char >> 24)};
    return cs->char_offset(bytes, cs->bytes_per_char);
}

const unsigned char* Glyph(LogFont* lf, DevFont* df, const unsigned char* mchar, int len,
                           unsigned short* scale) {
    const RawFont& raw = Raw(df);
    unsigned offset = raw.charset->char_offset(mchar, len);
    if (offset >= static_cast<unsigned>(raw.nr_chars)) offset = DefaultCharOffset(raw.charset);
    if (offset >= static_cast<unsigned>(raw.nr_chars)) offset = 0;
    if (scale) *scale = static_cast<unsigned short>(Scale(lf, df));
    return raw.data.data() + offset * raw.glyph_size;
}

const FontOps kRawFontOps = {
    CharWidth, Width, Width, Height, Size, Ascent, Descent, Glyph,
    nullptr,   nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Reads exactly `size` bytes of the file; a shorter file is refused before
// anything is allocated for it.
bool ReadGlyphFile(const char* path, size_t size, std::vector<unsigned char>* out) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    struct stat st;
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) < size)
        return false;
    out->resize(size);
    return std::fread(out->data(), 1, size, file.get()) == size;
}

bool LoadOne(int i, LoadedRawFont* loaded) {
    char key[32], name[DEVFONT_NAME_LEN + 1], charset[FONT_FIELD_LEN + 1];
    std::snprintf(key, sizeof key, "name%d", i);
    if (GetGuiEtcValue(kSection, key, name, 80) != ETC_OK) return false;
    if (!fontGetCharsetFromName(name, charset)) {
        std::fprintf(stderr, "GDI: Invalid font name (charset): %s.\n", name);
        return false;
    }
    RawFont& raw = loaded->font;
    raw.charset = GetCharsetOpsByName(charset);
    if (!raw.charset) {
        std::fprintf(stderr, "GDI: Not supported charset: %s.\n", charset);
        return false;
    }
    raw.width = fontGetWidthFromName(name);
    if (raw.width <= 0 || raw.width > kMaxGlyphSide) {
        std::fprintf(stderr, "GDI: Invalid font name (width): %s.\n", name);
        return false;
    }
    raw.height = fontGetHeightFromName(name);
    if (raw.height <= 0 || raw.height > kMaxGlyphSide) {
        std::fprintf(stderr, "GDI: Invalid font name (height): %s.\n", name);
        return false;
    }
    raw.nr_chars = raw.charset->nr_chars;
    raw.glyph_size = static_cast<size_t>((raw.width + 7) / 8) * static_cast<size_t>(raw.height);
    char path[kFilePathLen + 1];
    std::snprintf(key, sizeof key, "fontfile%d", i);
    if (GetGuiEtcValue(kSection, key, path, sizeof path) != ETC_OK) return false;
    const size_t tableBytes = raw.glyph_size * static_cast<size_t>(raw.nr_chars);
    if (tableBytes > kMaxGlyphTableBytes) {
        std::fprintf(stderr, "GDI: Raw bitmap font too large (%zu bytes of glyphs): %s.\n", tableBytes,
                     name);
        return false;
    }
    if (!ReadGlyphFile(path, tableBytes, &raw.data)) return false;

    DevFont& df = loaded->devfont;
    std::snprintf(df.name, sizeof df.name, "%s", name);
    df.font_ops = &kRawFontOps;
    df.charset_ops = raw.charset;
    df.data = &raw;
    return true;
}

}  // namespace

int LoadRawBitmapFonts() {
    int count = 0;
    if (GetGuiEtcIntValue(kSection, "font_number", &count) != ETC_OK) return 0;
    if (count < 1) return 1;
    // Records are added as their names are read, so a large font_number
    // allocates nothing that the configuration does not back.
    std::vector<std::unique_ptr<LoadedRawFont>> fonts;
    for (int i = 0; i < count; ++i) {
        auto loaded = std::make_unique<LoadedRawFont>();
        if (!LoadOne(i, loaded.get())) {
            std::fprintf(stderr, "GDI: Error in loading raw bitmap fonts!\n");
            return 0;
        }
        fonts.push_back(std::move(loaded));
    }
    for (auto& loaded : fonts) {
        if (loaded->font.charset->bytes_maxlen_char < 2)
            AppendSingleByteDevFont(&loaded->devfont);
        else
            AppendMultiByteDevFont(&loaded->devfont);
        g_rawFonts.push_back(std::move(loaded));
    }
    return 1;
}

std::span<const unsigned char> RawFontGlyphCell(const DevFont* df, const unsigned char* mchar, int len) {
    if (!df || df->font_ops != &kRawFontOps || !mchar || len <= 0) return {};
    const RawFont& raw = Raw(df);
    const unsigned offset = raw.charset->char_offset(mchar, len);
    if (offset >= static_cast<unsigned>(raw.nr_chars)) return {};
    return {raw.data.data() + offset * raw.glyph_size, raw.glyph_size};
}

void UnloadRawBitmapFonts() { g_rawFonts.clear(); }
