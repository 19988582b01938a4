// What the layout database's modules share: the tables, the readers of the
// window sections, the caption-line rule of the language files, and the
// screen's colour mapping.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config.h"
#include "config/etc_grammar.h"

namespace layout {

inline constexpr char kResRoot[] = "../res/";
inline constexpr int kCaptionLen = 31;  // WinInfo caption without its terminator
inline constexpr int kCtrlNameLen = 31;
inline constexpr int kBmpNameLen = 31;
inline constexpr int kGlobalDefineKeys = 30;

// The windows with a layout of their own on the second output.
inline constexpr const char* kCvbsLayoutWindows[] = {
    "playback", "preview", "ptzcontrol", "ptzmenu", "ptzset",
    "setpasswd", "lock", "alarmexception", "commons", "panelopen",
    "recordset", "manualrecord",
};

// One configuration file: its loaded copy while there is one, else its path.
struct Source {
    EtcFile* loaded;
    const char* path;
};

struct Database {
    int winCount = 0;
    char winNames[LAYOUT_MAX_WINDOWS][LAYOUT_WIN_NAME_LEN + 1] = {};
    std::vector<WinInfo> winInfos;
    // First record of each window in the tables (the index rule, computed
    // once: the counts of the start never change).
    std::vector<int> ctrlFirst, bmpFirst, cvbsCtrlFirst, cvbsBmpFirst;
    std::vector<CtrlInfo> ctrlInfos;      // captions owned (malloc)
    std::vector<CtrlInfo> cvbsCtrlInfos;  // likewise
    // NameHash of every window and control name, parallel to the tables, so
    // that a lookup compares strings only where the hashes agree.
    uint32_t winHash[LAYOUT_MAX_WINDOWS] = {};
    std::vector<uint32_t> ctrlHash, cvbsCtrlHash;
    std::vector<BmpInfo> bmpInfos, cvbsBmpInfos;
    std::vector<BmpInfo> menuBmpInfos;
    std::vector<BmpInfo> cvbsMenuOwn;      // empty when the second output shares menuBmpInfos
    int menuBmpCount = 0;
    bool layoutLoaded = false;
};

Database& Db();

// FNV-1a of a terminated name.
inline uint32_t NameHash(const char* name) {
    uint32_t h = 2166136261u;
    for (; *name != '\0'; ++name) h = (h ^ static_cast<uint8_t>(*name)) * 16777619u;
    return h;
}
// Recomputes the name hashes after the names were (re)loaded.
void HashNames(Database& db);

// Index of the window in the table, or -1. Names are compared whole, as they
// are stored.
int FindWindow(const char* name);
bool IsCvbsLayoutWindow(const char* name);
// The current language's caption index.
int CurCaptionIndex();
// The start-up language (InitWinInfo): [menuinfo] language by
// LoadConfiguredLanguage; a language read from a caption file is built in
// English first and raises the reload flag.
void SettleStartLanguage();

// The soft-keyboard key boxes of both outputs and the layout constants of
// [global_defines] (InitWinInfo's first step; every problem only prints).
void LoadSkbMetrics();
void LoadGlobalDefines();

// Reads count control records of one window from a configuration (loaded
// copy or file); for a language above the first two with the layout loaded,
// path is its caption file and only captions are read. The codes of
// LoadCtrlInfosOfWindow.
int LoadCtrlRecords(const Source& src, const char* window, int count, CtrlInfo* first);
// LoadCtrlInfosOfWindow with `main` as the main configuration's copy in
// memory (null: read from the file).
int LoadWindowRecords(EtcFile* main, const char* window, int count, CtrlInfo* first);
// Releases the captions of the records.
void FreeCtrlCaptions(std::span<CtrlInfo> records);
// The second output's records of every window that has them, in place: from
// the second output's file (its loaded copy during the start) for the first
// two languages, their captions alone from the caption file of a further
// language once the layout is loaded. The start builds them; a language
// change reads them again with the main output's, so both outputs speak the
// same language.
void LoadCvbsCtrlRecords(Database& db, EtcFile* cvbs);

// The threads PictureLoads::Run starts beside the caller's for jobs
// pictures: none for a few, at most three, and fewer than the processors
// the calling thread may run on (a start pinned to two cores loads on two
// threads, not on four that take turns).
unsigned PictureHelpers(size_t jobs);

// The pictures of the layout's bitmap records, listed as the records are
// named and loaded together by Run: side by side on a few threads, each
// into its own record. Run returns once all are loaded (or zeroed).
class PictureLoads {
public:
    void Add(Bitmap& bmp, std::string path);
    void Run();

private:
    struct Job {
        Bitmap* bmp;
        std::string path;
    };
    std::vector<Job> jobs_;
};

// A layout file read once, with where each of its sections begins, so that
// the named bitmaps of every window are found without reading the file from
// its start for each. Names the bitmap records of a window (after its
// bmpnumber line) or of the pop-up menu sections (every key line) in out,
// stopping when out is full, and lists their pictures in loads; a picture
// that does not load leaves its record zeroed. A file that cannot be read
// has no sections.
class BitmapFile {
public:
    explicit BitmapFile(const char* path);
    BitmapFile(const BitmapFile&) = delete;
    BitmapFile& operator=(const BitmapFile&) = delete;
    void LoadWindow(const char* window, std::span<BmpInfo> out, PictureLoads& loads) const;
    // Returns how many records were named.
    size_t LoadSection(const char* section, std::span<BmpInfo> out, PictureLoads& loads) const;

private:
    std::optional<etc::LineCursor> LinesOf(const char* section) const;

