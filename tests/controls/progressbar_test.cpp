// The "progressbar" class: range, step and position clamps, the end
// notifications, and the blocks, the continuous bar and its percentage read
// back from the frame buffer.
#include <climits>

#include "../window/control_fixture.h"
#include "frame_dump.h"
#include "system_fonts.h"

namespace {

// One list serves every bar a test makes, so a test clears it just before the step whose notes it
// compares.
std::vector<int> g_progressNotes;
// Keeps only the code, in order of arrival. The sender is dropped, so with two bars in one test
// the list cannot tell which of them spoke.
void RecordProgressNote(HWND, int, int code, DWORD_PTR) { g_progressNotes.push_back(code); }

}  // namespace

// Each test drives a bar through messages and checks it in two ways: the numbers from the
// control's own data through Of, and the drawing from screen pixels through At and the run
// helpers. Pixels mean something only after PaintNow, as setting a position merely marks the
// control for repainting.
class ProgressBarTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_progressNotes.clear();
        FillScreen(0);
        main_ = Main({0, 0, 400, 300});
        Pump();
    }

    // `rc` holds edges in the main window's client area and is turned into a size, so the default
    // is a bar of 104 x 20. The callback is set whatever the style, so a bar that stays silent
    // does so because of its style and not for want of a listener.
    HWND Bar(uint32_t style, Rect rc = {10, 10, 114, 30}) {
        HWND b = CreateWindowEx("progressbar", "", STYLE_VISIBLE | style, 0, 9, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, main_, 0);
        EXPECT_NE(b, HWND_INVALID);
        if (b != HWND_INVALID) SetNotificationCallback(b, RecordProgressNote);
        return b;
    }

    // The reference is to the control's live data, so calling it again after a message shows the
    // new values without asking the control.
    static const ProgressData& Of(HWND b) { return *reinterpret_cast<const ProgressData*>(b->AddData2); }

    // Both messages are sent, not queued, so the pixels can be read as soon as this returns. The
    // whole control is invalidated first, so the painting is not limited to the part that last
    // changed.
    static void PaintNow(HWND b) {
        InvalidateRect(b, nullptr, TRUE);
        SendMessage(b, MSG_ERASEBKGND, 0, 0);
        SendMessage(b, MSG_PAINT, 0, 0);
    }

    // x and y count from the control's client corner. `Client` is relative to the main window,
    // which is why the conversion to the screen goes through main_ and not through the bar.
    Pixel At(HWND b, int x, int y) const {
        int sx = b->Client.left + x, sy = b->Client.top + y;
        ClientToScreen(main_, &sx, &sy);
        return ScreenPixel(sx, sy);
    }

    // The starts of the runs of `pixel` along row y of the control.
    std::vector<int> RunStarts(HWND b, int y, Pixel pixel) const {
        std::vector<int> out;
        const int w = b->Client.right - b->Client.left;
        // A run starts where the pixel matches and its left neighbour does not. The test for x ==
        // 0 comes first so that column -1 is never read. Blocks that touched would merge into one
        // run, so the list also proves the gaps.
        for (int x = 0; x < w; ++x)
            if (At(b, x, y) == pixel && (x == 0 || At(b, x - 1, y) != pixel)) out.push_back(x);
        return out;
    }
    // Rows are listed from the top down, so for a bar that grows upwards the first block filled is
    // the last entry.
    std::vector<int> ColumnRunStarts(HWND b, int x, Pixel pixel) const {
        std::vector<int> out;
        const int h = b->Client.bottom - b->Client.top;
        for (int y = 0; y < h; ++y)
            if (At(b, x, y) == pixel && (y == 0 || At(b, x, y - 1) != pixel)) out.push_back(y);
        return out;
    }

    HWND main_ = nullptr;
};

