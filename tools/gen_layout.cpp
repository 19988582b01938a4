// Writes the layout and caption files of res/ from their UTF-8 sources in
// tools/layout/ (see tools/layout/README.md):
//   res/conf/1024x768.cfg, res/conf/720x576.cfg   the two outputs' files
//   res/string/gui_value<N>.cfg                   the captions of index N >= 2
// Usage: gen_layout <tools/layout folder> <res folder>
//
// The sources name each window section once; this program counts the
// records and bitmaps the readers need counted (win_number, controlnumber,
// bmpnumber), converts every caption into the charset of its language
// (English ISO8859-1, simplified Chinese GB2312, the further languages as
// the language table gives them), applies a window's second-output values
// to the second output's file, and refuses a source that the readers would
// misread: a broken record, a caption holding "=", ";" or "#", a name past
// its length, a number with a leading zero, a line too long.
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxWindows = 128;
constexpr int kMaxBitmaps = 512;
constexpr int kMaxControls = 65536;
constexpr size_t kMaxWindowName = 15;
constexpr size_t kMaxControlName = 31;
constexpr size_t kMaxKind = 15;
constexpr size_t kMaxWindowCaption = 31;
constexpr size_t kMaxLine = 1022;
constexpr int kLanguages = 16;
constexpr const char* kSecondOutput = "720x576";
constexpr const char* kFurtherLanguages =
    "the captions of index 2 and up stand in tools/layout/languages/gui_value<N>.cfg";

