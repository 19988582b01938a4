// The pending table of the alarm settings pages: the edits of every input
// or output the user left or copied to, written all at once on OK or Apply.
// Entries are taken in order from the first and freed only all together.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "text_helpers.h"

template <class Record, size_t N>
struct AlarmPendingTable {
    struct Entry {
        Record record;
        int inUse;
        int index;  // engine index
    };
    std::array<Entry, N> entries{};

    // The entry of an engine index; the search ends at the first free entry.
    Entry* Find(int index) {
        for (Entry& e : entries) {
            if (!e.inUse) return nullptr;
            if (e.index == index) return &e;
        }
        return nullptr;
    }
    // The first free entry, now in use for index; NULL when the table is full.
    Entry* Take(int index) {
        for (Entry& e : entries)
            if (!e.inUse) {
                e.inUse = 1;
                e.index = index;
                return &e;
            }
        return nullptr;
    }
    // Keeps record for index (its entry, or a new one; nothing when full).
    void Keep(int index, const Record& record) {
        Entry* e = Find(index);
        if (!e) e = Take(index);
        if (e) e->record = record;
    }
    // Copies edit to the input or output of index, which keeps its own name:
    // the name of its pending entry, or for a new entry the engine's name
    // (read into a scratch record: the copied settings stay). Nothing when
    // the table is full.
    void CopyKeepingName(int index, const Record& edit, int (*read)(int index, Record* record)) {
        if (Entry* e = Find(index)) {
            char name[sizeof edit.name];
            std::memcpy(name, e->record.name, sizeof name);
            e->record = edit;
            std::memcpy(e->record.name, name, sizeof name);
            return;
        }
        Entry* e = Take(index);
        if (!e) return;
        e->record = edit;
        Record scratch;
        std::memset(&scratch, 0, sizeof scratch);  // the engine may write nothing
        if (read(index, &scratch) == 0) {
            std::memset(e->record.name, 0, sizeof e->record.name);
            CopyFieldText(e->record.name, sizeof e->record.name, scratch.name, sizeof scratch.name);
        }
    }
    void Clear() { entries.fill(Entry{}); }
};