    std::string text_;
    std::unordered_map<std::string_view, size_t> sections_;  // after the first header's line
};
void FreeBitmaps(std::span<BmpInfo> records);

// Every window caption and the control records of both outputs as they
// are, to be put back when a language change fails after reading new ones.
// They are put back into the records where they stand, so a record pointer
// a screen or a menu keeps stays valid.
class CaptionSnapshot {
public:
    CaptionSnapshot() = default;
    ~CaptionSnapshot();
    CaptionSnapshot(const CaptionSnapshot&) = delete;
    CaptionSnapshot& operator=(const CaptionSnapshot&) = delete;
    // False when memory runs out (nothing is kept then).
    bool Take();
    // Puts the records back (once); the snapshot is empty afterwards.
    void Restore();

private:
    void Drop();
    bool taken_ = false;
    std::vector<WinInfo> wins_;
    std::vector<CtrlInfo> ctrls_, cvbsCtrls_;  // captions owned (malloc)
};

// A caption line of a language file: the text up to the first "=", ";" or
// "#" without the blanks before it; leading blanks belong to the caption.
// A backslash before one of those three or before a backslash stands for
// that character: "\;" is a semicolon of the caption (the Greek question
// mark).
std::string CaptionOfLine(std::string_view line);
// Copies a window caption into its 32-byte field, cutting it with the
// caption file's line when it is longer.
void StoreWinCaption(WinInfo& info, std::string_view caption);
// Replaces a heap caption; false when memory runs out (the old one is kept).
// The old one is retired, not freed: a window may still show what it looked
// up before a language change (a message box built from a caption).
bool SetCaption(char*& caption, std::string_view text);
// Keeps a caption replaced while the system runs until the layout is freed
// (the stop, when no window is left to read it); NULL is ignored.
void RetireCaption(char* caption);
// Frees the retired captions; the layout's release calls it.
void FreeRetiredCaptions();

// The caption-format table: (window, control, conversions) with one letter
// per conversion the caller passes: 'i' an int (d i o u x X c), 's' a
// string, 'f' a double.
struct CaptionFormat {
    const char* window;
    const char* control;
    const char* conversions;
};
// True when caption, read as a printf format, takes exactly those
// conversions: no length modifiers, no '*' widths, no positional arguments,
// no %n or %p; "%%" is a plain percent sign.
bool CaptionMatchesFormat(std::string_view caption, std::string_view conversions);
// Checks every listed caption against the loaded records (a line for each
// that fails); ClearCaptionFormats forgets the results.
void CheckCaptionFormats();
void ClearCaptionFormats();
// Replaces the table (tests); an empty span restores the built-in one.
void SetCaptionFormatTable(std::span<const CaptionFormat> table);

// A colour as a pixel of the screen DC (0xRRGGBB before the screen DC
// exists).
Pixel ScreenPixel(uint8_t r, uint8_t g, uint8_t b);

}  // namespace layout