[[noreturn]] void Die(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "gen_layout: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

// The charset of a caption index, as the language table gives it.
const char* Charset(int index) {
    switch (index) {
        case 0: return "ISO-8859-1";
        case 1: return "GB2312";
        case 2: case 3: return "ISO-8859-5";
        case 4: case 8: case 9: case 11: return "ISO-8859-2";
        case 5: return "ISO-8859-7";
        case 7: return "ISO-8859-9";
        default: return "ISO-8859-1";
    }
}

std::optional<std::string> Recode(std::string_view text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text), out(in.size() * 4 + 8, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || srcLeft != 0) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

std::optional<std::string> Convert(std::string_view utf8, const char* charset) { return Recode(utf8, charset, "UTF-8"); }
std::optional<std::string> ConvertFrom(std::string_view bytes, const char* charset) { return Recode(bytes, "UTF-8", charset); }

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

struct Line {
    std::string where;  // file:line
    std::string text;   // without the line end
};

enum class Kind { Blank, Comment, Header, Key };

struct Parsed {
    Kind kind = Kind::Blank;
    std::string name;   // header name or key
    std::string value;  // key value
};

Parsed Parse(const Line& line) {
    const std::string t = Trim(line.text);
    if (t.empty()) return {Kind::Blank, {}, {}};
    if (t[0] == '#' || t[0] == ';') return {Kind::Comment, {}, {}};
    if (t[0] == '[') {
        const size_t close = t.find(']');
        if (close == std::string::npos) Die(line.where, "a section header without \"]\"");
        return {Kind::Header, t.substr(1, close - 1), {}};
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos) Die(line.where, "a line that is neither a comment, a header nor key=value");
    return {Kind::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// "name_cap<N>" gives name and N.
bool SplitCaptionKey(const std::string& key, std::string& base, int& index) {
    const size_t at = key.rfind("_cap");
    if (at == std::string::npos || at + 4 >= key.size()) return false;
    const std::string digits = key.substr(at + 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    base = key.substr(0, at);
    index = std::stoi(digits);
    return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void CheckNumber(const Line& line, const std::string& value) {
    size_t v = 0;
    if (v < value.size() && (value[v] == '-' || value[v] == '+')) ++v;
    if (v + 1 < value.size() && value[v] == '0' && value[v + 1] >= '0' && value[v + 1] <= '9')
        Die(line.where, "a number with a leading zero reads as octal: " + value);
    if (v == value.size()) Die(line.where, "a rectangle value that is no number");
    for (size_t i = v; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9') Die(line.where, "a rectangle value that is no number: " + value);
}

// A caption file line may hold ";" written "\;" (the Greek question mark);
// the main files' captions hold none, as none needs one.
enum class Semicolon { Refused, Escaped };

void CheckCaption(const Line& line, const std::string& caption, Semicolon semicolon = Semicolon::Refused) {
    const char* refused = semicolon == Semicolon::Refused ? "=;#\\" : "=#\\";
    if (caption.find_first_of(refused) != std::string::npos)
        Die(line.where, std::string("a caption must hold no \"=\", ") +
                            (semicolon == Semicolon::Refused ? "\";\", " : "") + "\"#\" or backslash: " + caption);
    // A caption file line starting with "[" would read as a section header.
    if (!caption.empty() && caption[0] == '[') Die(line.where, "a caption must not start with \"[\"");
}

// The printf conversions of a caption, in order ("%d", "%02d", "%s", "%%").
std::vector<std::string> Conversions(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        while (j < text.size() && std::strchr("-+ #0", text[j]) != nullptr) ++j;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
        while (j < text.size() && std::strchr("hlz", text[j]) != nullptr) ++j;
        if (j < text.size() && std::strchr("diouxXcsfeEgGp%", text[j]) != nullptr) {
            out.emplace_back(text.substr(i, j - i + 1));
            i = j;
        }
    }
    return out;
}

// A translation used as a format must take what the English one takes.
void CheckConversions(const Line& line, const std::string& english, const std::string& caption) {
    if (Conversions(english) != Conversions(caption))
        Die(line.where, "a caption must hold the printf conversions of the English one (" + english + "): " + caption);
}

struct Record {
    Line line;          // the "name=kind" line
    std::string name, kind;
    std::map<int, std::string> captions;  // UTF-8, by caption index
    std::map<int, Line> captionLines;
    std::string charset;  // every caption in this charset (the language list's own names)
    std::vector<std::pair<std::string, Line>> rect;  // "_x".."_h" with their lines
    std::vector<Line> commentsBefore;
};

struct Bitmap {
    Line line;
    std::string name, path;
    std::vector<Line> commentsBefore;
};

struct Window {
    Line header;
    std::string name;
    std::vector<Line> commentsBefore;      // comment lines before the header
    std::vector<Line> captionComments;     // comments among the caption lines
    std::map<int, std::string> captions;   // caption_lang<N>, UTF-8
    std::map<int, Line> captionLines;
    std::vector<Record> records;
    std::vector<Line> commentsBeforeBitmaps;
    std::vector<Bitmap> bitmaps;
    std::vector<Line> trailing;             // comments after the last line
    std::map<std::string, std::pair<std::string, Line>> second;  // second-output values by key
};

std::vector<Line> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Die(path.string(), "cannot be read");
    std::vector<Line> lines;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::string where = path.string() + ":" + std::to_string(n);
        if (text.size() > kMaxLine) Die(where, "a line of more than 1022 bytes");
        lines.push_back({where, text});
    }
    return lines;
}

// Reads the key lines of one window section (after its header) into the
// window: captions, records, bitmaps.
class WindowReader {
public:
    explicit WindowReader(Window& w) : w_(w) {}

    void Add(const Line& line, const Parsed& p) {
        if (p.kind == Kind::Blank || p.kind == Kind::Comment) {
            if (!IsAscii(line.text)) Die(line.where, "comments and blank lines are ASCII");
            pending_.push_back(line);
            return;
        }
        if (p.name == "controlnumber") Die(line.where, "controlnumber is counted by the generator: leave it out");
        if (inBitmaps_) return AddBitmap(line, p);
        if (p.name == "bmpnumber") {
            inBitmaps_ = true;
            w_.commentsBeforeBitmaps = Take();
            return;
        }
        if (p.name.rfind("caption_lang", 0) == 0) return AddWindowCaption(line, p);
        std::string base;
        int index = 0;
        if (SplitCaptionKey(p.name, base, index)) return AddCaption(line, p, base, index);
        for (const char* tail : {"_x", "_y", "_w", "_h"})
            if (EndsWith(p.name, tail)) return AddRect(line, p, tail);
        if (EndsWith(p.name, "_charset")) return AddCharset(line, p);
        AddRecord(line, p);
    }

    void Finish() {
        CloseRecord();
        w_.trailing = Take();
    }

private:
    std::vector<Line> Take() {
        std::vector<Line> out;
        out.swap(pending_);
        return out;
    }

    void AddWindowCaption(const Line& line, const Parsed& p) {
        if (!w_.records.empty()) Die(line.where, "window captions stand before the first record");
        const std::string digits = p.name.substr(12);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit))
            Die(line.where, "a window caption key is caption_lang<N>");
        const int index = std::stoi(digits);
        if (index > 1) Die(line.where, kFurtherLanguages);
        CheckCaption(line, p.value);
        for (Line& c : Take()) w_.captionComments.push_back(c);
        w_.captions[index] = p.value;
        w_.captionLines[index] = line;
    }

    void AddRecord(const Line& line, const Parsed& p) {
        CloseRecord();
        if (p.name.size() > kMaxControlName) Die(line.where, "a control name holds at most 31 characters");
        if (p.value.empty() || p.value.size() > kMaxKind) Die(line.where, "a control kind holds 1 to 15 characters");
        if (!IsAscii(p.name) || !IsAscii(p.value)) Die(line.where, "names and kinds are ASCII");
        for (const Record& r : w_.records)
            if (r.name == p.name) Die(line.where, "a second control named " + p.name);
        Record r;
        r.line = line;
        r.name = p.name;
        r.kind = p.value;
        r.commentsBefore = Take();
        w_.records.push_back(std::move(r));
        open_ = true;
    }

    Record& Current(const Line& line, const std::string& base) {
        if (!open_ || w_.records.back().name != base)
            Die(line.where, "a line of control \"" + base + "\" outside its record");
        return w_.records.back();
    }

    void AddCaption(const Line& line, const Parsed& p, const std::string& base, int index) {
        Record& r = Current(line, base);
        if (!r.rect.empty()) Die(line.where, "captions stand before the rectangle");
        if (index > 1) Die(line.where, kFurtherLanguages);
        if (r.captions.count(index)) Die(line.where, "a second caption of the same language");
        CheckCaption(line, p.value);
        for (Line& c : Take()) r.commentsBefore.push_back(c);
        r.captions[index] = p.value;
        r.captionLines[index] = line;
    }

    // "<name>_charset=<charset>": the record's captions of the main file are
    // written in that charset whatever their language (the language list
    // shows each language in its own charset); caption files stay in their
    // language's. A source line only: the files hold no such key.
    void AddCharset(const Line& line, const Parsed& p) {
        Record& r = Current(line, p.name.substr(0, p.name.size() - 8));
        if (!r.captions.empty() || !Convert("", p.value.c_str())) Die(line.where, "a known charset before the captions");
        r.charset = p.value;
    }

    void AddRect(const Line& line, const Parsed& p, const char* tail) {
        const std::string base = p.name.substr(0, p.name.size() - 2);
        Record& r = Current(line, base);
        static const char* const kOrder[] = {"_x", "_y", "_w", "_h"};
        if (r.kind == "hint") Die(line.where, "a hint has no rectangle");
        if (r.rect.size() >= 4 || std::strcmp(kOrder[r.rect.size()], tail) != 0)
            Die(line.where, "the rectangle lines come as _x, _y, _w, _h");
        CheckNumber(line, p.value);
        for (Line& c : Take()) r.commentsBefore.push_back(c);
        r.rect.emplace_back(tail, line);
    }

    void CloseRecord() {
        if (!open_) return;
        const Record& r = w_.records.back();
        if (!r.captions.count(0) || !r.captions.count(1))
            Die(r.line.where, "control \"" + r.name + "\" needs captions _cap0 and _cap1");
        if (r.kind != "hint" && r.rect.size() != 4)
            Die(r.line.where, "control \"" + r.name + "\" needs its _x, _y, _w and _h lines");
        open_ = false;
    }

    void AddBitmap(const Line& line, const Parsed& p) {
        if (p.name.size() > kMaxControlName) Die(line.where, "a bitmap name holds at most 31 characters");
        if (!IsAscii(p.name) || !IsAscii(p.value) || p.value.empty())
            Die(line.where, "a bitmap line is an ASCII name and its file path");
        w_.bitmaps.push_back({line, p.name, p.value, Take()});
    }

    Window& w_;
    std::vector<Line> pending_;
    bool open_ = false;
    bool inBitmaps_ = false;
};

// Keys of one window that a language may give one caption though English
// tells them apart (the language has one word for both): "<index> <window>
// <key> <key> ...", a group a line, read from languages/alike.txt.
using AlikeGroups = std::map<std::pair<int, std::string>, std::vector<std::vector<std::string>>>;

// Captions a language writes as English does although nearly every other
// language translates them (a word the language shares with English):
// "<index> ...: <caption>", the caption indexes first, read from
// languages/english.txt.
using EnglishWords = std::set<std::pair<int, std::string>>;

// Controls that name one thing on several screens: languages/terms.txt.
struct TermKey {
    std::string window, key;
};
using Terms = std::vector<std::pair<Line, std::vector<TermKey>>>;

struct Sources {
    std::vector<Window> windows;
    std::map<std::string, std::vector<Line>> heads;  // by output file stem
    std::map<int, std::vector<Line>> languages;      // caption index -> head lines
    AlikeGroups alike;
    EnglishWords english;
    Terms terms;
};

void ReadWindowFile(const fs::path& path, Sources& s) {
    Window* current = nullptr;
    std::optional<WindowReader> reader;
    std::vector<Line> before;
    std::map<std::string, std::pair<std::string, Line>>* second = nullptr;
    for (const Line& line : ReadLines(path)) {
        const Parsed p = Parse(line);
        if (p.kind == Kind::Header) {
            if (reader) reader->Finish();
            reader.reset();
            second = nullptr;
            const size_t at = p.name.find('@');
            if (at != std::string::npos) {
                const std::string name = p.name.substr(0, at);
                if (p.name.substr(at + 1) != kSecondOutput || current == nullptr || current->name != name)
                    Die(line.where, "a second-output block [<window>@720x576] follows its own window");
                second = &current->second;
                continue;
            }
            if (p.name.empty() || p.name.size() > kMaxWindowName || !IsAscii(p.name))
                Die(line.where, "a window name holds 1 to 15 ASCII characters");
            for (const Window& w : s.windows)
                if (w.name == p.name) Die(line.where, "a second window named " + p.name);
            s.windows.push_back({});
            current = &s.windows.back();
            current->header = line;
            current->name = p.name;
            current->commentsBefore.swap(before);
            reader.emplace(*current);
            continue;
        }
        if (second != nullptr) {
            if (p.kind != Kind::Key) continue;
            (*second)[p.name] = {p.value, line};
            continue;
        }
        if (!reader) {
            if (p.kind == Kind::Key) Die(line.where, "a key line before the first window");
            if (!IsAscii(line.text)) Die(line.where, "comments are ASCII");
            before.push_back(line);
            continue;
        }
        reader->Add(line, p);
    }
    if (reader) reader->Finish();
}

Window& FindWindow(Sources& s, const Line& line, const std::string& name) {
    for (Window& w : s.windows)
        if (w.name == name) return w;
    Die(line.where, "no window section [" + name + "] in tools/layout/windows/");
}

// "[section]", then "control=caption" lines, in a language's caption source:
// the captions of caption index N for the records of that window, by name.
// caption_lang gives the window's own caption. A caption stands once.
void AddLanguageCaption(Window& w, const Line& line, const Parsed& p, int index) {
    CheckCaption(line, p.value, Semicolon::Escaped);
    if (p.name == "caption_lang") {
        if (w.captions.count(index)) Die(line.where, "a second caption of window " + w.name);
        w.captions[index] = p.value;
        w.captionLines[index] = line;
        return;
    }
    for (Record& r : w.records) {
        if (r.name != p.name) continue;
        if (r.captions.count(index)) Die(line.where, "a second caption of control " + p.name);
        r.captions[index] = p.value;
        r.captionLines[index] = line;
        return;
    }
    Die(line.where, "window " + w.name + " has no control named " + p.name);
}

// tools/layout/languages/gui_value<N>.cfg: the head of caption file N
// (comments and the language's own name), then its captions by window.
void ReadLanguageFile(const fs::path& f, Sources& s) {
    const std::string stem = f.stem().string();  // gui_value<N>
    const std::string digits = stem.rfind("gui_value", 0) == 0 ? stem.substr(9) : std::string();
    if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        Die(f.string(), "a language source is named gui_value<N>.cfg");
    const int index = std::stoi(digits);
    if (index < 2 || index >= kLanguages) Die(f.string(), "caption files exist for indexes 2 to 15");
    std::vector<Line>& head = s.languages[index];
    Window* window = nullptr;
    bool named = false;
    for (const Line& line : ReadLines(f)) {
        const std::string t = Trim(line.text);
        if (window == nullptr && !t.empty() && t[0] != '#' && t[0] != '[') {
            // The head: comments, then the name as a line of its own.
            if (named) Die(line.where, "the head holds comments and the language's name only");
            CheckCaption(line, t);
            named = true;
            head.push_back(line);
            continue;
        }
        const Parsed p = Parse(line);
        if (p.kind == Kind::Header) {
            if (!named) Die(line.where, "the language's own name comes before the first window");
            window = &FindWindow(s, line, p.name);
            continue;
        }
        if (window == nullptr) {
            if (!IsAscii(line.text)) Die(line.where, "comments are ASCII");
            head.push_back(line);
            continue;
        }
        if (p.kind == Kind::Key) AddLanguageCaption(*window, line, p, index);
    }
    if (!named) Die(f.string(), "no language name");
}

AlikeGroups ReadAlikeGroups(const fs::path& path) {
    AlikeGroups groups;
    for (const Line& line : ReadLines(path)) {
        const std::string t = Trim(line.text);
        if (t.empty() || t[0] == '#') continue;
        std::istringstream words(t);
        int index = 0;
        std::string window, key;
        std::vector<std::string> keys;
        if (!(words >> index >> window)) Die(line.where, "a group is \"<index> <window> <key> <key> ...\"");
        while (words >> key) keys.push_back(key);
        if (keys.size() < 2) Die(line.where, "a group names two keys or more");
        groups[{index, window}].push_back(keys);
    }
    return groups;
}

EnglishWords ReadEnglishWords(const fs::path& path) {
    EnglishWords words;
    for (const Line& line : ReadLines(path)) {
        const std::string t = Trim(line.text);
        if (t.empty() || t[0] == '#') continue;
        const size_t colon = t.find(':');
        const std::string caption = colon == std::string::npos ? "" : Trim(t.substr(colon + 1));
        std::istringstream numbers(colon == std::string::npos ? "" : t.substr(0, colon));
        std::vector<int> indexes;
        for (int index = 0; numbers >> index;) indexes.push_back(index);
        if (indexes.empty() || caption.empty() || !numbers.eof())
            Die(line.where, "a line is \"<index> ...: <caption>\"");
        for (int index : indexes) words.insert({index, caption});
    }
    return words;
}

Terms ReadTerms(const fs::path& path) {
    Terms terms;
    for (const Line& line : ReadLines(path)) {
        const std::string t = Trim(line.text);
        if (t.empty() || t[0] == '#') continue;
        std::vector<TermKey> keys;
        std::istringstream words(t);
        std::string window, key, sign;
        while (words >> window >> key) {
            keys.push_back({window, key});
            if (!(words >> sign)) break;
            if (sign != "=") Die(line.where, "a group is \"<window> <key> = <window> <key> ...\"");
        }
        if (keys.size() < 2 || !words.eof()) Die(line.where, "a group is \"<window> <key> = <window> <key> ...\"");
        terms.emplace_back(line, std::move(keys));
    }
    return terms;
}

Sources ReadSources(const fs::path& dir) {
    Sources s;
    for (const char* out : {"1024x768", kSecondOutput})
        s.heads[out] = ReadLines(dir / (std::string(out) + ".head"));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "windows"))
        if (e.path().extension() == ".cfg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ReadWindowFile(f, s);
    std::vector<fs::path> langs;
    if (fs::exists(dir / "languages"))
        for (const auto& e : fs::directory_iterator(dir / "languages"))
            if (e.path().extension() == ".cfg") langs.push_back(e.path());
    std::sort(langs.begin(), langs.end());
    for (const fs::path& f : langs) ReadLanguageFile(f, s);
    if (fs::exists(dir / "languages" / "alike.txt")) s.alike = ReadAlikeGroups(dir / "languages" / "alike.txt");
    if (fs::exists(dir / "languages" / "english.txt")) s.english = ReadEnglishWords(dir / "languages" / "english.txt");
    if (fs::exists(dir / "languages" / "terms.txt")) s.terms = ReadTerms(dir / "languages" / "terms.txt");
    return s;
}

