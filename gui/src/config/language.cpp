// Languages: the table of language codes, caption indexes and charsets, the
// language chosen at start-up, the caption files of the languages beyond the
// first two ("../res/string/gui_value<index>.cfg") with the reload of every
// caption after a change of language, and the names the language list shows.
//
// Everything here runs on the GUI thread, during the start or a language
// change while no screen is open; no lock.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "config/etc_grammar.h"
#include "config/layout_internal.h"
#include "engine_port.h"
#include "output_state.h"
#include "process_end.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct Language {
    int code;
    const char* charset;
};

// By caption index.
constexpr Language kLanguages[LANG_COUNT] = {
    {1, "ISO8859-1"},  {2, "GB2312-0"},   {20, "ISO8859-5"}, {21, "ISO8859-5"},
    {25, "ISO8859-2"}, {32, "ISO8859-7"}, {33, "ISO8859-1"}, {34, "ISO8859-9"},
    {39, "ISO8859-2"}, {59, "ISO8859-2"}, {41, "ISO8859-1"}, {42, "ISO8859-2"},
    {52, "ISO8859-1"}, {53, "ISO8859-1"}, {54, "ISO8859-1"}, {4, "ISO8859-1"},
};

constexpr char kCaptionFileFormat[] = "%s%d.cfg";
constexpr char kCaptionFileStem[] = "gui_value";
constexpr char kDefaultLangString[] = "Default String";
constexpr int kDelayEvery = 50;

bool g_langReloadPending = false;
using LangBoxStrings = std::array<std::optional<std::string>, LANG_BOX_STRINGS>;
LangBoxStrings& g_langBoxStrings = NeverDestroyed<LangBoxStrings>();

void CaptionFilePath(char* path, size_t len, int index) {
    char name[32];
    std::snprintf(name, sizeof name, kCaptionFileFormat, kCaptionFileStem, index);
    std::snprintf(path, len, "%sstring/%s", layout::kResRoot, name);
}

bool SeekSection(etc::StreamLines& lines, const char* section) {
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header && line.name == section) return true;
    }
    return false;
}

enum class CaptionRead { Caption, Header, End };

// The next caption line: a key line or an empty line (an empty caption);
// comment lines are passed over.
CaptionRead NextCaption(etc::StreamLines& lines, std::string& caption) {
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        switch (line.kind) {
        case etc::LineKind::Comment:
            continue;
        case etc::LineKind::Header:
            return CaptionRead::Header;
        case etc::LineKind::Blank:
            caption.clear();
            return CaptionRead::Caption;
        case etc::LineKind::Key:
            caption = layout::CaptionOfLine(text);
            return CaptionRead::Caption;
        }
    }
    return CaptionRead::End;
}

// A copy in memory of a configuration file for the length of a reload: the
// one the system holds, else one loaded now and dropped at the end (null
// for no path, or when it cannot be loaded: the file is read value by value
// then). The
// start unloads the files it read, and the reader of the file reads it from
// its start for every value: a reload to one of the first two languages
// asks the main file for some three hundred values and sections.
class ReloadCopy {
public:
    ReloadCopy(EtcFile* held, const char* path)
        : file_(held != nullptr ? held : path != nullptr ? LoadEtcFile(path) : nullptr), owned_(held == nullptr) {}
    ~ReloadCopy() {
        if (owned_ && file_ != nullptr) UnloadEtcFile(file_);
    }
    ReloadCopy(const ReloadCopy&) = delete;
    ReloadCopy& operator=(const ReloadCopy&) = delete;
    EtcFile* get() const { return file_; }

private:
    EtcFile* file_;
    bool owned_;
};

int MainValue(EtcFile* main, const char* section, const char* key, char* value, int len) {
    return main != nullptr ? GetValueFromEtc(main, section, key, value, len)
                           : GetGuiEtcValue(section, key, value, len);
}

int MainIntValue(EtcFile* main, const char* section, const char* key, int* value) {
    return main != nullptr ? GetIntValueFromEtc(main, section, key, value) : GetGuiEtcIntValue(section, key, value);
}

