// The UI layout database: the menu areas of both outputs (SystemInfo,
// CVBS_SysInfo), the window names and window records, the control and bitmap
// tables of both outputs, built once from the configuration files by
// InitWinInfo and released by FreeWinInfo.
//
// The tables are written only on the GUI thread, by the start and by a
// language change while no screen is open; readers take no lock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "config/etc_grammar.h"
#include "config/layout_internal.h"
#include "engine_port.h"
#include "output_state.h"
#include "process_end.h"
#include "window.h"

MenuInfo SystemInfo{};
MenuInfo CVBS_SysInfo{};

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kCvbsScreenWidth = 704;
constexpr int kCvbsScreenHeight = 576;
constexpr size_t kBkColorLen = 11;

template <class T>
bool Allocate(std::vector<T>& table, size_t count) {
    try {
        table.assign(count, T{});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Prints the line of a failed step; the build then gives 0.
int Fail(const char* line) {
    std::fprintf(stderr, "%s", line);
    return 0;
}

void ReleaseTables(layout::Database& db) {
    layout::FreeCtrlCaptions(db.ctrlInfos);
    layout::FreeCtrlCaptions(db.cvbsCtrlInfos);
    layout::FreeBitmaps(db.bmpInfos);
    layout::FreeBitmaps(db.cvbsBmpInfos);
    layout::FreeBitmaps(db.menuBmpInfos);
    layout::FreeBitmaps(db.cvbsMenuOwn);
    db = layout::Database{};
    layout::FreeRetiredCaptions();
    layout::ClearCaptionFormats();
}

// A window section name is stored whole or not at all, so that every lookup
// compares what the file holds.
bool AddWindowName(layout::Database& db, std::string_view name) {
    if (name.size() > static_cast<size_t>(LAYOUT_WIN_NAME_LEN)) {
        std::fprintf(stderr, "Window section \"%s\" has a name longer than %d characters!\n",
                     std::string(name).c_str(), LAYOUT_WIN_NAME_LEN);
        return false;
    }
    std::memcpy(db.winNames[db.winCount], name.data(), name.size());
    db.winNames[db.winCount][name.size()] = '\0';
    ++db.winCount;
    return true;
}

// Every section after the first [global_defines] of the loaded main file.
int ListLoadedWindows(layout::Database& db, const EtcFile* etc, int expected) {
    bool after = false;
    int found = 0;
    for (int s = 0; s < etc->section_count; ++s) {
        const char* name = etc->sections[s].name;
        if (name == nullptr) continue;
        if (!after) {
            after = std::strcmp(name, "global_defines") == 0;
            continue;
        }
        if (found++ < expected && !AddWindowName(db, name)) return -4;
    }
    if (found != expected) {
        std::fprintf(stderr, "GetMenuSectionFromEtc,winnum error,nr=%d,winnum=%d\n", found,
                     expected);
        return -3;
    }
    return 0;
}

// The first `expected` section headers after [global_defines] in the file.
int ListFileWindows(layout::Database& db, const char* path, int expected) {
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return -1;
    etc::StreamLines lines(file.get());
    std::string_view text;
    bool after = false;
    while (db.winCount < expected && lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind != etc::LineKind::Header) continue;
        if (!after) {
            after = line.name == "global_defines";
            continue;
        }
        if (!AddWindowName(db, line.name)) return -4;
    }
    return db.winCount == expected ? 0 : -3;
}

bool ListWindows(layout::Database& db) {
    const int rc = hGuiEtc != nullptr ? ListLoadedWindows(db, hGuiEtc, SystemInfo.win_number)
                                      : ListFileWindows(db, ETCFILEPATH, SystemInfo.win_number);
    if (rc == 0) return true;
    std::fprintf(stderr, "Load Menu Section failed,errno = %d!\n", rc);
    return false;
}

int ReadMenuArea() {
    if (GetGuiEtcIntValue("menuinfo", "win_width", &SystemInfo.win_width) != ETC_OK)
        return Fail("Load window width failed!\n");
    if (GetGuiEtcIntValue("menuinfo", "win_height", &SystemInfo.win_height) != ETC_OK)
        return Fail("Load window height failed!\n");
    int screen[2] = {0, 0};
    GetScreenExtentEx(GetCurDispDev(), screen);
    if (SystemInfo.win_width > screen[0] || SystemInfo.win_height > screen[1])
        return Fail("menu size is out of screen!\n");
    SystemInfo.x = (screen[0] - SystemInfo.win_width) / 2;
    SystemInfo.y = (screen[1] - SystemInfo.win_height) / 2;

    if (GetMainDispDev() != GetVgaDispDevId()) {
        CVBS_SysInfo = SystemInfo;
        return 1;
    }
    if (GetCvbsGuiEtcIntValue("menuinfo", "win_width", &CVBS_SysInfo.win_width) != ETC_OK)
        return Fail("Load CVBS's window width failed!\n");
    if (GetCvbsGuiEtcIntValue("menuinfo", "win_height", &CVBS_SysInfo.win_height) != ETC_OK)
        return Fail("Load CVBS's window height failed!\n");
    if (CVBS_SysInfo.win_width > kCvbsScreenWidth || CVBS_SysInfo.win_height > kCvbsScreenHeight)
        std::fprintf(stderr, "cvbs menu size is out of screen!\n");
    CVBS_SysInfo.x = (kCvbsScreenWidth - CVBS_SysInfo.win_width) / 2;
    CVBS_SysInfo.y = (kCvbsScreenHeight - CVBS_SysInfo.win_height) / 2;
    return 1;
}

// win_bkcolor: the lowest byte red, then green, then blue.
int ReadBackground() {
    char text[kBkColorLen + 1] = {};
    if (GetGuiEtcValue("menuinfo", "win_bkcolor", text, sizeof text) != ETC_OK)
        return Fail("get window bkcolor from cfgfile failure!\n");
    const unsigned long colour = std::strtoul(text, nullptr, 0);
    if (colour > 0xFFFFFFul) return Fail("error bkcolor!\n");
    SystemInfo.background = static_cast<int32_t>(
        layout::ScreenPixel(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return 1;
}

// controlnumber or bmpnumber of a window: missing counts 0, and so does a
// negative number, which would move every later window's records. A number
// beyond what the whole table may hold fails the build here, before the
// windows' first records are summed up from it.
bool ReadCount(const char* window, const char* key, int32_t limit, int32_t* out) {
    int n = 0;
    *out = 0;
    if (GetGuiEtcIntValue(window, key, &n) != ETC_OK) return true;
    if (n < 0) {
        std::fprintf(stderr, "Window \"%s\": %s %d is negative, 0 taken!\n", window, key, n);
        return true;
    }
    if (n > limit) {
        std::fprintf(stderr, "Window \"%s\": %s %d is too large!\n", window, key, n);
        return false;
    }
    *out = n;
    return true;
}

int ReadWinInfos(layout::Database& db) {
    if (!Allocate(db.winInfos, static_cast<size_t>(db.winCount)))
        return Fail("Load WinInfo:Out of memory!\n");
    char key[32];
    std::snprintf(key, sizeof key, "caption_lang%d", layout::CurCaptionIndex());
    for (int w = 0; w < db.winCount; ++w) {
        const char* name = db.winNames[w];
        WinInfo& info = db.winInfos[w];
        if (!ReadCount(name, "controlnumber", LAYOUT_MAX_CTRLS, &info.controlnumber) ||
            !ReadCount(name, "bmpnumber", LAYOUT_MAX_BMPS, &info.bmpnumber))
            return 0;
        if (GetGuiEtcValue(name, key, info.caption, sizeof info.caption) != ETC_OK) {
            std::fprintf(stderr, "Load caption of window \"%s\" failed!\n", name);
            std::fprintf(stderr, "Load Window %d, %s failed!\n", w, name);
            return 0;
        }
    }
    return 1;
}

// The index rule: a window's records start after those of the windows
// before it (only the second output's windows, for its tables).
void ComputeFirstRecords(layout::Database& db) {
    db.ctrlFirst.assign(db.winCount, 0);
    db.bmpFirst.assign(db.winCount, 0);
    db.cvbsCtrlFirst.assign(db.winCount, 0);
    db.cvbsBmpFirst.assign(db.winCount, 0);
    int ctrl = 0, bmp = 0, cvbsCtrl = 0, cvbsBmp = 0;
    for (int w = 0; w < db.winCount; ++w) {
        db.ctrlFirst[w] = ctrl;
        db.bmpFirst[w] = bmp;
        db.cvbsCtrlFirst[w] = cvbsCtrl;
        db.cvbsBmpFirst[w] = cvbsBmp;
        ctrl += db.winInfos[w].controlnumber;
        bmp += db.winInfos[w].bmpnumber;
        if (layout::IsCvbsLayoutWindow(db.winNames[w])) {
            cvbsCtrl += db.winInfos[w].controlnumber;
            cvbsBmp += db.winInfos[w].bmpnumber;
        }
    }
}

long long Total(const layout::Database& db, bool controls, bool cvbsOnly) {
    long long total = 0;
    for (int w = 0; w < db.winCount; ++w)
        if (!cvbsOnly || layout::IsCvbsLayoutWindow(db.winNames[w]))
            total += controls ? db.winInfos[w].controlnumber : db.winInfos[w].bmpnumber;
    return total;
}

int ReadCtrlTables(layout::Database& db) {
    if (Total(db, true, false) > LAYOUT_MAX_CTRLS) return Fail("Ctrls'number is too large!\n");
    if (!Allocate(db.ctrlInfos, static_cast<size_t>(Total(db, true, false))))
        return Fail("Load CtrlInfo:Out of memory!\n");
    ComputeFirstRecords(db);
    for (int w = 0; w < db.winCount; ++w) {
        if (LoadCtrlInfosOfWindow(db.winNames[w], db.winInfos[w].controlnumber,
                                  db.ctrlInfos.data() + db.ctrlFirst[w]) != 0)
            return 0;
    }
    return 1;
}

int ReadCvbsCtrlTable(layout::Database& db) {
    if (!Allocate(db.cvbsCtrlInfos, static_cast<size_t>(Total(db, true, true))))
        return Fail("Load CVBS CtrlInfo: Out of Memory!\n");
    layout::LoadCvbsCtrlRecords(db, hCvbsGuiEtc);
    return 1;
}

bool MainOutputIsVga() { return GetMainDispDev() == GetVgaDispDevId(); }

// The layout files of the two outputs, each read once for all its bitmaps,
// and the pictures their records name, loaded together.
class BitmapFiles {
public:
    layout::PictureLoads loads;

    const layout::BitmapFile& Of(int cvbs) {
        std::optional<layout::BitmapFile>& file = files_[cvbs != 0];
        char path[ETC_PATH_LEN];
        if (!file) file.emplace(GetLayoutFilePath(path, cvbs));
        return *file;
    }

private:
    std::optional<layout::BitmapFile> files_[2];
};

int ReadBmpTables(layout::Database& db, BitmapFiles& files) {
    if (Total(db, false, false) > LAYOUT_MAX_BMPS) return Fail("Bmps's number is too large!\n");
    if (!Allocate(db.bmpInfos, static_cast<size_t>(Total(db, false, false))))
        return Fail("Load Bmps:Out of memory!\n");
    const bool mainFile = MainOutputIsVga() && GetCurDispDev() == GetMainDispDev();
    const layout::BitmapFile& file = files.Of(mainFile ? 0 : 1);
    for (int w = 0; w < db.winCount; ++w)
        file.LoadWindow(db.winNames[w],
                        std::span(db.bmpInfos).subspan(db.bmpFirst[w], db.winInfos[w].bmpnumber),
                        files.loads);

    if (!Allocate(db.cvbsBmpInfos, static_cast<size_t>(Total(db, false, true))))
        return Fail("Load CVBS win bmps : Out of Memory!\n");
    const layout::BitmapFile& cvbsFile = files.Of(1);
    for (int w = 0; w < db.winCount; ++w) {
        if (!layout::IsCvbsLayoutWindow(db.winNames[w])) continue;
        cvbsFile.LoadWindow(db.winNames[w],
                            std::span(db.cvbsBmpInfos)
                                .subspan(db.cvbsBmpFirst[w], db.winInfos[w].bmpnumber),
                            files.loads);
    }
    return 1;
}

int CountFileKeyLines(const char* path, const char* section) {
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return 0;
    etc::StreamLines lines(file.get());
    std::string_view text;
    bool inside = false;
    int count = 0;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) {
            if (inside) break;
            inside = line.name == section;
        } else if (inside && line.kind == etc::LineKind::Key) {
            ++count;
        }
    }
    return count;
}

int CountKeyLines(const char* section) {
    if (hGuiEtc == nullptr) return CountFileKeyLines(ETCFILEPATH, section);
    const EtcSection* sec = FindSectionInEtc(hGuiEtc, section, FALSE);
    return sec != nullptr ? sec->key_count : 0;
}

// [popupmenu] then [startmenu], as one list.
void ReadMenuBitmaps(const layout::BitmapFile& file, std::span<BmpInfo> table,
                     layout::PictureLoads& loads) {
    const size_t popup = file.LoadSection("popupmenu", table, loads);
    file.LoadSection("startmenu", table.subspan(popup), loads);
}

int ReadMenuBmpTables(layout::Database& db, BitmapFiles& files) {
    db.menuBmpCount = CountKeyLines("popupmenu") + CountKeyLines("startmenu");
    if (db.menuBmpCount <= 0) return 1;
    if (!Allocate(db.menuBmpInfos, static_cast<size_t>(db.menuBmpCount)))
        return Fail("Load PPPmenu bmps : Out of Memory!\n");
    const bool vga = MainOutputIsVga();
    ReadMenuBitmaps(files.Of(vga ? 0 : 1), db.menuBmpInfos, files.loads);
    if (!vga) return 1;  // the second output shares the table
    if (!Allocate(db.cvbsMenuOwn, static_cast<size_t>(db.menuBmpCount)))
        return Fail("Load CvbsPPPmenu bmps : Out of Memory!\n");
    ReadMenuBitmaps(files.Of(1), db.cvbsMenuOwn, files.loads);
    return 1;
}

// Steps 2 to 9: the menu information, the window list and the window records.
int ReadMenuInfo(layout::Database& db, bool warm) {
    SystemInfo = MenuInfo{};
    if (GetGuiEtcIntValue("menuinfo", "win_number", &SystemInfo.win_number) != ETC_OK ||
        SystemInfo.win_number < 0)
        return Fail("Windows number is error!\n");
    if (SystemInfo.win_number > LAYOUT_MAX_WINDOWS) return Fail("Windows number is too large!\n");
    if (!ListWindows(db)) return 0;
    if (!warm && (!ReadMenuArea() || !ReadBackground())) return 0;
    layout::SettleStartLanguage();
    if (GetGuiEtcIntValue("menuinfo", "manufactor", &SystemInfo.manufactor) != ETC_OK)
        return Fail("Load manufactor type failed!\n");
    if (!warm) {
        int firstIn = 0;
        if (GetGuiEtcIntValue("menuinfo", "firstin", &firstIn) != ETC_OK)
            std::fprintf(stderr, "Load first in flag failed!\n");
    }
    db.layoutLoaded = false;
    return ReadWinInfos(db);
}

int Build(layout::Database& db) {
    const bool warm = g_enginePort.IsWarmStart() != 0;
    if (!warm) {
        layout::LoadSkbMetrics();
        layout::LoadGlobalDefines();
    }
    if (!ReadMenuInfo(db, warm) || !ReadCtrlTables(db)) return 0;
    // The main control tables are built: from now on a further language
    // takes only its captions from its caption file, on a warm start too
    // (re-reading whole records with a caption index the main file does not
    // hold would shift every record after the first incomplete one).
    db.layoutLoaded = true;
    if (warm) return 1;
    if (!ReadCvbsCtrlTable(db)) return 0;
    BitmapFiles files;
    const bool listed = ReadBmpTables(db, files) && ReadMenuBmpTables(db, files);
    files.loads.Run();  // what was listed is loaded, also when a later table failed
    return listed ? 1 : 0;
}

}  // namespace