std::string Encode(const Line& line, const std::string& utf8, int index, const std::string& charset = {}) {
    const char* to = charset.empty() ? Charset(index) : charset.c_str();
    const auto out = Convert(utf8, to);
    if (!out) Die(line.where, std::string("a caption that ") + to + " cannot write: " + utf8);
    const auto back = ConvertFrom(*out, to);
    if (!back || *back != utf8) Die(line.where, std::string("a caption that does not read back from ") + to + ": " + utf8);
    return *out;
}

// The value a key takes in the output: the second output's own value where
// its block gives one.
const std::string& ValueFor(const Window& w, bool second, const std::string& key, const std::string& value) {
    if (second) {
        const auto it = w.second.find(key);
        if (it != w.second.end()) return it->second.first;
    }
    return value;
}

void CheckSecondBlock(const Window& w) {
    for (const auto& [key, entry] : w.second) {
        bool known = false;
        for (const Record& r : w.records)
            for (const auto& [tail, line] : r.rect) known = known || key == r.name + tail;
        for (const Bitmap& b : w.bitmaps) known = known || key == b.name;
        if (!known) Die(entry.second.where, "the second output can only change a rectangle value or a bitmap path of its window");
        if (!IsAscii(entry.first)) Die(entry.second.where, "values are ASCII");
    }
}

