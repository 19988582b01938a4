// Image files of surfaces: PPM as it is, PNG with stored (uncompressed)
// deflate blocks, so no compression library is needed.
#include "frame_dump.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graphics.h"
#include "graphics/pixel_access.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBE32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBE32(png, Crc32(png.data() + start, png.size() - start));
}

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& rgb, int w, int h) {
    std::vector<uint8_t> raw;  // filter byte 0, then RGB, per row
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y) * w + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t pos = 0; pos < raw.size();) {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + n));
        pos += n;
    }
    PutBE32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, static_cast<uint32_t>(w));
    PutBE32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<uint32_t> SurfaceToRgb(const Surface* surface) {
    std::vector<uint32_t> rgb;
    if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) return rgb;
    rgb.reserve(static_cast<size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            uint8_t r, g, b;
            UnmapPixelToRGB(gal::ReadSurfacePixel(surface, x, y), surface->format, &r, &g, &b);
            rgb.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b);
        }
    }
    return rgb;
}

bool WriteRgbImage(const std::vector<uint32_t>& rgb, int w, int h, const std::string& path) {
    if (w <= 0 || h <= 0 || rgb.size() != static_cast<size_t>(w) * h) return false;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (EndsWith(path, ".png")) {
        const std::vector<uint8_t> png = EncodePng(rgb, w, h);
        return std::fwrite(png.data(), 1, png.size(), f.get()) == png.size();
    }
    std::fprintf(f.get(), "P6\n%d %d\n255\n", w, h);
    for (uint32_t p : rgb) {
        const uint8_t px[3] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                               static_cast<uint8_t>(p)};
        if (std::fwrite(px, 1, 3, f.get()) != 3) return false;
    }
    return true;
}

bool WriteSurfaceImage(const Surface* surface, const std::string& path) {
    const std::vector<uint32_t> rgb = SurfaceToRgb(surface);
    if (rgb.empty()) return false;
    return WriteRgbImage(rgb, surface->w, surface->h, path);
}

std::string DumpScreenForTest(const std::string& name) {
    const char* dir = std::getenv("SVT_FRAME_DIR");
    if (!dir || !*dir || !g_screenSurface) return "";
    const std::string path = std::string(dir) + "/" + name + ".png";
    return WriteSurfaceImage(g_screenSurface, path) ? path : "";
}
