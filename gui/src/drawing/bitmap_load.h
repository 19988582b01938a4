// What the bitmap loaders share with the image painters: a Bitmap set up in
// a DC's format for a MyBitmap (all rows, or one), with its colour key,
// alpha and per-pixel alpha format.
#pragma once

#include "gdi.h"
#include "graphics.h"

// Sets up bitmap for the picture in the DC's format: bits for all rows
// (whole) or for one row, zeroed; the colour key (on palettized pictures a
// key colour that no other entry of the palette maps to, written into the
// key entry of `palette`), the alpha value and, for 32-bit pictures with
// per-pixel alpha, the alpha format. 0, or ERR_BMP_MEM (nothing left held)
// when memory runs out or the rows would not fit 32-bit offsets.
int InitBitmapFromMyBitmap(DeviceContext* dc, Bitmap* bitmap, const MyBitmap* picture,
                           RGBEntry* palette, bool whole);
// For a keyed picture of 2 to 8 bits whose key entry's pixel value another
// entry shares: a colour whose pixel value no entry has, tried from a
// generator of the call's own (the same picture always gets the same
// colour). false when the key is already unique or no colour was found.
bool MakeUniqueKeyColor(const PixelFormat* format, const MyBitmap* picture,
                        const RGBEntry* palette, RGBEntry* found);
// Frees the bits and an owned alpha format; bits become NULL.
void ReleaseBitmap(Bitmap* bitmap);