void WriteComments(std::ostream& out, const std::vector<Line>& lines) {
    for (const Line& l : lines) out << l.text << "\n";
}

void WriteWindow(std::ostream& out, const Window& w, bool second) {
    WriteComments(out, w.commentsBefore);
    out << "[" << w.name << "]\n";
    WriteComments(out, w.captionComments);
    for (int index : {0, 1}) {
        const auto it = w.captions.find(index);
        if (it == w.captions.end()) Die(w.header.where, "window needs caption_lang0 and caption_lang1");
        const std::string caption = Encode(w.captionLines.at(index), it->second, index);
        if (caption.size() > kMaxWindowCaption) Die(w.header.where, "a window caption holds at most 31 bytes");
        out << "caption_lang" << index << "=" << caption << "\n";
    }
    out << "controlnumber=" << w.records.size() << "\n";
    for (const Record& r : w.records) {
        WriteComments(out, r.commentsBefore);
        out << r.name << "=" << r.kind << "\n";
        CheckConversions(r.captionLines.at(1), r.captions.at(0), r.captions.at(1));
        for (int index : {0, 1})
            out << r.name << "_cap" << index << "=" << Encode(r.captionLines.at(index), r.captions.at(index), index, r.charset)
                << "\n";
        for (const auto& [tail, line] : r.rect) {
            const std::string key = r.name + tail;
            const std::string value = Parse(line).value;
            const std::string& v = ValueFor(w, second, key, value);
            CheckNumber(line, v);
            out << key << "=" << v << "\n";
        }
    }
    WriteComments(out, w.commentsBeforeBitmaps);
    out << "bmpnumber=" << w.bitmaps.size() << "\n";
    for (const Bitmap& b : w.bitmaps) {
        WriteComments(out, b.commentsBefore);
        out << b.name << "=" << ValueFor(w, second, b.name, b.path) << "\n";
    }
    WriteComments(out, w.trailing);
}

