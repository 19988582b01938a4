// The .ico and .cur writers and the picture type they write from. Every
// multi-byte field is little-endian; every image is a 40-byte information
// header, a colour table of 1 << bits entries (blue, green, red, 0), the XOR
// image and the AND mask, both bottom row first in rows padded to 4 bytes.
#include "icon_files.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace iconart {

namespace {

// Turns pictures held as colours plus a coverage flag per pixel into complete icon or cursor files
// in memory, and writes the program's resource files to disk. A picture is checked first, then
// reduced to a palette with one index per pixel, and only then laid out as bytes, so a picture
// that cannot be stored raises FormatError before any output exists. Icons build their palette
// from the picture, while cursors match against a fixed one. Sizes and offsets in the directory
// are computed ahead of the image data, so the size functions and the image writer must agree byte
// for byte.
constexpr int kIcoHeaderBytes = 6;
constexpr int kDirEntryBytes = 16;
constexpr int kInfoHeaderBytes = 40;
constexpr int kCursorSize = 32;
constexpr std::uint16_t kTypeIcon = 1;
constexpr std::uint16_t kTypeCursor = 2;

class ByteWriter {
public:
    // Keeps the low 8 bits only; wider values go through U16 or U32, which send the low part
    // first, so 0x12345678 comes out as 78 56 34 12.
    void U8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Moves the buffer out, so it must be the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// Row sizes as the readers compute them from the width.
int XorRowBytes(int w, int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return ((w >> 3) + 3) & ~3;
    case 4:
        return ((w >> 1) + 3) & ~3;
    default:
        return (w + 3) & ~3;
    }
}

int AndRowBytes(int w) { return ((w >> 3) + 3) & ~3; }

int ImageDataBytes(const Picture& p, int bitsPerPixel) {
    return (XorRowBytes(p.w, bitsPerPixel) + AndRowBytes(p.w)) * p.h;
}

// Goes into the directory as the image's length. For 32 x 32 at 4 bits: 40 header bytes, 64 of
// colour table and (16 + 4) * 32 = 640 of pixels, 744 in all.
int ImageBytes(const Picture& p, int bitsPerPixel) {
    return kInfoHeaderBytes + 4 * (1 << bitsPerPixel) + ImageDataBytes(p, bitsPerPixel);
}

// A picture as palette indices; uncovered pixels take index 0, which is
// black in every table we write, so they leave the screen untouched.
struct Indexed {
    std::vector<Rgb> palette;  // 1 << bits entries
    std::vector<std::uint8_t> index;
};

std::string Where(const Picture& p, int x, int y) {
    return std::to_string(p.w) + " x " + std::to_string(p.h) + " picture at (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}

// The icon's own table: black, then the picture's colours in the order they
// first appear from the top row down.
Indexed IndexWithOwnPalette(const Picture& p, int bitsPerPixel) {
    const size_t room = size_t{1} << bitsPerPixel;
    Indexed out{{Rgb{}}, std::vector<std::uint8_t>(p.colour.size(), 0)};
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (!p.Covered(x, y)) continue;
            const Rgb c = p.At(x, y);
            auto it = std::find(out.palette.begin(), out.palette.end(), c);
            if (it == out.palette.end()) {
                if (out.palette.size() == room)
                    throw FormatError("more than " + std::to_string(room) + " colours in the " + Where(p, x, y));
                // Inserting may move the vector's storage, so the iterator is taken anew from
                // insert before the index is computed from it.
                it = out.palette.insert(out.palette.end(), c);
            }
            out.index[static_cast<size_t>(y * p.w + x)] = static_cast<std::uint8_t>(it - out.palette.begin());
        }
    }
    // Fills the unused entries, because the size computation counts a full table whatever number
    // of colours the picture uses.
    out.palette.resize(room);
    return out;
}

