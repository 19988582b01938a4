// The pixel access of bitmaps, shared by the bitmap pixel utilities and the
// row expanders of the bitmap loaders: a pixel of 1 to 4 bytes is stored
// little-endian (3 bytes: the low 16 bits, then bits 16 to 23).
#pragma once

#include <cstdint>
#include <cstring>

// The value of the pixel at p; 0 for sizes outside 1..4.
inline uint32_t ReadPixelBytes(const uint8_t* p, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<uint32_t>(p[0] | (p[1] << 8)) | (static_cast<uint32_t>(p[2]) << 16);
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: return 0;
    }
}

// Writes the low bytes of value (nothing for sizes outside 1..4); the
// address of the next pixel.
inline uint8_t* WritePixelBytes(uint8_t* p, int bytesPerPixel, uint32_t value) {
    switch (bytesPerPixel) {
    case 1: p[0] = static_cast<uint8_t>(value); break;
    case 2:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        break;
    case 3:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    case 4: std::memcpy(p, &value, 4); break;
    default: break;
    }
    return p + bytesPerPixel;
}
