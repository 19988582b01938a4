// The control lines of a window section: one record per control (name and
// kind, a caption per language, the rectangle), read from the loaded copy of
// a configuration during the start or from its file afterwards, or, for a
// language above the first two, only the captions from the language's
// caption file. Runs on the thread that starts the window system or changes
// the language; no lock but the retired captions' (any thread that changes
// the language or frees the layout retires or frees them).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "config/etc_grammar.h"
#include "config/layout_internal.h"
#include "engine_port.h"
#include "process_end.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kDelayEvery = 50;  // records between two short yields to the engine
constexpr int kMaxCaptionLanguages = 2;

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// caption_lang0, caption_lang1, ...: the window's own caption lines.
bool IsWinCaptionKey(std::string_view key) {
    constexpr std::string_view kPrefix = "caption_lang";
    return key.starts_with(kPrefix) && AllDigits(key.substr(kPrefix.size()));
}

// <name>_cap<digits>: a caption line of a control.
bool IsCtrlCaptionKey(std::string_view key) {
    const size_t at = key.rfind("_cap");
    return at != std::string_view::npos && AllDigits(key.substr(at + 4));
}

// 0.._x, 1.._y, 2.._w, 3.._h, else -1.
int RectField(std::string_view key) {
    static constexpr std::string_view kSuffixes[] = {"_x", "_y", "_w", "_h"};
    for (int f = 0; f < 4; ++f)
        if (key.ends_with(kSuffixes[f])) return f;
    return -1;
}

int32_t AutoBaseInt(std::string_view value) {
    const std::string text(value);
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 0);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Copies text into a fixed field of size bytes, cut to size - 1.
template <size_t N>
bool CopyField(char (&field)[N], std::string_view text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    if (n > 0) std::memcpy(field, text.data(), n);
    field[n] = '\0';
    return n == text.size();
}

enum class Mode { Loaded, Disk };
enum class Step { More, Done };

// The grammar of the control lines, shared by both sources. The loaded copy
// holds only the section's key lines; on disk, header lines and the lines
// passed over after a caption are the driver's business (SkipPending).
class CtrlReader {
public:
    CtrlReader(Mode mode, const char* window, std::span<CtrlInfo> records, int languages,
               int captionIndex)
        : mode_(mode), window_(window), recs_(records), languages_(languages),
          captionIndex_(captionIndex) {}

    Step Feed(std::string_view key, std::string_view value) {
        if (mode_ == Mode::Loaded && skip_ > 0) {
            if (IsCtrlCaptionKey(key)) {
                --skip_;
                return Step::More;
            }
            skip_ = 0;
        }
        if (AllRead()) return CheckTail(key);
        if (IsWinCaptionKey(key) || key == "controlnumber") return Step::More;
        if (mode_ == Mode::Loaded && key == "bmpnumber") {
            ReportTooFew();
            return Step::Done;
        }
        if (IsCtrlCaptionKey(key)) return Caption(key, value);
        const int field = RectField(key);
        if (field >= 0) return Rect(key, value, field);
        StartControl(key, value);
        return Step::More;
    }

    // The loaded section ended.
    void EndOfSection() {
        if (!AllRead()) ReportTooFew();
    }
    // Disk: a key or header line to pass over after a caption.
    bool SkipPending() {
        if (skip_ == 0) return false;
        --skip_;
        return true;
    }
    bool AllRead() const { return done_ == recs_.size(); }
    int Result() const { return result_; }

private:
    CtrlInfo& Cur() { return recs_[done_]; }

    std::string Expected(std::string_view suffix) {
        return std::string(Cur().name) + std::string(suffix);
    }

    Step Caption(std::string_view key, std::string_view value) {
        if (counter_ != captionIndex_) {
            if (++counter_ >= languages_) counter_ = 0;
            return Step::More;
        }
        CtrlInfo& rec = Cur();
        // Only a second caption within this read is worth a line: on a
        // reload every record still holds its caption of the last load.
        if (captionTaken_) std::printf("~~~~~~~~~~~~~~~~~ IS not NULL !\n");
        if (!layout::SetCaption(rec.caption, value)) {
            std::printf("Ctrl: %s Out of Memory!\n", rec.name);
            result_ = -9;
            return Step::Done;
        }
        captionTaken_ = true;
        if (key != Expected("_cap" + std::to_string(counter_)))
            std::printf(mode_ == Mode::Loaded
                            ? "###### error Ctrl Captions, Ctrl : %s, Cap_desc : %s######\n"
                            : "###### error Ctrl Caps, Ctrl : %s, Cap_desc : %s######\n",
                        rec.name, std::string(key).c_str());
        skip_ = languages_ - 1 - counter_;
        if (std::strcmp(rec.kind, "hint") == 0) return Complete(true);
        return Step::More;
    }