// A cursor's colours come from a fixed table: black and white at 1 bit, the
// default 16 colours at 4 bits.
Indexed IndexWithFixedPalette(const Picture& p, std::span<const Rgb> palette) {
    Indexed out{{palette.begin(), palette.end()}, std::vector<std::uint8_t>(p.colour.size(), 0)};
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (!p.Covered(x, y)) continue;
            const auto it = std::find(palette.begin(), palette.end(), p.At(x, y));
            if (it == palette.end())
                throw FormatError("a colour outside the cursor's " + std::to_string(palette.size()) +
                                  " colours in the " + Where(p, x, y));
            out.index[static_cast<size_t>(y * p.w + x)] = static_cast<std::uint8_t>(it - palette.begin());
        }
    }
    return out;
}

// Expects pic to be made from the same picture at the same depth; its palette length decides how
// many table bytes are written.
void PutImage(ByteWriter& out, const Picture& p, int bitsPerPixel, const Indexed& pic) {
    out.U32(kInfoHeaderBytes);
    out.U32(static_cast<std::uint32_t>(p.w));
    out.U32(static_cast<std::uint32_t>(2 * p.h));  // the XOR image and the AND mask
    out.U16(1);                                    // planes
    out.U16(static_cast<unsigned>(bitsPerPixel));
    out.U32(0);  // no compression
    out.U32(static_cast<std::uint32_t>(ImageDataBytes(p, bitsPerPixel)));
    for (int i = 0; i < 4; ++i) out.U32(0);  // resolutions, colours used and important
    for (const Rgb& c : pic.palette) {
        out.U8(c.b);
        out.U8(c.g);
        out.U8(c.r);
        out.U8(0);
    }
    const int xorRow = XorRowBytes(p.w, bitsPerPixel);
    for (int y = p.h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<size_t>(xorRow), 0);
        for (int x = 0; x < p.w; ++x) {
            const int bit = x * bitsPerPixel;
            const unsigned v = pic.index[static_cast<size_t>(y * p.w + x)];
            // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 2 gives bit 8,
            // so byte 1 shifted by 4, and x = 3 gives bit 12, so the same byte shifted by 0.
            row[static_cast<size_t>(bit >> 3)] |= static_cast<std::uint8_t>(v << (8 - bitsPerPixel - (bit & 7)));
        }
        for (std::uint8_t b : row) out.U8(b);
    }
    const int andRow = AndRowBytes(p.w);
    // A set mask bit keeps the screen pixel, and the XOR image then adds index 0, black, which
    // changes nothing. Padding bits stay 0.
    for (int y = p.h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<size_t>(andRow), 0);
        for (int x = 0; x < p.w; ++x)
            if (!p.Covered(x, y)) row[static_cast<size_t>(x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        for (std::uint8_t b : row) out.U8(b);
    }
}

// Must run before indexing, since the depth sizes the palette and 8 bits is the most that a
// one-byte index can hold.
void CheckIconImage(const IconImage& image) {
    const Picture& p = *image.picture;
    const int bits = image.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8)
        throw FormatError("an icon image of " + std::to_string(bits) + " bits per pixel");
    // The directory holds a size in one byte, and the readers take only
    // multiples of 16.
    auto fits = [](int n) { return n >= 16 && n <= 240 && n % 16 == 0; };
    if (!fits(p.w) || !fits(p.h))
        throw FormatError("an icon image of " + std::to_string(p.w) + " x " + std::to_string(p.h) + " pixels");
}

}  // namespace

// The order matters: a colour's position is the index stored in the pixels, so white is 15, and
// black must stay first for uncovered pixels.
const Rgb kDefaultPalette16[16] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

Picture::Picture(int width, int height)
    : w(width), h(height), colour(static_cast<size_t>(width * height)), covered(static_cast<size_t>(width * height)) {}

// Points outside the picture count as uncovered, so callers may ask about any coordinates.
bool Picture::Covered(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && covered[static_cast<size_t>(y * w + x)] != 0;
}

// Does no range check; the indexing functions call Covered first.
Rgb Picture::At(int x, int y) const { return colour[static_cast<size_t>(y * w + x)]; }

// Points outside are ignored, so a shape may run over the edge. Setting black still marks the
// pixel as covered, which makes it opaque.
void Picture::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    colour[static_cast<size_t>(y * w + x)] = c;
    covered[static_cast<size_t>(y * w + x)] = 1;
}

