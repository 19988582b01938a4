// The program's heap, made ready before its start: the start fills some
// twenty megabytes in small blocks (the configuration files, the bitmaps,
// the fonts), and on 4 KB pages each first touch of a page is a page fault
// that costs about as much as the work on it.
#pragma once

// Grows the main heap by a reserve at once and asks the kernel to back it
// with its huge pages (one fault for 2 MB), keeps freed memory at the
// heap's top instead of giving it back to be faulted in again, and has
// every thread allocate from it (none gets a heap of its own). Where the
// heap cannot grow in place (no program break) or the kernel gives no huge
// pages, the heap works as before.
void PrepareStartHeap();
