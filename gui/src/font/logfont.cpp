// Logical fonts: creation from fields or a font name, their metrics and one
// glyph at a time. A logical font owns the device-font instances its drivers
// made for it; the record itself belongs to its creator. No locks: fonts are
// made and destroyed on the GUI thread.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gdi.h"
#include "text.h"

namespace {

// Binds a requested type, family, charset, style and size to device fonts, then answers metric and
// glyph queries through them. The creators all end in BuildLogFont, which needs a single-byte
// device font, takes a multi-byte one where it can, and then replaces the requested family,
// charset and size by what those fonts give. A finished font therefore has a non-null sbc_devfont
// but may have a null mbc_devfont, and the queries rely on that. DestroyLogFont drops the caches,
// the instances and then the record.
constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 256;

// Cuts at 15 characters and always terminates, so a long family name is shortened rather than
// refused.
void CopyField(char (&to)[16], const char* from) { std::snprintf(to, sizeof to, "%s", from); }

// The driver's own copy of df for this logical font, where the driver makes one.
DevFont* Instance(LogFont* lf, DevFont* df, BOOL sbc) {
    // A driver without new_instance shares its device font among logical fonts. Null passes
    // through, so a failed match stays a null result.
    if (!df || !df->font_ops->new_instance) return df;
    return df->font_ops->new_instance(lf, df, sbc);
}

void DeleteInstance(DevFont* df) {
    if (df && df->font_ops->delete_instance) df->font_ops->delete_instance(df);
}

// Family and charset as the chosen device font has them, and the size it draws.
void TakeDeviceFields(LogFont* lf) {
    // The multi-byte font names the record when there is one, so the charset stored here can
    // differ from the one requested.
    DevFont* main = lf->mbc_devfont ? lf->mbc_devfont : lf->sbc_devfont;
    char family[FONT_FIELD_LEN + 1];
    if (fontGetFamilyFromName(main->name, family)) CopyField(lf->family, family);
    CopyField(lf->charset, main->charset_ops->name);

    DevFont* sbc = lf->sbc_devfont;
    DevFont* mbc = lf->mbc_devfont ? lf->mbc_devfont : sbc;
    int height = std::max(sbc->font_ops->get_font_height(lf, sbc),
                          mbc->font_ops->get_font_height(lf, mbc));
    // Baselines are aligned, so differing descents need extra rows. Heights 16 and 16 with
    // descents 2 and 4 give a size of 18. Without a multi-byte font both sides are the same font
    // and the gap is 0.
    int descent_gap = std::abs(sbc->font_ops->get_font_descent(lf, sbc) -
                               mbc->font_ops->get_font_descent(lf, mbc));
    lf->size = height + descent_gap;
}

// The device font that draws the character at mchar.
DevFont* GlyphFont(const LogFont* lf, const unsigned char* mchar, int len) {
    DevFont* mbc = lf->mbc_devfont;
    // Position 0 means that a multi-byte character starts right here; a later one, or none, leaves
    // this character to the single-byte font.
    if (mbc && mbc->charset_ops->pos_first_char(mchar, len) == 0) return mbc;
    return lf->sbc_devfont;
}

// Chosen by the charset's byte width, not by the slot the font sits in; the raw bitmap driver
// stores its scales by the same test.
int ScaleOf(const LogFont* lf, const DevFont* df) {
    return df->charset_ops->bytes_per_char == 1 ? lf->sbc_scale : lf->mbc_scale;
}

}  // namespace

LogFont* BuildLogFont(const char* type, const char* family, const char* charset, uint32_t style,
                      int size, int rotation) {
    if (style == FS_INVALID || !family || !charset || !MatchCharsetOps(charset)) return nullptr;
    auto lf = std::make_unique<LogFont>();
    *lf = LogFont{};
    lf->style = style;
    CopyField(lf->type, type ? type : "*");
    CopyField(lf->family, family);
    CopyField(lf->charset, charset);
    // A size of 2 becomes 4 and 300 becomes 256; out-of-range sizes are not an error.
    lf->size = std::clamp(size, kMinFontSize, kMaxFontSize);
    lf->rotation = rotation;
    // 1 means unscaled. A driver's size operation may overwrite these, as the raw bitmap driver's
    // does.
    lf->sbc_scale = lf->mbc_scale = 1;

    // Matching reads the record, so the fields above must be filled in first.
    DevFont* sbc = Instance(lf.get(), MatchSingleByteDevFont(lf.get()), TRUE);
    if (!sbc) return nullptr;
    lf->sbc_devfont = sbc;
    // Null is allowed here: the font then draws with its single-byte device font alone.
    lf->mbc_devfont = Instance(lf.get(), MatchMultiByteDevFont(lf.get()), FALSE);
    TakeDeviceFields(lf.get());
    return lf.release();
}

LogFont* CreateLogFont(const char* type, const char* family, const char* charset, char weight,
                       char slant, char flip, char other, char underline, char struckout, int size,
                       int rotation) {
    const char letters[] = {weight, slant, flip, other, underline, struckout, '\0'};
    return BuildLogFont(type, family, charset, fontStyleLettersToBits(letters), size, rotation);
}

