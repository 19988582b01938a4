// The DDA scalers (row and column maps, row buffers asked once per source
// row, the bottom-up order), ScaleBitmap, and the blits between device
// contexts: overlapping moves against a copy through a buffer, walks through
// multi-rectangle clip regions, default sizes and stretching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw_check.h"
#include "gdi.h"

namespace {

// A bitmap one pixel of `bpp` bytes wide per column whose pixel (x, y) is
// y * 256 + x, so a scaled row tells which source pixels it shows.
struct IndexBitmap {
    std::vector<uint8_t> bytes;
    Bitmap bm{};
    IndexBitmap(uint32_t w, uint32_t h, int bpp = 4) {
        bm.bytesPerPixel = static_cast<uint8_t>(bpp);
        bm.depth = static_cast<uint8_t>(8 * bpp);
        bm.w = w;
        bm.h = h;
        bm.pitch = w * bpp + 4;
        bytes.assign(static_cast<size_t>(bm.pitch) * h, 0xEE);
        bm.bits = bytes.data();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) SetPixelInBitmap(&bm, x, y, y * 256 + x);
    }
};

// What a scaler did: the rows it reported, the source row each showed, and
// how often it asked for a buffer.
struct Recorder {
    int bpp = 4;
    int w = 0;
    std::vector<uint8_t> buffer;
    std::vector<int> bufferRows;
    std::vector<int> doneRows;
    std::vector<int> sourceRows;
    std::vector<std::vector<int>> columns;

    static void* RowBuffer(void* ctx, int y) {
        auto* r = static_cast<Recorder*>(ctx);
        r->bufferRows.push_back(y);
        return r->buffer.data();
    }
    static void RowDone(void* ctx, const void* row, int y) {
        auto* r = static_cast<Recorder*>(ctx);
        EXPECT_EQ(row, r->buffer.data());
        r->doneRows.push_back(y);
        const auto* p = static_cast<const uint8_t*>(row);
        r->sourceRows.push_back(static_cast<int>(ReadPixel(p, r->bpp) >> 8));
        std::vector<int> cols;
        for (int i = 0; i < r->w; ++i) cols.push_back(static_cast<int>(ReadPixel(p + i * r->bpp, r->bpp) & 0xFF));
        r->columns.push_back(cols);
    }
    static uint32_t ReadPixel(const uint8_t* p, int bpp) {
        uint32_t v = 0;
        std::memcpy(&v, p, bpp);
        return v;
    }
};

std::vector<int> Expected(int srcN, int n, bool bottomUp) {
    const int64_t f = (int64_t{srcN} << 16) / n;
    std::vector<int> out;
    for (int k = 0; k < n; ++k)
        out.push_back(bottomUp ? srcN - 1 - static_cast<int>((k * f) >> 16)
                               : static_cast<int>((k * f) >> 16));
    return out;
}

int Distinct(const std::vector<int>& v) {
    int n = 0;
    for (size_t i = 0; i < v.size(); ++i) n += i == 0 || v[i] != v[i - 1];
    return n;
}

