// The glyphs the text output keeps after their first drawing, in the form
// the drawing needs (driver answer and index mask, see text_render.h), under
// their logical font, device font, character and the DC's choices.
//
// An open-addressing table (linear probing, removal by shifting back) finds
// a glyph's record; records live in an array of fixed size, so a glyph
// handed out stays where it is. The masks count against a byte budget: when
// a new glyph would pass it, or every record is taken, records are evicted
// in clock order (a glyph used since the hand last passed gets another
// round), never one that the current batch has used.
//
// Everything here is under g_textOutLock.
#include <new>
#include <vector>

#include "process_end.h"
#include "text_render.h"

namespace {

constexpr uint32_t kSlots = 8192;  // a power of two
constexpr uint32_t kRecords = kSlots / 2;
constexpr uint32_t kFree = UINT32_MAX;
constexpr size_t kDefaultBudget = size_t{2} << 20;
// What a record costs besides its mask: the table slots and the record.
constexpr size_t kRecordBytes = sizeof(KeptGlyph) + 2 * sizeof(uint32_t) + 32;

struct Record {
    GlyphKey key{};
    KeptGlyph glyph;
    size_t bytes = 0;
    uint32_t batch = 0;  // the batch that last used it
    bool used = false;   // since the clock hand last passed
    bool live = false;
};

struct GlyphCache {
    std::vector<uint32_t> slots;  // record index, or kFree
    std::vector<Record> records;
    std::vector<uint32_t> spare;  // free record indices
    size_t bytes = 0;
    size_t budget = kDefaultBudget;
    uint32_t hand = 0;
    uint32_t batch = 1;
    uint32_t epoch = 0;

    bool Ready() {
        if (!slots.empty()) return true;
        try {
            slots.assign(kSlots, kFree);
            records.resize(kRecords);
            spare.reserve(kRecords);
            for (uint32_t i = kRecords; i-- > 0;) spare.push_back(i);
        } catch (const std::bad_alloc&) {
            slots.clear();
            records.clear();
            spare.clear();
            return false;
        }
        return true;
    }
};

GlyphCache& g_cache = NeverDestroyed<GlyphCache>();

uint32_t SlotOf(const GlyphKey& k) {
    uint64_t h = reinterpret_cast<uintptr_t>(k.lf) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(k.df) + (h >> 29);
    h ^= (uint64_t{k.code} << 16 | uint64_t{k.len} << 8 | k.variant) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    return static_cast<uint32_t>(h) & (kSlots - 1);
}

uint32_t Next(uint32_t slot) { return (slot + 1) & (kSlots - 1); }

// The slot holding the key's record, or the free slot where it would go.
uint32_t Probe(const GlyphKey& key) {
    uint32_t slot = SlotOf(key);
    while (g_cache.slots[slot] != kFree && !(g_cache.records[g_cache.slots[slot]].key == key))
        slot = Next(slot);
    return slot;
}

// Empties a slot and shifts back the records behind it whose home lies at
// or before it, so that every probe still reaches its record.
void RemoveSlot(uint32_t hole) {
    g_cache.slots[hole] = kFree;
    for (uint32_t slot = Next(hole); g_cache.slots[slot] != kFree; slot = Next(slot)) {
        const uint32_t home = SlotOf(g_cache.records[g_cache.slots[slot]].key);
        // The record may move back when its home is not within (hole, slot].
        const bool between = hole <= slot ? (home > hole && home <= slot)
                                          : (home > hole || home <= slot);
        if (between) continue;
        g_cache.slots[hole] = g_cache.slots[slot];
        g_cache.slots[slot] = kFree;
        hole = slot;
    }
}

void Evict(uint32_t index) {
    Record& r = g_cache.records[index];
    RemoveSlot(Probe(r.key));
    g_cache.bytes -= r.bytes;
    r.glyph = KeptGlyph{};
    r.live = false;
    ++g_cache.epoch;
    g_cache.spare.push_back(index);
}

// One record evicted in clock order; false when every live record belongs
// to the current batch.
bool EvictOne() {
    for (uint32_t step = 0; step < 2 * kRecords; ++step) {
        const uint32_t i = g_cache.hand;
        g_cache.hand = (g_cache.hand + 1) % kRecords;
        Record& r = g_cache.records[i];
        if (!r.live || r.batch == g_cache.batch) continue;
        if (r.used) {
            r.used = false;
            continue;
        }
        Evict(i);
        return true;
    }
    return false;
}

size_t CostOf(const KeptGlyph& g) { return g.storage.size() * sizeof(uint32_t) + kRecordBytes; }

}  // namespace

const KeptGlyph* FindKeptGlyph(const GlyphKey& key) {
    if (g_cache.slots.empty()) return nullptr;
    const uint32_t index = g_cache.slots[Probe(key)];
    if (index == kFree) return nullptr;
    Record& r = g_cache.records[index];
    r.used = true;
    r.batch = g_cache.batch;
    return &r.glyph;
}

const KeptGlyph* KeepGlyph(const GlyphKey& key, KeptGlyph* built, KeepResult* result) {
    const size_t cost = CostOf(*built);
    // One large glyph must not take the room of many small ones.
    if (!g_cache.Ready() || cost > g_cache.budget / 8) {
        *result = KeepResult::Refused;
        return nullptr;
    }
    while (g_cache.bytes + cost > g_cache.budget || g_cache.spare.empty()) {
        if (!EvictOne()) {
            *result = KeepResult::Pinned;
            return nullptr;
        }
    }
    const uint32_t index = g_cache.spare.back();
    g_cache.spare.pop_back();
    Record& r = g_cache.records[index];
    r.key = key;
    r.glyph = std::move(*built);
    r.glyph.record = index;
    r.bytes = cost;
    r.batch = g_cache.batch;
    r.used = true;
    r.live = true;
    g_cache.slots[Probe(key)] = index;
    g_cache.bytes += cost;
    *result = KeepResult::Kept;
    return &r.glyph;
}

void StartGlyphBatch() { ++g_cache.batch; }

uint32_t GlyphCacheEpoch() { return g_cache.epoch; }

void TouchKeptGlyph(const KeptGlyph* glyph) {
    Record& r = g_cache.records[glyph->record];
    r.used = true;
    r.batch = g_cache.batch;
}

void FlushGlyphCache(bool release) {
    pthread_mutex_lock(&g_textOutLock);
    if (release) {
        const size_t budget = g_cache.budget;
        const uint32_t epoch = g_cache.epoch + 1;
        g_cache = GlyphCache{};
        g_cache.budget = budget;
        g_cache.epoch = epoch;
    } else if (!g_cache.slots.empty()) {
        for (uint32_t i = 0; i < kRecords; ++i)
            if (g_cache.records[i].live) Evict(i);
    }
    pthread_mutex_unlock(&g_textOutLock);
}

void SetGlyphCacheBudget(size_t bytes) {
    pthread_mutex_lock(&g_textOutLock);
    g_cache.budget = bytes;
    StartGlyphBatch();
    while (g_cache.bytes > g_cache.budget && EvictOne()) {
    }
    pthread_mutex_unlock(&g_textOutLock);
}

size_t GetGlyphCacheBytes() {
    pthread_mutex_lock(&g_textOutLock);
    const size_t bytes = g_cache.bytes;
    pthread_mutex_unlock(&g_textOutLock);
    return bytes;
}