LogFont* CreateLogFontIndirect(const LogFont* templ) {
    if (!templ) return nullptr;
    // The template's texts need not be terminated: copy them bounded.
    char type[16], family[16], charset[16];
    std::snprintf(type, sizeof type, "%.*s", 15, templ->type);
    std::snprintf(family, sizeof family, "%.*s", 15, templ->family);
    std::snprintf(charset, sizeof charset, "%.*s", 15, templ->charset);
    return BuildLogFont(type, family, charset, templ->style, templ->size, templ->rotation);
}

LogFont* CreateLogFontByName(const char* font_name) {
    char type[FONT_FIELD_LEN + 1], family[FONT_FIELD_LEN + 1], charset[FONT_FIELD_LEN + 1];
    if (!fontGetTypeNameFromName(font_name, type) || !fontGetFamilyFromName(font_name, family) ||
        !fontGetCharsetFromName(font_name, charset))
        return nullptr;
    int height = fontGetHeightFromName(font_name);
    uint32_t style = fontGetStyleFromName(font_name);
    // Height 0 passes this test and is raised to 4 by BuildLogFont; -1 marks a name without a
    // usable height.
    if (height == -1 || style == FS_INVALID) return nullptr;
    return BuildLogFont(type, family, charset, style, height, 0);
}

void DestroyLogFont(LogFont* font) {
    if (!font) return;
    // Caches go first, while the record and its instances still exist.
    ForgetFontCaches(font);
    DeleteInstance(font->sbc_devfont);
    DeleteInstance(font->mbc_devfont);
    std::unique_ptr<LogFont> owned(font);
}

void GetLogFontInfo(HDC hdc, LogFont* out) {
    if (!out) return;
    const LogFont* font = GetCurFont(hdc);
    // The copy holds the same device-font pointers, which still belong to the original, so it must
    // not be given to DestroyLogFont. Without a current font, out is left untouched.
    if (font) *out = *font;
}

void GetFontMetrics(LogFont* font, FontMetrics* metrics) {
    if (!font || !metrics) return;
    DevFont* sbc = font->sbc_devfont;
    DevFont* mbc = font->mbc_devfont;
    int ascent = sbc->font_ops->get_font_ascent(font, sbc);
    int max_width = sbc->font_ops->get_max_width(font, sbc);
    int ave_width = sbc->font_ops->get_ave_width(font, sbc);
    if (mbc) {
        ascent = std::max(ascent, mbc->font_ops->get_font_ascent(font, mbc));
        max_width = std::max(max_width, mbc->font_ops->get_max_width(font, mbc));
        // The multi-byte average replaces the single-byte one instead of being combined with it: 8
        // and 16 give 16.
        ave_width = mbc->font_ops->get_ave_width(font, mbc);
    }
    metrics->font_height = font->size;
    metrics->ascent = ascent;
    // Taken from the combined size. With ascents 14 and 12 and a size of 18, the ascent is 14 and
    // the descent 4, enough for the deeper font.
    metrics->descent = font->size - ascent;
    metrics->max_width = max_width;
    metrics->ave_width = ave_width;
}

void GetGlyphBitmap(LogFont* font, const char* mchar, int mchar_len, GlyphBitmap* glyph) {
    if (!font || !mchar || !glyph || mchar_len <= 0) return;
    const auto* ch = reinterpret_cast<const unsigned char*>(mchar);
    DevFont* df = GlyphFont(font, ch, mchar_len);
    const FontOps* ops = df->font_ops;

    int x = 0, y = 0, w = 0, h = 0;
    if (ops->get_char_bbox) {
        ops->get_char_bbox(font, df, ch, mchar_len, &x, &y, &w, &h);
    } else {
        // Without a bbox operation the whole character cell serves as the box, and its width as
        // the default advance below.
        y = ops->get_font_descent(font, df);
        w = ops->get_char_width(font, df, ch, mchar_len);
        h = ops->get_font_height(font, df);
    }
    int adv_x = 0, adv_y = 0;
    if (ops->get_char_advance) {
        ops->get_char_advance(font, df, ch, mchar_len, &adv_x, &adv_y);
    } else {
        adv_x = w;
    }
    int scale = ScaleOf(font, df);
    // Drivers report scaled sizes while the bitmap may be stored unscaled. A raw 8 x 16 glyph at
    // scale 2 is reported as 16 x 32 and comes back to 8 x 16 here, which fits its 16 bytes.
    if (scale > 1) {
        x /= scale, y /= scale, w /= scale, h /= scale;
        adv_x /= scale, adv_y /= scale;
    }
    glyph->bbox_x = x;
    glyph->bbox_y = y;
    glyph->bbox_w = w;
    glyph->bbox_h = h;
    glyph->advance_x = adv_x;
    glyph->advance_y = adv_y;
    // Rows hold one bit per pixel, rounded up to whole bytes: a width of 12 needs 2 bytes.
    glyph->bmp_pitch = (w + 7) / 8;
    glyph->bmp_size = glyph->bmp_pitch * h;
    // The bits stay the driver's. For a raw bitmap font they point straight into its glyph table,
    // so they must not be freed or used after the unload.
    glyph->bits = ops->get_char_bitmap(font, df, ch, mchar_len, nullptr);
}
