// The real host window on an X server (run under xvfb-run with
// SDL_VIDEODRIVER=x11): after the graphics layer has started and the frame
// buffer holds a known picture, a screenshot of the window taken by the X
// server's own tools (xwd) must show that picture, pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "graphics/pixel_access.h"
#include "temp_dir.h"

#ifndef SVT_XWD
#define SVT_XWD "xwd"
#endif

namespace {

// Colour bars over the top half, a gradient over the bottom half, and a
// marker box in each corner, so that an offset, a flip, a swapped channel or
// a stale region all show.
uint32_t Picture(int x, int y) {
    static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                     0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    if (x < 16 && y < 16) return 0xFF8000;
    if (x >= 1008 && y >= 752) return 0x0080FF;
    if (y < 384) return bars[x / 128];
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
}

struct XwdImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
};

uint32_t Be32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 |
           static_cast<uint8_t>(d[at + 3]);
}

int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// A true-colour ZPixmap dump of 24 or 32 bits a pixel; false for anything
// else or a short file.
bool ParseXwd(const std::string& d, XwdImage* image) {
    if (d.size() < 100) return false;
    const uint32_t headerSize = Be32(d, 0);
    const uint32_t version = Be32(d, 4), format = Be32(d, 8);
    const uint32_t width = Be32(d, 16), height = Be32(d, 20);
    const uint32_t byteOrder = Be32(d, 28), bitsPerPixel = Be32(d, 44);
    const uint32_t bytesPerLine = Be32(d, 48);
    const uint32_t rMask = Be32(d, 56), gMask = Be32(d, 60), bMask = Be32(d, 64);
    const uint32_t ncolors = Be32(d, 76);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return false;
    const uint64_t data = uint64_t{headerSize} + uint64_t{ncolors} * 12;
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
                v |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bpp - 1 - i));
            }
            const uint32_t r = (v & rMask) >> Shift(rMask), g = (v & gMask) >> Shift(gMask),
                           b = (v & bMask) >> Shift(bMask);
            image->rgb[static_cast<size_t>(y) * width + x] = r << 16 | g << 8 | b;
        }
    }
    return true;
}

bool Screenshot(const std::string& path, XwdImage* image) {
    const std::string command =
        std::string(SVT_XWD) + " -silent -name SvtGUI -out '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseXwd(bytes, image);
}

int Mismatches(const XwdImage& shot, int* firstX, int* firstY) {
    int bad = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (shot.rgb[static_cast<size_t>(y) * shot.width + x] == Picture(x, y)) continue;
            if (bad++ == 0) {
                *firstX = x;
                *firstY = y;
            }
        }
    }
    return bad;
}

TEST(HostWindowOnX, AScreenshotOfTheWindowShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    {
        OutputCapture quiet;
        ASSERT_EQ(InitGAL(), 0);
    }
    Surface* screen = g_screenSurface;
    ASSERT_EQ(screen->w, 1024);
    ASSERT_EQ(screen->h, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint32_t c = Picture(x, y);
            gal::WriteSurfacePixel(screen, x, y, MapRGBToPixel(screen->format, c >> 16, c >> 8, c));
        }
    UpdateSurfaceRect(screen, 0, 0, 0, 0);
    HostFlush();

    TempDir dir;
    XwdImage shot;
    int bad = -1, x = 0, y = 0;
    // The X server draws what the window thread sent in its own time: give
    // it a moment before taking the picture as final.
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!Screenshot(dir.File("shot.xwd"), &shot)) continue;
        if (shot.width < 1024 || shot.height < 768) continue;
        bad = Mismatches(shot, &x, &y);
    }
    ASSERT_GE(shot.width, 1024) << "no screenshot of the window";
    ASSERT_GE(shot.height, 768);
    // What the window showed and what the frame held, for a look at a
    // failure: in SVT_FRAME_DIR when set, else the temporary folder.
    if (bad != 0) {
        const char* out = std::getenv("SVT_FRAME_DIR");
        const std::string base = out ? out : std::filesystem::temp_directory_path().string();
        WriteRgbImage(shot.rgb, shot.width, shot.height, base + "/xvfb_window.png");
        WriteSurfaceImage(screen, base + "/xvfb_frame.png");
        std::printf("screenshot and frame written to %s/xvfb_{window,frame}.png\n", base.c_str());
    }
    EXPECT_EQ(bad, 0) << "first difference at " << x << "," << y << ": window 0x" << std::hex
                      << shot.rgb[static_cast<size_t>(y) * shot.width + x] << ", frame 0x"
                      << Picture(x, y);
    QuitVideo();
    EXPECT_FALSE(HostWindowRunning());
}

}  // namespace
