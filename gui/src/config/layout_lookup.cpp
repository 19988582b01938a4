// The lookups of the layout database: window records, control records of
// both outputs and named bitmaps. About three hundred screens call
// GetCtrlInfo whenever they open, so the successful path only compares
// names: the first record of every window is computed at build time. A failed
// lookup prints one line (numbered by its place) and never leaves the caller
// without a record to read. No lock: the tables change only while no screen
// is open.
#include <cstdio>
#include <cstring>

#include "config/layout_internal.h"
#include "engine_port.h"

namespace {

// What a caller reads when the table it asks has no record at all.
CtrlInfo g_emptyCtrlInfo{};

// These two names are sections rather than windows: the bitmap lookups test for them first and
// search one menu table, so both names find the same records.
bool IsMenuSection(const char* name) {
    return std::strcmp(name, "popupmenu") == 0 || std::strcmp(name, "startmenu") == 0;
}

// The first record of the window's range with that name; hashes is
// parallel to table.
CtrlInfo* FindCtrl(std::span<CtrlInfo> table, std::span<const uint32_t> hashes, int first, int count,
                   const char* control) {
    // The whole range must lie inside the table before anything is read: first 10 with count 5
    // needs at least 15 records, and with 14 nothing is found, even a name at index 10. The hashes
    // must match the table in length because the loop reads both at the same index.
    if (first < 0 || count <= 0 || static_cast<size_t>(first) + count > table.size() ||
        hashes.size() != table.size())
        return nullptr;
    const uint32_t hash = layout::NameHash(control);
    const uint32_t* h = hashes.data() + first;
    // The hash only rules records out; strcmp decides, since two different names can share a hash.
    // Where a name occurs twice in the range, the lower index wins.
    for (int r = 0; r < count; ++r)
        if (h[r] == hash && std::strcmp(table[first + r].name, control) == 0) return &table[first + r];
    return nullptr;
}

// Bitmap records have no hash table beside them, so each name in the range is compared as a string
// until one matches.
const BmpInfo* FindBmp(std::span<const BmpInfo> table, int first, int count, const char* name) {
    // subspan has undefined behaviour for a range outside the span, so this check has to come
    // first.
    if (first < 0 || count <= 0 || static_cast<size_t>(first) + count > table.size()) return nullptr;
    for (const BmpInfo& rec : table.subspan(first, count))
        if (std::strcmp(rec.name, name) == 0) return &rec;
    return nullptr;
}

std::span<const BmpInfo> CvbsMenuTable(const layout::Database& db) {
    return db.cvbsMenuOwn.empty() ? std::span<const BmpInfo>(db.menuBmpInfos)
                                  : std::span<const BmpInfo>(db.cvbsMenuOwn);
}

}  // namespace

// Copies the record out, so the caller's WinInfo does not follow later changes to the table. A
// null info turns the call into a test of whether the window exists.
int GetWinInfo(const char* window, WinInfo* info) {
    if (window == nullptr) return 0;
    const layout::Database& db = layout::Db();
    const int w = layout::FindWindow(window);
    if (w >= 0) {
        if (info != nullptr) *info = db.winInfos[w];
        return 1;
    }
    // An unknown window still fills info, with the first window's record or a zeroed one, so only
    // the return value tells a hit from a miss.
    if (info != nullptr) *info = db.winCount > 0 ? db.winInfos[0] : WinInfo{};
    std::fprintf(stderr, "2There is no window named \"%s\"\n", window);
    return 0;
}

// Hands out a pointer into the table, not a copy: what the caller writes through it changes the
// shared record.
int GetCtrlInfo(const char* window, const char* control, CtrlInfo** info) {
    layout::Database& db = layout::Db();
    CtrlInfo* fallback = db.ctrlInfos.empty() ? &g_emptyCtrlInfo : db.ctrlInfos.data();
    if (window == nullptr || control == nullptr) {
        if (info != nullptr) *info = fallback;
        return 0;
    }
    const int w = layout::FindWindow(window);
    if (w < 0) {
        std::printf("pSection : %s\n", window);
        g_enginePort.DelayUs(1);
        std::fprintf(stderr, "3There is no window named \"%s\"\n", window);
        g_enginePort.DelayUs(1);
        if (info != nullptr) *info = fallback;
        return 0;
    }
    // ctrlFirst and winInfos are indexed by window, so w must be known to be non-negative here.
    CtrlInfo* rec = FindCtrl(db.ctrlInfos, db.ctrlHash, db.ctrlFirst[w], db.winInfos[w].controlnumber,
                             control);
    if (rec == nullptr)
        std::fprintf(stderr, "4There is no control named \"%s\" in window \"%s\"\n", control, window);
    if (info != nullptr) *info = rec != nullptr ? rec : fallback;
    return rec != nullptr ? 1 : 0;
}