TEST(Scalers, RowAndColumnMapsFollowTheFixedPointSteps) {
    struct Case {
        int srcW, srcH, w, h;
    } cases[] = {{3, 4, 3, 3}, {2, 2, 4, 4}, {3, 3, 7, 6}, {5, 5, 5, 5},
                 {7, 7, 3, 3}, {1, 1, 5, 5}, {9, 13, 4, 31}, {255, 3, 2, 1}};
    for (const Case& c : cases) {
        for (bool bottomUp : {false, true}) {
            for (int bpp = 1; bpp <= 4; ++bpp) {
                if (bpp == 1 && (c.srcW > 16 || c.srcH > 1)) continue;  // indices fit a byte
                IndexBitmap src(c.srcW, c.srcH, bpp);
                Recorder rec;
                rec.bpp = bpp;
                rec.w = c.w;
                rec.buffer.assign(static_cast<size_t>(c.w) * bpp, 0);
                const BOOL ok = bottomUp
                                    ? BitmapDDAScaler2(&rec, &src.bm, c.w, c.h, Recorder::RowBuffer, Recorder::RowDone)
                                    : BitmapDDAScaler(&rec, &src.bm, c.w, c.h, Recorder::RowBuffer, Recorder::RowDone);
                EXPECT_TRUE(ok);
                SCOPED_TRACE(::testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.w << "x"
                                                  << c.h << (bottomUp ? " bottom-up" : "") << " bpp " << bpp);
                std::vector<int> rows;
                for (int k = 0; k < c.h; ++k) rows.push_back(bottomUp ? c.h - 1 - k : k);
                EXPECT_EQ(rec.doneRows, rows);
                if (bpp > 1) {
                    EXPECT_EQ(rec.sourceRows, Expected(c.srcH, c.h, bottomUp));
                }
                // One buffer per distinct source row, asked for its first row.
                EXPECT_EQ(static_cast<int>(rec.bufferRows.size()), Distinct(Expected(c.srcH, c.h, bottomUp)));
                for (const auto& cols : rec.columns) EXPECT_EQ(cols, Expected(c.srcW, c.w, false));
            }
        }
    }
}

