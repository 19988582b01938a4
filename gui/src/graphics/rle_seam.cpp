// Run-length encoding is not built yet: no surface is ever encoded, so
// ending an encoding only clears the flag. rle_surface.cpp replaces this
// file.
#include "graphics.h"

int EncodeSurfaceRle(Surface*) {
    return -1;
}

void DecodeSurfaceRle(Surface* surface, int) {
    if (surface) surface->flags &= ~SURFACE_RLE_ACTIVE;
}
