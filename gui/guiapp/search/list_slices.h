// What the result lists that fill in slices share. A long result reaches the
// screen at once: the dialog opens with its first rows, and the rest follow
// in slices that the dialog posts to itself, each after what waits to be
// painted, so the list shows within a frame whatever its length and answers
// keys and clicks between slices.
//
// A list fills through a ListSlices: StartSlices adds the opening's rows
// and posts the dialog its message while rows remain; on that message
// NextSlice paints what waits and adds the next slice, and posts again.
// Each row is added by the list's own `add`, with the list frozen and its
// drawing held, so a slice's rows reach the screen once.
#pragma once

#include <functional>

#include "common.h"

struct ListSlices {
    HWND dialog = nullptr;  // the dialog that posts itself its slices
    int message = 0;        // posted to it for the next slice
    int perSlice = 1;       // rows of each slice after the opening's
    int count = 0;          // the rows to add: 1 .. count
    int next = 1;           // the number of the next row to add
    // Adds row `row` (from 1) to the list; it may add nothing (a result the
    // engine cannot read).
    std::function<void(HWND list, int row)> add;
    // Runs after each slice's rows, before the next slice is posted (a total
    // counted again, say); may be empty.
    std::function<void(HWND list)> afterRows;
};

// Paints every window of the dialog's thread that waits for it (the
// dialog's loop would take the posted slice first).
void PaintWhatWaits(HWND dialog);
// Rows remain to be added.
bool SlicesRemain(const ListSlices& slices);
// Adds the rows next .. last (at most count), then afterRows, then posts
// the next slice while rows remain.
void AddSliceRows(HWND list, ListSlices* slices, int last);
// The opening: the first `rows` rows at once, the rest posted in slices.
void StartSlices(HWND list, ListSlices* slices, int rows);
// On the dialog's message: what waits is painted, then the next slice.
void NextSlice(HWND list, ListSlices* slices);
