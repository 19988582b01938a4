// Screenshots of the host window on an X server, taken with the X server's
// own tool (xwd, package x11-apps) and read back as 0xRRGGBB pixels: the
// tests under xvfb-run compare them with the frame buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef SVT_XWD
// A build can define this as a full path; otherwise the shell looks xwd up on its PATH.
#define SVT_XWD "xwd"
#endif

namespace xwd {

struct XwdImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
};

// Reads four bytes, most significant first. Each goes through uint8_t because a plain char may be
// signed, and 0xFF would then spread ones over the higher bytes. The caller makes sure that at + 3
// is inside d.
inline uint32_t Be32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 |
           static_cast<uint8_t>(d[at + 3]);
}

// Counts the zero bits below the mask's lowest set bit: 0x00FF0000 gives 16. A zero mask gives 0
// instead of looping forever.
inline int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// A true-colour ZPixmap dump of 24 or 32 bits a pixel; false for anything
// else or a short file.
inline bool ParseXwd(const std::string& d, XwdImage* image) {
    // Covers every header field read below, the last of which ends at byte 80.
    if (d.size() < 100) return false;
    const uint32_t headerSize = Be32(d, 0);
    const uint32_t version = Be32(d, 4), format = Be32(d, 8);
    const uint32_t width = Be32(d, 16), height = Be32(d, 20);
    const uint32_t byteOrder = Be32(d, 28), bitsPerPixel = Be32(d, 44);
    const uint32_t bytesPerLine = Be32(d, 48);
    const uint32_t rMask = Be32(d, 56), gMask = Be32(d, 60), bMask = Be32(d, 64);
    const uint32_t ncolors = Be32(d, 76);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return false;
    // Pixels start after the header and a colour table of 12 bytes an entry. The 64-bit sum cannot
    // wrap, so the size check below holds for any header values.
    const uint64_t data = uint64_t{headerSize} + uint64_t{ncolors} * 12;
    // Rows may be padded, so bytesPerLine may exceed the pixels' own bytes but not fall short:
    // 1024 pixels of 32 bits need at least 4096. The image is untouched until these checks pass.
    if (width == 0 || width > 8192 || height == 0 || height > 8192 ||
        uint64_t{bytesPerLine} < uint64_t{width} * (bitsPerPixel / 8) ||
        data + uint64_t{bytesPerLine} * height > d.size())
        return false;
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgb.resize(static_cast<size_t>(width) * height);
    const int bpp = static_cast<int>(bitsPerPixel / 8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + static_cast<size_t>(y) * bytesPerLine + x * bpp;
            uint32_t v = 0;
            for (int i = 0; i < bpp; ++i) {
                const uint32_t b = static_cast<uint8_t>(d[at + i]);
                // With byteOrder 0 the first byte is the lowest, so 33 22 11 00 becomes
                // 0x00112233; otherwise the first byte is the highest.
                v |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bpp - 1 - i));
            }
            const uint32_t r = (v & rMask) >> Shift(rMask), g = (v & gMask) >> Shift(gMask),
                           b = (v & bMask) >> Shift(bMask);
            image->rgb[static_cast<size_t>(y) * width + x] = r << 16 | g << 8 | b;
        }
    }
    return true;
}

inline bool Screenshot(const std::string& path, XwdImage* image) {
    const std::string command =
        std::string(SVT_XWD) + " -silent -name SvtGUI -out '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(path, std::ios::binary);
    // A file that did not open yields an empty string, which ParseXwd refuses by its length.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseXwd(bytes, image);
}

}  // namespace xwd
