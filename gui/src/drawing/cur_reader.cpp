// The .cur reader: the first image of a Windows cursor file (from a file or a
// block of memory of known size) made into a cursor in the screen's pixel
// format. Every field that locates or sizes something is checked against the
// bytes the file holds before anything is read or allocated. No state, no
// locks.
//
// The file: reserved (2), type 2 (2), number of images (2, not used), then the
// first directory entry: width and height (1 each, both 32), colour count and
// reserved (2, not used), the hot spot x and y (2 each), the size of the
// image (4, not used) and its offset (4). At the offset: header size (4, not
// used), width and height (4 each, not used), planes (2: 1), bits per pixel
// (2: 1 or 4), compression (4, not used), the size of the image data (4, not
// used), 16 further header bytes and the colour table of 1 << bits entries
// (not used: 4-bit cursors show the default 16 colours). The image data hold
// the XOR image (rows of 4 or 16 bytes) followed by the 128-byte AND mask,
// rows bottom first.
//
// The image size field does not decide what is read: common tools write the
// XOR image's size alone there, or 0 (which the bitmap format allows). The
// sizes come from the cursor's width, height and depth, as the icon reader
// works them out, and are checked against the bytes the file holds.
#include "gdi.h"
#include "icon_image.h"
#include "res_stream.h"

namespace {

constexpr uint16_t kTypeCursor = 2;
// The mask: 32 rows of 4 bytes, the last bytes of the image data.
constexpr uint32_t kMaskBytes = AndRowBytes(CURSOR_SIZE) * CURSOR_SIZE;

struct CursorEntry {
    uint8_t width, height;
    uint16_t hotX, hotY;
    uint32_t offset;
};

bool ReadEntry(ResourceStream& in, CursorEntry* e) {
    uint16_t coloursAndReserved;
    uint32_t bytes;
    return in.U8(&e->width) && in.U8(&e->height) && in.U16(&coloursAndReserved) &&
           in.U16(&e->hotX) && in.U16(&e->hotY) && in.U32(&bytes) && in.U32(&e->offset);
}

// The header at the image, up to the image size: the depth, or false.
bool ReadInfoHeader(ResourceStream& in, int* bits) {
    uint32_t headerSize, width, height, compression, imageBytes;
    uint16_t planes, depth;
    if (!in.U32(&headerSize) || !in.U32(&width) || !in.U32(&height) || !in.U16(&planes) ||
        !in.U16(&depth) || !in.U32(&compression) || !in.U32(&imageBytes))
        return false;
    // Only these depths have an image layout; the others would leave the
    // boxes unmade.
    if (planes != 1 || (depth != 1 && depth != 4)) return false;
    *bits = depth;
    return true;
}

HCURSOR ReadCursor(ResourceStream& in) {
    uint16_t reserved, type, count;
    if (!in.ok() || !in.U16(&reserved) || !in.U16(&type) || !in.U16(&count)) return nullptr;
    CursorEntry entry;
    if (type != kTypeCursor || !ReadEntry(in, &entry)) return nullptr;
    if (entry.width != CURSOR_SIZE || entry.height != CURSOR_SIZE) return nullptr;

    int bits = 0;
    if (!in.Seek(entry.offset) || !ReadInfoHeader(in, &bits)) return nullptr;
    // Resolutions and colour counts, then the colour table.
    if (!in.Skip(16 + (int64_t{4} << bits))) return nullptr;
    // The XOR image and the mask after it must lie within the file.
    const uint32_t xorBytes = XorRowBytes(CURSOR_SIZE, bits) * CURSOR_SIZE;
    const uint32_t imageBytes = xorBytes + kMaskBytes;
    if (imageBytes > in.Remaining()) return nullptr;
    MallocPtr<uint8_t> data(static_cast<uint8_t*>(std::malloc(imageBytes)));
    if (!data || !in.Read(data.get(), imageBytes)) return nullptr;
    return CreateCursor(entry.hotX, entry.hotY, CURSOR_SIZE, CURSOR_SIZE,
                        data.get() + xorBytes, data.get(), bits);
}

}  // namespace

HCURSOR LoadCursorFromFile(const char* fileName) {
    ResourceStream in(fileName);
    return ReadCursor(in);
}

HCURSOR LoadCursorFromMem(const void* mem, int size) {
    if (!mem) return nullptr;
    ResourceStream in(mem, size);
    return ReadCursor(in);
}
