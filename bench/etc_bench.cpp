// Key lookups in loaded configuration objects, which the layout database
// makes by the hundred while it builds (the soft keyboards' key boxes alone
// are some 800): one section of 8, 64 and 512 keys looked up key by key,
// keys that are not there, every key of the main configuration file, and the
// load of that file (parsing and building the indexes). `time_over_scan`
// sets the indexed lookups against the same read done with strcmp scans of
// the sections and keys from the front, as the reader did before it had an
// index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "config.h"
#include "config/etc_file_internal.h"

namespace {

std::string KeyName(int i) {
    static const char* const kSuffixes[] = {"_x", "_y", "_w"};
    return "key_" + std::to_string(i / 3) + kSuffixes[i % 3];
}

// One section of n keys, the layout of the soft keyboards' key boxes.
std::string SectionText(int n) {
    std::string s = "[metrics]\n";
    for (int i = 0; i < n; ++i) s += KeyName(i) + "=" + std::to_string(i) + "\n";
    return s;
}

// What the reader did before it had an index: the section and the key by
// strcmp scans from the front, then the value copied and converted.
int ScanInt(const EtcFile* etc, const char* section, const char* key, int* out) {
    for (int32_t s = 0; s < etc->section_count; ++s) {
        const EtcSection* sec = &etc->sections[s];
        if (sec->name == nullptr || std::strcmp(sec->name, section) != 0) continue;
        for (int32_t i = 0; i < sec->key_count; ++i) {
            if (std::strcmp(sec->keys[i], key) != 0) continue;
            char text[50];
            std::snprintf(text, sizeof text, "%s", sec->values[i]);
            *out = static_cast<int>(std::strtol(text, nullptr, 0));
            return ETC_OK;
        }
        return ETC_NO_KEY;
    }
    return ETC_NO_SECTION;
}

void BM_EtcKeyLookup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EtcFile* etc = etc::LoadFromBuffer(SectionText(n));
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(KeyName(i));
    auto indexed = [&] {
        int sum = 0;
        for (const std::string& k : keys) {
            int v = 0;
            GetIntValueFromEtc(etc, "metrics", k.c_str(), &v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    };
    auto scanned = [&] {
        int sum = 0;
        for (const std::string& k : keys) {
            int v = 0;
            ScanInt(etc, "metrics", k.c_str(), &v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state) indexed();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_over_scan"] = benchratio::Interleaved(indexed, scanned).Ratio();
    UnloadEtcFile(etc);
}
BENCHMARK(BM_EtcKeyLookup)->Arg(8)->Arg(64)->Arg(512);

void BM_EtcKeyLookupMissing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EtcFile* etc = etc::LoadFromBuffer(SectionText(n));
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back(KeyName(n + i));
    char value[32];
    for (auto _ : state)
        for (const std::string& k : keys)
            benchmark::DoNotOptimize(GetValueFromEtc(etc, "metrics", k.c_str(), value, sizeof value));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    UnloadEtcFile(etc);
}
BENCHMARK(BM_EtcKeyLookupMissing)->Arg(512);

std::string MainFileText() {
    std::ifstream in(SVT_SOURCE_DIR "/res/conf/1024x768.cfg", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_EtcMainFileLookups(benchmark::State& state) {
    EtcFile* etc = etc::LoadFromBuffer(MainFileText());
    if (etc == nullptr || etc->section_count == 0) {
        state.SkipWithError("no main configuration file");
        if (etc) UnloadEtcFile(etc);
        return;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int32_t s = 0; s < etc->section_count; ++s)
        for (int32_t k = 0; k < etc->sections[s].key_count; ++k)
            pairs.emplace_back(etc->sections[s].name, etc->sections[s].keys[k]);
    char value[256];
    for (auto _ : state)
        for (const auto& [section, key] : pairs)
            benchmark::DoNotOptimize(GetValueFromEtc(etc, section.c_str(), key.c_str(), value, sizeof value));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
    UnloadEtcFile(etc);
}
BENCHMARK(BM_EtcMainFileLookups);

void BM_EtcLoadMainFile(benchmark::State& state) {
    const std::string text = MainFileText();
    for (auto _ : state) {
        EtcFile* etc = etc::LoadFromBuffer(text);
        benchmark::DoNotOptimize(etc);
        UnloadEtcFile(etc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EtcLoadMainFile)->Unit(benchmark::kMicrosecond);

}  // namespace