TEST(Scalers, NamedCasesOfTheRowMaps) {
    IndexBitmap four(1, 4);
    Recorder down, up;
    down.w = up.w = 3;
    down.buffer.assign(12, 0);
    up.buffer.assign(12, 0);
    BitmapDDAScaler(&down, &four.bm, 3, 3, Recorder::RowBuffer, Recorder::RowDone);
    BitmapDDAScaler2(&up, &four.bm, 3, 3, Recorder::RowBuffer, Recorder::RowDone);
    EXPECT_EQ(down.sourceRows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(up.doneRows, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(up.sourceRows, (std::vector<int>{3, 2, 1}));

    IndexBitmap two(1, 2);
    Recorder grow;
    grow.w = 1;
    grow.buffer.assign(4, 0);
    BitmapDDAScaler(&grow, &two.bm, 1, 4, Recorder::RowBuffer, Recorder::RowDone);
    EXPECT_EQ(grow.bufferRows, (std::vector<int>{0, 2}));
    EXPECT_EQ(grow.sourceRows, (std::vector<int>{0, 0, 1, 1}));
}

TEST(Scalers, EmptyTargetsAndSources) {
    IndexBitmap src(2, 2);
    Recorder rec;
    EXPECT_FALSE(BitmapDDAScaler(&rec, &src.bm, 0, 3, Recorder::RowBuffer, Recorder::RowDone));
    EXPECT_FALSE(BitmapDDAScaler(&rec, &src.bm, 3, -1, Recorder::RowBuffer, Recorder::RowDone));
    EXPECT_TRUE(BitmapDDAScaler2(&rec, &src.bm, 0, 0, Recorder::RowBuffer, Recorder::RowDone));
    src.bm.bytesPerPixel = 5;
    EXPECT_TRUE(BitmapDDAScaler(&rec, &src.bm, 3, 3, Recorder::RowBuffer, Recorder::RowDone));
    Bitmap empty{};
    empty.bytesPerPixel = 4;
    EXPECT_TRUE(BitmapDDAScaler(&rec, &empty, 3, 3, Recorder::RowBuffer, Recorder::RowDone));
    EXPECT_TRUE(rec.bufferRows.empty());
}

TEST(Scalers, ScaleBitmapDoublesAndRefusesOtherPixelSizes) {
    IndexBitmap src(3, 2, 4);
    IndexBitmap dst(6, 4, 4);
    ASSERT_TRUE(ScaleBitmap(&dst.bm, &src.bm));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 6; ++x)
            EXPECT_EQ(GetPixelInBitmap(&dst.bm, x, y), (y / 2) * 256 + x / 2) << x << "," << y;

    IndexBitmap narrow(6, 4, 2);
    const std::vector<uint8_t> before = narrow.bytes;
    EXPECT_FALSE(ScaleBitmap(&narrow.bm, &src.bm));
    EXPECT_EQ(narrow.bytes, before);
    Bitmap none{};
    EXPECT_TRUE(ScaleBitmap(&none, &src.bm));  // nothing to do
}

// ---- pictures shrunk by averaging ---------------------------------------------

// A picture in the screen's format: a dark ground crossed by lines one pixel
// thin (vertical ones at the columns `line` accepts, or horizontal ones at
// such rows), as the strokes of text in a picture are.
struct LinedPicture {
    Bitmap bm{};
    LinedPicture(uint32_t w, uint32_t h, bool vertical, bool (*line)(uint32_t)) {
        EXPECT_TRUE(InitBitmap(HDC_SCREEN, w, h, 0, nullptr, &bm));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                SetPixelInBitmap(&bm, x, y, line(vertical ? x : y) ? RGB2Pixel(HDC_SCREEN, 200, 210, 220)
                                                                   : RGB2Pixel(HDC_SCREEN, 20, 28, 38));
    }
    ~LinedPicture() { UnloadBitmap(&bm); }
    LinedPicture(const LinedPicture&) = delete;
    LinedPicture& operator=(const LinedPicture&) = delete;
};

bool EverySeventh(uint32_t at) { return at % 7 == 3; }

class PictureScaling : public DrawTest {};

// The live view's placeholder shrunk into the tiles of both outputs, and odd
// sizes: the nearest-pixel scaler shows every sixth column of 1024 in 176
// and drops the lines between; averaged, every line leaves its trace in the
// destination pixels that cover it, and where no line lies the ground keeps
// its colour exactly.
TEST_F(PictureScaling, AShrunkPictureKeepsEveryThinLineAndItsGround) {
    struct Case {
        uint32_t sw, sh, dw, dh;
    } const cases[] = {
        {1024, 768, 176, 144},  // 16 tiles on the second output
        {1024, 768, 234, 192},  // 9 tiles there
        {1024, 768, 341, 256},  // 9 tiles on the main output
        {300, 200, 7, 5},       {101, 37, 100, 36}, {100, 10, 30, 40},
    };
    const Pixel ground = RGB2Pixel(HDC_SCREEN, 20, 28, 38);
    for (const Case& c : cases) {
        for (const bool vertical : {true, false}) {
            SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                         std::to_string(c.dh) + (vertical ? " columns" : " rows"));
            LinedPicture src(c.sw, c.sh, vertical, EverySeventh);
            Bitmap dst{};
            ASSERT_TRUE(InitBitmap(HDC_SCREEN, c.dw, c.dh, 0, nullptr, &dst));
            ASSERT_TRUE(ScaleBitmapEx(HDC_SCREEN, &dst, &src.bm));
            const uint32_t from = vertical ? c.sw : c.sh, to = vertical ? c.dw : c.dh;
            const uint32_t across = (vertical ? c.dh : c.dw) / 2;
            const auto shown = [&](uint32_t i) {
                uint8_t r = 0, g = 0, b = 0;
                Pixel2RGB(HDC_SCREEN, GetPixelInBitmap(&dst, vertical ? i : across, vertical ? across : i), &r, &g, &b);
                return g;
            };
            int lost = 0, smudged = 0;
            // Each line shows in the destination pixel that holds its middle.
            for (uint32_t x = 0; x < from; ++x)
                if (EverySeventh(x) && shown(static_cast<uint32_t>((2 * uint64_t{x} + 1) * to / (2 * from))) <= 28 + 8)
                    ++lost;
            // A pixel that meets no line (source pixels [i * from / to, (i
            // + 1) * from / to)) is the ground.
            for (uint32_t i = 0; i < to; ++i) {
                bool meets = false;
                for (uint32_t x = i * from / to; x * to < (i + 1) * from; ++x) meets = meets || EverySeventh(x);
                if (!meets && GetPixelInBitmap(&dst, vertical ? i : across, vertical ? across : i) != ground) ++smudged;
            }
            EXPECT_EQ(lost, 0) << "lines the picture lost";
            EXPECT_EQ(smudged, 0) << "pixels covering no line are not the ground";
            UnloadBitmap(&dst);
        }
    }
}

