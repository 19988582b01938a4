// UTF-8: characters of 1 to 4 bytes (longer lead bytes are read as the same
// pattern), converted to UCS-2 by keeping the low 16 bits. A character is
// never read beyond the bytes its caller holds.
#include "font/charset_internal.h"

namespace charset {

namespace {

constexpr uint32_t kBrokenSequence = 0x5E;  // '^'

// Leading 1 bits of the lead byte; a lone continuation byte counts 1.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    int n = 0;
    while (n < 8 && (lead & (0x80 >> n))) ++n;
    return n;
}

uint32_t Decode(const unsigned char* m, int len) {
    if (len <= 0) return 0;
    const int n = SequenceLength(m[0]);
    if (n == 1) return m[0] < 0x80 ? m[0] : m[0] & 0x7Fu;
    uint32_t value = m[0] & ((1u << (8 - n)) - 1u);
    for (int i = 1; i < n; ++i) {
        if (i >= len || (m[i] & 0xC0) != 0x80) return kBrokenSequence;
        value = (value << 6) | (m[i] & 0x3Fu);
    }
    return value;
}

int LenFirstChar(const unsigned char* m, int len) {
    if (len <= 0) return 0;
    const int n = SequenceLength(m[0]);
    return n < len ? n : len;
}

unsigned int CharOffset(const unsigned char* m, int len) { return Decode(m, len); }

int NrCharsInStr(const unsigned char* m, int len) {
    int count = 0;
    for (int i = 0; i < len; i += SequenceLength(m[i])) ++count;
    return count;
}

int IsUtf8(const char* n) { return NameHas(n, "UTF", "8") ? 0 : 1; }

int LenFirstSubstr(const unsigned char*, int len) { return len > 0 ? len : 0; }

// A character of 0x80 or above is a word of its own; it also ends a word of
// plain bytes before it.
const unsigned char* NextWord(const unsigned char* m, int len, WordInfo* word) {
    if (len > 0 && m[0] >= 0x80) {
        *word = WordInfo{};
        word->len = LenFirstChar(m, len);
        return m + word->len;
    }
    return SbNextWord(m, len, word, true);
}

UChar16 ToUnicode(const unsigned char* m, int len) { return static_cast<UChar16>(Decode(m, len)); }

int FromUnicode(UChar16 wc, unsigned char* out) {
    if (wc <= 0x7F) {
        out[0] = static_cast<unsigned char>(wc);
        return 1;
    }
    if (wc <= 0x7FF) {
        out[0] = static_cast<unsigned char>(0xC0 | (wc >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (wc & 0x3F));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xE0 | (wc >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((wc >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (wc & 0x3F));
    return 3;
}

}  // namespace

constinit const CharsetOps g_utf8 = {
    65535,        2,           4,
    "UTF-8",      0xA1A1,      LenFirstChar,
    CharOffset,   NrCharsInStr, IsUtf8,
    LenFirstSubstr, NextWord,  SbPosFirstChar,
    ToUnicode,    FromUnicode,
};

}  // namespace charset
