// Input-method tests: a small table written by the test (keys a..z, a few
// characters and phrases with their associations), the configuration that
// names it, and the control-button picture the start asks for.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../support/capture.h"
#include "../support/temp_dir.h"
#include "config.h"
#include "window.h"
#include "window/ime_internal.h"

// A table's pieces before they are written; tests change them to make bad
// files.
struct MiniTable {
    struct Rec {
        std::string code;  // a..z, at most 10
        uint16_t word;     // a GB2312 character (bytes in file order) or a phrase number
    };
    ImeTableHeader header{};
    std::vector<Rec> recs;
    std::vector<std::string> phrases;  // GB2312
    bool withCompanions = true;

    static uint16_t Gb(const char* two) {
        return static_cast<uint16_t>(static_cast<unsigned char>(two[0]) |
                                     static_cast<unsigned char>(two[1]) << 8);
    }

    MiniTable() {
        std::memcpy(header.magic, "CCEGB", 6);
        std::strcpy(header.name, "Mini");
        std::strcpy(header.label, "\xA1\xBE\xC6\xB4\xA1\xBF");
        std::strcpy(header.selectKeys, "asdfg");  // the load makes them 1..5
        header.maxCodeLength = 10;
        header.perPage = 9;
        for (int c = 'a'; c <= 'z'; ++c) {
            header.keyMap[c] = static_cast<uint8_t>(c - 'a' + 1);
            header.keyNames[c - 'a' + 1] = static_cast<char>(c);
        }
        phrases = {"\xD6\xD0\xB9\xFA", "\xB0\xB2\xC8\xAB", "\xD6\xD0\xCE\xC4"};  // 中国 安全 中文
        // Sorted by first key, then key1, then key2, as the files are.
        recs = {{"a", Gb("\xB0\xA1")},     {"ai", Gb("\xB0\xAE")},     {"an", Gb("\xB0\xB2")},
                {"anquan", 1},             {"zhong", Gb("\xD6\xD0")},  {"zhong", Gb("\xD6\xD3")},
                {"zhongguo", 0},           {"zhongwen", 2},            {"zhu", Gb("\xD6\xED")},
                {"zi", Gb("\xD7\xD6")},    {"zou", Gb("\xD7\xDF")},    {"zuo", Gb("\xD7\xF6")}};
    }

    static void Pack(const std::string& code, uint32_t* k1, uint32_t* k2) {
        *k1 = *k2 = 0;
        for (size_t i = 0; i < code.size() && i < 10; ++i) {
            const uint32_t k = static_cast<uint32_t>(code[i] - 'a' + 1);
            if (i < 5) *k1 |= k << (24 - 6 * i);
            else *k2 |= k << (24 - 6 * (i - 5));
        }
    }

    std::string TabBytes() const {
        ImeTableHeader h = header;
        h.recordCount = static_cast<int32_t>(recs.size());
        h.phraseCount = withCompanions ? static_cast<int32_t>(phrases.size()) : 0;
        for (int k = 0; k < 64; ++k) {
            int first = 0;
            while (first < static_cast<int>(recs.size()) && recs[first].code[0] - 'a' + 1 < k) ++first;
            h.keyIndex[k] = static_cast<uint16_t>(first);
        }
        return TabBytesAsIs(h);
    }

    std::string TabBytesAsIs(const ImeTableHeader& h) const {
        std::string out(reinterpret_cast<const char*>(&h), sizeof h);
        for (const Rec& r : recs) {
            ImeKeyRecord rec{};
            Pack(r.code, &rec.key1, &rec.key2);
            rec.word = r.word;
            out.append(reinterpret_cast<const char*>(&rec), sizeof rec);
        }
        return out;
    }

    static void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

    // Offsets of phrases 0..N at 4 + 4i, the texts from 4 + 4N on; the last
    // offset is the first word of the text area, so texts start at 4.
    std::string PhrBytes() const {
        std::string out;
        PutInt(out, static_cast<int32_t>(phrases.size()));
        int32_t at = 4;
        for (const std::string& p : phrases) {
            PutInt(out, at);
            at += static_cast<int32_t>(p.size());
        }
        PutInt(out, at);
        for (const std::string& p : phrases) out += p;
        return out;
    }

    // Each phrase is listed under its first character.
    std::string LxBytes() const {
        std::vector<std::vector<int32_t>> lists(72 * 94);
        for (size_t i = 0; i < phrases.size(); ++i) {
            const int b1 = static_cast<unsigned char>(phrases[i][0]);
            const int b2 = static_cast<unsigned char>(phrases[i][1]);
            if (b1 >= 0xB0 && b2 >= 0xA1) lists[(b1 - 0xB0) * 94 + (b2 - 0xA1)].push_back(static_cast<int32_t>(i));
        }
        std::string out;
        int32_t start = 0;
        for (const auto& l : lists) {
            PutInt(out, start);
            start += static_cast<int32_t>(l.size());
        }
        PutInt(out, start);
        for (const auto& l : lists)
            for (int32_t p : l) PutInt(out, p);
        return out;
    }

    // Writes name.tab (and its companions) into dir; the ".tab" path.
    std::string WriteTo(const TempDir& dir, const std::string& name) const {
        const std::string tab = dir.Write(name + ".tab", TabBytes());
        if (withCompanions) {
            dir.Write(name + ".tab.phr", PhrBytes());
            dir.Write(name + ".tab.lx", LxBytes());
        }
        return tab;
    }
};

// A loaded table made current, with a fresh composition.
struct CurrentTable {
    ImeTable* table;
    explicit CurrentTable(ImeTable* t) : table(t) {
        g_imeState = ImeState{};
        g_imeCurrentTable = t;
        g_imeAssocEnabled = 1;
        ResetComposition();
    }
    ~CurrentTable() {
        g_imeCurrentTable = nullptr;
        FreeImeTable(table);
    }
    // What OtherChar does for an input key: add it and look the code up.
    static void Type(const char* keys) {
        for (const char* p = keys; *p; ++p) {
            ImeComposition& c = g_imeComp;
            if (c.count < IME_MAX_KEYS) c.keys[c.count++] = *p - 'a' + 1;
            FindKeyRange();
            c.curPage = c.rangeStart;
            c.more = 0;
            FillCandidates(c.rangeStart);
        }
    }
    static void NextPage() {
        g_imeComp.curPage = g_imeComp.nextPage;
        FillCandidates(g_imeComp.curPage);
    }
    static std::vector<std::string> Candidates() {
        std::vector<std::string> out;
        for (int i = 0; i < g_imeComp.candCount; ++i) out.emplace_back(g_imeComp.cand[i]);
        return out;
    }
};

// A solid picture in the 32-bit screen format, for the stock names the
// helpers ask for.
struct TestPicture {
    std::vector<uint32_t> pixels;
    Bitmap bmp{};
    TestPicture(int w, int h, uint32_t colour) : pixels(static_cast<size_t>(w * h), colour) {
        bmp.depth = 32;
        bmp.bytesPerPixel = 4;
        bmp.w = static_cast<uint32_t>(w);
        bmp.h = static_cast<uint32_t>(h);
        bmp.pitch = static_cast<uint32_t>(w * 4);
        bmp.bits = reinterpret_cast<uint8_t*>(pixels.data());
    }
};