// Enlarging, and what cannot be averaged (another pixel size), stay
// ScaleBitmap's.
TEST_F(PictureScaling, EnlargingAndRefusalsAreScaleBitmaps) {
    LinedPicture src(9, 5, true, EverySeventh);
    Bitmap ex{}, plain{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 20, 11, 0, nullptr, &ex));
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 20, 11, 0, nullptr, &plain));
    ASSERT_TRUE(ScaleBitmapEx(HDC_SCREEN, &ex, &src.bm));
    ASSERT_TRUE(ScaleBitmap(&plain, &src.bm));
    for (uint32_t y = 0; y < 11; ++y)
        for (uint32_t x = 0; x < 20; ++x) EXPECT_EQ(GetPixelInBitmap(&ex, x, y), GetPixelInBitmap(&plain, x, y));
    IndexBitmap narrow(3, 2, 2);
    EXPECT_FALSE(ScaleBitmapEx(HDC_SCREEN, &narrow.bm, &src.bm));
    EXPECT_FALSE(ScaleBitmapEx(HDC_SCREEN, nullptr, &src.bm));
    UnloadBitmap(&ex);
    UnloadBitmap(&plain);
}

// ---- blits --------------------------------------------------------------------

class Blits : public DrawTest {
protected:
    // Every pixel of the screen distinct.
    static void Pattern() {
        for (int y = 0; y < g_screenSurface->h; ++y)
            for (int x = 0; x < g_screenSurface->w; ++x)
                SetPixelAt(g_screenSurface, x, y, static_cast<uint32_t>(y * 4096 + x));
    }
    static std::vector<uint32_t> Screen() { return Snapshot({0, 0, g_screenSurface->w, g_screenSurface->h}); }
    // The screen after a copy through a buffer of the w x h area at (sx, sy)
    // to (dx, dy), limited to the screen points `inside` accepts.
    template <typename Inside>
    static std::vector<uint32_t> Moved(const std::vector<uint32_t>& before, int sx, int sy, int w,
                                       int h, int dx, int dy, Inside inside) {
        const int W = g_screenSurface->w, H = g_screenSurface->h;
        std::vector<uint32_t> out = before;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
                if (tx < 0 || ty < 0 || tx >= W || ty >= H || fx < 0 || fy < 0 || fx >= W || fy >= H)
                    continue;
                if (inside(tx, ty)) out[ty * W + tx] = before[fy * W + fx];
            }
        return out;
    }
};

TEST_F(Blits, OverlappingMovesOnTheScreenEqualACopyThroughABuffer) {
    struct Move {
        int dx, dy;
    } moves[] = {{10, 20}, {-7, -13}, {15, 0}, {-15, 0}, {0, 1}, {0, -1}, {-5, 5}, {5, -5}};
    for (const Move& m : moves) {
        Pattern();
        const std::vector<uint32_t> before = Screen();
        BitBlt(HDC_SCREEN, 100, 100, 200, 150, HDC_SCREEN, 100 + m.dx, 100 + m.dy, 0);
        EXPECT_EQ(Screen(), Moved(before, 100, 100, 200, 150, 100 + m.dx, 100 + m.dy,
                                  [](int, int) { return true; }))
            << m.dx << "," << m.dy;
        EXPECT_TRUE(NoDrawingLockHeld());
    }
}

