// Image files of surfaces: PPM as it is, PNG through libpng.
#include "frame_dump.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <png.h>

#include "drawing/dc_internal.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "graphics/pixel_access.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The length is compared first, since the unsigned subtraction would wrap round for a path
    // shorter than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool WritePng(const std::vector<uint32_t>& rgb, int w, int h, std::FILE* f) {
    // PNG_FORMAT_RGB wants three bytes a pixel, red first: 0x112233 goes in as 11, 22, 33.
    std::vector<uint8_t> bytes;
    bytes.reserve(rgb.size() * 3);
    for (uint32_t p : rgb) {
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows follow each other without padding, as they do
    // in bytes.
    const bool ok = png_image_write_to_stdio(&image, f, 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // Flushed here so that a late write error still counts: FileCloser drops what fclose returns.
    return ok && std::fflush(f) == 0;
}

// Writes the screen at the first failed assertion of a test, while the
// test's windows are still on it.
class FrameOnFailure : public ::testing::EmptyTestEventListener {
    // The name is taken at the start: asking GoogleTest for the current test
    // while it reports a result would wait on its own lock.
    void OnTestStart(const ::testing::TestInfo& info) override {
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        // Names of parameterized and typed tests hold slashes, which the path would take for
        // directories: "Sizes/RowTest.Fits/0" becomes "Sizes_RowTest.Fits_0".
        for (char& c : name_)
            if (c == '/') c = '_';
        written_ = false;
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        // The name is empty outside a test, so a failure reported there writes no frame.
        if (written_ || !result.failed() || name_.empty()) return;
        // Set before the dump, so a dump that fails is not tried again at each further failure of
        // the test.
        written_ = true;
        const std::string path = DumpScreenForTest(name_);
        if (!path.empty()) std::printf("frame written to %s\n", path.c_str());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { name_.clear(); }

    std::string name_;
    bool written_ = false;
};

}  // namespace

// Row by row from the top, each pixel as 0xRRGGBB whatever the surface's own format; the pixel at
// x, y lands at index y * w + x. A missing or empty surface gives an empty vector.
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

namespace {

// The surface whose pixels the host window shows now.
bool ShowsSecondFrame() {
    return g_screenSurface && g_screenSurface->secondFrame && HostShowsSecondFrame();
}

}  // namespace

// A point off the screen, or no screen at all, gives 0, which is also the value of a black pixel.
uint32_t ShownFramePixel(int x, int y) {
    const Surface* s = g_screenSurface;
    if (!s || !s->pixels || x < 0 || y < 0) return 0;
    // Declared outside the branch because s may point to it until the pixel is read.
    Surface second{};
    if (ShowsSecondFrame()) {
        second = SecondFrameView(s);
        s = &second;
    }
    if (x >= s->w || y >= s->h) return 0;
    uint8_t r, g, b;
    UnmapPixelToRGB(gal::ReadSurfacePixel(s, x, y), s->format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

std::vector<uint32_t> ShownFrameToRgb() {
    if (!ShowsSecondFrame()) return SurfaceToRgb(g_screenSurface);
    const int w = g_screenSurface->w, h = g_screenSurface->h;
    std::vector<uint32_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.push_back(ShownFramePixel(x, y));
    return rgb;
}

bool WriteRgbImage(const std::vector<uint32_t>& rgb, int w, int h, const std::string& path) {
    // The count must match the size exactly. This also turns away the empty vector SurfaceToRgb
    // gives for a surface without pixels, before a file is created.
    if (w <= 0 || h <= 0 || rgb.size() != static_cast<size_t>(w) * h) return false;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (EndsWith(path, ".png")) {
        return WritePng(rgb, w, h, f.get());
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
    // Covers a null surface too, which the next line would dereference.
    if (rgb.empty()) return false;
    return WriteRgbImage(rgb, surface->w, surface->h, path);
}

std::string DumpScreenForTest(const std::string& name) {
    const char* dir = std::getenv("SVT_FRAME_DIR");
    // Frames are written only when the variable names a directory; unset and empty both mean none.
    if (!dir || !*dir || !g_screenSurface) return "";
    const std::string path = std::string(dir) + "/" + name + ".png";
    // Both frames are read at the screen surface's width and height, so one size serves whichever
    // is shown. An empty result tells the caller that no file was completed.
    return WriteRgbImage(ShownFrameToRgb(), g_screenSurface->w, g_screenSurface->h, path) ? path : "";
}

// GoogleTest takes ownership of the listener and deletes it. To be called once, before the tests
// run: each call appends another listener, which would write the same frame again.
void DumpFramesOfFailingTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FrameOnFailure);
}
