// The Arabic record (ISO 8859-6 by name). Its text is drawn from Windows-1256
// letters turned into Unicode presentation forms: the neighbouring bytes
// choose initial, final, medial or isolated form. The neighbours are read only
// inside the text named by the thread's CharsetTextScope.
#include <array>

#include "font/charset_internal.h"

namespace charset {

namespace {

struct Letter {
    UChar16 base;
    unsigned char forms;  // 0 not a shaped letter, else 2 or 4
};

constexpr std::array<Letter, 256> MakeLetters() {
    std::array<Letter, 256> t{};
    auto set = [&t](int b, UChar16 base, unsigned char forms) { t[b] = Letter{base, forms}; };
    set(0x81, 0xFB56, 4);
    set(0x8A, 0xFB66, 4);
    set(0x8D, 0xFB7A, 4);
    set(0x8E, 0xFB8A, 2);
    set(0x8F, 0xFB88, 2);
    set(0x90, 0xFB92, 4);
    set(0x98, 0xFB8E, 4);
    set(0x9A, 0xFB8C, 2);
    set(0x9F, 0xFB9E, 2);
    set(0xA2, 0xFEFB, 2);
    set(0xAA, 0xFBAA, 4);
    set(0xC0, 0xFB86, 4);
    for (int b = 0xC2; b <= 0xC5; ++b) set(b, static_cast<UChar16>(0xFE81 + 2 * (b - 0xC2)), 2);
    set(0xC6, 0xFE89, 4);
    set(0xC7, 0xFE8D, 2);
    set(0xC8, 0xFE8F, 4);
    set(0xC9, 0xFE93, 2);
    for (int b = 0xCA; b <= 0xCE; ++b) set(b, static_cast<UChar16>(0xFE95 + 4 * (b - 0xCA)), 4);
    for (int b = 0xCF; b <= 0xD2; ++b) set(b, static_cast<UChar16>(0xFEA9 + 2 * (b - 0xCF)), 2);
    for (int b = 0xD3; b <= 0xD6; ++b) set(b, static_cast<UChar16>(0xFEB1 + 4 * (b - 0xD3)), 4);
    for (int b = 0xD8; b <= 0xDB; ++b) set(b, static_cast<UChar16>(0xFEC1 + 4 * (b - 0xD8)), 4);
    for (int b = 0xDD; b <= 0xDF; ++b) set(b, static_cast<UChar16>(0xFED1 + 4 * (b - 0xDD)), 4);
    set(0xE1, 0xFEDD, 4);
    for (int b = 0xE3; b <= 0xE5; ++b) set(b, static_cast<UChar16>(0xFEE1 + 4 * (b - 0xE3)), 4);
    set(0xE6, 0xFEED, 2);
    set(0xEC, 0xFEEF, 2);
    set(0xED, 0xFEF1, 4);
    return t;
}

constexpr std::array<Letter, 256> kLetters = MakeLetters();

// 0 isolated, 1 initial, 2 final, 3 medial, from the bytes around the letter;
// a missing neighbour counts as a byte below 0x80.
int FormOf(unsigned int before, unsigned int after) {
    if (before <= 0x80 && after > 0x80) return 1;
    if (after <= 0x80 && before > 0x80) return 2;
    if (before >= 0x80 && after >= 0x80) return 3;
    return 0;
}

int IsArabic(const char* n) { return NameHas(n, "ISO", "8859-6") || NameHas(n, "ARABIC") ? 0 : 1; }

UChar16 ArabicToUnicode(const unsigned char* m, int) {
    const unsigned int b = m[0];
    switch (b) {
    case 0x0A: return 0x20;
    case 0xA1: return 0x060C;
    case 0xBF: return 0x061F;
    case 0xC1: return 0xFE80;
    default: break;
    }
    const Letter letter = kLetters[b];
    if (letter.forms == 0) return static_cast<UChar16>(b);
    const TextExtent text = CurrentTextExtent();
    const bool inside = text.start && m >= text.start && m < text.end;
    const unsigned int before = inside && m > text.start ? m[-1] : 0;
    const unsigned int after = inside && m + 1 < text.end ? m[1] : 0;
    const int form = FormOf(before, after);
    if (letter.forms == 2 && form >= 2) return letter.base;
    return static_cast<UChar16>(letter.base + form);
}

int ArabicFromUnicode(UChar16 wc, unsigned char* out) {
    unsigned int b = 0;
    if (wc <= 0xC0) b = wc;
    else if (wc == 0x060C) b = 0xAC;
    else if (wc == 0x061B) b = 0xBB;
    else if (wc == 0x061F) b = 0xBF;
    else if (wc >= 0x0621 && wc <= 0x0652) b = wc - 0x560;
    else return 0;
    out[0] = static_cast<unsigned char>(b);
    return 1;
}

}  // namespace

constinit const CharsetOps g_iso8859_6 = {
    256,           1,             1,
    "ISO8859-6",   0x20,          SbLenFirstChar,
    SbCharOffset,  SbNrCharsInStr, IsArabic,
    SbLenFirstSubstr, SbGetNextWord, SbPosFirstChar,
    ArabicToUnicode, ArabicFromUnicode,
};

}  // namespace charset