// Diagonal moves on the screen DC with a band of two rectangles (a strip
// excluded): within a band the rectangles are walked against the move.
TEST_F(Blits, DiagonalMovesAcrossAnExcludedStripReadNothingAlreadyWritten) {
    const Rect strip = {14, 0, 16, 768};
    auto inside = [&](int x, int) { return x < strip.left || x >= strip.right; };
    struct Move {
        int sx, sy, dx, dy;
    } moves[] = {{0, 3, 5, 0}, {5, 0, 0, 3}, {0, 0, 5, 3}, {5, 3, 0, 0}};
    for (const Move& m : moves) {
        Pattern();
        ExcludeClipRect(HDC_SCREEN, &strip);
        const std::vector<uint32_t> before = Screen();
        BitBlt(HDC_SCREEN, m.sx, m.sy, 64, 29, HDC_SCREEN, m.dx, m.dy, 0);
        EXPECT_EQ(Screen(), Moved(before, m.sx, m.sy, 64, 29, m.dx, m.dy, inside))
            << m.sx << "," << m.sy << " to " << m.dx << "," << m.dy;
        SelectClipRect(HDC_SCREEN, nullptr);
    }
}

TEST_F(Blits, MovesThroughAClipRegionOfManyRectanglesReadNothingAlreadyWritten) {
    // A window whose visible area is split into two bands of two rectangles
    // each, touching where an overlapping move reads what another rectangle
    // writes.
    HWND main = MakeMain({0, 0, 400, 400}, {0, 0, 400, 400});
    const std::vector<Rect> parts = {{50, 50, 150, 120}, {150, 50, 300, 120}, {50, 120, 200, 260}, {210, 120, 300, 260}};
    SetVisibleRects(main, {parts[0], parts[1], parts[2], parts[3]});
    auto inside = [&](int x, int y) {
        for (const Rect& r : parts)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    };
    HDC hdc = GetDC(main);
    struct Move {
        int dx, dy;
    } moves[] = {{0, 10}, {0, -10}, {12, 0}, {-12, 0}, {8, 30}, {-8, -30}, {8, -5}, {-8, 5}, {8, 5}, {-8, -5}};
    for (const Move& m : moves) {
        Pattern();
        const std::vector<uint32_t> before = Screen();
        BitBlt(hdc, 60, 60, 230, 190, hdc, 60 + m.dx, 60 + m.dy, 0);
        EXPECT_EQ(Screen(), Moved(before, 60, 60, 230, 190, 60 + m.dx, 60 + m.dy, inside))
            << m.dx << "," << m.dy;
    }
    ReleaseDC(hdc);
    EXPECT_TRUE(NoDrawingLockHeld(main));
}

TEST_F(Blits, BitBltDefaultsToTheSourceDeviceSizeAndPushesTheBothAreas) {
    HWND src = MakeMain({10, 10, 60, 50}, {10, 10, 60, 50});  // 50 x 40
    HDC sdc = GetDC(src);
    Pattern();
    const std::vector<uint32_t> before = Screen();
    Pushed();
    BitBlt(sdc, 0, 0, 0, 0, HDC_SCREEN, 500, 400, 0);
    EXPECT_EQ(Screen(), Moved(before, 10, 10, 50, 40, 500, 400, [](int, int) { return true; }));
    // One push: the bound of the source and destination areas.
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{10, 10, 540, 430}}));
    ReleaseDC(sdc);
}

TEST_F(Blits, BitBltOfAHiddenWindowDrawsNothing) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    main->Style &= ~STYLE_VISIBLE;
    HDC hdc = GetDC(main);
    Pattern();
    const std::vector<uint32_t> before = Screen();
    BitBlt(HDC_SCREEN, 200, 200, 50, 50, hdc, 0, 0, 0);
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