// The head with [menuinfo] win_number set to the number of windows.
void WriteHead(std::ostream& out, const std::vector<Line>& head, size_t windows) {
    std::string section;
    bool counted = false;
    for (const Line& l : head) {
        if (!IsAscii(l.text)) Die(l.where, "the head is ASCII");
        const Parsed p = Parse(l);
        if (p.kind == Kind::Header) section = p.name;
        if (p.kind == Kind::Key && section == "menuinfo" && p.name == "win_number") {
            out << "win_number=" << windows << "\n";
            counted = true;
            continue;
        }
        out << l.text << "\n";
    }
    if (!counted) Die(head.empty() ? "head" : head.front().where, "[menuinfo] needs a win_number line");
}

constexpr const char* kGeneratedNote =
    "# Written by tools/gen_layout.sh from the sources in tools/layout/: edit those.\n";

std::string LayoutFile(const Sources& s, const std::string& output) {
    std::ostringstream out;
    out << kGeneratedNote;
    WriteHead(out, s.heads.at(output), s.windows.size());
    for (const Window& w : s.windows) {
        out << "\n";
        WriteWindow(out, w, output == kSecondOutput);
    }
    return out.str();
}

// A caption line of a caption file: the reader ends a caption at its first
// ";" but where a backslash stands before it.
std::string EscapeSemicolons(const std::string& caption) {
    std::string out;
    for (char c : caption) {
        if (c == ';') out += '\\';
        out += c;
    }
    return out;
}

