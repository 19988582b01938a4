// The raster-operation handlers on every pixel size: what each operation
// leaves in the frame, the step of dotted lines, the transparent put-line and
// the choice of handlers by SetRasterOperation.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "../graphics/gal_test_util.h"
#include "dc_fixture.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"

namespace {

// A DC over a memory surface of one row, handlers chosen as a DC's are.
class HandlerBench {
public:
    // The step is set to 1 by hand, since a value-initialised DC has no usable one of its own. The
    // surface goes in before the handlers are chosen, because the choice depends on the pixel size
    // as well as on the operation.
    HandlerBench(int depth, int width) : surface_(MakeSurface(width, 1, depth)) {
        dc_.category = DC_CATEGORY;
        dc_.type = DC_TYPE_MEMORY;
        dc_.surface = surface_.get();
        dc_.step = 1;
        SetRop(RASTER_COPY);
        LatchDCFrame(&dc_);
    }
    // Writing rop alone would leave the earlier function pointers in the DC, so the handlers are
    // chosen again after each change.
    void SetRop(uint32_t rop) {
        dc_.rop = rop;
        SelectDCHandlers(&dc_);
    }
    DeviceContext* dc() { return &dc_; }
    int bpp() const { return surface_->format->bytesPerPixel; }
    uint32_t At(int x) const { return PixelAt(surface_.get(), x, 0); }
    void Set(int x, uint32_t v) { SetPixelAt(surface_.get(), x, 0, v); }
    // Covers columns x to x + n - 1. With a step above 1, n is still the width of the run and not
    // the number of pixels written.
    void DrawLine(int x, int n, uint32_t pixel) {
        dc_.curPixel = pixel;
        dc_.moveTo(&dc_, x, 0);
        dc_.drawHLine(&dc_, n);
    }
    // Source pixels packed in the surface's format.
    std::vector<uint8_t> Pack(const std::vector<uint32_t>& pixels) const {
        std::vector<uint8_t> out(pixels.size() * bpp());
        // Copies the first bpp() bytes of each value, which on a little-endian machine are its low
        // bytes, so a 24-bit pixel takes three bytes with no padding.
        for (size_t i = 0; i < pixels.size(); ++i)
            std::memcpy(out.data() + i * bpp(), &pixels[i], bpp());
        return out;
    }

private:
    // Owns the surface; dc_ holds only a raw pointer to it, so the two must live and die together.
    SurfacePtr surface_;
    DeviceContext dc_{};
};

struct Depth {
    int depth;
    uint32_t mask;  // all bits of a pixel
};
// GoogleTest finds this by argument-dependent lookup and shows the depth in its messages instead
// of raw bytes.
void PrintTo(const Depth& d, std::ostream* os) { *os << d.depth << "-bit"; }
const Depth kDepths[] = {{8, 0xFF}, {16, 0xFFFF}, {24, 0xFFFFFF}, {32, 0xFFFFFFFF}};

class EveryPixelSize : public ::testing::TestWithParam<Depth> {
protected:
    void SetUp() override { ResetStateStore(); }
};

TEST_P(EveryPixelSize, EachOperationCombinesNewWithOld) {
    const Depth d = GetParam();
    // The bit patterns give a different result for each operation even when cut to 8 bits: old
    // 0x0F and value 0x55 give 0x05 for AND, 0x5F for OR and 0x5A for XOR.
    const uint32_t old = 0xA5C3F00F & d.mask, value = 0x3C5AAA55 & d.mask;
    const struct {
        uint32_t rop;
        uint32_t want;
    } cases[] = {{RASTER_COPY, value},
                 {RASTER_AND, old & value},
                 {RASTER_OR, old | value},
                 {RASTER_XOR, old ^ value}};
    for (const auto& c : cases) {
        HandlerBench bench(d.depth, 8);
        bench.SetRop(c.rop);
        for (int x = 0; x < 8; ++x) bench.Set(x, old);
        bench.dc()->curPixel = value;
        bench.dc()->moveTo(bench.dc(), 1, 0);
        bench.dc()->setPixel(bench.dc());
        // The single pixel goes to column 1 and the line to columns 3 to 6, so columns 0, 2 and 7
        // must keep the old value and show any write outside the run.
        bench.DrawLine(3, 4, value);
        EXPECT_EQ(bench.At(0), old) << c.rop;
        EXPECT_EQ(bench.At(1), c.want) << c.rop;
        EXPECT_EQ(bench.At(2), old) << c.rop;
        for (int x = 3; x < 7; ++x) EXPECT_EQ(bench.At(x), c.want) << c.rop << " x " << x;
        EXPECT_EQ(bench.At(7), old) << c.rop;
    }
}

TEST_P(EveryPixelSize, XorTwiceRestoresTheRow) {
    HandlerBench bench(GetParam().depth, 16);
    for (int x = 0; x < 16; ++x) bench.Set(x, (x * 0x01234567u) & GetParam().mask);
    std::vector<uint32_t> before;
    for (int x = 0; x < 16; ++x) before.push_back(bench.At(x));
    bench.SetRop(RASTER_XOR);
    // At 8 bits the mask leaves 0 here, so the put-line changes nothing at that depth and the
    // drawn line alone does the inverting.
    const auto src = bench.Pack(std::vector<uint32_t>(16, 0x00FFFF00u & GetParam().mask));
    // Each round applies one line and one put-line; after the second round both have been applied
    // twice and cancel out.
    for (int round = 0; round < 2; ++round) {
        bench.DrawLine(0, 16, 0xFFFFFFFF & GetParam().mask);
        // The position is set again so that the put-line starts at column 0 wherever the drawn
        // line left it.
        bench.dc()->moveTo(bench.dc(), 0, 0);
        bench.dc()->putHLine(bench.dc(), src.data(), 16);
    }
    for (int x = 0; x < 16; ++x) EXPECT_EQ(bench.At(x), before[x]) << x;
}

TEST_P(EveryPixelSize, DottedLinesTouchEveryStepthPixel) {
    for (uint32_t rop : {RASTER_COPY, RASTER_XOR}) {
        HandlerBench bench(GetParam().depth, 8);
        bench.SetRop(rop);
        bench.dc()->step = 2;
        // A width of 5 with step 2 reaches columns 0, 2 and 4; column 6 lies past the run. XOR
        // over a zero row gives the same 1 as a copy, so one table serves both operations.
        bench.DrawLine(0, 5, 1);
        const uint32_t want[8] = {1, 0, 1, 0, 1, 0, 0, 0};
        for (int x = 0; x < 8; ++x) EXPECT_EQ(bench.At(x), want[x]) << rop << " x " << x;
    }
}

TEST_P(EveryPixelSize, TransparentPutLineLeavesTheSkipPixelOut) {
    const uint32_t mask = GetParam().mask;
    HandlerBench bench(GetParam().depth, 6);
    for (int x = 0; x < 6; ++x) bench.Set(x, 0x77);
    DeviceContext* dc = bench.dc();
    // Above the pixel's bits the skip value differs: only the pixel counts.
    dc->skipPixel = (0x00123456u & mask) | (mask == 0xFFFFFFFF ? 0 : 0xFF000000u);
    dc->attrs[DC_ATTR_BK_MODE] = BM_TRANSPARENT;
    // The second and fourth pixels equal the masked skip value, 0x56 at 8 bits, which differs from
    // the other source pixels and from the 0x77 background at each depth.
    const auto src = bench.Pack({0x11, 0x00123456u & mask, 0x22, 0x00123456u & mask, 0x33, 0x44});
    dc->moveTo(dc, 0, 0);
    dc->putHLine(dc, src.data(), 6);
    const uint32_t want[6] = {0x11, 0x77, 0x22, 0x77, 0x33, 0x44};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(bench.At(x), want[x]) << x;

    dc->attrs[DC_ATTR_BK_MODE] = BM_OPAQUE;  // the block copy takes every pixel
    dc->moveTo(dc, 0, 0);
    dc->putHLine(dc, src.data(), 6);
    // Column 1 still held 0x77 after the transparent pass, so finding the skip colour there proves
    // that the opaque pass wrote it.
    EXPECT_EQ(bench.At(1), 0x00123456u & mask);
}

TEST_P(EveryPixelSize, PlainCopiesFillWholeRuns) {
    HandlerBench bench(GetParam().depth, 40);
    // Zero and a value whose bytes all differ, so a fill that repeats one byte or shifts the
    // pattern shows up. The run of 33 from column 3 starts and ends off a four-byte boundary at 8
    // bits.
    for (uint32_t value : {0u, 0x01020304u & GetParam().mask}) {
        for (int x = 0; x < 40; ++x) bench.Set(x, 0x55);
        bench.DrawLine(3, 33, value);
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(bench.At(x), x >= 3 && x < 36 ? value : 0x55u) << value << " x " << x;
    }
    bench.dc()->moveTo(bench.dc(), 4, 0);
    // Moves relative to the current position: 4 + 3 = 7, the column checked below.
    bench.dc()->stepX(bench.dc(), 3);
    bench.dc()->curPixel = 9;
    bench.dc()->setPixel(bench.dc());
    EXPECT_EQ(bench.At(7), 9u);
}

INSTANTIATE_TEST_SUITE_P(Depths, EveryPixelSize, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return "Bpp" + std::to_string(info.param.depth); });

