// Palettes: copies and ranges of their colours, and the palette changes of a
// surface, logical (its format's palette) and physical (what its video
// device shows). No locks of its own; callers hold the drawing locks when
// the surface is shared.
#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "graphics/gal_memory.h"

// Holds palettes as records that own a separate colour array, and carries colour changes from a
// caller to a surface and its video device. Range copies and stores go through ClipRange first, so
// they may handle fewer colours than asked. A surface change enters at SetSurfacePalette, which
// picks the targets and trims the range, then updates the format's palette before the device. The
// device step keeps the device's own palette, where it has one, in line with what is sent to its
// SetColors.
const RGBEntry SysPixelColor[17] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {128, 128, 128, 0},
    {192, 192, 192, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
    {0, 0, 0, 0},
};

namespace {

// Clips [start, start + count) to the palette; false when nothing is left.
// A start beyond the palette used to index past its colours; it now selects
// nothing.
bool ClipRange(const Palette* palette, int* start, int* count) {
    if (!palette || !palette->colors || *count < 1) return false;
    if (*start < 0) *start = 0;
    // A start at the end is refused, so the subtraction below stays positive: with 256 colours,
    // start 250 and count 10 leave 6, while start 256 leaves nothing.
    if (*start >= palette->count) return false;
    *count = std::min(*count, palette->count - *start);
    return *count > 0;
}

}  // namespace

Palette* CreatePalette(const Palette* palette) {
    if (!palette) return nullptr;
    auto* copy = GalNew<Palette>();
    if (!copy) return nullptr;
    const int count = std::max(palette->count, 0);
    copy->colors = static_cast<RGBEntry*>(GalCalloc(static_cast<size_t>(count), sizeof(RGBEntry)));
    if (!copy->colors) {
        // The record is released too, so a failed copy leaves nothing for the caller to free.
        GalFree(copy);
        return nullptr;
    }
    copy->count = count;
    if (count > 0 && palette->colors)
        std::memcpy(copy->colors, palette->colors, static_cast<size_t>(count) * sizeof(RGBEntry));
    return copy;
}

void FreePalette(Palette* palette) {
    if (!palette) return;
    // The colours go first, because their pointer is read from the record.
    GalFree(palette->colors);
    GalFree(palette);
}

int CopyPaletteEntries(const Palette* palette, int start, int count, RGBEntry* colors) {
    if (!colors || !ClipRange(palette, &start, &count)) return 0;
    std::memcpy(colors, palette->colors + start, static_cast<size_t>(count) * sizeof(RGBEntry));
    return count;
}

int StorePaletteEntries(Palette* palette, int start, int count, const RGBEntry* colors) {
    if (!colors || !ClipRange(palette, &start, &count)) return 0;
    // memmove lets the source be another range of this same palette.
    std::memmove(palette->colors + start, colors, static_cast<size_t>(count) * sizeof(RGBEntry));
    return count;
}

int SetPaletteSize(Palette* palette, int count) {
    if (!palette || count < 1) return 0;
    auto* colors = static_cast<RGBEntry*>(
        GalRealloc(palette->colors, static_cast<size_t>(count) * sizeof(RGBEntry)));
    // On failure the palette's pointer and count are left untouched.
    if (!colors) return 0;
    // New entries are black rather than whatever the heap held.
    if (count > palette->count) {
        const int old = std::max(palette->count, 0);
        std::memset(colors + old, 0, static_cast<size_t>(count - old) * sizeof(RGBEntry));
    }
    palette->colors = colors;
    palette->count = count;
    return 1;
}

// The tables are three runs of 256 entries, red, green, then blue; the high byte of each 16-bit
// entry is the result, so 0x8000 gives 128. Each channel is read before it is written, so `in` and
// `out` may be the same array.
void ApplyGammaTables(const uint16_t* tables, const RGBEntry* in, RGBEntry* out, int count) {
    if (!tables || !in || !out) return;
    for (int i = 0; i < count; ++i) {
        out[i].r = static_cast<uint8_t>(tables[in[i].r] >> 8);
        out[i].g = static_cast<uint8_t>(tables[256 + in[i].g] >> 8);
        out[i].b = static_cast<uint8_t>(tables[512 + in[i].b] >> 8);
    }
}

int SetLogicalPaletteEntries(Surface* surface, const RGBEntry* colors, int first, int count) {
    Palette* palette = surface->format->palette;
    if (!colors || !ClipRange(palette, &first, &count)) return 0;
    // Colours edited in place need no copy, but the surface is still marked as changed.
    if (colors != palette->colors + first)
        std::memmove(palette->colors + first, colors,
                     static_cast<size_t>(count) * sizeof(RGBEntry));
    MarkSurfaceFormatChanged(surface);
    return 1;
}

int SetPhysicalPaletteEntries(Surface* surface, const RGBEntry* colors, int first, int count) {
    VideoDevice* device = surface->video;
    if (!device) return 0;
    int start = first, n = count;
    // A device without a palette of its own skips this copy and still receives the colours below.
    if (ClipRange(device->physicalPalette, &start, &n) && start == first)
        std::memmove(device->physicalPalette->colors + start, colors,
                     static_cast<size_t>(n) * sizeof(RGBEntry));
    return device->SetColors ? device->SetColors(device, first, count, colors) : 0;
}

int SetSurfacePalette(Surface* surface, int which, const RGBEntry* colors, int first, int count) {
    if (!g_videoDevice || !surface || !surface->format || !colors) return 0;
    if (!surface->video)
        which &= ~PALETTE_PHYSICAL;
    else if (!(surface->flags & MODE_HW_PALETTE))
        which |= PALETTE_LOGICAL | PALETTE_PHYSICAL;

    PixelFormat* format = surface->format;
    Palette* palette = format->palette;
    if (!palette || !palette->colors) return 0;
    // Caller indexes are checked against the palette itself, not only the
    // depth: a palette can be smaller than 2^depth after SetPaletteSize.
    const int size = std::min(1 << std::min<int>(format->bitsPerPixel, 8), palette->count);
    // With 8 bits and a palette cut to 100 colours, size is 100: first 90 and count 20 store 10
    // entries and return 0, as a trimmed request does not count as complete.
    if (first < 0 || first >= size || count < 1) return 0;
    int all = 1;
    if (count > size - first) {
        count = size - first;
        all = 0;
    }

    if (which & PALETTE_LOGICAL) SetLogicalPaletteEntries(surface, colors, first, count);
    if (which & PALETTE_PHYSICAL) {
        VideoDevice* device = surface->video;
        // A device palette is needed only once the two sets of colours part; it starts as a copy
        // of the logical one, so entries outside the changed range still match.
        if (!device->physicalPalette && !(which & PALETTE_LOGICAL))
            device->physicalPalette = CreatePalette(palette);
        if (!SetPhysicalPaletteEntries(surface, colors, first, count)) all = 0;
    }
    format->colorCube = 0;
    return all;
}

int SetSurfaceColors(Surface* surface, const RGBEntry* colors, int first, int count) {
    return SetSurfacePalette(surface, PALETTE_LOGICAL | PALETTE_PHYSICAL, colors, first, count);
}
