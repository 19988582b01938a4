// Fuzz target of the configuration loader and the in-memory operations, over
// memory only: no file is written or read, so it runs thousands of inputs a
// second (etc_fuzz covers the file reader and the rewrites). The input has
// the layout of etc_fuzz's, so the two share seeds and findings. For every
// input it checks against a plain model of the file (first section of a
// name, first key of a name) that
// - every lookup of the loaded object gives the model's value, cut to the
//   buffer;
// - the integer readers of the object and of its section agree;
// - setting a value in memory reads back as set and changes no other lookup;
// - removing a section uncovers the next one of that name and changes no
//   other lookup.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config.h"
#include "config/etc_file_internal.h"
#include "config/etc_grammar.h"
#include "fuzz_flags.h"
#include "window.h"

namespace {

// Lookups checked per state: enough to cover every seed's first sections,
// few enough to keep a large input fast.
constexpr size_t kMaxChecks = 64;
constexpr int kValueLen = 128;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "etc_mem_fuzz: %s\n", what);
    std::abort();
}

// The model's names and values are views of the input.
struct ModelSection {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> keys;
};
using Model = std::vector<ModelSection>;
using Pair = std::pair<std::string, std::string>;

// The model is no code under test: its branches are no coverage to steer by,
// and leaving them out keeps a long input fast.
#define SVT_MODEL_CODE __attribute__((no_sanitize("coverage", "address", "undefined")))

SVT_MODEL_CODE Model ModelOf(std::string_view text) {
    Model model;
    etc::LineCursor cursor(text);
    std::string_view line, raw;
    while (cursor.Next(line, raw)) {
        const etc::Line parsed = etc::ParseLine(line);
        if (parsed.kind == etc::LineKind::Header)
            model.push_back({parsed.name, {}});
        else if (parsed.kind == etc::LineKind::Key && !model.empty())
            model.back().keys.emplace_back(parsed.name, parsed.value);
    }
    return model;
}

SVT_MODEL_CODE ModelSection* FindSection(Model& model, std::string_view name) {
    for (ModelSection& sec : model)
        if (sec.name == name) return &sec;
    return nullptr;
}

struct Result {
    int rc;
    std::string value;
    bool operator==(const Result&) const = default;
};

Result Expected(Model& model, const Pair& p) {
    const ModelSection* sec = FindSection(model, p.first);
    if (sec == nullptr) return {ETC_NO_SECTION, ""};
    for (const auto& [key, value] : sec->keys)
        if (key == p.second) return {ETC_OK, std::string(value.substr(0, kValueLen - 1))};
    return {ETC_NO_KEY, ""};
}

Result Lookup(EtcFile* etc, const Pair& p) {
    char buf[kValueLen];
    const int rc = GetValueFromEtc(etc, p.first.c_str(), p.second.c_str(), buf, sizeof buf);
    return {rc, rc == ETC_OK ? buf : ""};
}

// The pairs to check: the fuzzed one, then the model's, up to the limit.
std::vector<Pair> PairsOf(const Model& model, const Pair& fuzzed) {
    std::vector<Pair> pairs{fuzzed};
    for (const ModelSection& sec : model) {
        if (pairs.size() >= kMaxChecks) break;
        pairs.emplace_back(std::string(sec.name), "");
        for (const auto& kv : sec.keys) {
            if (pairs.size() >= kMaxChecks) break;
            pairs.emplace_back(std::string(sec.name), std::string(kv.first));
        }
    }
    return pairs;
}

void CheckAgainstModel(EtcFile* etc, Model& model, const std::vector<Pair>& pairs,
                       const char* what) {
    for (const Pair& p : pairs) {
        Check(Lookup(etc, p) == Expected(model, p), what);
        int a = 0, b = 0;
        const int ra = GetIntValueFromEtc(etc, p.first.c_str(), p.second.c_str(), &a);
        EtcSection* sec = FindSectionInEtc(etc, p.first.c_str(), FALSE);
        const int rb = sec != nullptr ? GetIntValueFromEtcSec(sec, p.second.c_str(), &b)
                                      : ETC_NO_SECTION;
        Check(ra == rb && a == b, "integer readers of object and section differ");
    }
}

// Names and values set are views of the caller's strings, which outlive the
// model.
void SetInModel(Model& model, const Pair& p, std::string_view value) {
    ModelSection* sec = FindSection(model, p.first);
    if (sec == nullptr) {
        model.push_back({p.first, {}});
        sec = &model.back();
    }
    for (auto& kv : sec->keys) {
        if (kv.first == p.second) {
            kv.second = value;
            return;
        }
    }
    sec->keys.emplace_back(p.second, value);
}

void RemoveFromModel(Model& model, std::string_view name) {
    for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->name == name) {
            model.erase(it);
            return;
        }
    }
}

std::string CString(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

// Inputs stay at most 2 KB unless the command line says otherwise: a file of
// that size holds dozens of sections, and at the size of the shipped files
// the run would be several times slower.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzflags::AddDefault(argc, argv, "-max_len=2048");
    InitFixStr();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = CString(input.ConsumeRandomLengthString(16));
    const std::string key = CString(input.ConsumeRandomLengthString(16));
    const std::string value = CString(input.ConsumeRandomLengthString(64));
    const bool remove = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();

    EtcFile* etc = etc::LoadFromBuffer(text);
    Check(etc != nullptr, "load failed");
    Model model = ModelOf(text);
    const Pair fuzzed{section, key};
    const std::vector<Pair> pairs = PairsOf(model, fuzzed);
    CheckAgainstModel(etc, model, pairs, "loader differs from the model");

    if (remove) {
        const bool present = FindSection(model, section) != nullptr;
        const int rc = RemoveSectionInEtc(etc, section.c_str());
        Check((rc == ETC_OK) == present, "remove result differs from the model");
        RemoveFromModel(model, section);
        CheckAgainstModel(etc, model, pairs, "remove changed a lookup it should not");
    }
    // Setting through the object (len 0) creates the section, reusing a
    // removed slot when there is one.
    const int rc = GetValueFromEtc(etc, section.c_str(), key.c_str(),
                                   const_cast<char*>(value.c_str()), 0);
    if (rc == ETC_OK) SetInModel(model, fuzzed, value);
    CheckAgainstModel(etc, model, pairs, "set in memory changed a lookup it should not");
    if (rc == ETC_OK) Check(Lookup(etc, fuzzed) == Expected(model, fuzzed), "set value not read back");
    UnloadEtcFile(etc);
    return 0;
}
