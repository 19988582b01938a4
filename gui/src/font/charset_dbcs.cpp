// The two-byte charsets: GBK, GB 2312, Big5, EUC-KR and Shift-JIS (JIS X
// 0208). Each character is two bytes and a word of its own. Only GB 2312
// converts from UCS-2; the others draw text but never produce it.
#include <algorithm>
#include <cstdio>

#include "font/charset_internal.h"
#include "font/charset_tables.h"

namespace charset {

namespace {

// Describes each two-byte charset as a compile-time CharsetOps record of function pointers. A
// stateless struct per charset holds the byte ranges, the glyph offset formula and the table
// look-up; the Ops template wraps it in functions that take a pointer and a length. Length checks
// sit in Ops and most byte checks in the struct, so a new charset needs a struct, a name test and
// a record. Nothing here keeps state between calls, and the tables are only read.
constexpr UChar16 kIdeographicSpace = 0x3000;
// Given for a bad pair by Big5, EUC-KR and Shift-JIS, and by Ops for text shorter than two bytes;
// GBK and GB 2312 answer a bad pair with the ideographic space.
constexpr UChar16 kQuestion = 0x3F;

bool In(unsigned int v, unsigned int lo, unsigned int hi) { return v >= lo && v <= hi; }

// Byte ranges and glyph offset of each charset. `Valid` decides what a first
// character may be; `ValidInRun` what runs and first positions accept (only
// Shift-JIS differs: it keeps 0x7F and 0x80 out of runs).
struct Gbk {
    static bool Valid(unsigned int f, unsigned int s) {
        return In(f, 0x81, 0xFE) && (In(s, 0x40, 0x7E) || In(s, 0x80, 0xFE));
    }
    static bool ValidInRun(unsigned int f, unsigned int s) { return Valid(f, s); }
    static unsigned int Offset(unsigned int f, unsigned int s) {
        // A row has 63 second bytes in 0x40..0x7E and 127 in 0x80..0xFE, 190 in all. Taking 1 off
        // from 0x80 up closes the gap at 0x7F: 0x81 0x7E gives 62 and 0x81 0x80 gives 63.
        return (f - 0x81) * 190 + (s - 0x40) - (s >= 0x80 ? 1 : 0);
    }
    static UChar16 ToUnicode(unsigned int f, unsigned int s) {
        // Wider than Valid on purpose of the table's shape: its rows have 192 columns, 0x7F and
        // 0xFF included, so the 190-column Offset cannot index it.
        if (!In(f, 0x81, 0xFE) || !In(s, 0x40, 0xFF)) return kIdeographicSpace;
        return g_gbk_to_ucs2[(f - 0x81) * kGbkCols + (s - 0x40)];
    }
};

struct Gb2312 {
    static bool Valid(unsigned int f, unsigned int s) { return In(f, 0xA1, 0xFE) && In(s, 0xA1, 0xFE); }
    static bool ValidInRun(unsigned int f, unsigned int s) { return Valid(f, s); }
    // A plain grid of 94 by 94: 0xB0 0xA1 gives 15 * 94 + 0 = 1410, and the last pair, 0xFE 0xFE,
    // gives 8835.
    static unsigned int Offset(unsigned int f, unsigned int s) { return (f - 0xA1) * 94 + (s - 0xA1); }
    static UChar16 ToUnicode(unsigned int f, unsigned int s) {
        return Valid(f, s) ? g_gb2312_to_ucs2[Offset(f, s)] : kIdeographicSpace;
    }
};

struct Big5 {
    static bool Valid(unsigned int f, unsigned int s) {
        return In(f, 0xA1, 0xFE) && (In(s, 0x40, 0x7E) || In(s, 0xA1, 0xFE));
    }
    static bool ValidInRun(unsigned int f, unsigned int s) { return Valid(f, s); }
    static unsigned int Offset(unsigned int f, unsigned int s) {
        // A row is 63 low second bytes followed by 94 high ones, 157 together. So 0xA1 0x7E gives
        // 62, 0xA1 0xA1 gives 63 and 0xA2 0x40 starts the next row at 157.
        return s < 0x80 ? (f - 0xA1) * 157 + (s - 0x40) : (f - 0xA1) * 157 + (s - 0xA1) + 63;
    }
    static UChar16 ToUnicode(unsigned int f, unsigned int s) {
        return Valid(f, s) ? g_big5_to_ucs2[Offset(f, s)] : kQuestion;
    }
};

struct EucKr {
    static bool Valid(unsigned int f, unsigned int s) { return In(f, 0xA1, 0xFE) && In(s, 0xA1, 0xFE); }
    static bool ValidInRun(unsigned int f, unsigned int s) { return Valid(f, s); }
    static unsigned int Offset(unsigned int f, unsigned int s) { return (f - 0xA1) * 94 + (s - 0xA1); }
    static UChar16 ToUnicode(unsigned int f, unsigned int s) {
        // Valid must come first, since Offset does no checks and its result indexes the table
        // directly.
        return Valid(f, s) ? g_euckr_to_ucs2[Offset(f, s)] : kQuestion;
    }
};

struct ShiftJis {
    static bool Lead(unsigned int f) { return In(f, 0x81, 0x9F) || In(f, 0xE0, 0xEE); }
    static bool Valid(unsigned int f, unsigned int s) { return Lead(f) && In(s, 0x40, 0xFC); }
    static bool ValidInRun(unsigned int f, unsigned int s) {
        return Lead(f) && (In(s, 0x40, 0x7E) || In(s, 0x81, 0xFC));
    }
    static unsigned int Offset(unsigned int f, unsigned int s) {
        // A bad pair gets offset 0, the same as 0x81 0x40, so a caller cannot tell the two apart
        // by the offset.
        if (In(f, 0xA0, 0xDF) || !Valid(f, s)) return 0;
        // Lead bytes 0x81..0x9F fill rows 0 to 30 and 0xE0..0xEE go on at 31, which makes 46 rows:
        // 0xE0 0x40 gives 31 * 189 = 5859. Columns for 0x7F and 0x80 are counted although runs
        // leave them out.
        const unsigned int row = f <= 0x9F ? f - 0x81 : f - 0xE0 + 31;
        return row * 189 + (s - 0x40);
    }
    static UChar16 ToUnicode(unsigned int f, unsigned int s) {
        return Valid(f, s) ? g_jisx0208_to_ucs2[Offset(f, s)] : kQuestion;
    }
};

// Two-byte text must come in whole characters; a checked build says where a
// caller broke that.
void CheckEven(int len, int line) {
#ifndef NDEBUG
    // Only reports; the callers carry on and ignore the odd byte.
    if (len % 2 != 0)
        std::fprintf(stderr, "gui/src/font/charset_dbcs.cpp:%d: (mstrlen %% 2) == 0\n", line);
#else
    (void)len;
    (void)line;
#endif
}

template <class C>
struct Ops {
    static int LenFirstChar(const unsigned char* m, int len) {
        // Uses Valid, not ValidInRun, so Shift-JIS 0x81 0x7F has length 2 here while
        // LenFirstSubstr gives 0 for it.
        return len >= 2 && m[0] != 0 && C::Valid(m[0], m[1]) ? 2 : 0;
    }
    static unsigned int CharOffset(const unsigned char* m, int len) {
        return len >= 2 ? C::Offset(m[0], m[1]) : 0;
    }
    static int NrCharsInStr(const unsigned char*, int len) {
        CheckEven(len, __LINE__);
        // Rounds down and looks at no bytes: a length of 5 counts 2 characters.
        return len > 0 ? len / 2 : 0;
    }
    // Length in bytes of the leading run of accepted pairs. It stops at a zero lead byte, a bad
    // pair or a lone last byte, so the result is even, and 0 if the first pair fails.
    static int LenFirstSubstr(const unsigned char* m, int len) {
        int i = 0;
        while (len - i >= 2 && m[i] != 0 && C::ValidInRun(m[i], m[i + 1])) i += 2;
        return i;
    }
    static const unsigned char* NextWord(const unsigned char* m, int len, WordInfo* word) {
        *word = WordInfo{};
        // The word is cleared before this return, so a caller that gets a null pointer also sees a
        // length of 0.
        if (len < 2) return nullptr;
        CheckEven(len, __LINE__);
        word->len = 2;
        return m + 2;
    }
    static int PosFirstChar(const unsigned char* m, int len) {
        // Steps by one byte, not two, to find a pair at an odd position: in GB 2312, 0x41 0xB0
        // 0xA1 gives 1. Reaching a zero byte or the end gives -1.
        for (int i = 0; len - i >= 2 && m[i] != 0; ++i)
            if (C::ValidInRun(m[i], m[i + 1])) return i;
        return -1;
    }
    static UChar16 ToUnicode(const unsigned char* m, int len) {
        return len >= 2 ? C::ToUnicode(m[0], m[1]) : kQuestion;
    }
    // A return of 0 says that the value has no character here; the output is left untouched.
    static int NoFromUnicode(UChar16, unsigned char*) { return 0; }

