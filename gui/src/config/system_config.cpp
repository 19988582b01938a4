// The window system's two configuration files: which files serve the main
// and the second output, their in-memory copies during the start, the
// getters every module reads its values through, the language-switch state
// and the mouse speed pair.
//
// No locks: the paths and handles are written only by the thread that starts
// and stops the window system, before and after the other threads run; the
// mouse pair and the switch state belong to the GUI thread.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "config/layout_internal.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"

char ETCFILEPATH[ETC_PATH_LEN];
char CVBSETCFILEPATH[ETC_PATH_LEN];
EtcFile* hGuiEtc = nullptr;
EtcFile* hCvbsGuiEtc = nullptr;

namespace {

constexpr char kConfDir[] = "../res/conf/";
constexpr char kMainFile[] = "1024x768.cfg";
constexpr char kCvbsFile[] = "720x576.cfg";
constexpr int kGalEngineLen = 8;

struct MousePair {
    int scale;
    int thresh;
};
constexpr MousePair kValidMousePairs[] = {{1, 0}, {3, 5}, {4, 7}, {6, 10}};
constexpr MousePair kNoMousePair = {2, 3};

int g_langSwitchState = 0;
MousePair g_mouse = {0, 0};

void Unload(EtcFile*& handle) {
    if (handle != nullptr) UnloadEtcFile(handle);
    handle = nullptr;
}

int ReadValue(EtcFile* loaded, const char* path, const char* section, const char* key, char* value,
              int len) {
    return loaded != nullptr ? GetValueFromEtc(loaded, section, key, value, len)
                             : GetValueFromEtcFile(path, section, key, value, len);
}

int ReadInt(EtcFile* loaded, const char* path, const char* section, const char* key, int* value) {
    return loaded != nullptr ? GetIntValueFromEtc(loaded, section, key, value)
                             : GetIntValueFromEtcFile(path, section, key, value);
}

int DecimalValue(const char* text) {
    errno = 0;
    const long v = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Everything a language change replaces, kept until the change is done: the
// language code, the system fonts and the captions. A change that fails
// anywhere goes back to all of them.
class LanguageChange {
public:
    explicit LanguageChange(int code) : oldCode_(SystemInfo.language), newCode_(code) {}
    ~LanguageChange() { RetireSysFontSet(oldFonts_); }
    LanguageChange(const LanguageChange&) = delete;
    LanguageChange& operator=(const LanguageChange&) = delete;

    // The new fonts are built and the captions copied before anything is
    // switched; the width caches and captions are then made for them.
    bool Apply() {
        SysFontSet* fonts = BuildSysFontSet(newCode_);
        if (fonts == nullptr || !captions_.Take()) {
            DestroySysFontSet(fonts);
            return false;
        }
        SystemInfo.language = newCode_;
        oldFonts_ = SwapSysFontSet(fonts);
        swapped_ = true;
        if (!RefreshTextState()) return false;
        if (!ReloadWinCaptions()) {
            std::fprintf(stderr, "CFGFILE: Can not reload window/dialog infos!\n");
            return false;
        }
        return true;
    }

    // Back to the language the system had, with its fonts, widths and
    // captions, and the main file's language value as it was.
    void Revert() {
        SystemInfo.language = oldCode_;
        if (swapped_) {
            DestroySysFontSet(SwapSysFontSet(oldFonts_));
            oldFonts_ = nullptr;
            InitTextBitmapBuffer();
            InitTTFFontWidth(1);
            ResetScreenDCFont();
        }
        captions_.Restore();
        PutBackFileLanguage();
    }

private:
    static bool RefreshTextState() {
        if (!InitTextBitmapBuffer()) {
            std::fprintf(stderr, "InitTextBitmapBuffer Failed!\n");
            return false;
        }
        if (!InitTTFFontWidth(1)) {
            std::fprintf(stderr, "InitTTFFontWidth Failed!\n");
            return false;
        }
        ResetScreenDCFont();
        return true;
    }

    // The application wrote the new code into the main file before the
    // change; a file that is gone is not made again for it.
    void PutBackFileLanguage() const {
        int onDisk = 0;
        if (GetValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", nullptr, 0) != ETC_OK) return;
        if (GetIntValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", &onDisk) == ETC_OK &&
            onDisk == oldCode_)
            return;
        char text[16];
        std::snprintf(text, sizeof text, "%d", oldCode_);
        SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", text);
    }

    int oldCode_;
    int newCode_;
    SysFontSet* oldFonts_ = nullptr;
    bool swapped_ = false;
    layout::CaptionSnapshot captions_;
};

// The new interface language, under the busy cursor; all or nothing.
int ApplyLanguage(const char* value) {
    SetLangSwitchState(1);
    SetCursorEx(GetSystemCursor(9), FALSE);
    LanguageChange change(DecimalValue(value));
    const bool ok = change.Apply();
    if (!ok) {
        change.Revert();
        SetLangSwitchState(0);
    }
    SetCursorEx(GetSystemCursor(0), FALSE);
    return ok ? 0 : -1;
}

}  // namespace

int LocateEtcFiles() {
    const int id = GetCurDispDev();
    const char* name = (id == 1 || id == 2) ? kCvbsFile : kMainFile;
    char path[ETC_PATH_LEN];
    std::snprintf(path, sizeof path, "%s%s", kConfDir, name);

    char engine[kGalEngineLen];
    if (GetValueFromEtcFile(path, "system", "gal_engine", engine, sizeof engine) != ETC_OK) return 0;
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path);
    std::snprintf(CVBSETCFILEPATH, sizeof CVBSETCFILEPATH, "%s%s", kConfDir, kCvbsFile);
    return 1;
}

int LoadGuiEtcFiles() {
    // Only a missing copy is loaded, so a repeated call never drops a loaded
    // one on the floor.
    if (hGuiEtc == nullptr) {
        hGuiEtc = LoadEtcFile(ETCFILEPATH);
        if (hGuiEtc == nullptr) return 0;
    }
    if (hCvbsGuiEtc == nullptr) hCvbsGuiEtc = LoadEtcFile(CVBSETCFILEPATH);
    return hCvbsGuiEtc != nullptr ? 1 : 0;
}

void UnloadGuiEtcFiles() {
    Unload(hGuiEtc);
    Unload(hCvbsGuiEtc);
}

namespace {

int Locate() {
    if (LocateEtcFiles()) return 1;
    std::fprintf(stderr, "MISC: Can not locate your configure file or bad files!\n");
    return 0;
}

}  // namespace

int InitEtcFiles() { return Locate() ? LoadGuiEtcFiles() : 0; }

int ReinitEtcFiles() {
    char before[ETC_PATH_LEN];
    std::memcpy(before, ETCFILEPATH, sizeof before);
    if (!Locate()) {
        UnloadGuiEtcFiles();
        return 0;
    }
    if (std::strcmp(before, ETCFILEPATH) != 0) UnloadGuiEtcFiles();
    return LoadGuiEtcFiles();
}

void TermEtcFiles() { UnloadGuiEtcFiles(); }

int GetGuiEtcValue(const char* section, const char* key, char* value, int len) {
    return ReadValue(hGuiEtc, ETCFILEPATH, section, key, value, len);
}

int GetGuiEtcIntValue(const char* section, const char* key, int* value) {
    return ReadInt(hGuiEtc, ETCFILEPATH, section, key, value);
}

int GetCvbsGuiEtcValue(const char* section, const char* key, char* value, int len) {
    return ReadValue(hCvbsGuiEtc, CVBSETCFILEPATH, section, key, value, len);
}

int GetCvbsGuiEtcIntValue(const char* section, const char* key, int* value) {
    return ReadInt(hCvbsGuiEtc, CVBSETCFILEPATH, section, key, value);
}

int SetValueToGuiEtc(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr) return 0;
    if (std::strcmp(section, "menuinfo") != 0 || std::strcmp(key, "language") != 0) return 0;
    return ApplyLanguage(value);
}

