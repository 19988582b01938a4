// Writes the charsets' conversion tables (gui/src/font/charset_tables.h) as a
// C++ source, from the C library's converters with our own choices on top.
// The build runs it; its output is never edited or committed.
//
//   gen_charset_tables <output.cpp>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kIdeographicSpace = 0x3000;
constexpr uint16_t kQuestion = 0x3F;

// One converter from a charset of the C library to UCS-4.
class Decoder {
public:
    explicit Decoder(const char* charset) : m_charset(charset) {
        m_cd = iconv_open("UCS-4LE", charset);
    }
    ~Decoder() {
        if (ok()) iconv_close(m_cd);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    const char* charset() const { return m_charset; }

    // The value of exactly these bytes as one UCS-2 character, or nothing.
    std::optional<uint16_t> operator()(std::initializer_list<unsigned char> bytes) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in[4];
        size_t inLeft = 0;
        for (unsigned char b : bytes) in[inLeft++] = static_cast<char>(b);
        unsigned char out[16];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4)
            return std::nullopt;
        const uint32_t v = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
        if (v > 0xFFFF) return std::nullopt;
        return static_cast<uint16_t>(v);
    }

private:
    const char* m_charset;
    iconv_t m_cd;
};

class Writer {
public:
    explicit Writer(FILE* f) : m_f(f) {}

    void Table(const char* name, const std::vector<uint16_t>& values) {
        std::fprintf(m_f, "const UChar16 %s[%zu] = {", name, values.size());
        for (size_t i = 0; i < values.size(); ++i)
            std::fprintf(m_f, "%s0x%04X,", i % 12 == 0 ? "\n    " : " ", values[i]);
        std::fprintf(m_f, "\n};\n\n");
    }

    FILE* file() const { return m_f; }

private:
    FILE* m_f;
};

// A part's 0xA1..0xFF; an undefined position holds the byte itself.
std::vector<uint16_t> IsoHigh(Decoder& dec, unsigned first, unsigned last) {
    std::vector<uint16_t> t;
    for (unsigned b = first; b <= last; ++b)
        t.push_back(dec({static_cast<unsigned char>(b)}).value_or(static_cast<uint16_t>(b)));
    return t;
}

// Values of every pair in the given ranges, in character-offset order.
struct Range {
    unsigned lo;
    unsigned hi;
};

std::vector<uint16_t> Pairs(Decoder& dec, std::vector<Range> leads, std::vector<Range> trails,
                            uint16_t undefined, std::vector<bool>* defined = nullptr) {
    std::vector<uint16_t> t;
    for (const Range& lr : leads)
        for (unsigned f = lr.lo; f <= lr.hi; ++f)
            for (const Range& tr : trails)
                for (unsigned s = tr.lo; s <= tr.hi; ++s) {
                    const auto v = dec({static_cast<unsigned char>(f), static_cast<unsigned char>(s)});
                    t.push_back(v.value_or(undefined));
                    if (defined) defined->push_back(v.has_value());
                }
    return t;
}

// The inverse of GB 2312 as runs of consecutive values, each run pointing at
// the byte pairs of its values.
// A value that our own choice gave a second code keeps the code the standard
// gives it (U+2225 stays A1CE).
void WriteGb2312Runs(FILE* f, const std::vector<uint16_t>& table, const std::vector<bool>& defined,
                     unsigned overridden) {
    std::map<uint16_t, unsigned> inverse;  // value -> offset
    for (unsigned i = 0; i < table.size(); ++i)
        if (defined[i] && i != overridden) inverse.emplace(table[i], i);
    inverse.emplace(table[overridden], overridden);
    std::fprintf(f, "namespace {\nconst unsigned char kGb2312Pairs[%zu] = {", inverse.size() * 2);
    size_t n = 0;
    for (const auto& [value, offset] : inverse)
        std::fprintf(f, "%s0x%02X, 0x%02X,", n++ % 8 == 0 ? "\n    " : " ", 0xA1 + offset / 94,
                     0xA1 + offset % 94);
    std::fprintf(f, "\n};\n}  // namespace\n\nconst Gb2312Run g_gb2312_runs[] = {\n");
    size_t runs = 0;
    size_t index = 0;
    std::vector<size_t> pages(257, SIZE_MAX);  // first run reaching into each 256-value page
    for (auto it = inverse.begin(); it != inverse.end();) {
        const uint16_t first = it->first;
        uint16_t last = first;
        size_t count = 0;
        while (it != inverse.end() && it->first == static_cast<uint16_t>(first + count)) {
            last = it->first;
            ++it;
            ++count;
        }
        std::fprintf(f, "    {0x%04X, 0x%04X, kGb2312Pairs + %zu},\n", first, last, index * 2);
        for (unsigned p = first >> 8; p <= static_cast<unsigned>(last >> 8); ++p)
            if (pages[p] == SIZE_MAX) pages[p] = runs;
        index += count;
        ++runs;
    }
    std::fprintf(f, "};\nconst size_t g_gb2312_run_count = %zu;\n\n", runs);
    // A page without runs starts where the next page does.
    pages[256] = runs;
    for (int p = 255; p >= 0; --p)
        if (pages[p] == SIZE_MAX) pages[p] = pages[p + 1];
    std::fprintf(f, "const uint16_t g_gb2312_run_pages[257] = {");
    for (int p = 0; p <= 256; ++p) std::fprintf(f, "%s%zu,", p % 12 == 0 ? "\n    " : " ", pages[p]);
    std::fprintf(f, "\n};\n\n");
}