TEST_F(ProgressBarTest, RangeEndsAreOrderedAsSignedNumbers) {
    HWND b = Bar(0);
    EXPECT_EQ(Of(b).min, 0);
    EXPECT_EQ(Of(b).max, 100);
    EXPECT_EQ(Of(b).pos, 0);
    EXPECT_EQ(Of(b).step, 10);
    struct Case {
        int32_t a, b;
        LRESULT result;
        int32_t min, max;
    } cases[] = {
        {5, 1, 0, 1, 5},
        {-5, 3, 0, -5, 3},
        {3, -5, 0, -5, 3},
        {-1, -200, 0, -200, -1},
        {INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX},
        {7, 7, -1, INT_MIN, INT_MAX},  // refused: the previous range stays
    };
    // The cases share one bar and build on each other: the refused {7, 7} expects the full range
    // set by the row before it.
    for (const Case& c : cases) {
        // The cast through uint32_t keeps a wider WPARAM from being sign-extended: -5 arrives as
        // 0xFFFFFFFB, and the control has to read the low 32 bits as a signed number.
        EXPECT_EQ(SendMessage(b, PBM_SETRANGE, static_cast<WPARAM>(static_cast<uint32_t>(c.a)),
                              static_cast<LPARAM>(static_cast<uint32_t>(c.b))),
                  c.result)
            << c.a << ", " << c.b;
        EXPECT_EQ(Of(b).min, c.min) << c.a << ", " << c.b;
        EXPECT_EQ(Of(b).max, c.max) << c.a << ", " << c.b;
        // The position must follow each range: the initial 0 cannot stay under 1 .. 5, nor can a
        // positive one under -200 .. -1.
        EXPECT_LE(Of(b).min, Of(b).pos);
        EXPECT_LE(Of(b).pos, Of(b).max);
    }
}

TEST_F(ProgressBarTest, NewRangeClampsPositionAndStepWithoutNotifying) {
    HWND b = Bar(PBS_NOTIFY);
    SendMessage(b, PBM_SETPOS, 80, 0);
    g_progressNotes.clear();
    ASSERT_EQ(SendMessage(b, PBM_SETRANGE, 0, 50), 0);
    EXPECT_EQ(Of(b).pos, 50);
    // Now the clamp works from below: 50 is lifted to 60. That is the new minimum, yet no
    // PBN_REACHMIN may come. The range is only 3 wide, so the step of 10 shrinks to 3.
    ASSERT_EQ(SendMessage(b, PBM_SETRANGE, 60, 63), 0);
    EXPECT_EQ(Of(b).pos, 60);
    EXPECT_EQ(Of(b).step, 3) << "the step is cut to the range";
    EXPECT_TRUE(g_progressNotes.empty());

    // A step wider than the range is refused and the old one kept, unlike a new range, which cuts
    // the step to fit.
    EXPECT_EQ(SendMessage(b, PBM_SETSTEP, 4, 0), -1);
    EXPECT_EQ(Of(b).step, 3);
    EXPECT_EQ(SendMessage(b, PBM_SETSTEP, 2, 0), 0);
    EXPECT_EQ(Of(b).step, 2);
}

