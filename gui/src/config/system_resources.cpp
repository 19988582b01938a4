// The system resources that the configuration names: the system icons of
// [iconinfo] and the mouse cursors of [cursorinfo]. The icon and cursor
// readers belong to the drawing layer; this module finds their files. No
// state, no locks: read during the start on the thread that runs it.
#include <cstdio>

#include "config.h"
#include "gdi.h"

namespace {

// The lengths the keys are read with; a path of both joined always fits.
constexpr int kNameLen = 64;
constexpr int kPathLen = 256;
constexpr int kJoinedLen = kPathLen + kNameLen;

}  // namespace

HICON LoadSystemIcon(const char* key, int index) {
    char name[kNameLen], path[kPathLen], file[kJoinedLen];
    if (!key || GetGuiEtcValue("iconinfo", key, name, sizeof name) != ETC_OK) {
        std::fprintf(stderr, "LoadSystemIcon: Get icon file name error!\n");
        return nullptr;
    }
    if (GetGuiEtcValue("iconinfo", "iconpath", path, sizeof path) != ETC_OK) {
        std::fprintf(stderr, "LoadSystemIcon: Get icon path error!\n");
        return nullptr;
    }
    std::snprintf(file, sizeof file, "%s%s", path, name);
    HICON icon = LoadIconFromFile(HDC_SCREEN, file, index);
    if (!icon) std::fprintf(stderr, "LoadSystemIcon: Load icon error: %s!\n", file);
    return icon;
}

HCURSOR LoadSysCursorFromEtc(int number) {
    char key[24], name[kNameLen], path[kPathLen], file[kJoinedLen];
    std::snprintf(key, sizeof key, "cursor%d", number);
    if (GetGuiEtcValue("cursorinfo", "cursorpath", path, sizeof path) != ETC_OK ||
        GetGuiEtcValue("cursorinfo", key, name, sizeof name) != ETC_OK)
        return nullptr;
    std::snprintf(file, sizeof file, "%s%s", path, name);
    return LoadCursorFromFile(file);
}
