// Text family: system fonts, logical fonts, charsets and text output.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "common.h"

// The size of system font slot 0..8.
int GetSysFontHeight(int slot);

// Clears entries 128..255 of the character-width caches of both outputs; 1.
int InitTextBitmapBuffer();
// Measures characters 0..255 (all != 0) or 128..255 into the width caches
// with the text fonts of both outputs; 1.
int InitTTFFontWidth(int all);

// ---- Logical fonts ---------------------------------------------------------
// The logical fonts of the font subsystem, which also makes the system fonts
// from the configuration. The record carries the fields, in order, that
// device contexts read: they select fonts and build their text tables from
// the weight bits.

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

// ---- System fonts -------------------------------------------------------------
// Made from [systemfont] (font_number names "font0", "font1", ...) and
// [extrafontsize] (extra_number sizes "extra_font0", "extra_font1") of the
// main configuration for the current language: slot 0 font0 in a
// single-byte charset, slots 1 to 8 the language font (the first configured
// font in the language's charset), slot 6 that font at size 16, slots 7 and
// 8 the extra sizes. A set is built whole before it replaces the slots.

struct SysFontSet;

// The fifteen fonts of the language list, one per caption index 0..14.
extern LogFont* langbox_font[15];

// Builds and installs the fonts of the configured language; 1, or 0 after
// lines on standard error (the slots keep what they held).
int CreateSysLogFonts();
// The fonts of language `code` (below 1: the device configuration's), not
// yet in the slots; NULL after lines on standard error.
SysFontSet* BuildSysFontSet(int code);
// Puts the set (NULL: none) in the slots; returns the set they held.
SysFontSet* SwapSysFontSet(SysFontSet* set);
void DestroySysFontSet(SysFontSet* set);
// Keeps a set taken out of the slots until DestroySysLogFonts: windows made
// before may still hold its fonts.
void RetireSysFontSet(SysFontSet* set);
// Destroys the installed set's fonts once each and empties their slots;
// DestroySysLogFonts also destroys the language-list fonts.
void DestroySysFontTable();
void DestroySysLogFonts();
// 1 when an earlier slot holds the same font.
int IsSysLogFontRepeated(int slot);
int InitLangBoxFont();

// Slot queries; NULL or 0 for a slot outside 0..8 or an empty one.
LogFont* GetSysLogFontByIndex(int slot);
// The charset of slot 1's multi-byte device font (mbc) or of slot 0's
// single-byte one; NULL when there is none.
const char* GetSysCharset(BOOL mbc);
int GetSysCharWidth();
// Twice GetSysCharWidth when slot 1 has no multi-byte device font.
int GetSysCCharWidth();
int GetSysCharHeight();
int GetSysFontMaxWidth(int slot);
int GetSysFontAveWidth(int slot);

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

// ---- Font names, logical fonts and device fonts ----------------------------
// A font name has six fields: type-family-style-width-height-charsets, for
// example "rbf-fixed-rrncnn-8-16-ISO8859-1"; the last field may list several
// charsets separated by ",". Out buffers take FONT_FIELD_LEN + 1 bytes
// (type, family, one charset), FONT_STYLE_LETTERS + 1 (style letters) or
// FONT_CHARSET_LIST_LEN + 1 (charset list).

inline constexpr int FONT_FIELD_LEN = 15;
inline constexpr int FONT_STYLE_LETTERS = 6;
inline constexpr int FONT_CHARSET_LIST_LEN = 79;
inline constexpr int FONT_MAX_NAME_NUMBER = 1000000;  // width and height saturate here
inline constexpr int DEVFONT_NAME_LEN = 127;

enum {
    FONT_TYPE_RBF = 1,   // raw bitmap font
    FONT_TYPE_VBF = 2,
    FONT_TYPE_TTF = 16,  // TrueType
    FONT_TYPE_T1F = 17,
    FONT_TYPE_ALL = 0xFFFF,
};

// Style bits (weight letters r c b k d l m, slant r i o, flip H V T, other
// S N K R, underline u, strike-out s; "*" sets the whole group).
inline constexpr uint32_t FS_WEIGHT_BOLD = 0x02;
inline constexpr uint32_t FS_SLANT_ITALIC = 0x100;
inline constexpr uint32_t FS_FLIP_HORZ = 0x1000;
inline constexpr uint32_t FS_FLIP_VERT = 0x2000;
inline constexpr uint32_t FS_OTHER_AUTOSCALE = 0x10000;  // raw fonts may enlarge by whole factors
inline constexpr uint32_t FS_OTHER_TTFKERN = 0x40000;    // TrueType kerning
inline constexpr uint32_t FS_UNDERLINE_LINE = 0x100000;
inline constexpr uint32_t FS_STRUCKOUT_LINE = 0x1000000;
inline constexpr uint32_t FS_INVALID = 0xFFFFFFFF;       // a letter no position accepts

