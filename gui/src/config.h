// Configuration family: configuration files, the window system's
// configuration, the layout database and the system resources it names.
#pragma once

#include <cstdint>

#include "common.h"
#include "gdi.h"

// The [menuinfo] values of one output.
struct MenuInfo {
    int32_t language;    // language code (LangCodeToIndex gives its caption index)
    int32_t manufactor;
    int32_t win_number;  // window sections of the layout
    int32_t x;           // the menu area, centred on the output's screen
    int32_t y;
    int32_t win_width;
    int32_t win_height;
    int32_t background;  // win_bkcolor as a screen pixel
};

extern MenuInfo SystemInfo;    // main output
extern MenuInfo CVBS_SysInfo;  // second output

// ---- Configuration files ---------------------------------------------------
// INI-style text: "[section]" headers, "key=value" lines, comment lines
// starting with ";" or "#". A file is either loaded whole into an EtcFile or
// scanned from disk at every lookup. Names, keys and values are fixed-size
// strings (window.h). No locks: one thread at a time per object or file.

// Result codes of the configuration-file operations.
enum {
    ETC_OK = 0,
    ETC_NO_FILE = -1,         // file cannot be opened; no object or buffer given
    ETC_NO_SECTION = -2,
    ETC_NO_KEY = -3,
    ETC_TMPFILE_FAILED = -4,  // the temporary file cannot be created
    ETC_IO_FAILED = -5,       // the file cannot be created, read or written
    ETC_INT_RANGE = -6,       // the number lies outside the signed 32-bit range
    ETC_NO_OBJECT = -7,       // no object or section given
    ETC_READ_ONLY = -8,
};

// The reader's lookup index of a section's keys or of a file's section
// names (config/etc_index.h): made at the first lookup, owned by the record
// and released with it. Keys and names change through the operations below
// only, which keep it true.
struct EtcNameIndex;

// One section of a loaded file. A removed slot has no name and no keys.
// A key limit of 0 makes the section read-only.
struct EtcSection {
    int32_t key_limit;
    int32_t key_count;
    char* name;
    char** keys;
    char** values;
    EtcNameIndex* index;  // of the keys
};

// A loaded file: its sections in file order. A section limit of 0 makes the
// object read-only (no section is added or removed).
struct EtcFile {
    int32_t section_limit;
    int32_t section_count;
    EtcSection* sections;
    EtcNameIndex* index;  // of the section names
};

// The whole file as an object; with no path an empty object. NULL when the
// file cannot be opened or memory runs out.
EtcFile* LoadEtcFile(const char* path);
int UnloadEtcFile(EtcFile* etc);

// len >= 1 reads the value of the first such key into value (cut to len - 1
// bytes and terminated). len <= 0 sets the key to the text in value,
// creating the section and the key as needed.
int GetValueFromEtc(EtcFile* etc, const char* section, const char* key, char* value, int len);
// Reads a number: 0x for hexadecimal, a leading 0 for octal, else decimal;
// conversion stops at the first character that does not fit. A number
// outside the signed 32-bit range stores the nearest bound and gives
// ETC_INT_RANGE.
int GetIntValueFromEtc(EtcFile* etc, const char* section, const char* key, int* value);
// The same, scanning the file for this one value. With no section the keys
// above the first header are searched; with no value buffer only the
// presence of the key is reported.
int GetValueFromEtcFile(const char* path, const char* section, const char* key, char* value,
                        int len);
int GetIntValueFromEtcFile(const char* path, const char* section, const char* key, int* value);

// Writes key=value into the file's section (the key replaced or appended,
// the section appended when missing, the file created when missing). The new
// file is written beside the old one and renamed over it, so a failure leaves
// the old file whole. A name or value that would not read back as given (line
// ends in any; "]", ";" or "#" in the section; "=", ";" or "#" in the key; an
// empty key; blanks at the ends of section or key) is refused with
// ETC_IO_FAILED.
int SetValueToEtcFile(const char* path, const char* section, const char* key, const char* value);
// Replaces the file by the object's sections, the same safe way.
int SaveEtcToFile(EtcFile* etc, const char* path);
// Rewrites the file without the first section of that name.
int RemoveSectionInEtcFile(const char* path, const char* section);

// The first section of that name. When there is none and create is set, a
// new empty section; NULL when the object is read-only or memory runs out.
EtcSection* FindSectionInEtc(EtcFile* etc, const char* section, BOOL create);
int GetValueFromEtcSec(EtcSection* sec, const char* key, char* value, int len);
int GetIntValueFromEtcSec(EtcSection* sec, const char* key, int* value);
int SetValueToEtcSec(EtcSection* sec, const char* key, const char* value);
int RemoveSectionInEtc(EtcFile* etc, const char* section);

