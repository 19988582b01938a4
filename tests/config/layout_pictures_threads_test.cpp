// The layout's pictures loaded side by side: every record gets its own
// picture whole, whichever thread loaded it, and the lines about paths the
// layout may not name come in the layout's order. Under ThreadSanitizer this
// checks that the loading threads share nothing unguarded; under
// AddressSanitizer that no picture lands in another's record. The loading
// threads are counted from the processors the caller may run on.
#include "../drawing/dc_fixture.h"

#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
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

// Pins the calling thread to the first `count` processors it may run on,
// for the scope's life.
class PinnedToFirst {
public:
    explicit PinnedToFirst(int count) {
        CPU_ZERO(&saved_);
        EXPECT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            CPU_SET(cpu, &fewer);
            ++taken;
        }
        EXPECT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
    }
    ~PinnedToFirst() { sched_setaffinity(0, sizeof saved_, &saved_); }
    PinnedToFirst(const PinnedToFirst&) = delete;
    PinnedToFirst& operator=(const PinnedToFirst&) = delete;

private:
    cpu_set_t saved_;
};

int ProcessorsAllowed() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    return sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
}

// A start pinned to two cores took three helpers beside its own thread
// (the machine's eight cores counted): four threads taking turns on two.
TEST(LayoutPictureHelpers, AreCountedFromTheProcessorsTheCallerMayRunOn) {
    const int allowed = ProcessorsAllowed();
    struct Case {
        int pinnedTo;
        size_t jobs;
        unsigned helpers;
    };
    const Case cases[] = {
        {1, 200, 0},  // one processor: the caller loads them all
        {2, 200, 1},
        {3, 200, 2},
        {4, 200, 3},
        {8, 200, 3},  // never more than three
        {8, 7, 0},    // a few pictures: no thread is worth its start
        {8, 16, 2},   // one for every eight pictures
    };
    for (const Case& c : cases) {
        if (c.pinnedTo > allowed) continue;  // a smaller machine or a pinned test run
        SCOPED_TRACE("pinned to " + std::to_string(c.pinnedTo) + ", " + std::to_string(c.jobs) + " pictures");
        const PinnedToFirst pin(c.pinnedTo);
        EXPECT_EQ(layout::PictureHelpers(c.jobs), c.helpers);
    }
    EXPECT_EQ(layout::PictureHelpers(200), static_cast<unsigned>(std::min(allowed - 1, 3)));
}

}  // namespace
