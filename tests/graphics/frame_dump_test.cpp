// The test helper that writes surfaces to image files: the bytes of a PPM,
// and a PNG whose stored rows are the surface's colours.
#include <gtest/gtest.h>

#include <string>

#include "frame_dump.h"
#include "gal_test_util.h"
#include "temp_dir.h"

namespace {

uint32_t Be32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 |
           static_cast<uint8_t>(d[at + 3]);
}

// A 3 x 2 surface in 5-6-5: red, green, blue over white, black, grey.
SurfacePtr Sample() {
    SurfacePtr s = MakeSurface(3, 2, 16, 0xF800, 0x07E0, 0x001F);
    const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                   {255, 255, 255}, {0, 0, 0}, {128, 128, 128}};
    for (int i = 0; i < 6; ++i)
        SetPixelAt(s.get(), i % 3, i / 3,
                   MapRGBToPixel(s->format, colours[i][0], colours[i][1], colours[i][2]));
    return s;
}

TEST(FrameDump, PpmHoldsTheColoursAsTheFormatReadsThem) {
    TempDir dir;
    SurfacePtr s = Sample();
    ASSERT_TRUE(WriteSurfaceImage(s.get(), dir.File("frame.ppm")));
    const std::string expected = std::string("P6\n3 2\n255\n") +
                                 std::string("\xF8\x00\x00\x00\xFC\x00\x00\x00\xF8", 9) +
                                 std::string("\xF8\xFC\xF8\x00\x00\x00\x80\x80\x80", 9);
    EXPECT_EQ(TempDir::Read(dir.File("frame.ppm")), expected);
}

TEST(FrameDump, PngStoresEveryRowAfterItsFilterByte) {
    TempDir dir;
    SurfacePtr s = Sample();
    ASSERT_TRUE(WriteSurfaceImage(s.get(), dir.File("frame.png")));
    const std::string png = TempDir::Read(dir.File("frame.png"));
    ASSERT_GT(png.size(), 8u + 25u + 12u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(Be32(png, 16), 3u);
    EXPECT_EQ(Be32(png, 20), 2u);
    const size_t idat = 8 + 25;
    EXPECT_EQ(png.substr(idat + 4, 4), "IDAT");
    // zlib header, then one final stored block of 2 x (1 + 9) bytes.
    const std::string z = png.substr(idat + 8, Be32(png, idat));
    ASSERT_GE(z.size(), 2u + 5u + 20u + 4u);
    EXPECT_EQ(static_cast<uint8_t>(z[2]), 1);
    EXPECT_EQ(static_cast<uint8_t>(z[3]), 20);
    const std::string rows = z.substr(7, 20);
    EXPECT_EQ(rows, std::string("\0\xF8\x00\x00\x00\xFC\x00\x00\x00\xF8", 10) +
                        std::string("\0\xF8\xFC\xF8\x00\x00\x00\x80\x80\x80", 10));
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(FrameDump, RefusesWhatCannotBeWritten) {
    TempDir dir;
    SurfacePtr empty = MakeSurface(0, 0, 32);
    EXPECT_FALSE(WriteSurfaceImage(empty.get(), dir.File("none.ppm")));
    EXPECT_FALSE(WriteSurfaceImage(nullptr, dir.File("none.ppm")));
    SurfacePtr s = Sample();
    EXPECT_FALSE(WriteSurfaceImage(s.get(), dir.File("no/such/dir.png")));
    EXPECT_FALSE(WriteRgbImage({1, 2, 3}, 2, 2, dir.File("short.ppm")));
}

}  // namespace
