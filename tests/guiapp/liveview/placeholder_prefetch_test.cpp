// The live view's placeholder picture read ahead: what the window takes from
// a decode that ran beside the start is the picture the file gives when read
// in place, pixel for pixel; a read-ahead of another file is not taken for
// it, and a file that does not load leaves the picture empty either way.
#include <gtest/gtest.h>

#include <cstring>

#include "capture.h"
#include "gdi.h"
#include "placeholder_prefetch.h"
#include "preview_window.h"
#include "screen_harness.h"

namespace {

class PlaceholderPrefetch : public ScreenTest {
protected:
    void TearDown() override {
        DropPlaceholderPrefetch();
        ScreenTest::TearDown();
    }
};

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.w != b.w || a.h != b.h || a.bytesPerPixel != b.bytesPerPixel || !a.bits || !b.bits) return false;
    for (uint32_t y = 0; y < a.h; ++y)
        if (std::memcmp(a.bits + size_t{y} * a.pitch, b.bits + size_t{y} * b.pitch, size_t{a.w} * a.bytesPerPixel) != 0)
            return false;
    return true;
}

TEST_F(PlaceholderPrefetch, TheWindowGetsTheFilesPictureWhicheverWayItWasRead) {
    // The read-ahead is in the screen's format; a DC of another format (a
    // 15- or 16-bit host's screen) gets the file read for it.
    HDC dc16 = CreateMemDC(8, 8, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(dc16, nullptr);
    struct Case {
        const char* name;
        const char* prefetched;  // null: none
        HDC dc;
    } cases[] = {
        {"read ahead", kLiveViewPictureFile, HDC_SCREEN},
        {"read in place", nullptr, HDC_SCREEN},
        {"another file read ahead", "./no-such-picture.jpg", HDC_SCREEN},
        {"read ahead, for a 16-bit DC", kLiveViewPictureFile, dc16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap direct{};
        ASSERT_EQ(LoadBitmapFromFile(c.dc, &direct, kLiveViewPictureFile), 0);
        OutputCapture quiet;  // the missing file's line
        if (c.prefetched) PrefetchPlaceholderPicture(c.prefetched);
        Bitmap got{};
        ASSERT_EQ(LoadPlaceholderPicture(c.dc, &got, kLiveViewPictureFile), 0);
        EXPECT_TRUE(SamePixels(got, direct));
        UnloadBitmap(&got);
        // Whatever was read ahead is used up or dropped: the next load reads the file.
        Bitmap again{};
        ASSERT_EQ(LoadPlaceholderPicture(c.dc, &again, kLiveViewPictureFile), 0);
        EXPECT_TRUE(SamePixels(again, direct));
        UnloadBitmap(&again);
        UnloadBitmap(&direct);
    }
    DeleteMemDC(dc16);
}

TEST_F(PlaceholderPrefetch, AFileThatDoesNotLoadLeavesThePictureEmpty) {
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in place");
        OutputCapture capture;
        if (ahead) PrefetchPlaceholderPicture("./no-such-picture.jpg");
        Bitmap got{};
        EXPECT_NE(LoadPlaceholderPicture(HDC_SCREEN, &got, "./no-such-picture.jpg"), 0);
        capture.Take();
        EXPECT_EQ(got.bits, nullptr);
        EXPECT_EQ(got.w, 0u);
        EXPECT_NE(capture.Out().find("Couldn't open ./no-such-picture.jpg"), std::string::npos) << capture.Out();
    }
}

}  // namespace