TEST_F(ProgressBarTest, MovesStopAtTheEndsAndReportThemWithNotifyStyle) {
    HWND b = Bar(PBS_NOTIFY);
    struct Case {
        int message;
        int32_t arg;
        int32_t pos;
        std::vector<int> notes;
    } cases[] = {
        {PBM_SETPOS, 95, 95, {}},
        {PBM_STEPIT, 0, 100, {PBN_REACHMAX}},
        {PBM_STEPIT, 0, 100, {PBN_REACHMAX}},  // every further step again
        {PBM_DELTAPOS, -30, 70, {}},
        {PBM_DELTAPOS, 0, 70, {}},
        {PBM_DELTAPOS, -500, 0, {PBN_REACHMIN}},
        {PBM_SETPOS, 0, 0, {}},  // the position it has: nothing at all
        {PBM_SETPOS, -7, 0, {PBN_REACHMIN}},
        {PBM_SETPOS, 100, 100, {PBN_REACHMAX}},
    };
    // The position carries over from row to row, with a step of 10: 95 + 10 stops at 100, then 100
    // - 30 gives 70. At 0, a request for 0 is silent but one for -7 reports the minimum, though
    // neither moves the bar: the value compared with the current position is the one asked for,
    // before clamping.
    for (const Case& c : cases) {
        g_progressNotes.clear();
        EXPECT_EQ(SendMessage(b, c.message, static_cast<WPARAM>(static_cast<uint32_t>(c.arg)), 0), 0);
        EXPECT_EQ(Of(b).pos, c.pos) << std::hex << c.message << std::dec << " " << c.arg;
        EXPECT_EQ(g_progressNotes, c.notes) << std::hex << c.message << std::dec << " " << c.arg;
    }

    g_progressNotes.clear();
    HWND quiet = Bar(0, {10, 40, 114, 60});
    SendMessage(quiet, PBM_SETPOS, 500, 0);
    EXPECT_EQ(Of(quiet).pos, 100);
    EXPECT_TRUE(g_progressNotes.empty()) << "no notifications without PBS_NOTIFY";
}

TEST_F(ProgressBarTest, PositionAlreadyHeldDoesNotRepaintAndFarDeltasDoNotOverflow) {
    HWND b = Bar(0);
    SendMessage(b, PBM_SETPOS, 40, 0);
    Pump();
    SendMessage(b, MSG_PAINT, 0, 0);
    // The bar must be fully painted here, or the area left by the move to 40 would be mistaken for
    // a repaint caused by the next message.
    ASSERT_TRUE(InvalidOf(b).empty());
    SendMessage(b, PBM_SETPOS, 40, 0);
    EXPECT_TRUE(InvalidOf(b).empty());
    // 41 shows the same eight blocks as 40, yet any real change of position invalidates.
    SendMessage(b, PBM_SETPOS, 41, 0);
    EXPECT_FALSE(InvalidOf(b).empty());

    SendMessage(b, PBM_SETRANGE, static_cast<WPARAM>(static_cast<uint32_t>(INT_MIN)), INT_MAX);
    // The sum INT_MAX - 1 + INT_MAX would wrap to -3 in 32 bits, so it has to be clamped in a
    // wider type or before adding.
    SendMessage(b, PBM_SETPOS, INT_MAX - 1, 0);
    SendMessage(b, PBM_DELTAPOS, INT_MAX, 0);
    EXPECT_EQ(Of(b).pos, INT_MAX);
    // Two steps are needed to pass the lower end: the first goes from INT_MAX to -1, still in
    // range, and the second would reach INT_MIN - 1.
    SendMessage(b, PBM_DELTAPOS, static_cast<WPARAM>(static_cast<uint32_t>(INT_MIN)), 0);
    SendMessage(b, PBM_DELTAPOS, static_cast<WPARAM>(static_cast<uint32_t>(INT_MIN)), 0);
    EXPECT_EQ(Of(b).pos, INT_MIN);
    PaintNow(b);  // a range of 2^32 - 1 paints without overflow
}

TEST_F(ProgressBarTest, TextAndDialogAnswers) {
    HWND b = Bar(0);
    // The "x" is a marker: a refused MSG_GETTEXT must leave the caller's buffer untouched.
    char buffer[8] = "x";
    EXPECT_EQ(SendMessage(b, MSG_GETDLGCODE, 0, 0), 0x1000);
    EXPECT_EQ(SendMessage(b, MSG_GETTEXTLENGTH, 0, 0), -1);
    EXPECT_EQ(SendMessage(b, MSG_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), -1);
    EXPECT_EQ(SendMessage(b, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("abc")), -1);
    EXPECT_STREQ(buffer, "x");
    ControlClassInfo* cls = FindControlClass("progressbar");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->proc, ProgressBarControlProc);
    EXPECT_EQ(cls->bkColor, WinElementColors[28]);
}

