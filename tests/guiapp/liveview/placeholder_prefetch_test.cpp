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
    Bitmap direct{};
    ASSERT_EQ(LoadBitmapFromFile(HDC_SCREEN, &direct, kLiveViewPictureFile), 0);
    struct Case {
        const char* name;
        const char* prefetched;  // null: none
    } cases[] = {
        {"read ahead", kLiveViewPictureFile},
        {"read in place", nullptr},
        {"another file read ahead", "./no-such-picture.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputCapture quiet;  // the missing file's line
        if (c.prefetched) PrefetchPlaceholderPicture(c.prefetched);
        Bitmap got{};
        ASSERT_EQ(LoadPlaceholderPicture(HDC_SCREEN, &got, kLiveViewPictureFile), 0);
        EXPECT_TRUE(SamePixels(got, direct));
        UnloadBitmap(&got);
        // Whatever was read ahead is used up or dropped: the next load reads the file.
        Bitmap again{};
        ASSERT_EQ(LoadPlaceholderPicture(HDC_SCREEN, &again, kLiveViewPictureFile), 0);
        EXPECT_TRUE(SamePixels(again, direct));
        UnloadBitmap(&again);
    }
    UnloadBitmap(&direct);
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
