// Fuzz target of the configuration-file reader and writers. The input is a
// file (after a few bytes that choose a section, key and value); for every
// input it checks that
// - the loader and the per-lookup reader see the same values and numbers;
// - setting a value reads back as set and changes no other lookup, and a
//   refused or failed rewrite leaves the file byte for byte;
// - removing a section changes no lookup of another section;
// - saving an object and loading it again gives the same lookups;
// - no rewrite leaves a temporary file behind.
#include <dirent.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config.h"
#include "fuzz_flags.h"
#include "window.h"

namespace {

// Lookups compared per input: every one reads the file again, and the pace
// of the target is the pace of those reads.
constexpr size_t kMaxPairs = 6;

std::string g_dir;
std::string g_path;
std::string g_savePath;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "etc_fuzz: %s\n", what);
    std::abort();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountDirEntries() {
    DIR* dir = opendir(g_dir.c_str());
    int n = 0;
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++n;
    closedir(dir);
    return n;
}

using Pair = std::pair<std::string, std::string>;
struct Result {
    int rc;
    std::string value;
    bool operator==(const Result&) const = default;
};

// At most kMaxPairs of the (section, key) pairs the loader found (a section
// alone too), spread evenly from the first to the last, so that a fault deep
// in a file is compared as often as one at its start.
std::vector<Pair> PairsOf(EtcFile* etc) {
    std::vector<Pair> all;
    for (int32_t i = 0; i < etc->section_count; ++i) {
        const EtcSection& sec = etc->sections[i];
        if (sec.name == nullptr) continue;
        all.emplace_back(sec.name, "");
        for (int32_t k = 0; k < sec.key_count; ++k) all.emplace_back(sec.name, sec.keys[k]);
    }
    if (all.size() <= kMaxPairs) return all;
    std::vector<Pair> pairs;
    for (size_t n = 0; n < kMaxPairs; ++n) pairs.push_back(all[n * (all.size() - 1) / (kMaxPairs - 1)]);
    return pairs;
}

Result FromMemory(EtcFile* etc, const Pair& p) {
    char buf[128];
    const int rc = GetValueFromEtc(etc, p.first.c_str(), p.second.c_str(), buf, sizeof buf);
    return {rc, rc == 0 ? buf : ""};
}

Result FromFile(const std::string& path, const Pair& p) {
    char buf[128];
    const int rc = GetValueFromEtcFile(path.c_str(), p.first.c_str(), p.second.c_str(), buf, sizeof buf);
    return {rc, rc == 0 ? buf : ""};
}

using Snapshot = std::map<Pair, Result>;

// Returns what the file reader saw, for the checks of the rewrites.
Snapshot CheckReadersAgree(EtcFile* etc, const std::vector<Pair>& pairs) {
    Snapshot seen;
    for (const Pair& p : pairs) {
        const Result fromFile = FromFile(g_path, p);
        Check(FromMemory(etc, p) == fromFile, "loader and file reader differ");
        seen[p] = fromFile;
        int a = 0, b = 0;
        const int ra = GetIntValueFromEtc(etc, p.first.c_str(), p.second.c_str(), &a);
        const int rb = GetIntValueFromEtcFile(g_path.c_str(), p.first.c_str(), p.second.c_str(), &b);
        Check(ra == rb && a == b, "integer readers differ");
    }
    return seen;
}

void CheckSet(const std::string& file, const Snapshot& before, const std::string& section,
              const std::string& key, const std::string& value) {
    const int rc = SetValueToEtcFile(g_path.c_str(), section.c_str(), key.c_str(), value.c_str());
    Check(CountDirEntries() == 1, "set left a temporary file");
    if (rc != 0) {
        Check(ReadFile(g_path) == file, "failed set changed the file");
        return;
    }
    char buf[128];
    Check(GetValueFromEtcFile(g_path.c_str(), section.c_str(), key.c_str(), buf, sizeof buf) == 0,
          "set value not found");
    Check(value.compare(0, sizeof buf - 1, buf) == 0, "set value reads back differently");
    for (const auto& [p, result] : before) {
        if (p.first == section && (p.second == key || p.second.empty())) continue;
        Check(FromFile(g_path, p) == result, "set changed another value");
    }
}

void CheckRemove(const std::string& file, const Snapshot& before, const std::string& section) {
    const int rc = RemoveSectionInEtcFile(g_path.c_str(), section.c_str());
    Check(CountDirEntries() == 1, "remove left a temporary file");
    if (rc != 0) {
        Check(ReadFile(g_path) == file, "failed remove changed the file");
        return;
    }
    for (const auto& [p, result] : before)
        if (p.first != section) Check(FromFile(g_path, p) == result, "remove changed another section");
}

void CheckSave(EtcFile* etc, const std::vector<Pair>& pairs) {
    Check(SaveEtcToFile(etc, g_savePath.c_str()) == 0, "save failed");
    EtcFile* again = LoadEtcFile(g_savePath.c_str());
    Check(again != nullptr, "saved file does not load");
    for (const Pair& p : pairs) {
        // Saved names and keys that do not read back as written (a section
        // name with "]" or edge blanks, ...) cannot come out of the loader.
        Check(FromMemory(etc, p) == FromMemory(again, p), "saved file reads differently");
    }
    UnloadEtcFile(again);
    unlink(g_savePath.c_str());
}

std::string CString(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

// Every lookup opens the file again, and each open takes a fresh stdio
// buffer: with AddressSanitizer's default quarantine of 256 MB those buffers
// cycled through that much memory, a page fault per read, at a fifth of the
// pace. 16 MB still keeps every block an input frees many times over;
// ASAN_OPTIONS given when the target starts still decide.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

// Inputs stay at most 2 KB unless the command line says otherwise: libFuzzer
// otherwise takes the largest seed's size as its limit, and every input is
// written, read, rewritten and read again as a file, so the pace falls with
// the size.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzflags::AddDefault(argc, argv, "-max_len=2048");
    InitFixStr();
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/etc_fuzz.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) std::abort();
    g_dir = name.data();
    g_path = g_dir + "/fuzz.cfg";
    g_savePath = g_dir + "/saved.cfg";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = CString(input.ConsumeRandomLengthString(16));
    const std::string key = CString(input.ConsumeRandomLengthString(16));
    const std::string value = CString(input.ConsumeRandomLengthString(64));
    const bool remove = input.ConsumeBool();
    const std::string file = input.ConsumeRemainingBytesAsString();
    WriteFile(g_path, file);

    EtcFile* etc = LoadEtcFile(g_path.c_str());
    Check(etc != nullptr, "load failed");
    std::vector<Pair> pairs = PairsOf(etc);
    pairs.emplace_back(section, key);
    const Snapshot before = CheckReadersAgree(etc, pairs);
    CheckSave(etc, pairs);

    // The in-memory operations on the fuzzed names.
    if (EtcSection* sec = FindSectionInEtc(etc, section.c_str(), TRUE)) {
        SetValueToEtcSec(sec, key.c_str(), value.c_str());
        char buf[128];
        Check(GetValueFromEtc(etc, section.c_str(), key.c_str(), buf, sizeof buf) == 0,
              "value set in memory not found");
    }
    if (remove) RemoveSectionInEtc(etc, section.c_str());
    UnloadEtcFile(etc);

    if (remove) CheckRemove(file, before, section);
    else CheckSet(file, before, section, key, value);
    return 0;
}
