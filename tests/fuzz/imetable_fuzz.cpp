// libFuzzer target: the input-method table loader with its phrase and
// association files, and the lookups over a table it accepts. The input is
// [4 bytes: length of the ".tab" file][4 bytes: length of the ".phr" file]
// [".tab"][".phr"][".lx": the rest], little-endian lengths, each cut to the
// bytes there are. The files are written to a folder of the target's own
// (in /dev/shm when there is one) and loaded from there; every code of one
// to eleven keys drawn from the input is looked up, paged through and
// committed, so candidates, phrases and associations are read.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "window.h"
#include "window/ime_internal.h"

namespace {

std::string Folder() {
    static std::string folder = [] {
        char tmpl[64];
        std::snprintf(tmpl, sizeof tmpl, "%s/svt-imefuzz-XXXXXX",
                      access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        const char* made = mkdtemp(tmpl);
        if (!made) std::abort();
        return std::string(made);
    }();
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Lookups(const uint8_t* keys, size_t count) {
    ImeComposition& c = g_imeComp;
    for (size_t i = 0; i < count && i < 11; ++i) {
        if (c.count < IME_MAX_KEYS) c.keys[c.count++] = keys[i] % 64;
        FindKeyRange();
        c.curPage = c.rangeStart;
        c.more = 0;
        FillCandidates(c.rangeStart);
        for (int page = 0; page < 3 && c.more; ++page) {
            c.curPage = c.nextPage;
            FillCandidates(c.curPage);
        }
        for (int s = 0; s < IME_CANDIDATES; ++s)
            if (std::strlen(c.cand[s]) >= IME_SLOT_SIZE) __builtin_trap();
    }
    if (c.candCount > 0) {
        char text[IME_SLOT_SIZE];
        std::memcpy(text, c.cand[0], sizeof text);
        CommitCandidate(text, 0);
        for (int page = 0; page < 3 && c.more; ++page) {
            c.curPage = c.nextPage;
            FillAssociations(c.curPage);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const size_t tabLen = std::min<size_t>(Le32(data), size - 8);
    const size_t phrLen = std::min<size_t>(Le32(data + 4), size - 8 - tabLen);
    const uint8_t* tab = data + 8;
    const uint8_t* phr = tab + tabLen;
    const uint8_t* lx = phr + phrLen;
    const size_t lxLen = size - 8 - tabLen - phrLen;
    const std::string path = Folder() + "/t.tab";
    WriteFile(path, tab, tabLen);
    WriteFile(path + ".phr", phr, phrLen);
    WriteFile(path + ".lx", lx, lxLen);

    ImeTable* t = LoadImeTable(path.c_str());
    if (!t) return 0;
    g_imeState = ImeState{};
    g_imeCurrentTable = t;
    g_imeAssocEnabled = 1;
    // Codes from the input's first bytes, and from the table's own key map.
    ResetComposition();
    Lookups(data, std::min<size_t>(size, 11));
    ResetComposition();
    uint8_t mapped[11];
    for (size_t i = 0; i < sizeof mapped; ++i) mapped[i] = t->header.keyMap['a' + (data[i % size] % 26)];
    Lookups(mapped, sizeof mapped);
    char buf[IME_MAX_PHRASE + 1];
    for (int p = -1; p < 4; ++p) ReadPhraseText(t, p, buf);
    for (int code : {0xB0A1, 0xD6D0, 0xF7FE, 0xFFFF, 0xB000}) FindAssociationRange(code);
    g_imeCurrentTable = nullptr;
    FreeImeTable(t);
    return 0;
}