// While the second output is current every path writes its frame: a copy
// from a memory DC, a move on the screen (read from that frame too) and a
// stretch land where a box fill does, and the main output's pixels stay.
TEST_F(Blits, OnTheSecondOutputBlitsGoIntoItsFrame) {
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    const size_t bytes = size_t{SECOND_FRAME_HEIGHT} * SECOND_FRAME_ROW_BYTES;
    g_screenSurface->secondFrame = static_cast<uint8_t*>(GalCalloc(1, bytes));
    ASSERT_NE(g_screenSurface->secondFrame, nullptr);
    auto second = [](int x, int y) {
        uint32_t v;
        std::memcpy(&v, g_screenSurface->secondFrame + y * SECOND_FRAME_ROW_BYTES + x * 4, 4);
        return v;
    };
    HDC mem = CreateCompatibleDCEx(HDC_SCREEN, 8, 8);
    ASSERT_NE(mem, nullptr);
    SetDCAttr(mem, DC_ATTR_BRUSH_COLOR, 0x123456);
    FillBox(mem, 0, 0, 8, 8);
    Pattern();
    const std::vector<uint32_t> before = Screen();

    SetCurDispDev(DISP_DEV_CVBS);
    BitBlt(mem, 0, 0, 8, 8, HDC_SCREEN, 100, 100, 0);
    BitBlt(HDC_SCREEN, 100, 100, 8, 8, HDC_SCREEN, 200, 50, 0);
    StretchBlt(mem, 0, 0, 8, 8, HDC_SCREEN, 300, 300, 16, 16, 0);
    SetCurDispDev(DISP_DEV_VGA);

    for (const Point p : {Point{100, 100}, Point{107, 107}, Point{200, 50}, Point{207, 57}, Point{315, 315}})
        EXPECT_EQ(second(p.x, p.y), 0x123456u) << p.x << "," << p.y;
    EXPECT_EQ(second(108, 100), 0u);
    EXPECT_EQ(Screen(), before) << "the main output's pixels are untouched";
    DeleteMemDC(mem);
    GalFree(g_screenSurface->secondFrame);
    g_screenSurface->secondFrame = nullptr;
}

TEST_F(Blits, StretchBltDoublesEveryPixel) {
    Pattern();
    const std::vector<uint32_t> before = Screen();
    StretchBlt(HDC_SCREEN, 10, 10, 30, 20, HDC_SCREEN, 500, 300, 60, 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(ScreenPixel(500 + x, 300 + y), before[(10 + y / 2) * 1024 + 10 + x / 2]) << x << "," << y;
    EXPECT_EQ(ScreenPixel(560, 300), before[300 * 1024 + 560]);
    EXPECT_EQ(ScreenPixel(500, 340), before[340 * 1024 + 500]);
}

TEST_F(Blits, OverlappingStretchesOnOneSurfaceReadTheSourceBeforeItIsOverwritten) {
    for (int dy : {5, 30, -5, -30, -59}) {
        Pattern();
        const std::vector<uint32_t> before = Screen();
        StretchBlt(HDC_SCREEN, 100, 100, 40, 30, HDC_SCREEN, 100, 100 + dy, 80, 60, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                // The bottom-up scaler: the k-th row from the bottom shows
                // source row 29 - ((k * yf) >> 16).
                const int k = 59 - y;
                const int srcRow = 29 - static_cast<int>((k * ((30 << 16) / 60)) >> 16);
                ASSERT_EQ(ScreenPixel(100 + x, 100 + dy + y), before[(100 + srcRow) * 1024 + 100 + x / 2])
                    << dy << ": " << x << "," << y;
            }
    }
}

TEST_F(Blits, StretchBltClampsItsAreasToTheDevices) {
    Pattern();
    const std::vector<uint32_t> before = Screen();
    StretchBlt(HDC_SCREEN, 0, 0, 10, 10, HDC_SCREEN, 1024, 0, 10, 10, 0);  // dx past the width
    StretchBlt(HDC_SCREEN, 0, 768, 10, 10, HDC_SCREEN, 0, 0, 10, 10, 0);   // sy past the height
    EXPECT_EQ(Screen(), before);
    // Negative positions count as 0; the destination reaches to the edge.
    StretchBlt(HDC_SCREEN, -5, -5, 2, 2, HDC_SCREEN, 1020, 760, 0, 0, 0);
    for (int y = 760; y < 768; ++y)
        for (int x = 1020; x < 1024; ++x) EXPECT_EQ(ScreenPixel(x, y), before[(y >= 764) * 1024 + (x >= 1022)]);
}

}  // namespace
