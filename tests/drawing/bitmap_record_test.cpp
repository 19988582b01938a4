// The bitmap record: a box read from a surface is a bitmap whose bits its
// owner releases with free(), whoever allocated them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gdi.h"
#include "graphics.h"

namespace {

TEST(BitmapRecord, BoxBitsAreReleasedWithFree) {
    Surface* s = CreateSurface(0, 8, 8, 16, 0, 0, 0, 0);
    ASSERT_TRUE(s);
    FillSurfaceRect(s, nullptr, 0xF800);

    Bitmap bm{};
    SurfaceRect r{2, 2, 3, 3};
    ASSERT_EQ(GetBoxFromSurface(s, &r, &bm), 0);
    EXPECT_EQ(bm.depth, 16);
    EXPECT_EQ(bm.bytesPerPixel, 2);
    EXPECT_EQ(bm.pitch, 8u);
    EXPECT_EQ(bm.alphaPixelFormat, nullptr);
    uint16_t first;
    memcpy(&first, bm.bits, 2);
    EXPECT_EQ(first, 0xF800);

    // The unload call frees bits with free(); ASan reports a mismatch if the
    // box came from another allocator.
    std::free(bm.bits);
    FreeSurface(s);
}

}  // namespace