// ---- String utilities and the beep hook -------------------------------------

// Stands where a beep would sound; the system has no sound.
void Ping();
// The first of the first n bytes of s that equals c (zero bytes included in
// the scan), else NULL.
char* strnchr(const char* s, size_t n, int c);
// The offset of the first c within the first len bytes of text, and through
// nr_chars how often c repeats from there within those bytes; len and 0 when
// c does not occur.
int substrlen(const char* text, int len, int ch, int* nr_chars);
// Removes white space at both ends of src in place; returns src.
char* strtrimall(char* src);

// ---- The window system's configuration files -------------------------------
// The main output's file and the second (CVBS) output's file, both in
// "../res/conf/". During the start both are held in memory (hGuiEtc,
// hCvbsGuiEtc); afterwards every lookup reads the file on disk.

enum { ETC_PATH_LEN = 256 };
extern char ETCFILEPATH[ETC_PATH_LEN];      // "../res/conf/1024x768.cfg" or ".../720x576.cfg"
extern char CVBSETCFILEPATH[ETC_PATH_LEN];  // always "../res/conf/720x576.cfg"
extern EtcFile* hGuiEtc;
extern EtcFile* hCvbsGuiEtc;

// Chooses both files by the current output and loads them; 1, or 0 (with a
// line on standard error when no usable main file is found).
int InitEtcFiles();
// Chooses the files again: the copies in memory stay when the main file is
// the same one (loading them takes longer than all the rest of the start's
// reading), else they are dropped and loaded anew. 1, or 0 as InitEtcFiles.
int ReinitEtcFiles();
// Chooses the main file by the current output; 1, or 0 when that file has no
// [system] gal_engine (the paths are then left as they were).
int LocateEtcFiles();
// Loads whichever of the two files is not loaded yet; 1 when both are.
int LoadGuiEtcFiles();
// Drops the in-memory copies; later lookups read the files on disk.
void UnloadGuiEtcFiles();
void TermEtcFiles();

// A value of the main (Gui) or the second output's (CvbsGui) configuration:
// from the in-memory copy while there is one, else from the file. The codes
// of GetValueFromEtc / GetValueFromEtcFile.
int GetGuiEtcValue(const char* section, const char* key, char* value, int len);
int GetGuiEtcIntValue(const char* section, const char* key, int* value);
int GetCvbsGuiEtcValue(const char* section, const char* key, char* value, int len);
int GetCvbsGuiEtcIntValue(const char* section, const char* key, int* value);

// Applies [menuinfo] language (the decimal code in value) to the running
// interface; 0, or -1 after a line on standard error. Any other section or
// key: nothing, 0. Never writes a file.
int SetValueToGuiEtc(const char* section, const char* key, const char* value);
// 1 while a language change runs.
int SetLangSwitchState(int state);
int GetLangSwitchState();

// The mouse speed pair (scale, threshold): (1, 0), (3, 5), (4, 7) or (6, 10);
// (2, 3) stands for no valid pair.
int LoadMouseParams();
int IsValidMouseParams(int scale, int thresh);
int SetMouseParams(int scale, int thresh);
int GetMouseParams(int* scale, int* thresh);
int SaveMouseParams();

// ---- The UI layout database --------------------------------------------------
// Every window of the interface is a section of the configuration after
// [global_defines]: its caption per language, its controls (a name=kind
// line, a caption line per language, then _x, _y, _w and _h unless the kind is
// "hint") and its named bitmaps. InitWinInfo reads them once at start; the
// lookups below never fail hard and take no lock (the tables change only on
// the GUI thread while no screen is open).

enum {
    LAYOUT_MAX_WINDOWS = 128,
    LAYOUT_WIN_NAME_LEN = 15,    // longer window section names are refused
    LAYOUT_MAX_CTRLS = 65536,
    LAYOUT_MAX_BMPS = 512,
    LAYOUT_GLOBAL_DEFINES = 259,
    SKB_MAX_KEYS = 50,
};

struct WinInfo {
    int32_t controlnumber;
    int32_t bmpnumber;
    char caption[32];  // in the current language
};

