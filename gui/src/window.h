// Windows family: windows, messages, dialogs, menus, input and the start and
// stop of the window system.
#pragma once

#include "common.h"

// Writes the width and height of an output into size[0] and size[1];
// returns 3.
int GetScreenExtentEx(int dispId, int* size);

// Aligns a dirty rectangle of an output for the engine (x to a multiple of
// align, y and height to even) and clips it to the output's screen. Returns 1
// when the result is not empty.
int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align);

// ---- Fixed-size strings ----------------------------------------------------
// Short strings come from one block of power-of-two slots (4 to 2048 bytes);
// longer ones, or those whose slot size has no free slot, from the general
// heap, as do all strings before InitFixStr. Any thread may allocate and
// free them.

// A buffer for `length` characters and the terminator, content undefined;
// the shared empty string for 0; NULL for a negative length or no memory.
char* FixStrAlloc(int length);
// A fixed-size copy of `str`; NULL for NULL or no memory.
char* FixStrDup(const char* str);
// Gives a string back. NULL and any string whose first byte is 0 (the shared
// empty string among them) are left alone.
void FreeFixStr(char* str);
// Allocates the block; TRUE, or FALSE when there is no memory for it.
BOOL InitFixStr();
// Frees the block; strings taken from it must not be used afterwards.
void TermFixStr();