namespace layout {

Database& Db() {
    static Database& db = NeverDestroyed<Database>();
    return db;
}

void HashNames(Database& db) {
    for (int w = 0; w < db.winCount; ++w) db.winHash[w] = NameHash(db.winNames[w]);
    db.ctrlHash.resize(db.ctrlInfos.size());
    for (size_t r = 0; r < db.ctrlInfos.size(); ++r) db.ctrlHash[r] = NameHash(db.ctrlInfos[r].name);
    db.cvbsCtrlHash.resize(db.cvbsCtrlInfos.size());
    for (size_t r = 0; r < db.cvbsCtrlInfos.size(); ++r)
        db.cvbsCtrlHash[r] = NameHash(db.cvbsCtrlInfos[r].name);
}

int FindWindow(const char* name) {
    if (name == nullptr) return -1;
    const Database& db = Db();
    const uint32_t hash = NameHash(name);
    for (int w = 0; w < db.winCount; ++w)
        if (db.winHash[w] == hash && std::strcmp(db.winNames[w], name) == 0) return w;
    return -1;
}

void LoadCvbsCtrlRecords(Database& db, EtcFile* cvbs) {
    char path[ETC_PATH_LEN];
    GetLayoutFilePath(path, 1);
    for (int w = 0; w < db.winCount; ++w) {
        if (!IsCvbsLayoutWindow(db.winNames[w])) continue;
        // A window the second output's file lacks keeps what its records
        // hold (zeroed at the start).
        LoadCtrlRecords({cvbs, path}, db.winNames[w], db.winInfos[w].controlnumber,
                        db.cvbsCtrlInfos.data() + db.cvbsCtrlFirst[w]);
    }
}

bool IsCvbsLayoutWindow(const char* name) {
    if (name == nullptr) return false;
    for (const char* w : kCvbsLayoutWindows)
        if (std::strcmp(w, name) == 0) return true;
    return false;
}

}  // namespace layout

int InitWinInfo() {
    layout::Database& db = layout::Db();
    ReleaseTables(db);
    if (!Build(db)) {
        ReleaseTables(db);
        return 0;
    }
    layout::HashNames(db);
    layout::CheckCaptionFormats();
    return 1;
}

void FreeWinInfo() { ReleaseTables(layout::Db()); }