// A caption file: the language's head (comments and its own name), the
// window captions, then one line per control record of every window. A
// caption not translated yet takes the English one.
std::string CaptionFile(const Sources& s, int index, const std::vector<Line>& head) {
    const std::string source = "tools/layout/languages/gui_value" + std::to_string(index) + ".cfg";
    auto missing = [&](const std::string& window, const std::string& key) {
        std::fprintf(stderr, "gen_layout: %s: no caption for [%s] %s (English stands in)\n", source.c_str(),
                     window.c_str(), key.c_str());
    };
    std::ostringstream out;
    out << kGeneratedNote;
    for (const Line& l : head) out << Encode(l, l.text, index) << "\n";
    out << "\n[winsCaptions]\n";
    for (const Window& w : s.windows) {
        if (!w.captions.count(index)) missing(w.name, "caption_lang");
        const auto it = w.captions.count(index) ? w.captions.find(index) : w.captions.find(0);
        const Line& line = w.captionLines.at(it->first);
        const std::string caption = Encode(line, it->second, index);
        if (caption.size() > kMaxWindowCaption) Die(line.where, "a window caption holds at most 31 bytes");
        out << EscapeSemicolons(caption) << "\n";
    }
    for (const Window& w : s.windows) {
        out << "\n[" << w.name << "]\n";
        for (const Record& r : w.records) {
            if (!r.captions.count(index)) missing(w.name, r.name);
            const int from = r.captions.count(index) ? index : 0;
            const Line& line = r.captionLines.at(from);
            CheckConversions(line, r.captions.at(0), r.captions.at(from));
            // A caption line is read up to its first blank before "=": an
            // empty or all-blank caption would read as an empty line.
            out << EscapeSemicolons(Encode(line, r.captions.at(from), index)) << "\n";
        }
    }
    return out.str();
}

bool InOneGroup(const std::vector<std::vector<std::string>>& groups, const std::vector<std::string>& keys) {
    return std::any_of(groups.begin(), groups.end(), [&](const std::vector<std::string>& g) {
        return std::all_of(keys.begin(), keys.end(),
                           [&](const std::string& k) { return std::find(g.begin(), g.end(), k) != g.end(); });
    });
}