    Step Rect(std::string_view key, std::string_view value, int field) {
        static constexpr const char* kSuffix[] = {"_x", "_y", "_w", "_h"};
        static constexpr const char* kLoadedLine[] = {
            "###### error Ctrl xPos, Ctrl : %s, xPos_desc : %s######\n",
            "###### error Ctrl yPos, Ctrl : %s, yPos_desc : %s######\n",
            "###### error Ctrl width, Ctrl : %s, width_desc : %s######\n",
            "###### error Ctrl height, Ctrl : %s, height_desc : %s######\n",
        };
        CtrlInfo& rec = Cur();
        int32_t* fields[] = {&rec.x, &rec.y, &rec.w, &rec.h};
        *fields[field] = AutoBaseInt(value);
        if (rec.name[0] != '\0' && key != Expected(kSuffix[field])) {
            const char* line = field == 3 && mode_ == Mode::Disk
                                   ? "###### error Ctrl height, Ctrl : %s, h_desc : %s######\n"
                                   : kLoadedLine[field];
            std::printf(line, rec.name, std::string(key).c_str());
        }
        return field == 3 ? Complete(false) : Step::More;
    }

    void StartControl(std::string_view key, std::string_view value) {
        CtrlInfo& rec = Cur();
        if (!CopyField(rec.name, key))
            std::printf("###### Ctrl name too long, Ctrl : %s, at most %d characters######\n",
                        std::string(key).c_str(), layout::kCtrlNameLen);
        if (!CopyField(rec.kind, value))
            std::printf("###### Ctrl kind too long, Ctrl : %s, kind : %s######\n", rec.name,
                        std::string(value).c_str());
        counter_ = 0;
    }

    Step Complete(bool byHint) {
        ++done_;
        counter_ = 0;
        captionTaken_ = false;
        lastByHint_ = byHint;
        if (AllRead()) return mode_ == Mode::Disk ? Step::Done : Step::More;
        if (mode_ == Mode::Disk && done_ % kDelayEvery == 0) g_enginePort.DelayUs(10);
        return Step::More;
    }

    // The loaded copy: after the last record only bmpnumber may follow.
    Step CheckTail(std::string_view key) {
        if (key != "bmpnumber")
            std::printf(lastByHint_ ? "######## [%s]: Ctrl number is smaller, the last control is "
                                      "'%s'. Please check your set!\n"
                                    : "######## [%s]: Ctrl number is smaller, the last control is "
                                      "'%s'. Please check your configfile!\n",
                        window_, recs_.back().name);
        return Step::Done;
    }

    void ReportTooFew() {
        const char* last = done_ > 0 ? recs_[done_ - 1].name : "";
        std::printf("######## [%s]: Ctrl number is larger, the last control is '%s', the real "
                    "number is %d. Please check your set!\n",
                    window_, last, static_cast<int>(done_));
    }

    Mode mode_;
    const char* window_;
    std::span<CtrlInfo> recs_;
    int languages_;
    int captionIndex_;
    size_t done_ = 0;     // complete records
    int counter_ = 0;     // caption line of the current record
    int skip_ = 0;        // caption lines of the other languages still to pass over
    bool captionTaken_ = false;
    bool lastByHint_ = false;
    int result_ = 0;
};

int ReadLoaded(EtcFile* etc, const char* window, std::span<CtrlInfo> recs, int languages) {
    EtcSection* sec = FindSectionInEtc(etc, window, FALSE);
    if (sec == nullptr) return -2;
    CtrlReader reader(Mode::Loaded, window, recs, languages, layout::CurCaptionIndex());
    for (int k = 0; k < sec->key_count; ++k) {
        const char* key = sec->keys[k] != nullptr ? sec->keys[k] : "";
        const char* value = sec->values[k] != nullptr ? sec->values[k] : "";
        if (reader.Feed(key, value) == Step::Done) return reader.Result();
    }
    reader.EndOfSection();
    return reader.Result();
}

bool SeekSection(etc::StreamLines& lines, const char* section) {
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header && line.name == section) return true;
    }
    return false;
}

int ReadRecordsFromDisk(etc::StreamLines& lines, const char* window, std::span<CtrlInfo> recs,
                        int languages) {
    CtrlReader reader(Mode::Disk, window, recs, languages, layout::CurCaptionIndex());
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Blank || line.kind == etc::LineKind::Comment) continue;
        if (reader.SkipPending()) continue;
        if (line.kind == etc::LineKind::Header) return -3;
        if (reader.Feed(line.name, line.value) == Step::Done) return reader.Result();
    }
    return -3;
}