// The six letters (weight, slant, flip, other, underline, strike-out) as
// style bits; FS_INVALID for a letter its position refuses.
uint32_t fontStyleLettersToBits(const char* letters);
// Copies the text before the first "-"; 1 when a "-" follows, else 0.
int fontGetTypeNameFromName(const char* name, char* type);
// "rbf" 1, "vbf" 2, "ttf" 16, "t1f" 17, "*" 0xFFFF, anything else -1.
int fontTypeNameToCode(const char* type_name);
int fontGetTypeFromName(const char* name);
// 1 and the family, or 0 when the name has no second field.
int fontGetFamilyFromName(const char* name, char* family);
// 1 and the six letters, or -1 when the name has no third field.
int fontGetStyleTextFromName(const char* name, char* style);
uint32_t fontGetStyleFromName(const char* name);
// The fourth and fifth field; -1 when missing or not followed by a "-".
int fontGetWidthFromName(const char* name);
int fontGetHeightFromName(const char* name);
// The first / second entry of the charset field; 1, or 0 when there is none.
int fontGetCharsetFromName(const char* name, char* charset);
int fontGetSecondCharsetFromName(const char* name, char* charset);
// The whole charset field; 1, or 0 when the name has none.
int fontGetCharsetListFromName(const char* name, char* list);
int fontGetCharsetCount(const char* list);
// Entry `index` (from 0) of a charset list; 1, or 0 when there are fewer.
int fontGetCharsetByIndex(const char* list, int index, char* charset);

// The operations of a font driver. `mchar`/`len` are the bytes of one
// character. Slots from get_char_pixmap on may be NULL.
struct FontOps {
    int (*get_char_width)(LogFont* lf, DevFont* df, const unsigned char* mchar, int len);
    int (*get_ave_width)(LogFont* lf, DevFont* df);
    int (*get_max_width)(LogFont* lf, DevFont* df);
    int (*get_font_height)(LogFont* lf, DevFont* df);
    // The size drawn for the request; may set lf's scale of this font's kind.
    int (*get_font_size)(LogFont* lf, DevFont* df, int expect);
    int (*get_font_ascent)(LogFont* lf, DevFont* df);
    int (*get_font_descent)(LogFont* lf, DevFont* df);
    // Rows of (w + 7) / 8 bytes, most significant bit leftmost; NULL for none.
    const unsigned char* (*get_char_bitmap)(LogFont* lf, DevFont* df, const unsigned char* mchar,
                                            int len, unsigned short* scale);
    // One grey level a pixel, rows of *pitch bytes; NULL for none.
    const unsigned char* (*get_char_pixmap)(LogFont* lf, DevFont* df, const unsigned char* mchar,
                                            int len, int* pitch, unsigned short* scale);
    void (*start_str_output)(LogFont* lf, DevFont* df);
    // In: the pen; out: the glyph box's left and top, its width and height.
    int (*get_char_bbox)(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int* px,
                         int* py, int* pwidth, int* pheight);
    void (*get_char_advance)(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int* px,
                             int* py);
    // A copy of df made for lf (sbc: the single-byte role), or NULL.
    DevFont* (*new_instance)(LogFont* lf, DevFont* df, BOOL sbc);
    void (*delete_instance)(DevFont* df);
};

struct FontMetrics {
    int32_t font_height;
    int32_t ascent;
    int32_t descent;
    int32_t max_width;
    int32_t ave_width;
};

struct GlyphBitmap {
    int32_t bbox_x;
    int32_t bbox_y;
    int32_t bbox_w;
    int32_t bbox_h;
    int32_t advance_x;
    int32_t advance_y;
    int32_t bmp_size;
    int32_t bmp_pitch;
    const unsigned char* bits;  // the driver's; valid until its next glyph call
};

// Logical fonts: NULL for a bad style letter or charset, or when no
// single-byte device font matches. Sizes are clamped to 4..256.
LogFont* CreateLogFont(const char* type, const char* family, const char* charset, char weight,
                       char slant, char flip, char other, char underline, char struckout, int size,
                       int rotation);
LogFont* CreateLogFontIndirect(const LogFont* templ);
LogFont* CreateLogFontByName(const char* font_name);
LogFont* BuildLogFont(const char* type, const char* family, const char* charset, uint32_t style,
                      int size, int rotation);
void DestroyLogFont(LogFont* font);
void GetLogFontInfo(HDC hdc, LogFont* out);
void GetFontMetrics(LogFont* font, FontMetrics* metrics);
void GetGlyphBitmap(LogFont* font, const char* mchar, int mchar_len, GlyphBitmap* glyph);

// Device fonts in two lists: single-byte charsets and the others, in the
// order the drivers add them. Built at start on one thread, read after.
extern DevFont* g_sbDevFontList;
extern int g_sbDevFontCount;
extern DevFont* g_mbDevFontList;
extern int g_mbDevFontCount;