    // Fills the record by position, so the order must follow the fields of CharsetOps. The name
    // test and the conversion from UCS-2 are passed in because they are not part of the charset
    // struct.
    static constexpr CharsetOps Record(int nrChars, const char* name, uint32_t defChar,
                                       int (*isThis)(const char*),
                                       int (*fromU)(UChar16, unsigned char*)) {
        return CharsetOps{nrChars,      2,            2,        name,       defChar,
                          LenFirstChar, CharOffset,   NrCharsInStr, isThis, LenFirstSubstr,
                          NextWord,     PosFirstChar, ToUnicode,    fromU};
    }
};

// Like the other name tests, returns 0 for a match and 1 otherwise. It accepts GB 2312 names too,
// so a match here does not rule out GB 2312.
int IsGbk(const char* n) { return NameHas(n, "GBK") || NameHas(n, "GB", "2312") ? 0 : 1; }
int IsGb2312(const char* n) { return NameHas(n, "GB", "2312") ? 0 : 1; }
int IsBig5(const char* n) { return NameHas(n, "BIG5") ? 0 : 1; }
int IsEucKr(const char* n) {
    return NameHas(n, "KSC5601", "-0") || NameHas(n, "EUC", "KR") ? 0 : 1;
}
int IsJisx0208(const char* n) {
    return NameHas(n, "JISX0208", "-1") || NameHas(n, "SHIFT", "JIS") ? 0 : 1;
}

constexpr UChar16 kGb2312FirstValue = 0x00A4;
constexpr UChar16 kGb2312LastValue = 0xFFE5;

// A binary search over the runs of the value's page, without branches: an
// ideograph's page holds a few dozen runs, and text to convert is not sorted.
int Gb2312FromUnicode(UChar16 wc, unsigned char* out) {
    if (wc < kGb2312FirstValue || wc > kGb2312LastValue) return 0;
    const unsigned page = wc >> 8;
    size_t lo = g_gb2312_run_pages[page];
    // The next page's first run may begin in this page, hence the + 1 to include it. For the last
    // page that would pass the end of the table, so the run count caps it.
    size_t n = std::min<size_t>(g_gb2312_run_pages[page + 1] + 1, g_gb2312_run_count) - lo;
    // Happens when the page's entry is already the run count; reading a run would then go past the
    // table.
    if (n == 0) return 0;
    // Invariant: the run sought, if any, is the last one in [lo, lo + n)
    // whose first value is at most wc.
    while (n > 1) {
        const size_t half = n / 2;
        // With n = 5 the halves are 2, 1 and 1, leaving one run after three steps. Since half is
        // below n, the read stays inside the range.
        lo = g_gb2312_runs[lo + half].first <= wc ? lo + half : lo;
        n -= half;
    }
    const Gb2312Run& run = g_gb2312_runs[lo];
    // The run left may still start above the value, or end below it when the value falls in a gap
    // between runs.
    if (wc < run.first || wc > run.last) return 0;
    // Two bytes per value: the third value of a run has its pair at bytes 4 and 5.
    const unsigned char* pair = run.bytes + 2 * (wc - run.first);
    out[0] = pair[0];
    out[1] = pair[1];
    return 2;
}

}  // namespace

// The extern declarations in charset_internal.h give these const records external linkage;
// constinit makes them ready before any dynamic initialiser runs.
constinit const CharsetOps g_gbk =
    Ops<Gbk>::Record(24130, "GBK", 0xA1A1, IsGbk, Ops<Gbk>::NoFromUnicode);
constinit const CharsetOps g_gb2312 =
    Ops<Gb2312>::Record(8178, "GB2312-0", 0xA1A1, IsGb2312, Gb2312FromUnicode);
// Read low byte first, the default 0x40A1 is the pair 0xA1 0x40, offset 0; 0x40 could not be a
// lead byte.
constinit const CharsetOps g_big5 =
    Ops<Big5>::Record(14758, "BIG5", 0x40A1, IsBig5, Ops<Big5>::NoFromUnicode);
constinit const CharsetOps g_euckr =
    Ops<EucKr>::Record(8836, "EUC-KR", 0xA1A1, IsEucKr, Ops<EucKr>::NoFromUnicode);
constinit const CharsetOps g_jisx0208 =
    Ops<ShiftJis>::Record(8694, "JISX0208-1", 0x4081, IsJisx0208, Ops<ShiftJis>::NoFromUnicode);

}  // namespace charset
