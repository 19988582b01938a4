// Text family: system fonts, logical fonts, charsets and text output.
#pragma once

#include <cstdint>

#include "common.h"

// The size of system font slot 0..8.
int GetSysFontHeight(int slot);

// Clears entries 128..255 of the character-width caches of both outputs; 1.
int InitTextBitmapBuffer();
// Measures characters 0..255 (all != 0) or 128..255 into the width caches
// with the text fonts of both outputs; 1.
int InitTTFFontWidth(int all);

// ---- Logical fonts (seam) ---------------------------------------------------
// The font subsystem brings the logical fonts and makes the system fonts
// from the configuration. Until then every system font slot is NULL, and this
// record carries the fields, in order, that device contexts read: they select
// fonts and build their text tables from the weight bits.

struct CharsetOps;
struct FontOps;

// One loaded font of one charset, owned by the driver that loaded it.
struct DevFont {
    char name[128];                 // type-family-style-width-height-charsets
    uint32_t style;                 // style bits of the name
    const FontOps* font_ops;
    const CharsetOps* charset_ops;
    DevFont* sbc_next;
    DevFont* mbc_next;
    void* data;                     // driver-private
};

inline constexpr uint32_t FS_WEIGHT_BOOK = 0x04;   // weights "k" and "d": alpha ramp
inline constexpr uint32_t FS_WEIGHT_LIGHT = 0x10;  // weight "l": three key colours

struct LogFont {
    char type[16];
    char family[16];
    char charset[16];
    uint32_t style;
    int32_t size;
    int32_t rotation;
    uint16_t mbc_scale;
    uint16_t sbc_scale;
    DevFont* sbc_devfont;
    DevFont* mbc_devfont;
};

inline constexpr int SYS_LOGFONT_COUNT = 9;
// Slot 0 the single-byte default, 1 the font of a DC that selects none,
// 4 the main output's text, 6 the second output's text.
extern LogFont* g_SysLogFont[SYS_LOGFONT_COUNT];

// ---- Charsets ---------------------------------------------------------------
// Text is a string of bytes in a charset. A charset record says how long a
// character is, where its glyph lies in a font (its character offset), how
// text splits into words and how a character converts to and from UCS-2.
// The records are static and read-only; every operation reads only the bytes
// it is given a length for.

typedef uint16_t UChar16;  // one UCS-2 value

// The first word of a text: its bytes, the delimiter byte behind it (0 for
// none) and how many delimiter bytes follow.
struct WordInfo {
    int32_t len;
    unsigned char delimiter;
    int32_t nr_delimiters;
};

struct CharsetOps {
    int32_t nr_chars;           // character offsets a font of this charset holds
    int32_t bytes_per_char;     // 1 single-byte, 2 the others
    int32_t bytes_maxlen_char;  // longest character (4 for UTF-8)
    const char* name;           // canonical name
    uint32_t def_char;          // default character, first byte in the low byte
    // Bytes of the first character when it belongs to this charset, else 0.
    int (*len_first_char)(const unsigned char* mstr, int len);
    // Glyph position of the character of `len` bytes at mchar.
    unsigned int (*char_offset)(const unsigned char* mchar, int len);
    int (*nr_chars_in_str)(const unsigned char* mstr, int len);
    // 0 when the name designates this charset, else non-zero.
    int (*is_this_charset)(const char* name);
    // Bytes of the leading run of characters of this charset.
    int (*len_first_substr)(const unsigned char* mstr, int len);
    // Fills the first word's information; the position behind the word and
    // its delimiters, or NULL for a text too short to hold a word.
    const unsigned char* (*get_next_word)(const unsigned char* mstr, int len, WordInfo* word);
    // Byte position of the first character of this charset, or -1.
    int (*pos_first_char)(const unsigned char* mstr, int len);
    // UCS-2 value of the character of `len` bytes at mchar (`len` as
    // len_first_char gave it). The Arabic record shapes by the neighbours
    // inside the text that CharsetTextScope names on this thread.
    UChar16 (*to_unicode)(const unsigned char* mchar, int len);
    // Writes the character's bytes (at most 4); their count, 0 when the
    // value has no character here.
    int (*from_unicode)(UChar16 wc, unsigned char* mchar);
};

inline constexpr int CHARSET_COUNT = 22;

// The first record, in search order, that accepts the name; NULL for none.
const CharsetOps* MatchCharsetOps(const char* name);
// The record whose canonical name equals the upper-cased name; NULL for none.
const CharsetOps* GetCharsetOpsByName(const char* name);
// 1 when `ops` is one of the records that accept the name, else 0.
int IsCharsetOpsOfName(const char* name, const CharsetOps* ops);

// Names the text whose characters are converted next on this thread, so that
// a conversion that looks at neighbouring bytes (Arabic shaping) stays inside
// it; a character outside the named text has no neighbours. A text inside
// the one already named keeps the outer one; the previous text is restored
// when the scope ends.
class CharsetTextScope {
public:
    CharsetTextScope(const unsigned char* text, int len);
    ~CharsetTextScope();
    CharsetTextScope(const CharsetTextScope&) = delete;
    CharsetTextScope& operator=(const CharsetTextScope&) = delete;

private:
    const unsigned char* m_prevStart;
    const unsigned char* m_prevEnd;
};

// ---- Multi-byte text --------------------------------------------------------
// Text in the charsets of a logical font: the multi-byte device font's charset
// is asked first, the single-byte one takes the rest. Lengths are in bytes.

int GetFirstMCharLen(const LogFont* font, const char* mstr, int len);
int GetLastMCharLen(const LogFont* font, const char* mstr, int len);
// Counts the characters; stores each one's byte position when pos_chars is
// given (room for one entry per byte is always enough).
int GetTextMCharInfo(const LogFont* font, const char* mstr, int len, int* pos_chars);
// Counts the words; stores each one's position and information when given.
int GetTextWordInfo(const LogFont* font, const char* mstr, int len, int* pos_words,
                    WordInfo* info_words);
// The first word's information; its length plus its delimiters.
int GetFirstWord(const LogFont* font, const char* mstr, int len, WordInfo* word_info);
// Converts the first character; its byte length, 0 when no charset takes it.
int MB2WC(const LogFont* font, UChar16* wc, const char* mstr, int len);
// Bytes written, -1 when no charset converts the value, 0 for a NULL buffer or
// the value 0. The buffer needs room for 4 bytes.
int WC2MB(const LogFont* font, UChar16 wc, unsigned char* mchar);
// Characters converted (a negative len runs to the zero byte); -1 for NULL.
int MBS2WCS(const LogFont* font, UChar16* dest, const char* mstr, int len, int n);
// Bytes produced (a negative wcslen runs to the 0 value); -1 for NULL or a
// value no charset converts.
int WCS2MBS(const LogFont* font, unsigned char* dest, const UChar16* wcs, int wcslen, int n);