std::vector<std::uint8_t> WriteIco(std::span<const IconImage> images) {
    if (images.empty() || images.size() > 0xFFFF) throw FormatError("an icon file needs 1 to 65535 images");
    std::vector<Indexed> indexed;
    for (const IconImage& image : images) {
        CheckIconImage(image);
        indexed.push_back(IndexWithOwnPalette(*image.picture, image.bitsPerPixel));
    }
    ByteWriter out;
    out.U16(0);
    out.U16(kTypeIcon);
    out.U16(static_cast<unsigned>(images.size()));
    // Image data starts after the whole directory. With two 32 x 32 images at 4 bits, the first
    // lies at 6 + 2 * 16 = 38 and the second at 38 + 744 = 782.
    std::uint32_t offset = kIcoHeaderBytes + kDirEntryBytes * static_cast<std::uint32_t>(images.size());
    for (const IconImage& image : images) {
        const Picture& p = *image.picture;
        const auto bytes = static_cast<std::uint32_t>(ImageBytes(p, image.bitsPerPixel));
        out.U8(static_cast<unsigned>(p.w));
        out.U8(static_cast<unsigned>(p.h));
        out.U8(image.bitsPerPixel < 8 ? 1u << image.bitsPerPixel : 0u);  // colour count; 0 is 256
        out.U8(0);
        out.U16(1);  // planes
        out.U16(static_cast<unsigned>(image.bitsPerPixel));
        out.U32(bytes);
        out.U32(offset);
        offset += bytes;
    }
    // Images follow in directory order, as the offsets above assume.
    for (size_t i = 0; i < images.size(); ++i)
        PutImage(out, *images[i].picture, images[i].bitsPerPixel, indexed[i]);
    return out.Take();
}

std::vector<std::uint8_t> WriteCur(const Picture& p, int hotX, int hotY, int bitsPerPixel) {
    if (p.w != kCursorSize || p.h != kCursorSize)
        throw FormatError("a cursor of " + std::to_string(p.w) + " x " + std::to_string(p.h) + " pixels");
    if (hotX < 0 || hotY < 0 || hotX >= kCursorSize || hotY >= kCursorSize)
        throw FormatError("a hot spot outside the cursor");
    static const Rgb kMono[2] = {{0, 0, 0}, {255, 255, 255}};
    Indexed indexed;
    if (bitsPerPixel == 1)
        indexed = IndexWithFixedPalette(p, kMono);
    else if (bitsPerPixel == 4)
        indexed = IndexWithFixedPalette(p, kDefaultPalette16);
    else
        throw FormatError("a cursor of " + std::to_string(bitsPerPixel) + " bits per pixel");

    ByteWriter out;
    out.U16(0);
    out.U16(kTypeCursor);
    out.U16(1);
    out.U8(kCursorSize);
    out.U8(kCursorSize);
    out.U8(1u << bitsPerPixel);  // colour count
    out.U8(0);
    // A cursor's entry holds the hot spot in the two fields where an icon's holds planes and bits
    // per pixel.
    out.U16(static_cast<unsigned>(hotX));
    out.U16(static_cast<unsigned>(hotY));
    out.U32(static_cast<std::uint32_t>(ImageBytes(p, bitsPerPixel)));
    out.U32(kIcoHeaderBytes + kDirEntryBytes);
    PutImage(out, p, bitsPerPixel, indexed);
    return out.Take();
}

// Each file is written under a temporary name in its target folder and then renamed over the
// target, so a reader never finds a partly written one. An exception stops the loop, and files
// already renamed stay.
void WriteResourceFiles(const std::filesystem::path& resDir) {
    for (const ResourceFile& file : BuildResourceFiles()) {
        const std::filesystem::path target = resDir / file.path;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::path temp = target;
        temp += ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
            // Closing flushes buffered bytes and can fail itself, so the stream is tested only
            // afterwards.
            out.close();
            if (!out) throw std::runtime_error("cannot write " + temp.string());
        }
        std::filesystem::rename(temp, target);
    }
}

}  // namespace iconart
