// Run-length encoding is not built yet: no surface is ever encoded, so
// ending an encoding only clears the flag and the blits of encoded
// surfaces are never installed. rle_surface.cpp replaces this file.
#include "graphics.h"
#include "graphics/blit.h"

int EncodeSurfaceRle(Surface*) {
    return -1;
}

void DecodeSurfaceRle(Surface* surface, int) {
    if (surface) surface->flags &= ~SURFACE_RLE_ACTIVE;
}

int BlitRleSurface(Surface*, SurfaceRect*, Surface*, SurfaceRect*) {
    return -1;
}

int BlitRleAlphaSurface(Surface*, SurfaceRect*, Surface*, SurfaceRect*) {
    return -1;
}
