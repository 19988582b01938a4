// The picture size limit: small files that declare huge pictures (BMP, RLE8
// BMP, GIF, JPEG) are refused by every loader before a pixel buffer is asked
// for, with a line naming the size; pictures within the limit still load, and
// the limit is a setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture.h"
#include "graphics/image_types.h"
#include "graphics.h"
#include "image_fixtures.h"

namespace {

using namespace fixtures;

// Records the largest pixel buffer the loaders ask for.
class WatchedBuffers {
public:
    WatchedBuffers() {
        largest_ = 0;
        saved_ = g_imageCalloc;
        g_imageCalloc = [](size_t count, size_t size) {
            largest_ = std::max(largest_, count * size);
            return std::calloc(count, size);
        };
    }
    ~WatchedBuffers() { g_imageCalloc = saved_; }
    WatchedBuffers(const WatchedBuffers&) = delete;
    WatchedBuffers& operator=(const WatchedBuffers&) = delete;
    static size_t Largest() { return largest_; }

private:
    static inline size_t largest_ = 0;
    void* (*saved_)(size_t, size_t) = nullptr;
};

std::string HugeBmp(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, std::string pixels) {
    BmpLayout layout;
    layout.width = w;
    layout.height = h;
    layout.bpp = bpp;
    layout.compression = compression;
    if (bpp <= 8) layout.palette = GreyPalette(2);
    layout.pixels = std::move(pixels);
    return WriteBmp(layout);
}

// A GIF whose image data end at once (an empty sub-block).
std::string HugeGif(uint16_t w, uint16_t h) {
    GifLayout layout;
    layout.width = w;
    layout.height = h;
    layout.globalMap = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    layout.minCodeSize = 2;
    layout.imageData = std::string(1, '\0');
    return WriteGif(layout);
}

// A real 16 x 16 JPEG whose frame header is made to declare w x h.
std::string HugeJpeg(uint16_t w, uint16_t h) {
    std::string jpeg = CompressJpeg(JpegLayout{}, Quadrants(16, 16));
    const size_t sof = jpeg.find("\xFF\xC0", 2);
    if (sof == std::string::npos) return {};
    jpeg[sof + 5] = static_cast<char>(h >> 8);
    jpeg[sof + 6] = static_cast<char>(h & 0xFF);
    jpeg[sof + 7] = static_cast<char>(w >> 8);
    jpeg[sof + 8] = static_cast<char>(w & 0xFF);
    return jpeg;
}

struct Hostile {
    const char* what;
    std::string file;
    const char* ext;
    const char* line;  // the reader's line naming the size
};

std::vector<Hostile> HostilePictures() {
    return {
        {"24-bit BMP", HugeBmp(23170, 23170, 24, 0, std::string(300, '\x55')), "bmp",
         "__gui_load_bmp: picture of 23170 x 23170 pixels is over the size limit of 67108864 bytes\n"},
        {"RLE8 BMP ending at once", HugeBmp(23170, 23170, 8, 1, Bytes({0, 1})), "bmp",
         "__gui_load_bmp: picture of 23170 x 23170 pixels is over the size limit of 67108864 bytes\n"},
        {"GIF ending at once", HugeGif(65535, 65535), "gif",
         "__gui_load_gif: picture of 65535 x 65535 pixels is over the size limit of 67108864 bytes\n"},
        {"JPEG frame of 23000 x 23000", HugeJpeg(23000, 23000), "jpg",
         "__gui_load_jpeg: picture of 23000 x 23000 pixels is over the size limit of 67108864 bytes\n"},
    };
}

TEST(PictureSizeLimit, HugeDeclaredPicturesAreRefusedBeforeAnyPixelBuffer) {
    ASSERT_EQ(GetImageSizeLimit(), 4096ull * 4096 * 4);
    for (const Hostile& h : HostilePictures()) {
        SCOPED_TRACE(h.what);
        ASSERT_LT(h.file.size(), 1000u);
        WatchedBuffers watched;
        OutputCapture out;
        Loaded whole;
        LoadFromMem(&whole, h.file, h.ext);
        LineLoad lines;
        LoadLines(&lines, h.file, h.ext);
        out.Take();
        EXPECT_EQ(whole.result, ERR_BMP_CANT_READ);
        EXPECT_EQ(whole.bmp.bits, nullptr);
        EXPECT_FALSE(lines.started);
        EXPECT_EQ(WatchedBuffers::Largest(), 0u);
        // Each load names the size once.
        const std::string err = out.Err();
        const size_t first = err.find(h.line);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_NE(err.find(h.line, first + 1), std::string::npos) << err;
    }
}

// A BMP whose header gives more pixel bytes than the file holds is refused
// before its buffer is asked for, also well within the size limit.
TEST(PictureSizeLimit, ABmpShorterThanItsPixelsAsksForNoBuffer) {
    const std::string file = HugeBmp(2000, 2000, 24, 0, std::string(64, '\x20'));
    WatchedBuffers watched;
    OutputCapture out;
    Loaded whole;
    LoadFromMem(&whole, file, "bmp");
    out.Take();
    EXPECT_EQ(whole.result, ERR_BMP_CANT_READ);
    EXPECT_EQ(WatchedBuffers::Largest(), 0u);
    EXPECT_EQ(out.Err(), "__gui_load_bmp: file shorter than its pixel data\n");
}

// The limit is width x height x 4 bytes: a picture of exactly that size is
// taken, one more row is not. Lowering the limit refuses smaller pictures;
// 0 brings the default back.
TEST(PictureSizeLimit, TheLimitIsASettingAndItsEdgeIsTaken) {
    {
        WatchedBuffers watched;
        Loaded atLimit;
        LoadFromMem(&atLimit, HugeBmp(4096, 4096, 8, 1, Bytes({0, 1})), "bmp");
        EXPECT_EQ(atLimit.result, 0);
        EXPECT_EQ(WatchedBuffers::Largest(), 4096u * 4096);
    }
    OutputCapture out;
    Loaded over;
    LoadFromMem(&over, HugeBmp(4096, 4097, 8, 1, Bytes({0, 1})), "bmp");
    EXPECT_EQ(over.result, ERR_BMP_CANT_READ);

    const std::vector<uint8_t> pixels(100 * 30, 1);
    GifLayout gif;
    gif.width = 100;
    gif.height = 30;
    gif.globalMap = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    gif.minCodeSize = 2;
    gif.pixels = pixels;
    const std::string file = WriteGif(gif);
    EXPECT_EQ(SetImageSizeLimit(100 * 30 * 4), IMAGE_SIZE_LIMIT_DEFAULT);
    Loaded fits;
    LoadFromMem(&fits, file, "gif");
    EXPECT_EQ(fits.result, 0);
    SetImageSizeLimit(100 * 30 * 4 - 1);
    Loaded refused;
    LoadFromMem(&refused, file, "gif");
    EXPECT_EQ(refused.result, ERR_BMP_CANT_READ);
    EXPECT_EQ(SetImageSizeLimit(0), 100u * 30 * 4 - 1);
    EXPECT_EQ(GetImageSizeLimit(), IMAGE_SIZE_LIMIT_DEFAULT);
}

}  // namespace
