// libFuzzer target: the raw bitmap font loader. The first byte chooses the
// charset (and, with bit 7, takes the font name from the input's next line);
// the next two the cell width and height; the rest is the glyph file. Every
// loaded font is asked for its metrics and for glyphs of bytes from the input,
// at scale 1 and enlarged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "font_fuzz.h"

namespace {

const char* const kCharsets[] = {"ISO8859-1", "US-ASCII", "GB2312-0", "GBK", "BIG5", "JISX0201-1"};

std::string NameFrom(const uint8_t* data, size_t size, size_t* used) {
    std::string name;
    size_t i = 0;
    while (i < size && i < 200 && data[i] != '\n') {
        char c = static_cast<char>(data[i]);
        if (c != '\r' && c != '\0' && c != '[' && c != ';' && c != '#' && c != '=') name += c;
        ++i;
    }
    *used = std::min(size, i + 1);
    return name;
}

void AskGlyphs(DevFont* df, const uint8_t* data, size_t size) {
    for (int scale : {1, 3}) {
        LogFont lf{};
        lf.size = 16 * scale;
        lf.style = scale > 1 ? FS_OTHER_AUTOSCALE : 0;
        lf.sbc_scale = lf.mbc_scale = static_cast<uint16_t>(scale);
        const FontOps* ops = df->font_ops;
        volatile int sink = ops->get_font_height(&lf, df) + ops->get_font_ascent(&lf, df) +
                            ops->get_font_descent(&lf, df) + ops->get_ave_width(&lf, df) +
                            ops->get_font_size(&lf, df, lf.size);
        (void)sink;
        for (size_t i = 0; i + 1 < size && i < 64; ++i) {
            unsigned short s = 0;
            const unsigned char* bits = ops->get_char_bitmap(&lf, df, data + i, 2, &s);
            if (!bits) __builtin_trap();
            volatile unsigned char first = bits[0];
            (void)first;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    std::string name;
    size_t used = 3;
    if (data[0] & 0x80) {
        name = NameFrom(data + 1, size - 1, &used);
        ++used;
    } else {
        const char* charset = kCharsets[data[0] % (sizeof kCharsets / sizeof *kCharsets)];
        name = "rbf-fuzz-rrncnn-" + std::to_string(data[1] % 40 + 1) + "-" +
               std::to_string(data[2] % 40 + 1) + "-" + charset;
    }
    std::string path = fuzz::WriteScratch("font.bin", data + used, size - used);
    fuzz::UseConfig("[rawbitmapfonts]\nfont_number=1\nname0=" + name + "\nfontfile0=" + path + "\n");
    if (LoadRawBitmapFonts()) {
        for (DevFont* df = GetNextDevFont(nullptr); df; df = GetNextDevFont(df))
            AskGlyphs(df, data, size);
    }
    UnloadRawBitmapFonts();
    ResetDevFontLists();
    return 0;
}
