// Writes our pinyin input-method table ("<out>.tab") with its phrase
// ("<out>.tab.phr") and association ("<out>.tab.lx") files from Debian's
// unicode-data package: the Mandarin readings (kMandarin) and the GB 2312
// positions (kGB0) of the Unihan database, the frequency grades
// (kFrequency) for the order of candidates, and our own phrase list
// (tools/ime/phrases.txt: "pinyin<TAB>phrase" lines in UTF-8).
//
//   gen_ime_table READINGS OTHERMAPPINGS DICTIONARYLIKE PHRASES OUT
//
// The Unihan files may be given bz2-compressed (read through bzcat). The
// output is byte-for-byte the same for the same input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "window.h"

namespace {

// Everything passes through one sorted list of entries, held in memory until all the input has
// been accepted. ReadField turns Unihan lines into maps by code point, and main reduces the GB
// 2312 positions to a character map that both readings and phrases are checked against. Each
// accepted reading or phrase becomes an Entry whose code Pack has turned into two sortable
// integers. After the sort, main fills the header's index from the list and lays out three byte
// buffers: records, phrase texts and the phrases by first character. The sort must come before the
// index, and the phrases must keep their reading order, because entries refer to them by position.
struct Input {
    FILE* f = nullptr;
    bool piped = false;
    ~Input() {
        // A stream from popen has to be closed with pclose, which also waits for the child
        // process; fclose is for the plain file.
        if (f) piped ? pclose(f) : fclose(f);
    }
};

bool Open(Input& in, const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bz2") == 0) {
        // The path is put between single quotes in a shell command, so a quote inside it would end
        // the argument early.
        if (path.find('\'') != std::string::npos) return false;
        in.f = popen(("bzcat '" + path + "'").c_str(), "r");
        in.piped = true;
    } else {
        in.f = fopen(path.c_str(), "r");
    }
    return in.f != nullptr;
}