// Unlike GetCtrlInfo, a failed lookup leaves *info as it was, so the caller must check the result
// before using the pointer.
int GetCvbsCtrlInfo(const char* window, const char* control, CtrlInfo** info) {
    if (window == nullptr || control == nullptr) return 0;
    if (!layout::IsCvbsLayoutWindow(window)) {
        std::fprintf(stderr, "Error Section Name : %s, ctrlname : %s!\n", window, control);
        return 0;
    }
    layout::Database& db = layout::Db();
    const int w = layout::FindWindow(window);
    // Both outputs share the window index and controlnumber; only the first record and the tables
    // differ.
    CtrlInfo* rec = w < 0 ? nullptr
                          : FindCtrl(db.cvbsCtrlInfos, db.cvbsCtrlHash, db.cvbsCtrlFirst[w],
                                     db.winInfos[w].controlnumber, control);
    if (rec == nullptr) {
        std::fprintf(stderr, "5There is no Cvbs control named \"%s\" in window \"%s\"\n", control,
                     window);
        return 0;
    }
    if (info != nullptr) *info = rec;
    return 1;
}

int HasCvbsLayout(const char* window) { return window != nullptr && layout::IsCvbsLayoutWindow(window) ? 1 : 0; }

// A result of 1 means that a record has this name; whether its picture loaded is not checked. On
// failure bmp is left untouched.
int GetBmpInfo(const char* window, const char* name, Bitmap* bmp) {
    if (window == nullptr || name == nullptr) return 0;
    const layout::Database& db = layout::Db();
    const BmpInfo* rec = nullptr;
    if (IsMenuSection(window)) {
        rec = FindBmp(db.menuBmpInfos, 0, db.menuBmpCount, name);
        if (rec == nullptr)
            std::fprintf(stderr, "6There is no bitmap \"%s\" in section \"%s\"\n", name, window);
    } else {
        const int w = layout::FindWindow(window);
        if (w < 0) {
            std::fprintf(stderr, "7There is no window named \"%s\"\n", window);
            return 0;
        }
        rec = FindBmp(db.bmpInfos, db.bmpFirst[w], db.winInfos[w].bmpnumber, name);
        if (rec == nullptr)
            std::fprintf(stderr, "8There is no bitmap named \"%s\" in window \"%s\"\n", name,
                         window);
    }
    if (rec == nullptr) return 0;
    if (bmp != nullptr) *bmp = rec->bmp;
    return 1;
}

int GetCvbsBmpInfo(const char* window, const char* name, Bitmap* bmp) {
    if (window == nullptr || name == nullptr) return 0;
    const layout::Database& db = layout::Db();
    const BmpInfo* rec = nullptr;
    if (IsMenuSection(window)) {
        // menuBmpCount applies to whichever menu table is chosen; if that table holds fewer
        // records, FindBmp finds nothing.
        rec = FindBmp(CvbsMenuTable(db), 0, db.menuBmpCount, name);
        if (rec == nullptr)
            std::fprintf(stderr, "9There is no bitmap \"%s\" in section \"%s\"\n", name, window);
    } else {
        // The menu sections are not among kCvbsLayoutWindows, which is why they are handled before
        // this test.
        if (!layout::IsCvbsLayoutWindow(window)) {
            std::fprintf(stderr, "Error Section Name!\n");
            return 0;
        }
        const int w = layout::FindWindow(window);
        if (w < 0) {
            std::fprintf(stderr, "10There is no window named \"%s\"\n", window);
            return 0;
        }
        rec = FindBmp(db.cvbsBmpInfos, db.cvbsBmpFirst[w], db.winInfos[w].bmpnumber, name);
        if (rec == nullptr)
            std::fprintf(stderr, "11There is no cvbs bitmap named \"%s\" in window \"%s\"\n", name,
                         window);
    }
    if (rec == nullptr) return 0;
    if (bmp != nullptr) *bmp = rec->bmp;
    return 1;
}
