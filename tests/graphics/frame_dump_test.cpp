// The test helper that writes surfaces to image files: the bytes of a PPM,
// and a compressed PNG that reads back as the surface's colours.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "frame_dump.h"
#include "gal_test_util.h"
#include "temp_dir.h"

namespace {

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

// The PNG read back by libpng: its size and every pixel.
TEST(FrameDump, PngReadsBackAsTheColoursOfTheSurface) {
    TempDir dir;
    SurfacePtr s = Sample();
    ASSERT_TRUE(WriteSurfaceImage(s.get(), dir.File("frame.png")));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, dir.File("frame.png").c_str()), 0);
    image.format = PNG_FORMAT_RGB;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    std::string rows(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_NE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr), 0);
    EXPECT_EQ(rows, std::string("\xF8\x00\x00\x00\xFC\x00\x00\x00\xF8", 9) +
                        std::string("\xF8\xFC\xF8\x00\x00\x00\x80\x80\x80", 9));
}

// A screen of few colours is compressed: far below its 2.3 MB of pixels.
TEST(FrameDump, AFullScreenFrameIsCompressed) {
    TempDir dir;
    std::vector<uint32_t> rgb(1024 * 768, 0x102030);
    for (size_t i = 0; i < rgb.size(); i += 1024 * 8) rgb[i] = 0xFFFFFF;
    ASSERT_TRUE(WriteRgbImage(rgb, 1024, 768, dir.File("screen.png")));
    EXPECT_LT(TempDir::Read(dir.File("screen.png")).size(), 100u * 1024);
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