TEST_F(ProgressBarTest, BlocksFillTheSunkenFrameByWholeUnits) {
    const Pixel frame = WinElementColors[22], black = SysPixelIndex[16];
    const Pixel trough = WinElementColors[36], block = WinElementColors[35];
    // 104 wide: the inner width 100 holds the 20 blocks of 0 .. 100 at 5 pixels.
    HWND b = Bar(0, {10, 10, 114, 30});
    SendMessage(b, PBM_SETPOS, 50, 0);
    PaintNow(b);
    EXPECT_EQ(At(b, 0, 0), frame) << DumpScreenForTest("progress_blocks");
    EXPECT_EQ(At(b, 103, 19), frame);
    EXPECT_EQ(At(b, 1, 1), black);
    EXPECT_EQ(At(b, 2, 10), black);
    std::vector<int> starts;
    // Each block owns 5 pixels and paints 4 of them: the first covers 3 .. 6 with its gap at 7,
    // and the tenth starts at 48.
    for (int i = 0; i < 10; ++i) starts.push_back(3 + 5 * i);
    EXPECT_EQ(RunStarts(b, 10, block), starts);
    EXPECT_EQ(At(b, 6, 10), block);
    EXPECT_EQ(At(b, 7, 10), trough) << "a one-pixel gap between blocks";
    EXPECT_EQ(At(b, 3, 3), block);
    EXPECT_EQ(At(b, 3, 16), block);
    EXPECT_EQ(At(b, 3, 17), black);
    EXPECT_EQ(At(b, 60, 10), trough);

    // Positions 50 to 54 are the same ten blocks.
    SendMessage(b, PBM_SETPOS, 54, 0);
    PaintNow(b);
    EXPECT_EQ(RunStarts(b, 10, block), starts);
    SendMessage(b, PBM_SETPOS, 55, 0);
    PaintNow(b);
    EXPECT_EQ(RunStarts(b, 10, block).size(), 11u);

    // The remainder widens the first blocks by a pixel each: 102 = 20 x 5 + 2.
    HWND wide = Bar(0, {10, 40, 116, 60});
    // 30 of 100 is six blocks. The first two are 6 pixels apart from their successors, giving 3,
    // 9, 15, and the rest 5, giving 20, 25, 30.
    SendMessage(wide, PBM_SETPOS, 30, 0);
    PaintNow(wide);
    EXPECT_EQ(RunStarts(wide, 10, block), (std::vector<int>{3, 9, 15, 20, 25, 30})) << DumpScreenForTest("progress_rem");

    // A range below 6: one block a unit.
    HWND small = Bar(0, {10, 70, 114, 90});
    SendMessage(small, PBM_SETRANGE, 0, 4);
    // Four units share 100 pixels, 25 each, so three blocks start at 3, 28 and 53.
    SendMessage(small, PBM_SETPOS, 3, 0);
    PaintNow(small);
    EXPECT_EQ(RunStarts(small, 10, block), (std::vector<int>{3, 28, 53}));
}

TEST_F(ProgressBarTest, VerticalBlocksGrowFromTheBottom) {
    const Pixel block = WinElementColors[35], trough = WinElementColors[36];
    HWND b = Bar(PBS_VERTICAL, {10, 10, 30, 114});
    SendMessage(b, PBM_SETPOS, 10, 0);
    PaintNow(b);
    // Inner height 100, 5-pixel blocks from row 101 up: rows 96..99, 91..94.
    EXPECT_EQ(ColumnRunStarts(b, 10, block), (std::vector<int>{91, 96})) << DumpScreenForTest("progress_vertical");
    EXPECT_EQ(At(b, 10, 100), trough);
    EXPECT_EQ(At(b, 3, 96), block);
    EXPECT_EQ(At(b, 16, 96), block);
    EXPECT_EQ(At(b, 17, 96), SysPixelIndex[16]);
}

