// Heap allocation of the graphics layer: the records and buffers that its
// exported calls hand out and take back are plain malloc'd memory, so any
// caller can release them with the matching free call. Tests can make an
// allocation fail to check that no failure leaves anything half-made.
#pragma once

#include <cstddef>

void* GalMalloc(size_t size);
// Zeroed memory for count records of size bytes; null when count x size
// overflows.
void* GalCalloc(size_t count, size_t size);
// Null on failure, leaving block as it was.
void* GalRealloc(void* block, size_t size);
void GalFree(void* block);

// Zeroed memory for size bytes of pixels, released with free() as any
// block here (null when it cannot be had; no test hook). A buffer of a
// megabyte and more is aligned to the kernel's huge pages and asks for them:
// there its first write costs one page fault where 4 KB pages cost 512, and
// a start that fills frames and full-screen pictures spends much of its time
// in those faults.
void* PixelCalloc(size_t size);
// As PixelCalloc, not zeroed: for a caller that writes every byte of the
// block itself (a picture converted whole), where zeroing would touch the
// whole block once more.
void* PixelAlloc(size_t size);

// Zeroed memory for size bytes of pixels that no one has written: pages of
// their own straight from the kernel, which hands every page out zeroed,
// on huge pages where it has them. Nothing is written to zero them, and a
// page is faulted in only when it is first written: a frame then filled
// whole is written once, and one never drawn (the second output's until it
// is used) costs no page at all. Released with FreeZeroedPages and the
// same size, never with free(); null when it cannot be had.
void* ZeroedPages(size_t size);
void FreeZeroedPages(void* block, size_t size);

// The graphics layer's line for a failed allocation.
void GalReportOutOfMemory();

template <typename T>
T* GalNew() {
    return static_cast<T*>(GalCalloc(1, sizeof(T)));
}

// Test hook: after `successes` more allocations succeed, the next one fails
// (once). A negative value turns the hook off.
void GalFailAllocationAfter(int successes);