// A caption a language gives two controls of one window whose English
// captions differ is most often a translation put under the wrong key (the
// record settings' "Schedule" tab reading "Normal", the word of its legend).
// Each such pair is named on standard error, unless alike.txt says the
// language has one word for both.
void ReportAlikeCaptions(const Sources& s, int index) {
    const std::string source = "tools/layout/languages/gui_value" + std::to_string(index) + ".cfg";
    for (const Window& w : s.windows) {
        std::map<std::string, std::vector<const Record*>> byCaption;
        for (const Record& r : w.records)
            if (r.captions.count(index) && r.captions.count(0)) byCaption[r.captions.at(index)].push_back(&r);
        const auto groups = s.alike.find({index, w.name});
        for (const auto& [caption, records] : byCaption) {
            std::vector<std::string> keys, english;
            for (const Record* r : records) {
                keys.push_back(r->name);
                if (std::find(english.begin(), english.end(), r->captions.at(0)) == english.end())
                    english.push_back(r->captions.at(0));
            }
            if (english.size() < 2 || (groups != s.alike.end() && InOneGroup(groups->second, keys))) continue;
            std::string names, texts;
            for (const std::string& k : keys) names += (names.empty() ? "" : ", ") + k;
            for (const std::string& e : english) texts += (texts.empty() ? "\"" : "\", \"") + e;
            std::fprintf(stderr, "gen_layout: %s: [%s] %s all read \"%s\" where English says %s\" (a slip, or a group of alike.txt)\n",
                         source.c_str(), w.name.c_str(), names.c_str(), caption.c_str(), texts.c_str());
        }
    }
}

// A caption a language leaves as English reads is most often one left
// untranslated ("10M half duplex" in a language whose other values all read
// in its own words, "Exit" before a key's help in a language that names
// the other keys in its own words). It is named on standard error, unless
// english.txt says the language writes it so, when the other languages
// translate it (at most two others read it as English, of at least eight)
// or when the language translates most of the window's other captions of
// words. The key's name before ": " of a help line is weighed as a caption
// of its own.
constexpr size_t kMostReadingAsEnglish = 3;
constexpr size_t kFewestLanguages = 8;
constexpr size_t kFewestWordedCaptions = 4;