bool IsLanguageNameRecord(const CtrlInfo& rec) {
    return std::strncmp(rec.name, "lang_english", 12) == 0 ||
           std::strncmp(rec.name, "lang_simp_cn", 12) == 0;
}

// The captions of a language file: one line per record, in record order.
int ReadCaptionsFromDisk(etc::StreamLines& lines, std::span<CtrlInfo> recs) {
    std::string_view text;
    for (size_t r = 0; r < recs.size(); ++r) {
        if (r > 0 && r % kDelayEvery == 0) g_enginePort.DelayUs(10);
        std::string caption;
        for (;;) {
            if (!lines.Next(text)) return -3;
            const etc::Line line = etc::ParseLine(text);
            if (line.kind == etc::LineKind::Comment) continue;
            if (line.kind == etc::LineKind::Header) return -3;
            if (line.kind == etc::LineKind::Key) caption = layout::CaptionOfLine(text);
            break;
        }
        CtrlInfo& rec = recs[r];
        if (IsLanguageNameRecord(rec)) continue;  // a language keeps its own name
        if (caption.empty()) {
            if (rec.caption != nullptr) rec.caption[0] = '\0';
            continue;
        }
        if (!layout::SetCaption(rec.caption, caption)) {
            std::printf("Ctrl: %s Out of Memory!\n", rec.name);
            return -9;
        }
    }
    return 0;
}

int ReadDisk(const char* path, const char* window, std::span<CtrlInfo> recs, int languages,
             bool captionsOnly) {
    FilePtr file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        std::fprintf(stderr, "file can not find getctrlinfo!\n");
        std::fprintf(stderr, "file path:%s.\n", path != nullptr ? path : "");
        return -1;
    }
    etc::StreamLines lines(file.get());
    if (!SeekSection(lines, window)) return -2;
    return captionsOnly ? ReadCaptionsFromDisk(lines, recs)
                        : ReadRecordsFromDisk(lines, window, recs, languages);
}

}  // namespace

namespace layout {

namespace {

// The captions a language change replaced, freed with the layout.
std::mutex g_retiredLock;
std::vector<char*>& g_retired = NeverDestroyed<std::vector<char*>>();

}  // namespace

bool SetCaption(char*& caption, std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return false;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    RetireCaption(caption);
    caption = copy;
    return true;
}

void RetireCaption(char* caption) {
    if (caption == nullptr) return;
    std::lock_guard<std::mutex> lock(g_retiredLock);
    try {
        g_retired.push_back(caption);
    } catch (const std::bad_alloc&) {
        // No room to keep it: it goes at once, as every caption went before.
        std::free(caption);
    }
}

void FreeRetiredCaptions() {
    std::vector<char*> retired;
    {
        std::lock_guard<std::mutex> lock(g_retiredLock);
        retired.swap(g_retired);
    }
    for (char* caption : retired) std::free(caption);
}

void FreeCtrlCaptions(std::span<CtrlInfo> records) {
    for (CtrlInfo& rec : records) {
        std::free(rec.caption);
        rec.caption = nullptr;
    }
}

int LoadCtrlRecords(const Source& src, const char* window, int count, CtrlInfo* first) {
    int languages = 0;
    if (GetGuiEtcIntValue("menuinfo", "language_num", &languages) != ETC_OK) {
        std::fprintf(stderr, "Load language number Failed!\n");
        return -3;
    }
    if (languages < 1) return -6;
    if (languages > kMaxCaptionLanguages) languages = kMaxCaptionLanguages;
    if (count <= 0) return 0;
    if (window == nullptr) return -2;
    if (first == nullptr) return -1;

    const std::span<CtrlInfo> recs(first, static_cast<size_t>(count));
    if (src.loaded != nullptr) return ReadLoaded(src.loaded, window, recs, languages);
    const bool captionsOnly = Db().layoutLoaded && CurCaptionIndex() > 1;
    return ReadDisk(src.path, window, recs, languages, captionsOnly);
}

}  // namespace layout

namespace layout {

int LoadWindowRecords(EtcFile* main, const char* window, int count, CtrlInfo* first) {
    char path[ETC_PATH_LEN];
    // A further language's captions come from its caption file; the first
    // two languages re-read whole records from the file the tables were
    // built from (the second output's file when the system started there).
    if (Db().layoutLoaded && CurCaptionIndex() > 1) {
        GetLayoutFilePath(path, 0);
        return LoadCtrlRecords({hGuiEtc, path}, window, count, first);
    }
    std::snprintf(path, sizeof path, "%s", ETCFILEPATH);
    return LoadCtrlRecords({main, path}, window, count, first);
}

}  // namespace layout

int LoadCtrlInfosOfWindow(const char* window, int count, CtrlInfo* first) {
    return layout::LoadWindowRecords(hGuiEtc, window, count, first);
}
