// The conversion tables of the charsets. tools/gen_charset_tables writes their
// definitions from the C library's converters, with our own choices applied
// on top, into the build tree; the build runs it, so the generator is the one
// source of these values. Table values are final: an undefined code already
// holds what its charset gives for it.
#pragma once

#include <cstddef>

#include "text.h"

namespace charset {

// 0xA1..0xFF of an ISO 8859 part; a position the part leaves undefined holds
// the byte itself.
inline constexpr int kIsoHighCount = 95;
extern const UChar16 g_iso8859_2_high[kIsoHighCount];
extern const UChar16 g_iso8859_3_high[kIsoHighCount];
extern const UChar16 g_iso8859_4_high[kIsoHighCount];
extern const UChar16 g_iso8859_9_high[kIsoHighCount];
extern const UChar16 g_iso8859_10_high[kIsoHighCount];
extern const UChar16 g_iso8859_11_high[kIsoHighCount];
extern const UChar16 g_iso8859_13_high[kIsoHighCount];
extern const UChar16 g_iso8859_14_high[kIsoHighCount];
extern const UChar16 g_iso8859_15_high[kIsoHighCount];
extern const UChar16 g_iso8859_16_high[kIsoHighCount];

// 0xA1..0xBD of ISO 8859-7 in its 1987 edition.
inline constexpr int kGreekLowCount = 29;
extern const UChar16 g_iso8859_7_low[kGreekLowCount];

// GBK by first byte 0x81..0xFE and second byte 0x40..0xFF; U+3000 where
// undefined.
inline constexpr int kGbkRows = 126;
inline constexpr int kGbkCols = 192;
extern const UChar16 g_gbk_to_ucs2[kGbkRows * kGbkCols];

// GB 2312 by character offset; U+3000 where undefined.
inline constexpr int kGb2312Count = 94 * 94;
extern const UChar16 g_gb2312_to_ucs2[kGb2312Count];

// The inverse of g_gb2312_to_ucs2 as runs of consecutive values, sorted by
// value: bytes points at the byte pairs of first..last.
struct Gb2312Run {
    UChar16 first;
    UChar16 last;
    const unsigned char* bytes;
};
extern const Gb2312Run g_gb2312_runs[];
extern const size_t g_gb2312_run_count;
// For each page of 256 values, the first run that reaches into it (the run
// count for page 256): a search needs only the runs from its page's entry to
// the next page's entry, inclusive.
extern const uint16_t g_gb2312_run_pages[257];

// Big5, EUC-KR and Shift-JIS (JIS X 0208) by character offset; '?' where a
// code has no mapping.
inline constexpr int kBig5Count = 94 * 157;
inline constexpr int kEucKrCount = 94 * 94;
inline constexpr int kJisx0208Count = 46 * 189;
extern const UChar16 g_big5_to_ucs2[kBig5Count];
extern const UChar16 g_euckr_to_ucs2[kEucKrCount];
extern const UChar16 g_jisx0208_to_ucs2[kJisx0208Count];

}  // namespace charset
