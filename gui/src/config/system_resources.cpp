// The system resources that the configuration names: the window-element
// colours of [windowelementcolors], the window metrics of [mainwinmetrics],
// the stock and system bitmaps of [bitmapinfo] (one table per output), the
// system icons of [iconinfo] and the mouse cursors of [cursorinfo]. The
// picture readers belong to the drawing layer; this module finds their files
// and owns what it loaded.
//
// Everything is loaded during the start on the thread that runs it.
// Afterwards the drawing code of every GUI thread reads the tables, and
// GetStockBitmap loads at most a picture whose preload failed (or one
// configured as "none"): g_stockLock guards the stock tables, so two threads
// asking for one such picture load it once, and an entry is written only
// once its picture has loaded.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "config.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"

Pixel WinElementColors[WEC_COUNT];
int32_t WinMainMetrics[WMM_COUNT];
Bitmap SystemBitmap[SYSTEM_BITMAP_COUNT];
Bitmap SystemCvbsBitmap[SYSTEM_BITMAP_COUNT];
HICON LargeSystemIcon[SYSTEM_ICON_COUNT];
HICON SmallSystemIcon[SYSTEM_ICON_COUNT];

namespace {

// The lengths the values are read with, and the room of a joined path.
constexpr int kNameLen = 64;
constexpr int kPathLen = 256;
constexpr int kMetricLen = 20;
constexpr int kNumberLen = 16;
constexpr uint32_t kMaxColour = 0xFFFFFF;
constexpr int kMetricFontSplit = 8;  // metrics below it grow from slot 3, the rest from slot 4

constexpr const char* kColourKeys[WEC_COUNT] = {
    "bkc_caption_normal",   "fgc_caption_normal",     "bkc_caption_actived",
    "fgc_caption_actived",  "bkc_caption_disabled",   "fgc_caption_disabled",
    "wec_frame_normal",     "wec_frame_actived",      "wec_frame_disabled",
    "bkc_menubar_normal",   "fgc_menubar_normal",     "bkc_menubar_hilite",
    "fgc_menubar_hilite",   "fgc_menubar_disabled",   "bkc_menuitem_normal",
    "fgc_menuitem_normal",  "bkc_menuitem_hilite",    "fgc_menuitem_hilite",
    "fgc_menuitem_disabled", "bkc_pppmenutitle",      "fgc_pppmenutitle",
    "fgc_menuitem_frame",   "wec_3dbox_normal",       "wec_3dbox_reverse",
    "wec_3dbox_light",      "wec_3dbox_dark",         "wec_flat_border",
    "wec_flat_inner_border", "bkc_control_def",       "fgc_control_normal",
    "fgc_control_disabled", "bkc_pushbutton_start_normal", "bkc_pushbutton_end_normal",
    "bkc_pushbutton_start_pushed", "bkc_pushbutton_end_pushed", "bkc_hilight_normal",
    "bkc_hilight_lostfocus", "bkc_hilight_lostfocus_lv", "fgc_hilight_normal",
    "fgc_hilight_disabled", "bkc_desktop",            "bkc_dialog",
    "bkc_tip",
};

constexpr const char* kMetricKeys[WMM_COUNT] = {
    "minwidth",        "minheight",      "border",          "thickframe",     "thinframe",
    "captiony",        "iconx",          "icony",           "menubary",       "menubaroffx",
    "menubaroffy",     "menuitemy",      "intermenuitemx",  "intermenuitemy", "menuitemoffx",
    "menutopmargin",   "menubottommargin", "menuleftmargin", "menurightmargin", "menuitemminx",
    "menuseparatory",  "menuseparatorx", "sb_height",       "sb_width",       "sb_interx",
    "cxvscroll",       "cyvscroll",      "cxhscroll",       "cyhscroll",      "minbarlen",
    "defbarlen",
};

constexpr const char* kStockNames[STOCK_BITMAP_COUNT] = {
    "caption_l",        "caption_m",          "caption_r",          "corners_lt",
    "corners_rt",       "corners_lb",         "corners_rb",         "calendar_alarm",
    "calendar_plan",    "calendar_record",    "calendar_back",      "calendar_focus",
    "SKBctrlbtn_chr",   "SKBctrlbtn_num",     "switch_chinese",     "switch_punc",
    "capslock_skb",     "switch_chrl",        "switch_chrh",        "switch_num",
    "button",           "pushbutton_l",       "pushbutton_m",       "pushbutton_r",
    "pushbutton_hilite_l", "pushbutton_hilite_m", "pushbutton_hilite_r", "checkbox",
    "radiobutton",      "onoff",              "onoffSel",           "button_arrow",
    "downarrow",        "date",               "updownarrow",        "leftrightarrow",
    "checkmark",        "trackbar_hslider",   "trackbar_vbg",       "trackbar_vslider",
    "lvfold",           "lvunfold",           "IMEctrlbtn",
};

// The stock bitmaps: [0] the main output's, [1] the second output's.
Bitmap g_stock[2][STOCK_BITMAP_COUNT];
std::mutex g_stockLock;
bool g_iconsLoaded = false;

// Which configuration a picture comes from.
enum class Source { Main, Cvbs };

int ReadValue(Source src, const char* section, const char* key, char* value, int len) {
    return src == Source::Cvbs ? GetCvbsGuiEtcValue(section, key, value, len)
                               : GetGuiEtcValue(section, key, value, len);
}

// The second output's pictures serve while the main output is the VGA
// output and the second output is the one drawn.
bool SecondOutputDrawn() {
    return GetMainDispDev() == GetVgaDispDevId() && GetCurDispDev() == GetCvbsDispDev();
}

// path followed by name into out (kPathLen bytes); false when it does not fit.
bool JoinPath(char (&out)[kPathLen], const char* path, const char* name) {
    const int n = std::snprintf(out, sizeof out, "%s%s", path, name);
    return n >= 0 && n < static_cast<int>(sizeof out);
}

long long Clamp(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v; }

// A metric's text: a number, or an operator and a number applied to the
// base font's size. False for a remainder or quotient by 0.
bool EvalMetric(const char* text, int base, int32_t* out) {
    const char op = text[0];
    if (std::strchr("%*+-/", op) == nullptr || op == '\0') {
        *out = static_cast<int32_t>(Clamp(std::strtoll(text, nullptr, 10)));
        return true;
    }
    const long long n = Clamp(std::strtoll(text + 1, nullptr, 10));
    long long v = 0;
    switch (op) {
    case '%':
    case '/':
        if (n == 0) return false;
        v = op == '%' ? base % n : base / n;
        break;
    case '*': v = static_cast<long long>(base) * n; break;
    case '+': v = base + n; break;
    default: v = base - n; break;
    }
    *out = static_cast<int32_t>(Clamp(v));
    return true;
}

// [bitmapinfo] key of one configuration into bmp, the colour key taken from
// (x, y) when that lies inside the picture.
BOOL LoadConfiguredBitmap(Source src, Bitmap* bmp, const char* key, int x, int y) {
    char name[kNameLen], path[kPathLen], file[kPathLen];
    if (key == nullptr || ReadValue(src, "bitmapinfo", key, name, sizeof name) != ETC_OK) {
        if (src == Source::Cvbs)
            std::fprintf(stderr, "LoadSystemBitmapEx: Get bitmap file name error %s!\n", key ? key : "");
        else
            std::fprintf(stderr, "LoadSystemBitmapEx: Get bitmap file name error!\n");
        return FALSE;
    }
    if (ReadValue(src, "bitmapinfo", "bitmappath", path, sizeof path) != ETC_OK) {
        std::fprintf(stderr, "LoadSystemBitmapEx: Get bitmap path error!\n");
        return FALSE;
    }
    if (std::strcmp(name, "none") == 0) {
        *bmp = Bitmap{};
        return TRUE;
    }
    if (!JoinPath(file, path, name)) {
        std::fprintf(stderr, "LoadSystemBitmapEx: Bitmap path too long: %s%s!\n", path, name);
        return FALSE;
    }
    if (LoadBitmapFromFile(HDC_SCREEN, bmp, file) < 0) {
        std::fprintf(stderr, "LoadSystemBitmapEx: Load bitmap error: %s!\n", file);
        return FALSE;
    }
    if (x >= 0 && y >= 0 && static_cast<uint32_t>(x) < bmp->w && static_cast<uint32_t>(y) < bmp->h) {
        bmp->type = BITMAP_COLOR_KEY;
        bmp->colorKey = GetPixelInBitmap(bmp, x, y);
    }
    return TRUE;
}

// Controls look their pictures up by name on every paint (a push button a
// dozen of them), so the names are searched in order, not one by one.
int StockIndex(const char* name) {
    using Named = std::pair<std::string_view, int>;
    static const std::array<Named, STOCK_BITMAP_COUNT> sorted = [] {
        std::array<Named, STOCK_BITMAP_COUNT> a{};
        for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) a[i] = {kStockNames[i], i};
        std::sort(a.begin(), a.end());
        return a;
    }();
    const std::string_view key(name);
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const Named& e, std::string_view k) { return e.first < k; });
    return at != sorted.end() && at->first == key ? at->second : -1;
}

