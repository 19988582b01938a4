// The layout's pictures loaded side by side: every record gets its own
// picture whole, whichever thread loaded it, and the lines about paths the
// layout may not name come in the layout's order. Under ThreadSanitizer this
// checks that the loading threads share nothing unguarded; under
// AddressSanitizer that no picture lands in another's record.
#include "../drawing/dc_fixture.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/layout_internal.h"
#include "temp_dir.h"

namespace {

// A 24-bit BMP of one row of w pixels of one colour (0xRRGGBB).
std::string OneRowBmp(int w, uint32_t rgb) {
    const int pitch = (w * 3 + 3) & ~3;
    const int size = 54 + pitch;
    std::string s(static_cast<size_t>(size), '\0');
    auto put32 = [&s](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, 1);
    s[26] = 1;
    s[28] = 24;
    for (int x = 0; x < w; ++x) {
        s[54 + x * 3] = static_cast<char>(rgb & 0xFF);
        s[54 + x * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
        s[54 + x * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
    return s;
}

uint32_t ColourOf(int i) { return 0x010203u * static_cast<uint32_t>(i + 1); }

class LayoutPictures : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        std::filesystem::create_directories(dir_.File("bin"));
        cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.File("bin"));
    }
    void TearDown() override {
        std::filesystem::current_path(cwd_);
        DCTest::TearDown();
    }

    TempDir dir_;
    std::filesystem::path cwd_;
};

TEST_F(LayoutPictures, EachRecordGetsItsOwnPictureAndRefusalsComeInOrder) {
    constexpr int kPictures = 48;
    std::string section = "[w]\nbmpnumber=50\n";
    for (int i = 0; i < kPictures; ++i) {
        const std::string file = "p" + std::to_string(i) + ".bmp";
        dir_.Write("res/bmp/" + file, OneRowBmp(i + 1, ColourOf(i)));
        section += "p" + std::to_string(i) + "=../res/bmp/" + file + "\n";
        if (i == 10) section += "out=/etc/passwd.bmp\n";
        if (i == 30) section += "up=../res/../res/bmp/p0.bmp\n";
    }
    const std::string path = dir_.Write("res/conf/layout.cfg", "[before]\nx=1\n" + section + "[after]\ny=2\n");

    std::vector<BmpInfo> records(kPictures + 2);
    layout::PictureLoads loads;
    OutputCapture capture;
    {
        const layout::BitmapFile file(path.c_str());
        file.LoadWindow("w", records, loads);
        loads.Run();
    }
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "Bitmap \"out\" in section \"w\": \"/etc/passwd.bmp\" is not below ../res/, refused!\n"
              "Bitmap \"up\" in section \"w\": \"../res/../res/bmp/p0.bmp\" is not below ../res/, refused!\n");

    int picture = 0;
    for (const BmpInfo& record : records) {
        const std::string name = record.name;
        SCOPED_TRACE(name);
        if (name == "out" || name == "up") {
            EXPECT_EQ(record.bmp.bits, nullptr);
            continue;
        }
        ASSERT_EQ(name, "p" + std::to_string(picture));
        ASSERT_NE(record.bmp.bits, nullptr);
        EXPECT_EQ(record.bmp.w, static_cast<uint32_t>(picture + 1));
        EXPECT_EQ(GetPixelInBitmap(&record.bmp, picture, 0),
                  RGB2Pixel(HDC_SCREEN, ColourOf(picture) >> 16, (ColourOf(picture) >> 8) & 0xFF,
                            ColourOf(picture) & 0xFF));
        ++picture;
    }
    EXPECT_EQ(picture, kPictures);
    layout::FreeBitmaps(records);
}

}  // namespace
