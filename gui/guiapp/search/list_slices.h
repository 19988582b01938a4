// What the result lists that fill in slices share. A long result reaches the
// screen at once: the dialog opens with its first rows, and the rest follow
// in slices that the dialog posts to itself, each after what waits to be
// painted, so the list shows within a frame whatever its length and answers
// keys and clicks between slices.
#pragma once

#include "common.h"

// Paints every window of the dialog's thread that waits for it (the
// dialog's loop would take the posted slice first).
void PaintWhatWaits(HWND dialog);