// The entry of table t, loaded from that table's configuration when it has
// no picture yet. A "none" picture leaves the entry empty.
const Bitmap* StockEntry(int t, int index, int x, int y) {
    std::lock_guard<std::mutex> hold(g_stockLock);
    Bitmap& entry = g_stock[t][index];
    if (entry.w != 0 && entry.h != 0) return &entry;
    Bitmap loaded{};
    const Source src = t == 1 ? Source::Cvbs : Source::Main;
    if (!LoadConfiguredBitmap(src, &loaded, kStockNames[index], x, y)) {
        UnloadBitmap(&loaded);
        return nullptr;
    }
    if (loaded.w != 0 && loaded.h != 0) entry = loaded;
    return &entry;
}

void DestroyIcons() {
    for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
        DestroyIcon(LargeSystemIcon[i]);
        DestroyIcon(SmallSystemIcon[i]);
        LargeSystemIcon[i] = SmallSystemIcon[i] = nullptr;
    }
    g_iconsLoaded = false;
}

// A count read as text and converted in decimal; -1 when it cannot be read.
int ReadCount(const char* section, const char* key) {
    char text[kNumberLen];
    if (GetGuiEtcValue(section, key, text, sizeof text) != ETC_OK) return -1;
    return static_cast<int>(Clamp(std::strtoll(text, nullptr, 10)));
}