void AppendSingleByteDevFont(DevFont* font);
void AppendMultiByteDevFont(DevFont* font);
void ResetDevFontLists();
// The single-byte list, then the multi-byte list; NULL starts, NULL ends.
DevFont* GetNextDevFont(DevFont* font);
DevFont* MatchSingleByteDevFont(LogFont* lf);
DevFont* MatchMultiByteDevFont(LogFont* lf);
// The whole factor that brings `height` nearest to `expect` (ties go up);
// 1 for heights of 0 or less.
int NearestIntegerScale(int height, int expect);
void DumpDevFonts();

// Font start: width caches, raw bitmap and TrueType fonts, system fonts;
// 1, or 0 after the failing step's line on standard error.
int InitGDIFonts();
void TerminateGDIFonts();

// The raw bitmap font driver ([rawbitmapfonts]): 1, or 0 after a line.
int LoadRawBitmapFonts();
void UnloadRawBitmapFonts();
// The TrueType font driver ([truetypefonts]): 1, or 0 after a line.
int LoadTrueTypeFonts();
void UnloadTrueTypeFonts();

// The steps of the font start and stop that the system fonts and the text
// output own (InitGDIFonts and TerminateGDIFonts call them).
int CreateSysLogFonts();
void DestroySysLogFonts();
int InitLangBoxFont();
void FreeTextBitmapBuffer();

// ---- Glyph rendering, width caches and text output -------------------------
// Text is drawn glyph by glyph into one shared text bitmap buffer in the DC's
// pixel format (synthetic bold and italic, grey levels, a one-pixel border,
// flips) and put through the DC's clip region; underline and strike-out
// follow the run. Coordinates are logical; extents are in pixels.

struct SIZE {
    int32_t cx;
    int32_t cy;
};

// Held while the glyphs of one run are drawn into the shared buffer, and
// while a character is measured through a font driver.
extern pthread_mutex_t g_textOutLock;

// Both outputs' width caches emptied; 1.
int ClearCharWidthCaches();
// Widths of characters 0..255 (all != 0) or 128..255 of the single-byte
// device font of system font 4 (main output) and 6 (second output) measured
// into the caches; empty slots are skipped.
void MeasureSysFontCharWidths(int all);
// Drops what the text output keeps for the font: its cached widths and
// glyphs (its destruction).
void ForgetFontCaches(const LogFont* font);

// Format bits of DrawTextEx2; the high 16 bits carry a tab width in average
// character widths (with DT_TABSTOP).
enum : uint32_t {
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_TABSTOP = 0x0080,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_CHARBREAK = 0x2000,
};

// The first line of a DrawTextEx2 call: its bytes, position (logical),
// width and height.
struct DTFIRSTLINE {
    int32_t nr_chars;
    int32_t startx;
    int32_t starty;
    int32_t width;
    int32_t height;
};

int GetFontHeight(HDC hdc);
int GetMaxFontWidth(HDC hdc);
// A negative len runs to the zero byte. Widths come from the cache of the
// given display.
void GetTextExtentEx(HDC hdc, const char* text, int len, SIZE* size, int dispId);
// Widest line and total height, with tabs and line ends.
void GetTabbedTextExtent(HDC hdc, const char* text, int len, SIZE* size);
// Characters up to max_extent (when above 0): their count, each one's byte
// position and x, the width and line height; returns the bytes taken.
int GetTextExtentPoint(HDC hdc, const char* text, int len, int max_extent, int* fit_chars,
                       int* pos_chars, int* dx_chars, SIZE* size);
int GetTabbedTextExtentPoint(HDC hdc, const char* text, int len, int max_extent, int* fit_chars,
                             int* pos_chars, int* dx_chars, SIZE* size);
void GetLastTextOutPos(HDC hdc, Point* pt);
// One line; its width (0 for NULL or an empty text).
int TextOutLen(HDC hdc, int x, int y, const char* text, int len);
// Tabs and line ends; the widest line's width.
int TabbedTextOutLen(HDC hdc, int x, int y, const char* text, int len);
// Tab stops are distances added one after the other from tab_orig; past the
// last one, the last one (or, without stops, the DC's tab width) repeats.
int TabbedTextOutEx(HDC hdc, int x, int y, const char* text, int len, int nr_tabs,
                    const int* tabs, int tab_orig);
// Line height x lines; 0 when the first line's information was asked for;
// -1 for a NULL text or rectangle, an empty text or an empty rectangle.
int DrawTextEx2(HDC hdc, const char* text, int len, Rect* rc, int indent, uint32_t format,
                DTFIRSTLINE* first_line);
// The text, or its longest prefix followed by "...", within max_extent; the
// width drawn.
int TextOutOmitted(HDC hdc, int x, int y, const char* text, int len, int max_extent);
