// Device fonts: the single-byte and multi-byte lists the drivers fill at
// start, and the choice of device fonts for a logical font. The lists are
// built on the thread that starts the window system and only read after, so
// nothing locks them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text.h"

DevFont* g_sbDevFontList = nullptr;
int g_sbDevFontCount = 0;
DevFont* g_mbDevFontList = nullptr;
int g_mbDevFontCount = 0;

namespace {

constexpr int kMarkType = 1;
constexpr int kMarkFamily = 2;
constexpr int kMarkCharset = 4;
constexpr int kAllMarks = kMarkType | kMarkFamily | kMarkCharset;
constexpr int kNoMatchDiff = 256;  // a difference must beat this to count

bool IsMultiByte(const DevFont* df) { return df->charset_ops->bytes_per_char > 1; }

void Append(DevFont*& head, int& count, DevFont* font, DevFont* DevFont::*link) {
    font->*link = nullptr;
    font->style = fontGetStyleFromName(font->name);
    DevFont** tail = &head;
    while (*tail) tail = &((*tail)->*link);
    *tail = font;
    ++count;
}

int Marks(const LogFont* lf, const DevFont* df, const char* charset) {
    int marks = 0;
    if (std::strcmp(lf->type, "*") == 0 ||
        fontTypeNameToCode(lf->type) == fontGetTypeFromName(df->name))
        marks |= kMarkType;
    char family[FONT_FIELD_LEN + 1];
    if (fontGetFamilyFromName(df->name, family) && std::strcmp(family, lf->family) == 0)
        marks |= kMarkFamily;
    if (IsCharsetOpsOfName(charset, df->charset_ops)) marks |= kMarkCharset;
    return marks;
}

// The font of the list with the wanted marks whose size answer lies nearest
// the request; the first of equal ones. NULL when none comes within 256.
DevFont* NearestOfMarks(LogFont* lf, DevFont* list, DevFont* DevFont::*link, const char* charset,
                        int wanted) {
    DevFont* best = nullptr;
    int best_diff = kNoMatchDiff;
    for (DevFont* df = list; df; df = df->*link) {
        if ((Marks(lf, df, charset) & wanted) != wanted) continue;
        int diff = std::abs(lf->size - df->font_ops->get_font_size(lf, df, lf->size));
        if (diff < best_diff) {
            best_diff = diff;
            best = df;
        }
    }
    return best;
}

DevFont* TwoPassMatch(LogFont* lf, DevFont* list, DevFont* DevFont::*link, const char* charset) {
    DevFont* df = NearestOfMarks(lf, list, link, charset, kAllMarks);
    if (!df) df = NearestOfMarks(lf, list, link, charset, kMarkCharset);
    return df;
}

// Leaves lf's scale factor set for the chosen font.
DevFont* Chosen(LogFont* lf, DevFont* df) {
    if (df) df->font_ops->get_font_size(lf, df, lf->size);
    return df;
}

DevFont* SystemSingleByteFont() { return g_SysLogFont[0] ? g_SysLogFont[0]->sbc_devfont : nullptr; }

}  // namespace

void AppendSingleByteDevFont(DevFont* font) {
    Append(g_sbDevFontList, g_sbDevFontCount, font, &DevFont::sbc_next);
}

void AppendMultiByteDevFont(DevFont* font) {
    Append(g_mbDevFontList, g_mbDevFontCount, font, &DevFont::mbc_next);
}

void ResetDevFontLists() {
    g_sbDevFontList = g_mbDevFontList = nullptr;
    g_sbDevFontCount = g_mbDevFontCount = 0;
}

DevFont* GetNextDevFont(DevFont* font) {
    if (!font) return g_sbDevFontList ? g_sbDevFontList : g_mbDevFontList;
    if (IsMultiByte(font)) return font->mbc_next;
    return font->sbc_next ? font->sbc_next : g_mbDevFontList;
}

DevFont* MatchSingleByteDevFont(LogFont* lf) {
    const CharsetOps* own = MatchCharsetOps(lf->charset);
    char charset[FONT_FIELD_LEN + 1] = "";
    if (own && own->bytes_maxlen_char == 1) {
        std::snprintf(charset, sizeof charset, "%s", lf->charset);
    } else if (DevFont* sys = SystemSingleByteFont()) {
        fontGetCharsetFromName(sys->name, charset);
    }
    DevFont* df = TwoPassMatch(lf, g_sbDevFontList, &DevFont::sbc_next, charset);
    if (!df) df = SystemSingleByteFont();
    return Chosen(lf, df);
}

DevFont* MatchMultiByteDevFont(LogFont* lf) {
    const CharsetOps* own = MatchCharsetOps(lf->charset);
    if (!own || own->bytes_maxlen_char < 2) return nullptr;
    return Chosen(lf, TwoPassMatch(lf, g_mbDevFontList, &DevFont::mbc_next, lf->charset));
}

int NearestIntegerScale(int height, int expect) {
    // A height of 0 never moves the difference: without this the loop below
    // would never end.
    if (height <= 0) return 1;
    long long d = std::llabs(static_cast<long long>(height) - expect);
    for (int n = 1; d != 0; ++n) {
        long long e = std::llabs(static_cast<long long>(height) * (n + 1) - expect);
        if (e == 0) return n + 1;
        if (e > d) return n;
        d = e;
    }
    return 1;
}

void DumpDevFonts() {
    int index = 0;
    std::fprintf(stderr, "============= SBDevFonts ============\n");
    for (DevFont* df = g_sbDevFontList; df; df = df->sbc_next)
        std::fprintf(stderr, "  %d: %s, charsetname: %s, style: %#lx\n", index++, df->name,
                     df->charset_ops->name, static_cast<unsigned long>(df->style));
    std::fprintf(stderr, "========== End of SBDevFonts =========\n");
    std::fprintf(stderr, "\n============= MBDevFonts ============\n");
    for (DevFont* df = g_mbDevFontList; df; df = df->mbc_next)
        std::fprintf(stderr, "  %d: %s, charsetname: %s, style: %#lx\n", index++, df->name,
                     df->charset_ops->name, static_cast<unsigned long>(df->style));
    std::fprintf(stderr, "========== End of MBDevFonts =========\n");
}