// Through a memory DC made as callers make one: the exported calls take no
// record they did not hand out.
using RasterOperation = DCTest;

// The handler tables are indexed by operation * 4 + bytes per pixel - 1, so a 32-bit DC uses
// offset 3. Moving and stepping do not depend on the operation and are indexed by pixel size
// alone.
TEST_F(RasterOperation, OnlyTheFourOperationsAreTaken) {
    HDC dc = CreateMemDC(4, 1, 32, 0, 0, 0, 0, 0);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetRasterOperation(dc, RASTER_XOR), RASTER_COPY);
    EXPECT_EQ(dc->setPixel, g_setPixelOps[RASTER_XOR * 4 + 3]);
    EXPECT_EQ(dc->drawHLine, g_drawHLineOps[RASTER_XOR * 4 + 3]);
    EXPECT_EQ(dc->putHLine, g_putHLineOps[RASTER_XOR * 4 + 3]);
    EXPECT_EQ(dc->moveTo, g_moveToOps[3]);
    EXPECT_EQ(dc->stepX, g_stepXOps[3]);

    // 4 is one past the last operation: the call still returns the current one, and both the
    // operation and its handlers stay as they were.
    EXPECT_EQ(SetRasterOperation(dc, 4), RASTER_XOR);
    EXPECT_EQ(GetRasterOperation(dc), RASTER_XOR);
    EXPECT_EQ(dc->setPixel, g_setPixelOps[RASTER_XOR * 4 + 3]);
    EXPECT_EQ(SetRasterOperation(dc, RASTER_AND), RASTER_XOR);
    EXPECT_EQ(dc->drawHLine, g_drawHLineOps[RASTER_AND * 4 + 3]);
    DeleteMemDC(dc);
}

}  // namespace