int SetLangSwitchState(int state) {
    g_langSwitchState = state;
    return state;
}

int GetLangSwitchState() { return g_langSwitchState; }

int IsValidMouseParams(int scale, int thresh) {
    for (const MousePair& pair : kValidMousePairs)
        if (pair.scale == scale && pair.thresh == thresh) return 1;
    return 0;
}

int LoadMouseParams() {
    // A key that cannot be read leaves its stored number as it was; a number
    // out of range is stored clamped and so fails the pair.
    GetGuiEtcIntValue("mouse", "mou_scale", &g_mouse.scale);
    GetGuiEtcIntValue("mouse", "mou_thresh", &g_mouse.thresh);
    if (IsValidMouseParams(g_mouse.scale, g_mouse.thresh)) return 1;
    g_mouse = kNoMousePair;
    return 0;
}

int SetMouseParams(int scale, int thresh) {
    if (!IsValidMouseParams(scale, thresh)) return 0;
    g_mouse = {scale, thresh};
    return 1;
}

int GetMouseParams(int* scale, int* thresh) {
    const bool valid = IsValidMouseParams(g_mouse.scale, g_mouse.thresh);
    const MousePair pair = valid ? g_mouse : kNoMousePair;
    if (scale != nullptr) *scale = pair.scale;
    if (thresh != nullptr) *thresh = pair.thresh;
    return valid ? 1 : 0;
}

int SaveMouseParams() {
    char scale[16];
    char thresh[16];
    std::snprintf(scale, sizeof scale, "%d", g_mouse.scale);
    std::snprintf(thresh, sizeof thresh, "%d", g_mouse.thresh);
    SetValueToGuiEtc("mouse", "mou_scale", scale);
    SetValueToGuiEtc("mouse", "mou_thresh", thresh);
    return 0;
}