bool Generate(FILE* out) {
    Writer w(out);
    std::fprintf(out,
                 "// Generated by tools/gen_charset_tables from the C library's converters.\n"
                 "// Do not edit: the build writes it again.\n"
                 "#include \"font/charset_tables.h\"\n\nnamespace charset {\n\n");

    const struct {
        const char* iconvName;
        const char* table;
    } parts[] = {
        {"ISO-8859-2", "g_iso8859_2_high"},   {"ISO-8859-3", "g_iso8859_3_high"},
        {"ISO-8859-4", "g_iso8859_4_high"},   {"ISO-8859-9", "g_iso8859_9_high"},
        {"ISO-8859-10", "g_iso8859_10_high"}, {"ISO-8859-11", "g_iso8859_11_high"},
        {"ISO-8859-13", "g_iso8859_13_high"}, {"ISO-8859-14", "g_iso8859_14_high"},
        {"ISO-8859-15", "g_iso8859_15_high"}, {"ISO-8859-16", "g_iso8859_16_high"},
    };
    for (const auto& part : parts) {
        Decoder dec(part.iconvName);
        if (!dec.ok()) return false;
        w.Table(part.table, IsoHigh(dec, 0xA1, 0xFF));
    }

    {
        // The 1987 edition of Greek has no euro, drachma or ypogegrammeni,
        // which later editions put at 0xA4, 0xA5 and 0xAA.
        Decoder dec("ISO-8859-7");
        if (!dec.ok()) return false;
        std::vector<uint16_t> t = IsoHigh(dec, 0xA1, 0xBD);
        for (unsigned b : {0xA4u, 0xA5u, 0xAAu, 0xAEu}) t[b - 0xA1] = static_cast<uint16_t>(b);
        w.Table("g_iso8859_7_low", t);
    }

    {
        Decoder dec("GBK");
        if (!dec.ok()) return false;
        w.Table("g_gbk_to_ucs2", Pairs(dec, {{0x81, 0xFE}}, {{0x40, 0xFF}}, kIdeographicSpace));
    }

    {
        // Row 1 cell 12 is the parallel sign U+2225; the C library reads it
        // as the double vertical line U+2016.
        Decoder dec("EUC-CN");
        if (!dec.ok()) return false;
        std::vector<bool> defined;
        std::vector<uint16_t> t = Pairs(dec, {{0xA1, 0xFE}}, {{0xA1, 0xFE}}, kIdeographicSpace, &defined);
        const unsigned parallel = (0xA1 - 0xA1) * 94 + (0xAC - 0xA1);
        t[parallel] = 0x2225;
        w.Table("g_gb2312_to_ucs2", t);
        WriteGb2312Runs(out, t, defined, parallel);
    }

    const struct {
        const char* iconvName;
        const char* table;
        std::vector<Range> leads;
        std::vector<Range> trails;
    } doubles[] = {
        {"BIG5", "g_big5_to_ucs2", {{0xA1, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
        {"EUC-KR", "g_euckr_to_ucs2", {{0xA1, 0xFE}}, {{0xA1, 0xFE}}},
        {"SJIS", "g_jisx0208_to_ucs2", {{0x81, 0x9F}, {0xE0, 0xEE}}, {{0x40, 0xFC}}},
    };
    for (const auto& d : doubles) {
        Decoder dec(d.iconvName);
        if (!dec.ok()) return false;
        w.Table(d.table, Pairs(dec, d.leads, d.trails, kQuestion));
    }

    std::fprintf(out, "}  // namespace charset\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_charset_tables <output.cpp>\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string tmp = path + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) {
        std::perror(tmp.c_str());
        return 1;
    }
    const bool ok = Generate(out);
    const bool closed = std::fclose(out) == 0;
    if (!ok || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "gen_charset_tables: %s\n",
                     ok ? "cannot write the output" : "a converter of the C library is missing");
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
