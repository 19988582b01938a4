// What the charset modules share: the records each module defines and the
// operations common to every single-byte charset. The table of all records
// and the look-ups by name live in charset.cpp.
#pragma once

#include "text.h"

namespace charset {

// Single-byte text: one byte a character, a zero byte ends nothing but the
// first-character test.
int SbLenFirstChar(const unsigned char* mstr, int len);
unsigned int SbCharOffset(const unsigned char* mchar, int len);
int SbNrCharsInStr(const unsigned char* mstr, int len);
int SbLenFirstSubstr(const unsigned char* mstr, int len);
int SbPosFirstChar(const unsigned char* mstr, int len);
// Splits at tab, line feed, carriage return and space; `stopAtHigh` also ends
// a word before a byte of 0x80 or above (UTF-8 text).
const unsigned char* SbNextWord(const unsigned char* mstr, int len, WordInfo* word,
                                bool stopAtHigh);
const unsigned char* SbGetNextWord(const unsigned char* mstr, int len, WordInfo* word);

// 1 when the upper-cased name (at most 16 characters) holds every given text.
bool NameHas(const char* name, const char* a, const char* b = nullptr);

// The text named by the innermost CharsetTextScope of this thread, or
// {NULL, NULL}.
struct TextExtent {
    const unsigned char* start;
    const unsigned char* end;
};
TextExtent CurrentTextExtent();

extern const CharsetOps g_usAscii;
extern const CharsetOps g_iso8859_1;
extern const CharsetOps g_iso8859_2;
extern const CharsetOps g_iso8859_3;
extern const CharsetOps g_iso8859_4;
extern const CharsetOps g_iso8859_5;
extern const CharsetOps g_iso8859_6;
extern const CharsetOps g_iso8859_7;
extern const CharsetOps g_iso8859_9;
extern const CharsetOps g_iso8859_10;
extern const CharsetOps g_iso8859_11;
extern const CharsetOps g_iso8859_13;
extern const CharsetOps g_iso8859_14;
extern const CharsetOps g_iso8859_15;
extern const CharsetOps g_iso8859_16;
extern const CharsetOps g_jisx0201;
extern const CharsetOps g_gbk;
extern const CharsetOps g_gb2312;
extern const CharsetOps g_big5;
extern const CharsetOps g_euckr;
extern const CharsetOps g_jisx0208;
extern const CharsetOps g_utf8;

}  // namespace charset