// Unihan lines "U+XXXX<TAB>field<TAB>value" of one field, by code point.
std::map<uint32_t, std::string> ReadField(const std::string& path, const char* field) {
    std::map<uint32_t, std::string> out;
    Input in;
    if (!Open(in, path)) return out;
    char line[4096];
    const size_t flen = std::strlen(field);
    while (fgets(line, sizeof line, in.f)) {
        if (std::strncmp(line, "U+", 2) != 0) continue;
        char* tab = std::strchr(line, '\t');
        // The tab after the name makes the match exact, so a longer field name that merely begins
        // with the wanted one is passed over.
        if (!tab || std::strncmp(tab + 1, field, flen) != 0 || tab[1 + flen] != '\t') continue;
        std::string value = tab + 2 + flen;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        out[static_cast<uint32_t>(std::strtoul(line + 2, nullptr, 16))] = value;
    }
    return out;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E4 B8 80 starts as 4, becomes 0x138 and ends as 0x4E00.
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// A reading without its tone marks; ü is typed as v.
std::string Toneless(const std::string& reading) {
    static const std::map<uint32_t, char> kMarks = {
        {0x101, 'a'}, {0xE1, 'a'},  {0x1CE, 'a'}, {0xE0, 'a'},  {0x113, 'e'}, {0xE9, 'e'},
        {0x11B, 'e'}, {0xE8, 'e'},  {0x12B, 'i'}, {0xED, 'i'},  {0x1D0, 'i'}, {0xEC, 'i'},
        {0x14D, 'o'}, {0xF3, 'o'},  {0x1D2, 'o'}, {0xF2, 'o'},  {0x16B, 'u'}, {0xFA, 'u'},
        {0x1D4, 'u'}, {0xF9, 'u'},  {0x1D6, 'v'}, {0x1D8, 'v'}, {0x1DA, 'v'}, {0x1DC, 'v'},
        {0xFC, 'v'},  {0x144, 'n'}, {0x148, 'n'}, {0x1F9, 'n'}, {0x1E3F, 'm'}, {0xEA, 'e'},
    };
    std::string out;
    for (uint32_t cp : DecodeUtf8(reading)) {
        // Code points that are neither a plain small letter nor in the table are dropped, so a
        // separate combining tone mark vanishes too.
        if (cp >= 'a' && cp <= 'z') out += static_cast<char>(cp);
        else if (auto it = kMarks.find(cp); it != kMarks.end()) out += it->second;
    }
    return out;
}

// For a single character, word holds its GB 2312 bytes; for a phrase it holds the index into the
// phrase list.
struct Entry {
    uint32_t key1 = 0, key2 = 0;
    uint16_t word = 0;
    uint16_t frequency = 0;
};

// Packs up to ten letters, six bits each with a = 1, five to a key from bit 24 down. "ni" gives 14
// << 24 | 9 << 18 = 0x0E240000 in key1 and 0 in key2. Zero stands for no letter, so a code sorts
// ahead of its own extensions.
bool Pack(const std::string& code, Entry& e) {
    if (code.empty()) return false;
    for (size_t i = 0; i < code.size() && i < 10; ++i) {
        const uint32_t k = static_cast<uint32_t>(code[i] - 'a' + 1);
        if (code[i] < 'a' || code[i] > 'z') return false;
        if (i < 5) e.key1 |= k << (24 - 6 * i);
        else e.key2 |= k << (24 - 6 * (i - 5));
    }
    return true;
}

// "5027" (row 50, cell 27) -> the two GB2312 bytes as a file-order word.
uint16_t GbWord(const std::string& rowCell) {
    const int v = std::atoi(rowCell.c_str());
    const int row = v / 100, cell = v % 100;
    // The row goes in the low byte: 5027 gives 0xD2 and 0xBB, hence 0xBBD2, which a little-endian
    // machine writes as D2 BB.
    return static_cast<uint16_t>((0xA0 + row) | ((0xA0 + cell) << 8));
}

struct Phrase {
    std::string code;
    std::string gb;
};

bool Write(const std::string& path, const std::vector<char>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first so that the file is closed even after a short write, and an error while
    // flushing also counts as failure.
    return fclose(f) == 0 && ok;
}

// Appends the value's bytes as they lie in memory, so the files take the byte order and struct
// layout of the machine running the generator.
template <class T>
void Put(std::vector<char>& out, T value) {
    const char* p = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s READINGS OTHERMAPPINGS DICTIONARYLIKE PHRASES OUT\n", argv[0]);
        return 2;
    }
    const auto mandarin = ReadField(argv[1], "kMandarin");
    const auto gb0 = ReadField(argv[2], "kGB0");
    const auto freq = ReadField(argv[3], "kFrequency");
    // An empty frequency map is accepted, since a character without a grade gets a default below.
    if (mandarin.empty() || gb0.empty()) {
        fprintf(stderr, "gen_ime_table: no kMandarin or kGB0 data\n");
        return 1;
    }
    std::map<uint32_t, uint16_t> toGb;  // GB2312 ideographs only (rows 16..87)
    for (const auto& [cp, rc] : gb0)
        if (std::atoi(rc.c_str()) >= 1601) toGb[cp] = GbWord(rc);

    std::vector<Entry> entries;
    for (const auto& [cp, readings] : mandarin) {
        auto gb = toGb.find(cp);
        if (gb == toGb.end()) continue;
        std::istringstream words(readings);
        std::string reading, last;
        while (words >> reading) {
            Entry e;
            const std::string code = Toneless(reading);
            // Readings that differ only in tone collapse to one code: "hǎo hào" gives "hao" twice
            // in a row, and the second is skipped.
            if (code == last || !Pack(code, e)) continue;
            last = code;
            e.word = gb->second;
            auto f = freq.find(cp);
            // Grade 9 puts ungraded characters behind those with a lower grade under the same
            // code.
            e.frequency = static_cast<uint16_t>(f == freq.end() ? 9 : std::atoi(f->second.c_str()));
            entries.push_back(e);
        }
    }

    std::vector<Phrase> phrases;
    {
        FILE* f = fopen(argv[4], "r");
        if (!f) {
            fprintf(stderr, "gen_ime_table: cannot read %s\n", argv[4]);
            return 1;
        }
        char line[512];
        while (fgets(line, sizeof line, f)) {
            std::string s = line;
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            const size_t tab = s.find('\t');
            if (s.empty() || s[0] == '#' || tab == std::string::npos) continue;
            Phrase p{s.substr(0, tab), ""};
            bool ok = true;
            for (uint32_t cp : DecodeUtf8(s.substr(tab + 1))) {
                auto gb = toGb.find(cp);
                if (gb == toGb.end()) ok = false;
                else p.gb += {static_cast<char>(gb->second & 0xFF), static_cast<char>(gb->second >> 8)};
            }
            Entry e;
            // A phrase needs 2 to 64 characters, at two bytes each, all of them in toGb. One bad
            // line ends the run before any output file is opened.
            if (!ok || p.gb.size() < 4 || p.gb.size() > 128 || !Pack(p.code, e)) {
                fprintf(stderr, "gen_ime_table: phrase line refused: %s\n", s.c_str());
                fclose(f);
                return 1;
            }
            // The index is taken before the push_back below, so it is the position this phrase is
            // about to get.
            e.word = static_cast<uint16_t>(phrases.size());
            // Zero sorts phrases ahead of characters with a higher grade under the same code.
            e.frequency = 0;
            entries.push_back(e);
            phrases.push_back(p);
        }
        fclose(f);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        if (a.frequency != b.frequency) return a.frequency < b.frequency;
        // The last tie-break keeps phrases with equal codes in the order of the phrase file.
        return a.word < b.word;
    });

    ImeTableHeader h{};
    std::memcpy(h.magic, "CCEGB", 6);
    std::strcpy(h.name, "SvtPinyin");
    std::strcpy(h.label, "\xA1\xBE\xC6\xB4\xD2\xF4\xA1\xBF");  // 【拼音】
    std::strcpy(h.selectKeys, "12345");
    h.autoCommit = 0;
    h.totalKeys = 26;
    h.maxCodeLength = 10;
    h.perPage = 5;
    h.recordCount = static_cast<int32_t>(entries.size());
    for (int c = 'a'; c <= 'z'; ++c) {
        // These numbers must match the ones Pack uses, or typed keys would not find the records.
        h.keyMap[c] = static_cast<uint8_t>(c - 'a' + 1);
        h.keyNames[c - 'a' + 1] = static_cast<char>(c);
    }
    // Slot k holds the first record whose leading letter is k or later, so letter k's records run
    // from slot k up to slot k + 1. Slot 0 is 0, and slots from 27 on hold the record count. The
    // binary search relies on the sort above.
    for (int k = 0; k < 64; ++k) {
        const uint32_t first = static_cast<uint32_t>(k) << 24;
        h.keyIndex[k] = static_cast<uint16_t>(
            std::lower_bound(entries.begin(), entries.end(), first,
                             [](const Entry& e, uint32_t v) { return (e.key1 & 0x3F000000) < v; }) -
            entries.begin());
    }
    h.phraseCount = static_cast<int32_t>(phrases.size());

    std::vector<char> tab;
    Put(tab, h);
    for (const Entry& e : entries) Put(tab, ImeKeyRecord{e.key1, e.key2, e.word, e.frequency});

    // Phrase i runs from offset i to offset i + 1 of the text area, which
    // starts where the last offset lies: the first text begins 4 bytes in.
    std::vector<char> phr;
    Put(phr, static_cast<int32_t>(phrases.size()));
    // With phrases of 4 and 6 bytes the offsets are 4, 8 and 14. The last offset lies at byte 12
    // of the file, so the first text is at 12 + 4 = 16.
    int32_t at = 4;
    for (const Phrase& p : phrases) {
        Put(phr, at);
        at += static_cast<int32_t>(p.gb.size());
    }
    Put(phr, at);
    for (const Phrase& p : phrases) phr.insert(phr.end(), p.gb.begin(), p.gb.end());

    // Per character from 0xB0A1 the range of its list entries, then the
    // lists: the phrases that start with it.
    std::vector<std::vector<int32_t>> lists(72 * 94);  // rows 0xB0..0xF7
    for (size_t i = 0; i < phrases.size(); ++i) {
        const int b1 = static_cast<unsigned char>(phrases[i].gb[0]);
        const int b2 = static_cast<unsigned char>(phrases[i].gb[1]);
        if (b1 < 0xB0) continue;
        // A phrase starting with D2 BB goes to list 34 * 94 + 26 = 3222.
        lists[static_cast<size_t>((b1 - 0xB0) * 94 + (b2 - 0xA1))].push_back(static_cast<int32_t>(i));
    }
    std::vector<char> lx;
    // Starts count list entries, not bytes. A character without phrases has the same start as the
    // next one, and the extra start after the loop closes the last range.
    int32_t start = 0;
    for (const auto& l : lists) {
        Put(lx, start);
        start += static_cast<int32_t>(l.size());
    }
    Put(lx, start);
    for (const auto& l : lists)
        for (int32_t p : l) Put(lx, p);

    const std::string out = argv[5];
    if (!Write(out + ".tab", tab) || !Write(out + ".tab.phr", phr) || !Write(out + ".tab.lx", lx)) {
        fprintf(stderr, "gen_ime_table: cannot write %s.tab and its companions\n", out.c_str());
        return 1;
    }
    printf("%s.tab: %zu records, %zu phrases\n", out.c_str(), entries.size(), phrases.size());
    return 0;
}
