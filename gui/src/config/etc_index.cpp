// Hashed name lookup over a configuration object's arrays: open addressing
// with linear probing over a power-of-two table of positions, kept at most
// half full, and the hash of every position beside it so that a probe
// compares strings only when the hashes agree. Only the first of several
// equal names is filed, which makes the answer the first position.
#include "config/etc_index.h"

#include <cstdlib>
#include <cstring>

struct EtcNameIndex {
    const void* base;  // the array indexed
    int32_t count;     // positions filed: 0..count-1
    uint32_t mask;     // table size - 1
    int32_t* table;    // positions; -1 for an empty entry
    uint32_t* hashes;  // by position
    int32_t hashLimit;
};

namespace {

constexpr uint32_t kMinTable = 16;

int32_t Scan(const void* base, int32_t count, etc::NameAt nameAt, const char* name) {
    for (int32_t i = 0; i < count; ++i) {
        const char* s = nameAt(base, i);
        if (s != nullptr && std::strcmp(s, name) == 0) return i;
    }
    return -1;
}

// The position filed under an equal name (in *found, else -1) and the
// entry where the probe for hash h stopped.
uint32_t Probe(const EtcNameIndex& x, const void* base, etc::NameAt nameAt, uint32_t h, const char* name,
               int32_t* found) {
    uint32_t e = h & x.mask;
    for (int32_t p = x.table[e]; p >= 0; e = (e + 1) & x.mask, p = x.table[e]) {
        const char* s = x.hashes[p] == h ? nameAt(base, p) : nullptr;
        if (s != nullptr && std::strcmp(s, name) == 0) {
            *found = p;
            return e;
        }
    }
    *found = -1;
    return e;
}

// Files position p unless an earlier equal name is filed.
void File(EtcNameIndex* x, const void* base, etc::NameAt nameAt, int32_t p) {
    const char* s = nameAt(base, p);
    if (s == nullptr) return;
    int32_t found = -1;
    const uint32_t e = Probe(*x, base, nameAt, x->hashes[p], s, &found);
    if (found < 0) x->table[e] = p;
}

bool NewTable(EtcNameIndex* x, uint32_t size) {
    auto* table = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size));
    if (table == nullptr) return false;
    std::memset(table, 0xFF, sizeof(int32_t) * size);  // every entry -1
    std::free(x->table);
    x->table = table;
    x->mask = size - 1;
    return true;
}

// Files positions x->count..count-1.
bool Extend(EtcNameIndex* x, const void* base, int32_t count, etc::NameAt nameAt) {
    if (count > x->hashLimit) {
        const int32_t limit = count + count / 2 + 8;
        void* grown = std::realloc(x->hashes, sizeof(uint32_t) * static_cast<size_t>(limit));
        if (grown == nullptr) return false;
        x->hashes = static_cast<uint32_t*>(grown);
        x->hashLimit = limit;
    }
    for (int32_t p = x->count; p < count; ++p) {
        const char* s = nameAt(base, p);
        x->hashes[p] = s != nullptr ? etc::NameHash(s) : 0;
    }
    uint32_t size = x->table != nullptr ? x->mask + 1 : kMinTable;
    while (static_cast<uint64_t>(count) * 2 > size) size *= 2;
    int32_t from = x->count;
    if (x->table == nullptr || size != x->mask + 1) {
        if (!NewTable(x, size)) return false;
        from = 0;  // every position again, in order, into the new table
    }
    for (int32_t p = from; p < count; ++p) File(x, base, nameAt, p);
    x->count = count;
    return true;
}

}  // namespace

namespace etc {

uint32_t NameHash(const char* name) {
    uint32_t h = 2166136261u;
    for (const auto* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c) h = (h ^ *c) * 16777619u;
    return h;
}

bool IndexNames(EtcNameIndex** index, const void* base, int32_t count, NameAt nameAt) {
    EtcNameIndex* x = *index;
    if (x != nullptr && (x->base != base || x->count > count)) {
        DropIndex(index);
        x = nullptr;
    }
    if (x == nullptr) {
        x = static_cast<EtcNameIndex*>(std::calloc(1, sizeof(EtcNameIndex)));
        if (x == nullptr) return false;
        x->base = base;
        *index = x;
    }
    if (x->count < count && !Extend(x, base, count, nameAt)) {
        DropIndex(index);
        return false;
    }
    return true;
}

int32_t FindName(const EtcNameIndex* index, const void* base, int32_t count, NameAt nameAt, const char* name) {
    if (name == nullptr) return -1;
    if (index == nullptr || index->base != base || index->count != count || index->table == nullptr)
        return Scan(base, count, nameAt, name);
    int32_t found = -1;
    Probe(*index, base, nameAt, NameHash(name), name, &found);
    return found;
}

void MoveIndex(EtcNameIndex* index, const void* to) {
    if (index != nullptr) index->base = to;
}

void DropIndex(EtcNameIndex** index) {
    if (*index == nullptr) return;
    std::free((*index)->table);
    std::free((*index)->hashes);
    std::free(*index);
    *index = nullptr;
}

}  // namespace etc
