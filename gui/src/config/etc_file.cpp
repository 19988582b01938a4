// Configuration files in memory and per-lookup reads: the EtcFile objects
// (their section arrays, key arrays and fixed-size strings) and the readers
// that scan a file for one value. The rewriters live in etc_writer.cpp.
//
// No locks: an object is used by one thread at a time.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "config.h"
#include "config/etc_file_internal.h"
#include "config/etc_grammar.h"
#include "config/etc_index.h"
#include "window.h"

namespace {

constexpr int32_t kInitialSections = 16;
constexpr int32_t kSectionGrowth = 8;
constexpr int32_t kInitialKeys = 8;
constexpr int32_t kKeyGrowth = 4;

// The next size of a section or key array: at least `step` more, and half
// as much again for a large one, so a file of many sections or keys is
// loaded in linear time (copying the array `step` entries at a time made a
// file of 200,000 keys run for minutes). 0 when the count would pass int32.
int32_t GrownLimit(int32_t limit, int32_t step) {
    const int64_t next = int64_t{limit} + std::max<int64_t>(step, limit / 2);
    return next > INT32_MAX ? 0 : static_cast<int32_t>(next);
}
constexpr int kIntBufferLen = 50;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

bool Equals(const char* s, std::string_view name) {
    return s != nullptr && std::string_view(s) == name;
}

void CopyValue(std::string_view v, char* out, int len) {
    const size_t n = std::min(v.size(), static_cast<size_t>(len) - 1);
    if (n > 0) std::memcpy(out, v.data(), n);
    out[n] = '\0';
}

// Converts by the rule of the signed long conversion with automatic base;
// this platform's long is 64-bit, so the 32-bit range is checked here.
int ConvertInt(const char* text, int* out) {
    errno = 0;
    const long v = std::strtol(text, nullptr, 0);
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN) {
        *out = v < 0 ? INT32_MIN : INT32_MAX;
        return ETC_INT_RANGE;
    }
    *out = static_cast<int>(v);
    return ETC_OK;
}

bool InitSlot(EtcSection* sec, std::string_view name) {
    char* dup = etc::DupView(name);
    char** keys = static_cast<char**>(std::calloc(kInitialKeys, sizeof(char*)));
    char** values = static_cast<char**>(std::calloc(kInitialKeys, sizeof(char*)));
    if (dup == nullptr || keys == nullptr || values == nullptr) {
        FreeFixStr(dup);
        std::free(keys);
        std::free(values);
        return false;
    }
    *sec = EtcSection{kInitialKeys, 0, dup, keys, values, nullptr};
    return true;
}

void ClearSlot(EtcSection* sec) {
    for (int32_t i = 0; i < sec->key_count; ++i) {
        FreeFixStr(sec->keys[i]);
        FreeFixStr(sec->values[i]);
    }
    std::free(sec->keys);
    std::free(sec->values);
    FreeFixStr(sec->name);
    etc::DropIndex(&sec->index);
    *sec = EtcSection{0, 0, nullptr, nullptr, nullptr, nullptr};
}

// Grows the section array to `limit` slots.
bool GrowSections(EtcFile* etc, int32_t limit) {
    if (limit <= 0) return false;
    void* grown = std::realloc(etc->sections, sizeof(EtcSection) * static_cast<size_t>(limit));
    if (grown == nullptr) return false;
    etc->sections = static_cast<EtcSection*>(grown);
    etc::MoveIndex(etc->index, grown);
    for (int32_t i = etc->section_count; i < limit; ++i)
        etc->sections[i] = EtcSection{0, 0, nullptr, nullptr, nullptr, nullptr};
    etc->section_limit = limit;
    return true;
}

bool GrowKeys(EtcSection* sec) {
    const int32_t limit = GrownLimit(std::max(sec->key_limit, sec->key_count), kKeyGrowth);
    if (limit == 0) return false;
    const size_t bytes = sizeof(char*) * static_cast<size_t>(limit);
    void* keys = std::realloc(sec->keys, bytes);
    if (keys != nullptr) {
        sec->keys = static_cast<char**>(keys);
        etc::MoveIndex(sec->index, keys);
    }
    void* values = keys ? std::realloc(sec->values, bytes) : nullptr;
    if (values != nullptr) sec->values = static_cast<char**>(values);
    if (keys == nullptr || values == nullptr) {
        std::printf("Out of Memory!\n");
        return false;
    }
    sec->key_limit = limit;
    return true;
}

// Appends a key without looking for an existing one (the loader keeps
// repeated keys; lookups take the first).
bool AppendKey(EtcSection* sec, std::string_view key, std::string_view value) {
    if (sec->key_count >= sec->key_limit && !GrowKeys(sec)) return false;
    char* k = etc::DupView(key);
    char* v = etc::DupView(value);
    if (k == nullptr || v == nullptr) {
        FreeFixStr(k);
        FreeFixStr(v);
        return false;
    }
    sec->keys[sec->key_count] = k;
    sec->values[sec->key_count] = v;
    ++sec->key_count;
    return true;
}