struct CtrlInfo {
    char name[32];
    char kind[16];   // "hint": a text without a rectangle
    char* caption;   // in the current language; NULL when it has none
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

struct BmpInfo {
    char name[32];
    Bitmap bmp;  // zeroed when the picture could not be loaded
};

// One key box of a soft keyboard, in the keyboard window's client
// coordinates; -1 when not configured.
struct SkbKeyPos {
    int32_t x;
    int32_t y;
    int32_t w;
};

// The key boxes of the full (42 keys) and the numeric (15 keys) soft
// keyboard, per output; the key height is one per keyboard and output.
extern SkbKeyPos g_chSkb_Pos[SKB_MAX_KEYS];
extern SkbKeyPos g_cvbs_chSkb_Pos[SKB_MAX_KEYS];
extern SkbKeyPos g_nuSkb_Pos[SKB_MAX_KEYS];
extern SkbKeyPos g_cvbs_nuSkb_Pos[SKB_MAX_KEYS];
extern int g_chSkb_num;
extern int g_chSkb_charh;
extern int g_cvbs_chSkb_charh;
extern int g_nuSkb_num;
extern int g_nuSkb_charh;
extern int g_cvbs_nuSkb_charh;

// Builds every table from the loaded configuration files; 1, or 0 after a
// line on standard error.
int InitWinInfo();
void FreeWinInfo();

// 1 and a copy of the window's record; 0 with a line and a copy of the first
// window's record (an empty one when there is no window) for an unknown name;
// 0 and nothing written for no name.
int GetWinInfo(const char* window, WinInfo* info);
// 1 and the control's record of the main output; 0 with a line and the first
// record of the table (a static empty record when the table is empty). The
// record belongs to the database: read it, never change it.
int GetCtrlInfo(const char* window, const char* control, CtrlInfo** info);
// The same for the windows with a layout of their own on the second output
// (their captions in the interface's language, as the main output's); on
// failure *info is not written.
int GetCvbsCtrlInfo(const char* window, const char* control, CtrlInfo** info);
// 1 when the window is one of those, else 0, without a line: the other
// windows show their main output's layout on the second output too, so a
// screen asks this before it asks GetCvbsCtrlInfo.
int HasCvbsLayout(const char* window);
// 1 and a copy of the named bitmap (its bits shared, not copied); 0 with a
// line. "popupmenu" and "startmenu" both search the bitmaps of both sections.
int GetBmpInfo(const char* window, const char* name, Bitmap* bmp);
int GetCvbsBmpInfo(const char* window, const char* name, Bitmap* bmp);
// Layout constant 0..258 (0..29 from [global_defines]); 0 with a line for
// any other index.
int GetGlobalDefine(int index);
// Fills count records of the window from the loaded main file, else from the
// layout file on disk (for a language above the first two, only the captions
// from its caption file). 0, -1 no file, -2 no section, -3 no language_num or
// a window cut short on disk, -6 language_num below 1, -9 no memory.
int LoadCtrlInfosOfWindow(const char* window, int count, CtrlInfo* first);

// Captions that a screen uses as printf formats are listed, with the
// conversions their caller passes, in the caption-format table
// (config/layout_formats.cpp) and checked whenever captions are loaded. The
// caption of such a control when it carries exactly those conversions; NULL
// when it does not, when the control is missing or not listed: the caller
// then shows the caption as plain text.
const char* GetCtrlFormat(const char* window, const char* control);

// ---- Languages and caption files ----------------------------------------------
// A language has a code (the configuration's [menuinfo] language) and a
// caption index 0..15. The captions of indexes 0 (English) and 1 (simplified
// Chinese, GB2312) stand in the window sections; every other language reads
// them from "../res/string/gui_value<index>.cfg".

enum { LANG_COUNT = 16, LANG_BOX_STRINGS = 15, LANG_CHARSET_LEN = 16 };

// 1 for 0 and any index outside 1..15.
int LangIndexToCode(int index);
// 0 for every code not in the table.
int LangCodeToIndex(int code);
// Fills buf (16 bytes) with the index's charset name; NULL for no buffer.
char* GetLangCharsetName(int index, char* buf);
// 1 for the languages drawn with raw bitmap fonts (indexes 1 and 15).
int IsRbfLanguage(int index);
// Writes into path (256 bytes) the layout file of an output (cvbs non-zero:
// the second): the current language's caption file once the layout is loaded
// and the language is above the first two, else the output's configuration.
char* GetLayoutFilePath(char* path, int cvbs);
// [menuinfo] language of the main configuration (the device configuration's
// language when it is missing or below 1), stored in SystemInfo and in the
// device configuration, which is handed to the engine and saved. The code.
int LoadConfiguredLanguage();
// 1 when the start had to build the layout in English for a configured
// language that reads its captions from a caption file.
int IsLangReloadPending();
// Every window caption and the control records of both outputs again, for
// SystemInfo's language; 1, or 0 after a line.
int ReloadWinCaptions();
// count window captions from the section of the main output's layout file;
// 0 at once while the main configuration is loaded; -1, -2, -3.
int ReadWinCaptionsFromFile(const char* section, WinInfo* infos, int count);
// The names of languages 0..14 for the language list; 1, or 0 after a line.
int InitLangBoxStrings();
// 1 and the name of language index 0..14; 0 otherwise.
int GetLangBoxString(int index, const char** text);

// ---- System resources from the configuration ---------------------------------
// The look of windows, menus and controls, read from the main configuration
// (the stock and system bitmaps from the second output's configuration while
// the second output is drawn and the main output is the VGA output): the
// window-element colours of [windowelementcolors] (0xBBGGRR, at most
// 0xFFFFFF), the window metrics of [mainwinmetrics] (a number, or one of
// "%", "*", "+", "-", "/" and a number applied to the size of system font 3
// for metrics 0..7, of font 4 for the rest), the pictures of [bitmapinfo],
// the icons of [iconinfo] and the cursors of [cursorinfo]. A path (at most
// 255 characters) is joined without a separator to a file name (at most 63);
// a joined path longer than 255 characters is refused with a line.

enum {
    WEC_COUNT = 43,
    WMM_COUNT = 31,
    STOCK_BITMAP_COUNT = 43,
    SYSTEM_BITMAP_COUNT = 6,
    SYSTEM_ICON_COUNT = 5,
};

// Window-element colours as screen pixels, by the index of their key
// (0 bkc_caption_normal .. 42 bkc_tip).
extern Pixel WinElementColors[WEC_COUNT];
// Window metrics in pixels (0 minwidth .. 30 defbarlen).
extern int32_t WinMainMetrics[WMM_COUNT];
// bitmap0..bitmap5 of each output: 0 the caption boxes, 1 the scroll arrows.
extern Bitmap SystemBitmap[SYSTEM_BITMAP_COUNT];
extern Bitmap SystemCvbsBitmap[SYSTEM_BITMAP_COUNT];
// icon0..icon4: image 0 of the icon file is the large one, image 1 the small.
extern HICON LargeSystemIcon[SYSTEM_ICON_COUNT];
extern HICON SmallSystemIcon[SYSTEM_ICON_COUNT];

// The configuration key of entry `index`; NULL outside the table.
const char* GetWindowElementColorKey(int index);
const char* GetMainWinMetricKey(int index);
const char* GetStockBitmapName(int index);

// All 43 colours; 0 at the first key missing, not a number or above
// 0xFFFFFF (the entries read before it are kept).
int LoadWindowElementColors();
// All 31 metrics; 0 at the first key missing, or with a line when it takes a
// remainder or quotient by 0.
int LoadMainWinMetrics();

// The stock bitmap of that name for the output drawn, loaded on its first
// use with the colour key at (x, y) when that lies inside it; NULL for no or
// an unknown name, or a failed load. A picture configured as "none" is empty
// and looked up again on every call. The record belongs to the table. Any
// thread may ask; a picture loads once.
const Bitmap* GetStockBitmap(const char* name, int x, int y);
// Places a picture under a stock name: GetStockBitmap answers it on both
// outputs in place of the configured one until it is taken back (bitmap
// NULL; name NULL takes every placed picture back). Up to 32 names; the
// caller keeps the picture alive while it is placed. 1, or 0 when full.
int PlaceStockBitmap(const char* name, const Bitmap* bitmap);
// Loads every picture of table 0 (the main output's, from the main
// configuration) or 1 (the second output's, from its configuration) without
// colour key; 0 at the first that fails.
int PreloadStockBitmaps(int table);
// Unloads both tables (the stop of the window system).
void FreeStockBitmaps();
// The picture of [bitmapinfo] `key` into bmp (emptied for "none"), with the
// colour key at (x, y) when that lies inside it; 1, or 0 after a line.
BOOL LoadSystemBitmapEx(Bitmap* bmp, const char* key, int x, int y);
// The system bitmaps of the output drawn and, once, the system icons; 1, or
// 0 when bitmapnumber is missing or below 1 or a picture does not load.
int LoadSystemBitmapsAndIcons();
void FreeSystemBitmapsAndIcons();

// Image `index` of the icon file named by [iconinfo] `key` (e.g. "icon0"),
// in the screen's format; NULL after a line on standard error.
HICON LoadSystemIcon(const char* key, int index);
// The cursor of [cursorinfo] "cursor<number>"; NULL when a key cannot be
// read or the file does not load.
HCURSOR LoadSysCursorFromEtc(int number);
