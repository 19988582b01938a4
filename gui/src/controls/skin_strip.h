// A skin piece repeated along a row, each copy drawn over the one before
// (the middle of a skinned push button: the piece every two columns), put
// as one picture instead of one bitmap call a copy.
#pragma once

#include "gdi.h"

// Draws `count` copies of `piece` at its own size from (x, y), copy i at
// x + i * step, as FillBoxWithBitmap one after another would: where copies
// overlap, the last one that is not transparent (the colour key) there
// shows. FALSE, with nothing drawn, when it cannot be done in one (a piece
// with alpha or run-length encoded, a raster operation other than copy,
// columns no copy covers on a piece without a key, a row wider than 8192
// pixels): the caller then draws the copies one by one.
BOOL DrawSkinRepeat(HDC hdc, int x, int y, int count, int step, const Bitmap* piece);

// Drops the strips kept (control classes stop).
void FreeSkinStrips();