const char* KeyAt(const void* base, int32_t i) { return static_cast<char* const*>(base)[i]; }

const char* SectionNameAt(const void* base, int32_t i) { return static_cast<const EtcSection*>(base)[i].name; }

// Files what the section's writers appended; a section whose index cannot
// be had is scanned instead.
void IndexKeys(EtcSection* sec) { etc::IndexNames(&sec->index, sec->keys, sec->key_count, KeyAt); }

void IndexSections(EtcFile* etc) {
    etc::IndexNames(&etc->index, etc->sections, etc->section_count, SectionNameAt);
}

int FindKey(const EtcSection* sec, const char* key) {
    return etc::FindName(sec->index, sec->keys, sec->key_count, KeyAt, key);
}

int ReadKey(const EtcSection* sec, const char* key, char* value, int len) {
    const int i = FindKey(sec, key);
    if (i < 0) return ETC_NO_KEY;
    CopyValue(sec->values[i], value, len);
    return ETC_OK;
}

int SetKey(EtcSection* sec, const char* key, const char* value) {
    if (key == nullptr || value == nullptr) return ETC_NO_FILE;
    if (sec->key_limit == 0) return ETC_READ_ONLY;
    const int i = FindKey(sec, key);
    if (i < 0) {
        if (!AppendKey(sec, key, value)) return ETC_NO_FILE;
        IndexKeys(sec);
        return ETC_OK;
    }
    char* v = FixStrDup(value);
    if (v == nullptr) return ETC_NO_FILE;
    FreeFixStr(sec->values[i]);
    sec->values[i] = v;
    return ETC_OK;
}

EtcSection* FindLoaded(EtcFile* etc, const char* name) {
    const int32_t i = etc::FindName(etc->index, etc->sections, etc->section_count, SectionNameAt, name);
    return i < 0 ? nullptr : &etc->sections[i];
}

// The last removed slot in array order, or -1.
int32_t LastRemoved(const EtcFile* etc) {
    for (int32_t i = etc->section_count - 1; i >= 0; --i)
        if (etc->sections[i].name == nullptr) return i;
    return -1;
}

// A section of the loader: slots fill in order and the limit grows as soon
// as the count reaches it.
EtcSection* LoaderSection(EtcFile* etc, std::string_view name) {
    const int32_t index = etc->section_count;
    if (!InitSlot(&etc->sections[index], name)) return nullptr;
    ++etc->section_count;
    if (etc->section_count == etc->section_limit &&
        !GrowSections(etc, GrownLimit(etc->section_limit, kSectionGrowth))) {
        return nullptr;
    }
    return &etc->sections[index];  // the array may have moved
}

bool ParseInto(EtcFile* etc, std::string_view text) {
    etc::LineCursor cursor(text);
    std::string_view line, raw;
    EtcSection* sec = nullptr;  // key lines above the first header are dropped
    while (cursor.Next(line, raw)) {
        const etc::Line parsed = etc::ParseLine(line);
        if (parsed.kind == etc::LineKind::Header) {
            sec = LoaderSection(etc, parsed.name);
            if (sec == nullptr) return false;
        } else if (parsed.kind == etc::LineKind::Key && sec != nullptr) {
            if (!AppendKey(sec, parsed.name, parsed.value)) return false;
        }
    }
    // The indexes are built once the file is whole.
    for (int32_t i = 0; i < etc->section_count; ++i) IndexKeys(&etc->sections[i]);
    IndexSections(etc);
    return true;
}

EtcFile* NewEtcFile() {
    auto* etc = static_cast<EtcFile*>(std::calloc(1, sizeof(EtcFile)));
    if (etc == nullptr) return nullptr;
    if (!GrowSections(etc, kInitialSections)) {
        std::free(etc);
        return nullptr;
    }
    return etc;
}

}  // namespace

namespace etc {

char* DupView(std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX - 1)) return nullptr;
    char* s = FixStrAlloc(static_cast<int>(text.size()));
    if (s == nullptr || text.empty()) return s;
    std::memcpy(s, text.data(), text.size());
    s[text.size()] = '\0';
    return s;
}

EtcFile* LoadFromBuffer(std::string_view text) {
    EtcFile* etc = NewEtcFile();
    if (etc == nullptr) return nullptr;
    if (!ParseInto(etc, text)) {
        UnloadEtcFile(etc);
        return nullptr;
    }
    return etc;
}

}  // namespace etc

EtcFile* LoadEtcFile(const char* path) {
    if (path == nullptr) return NewEtcFile();
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return nullptr;
    struct stat st {};
    if (fstat(fileno(file.get()), &st) != 0 || st.st_size <= 0) return NewEtcFile();

    const size_t size = static_cast<size_t>(st.st_size);
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::calloc(size + 1, 1)));
    if (!buffer) return NewEtcFile();
    const size_t got = std::fread(buffer.get(), 1, size, file.get());
    // A file that cannot be read (a directory, an I/O error) is no empty
    // configuration.
    if (std::ferror(file.get())) return nullptr;
    return etc::LoadFromBuffer(std::string_view(buffer.get(), got));
}