// Re-reads counts and caption of every window from the main configuration
// (`main`, its copy in memory, or null).
bool ReloadMainWinInfos(layout::Database& db, int captionIndex, EtcFile* main) {
    char key[32];
    std::snprintf(key, sizeof key, "caption_lang%d", captionIndex);
    for (int w = 0; w < db.winCount; ++w) {
        const char* name = db.winNames[w];
        WinInfo& info = db.winInfos[w];
        // The record tables keep the size of the start: a count that changed
        // on disk since then is reported and not taken.
        static constexpr const char* kCountKeys[] = {"controlnumber", "bmpnumber"};
        int32_t* counts[] = {&info.controlnumber, &info.bmpnumber};
        for (int c = 0; c < 2; ++c) {
            int n = 0;
            if (MainIntValue(main, name, kCountKeys[c], &n) != ETC_OK) n = 0;
            if (n != *counts[c])
                std::fprintf(stderr, "Window \"%s\": %s is %d on disk, %d kept from the start!\n",
                             name, kCountKeys[c], n, *counts[c]);
        }
        if (MainValue(main, name, key, info.caption, sizeof info.caption) != ETC_OK) {
            std::fprintf(stderr, "Load Window %s failed!\n", name);
            return false;
        }
    }
    return true;
}

void ClearLangBoxStrings() {
    for (auto& s : g_langBoxStrings) s.reset();
}

// The name a caption file gives its language: the caption of its first key
// line. Default String for a missing file; nullopt for a file without one.
std::optional<std::string> LangNameFromFile(int index) {
    char path[ETC_PATH_LEN];
    CaptionFilePath(path, sizeof path, index);
    FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        std::fprintf(stderr, "langboxstring cfg can't find !\n");
        std::fprintf(stderr, "file path:%s.\n", path);
        return std::string(kDefaultLangString);
    }
    etc::StreamLines lines(file.get());
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) return std::nullopt;
        if (line.kind == etc::LineKind::Key) return layout::CaptionOfLine(text);
    }
    std::fprintf(stderr, "read langboxstring cfg failed !\n");
    return std::nullopt;
}

}  // namespace

namespace layout {

int CurCaptionIndex() { return LangCodeToIndex(SystemInfo.language); }

std::string CaptionOfLine(std::string_view line) {
    constexpr std::string_view kEnds = "=;#";
    std::string caption;
    caption.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (kEnds.find(line[i + 1]) != kEnds.npos || line[i + 1] == '\\')) {
            caption += line[++i];
            continue;
        }
        if (kEnds.find(c) != kEnds.npos) break;
        caption += c;
    }
    while (!caption.empty() && etc::IsBlank(caption.back())) caption.pop_back();
    return caption;
}

void StoreWinCaption(WinInfo& info, std::string_view caption) {
    if (caption.size() > static_cast<size_t>(kCaptionLen)) {
        std::printf("!!!!!!!!!!!!!!!!!!!!~~~~~~~~~~~caption is too long!\n");
        caption = caption.substr(0, kCaptionLen);
    }
    if (!caption.empty()) std::memcpy(info.caption, caption.data(), caption.size());
    info.caption[caption.size()] = '\0';
}

}  // namespace layout

int LangIndexToCode(int index) {
    return index >= 1 && index < LANG_COUNT ? kLanguages[index].code : kLanguages[0].code;
}

int LangCodeToIndex(int code) {
    for (int i = 0; i < LANG_COUNT; ++i)
        if (kLanguages[i].code == code) return i;
    return 0;
}

char* GetLangCharsetName(int index, char* buf) {
    if (buf == nullptr) return nullptr;
    std::memset(buf, 0, LANG_CHARSET_LEN);
    const char* name = index >= 0 && index < LANG_COUNT ? kLanguages[index].charset
                                                        : kLanguages[0].charset;
    std::snprintf(buf, LANG_CHARSET_LEN, "%s", name);
    return buf;
}

