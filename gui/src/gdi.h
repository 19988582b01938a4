// Drawing family: block heaps, rectangles, clip regions, device contexts,
// drawing primitives, bitmaps, icons, cursors and fixed-point maths.
//
// Each section below belongs to one module; keep additions inside their own
// section.
#pragma once

#include <cstdint>

#include "common.h"

// ---------------------------------------------------------------------------
// Block data heaps
// ---------------------------------------------------------------------------

#include <pthread.h>

// A heap of fixed-size records: one block of slots allocated on first use,
// records beyond it from the general heap. Every slot is a header whose last
// 32-bit word is the slot's state, followed by the record; the header is
// padded so that records keep the platform's strictest alignment. The owner
// declares the heap statically and initialises it once.
struct BlockDataHeap {
    pthread_mutex_t lock;   // guards everything below
    uint32_t slotSize;      // header + record, rounded to the alignment
    uint32_t slotCount;     // slots in the block
    uint32_t freeHint;      // every slot below it is in use
    unsigned char* storage; // the block; NULL until the first allocation
};

// Slot states, in the word directly in front of each record.
enum : uint32_t {
    BDH_SLOT_FREE = 0,     // free slot of the block
    BDH_SLOT_SEPARATE = 1, // record from the general heap (block was full)
    BDH_SLOT_USED = 2,     // slot of the block in use
};

void InitBlockDataHeap(BlockDataHeap* heap, size_t recordSize, uint32_t slotCount);
// The address of a record, or NULL when memory runs out. A reused slot keeps
// its previous bytes: callers initialise every field they read.
void* BlockDataAlloc(BlockDataHeap* heap);
// Gives a record back; a record already free (or NULL) changes nothing.
void BlockDataFree(BlockDataHeap* heap, void* record);
// Destroys the lock and frees the block. Separate records still held are not
// released.
void DestroyBlockDataHeap(BlockDataHeap* heap);

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

// Each function keeps its own edge rule; callers rely on them as stated.

// TRUE when left == right or top == bottom (an inverted rectangle is not
// empty by this test).
BOOL IsRectEmpty(const Rect* rc);
BOOL EqualRect(const Rect* a, const Rect* b);
// Swaps left/right and top/bottom where they are inverted.
void NormalizeRect(Rect* rc);
// TRUE when a lies inside b (shared edges allowed).
BOOL IsCovered(const Rect* a, const Rect* b);
// Always writes the (possibly empty or inverted) overlap; TRUE only when it
// covers at least one pixel. dst may be a or b.
BOOL IntersectRect(Rect* dst, const Rect* a, const Rect* b);
// TRUE when the rectangles overlap or only share an edge or a corner.
BOOL DoesIntersect(const Rect* a, const Rect* b);
// Joins a and b when their union is itself a rectangle (same columns or same
// rows, overlapping or touching); FALSE and dst untouched otherwise.
BOOL UnionRect(Rect* dst, const Rect* a, const Rect* b);
// The smallest rectangle holding normalised copies of a and b; empty inputs
// count too. dst may be a or b.
void GetBoundRect(Rect* dst, const Rect* a, const Rect* b);
// Writes the pieces of src outside cut into dst[0..3]: top and bottom pieces
// full width, then left and right pieces between them. Returns their number.
int SubtractRect(Rect* dst, const Rect* src, const Rect* cut);

// ---------------------------------------------------------------------------
// Clip regions
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Fixed-point maths
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Line clipping and shape generators
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Bitmap record
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------