int UnloadEtcFile(EtcFile* etc) {
    if (etc == nullptr) return ETC_NO_FILE;
    for (int32_t i = 0; i < etc->section_count; ++i) ClearSlot(&etc->sections[i]);
    etc::DropIndex(&etc->index);
    std::free(etc->sections);
    std::free(etc);
    return ETC_OK;
}

EtcSection* FindSectionInEtc(EtcFile* etc, const char* section, BOOL create) {
    if (etc == nullptr || section == nullptr) return nullptr;
    EtcSection* found = FindLoaded(etc, section);
    if (found != nullptr || !create) return found;
    // A read-only object gets no new section (NULL, never a code in place of
    // a pointer).
    if (etc->section_limit == 0) return nullptr;

    int32_t index = LastRemoved(etc);
    if (index < 0) {
        if (etc->section_count >= etc->section_limit &&
            !GrowSections(etc, GrownLimit(std::max(etc->section_limit, etc->section_count),
                                          kSectionGrowth))) {
            return nullptr;
        }
        index = etc->section_count;
    }
    if (!InitSlot(&etc->sections[index], section)) return nullptr;
    if (index == etc->section_count) ++etc->section_count;
    else etc::DropIndex(&etc->index);  // a name changed in place
    IndexSections(etc);
    return &etc->sections[index];
}

int GetValueFromEtc(EtcFile* etc, const char* section, const char* key, char* value, int len) {
    if (etc == nullptr || value == nullptr) return ETC_NO_FILE;
    if (section == nullptr) return ETC_NO_SECTION;
    if (len > 0) {
        EtcSection* sec = FindLoaded(etc, section);
        return sec == nullptr ? ETC_NO_SECTION : ReadKey(sec, key, value, len);
    }
    EtcSection* sec = FindLoaded(etc, section);
    if (sec == nullptr) {
        if (etc->section_limit == 0) return ETC_READ_ONLY;
        sec = FindSectionInEtc(etc, section, TRUE);
        if (sec == nullptr) return ETC_NO_FILE;
    }
    return SetKey(sec, key, value);
}

int GetIntValueFromEtc(EtcFile* etc, const char* section, const char* key, int* value) {
    if (value == nullptr) return ETC_NO_FILE;
    char text[kIntBufferLen];
    const int rc = GetValueFromEtc(etc, section, key, text, sizeof text);
    return rc != ETC_OK ? rc : ConvertInt(text, value);
}

int GetValueFromEtcSec(EtcSection* sec, const char* key, char* value, int len) {
    if (sec == nullptr) return ETC_NO_OBJECT;
    if (value == nullptr) return ETC_NO_FILE;
    return len > 0 ? ReadKey(sec, key, value, len) : SetKey(sec, key, value);
}

int GetIntValueFromEtcSec(EtcSection* sec, const char* key, int* value) {
    if (sec == nullptr) return ETC_NO_OBJECT;
    if (value == nullptr) return ETC_NO_FILE;
    char text[kIntBufferLen];
    const int rc = ReadKey(sec, key, text, sizeof text);
    return rc != ETC_OK ? rc : ConvertInt(text, value);
}

int SetValueToEtcSec(EtcSection* sec, const char* key, const char* value) {
    if (sec == nullptr) return ETC_NO_OBJECT;
    return SetKey(sec, key, value);
}

int RemoveSectionInEtc(EtcFile* etc, const char* section) {
    if (etc == nullptr) return ETC_NO_OBJECT;
    if (etc->section_limit == 0) return ETC_READ_ONLY;
    if (section == nullptr) return ETC_NO_SECTION;
    EtcSection* sec = FindLoaded(etc, section);
    if (sec == nullptr) return ETC_NO_SECTION;
    ClearSlot(sec);
    etc::DropIndex(&etc->index);  // a name gone from its place
    IndexSections(etc);
    return ETC_OK;
}

int GetValueFromEtcFile(const char* path, const char* section, const char* key, char* value,
                        int len) {
    if (path == nullptr) return ETC_NO_FILE;
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return ETC_NO_FILE;
    etc::StreamLines lines(file.get());
    std::string_view text;

    if (section != nullptr) {
        bool found = false;
        while (!found && lines.Next(text)) {
            const etc::Line line = etc::ParseLine(text);
            found = line.kind == etc::LineKind::Header && line.name == section;
        }
        if (!found) return ETC_NO_SECTION;
    }
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) return ETC_NO_KEY;
        if (line.kind != etc::LineKind::Key || !Equals(key, line.name)) continue;
        if (value != nullptr && len > 0) CopyValue(line.value, value, len);
        return ETC_OK;
    }
    return ETC_NO_KEY;
}

int GetIntValueFromEtcFile(const char* path, const char* section, const char* key, int* value) {
    if (value == nullptr) return ETC_NO_FILE;
    char text[kIntBufferLen];
    const int rc = GetValueFromEtcFile(path, section, key, text, sizeof text);
    return rc != ETC_OK ? rc : ConvertInt(text, value);
}
