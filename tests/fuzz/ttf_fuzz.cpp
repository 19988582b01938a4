// libFuzzer target: TrueType faces opened through our driver. The input is
// the font file; its size chooses the charset, the pixel size and the
// rotation. Every loaded face gets an instance per device font, whose
// metrics, boxes, advances, kerning and both rasterisers are run over
// characters taken from the input.
#include <cstdint>
#include <string>

#include "font_fuzz.h"

namespace {

// The first and the last byte of a glyph of n bytes: the buffer is one
// block, so reading its ends shows the sanitizer what reading all of it
// would, without a loop over every pixel of glyphs up to 2048 x 2048.
int Ends(const unsigned char* bits, int n) { return n > 0 ? bits[0] + bits[n - 1] : 0; }

void RunInstance(DevFont* df, const uint8_t* data, size_t size) {
    LogFont lf{};
    lf.size = static_cast<int32_t>(4 + size % 61);
    lf.rotation = (size & 1) ? static_cast<int32_t>(size % 3600) : 0;
    lf.style = FS_OTHER_TTFKERN;
    lf.sbc_scale = lf.mbc_scale = 1;
    const FontOps* ops = df->font_ops;
    DevFont* inst = ops->new_instance(&lf, df, df->charset_ops->bytes_maxlen_char < 2);
    if (!inst) return;
    volatile int sink = ops->get_font_height(&lf, inst) + ops->get_font_ascent(&lf, inst) +
                        ops->get_font_descent(&lf, inst) + ops->get_ave_width(&lf, inst) +
                        ops->get_max_width(&lf, inst);
    ops->start_str_output(&lf, inst);
    int x = 0, y = 0;
    for (size_t i = 0; i + 1 < size && i < 48; i += 2) {
        const int len = df->charset_ops->bytes_per_char;
        unsigned char mchar[2];
        if (len == 1) {
            mchar[0] = static_cast<unsigned char>(0x20 + data[i] % 0x60);
        } else {
            mchar[0] = static_cast<unsigned char>(0xB0 + data[i] % 0x20);
            mchar[1] = static_cast<unsigned char>(0xA1 + data[i + 1] % 0x5E);
        }
        int bx = x, by = y, w = 0, h = 0;
        ops->get_char_bbox(&lf, inst, mchar, len, &bx, &by, &w, &h);
        if (w < 0 || h < 0) __builtin_trap();
        int pitch = 0;
        unsigned short scale = 0;
        if (const unsigned char* bits = ops->get_char_bitmap(&lf, inst, mchar, len, &scale))
            sink = sink + Ends(bits, (w + 7) / 8 * h);
        if (const unsigned char* grey = ops->get_char_pixmap(&lf, inst, mchar, len, &pitch, &scale)) {
            if (pitch < w) __builtin_trap();
            sink = sink + Ends(grey, pitch * h);
        }
        sink = sink + ops->get_char_width(&lf, inst, mchar, len);
        ops->get_char_advance(&lf, inst, mchar, len, &x, &y);
    }
    (void)sink;
    ops->delete_instance(inst);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteScratch("font.ttf", data, size);
    const char* charsets = (size % 4 == 3) ? "GB2312-0,ISO8859-1" : "ISO8859-1,ISO8859-5";
    fuzz::UseConfig(std::string("[truetypefonts]\nfont_number=1\nname0=ttf-fuzz-rrncnn-0-0-") +
                    charsets + "\nfontfile0=" + path + "\n");
    if (LoadTrueTypeFonts()) {
        for (DevFont* df = GetNextDevFont(nullptr); df; df = GetNextDevFont(df))
            RunInstance(df, data, size);
    }
    UnloadTrueTypeFonts();
    ResetDevFontLists();
    return 0;
}
