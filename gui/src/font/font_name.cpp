// Font names: type-family-style-width-height-charsets, the style letters and
// the font type codes. Pure functions over the caller's strings; no state.
// Every copy into a caller's buffer is bounded by the buffer sizes that
// text.h names (FONT_FIELD_LEN, FONT_STYLE_LEN, FONT_CHARSET_LIST_LEN).
#include <cstring>
#include <string_view>

#include "text.h"

namespace {

// The start of field n (0 = type), or NULL when a "-" before it is missing or
// has nothing behind it.
const char* FieldStart(const char* name, int n) {
    if (!name) return nullptr;
    const char* p = name;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, '-');
        if (!p || p[1] == '\0') return nullptr;
        ++p;
    }
    return p;
}

// Copies at most `max` bytes of text up to `stop` (or the end) and terminates.
void CopyUntil(const char* from, char stop, size_t max, char* out) {
    size_t n = 0;
    while (n < max && from[n] != '\0' && from[n] != stop) ++n;
    std::memcpy(out, from, n);
    out[n] = '\0';
}

// The decimal value of field n, which must be followed by a further "-";
// -1 when it is not. Saturates instead of overflowing.
int NumberField(const char* name, int n) {
    const char* p = FieldStart(name, n);
    if (!p || !std::strchr(p, '-')) return -1;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > FONT_MAX_NAME_NUMBER) value = FONT_MAX_NAME_NUMBER;
    }
    return static_cast<int>(value);
}

bool LetterBits(char c, std::string_view letters, const uint32_t* bits, uint32_t* out) {
    size_t i = letters.find(c);
    if (c == '\0' || i == std::string_view::npos) return false;
    *out = bits[i];
    return true;
}

}  // namespace

uint32_t fontStyleLettersToBits(const char* letters) {
    if (!letters || std::strlen(letters) < FONT_STYLE_LETTERS) return FS_INVALID;
    static constexpr uint32_t kWeight[] = {0x00, 0x01, 0x02, 0x04, 0x06, 0x10, 0x20, 0xFF};
    static constexpr uint32_t kSlant[] = {0x000, 0x100, 0x200, 0xF00};
    static constexpr uint32_t kFlip[] = {0x1000, 0x2000, 0x3000};
    static constexpr uint32_t kOther[] = {0x10000, 0x20000, 0x40000, 0x60000};
    uint32_t style = 0;
    uint32_t bits = 0;
    if (!LetterBits(letters[0], "rcbkdlm*", kWeight, &bits)) return FS_INVALID;
    style |= bits;
    if (!LetterBits(letters[1], "rio*", kSlant, &bits)) return FS_INVALID;
    style |= bits;
    // Flip and "other" accept any letter; unknown ones set nothing.
    if (LetterBits(letters[2], "HVT", kFlip, &bits)) style |= bits;
    if (LetterBits(letters[3], "SNKR", kOther, &bits)) style |= bits;
    switch (letters[4]) {
    case 'u': style |= 0x100000; break;
    case 'n': style &= ~0xF00000u; break;
    case '*': style |= 0xF00000; break;
    default: return FS_INVALID;
    }
    switch (letters[5]) {
    case 's': style |= 0x1000000; break;
    case 'n': style &= ~0xF000000u; break;
    case '*': style |= 0xF000000; break;
    default: return FS_INVALID;
    }
    return style;
}

int fontGetTypeNameFromName(const char* name, char* type) {
    if (!name || !type) return 0;
    CopyUntil(name, '-', FONT_FIELD_LEN, type);
    return std::strchr(name, '-') ? 1 : 0;
}

int fontTypeNameToCode(const char* type_name) {
    if (!type_name) return -1;
    static constexpr struct {
        const char* name;
        int code;
    } kTypes[] = {{"rbf", FONT_TYPE_RBF}, {"vbf", FONT_TYPE_VBF}, {"ttf", FONT_TYPE_TTF},
                  {"t1f", FONT_TYPE_T1F}, {"*", FONT_TYPE_ALL}};
    for (const auto& t : kTypes)
        if (std::strcmp(type_name, t.name) == 0) return t.code;
    return -1;
}

int fontGetTypeFromName(const char* name) {
    char type[FONT_FIELD_LEN + 1];
    if (!fontGetTypeNameFromName(name, type)) return -1;
    return fontTypeNameToCode(type);
}

int fontGetFamilyFromName(const char* name, char* family) {
    const char* p = FieldStart(name, 1);
    if (!p || !family) return 0;
    CopyUntil(p, '-', FONT_FIELD_LEN, family);
    return 1;
}

int fontGetStyleTextFromName(const char* name, char* style) {
    const char* p = FieldStart(name, 2);
    if (!p || !style) return -1;
    CopyUntil(p, '\0', FONT_STYLE_LETTERS, style);
    return 1;
}

uint32_t fontGetStyleFromName(const char* name) {
    char letters[FONT_STYLE_LETTERS + 1];
    if (fontGetStyleTextFromName(name, letters) != 1) return FS_INVALID;
    return fontStyleLettersToBits(letters);
}

int fontGetWidthFromName(const char* name) { return NumberField(name, 3); }

int fontGetHeightFromName(const char* name) { return NumberField(name, 4); }

int fontGetCharsetFromName(const char* name, char* charset) {
    const char* p = FieldStart(name, 5);
    if (!p || !charset) return 0;
    CopyUntil(p, ',', FONT_FIELD_LEN, charset);
    return 1;
}

int fontGetSecondCharsetFromName(const char* name, char* charset) {
    const char* p = FieldStart(name, 5);
    if (!p || !charset) return 0;
    p = std::strchr(p, ',');
    if (!p || p[1] == '\0') return 0;
    // Up to the next "," of a longer list: the second entry, not the rest.
    CopyUntil(p + 1, ',', FONT_FIELD_LEN, charset);
    return 1;
}

int fontGetCharsetListFromName(const char* name, char* list) {
    const char* p = FieldStart(name, 5);
    if (!p || !list) return 0;
    CopyUntil(p, '\0', FONT_CHARSET_LIST_LEN, list);
    return 1;
}

int fontGetCharsetCount(const char* list) {
    if (!list) return 0;
    int count = 1;
    for (const char* p = list; *p; ++p)
        if (*p == ',') ++count;
    return count;
}

int fontGetCharsetByIndex(const char* list, int index, char* charset) {
    if (!list || !charset || index < 0) return 0;
    const char* p = list;
    for (int i = 0; i < index; ++i) {
        p = std::strchr(p, ',');
        if (!p) return 0;
        ++p;
    }
    CopyUntil(p, ',', FONT_FIELD_LEN, charset);
    return 1;
}