// A caption of words: two small letters in a row ("Exit", not "PTZ").
bool Worded(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (std::islower(static_cast<unsigned char>(text[i])) && std::islower(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

// One caption of a window in every language, by caption index; a help
// line's key name is one of its own.
struct Weighed {
    std::string key;
    std::map<int, std::string> captions;
};

std::string KeyName(const std::string& caption) {
    const size_t colon = caption.find(": ");
    return colon == std::string::npos ? std::string() : caption.substr(0, colon);
}

std::vector<Weighed> WeighedCaptions(const Window& w) {
    std::vector<Weighed> out{{"caption_lang", w.captions}};
    for (const Record& r : w.records) {
        if (!r.charset.empty()) continue;  // the language list: each in its own language
        out.push_back({r.name, r.captions});
        Weighed head{r.name + " (the key's name before \":\")", {}};
        for (const auto& [index, caption] : r.captions)
            if (const std::string name = KeyName(caption); !name.empty()) head.captions[index] = name;
        if (head.captions.count(0)) out.push_back(std::move(head));
    }
    return out;
}

// Whether the other languages translate a caption: at most two others
// read it as English, of at least eight.
bool OthersTranslate(const Sources& s, const Weighed& c) {
    const std::string& english = c.captions.at(0);
    size_t languages = 0, same = 0;
    for (const auto& [index, head] : s.languages) {
        const auto it = c.captions.find(index);
        if (it == c.captions.end()) continue;
        ++languages;
        same += it->second == english;
    }
    return languages >= kFewestLanguages && same <= kMostReadingAsEnglish;
}

// Whether a language translates most of a window's captions of words.
bool TranslatesTheWindow(const std::vector<Weighed>& captions, int index) {
    size_t worded = 0, translated = 0;
    for (const Weighed& c : captions) {
        const auto english = c.captions.find(0), own = c.captions.find(index);
        if (english == c.captions.end() || own == c.captions.end() || !Worded(english->second)) continue;
        ++worded;
        translated += own->second != english->second;
    }
    return worded >= kFewestWordedCaptions && 2 * translated > worded;
}

void ReportEnglishCaptions(const Sources& s) {
    for (const Window& w : s.windows) {
        const std::vector<Weighed> captions = WeighedCaptions(w);
        for (const auto& [index, head] : s.languages) {
            const bool window = TranslatesTheWindow(captions, index);
            for (const Weighed& c : captions) {
                const auto english = c.captions.find(0), own = c.captions.find(index);
                if (english == c.captions.end() || own == c.captions.end() || own->second != english->second) continue;
                if (s.english.count({index, english->second})) continue;
                const bool byWindow = window && Worded(english->second);
                if (!byWindow && !OthersTranslate(s, c)) continue;
                std::fprintf(stderr,
                             "gen_layout: tools/layout/languages/gui_value%d.cfg: [%s] %s reads \"%s\" as English does, "
                             "where %s translate it (left untranslated, or a line of english.txt)\n",
                             index, w.name.c_str(), c.key.c_str(), english->second.c_str(),
                             byWindow ? "the language's other captions of the window" : "the other languages");
            }
        }
    }
}

// The question mark of a language that asks with another sign: Greek asks
// with ";" (written "\\;" in its caption file). Every caption of such a
// language holding a Latin "?" is named on standard error.
struct QuestionMark {
    int index;
    const char* name;
    const char* mark;
};
constexpr QuestionMark kQuestionMarks[] = {{5, "Greek", ";"}};

void ReportQuestionMarks(const Sources& s) {
    for (const QuestionMark& q : kQuestionMarks) {
        for (const Window& w : s.windows)
            for (const Weighed& c : WeighedCaptions(w)) {
                const auto it = c.captions.find(q.index);
                if (it == c.captions.end() || it->second.find('?') == std::string::npos) continue;
                std::fprintf(stderr, "gen_layout: tools/layout/languages/gui_value%d.cfg: [%s] %s asks with \"?\" where %s asks with \"%s\": %s\n",
                             q.index, w.name.c_str(), c.key.c_str(), q.name, q.mark, it->second.c_str());
            }
    }
}

// Controls that name one thing on several screens (a legend's colour and
// the list that names that record type, a setting and the row that shows
// it): "<window> <key> = <window> <key> ...", a group a line, read from
// languages/terms.txt. Each language must give every key of a group one
// caption; each group where a language does not is named on standard
// error with its captions.
const std::map<int, std::string>* CaptionsOf(const Sources& s, const TermKey& k) {
    for (const Window& w : s.windows) {
        if (w.name != k.window) continue;
        if (k.key == "caption_lang") return &w.captions;
        for (const Record& r : w.records)
            if (r.name == k.key) return &r.captions;
    }
    return nullptr;
}

void ReportTerms(const Sources& s) {
    std::vector<int> indexes{0, 1};
    for (const auto& [index, head] : s.languages) indexes.push_back(index);
    for (const auto& [line, keys] : s.terms) {
        std::vector<const std::map<int, std::string>*> captions;
        for (const TermKey& k : keys) {
            captions.push_back(CaptionsOf(s, k));
            if (captions.back() == nullptr) Die(line.where, "no control [" + k.window + "] " + k.key);
        }
        for (int index : indexes) {
            std::string texts;
            bool differ = false;
            const auto first = captions[0]->find(index);
            for (size_t i = 0; i < keys.size(); ++i) {
                const auto it = captions[i]->find(index);
                const std::string text = it == captions[i]->end() ? "" : it->second;
                differ = differ || first == captions[0]->end() || text != first->second;
                texts += (texts.empty() ? "" : ", ") + ("[" + keys[i].window + "] " + keys[i].key + " \"" + text + "\"");
            }
            if (differ)
                std::fprintf(stderr, "gen_layout: %s: caption index %d names one thing in different words: %s\n",
                             line.where.c_str(), index, texts.c_str());
        }
    }
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            Die(tmp.string(), "cannot be written");
    }
    fs::rename(tmp, path);
}

void CheckTotals(const Sources& s) {
    if (s.windows.size() > kMaxWindows) Die("tools/layout", "more than 128 windows");
    size_t controls = 0, bitmaps = 0;
    for (const Window& w : s.windows) {
        controls += w.records.size();
        bitmaps += w.bitmaps.size();
        CheckSecondBlock(w);
    }
    if (controls > kMaxControls) Die("tools/layout", "more than 65536 control records");
    if (bitmaps > kMaxBitmaps) Die("tools/layout", "more than 512 named bitmaps");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_layout <tools/layout folder> <res folder>\n");
        return 2;
    }
    const fs::path src = argv[1], res = argv[2];
    const Sources s = ReadSources(src);
    CheckTotals(s);
    for (const char* out : {"1024x768", kSecondOutput})
        WriteFile(res / "conf" / (std::string(out) + ".cfg"), LayoutFile(s, out));
    for (const auto& [index, head] : s.languages) {
        WriteFile(res / "string" / ("gui_value" + std::to_string(index) + ".cfg"), CaptionFile(s, index, head));
        ReportAlikeCaptions(s, index);
    }
    ReportEnglishCaptions(s);
    ReportQuestionMarks(s);
    ReportTerms(s);
    return 0;
}
