// Writers of small .ico and .cur files for the icon and cursor tests and the
// seeds of their fuzz targets: pictures given as palette indices and a
// keep-beneath mask per pixel, written the way Windows lays the files out,
// with every header field open to a test that needs it wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common.h"

namespace iconfix {

// One image: indices and mask top row first; mask 1 keeps what lies beneath.
struct Picture {
    int w = 16;
    int h = 16;
    int bits = 8;                  // the layout of the XOR rows: 1, 4 or 8
    std::vector<RGBEntry> palette; // 1 << bits entries; grey ramp when empty
    std::vector<uint8_t> index;    // w x h; all 0 when empty
    std::vector<uint8_t> mask;     // w x h; all 0 (opaque) when empty

    // What the headers say; -1: what the picture is.
    int entryW = -1, entryH = -1, colours = -1, entryPlanes = 1, entryBits = -1;
    int headerPlanes = 1, headerBits = -1;
    int64_t imageBytes = -1;  // .cur: the image size field

    uint8_t IndexAt(int x, int y) const { return index.empty() ? 0 : index[y * w + x]; }
    bool Keeps(int x, int y) const { return !mask.empty() && mask[y * w + x]; }
    RGBEntry Colour(uint8_t i) const {
        if (!palette.empty()) return palette[i];
        const uint8_t v = static_cast<uint8_t>(bits == 8 ? i : i * 255 / ((1 << bits) - 1));
        return RGBEntry{v, v, v, 0};
    }
};

// A picture of w x h whose index is (x + 3 y) % (1 << bits) and whose mask
// keeps the beneath on the pixels where (x + y) % 5 == 0, with index 0 (black)
// there.
inline Picture Pattern(int w, int h, int bits) {
    Picture p;
    p.w = w;
    p.h = h;
    p.bits = bits;
    const int n = 1 << bits;
    // Index 0 is black, as icon files have it: the XOR value of a kept pixel.
    p.palette.push_back(RGBEntry{0, 0, 0, 0});
    for (int i = 1; i < n; ++i)
        p.palette.push_back(RGBEntry{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11),
                                     static_cast<uint8_t>(i * 7 + 5), 0});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool keep = (x + y) % 5 == 0;
            p.mask.push_back(keep ? 1 : 0);
            p.index.push_back(keep ? 0 : static_cast<uint8_t>((x + 3 * y) % n));
        }
    }
    return p;
}

