// Small text and number helpers the screens share: bounded copies of
// captions, checks of names typed by the user, sizes with thousands groups,
// channel names, time segments, code-to-caption lookups through the layout
// and text measures. They keep no state. Addresses are in address_text.h,
// dates and time zones in time_zones.h.
//
// Captions come from files that translators edit and may be of any length:
// every copy here is bounded by the caller's buffer and cut after a whole
// character (a two-byte GB2312 character is never split).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common.h"

// ---- Bounded copies ---------------------------------------------------------
// How many leading bytes of text fit into `limit` bytes without splitting a
// character of the configured language (GB2312's two-byte characters in
// simplified Chinese; every other language is single-byte).
size_t CutTextLength(std::string_view text, size_t limit);
// Copies as much of text as fits into out (size bytes, terminator included),
// cut on a whole character; returns the bytes copied. A NULL text copies "";
// size 0 writes nothing.
size_t CopyTextCut(char* out, size_t size, const char* text);
// The text of a fixed-size field of an outside record (an engine record):
// up to its terminator or, when it has none, to the field's end. Copied into
// out (size bytes, terminator included), cut on a whole character; a
// two-byte character whose second byte the field itself cut off is left out.
// Returns the bytes copied. A NULL field copies "".
size_t CopyFieldText(char* out, size_t size, const char* field, size_t fieldSize);
// printf into out (size bytes), the result cut on a whole character; returns
// the bytes written.
size_t FormatTextCut(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// ---- Names and texts typed by the user ---------------------------------------
// 1 when every character is a decimal digit (also for ""), else 0.
int IsDigitsOnly(const char* text);
// 1 when every character is a letter, a digit or "_", else 0.
int IsAlnumUnderscore(const char* text);
// 1 when the text holds one of \ " ' % / : * ? < > |, else 0 ("" gives 0).
int HasBadNameChar(const char* text);

// ---- Numbers and sizes ----------------------------------------------------------
// Room FormatSizeText needs for any size, terminator included.
inline constexpr size_t SIZE_TEXT_LEN = 40;
// A size with thousands groups and its unit ("MB", "KB" or "", at most two
// characters): 1,023MB; 1536 MB becomes 1.50GB, 2048 MB 2GB; a negative size
// gives "0MB". out holds SIZE_TEXT_LEN bytes.
void FormatSizeText(char* out, int64_t size, const char* unit);
// 1 bits in length bytes.
int CountBits(const uint8_t* bytes, int length);
// A numbered item's name as every screen writes it, the caption, a blank
// and the number: "Preset 3", "Track 12". Cut on a whole character to
// size bytes; returns the bytes written. A NULL caption reads as "".
size_t FormatNumberedName(char* out, size_t size, const char* caption, int number);
// Room FormatChanName needs, terminator included.
inline constexpr size_t CHAN_NAME_TEXT_LEN = 16;
// "A%d" for an analog channel 1..A, "D%d" (channel - A) above; 0, -1 when
// out is NULL, -2 for a channel below 1 (nothing written). out holds
// CHAN_NAME_TEXT_LEN bytes.
int FormatChanName(int channel, char* out);
// count segments [starts[i], ends[i]) (minutes of the day on the linkage
// schedule pages); a segment 0..0 is unused. 0, -3 when a used segment does
// not end after its start, -2 when two used segments overlap (touching is
// not overlapping).
int CheckTimeSegments(int count, const int* starts, const int* ends);
// Lets the engine breathe in long list-filling loops: a short engine pause on
// every tenth count.
void DelayEveryTenth(int counter);
// Stream resolution codes 16, 17 and 19.
int IsSpecialResolution(int code);
// IP-camera type codes 31, 32, 41 and 42.
int IsSpecialIpcType(int code);
// Language indexes 0..14.
int IsValidLangIndex(int index);

// ---- Texts from the layout -------------------------------------------------------
// A row of a keyed value table: the caption of key in a layout section names
// value.
struct TypeTextRow {
    char key[32];
    int value;
};
// Writes into out (size bytes) the caption of (section, the key of the first
// row whose value is value); out stays empty when that key is missing.
// 0; -1 when no row matches, and out then holds "Unknown Type Value: <value>".
int LookupTypeText(const char* section, const TypeTextRow* table, int count, int value, char* out,
                   size_t size);
// What a row shows for a value it does not have: the caption of ("commons",
// "notavailable"), "N/A" in English; "N/A" when the layout has none.
const char* NotAvailableText();
// The width / height of the text in the current output's system font, plus
// extra; 0 for a NULL text.
int MeasureTextWidth(const char* text, int extra);
// The top of a text line in the DC's font that stands in line with the text
// of a field (an edit, a spin box) at top, height high: the field centres its
// line within a pixel's margin, and a label, a row number or a ":" between
// two fields must sit on the same line, not at the field's top.
int FieldTextTop(HDC hdc, int top, int height);
int MeasureTextHeight(const char* text, int extra);