int IsRbfLanguage(int index) {
    const int code = LangIndexToCode(index);
    return code >= 2 && code <= 5 ? 1 : 0;
}

char* GetLayoutFilePath(char* path, int cvbs) {
    if (path == nullptr) return nullptr;
    const int index = layout::CurCaptionIndex();
    if (layout::Db().layoutLoaded && index > 1)
        CaptionFilePath(path, ETC_PATH_LEN, index);
    else
        std::snprintf(path, ETC_PATH_LEN, "%sconf/%s", layout::kResRoot,
                      cvbs ? "720x576.cfg" : "1024x768.cfg");
    return path;
}

int LoadConfiguredLanguage() {
    int code = 0;
    if (GetGuiEtcIntValue("menuinfo", "language", &code) != ETC_OK || code < 1)
        code = static_cast<int>(GetDeviceConfig()->language);
    SystemInfo.language = code;
    DeviceConfig* config = GetDeviceConfig();
    // Atomic: the desktop thread may be reading the record (GetDeviceConfig).
    std::atomic_ref<uint32_t>(config->language).store(static_cast<uint32_t>(code),
                                                      std::memory_order_relaxed);
    g_enginePort.SetDeviceConfig(GetCurLoginId(), config);
    g_enginePort.SaveParams();
    return code;
}

namespace layout {

// The start-up rule: a language whose captions live in a caption file is
// built in English first and read once the layout is loaded.
void SettleStartLanguage() {
    g_langReloadPending = false;
    int code = LoadConfiguredLanguage();
    if (code < 1) {
        std::fprintf(stderr, "Language type is error! Set to English language default!\n");
        code = 1;
    }
    SystemInfo.language = code;
    std::printf("s_language_type is %d\n", code);
    if (LangCodeToIndex(code) > 1) {
        SystemInfo.language = 1;
        g_langReloadPending = true;
    }
}

}  // namespace layout

int IsLangReloadPending() { return g_langReloadPending ? 1 : 0; }

int ReadWinCaptionsFromFile(const char* section, WinInfo* infos, int count) {
    if (hGuiEtc != nullptr) return 0;
    char path[ETC_PATH_LEN];
    GetLayoutFilePath(path, 0);
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return -1;
    etc::StreamLines lines(file.get());
    if (section == nullptr || !SeekSection(lines, section)) return -2;
    for (int w = 0; w < count; ++w) {
        if (w > 0 && w % kDelayEvery == 0) g_enginePort.DelayUs(10);
        std::string caption;
        if (NextCaption(lines, caption) != CaptionRead::Caption) return -3;
        if (infos != nullptr) layout::StoreWinCaption(infos[w], caption);
    }
    return 0;
}

int ReloadWinCaptions() {
    if (SystemInfo.language < 1) {
        std::fprintf(stderr, "Language type is error! Set to English language default!\n");
        SystemInfo.language = 1;
    }
    layout::Database& db = layout::Db();
    const int index = layout::CurCaptionIndex();
    // The main file gives whole records unless a caption file gives the
    // captions (LoadWindowRecords).
    const bool wholeRecords = index <= 1 || !db.layoutLoaded;
    const ReloadCopy main(hGuiEtc, wholeRecords ? ETCFILEPATH : nullptr);
    if (index <= 1) {
        if (!ReloadMainWinInfos(db, index, main.get())) return 0;
    } else {
        // A missing or short caption file leaves the captions it cannot give.
        ReadWinCaptionsFromFile("winsCaptions", db.winInfos.data(), db.winCount);
    }
    long long total = 0;
    for (int w = 0; w < db.winCount; ++w) total += db.winInfos[w].controlnumber;
    if (total > LAYOUT_MAX_CTRLS) {
        std::fprintf(stderr, "Ctrls'number is too large!\n");
        return 0;
    }
    for (int w = 0; w < db.winCount; ++w) {
        g_enginePort.DelayUs(10);
        const int rc = layout::LoadWindowRecords(main.get(), db.winNames[w], db.winInfos[w].controlnumber,
                                                 db.ctrlInfos.data() + db.ctrlFirst[w]);
        if (rc == -2) std::fprintf(stderr, "Load Window %s failed,section not found!\n", db.winNames[w]);
    }
    // The second output's records come from its configuration file for the
    // first two languages, else captions from the caption file.
    char cvbsPath[ETC_PATH_LEN];
    GetLayoutFilePath(cvbsPath, 1);
    const ReloadCopy cvbs(hCvbsGuiEtc, index <= 1 ? cvbsPath : nullptr);
    layout::LoadCvbsCtrlRecords(db, cvbs.get());
    layout::HashNames(db);
    layout::CheckCaptionFormats();
    return 1;
}