TEST_F(ProgressBarTest, ThinBlocksBecomeAContinuousBarWithItsPercentage) {
    ASSERT_TRUE(EnsureSystemFonts());
    // Colours of their own for the two halves of the text let the loop below tell letters from bar
    // and trough. They must be set before the painting.
    WinElementColors[38] = Rgb(250, 250, 0);
    WinElementColors[29] = Rgb(0, 250, 250);
    const Pixel bar = WinElementColors[35], hiText = WinElementColors[38], text = WinElementColors[29];
    // Inner width 120 for 20 blocks: 6 pixels would do, so 84 wide (inner 80,
    // blocks of 4) still draws blocks and 64 (inner 60, blocks of 3) does not.
    HWND b = Bar(0, {10, 10, 74, 40});
    // 54 fills ten of the twenty blocks, so the text reads 50%, not 54%.
    SendMessage(b, PBM_SETPOS, 54, 0);
    PaintNow(b);
    // done / total = 10 / 20 whatever the exact position: L = 30.
    EXPECT_EQ(At(b, 2, 5), bar) << DumpScreenForTest("progress_continuous");
    // The fill begins inside the 2-pixel frame, so its 30 columns are 2 .. 31.
    EXPECT_EQ(At(b, 31, 3), bar);
    EXPECT_EQ(At(b, 32, 3), WinElementColors[36]);
    // The text "50%": highlight colour left of x = L, normal colour right
    // of it, and all of it within its measured box, centred.
    HDC hdc = GetClientDC(b);
    // The box is measured in the bar's own font, since another font would give another width and a
    // wrong centre.
    SelectFont(hdc, b->Font);
    SIZE size{};
    GetTextExtentEx(hdc, "50%", -1, &size, GetCurDispDev());
    ReleaseDC(hdc);
    ASSERT_GT(size.cx, 0);
    const int tx = 2 + (60 - static_cast<int>(size.cx)) / 2, ty = 2 + (26 - static_cast<int>(size.cy)) / 2;
    int left = 0, right = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 64; ++x) {
            const Pixel p = At(b, x, y);
            if (p != hiText && p != text) continue;
            if (x < tx || x >= tx + size.cx || y < ty || y >= ty + size.cy) ++outside;
            // A pixel on the wrong side adds 1000. The 30 columns left of the split hold at most
            // 30 x 30 = 900 pixels, so a total under 1000 means none strayed. The text changes
            // colour at x = 30, two columns before the fill ends.
            if (p == hiText) left += x < 30 ? 1 : 1000;
            if (p == text) right += x >= 30 ? 1 : 1000;
        }
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 1000);
    EXPECT_GT(right, 0);
    EXPECT_LT(right, 1000);
    EXPECT_EQ(outside, 0);

    HWND blocks = Bar(0, {10, 50, 94, 80});
    SendMessage(blocks, PBM_SETPOS, 50, 0);
    PaintNow(blocks);
    EXPECT_EQ(RunStarts(blocks, 10, bar).size(), 10u) << "4-pixel blocks are still blocks";

    // Vertical continuous bars carry no text.
    HWND column = Bar(PBS_VERTICAL, {150, 10, 180, 74});
    SendMessage(column, PBM_SETPOS, 50, 0);
    PaintNow(column);
    int lettered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 30; ++x) lettered += At(column, x, y) == hiText || At(column, x, y) == text;
    EXPECT_EQ(lettered, 0);
    // 60 inner rows at half: L = 30, filled from row b - 2 - L = 32 down.
    EXPECT_EQ(At(column, 10, 31), WinElementColors[36]);
    // The fill covers rows 32 .. 61, and 61 is the last row above the 2-pixel frame of a control
    // 64 high.
    EXPECT_EQ(At(column, 10, 32), bar);
    EXPECT_EQ(At(column, 10, 61), bar);
}