// The icons are loaded once: the desktop start runs its loading once per
// output, and the icons come from the main configuration both times.
int LoadSystemIcons() {
    if (g_iconsLoaded) return 1;
    int count = ReadCount("iconinfo", "iconnumber");
    if (count < 0) count = 0;
    if (count > SYSTEM_ICON_COUNT) count = SYSTEM_ICON_COUNT;
    for (int i = 0; i < count; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "icon%d", i);
        SmallSystemIcon[i] = LoadSystemIcon(key, 1);
        LargeSystemIcon[i] = LoadSystemIcon(key, 0);
        if (SmallSystemIcon[i] == nullptr || LargeSystemIcon[i] == nullptr) {
            DestroyIcons();
            return 0;
        }
    }
    g_iconsLoaded = true;
    return 1;
}

}  // namespace

const char* GetWindowElementColorKey(int index) {
    return index >= 0 && index < WEC_COUNT ? kColourKeys[index] : nullptr;
}

const char* GetMainWinMetricKey(int index) {
    return index >= 0 && index < WMM_COUNT ? kMetricKeys[index] : nullptr;
}

const char* GetStockBitmapName(int index) {
    return index >= 0 && index < STOCK_BITMAP_COUNT ? kStockNames[index] : nullptr;
}

int LoadWindowElementColors() {
    for (int i = 0; i < WEC_COUNT; ++i) {
        char text[kNumberLen];
        if (GetGuiEtcValue("windowelementcolors", kColourKeys[i], text, sizeof text) != ETC_OK) return 0;
        char* end = nullptr;
        const long long v = std::strtoll(text, &end, 0);
        if (end == text || v < 0 || v > kMaxColour) return 0;
        const auto c = static_cast<uint32_t>(v);
        WinElementColors[i] = RGB2Pixel(HDC_SCREEN, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    return 1;
}

int LoadMainWinMetrics() {
    for (int i = 0; i < WMM_COUNT; ++i) {
        char text[kMetricLen];
        if (GetGuiEtcValue("mainwinmetrics", kMetricKeys[i], text, sizeof text) != ETC_OK) return 0;
        const int base = GetSysFontHeight(i < kMetricFontSplit ? 3 : 4);
        if (!EvalMetric(text, base, &WinMainMetrics[i])) {
            std::fprintf(stderr, "LoadMainWinMetrics: %s=%s divides by zero!\n", kMetricKeys[i], text);
            return 0;
        }
    }
    return 1;
}

BOOL LoadSystemBitmapEx(Bitmap* bmp, const char* key, int x, int y) {
    if (bmp == nullptr) return FALSE;
    return LoadConfiguredBitmap(SecondOutputDrawn() ? Source::Cvbs : Source::Main, bmp, key, x, y);
}

namespace {

struct PlacedStock {
    const char* name;
    const Bitmap* bitmap;
};
PlacedStock g_placedStock[32];  // guarded by g_stockLock
// How many are placed, written under g_stockLock: most of the time none
// are, and a lookup then takes neither the lock nor the scan.
std::atomic<int> g_placedCount{0};

const Bitmap* FindPlacedStock(const char* name) {
    if (g_placedCount.load(std::memory_order_acquire) == 0) return nullptr;
    std::lock_guard<std::mutex> hold(g_stockLock);
    for (const PlacedStock& e : g_placedStock)
        if (e.name && std::strcmp(e.name, name) == 0) return e.bitmap;
    return nullptr;
}

int PlaceUnderLock(const char* name, const Bitmap* bitmap) {
    if (name == nullptr) {
        for (PlacedStock& e : g_placedStock) e = {};
        return 1;
    }
    PlacedStock* free = nullptr;
    for (PlacedStock& e : g_placedStock) {
        if (e.name && std::strcmp(e.name, name) == 0) {
            e = bitmap ? PlacedStock{e.name, bitmap} : PlacedStock{};
            return 1;
        }
        if (!e.name && !free) free = &e;
    }
    if (!bitmap) return 1;
    if (!free) return 0;
    *free = {name, bitmap};
    return 1;
}

}  // namespace

int PlaceStockBitmap(const char* name, const Bitmap* bitmap) {
    std::lock_guard<std::mutex> hold(g_stockLock);
    const int placed = PlaceUnderLock(name, bitmap);
    int count = 0;
    for (const PlacedStock& e : g_placedStock) count += e.name ? 1 : 0;
    g_placedCount.store(count, std::memory_order_release);
    return placed;
}

const Bitmap* GetStockBitmap(const char* name, int x, int y) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    if (const Bitmap* placed = FindPlacedStock(name)) return placed;
    const int index = StockIndex(name);
    if (index < 0) return nullptr;
    return StockEntry(SecondOutputDrawn() ? 1 : 0, index, x, y);
}

int PreloadStockBitmaps(int table) {
    if (table != 0 && table != 1) return 0;
    for (int i = 0; i < STOCK_BITMAP_COUNT; ++i)
        if (StockEntry(table, i, -1, -1) == nullptr) return 0;
    return 1;
}

void FreeStockBitmaps() {
    std::lock_guard<std::mutex> hold(g_stockLock);
    for (auto& table : g_stock) {
        for (Bitmap& bmp : table) {
            UnloadBitmap(&bmp);
            bmp = Bitmap{};
        }
    }
}

HICON LoadSystemIcon(const char* key, int index) {
    char name[kNameLen], path[kPathLen], file[kPathLen];
    if (!key || GetGuiEtcValue("iconinfo", key, name, sizeof name) != ETC_OK) {
        std::fprintf(stderr, "LoadSystemIcon: Get icon file name error!\n");
        return nullptr;
    }
    if (GetGuiEtcValue("iconinfo", "iconpath", path, sizeof path) != ETC_OK) {
        std::fprintf(stderr, "LoadSystemIcon: Get icon path error!\n");
        return nullptr;
    }
    if (!JoinPath(file, path, name)) {
        std::fprintf(stderr, "LoadSystemIcon: Icon path too long: %s%s!\n", path, name);
        return nullptr;
    }
    HICON icon = LoadIconFromFile(HDC_SCREEN, file, index);
    if (!icon) std::fprintf(stderr, "LoadSystemIcon: Load icon error: %s!\n", file);
    return icon;
}

int LoadSystemBitmapsAndIcons() {
    int count = ReadCount("bitmapinfo", "bitmapnumber");
    if (count < 1) return 0;
    if (count > SYSTEM_BITMAP_COUNT) count = SYSTEM_BITMAP_COUNT;
    Bitmap* table = SecondOutputDrawn() ? SystemCvbsBitmap : SystemBitmap;
    for (int i = 0; i < count; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "bitmap%d", i);
        // A second run for the same output replaces its pictures.
        UnloadBitmap(&table[i]);
        table[i] = Bitmap{};
        if (!LoadSystemBitmapEx(&table[i], key, -1, -1)) return 0;
    }
    return LoadSystemIcons();
}

void FreeSystemBitmapsAndIcons() {
    for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i) {
        UnloadBitmap(&SystemBitmap[i]);
        UnloadBitmap(&SystemCvbsBitmap[i]);
        SystemBitmap[i] = Bitmap{};
        SystemCvbsBitmap[i] = Bitmap{};
    }
    DestroyIcons();
}

HCURSOR LoadSysCursorFromEtc(int number) {
    char key[24], name[kNameLen], path[kPathLen], file[kPathLen];
    std::snprintf(key, sizeof key, "cursor%d", number);
    if (GetGuiEtcValue("cursorinfo", "cursorpath", path, sizeof path) != ETC_OK ||
        GetGuiEtcValue("cursorinfo", key, name, sizeof name) != ETC_OK)
        return nullptr;
    if (!JoinPath(file, path, name)) {
        std::fprintf(stderr, "LoadSysCursorFromEtc: Cursor path too long: %s%s!\n", path, name);
        return nullptr;
    }
    return LoadCursorFromFile(file);
}
