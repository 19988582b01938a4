// The test helper that writes surfaces to image files: the bytes of a PPM,
// and a compressed PNG that reads back as the surface's colours.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame_dump.h"
#include "gal_test_util.h"
#include "graphics.h"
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
// The RGB bytes of a PNG file, row after row; empty when it does not read.
std::string ReadPng(const std::string& path, unsigned* w, unsigned* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return "";
    image.format = PNG_FORMAT_RGB;
    *w = image.width;
    *h = image.height;
    std::string rows(PNG_IMAGE_SIZE(image), '\0');
    if (png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr) == 0) return "";
    return rows;
}

const std::string kSampleRgb = std::string("\xF8\x00\x00\x00\xFC\x00\x00\x00\xF8", 9) +
                               std::string("\xF8\xFC\xF8\x00\x00\x00\x80\x80\x80", 9);

TEST(FrameDump, PngReadsBackAsTheColoursOfTheSurface) {
    TempDir dir;
    SurfacePtr s = Sample();
    ASSERT_TRUE(WriteSurfaceImage(s.get(), dir.File("frame.png")));
    unsigned w = 0, h = 0;
    EXPECT_EQ(ReadPng(dir.File("frame.png"), &w, &h), kSampleRgb);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
}

// Run only by the next test, in a program of its own: it fails on purpose.
TEST(FrameDump, DISABLED_FailsWithTheSampleOnTheScreen) {
    SurfacePtr s = Sample();
    Surface* screen = g_screenSurface;
    g_screenSurface = s.get();
    ADD_FAILURE() << "on purpose";
    EXPECT_TRUE(false) << "a second failure writes no second frame";
    g_screenSurface = screen;
}

// Every test program writes the screen of a failing test to SVT_FRAME_DIR.
TEST(FrameDump, AFailingTestWritesTheScreenToTheFrameFolder) {
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    TempDir dir;
    // The child runs the one test whichever shard of the program this is.
    const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS SVT_FRAME_DIR='" +
                                dir.Path() + "' '" + self +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=FrameDump.DISABLED_FailsWithTheSampleOnTheScreen"
                                " > '" + dir.File("out.txt") + "' 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string out = TempDir::Read(dir.File("out.txt"));
    const std::string frame = dir.File("FrameDump.DISABLED_FailsWithTheSampleOnTheScreen.png");
    EXPECT_NE(out.find("frame written to " + frame), std::string::npos) << out;
    unsigned w = 0, h = 0;
    EXPECT_EQ(ReadPng(frame, &w, &h), kSampleRgb);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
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
