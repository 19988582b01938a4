// The .ico reader: one image of a Windows icon file (from a file or a block of
// memory of known size) made into an icon in a DC's pixel format. Every field
// that locates or sizes something is checked against the bytes the file
// holds before anything is read or allocated. No state, no locks.
//
// The file: reserved (2), type 1 (2), number of images (2), then one 16-byte
// directory entry per image: width, height (1 each, multiples of 16), colour
// count (1: 0, 2 or 16), reserved (1), planes (2: 0 or 1), bits per pixel (2:
// at most 8), size of the image (4, not used), offset of the image (4). At
// the offset a 40-byte information header (planes 1; its bits per pixel, 1,
// 4 or 8, decide the layout), the colour table of 1 << bits entries (blue,
// green, red, reserved), the XOR image and the AND mask, rows bottom first.
#include <algorithm>

#include "gdi.h"
#include "icon_image.h"
#include "res_stream.h"

namespace {

constexpr uint16_t kTypeIcon = 1;
constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kInfoHeaderBytes = 40;

struct IconEntry {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitsPerPixel;
    uint32_t bytes, offset;
};

bool ReadEntry(ResourceStream& in, IconEntry* e) {
    return in.U8(&e->width) && in.U8(&e->height) && in.U8(&e->colours) &&
           in.U8(&e->reserved) && in.U16(&e->planes) && in.U16(&e->bitsPerPixel) &&
           in.U32(&e->bytes) && in.U32(&e->offset);
}

// A side of 0 stands for 256 in the format; this system draws no icon that
// large, and its images would otherwise come out empty.
bool EntryAccepted(const IconEntry& e) {
    return e.width != 0 && e.height != 0 && e.width % 16 == 0 && e.height % 16 == 0 &&
           (e.colours == 0 || e.colours == 2 || e.colours == 16) && e.planes <= 1 &&
           e.bitsPerPixel <= 8;
}

// The information header at the image; the depth it gives, or 0.
int ReadInfoHeader(ResourceStream& in) {
    uint32_t headerSize, width, height;
    uint16_t planes, bits;
    if (!in.U32(&headerSize) || !in.U32(&width) || !in.U32(&height) || !in.U16(&planes) ||
        !in.U16(&bits))
        return 0;
    if (planes != 1) return 0;
    // Only these depths have an image layout; the others would leave the
    // images unmade.
    if (bits != 1 && bits != 4 && bits != 8) return 0;
    // Compression, image size, resolutions and colour counts.
    if (!in.Skip(kInfoHeaderBytes - 16)) return 0;
    return bits;
}

bool ReadPalette(ResourceStream& in, int bits, RGBEntry* palette) {
    for (int i = 0; i < (1 << bits); ++i) {
        uint8_t bgrx[4];
        if (!in.Read(bgrx, 4)) return false;
        palette[i] = RGBEntry{bgrx[2], bgrx[1], bgrx[0], 0};
    }
    return true;
}

HICON ReadIcon(HDC hdc, ResourceStream& in, int index) {
    uint16_t reserved, type, count;
    if (!HDCToDC(hdc) || !in.ok() || !in.U16(&reserved) || !in.U16(&type) || !in.U16(&count)) return nullptr;
    if (type != kTypeIcon || count == 0) return nullptr;
    index = std::clamp(index, 0, count - 1);

    IconEntry entry;
    if (!in.Seek(kHeaderBytes + int64_t{kEntryBytes} * index) || !ReadEntry(in, &entry))
        return nullptr;
    if (!EntryAccepted(entry) || !in.Seek(entry.offset)) return nullptr;
    const int bits = ReadInfoHeader(in);
    RGBEntry palette[256] = {};
    if (bits == 0 || !ReadPalette(in, bits, palette)) return nullptr;

    const int w = entry.width, h = entry.height;
    const int64_t xorBytes = int64_t{XorRowBytes(w, bits)} * h;
    const int64_t andBytes = int64_t{AndRowBytes(w)} * h;
    if (xorBytes + andBytes > in.Remaining()) return nullptr;
    MallocPtr<uint8_t> data(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(xorBytes + andBytes))));
    if (!data || !in.Read(data.get(), xorBytes + andBytes)) return nullptr;
    return CreateIconEx(hdc, w, h, data.get() + xorBytes, data.get(), bits, palette);
}

}  // namespace

HICON LoadIconFromFile(HDC hdc, const char* fileName, int index) {
    ResourceStream in(fileName);
    return ReadIcon(hdc, in, index);
}

HICON LoadIconFromMem(HDC hdc, const void* mem, int size, int index) {
    if (!mem) return nullptr;
    ResourceStream in(mem, size);
    return ReadIcon(hdc, in, index);
}
