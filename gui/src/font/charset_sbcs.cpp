// The single-byte charsets: US-ASCII, the ISO 8859 parts but the Arabic one,
// and JIS X 0201. A conversion from UCS-2 never gives a byte that decodes as
// another character: such values have no character here.
#include "font/charset_internal.h"
#include "font/charset_tables.h"

namespace charset {

namespace {

// Builds the records of the one-byte charsets by joining a name test and two converters to the Sb
// functions that all of them share. Charsets with an irregular upper half use a pair of templates
// over a table, while the others compute the value and treat a few bytes apart. Decoders read the
// first byte without looking at the length, so the caller must hold at least one byte. Encoders
// write one byte and return 1, or return 0 and write nothing. No state is kept between calls.
constexpr UChar16 kQuestion = 0x3F;

// Being constexpr, it lets the records below be constinit. Arguments fill CharsetOps by position,
// so their order must follow its fields.
constexpr CharsetOps SingleByte(int nrChars, const char* name, int (*isThis)(const char*),
                                UChar16 (*toU)(const unsigned char*, int),
                                int (*fromU)(UChar16, unsigned char*)) {
    // The record takes SbGetNextWord because SbNextWord has a fourth parameter and would not fit
    // the function pointer.
    return CharsetOps{nrChars,        1,           1,       name,
                      0x20,           SbLenFirstChar, SbCharOffset, SbNrCharsInStr,
                      isThis,         SbLenFirstSubstr, SbGetNextWord, SbPosFirstChar,
                      toU,            fromU};
}

// Returns the number of bytes written, so encoders can return the call itself. The cast keeps only
// the low 8 bits; callers must have brought the value to 0xFF or below.
int PutByte(unsigned int b, unsigned char* out) {
    out[0] = static_cast<unsigned char>(b);
    return 1;
}

// ---- US-ASCII and ISO 8859-1 ----

int IsAscii(const char* name) { return NameHas(name, "ASCII") ? 0 : 1; }
// Bytes from 0x80 up decode as a question mark, so decoding them loses which byte it was.
UChar16 AsciiToUnicode(const unsigned char* m, int) { return m[0] < 0x80 ? m[0] : kQuestion; }
// Answers 0 rather than writing a question mark, which leaves the choice of a substitute to the
// caller.
int AsciiFromUnicode(UChar16 wc, unsigned char* out) { return wc <= 0x7F ? PutByte(wc, out) : 0; }

int IsLatin1(const char* name) {
    // The texts may stand anywhere in the name, and "ISO8859-15" holds "8859-1" as well, so a
    // match here does not by itself exclude the parts numbered 10 and up.
    return NameHas(name, "ISO", "8859-1") || NameHas(name, "LATIN1") ? 0 : 1;
}
// The 256 byte values equal the first 256 UCS-2 values, so neither direction needs a table.
UChar16 Latin1ToUnicode(const unsigned char* m, int) { return m[0]; }
int Latin1FromUnicode(UChar16 wc, unsigned char* out) { return wc <= 0xFF ? PutByte(wc, out) : 0; }

// ---- Parts with a table of 0xA1..0xFF ----

template <const UChar16 (&Table)[kIsoHighCount]>
UChar16 IsoToUnicode(const unsigned char* m, int) {
    // Bytes up to 0xA0 stand for themselves. The table starts at 0xA1, so 0xA1 reads entry 0 and
    // 0xFF reads entry 94, the last. The array size is part of the template parameter, so a table
    // of another size does not compile.
    return m[0] <= 0xA0 ? m[0] : Table[m[0] - 0xA1];
}

// A linear search suffices: 95 entries, and conversions to bytes are rare
// beside drawing.
template <const UChar16 (&Table)[kIsoHighCount]>
int IsoFromUnicode(UChar16 wc, unsigned char* out) {
    // These values must be dealt with before the search, since the table has no entries for them.
    if (wc <= 0xA0) return PutByte(wc, out);
    // Undoes the index of IsoToUnicode: a value found at i = 3 gives byte 0xA4. Should a table
    // hold a value twice, the lowest byte wins.
    for (int i = 0; i < kIsoHighCount; ++i)
        if (Table[i] == wc) return PutByte(0xA1 + i, out);
    return 0;
}

int IsLatin2(const char* n) { return NameHas(n, "ISO", "8859-2") || NameHas(n, "LATIN2") ? 0 : 1; }
int IsLatin3(const char* n) { return NameHas(n, "ISO", "8859-3") || NameHas(n, "LATIN3") ? 0 : 1; }
int IsLatin4(const char* n) { return NameHas(n, "ISO", "8859-4") || NameHas(n, "LATIN4") ? 0 : 1; }
// From here the Latin number and the ISO part number differ: Latin 5 is part 9, Latin 6 is part
// 10, and Latin 7 to 10 are parts 13 to 16.
int IsLatin5(const char* n) { return NameHas(n, "ISO", "8859-9") || NameHas(n, "LATIN5") ? 0 : 1; }
int IsLatin6(const char* n) { return NameHas(n, "ISO", "8859-10") || NameHas(n, "LATIN6") ? 0 : 1; }
// Also known by the Thai standard's name; testing "TIS" and "620" apart accepts both "TIS-620" and
// "TIS620".
int IsThai(const char* n) { return NameHas(n, "ISO", "8859-11") || NameHas(n, "TIS", "620") ? 0 : 1; }
int IsLatin7(const char* n) { return NameHas(n, "ISO", "8859-13") || NameHas(n, "LATIN7") ? 0 : 1; }
int IsLatin8(const char* n) { return NameHas(n, "ISO", "8859-14") || NameHas(n, "LATIN8") ? 0 : 1; }
// Giving the word and the number as two texts also accepts a separator between them, as in
// "LATIN-9".
int IsLatin9(const char* n) { return NameHas(n, "ISO", "8859-15") || NameHas(n, "LATIN", "9") ? 0 : 1; }
int IsLatin10(const char* n) {
    return NameHas(n, "ISO", "8859-16") || NameHas(n, "LATIN", "10") ? 0 : 1;
}

// ---- ISO 8859-5 (Cyrillic) ----

int IsCyrillic(const char* n) {
    return NameHas(n, "ISO", "8859-5") || NameHas(n, "CYRILLIC") ? 0 : 1;
}

UChar16 CyrillicToUnicode(const unsigned char* m, int) {
    const unsigned int b = m[0];
    // These bytes stand for themselves; 0xAD, the soft hyphen, is the one such byte inside the
    // upper range, so it must be caught before the shift.
    if (b <= 0xA0 || b == 0xAD) return static_cast<UChar16>(b);
    if (b == 0xF0) return 0x2116;
    if (b == 0xFD) return 0x00A7;
    // The remaining bytes lie at a fixed distance from their values: 0xB0 gives U+0410 and 0xFF
    // gives U+045F.
    return static_cast<UChar16>(b + 0x360);
}

int CyrillicFromUnicode(UChar16 wc, unsigned char* out) {
    unsigned int b;
    // The three bytes that break the fixed distance are matched by value first; the shift then
    // covers U+0401..U+045F, which gives 0xA1..0xFF.
    if (wc <= 0xA0 || wc == 0xAD) b = wc;
    else if (wc == 0x00A7) b = 0xFD;
    else if (wc == 0x2116) b = 0xF0;
    else if (wc >= 0x0401 && wc <= 0x045F) b = wc - 0x360;
    else return 0;
    // U+040D, U+0450 and U+045D land on 0xAD, 0xF0 and 0xFD, which hold
    // other characters.
    const unsigned char byte = static_cast<unsigned char>(b);
    // Decoding the byte again catches those three: U+0450 gives 0xF0, which decodes as U+2116, so
    // the result is 0. A new exception in CyrillicToUnicode is thereby also respected here.
    return CyrillicToUnicode(&byte, 1) == wc ? PutByte(b, out) : 0;
}

// ---- ISO 8859-7 (Greek, 1987 edition) ----

int IsGreek(const char* n) { return NameHas(n, "ISO", "8859-7") || NameHas(n, "GREEK") ? 0 : 1; }

UChar16 GreekToUnicode(const unsigned char* m, int) {
    const unsigned int b = m[0];
    // From 0xBE to 0xFE the distance is fixed: 0xC1 gives U+0391. Only the 29 bytes below,
    // 0xA1..0xBD, need the table.
    if (b >= 0xBE && b <= 0xFE) return static_cast<UChar16>(b + 0x2D0);
    if (b >= 0xA1 && b <= 0xBD) return g_iso8859_7_low[b - 0xA1];
    // Reached by bytes up to 0xA0 and by 0xFF, which keep their own value.
    return static_cast<UChar16>(b);
}

int GreekFromUnicode(UChar16 wc, unsigned char* out) {
    if (wc <= 0xA0) return PutByte(wc, out);
    // The exact inverse of the shift in GreekToUnicode: U+038E gives 0xBE and U+03CE gives 0xFE.
    // The two ranges must change together.
    if (wc >= 0x038E && wc <= 0x03CE) return PutByte(wc - 0x2D0, out);
    // Values outside the shifted range can only come from the table; index 0 is byte 0xA1.
    for (int i = 0; i < kGreekLowCount; ++i)
        if (g_iso8859_7_low[i] == wc) return PutByte(0xA1 + i, out);
    return 0;
}

// ---- JIS X 0201 ----

int IsJisx0201(const char* n) { return NameHas(n, "JISX0201", "-1") ? 0 : 1; }

UChar16 Jisx0201ToUnicode(const unsigned char* m, int) {
    const unsigned int b = m[0];
    // Half-width katakana and their punctuation: 0xA1 gives U+FF61 and 0xDF gives U+FF9F.
    if (b >= 0xA1 && b <= 0xDF) return static_cast<UChar16>(b + 0xFEC0);
    // The yen sign takes the place of the backslash at 0x5C, and the next line gives the backslash
    // from 0x80.
    if (b == 0x5C) return 0x00A5;
    if (b == 0x80) return 0x5C;
    return static_cast<UChar16>(b);
}

int Jisx0201FromUnicode(UChar16 wc, unsigned char* out) {
    // Has to be tested by itself: U+00A5 lies above 0xA0 and would otherwise fall through to 0.
    if (wc == 0x00A5) return PutByte(0x5C, out);
    // Undoes the katakana shift of Jisx0201ToUnicode: U+FF71 gives 0xB1.
    if (wc >= 0xFF61 && wc <= 0xFF9F) return PutByte(wc - 0xFEC0, out);
    // 0x5C and 0x80 decode as the yen sign and the backslash.
    if (wc <= 0xA0 && wc != 0x5C && wc != 0x80) return PutByte(wc, out);
    return 0;
}

}  // namespace

// Counts 128 characters where the ISO parts count 256, in line with AsciiToUnicode, which knows
// only bytes below 0x80.
constinit const CharsetOps g_usAscii = SingleByte(128, "US-ASCII", IsAscii, AsciiToUnicode,
                                                  AsciiFromUnicode);
constinit const CharsetOps g_iso8859_1 = SingleByte(256, "ISO8859-1", IsLatin1, Latin1ToUnicode,
                                                    Latin1FromUnicode);
// Both templates must be given the same table, or bytes would not convert back to the values they
// came from. The same holds for the other records built this way.
constinit const CharsetOps g_iso8859_2 =
    SingleByte(256, "ISO8859-2", IsLatin2, IsoToUnicode<g_iso8859_2_high>,
               IsoFromUnicode<g_iso8859_2_high>);
constinit const CharsetOps g_iso8859_3 =
    SingleByte(256, "ISO8859-3", IsLatin3, IsoToUnicode<g_iso8859_3_high>,
               IsoFromUnicode<g_iso8859_3_high>);
constinit const CharsetOps g_iso8859_4 =
    SingleByte(256, "ISO8859-4", IsLatin4, IsoToUnicode<g_iso8859_4_high>,
               IsoFromUnicode<g_iso8859_4_high>);
// Needs no table: the Cyrillic converters work by arithmetic and a few exceptions.
constinit const CharsetOps g_iso8859_5 = SingleByte(256, "ISO8859-5", IsCyrillic,
                                                    CyrillicToUnicode, CyrillicFromUnicode);
constinit const CharsetOps g_iso8859_7 = SingleByte(256, "ISO8859-7", IsGreek, GreekToUnicode,
                                                    GreekFromUnicode);
constinit const CharsetOps g_iso8859_9 =
    SingleByte(256, "ISO8859-9", IsLatin5, IsoToUnicode<g_iso8859_9_high>,
               IsoFromUnicode<g_iso8859_9_high>);
constinit const CharsetOps g_iso8859_10 =
    SingleByte(256, "ISO8859-10", IsLatin6, IsoToUnicode<g_iso8859_10_high>,
               IsoFromUnicode<g_iso8859_10_high>);
constinit const CharsetOps g_iso8859_11 =
    SingleByte(256, "ISO8859-11", IsThai, IsoToUnicode<g_iso8859_11_high>,
               IsoFromUnicode<g_iso8859_11_high>);
constinit const CharsetOps g_iso8859_13 =
    SingleByte(256, "ISO8859-13", IsLatin7, IsoToUnicode<g_iso8859_13_high>,
               IsoFromUnicode<g_iso8859_13_high>);
constinit const CharsetOps g_iso8859_14 =
    SingleByte(256, "ISO8859-14", IsLatin8, IsoToUnicode<g_iso8859_14_high>,
               IsoFromUnicode<g_iso8859_14_high>);
constinit const CharsetOps g_iso8859_15 =
    SingleByte(256, "ISO8859-15", IsLatin9, IsoToUnicode<g_iso8859_15_high>,
               IsoFromUnicode<g_iso8859_15_high>);
constinit const CharsetOps g_iso8859_16 =
    SingleByte(256, "ISO8859-16", IsLatin10, IsoToUnicode<g_iso8859_16_high>,
               IsoFromUnicode<g_iso8859_16_high>);
constinit const CharsetOps g_jisx0201 = SingleByte(190, "JISX0201-1", IsJisx0201,
                                                   Jisx0201ToUnicode, Jisx0201FromUnicode);

}  // namespace charset