class Bytes {
public:
    void U8(unsigned v) { s_.push_back(static_cast<char>(v & 0xFF)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Append(const std::string& more) { s_ += more; }
    std::string& str() { return s_; }

private:
    std::string s_;
};

// Row sizes by the readers' rule (any depth but 1 and 4 takes a byte a pixel).
inline int XorRow(int w, int bits) {
    return bits == 1 ? ((w >> 3) + 3) & ~3 : bits == 4 ? ((w >> 1) + 3) & ~3 : (w + 3) & ~3;
}
inline int AndRow(int w) { return ((w >> 3) + 3) & ~3; }

inline int HeaderBits(const Picture& p) { return p.headerBits >= 0 ? p.headerBits : p.bits; }

// The XOR image and the AND mask, rows bottom first.
inline std::string ImageData(const Picture& p) {
    const int bits = HeaderBits(p);
    const int xorRow = XorRow(p.w, bits), andRow = AndRow(p.w);
    std::string xorData(static_cast<size_t>(xorRow) * p.h, '\0');
    std::string andData(static_cast<size_t>(andRow) * p.h, '\0');
    const int cell = (bits == 1 || bits == 4) ? bits : 8;
    for (int y = 0; y < p.h; ++y) {
        const size_t row = static_cast<size_t>(p.h - 1 - y);
        for (int x = 0; x < p.w; ++x) {
            const int bit = x * cell;
            auto& b = xorData[row * xorRow + bit / 8];
            b = static_cast<char>(b | (p.IndexAt(x, y) << (8 - cell - bit % 8)));
            if (p.Keeps(x, y)) {
                auto& m = andData[row * andRow + x / 8];
                m = static_cast<char>(m | (0x80 >> (x % 8)));
            }
        }
    }
    return xorData + andData;
}

// The 40-byte information header and the colour table.
inline std::string InfoHeader(const Picture& p, uint32_t imageBytes) {
    Bytes b;
    const int bits = HeaderBits(p);
    b.U32(40);
    b.U32(static_cast<uint32_t>(p.w));
    b.U32(static_cast<uint32_t>(2 * p.h));
    b.U16(static_cast<unsigned>(p.headerPlanes));
    b.U16(static_cast<unsigned>(bits));
    b.U32(0);
    b.U32(imageBytes);
    for (int i = 0; i < 4; ++i) b.U32(0);
    const int entries = bits <= 8 ? 1 << bits : 0;
    for (int i = 0; i < entries; ++i) {
        const RGBEntry c = i < (1 << p.bits) ? p.Colour(static_cast<uint8_t>(i)) : RGBEntry{};
        b.U8(c.b);
        b.U8(c.g);
        b.U8(c.r);
        b.U8(0);
    }
    return b.str();
}

inline std::string IcoFile(const std::vector<Picture>& images, unsigned type = 1) {
    Bytes b;
    b.U16(0);
    b.U16(type);
    b.U16(static_cast<unsigned>(images.size()));
    std::vector<std::string> blobs;
    for (const Picture& p : images) {
        const std::string data = ImageData(p);
        blobs.push_back(InfoHeader(p, static_cast<uint32_t>(data.size())) + data);
    }
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Picture& p = images[i];
        const int bits = p.entryBits >= 0 ? p.entryBits : p.bits;
        b.U8(static_cast<unsigned>(p.entryW >= 0 ? p.entryW : p.w));
        b.U8(static_cast<unsigned>(p.entryH >= 0 ? p.entryH : p.h));
        b.U8(static_cast<unsigned>(p.colours >= 0 ? p.colours : (bits >= 8 ? 0 : 1 << bits)));
        b.U8(0);
        b.U16(static_cast<unsigned>(p.entryPlanes));
        b.U16(static_cast<unsigned>(bits));
        b.U32(static_cast<uint32_t>(blobs[i].size()));
        b.U32(offset);
        offset += static_cast<uint32_t>(blobs[i].size());
    }
    for (const std::string& blob : blobs) b.Append(blob);
    return b.str();
}

// A one-image .cur file; the image size field counts the XOR image and the
// mask unless the picture says otherwise.
inline std::string CurFile(const Picture& p, int hotX, int hotY, unsigned type = 2) {
    const std::string data = ImageData(p);
    const uint32_t imageBytes =
        p.imageBytes >= 0 ? static_cast<uint32_t>(p.imageBytes) : static_cast<uint32_t>(data.size());
    const std::string header = InfoHeader(p, imageBytes);
    Bytes b;
    b.U16(0);
    b.U16(type);
    b.U16(1);
    b.U8(static_cast<unsigned>(p.entryW >= 0 ? p.entryW : p.w));
    b.U8(static_cast<unsigned>(p.entryH >= 0 ? p.entryH : p.h));
    b.U8(static_cast<unsigned>(1 << p.bits));
    b.U8(0);
    b.U16(static_cast<unsigned>(hotX));
    b.U16(static_cast<unsigned>(hotY));
    b.U32(static_cast<uint32_t>(header.size() + data.size()));
    b.U32(22);
    b.Append(header);
    b.Append(data);
    return b.str();
}

// The images as CreateIconEx and CreateCursor take them: XOR rows, then the
// mask rows, bottom first.
inline std::string XorRows(const Picture& p) {
    const std::string d = ImageData(p);
    return d.substr(0, static_cast<size_t>(XorRow(p.w, HeaderBits(p))) * p.h);
}
inline std::string AndRows(const Picture& p) {
    const std::string d = ImageData(p);
    return d.substr(static_cast<size_t>(XorRow(p.w, HeaderBits(p))) * p.h);
}

}  // namespace iconfix