namespace layout {

CaptionSnapshot::~CaptionSnapshot() { Drop(); }

namespace {

// A copy of the records whose captions are its own.
bool CopyRecords(std::span<const CtrlInfo> from, std::vector<CtrlInfo>& to) {
    to.assign(from.begin(), from.end());
    for (CtrlInfo& rec : to) rec.caption = nullptr;
    for (size_t i = 0; i < to.size(); ++i)
        if (from[i].caption != nullptr && !SetCaption(to[i].caption, from[i].caption)) return false;
    return true;
}

// The copy's records back into the table's, which keep their places; the
// table's captions are retired (a window may show one) and the copy's taken
// over.
void PutRecordsBack(std::vector<CtrlInfo>& from, std::vector<CtrlInfo>& table) {
    const size_t n = std::min(from.size(), table.size());
    for (size_t i = 0; i < n; ++i) {
        RetireCaption(table[i].caption);
        table[i] = from[i];
        from[i].caption = nullptr;
    }
    FreeCtrlCaptions(from);
    from.clear();
}

}  // namespace

void CaptionSnapshot::Drop() {
    FreeCtrlCaptions(ctrls_);
    FreeCtrlCaptions(cvbsCtrls_);
    ctrls_.clear();
    cvbsCtrls_.clear();
    wins_.clear();
    taken_ = false;
}

bool CaptionSnapshot::Take() {
    Drop();
    const Database& db = Db();
    wins_ = db.winInfos;
    if (!CopyRecords(db.ctrlInfos, ctrls_) || !CopyRecords(db.cvbsCtrlInfos, cvbsCtrls_)) {
        Drop();
        return false;
    }
    taken_ = true;
    return true;
}

void CaptionSnapshot::Restore() {
    if (!taken_) return;
    Database& db = Db();
    PutRecordsBack(ctrls_, db.ctrlInfos);
    PutRecordsBack(cvbsCtrls_, db.cvbsCtrlInfos);
    std::copy_n(wins_.begin(), std::min(wins_.size(), db.winInfos.size()), db.winInfos.begin());
    wins_.clear();
    taken_ = false;
    HashNames(db);
    CheckCaptionFormats();
}

}  // namespace layout

int InitLangBoxStrings() {
    static constexpr const char* kOwnNames[] = {"lang_english", "lang_simp_cn"};
    for (int i = 0; i < LANG_BOX_STRINGS; ++i) {
        if (i < 2) {
            CtrlInfo* info = nullptr;
            const bool found = GetCtrlInfo("displayset", kOwnNames[i], &info) == 1 &&
                               info != nullptr && info->caption != nullptr;
            g_langBoxStrings[i] = found ? info->caption : kDefaultLangString;
            continue;
        }
        std::optional<std::string> name = LangNameFromFile(i);
        if (!name) {
            std::fprintf(stderr, "init langboxstring[%d] failed!\n", i);
            ClearLangBoxStrings();
            return 0;
        }
        g_langBoxStrings[i] = std::move(name);
    }
    return 1;
}

int GetLangBoxString(int index, const char** text) {
    if (index < 0 || index >= LANG_BOX_STRINGS || text == nullptr) return 0;
    if (!g_langBoxStrings[index]) return 0;
    *text = g_langBoxStrings[index]->c_str();
    return 1;
}
