// The caret: sizes, blink times, showing and hiding by XOR on the 32-bit
// test screen and putting the pixels back, moving and resizing.
#include "menu_fixture.h"

namespace {

class CaretTest : public MenuTest {
protected:
    HWND w_ = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        w_ = Create({100, 100, 300, 200});
        // A picture under the caret: every pixel different.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) SetPixel(HDC_SCREEN, 100 + x, 100 + y, Pattern(x, y));
    }
    static Pixel Pattern(int x, int y) { return 0x10000u * (x * 5) + 0x100u * (y * 5) + 0x33; }
    static int Changed(int x0, int y0, int w, int h, bool inverted) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t want = Pattern(x0 + x, y0 + y) ^ (inverted ? 0xFFFFFFu : 0u);
                n += (ScreenPixel(100 + x0 + x, 100 + y0 + y) & 0xFFFFFF) != want;
            }
        return n;
    }
    CaretInfo* Caret() { return w_->Caret; }
};

TEST_F(CaretTest, SizeComesFromTheBitmapOrTheEvenHeight) {
    ASSERT_EQ(CreateCaret(w_, nullptr, 2, 15), 1);
    EXPECT_EQ(Caret()->bmp.w, 2u);
    EXPECT_EQ(Caret()->bmp.h, 14u);
    EXPECT_EQ(g_caretWindow, w_);
    // A second create keeps the caret.
    CaretInfo* first = Caret();
    ASSERT_EQ(CreateCaret(w_, nullptr, 8, 8), 1);
    EXPECT_EQ(Caret(), first);
    ASSERT_EQ(DestroyCaret(w_), 1);
    EXPECT_EQ(g_caretWindow, nullptr);
    EXPECT_EQ(DestroyCaret(w_), 0);

    Bitmap b{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 9, 9, 0, nullptr, &b));
    ASSERT_EQ(CreateCaret(w_, &b, 3, 3), 1);
    EXPECT_EQ(Caret()->bmp.w, 9u);
    EXPECT_EQ(Caret()->bmp.h, 9u);
    DestroyCaret(w_);
    UnloadBitmap(&b);
}

TEST_F(CaretTest, BlinkTimeHasAFloorAndCallsWithoutACaretFail) {
    EXPECT_EQ(GetCaretBlinkTime(w_), 0u);
    EXPECT_EQ(SetCaretBlinkTime(w_, 300), 0);
    EXPECT_EQ(ShowCaret(w_), 0);
    EXPECT_EQ(HideCaret(w_), 0);
    EXPECT_EQ(SetCaretPos(w_, 1, 1), 0);
    Point pt;
    EXPECT_EQ(GetCaretPos(w_, &pt), 0);
    ASSERT_EQ(CreateCaret(w_, nullptr, 2, 10), 1);
    EXPECT_EQ(GetCaretBlinkTime(w_), 500u);
    const std::pair<unsigned, uint32_t> cases[] = {{50, 100}, {100, 100}, {101, 101}, {0, 100}};
    for (auto [ms, want] : cases) {
        ASSERT_EQ(SetCaretBlinkTime(w_, ms), 1);
        EXPECT_EQ(GetCaretBlinkTime(w_), want) << ms;
        EXPECT_EQ(g_caretBlinkTime, want) << ms;  // the desktop took it again
    }
    DestroyCaret(w_);
}

// On a 32-bit screen the default caret inverts every byte it covers;
// putting it away restores the pixels exactly.
TEST_F(CaretTest, ShowInvertsAndHideRestores) {
    ASSERT_EQ(CreateCaret(w_, nullptr, 4, 10), 1);
    ASSERT_EQ(SetCaretPos(w_, 6, 8), 1);  // hidden: nothing drawn
    EXPECT_EQ(Changed(0, 0, 40, 40, false), 0);
    ASSERT_EQ(ShowCaret(w_), 1);
    EXPECT_EQ(Changed(6, 8, 4, 10, true), 0);
    EXPECT_EQ(Changed(0, 0, 6, 40, false), 0);
    EXPECT_EQ(ShowCaret(w_), 0);  // already shown: nothing more
    EXPECT_EQ(Changed(6, 8, 4, 10, true), 0);
    ASSERT_EQ(BlinkCaret(w_), 1);  // off
    EXPECT_EQ(Changed(0, 0, 40, 40, false), 0);
    ASSERT_EQ(BlinkCaret(w_), 1);  // on
    EXPECT_EQ(Changed(6, 8, 4, 10, true), 0);
    ASSERT_EQ(HideCaret(w_), 1);
    EXPECT_EQ(Changed(0, 0, 40, 40, false), 0);
    EXPECT_EQ(HideCaret(w_), 0);
    EXPECT_EQ(BlinkCaret(w_), 0);
    DestroyCaret(w_);
}

TEST_F(CaretTest, MovingAndResizingKeepTheScreenConsistent) {
    ASSERT_EQ(CreateCaret(w_, nullptr, 4, 10), 1);
    ASSERT_EQ(ShowCaret(w_), 1);
    ASSERT_EQ(SetCaretPos(w_, 20, 20), 1);
    EXPECT_EQ(Changed(0, 0, 4, 10, false), 0);  // the old place is back
    EXPECT_EQ(Changed(20, 20, 4, 10, true), 0);
    Point pt;
    ASSERT_EQ(GetCaretPos(w_, &pt), 1);
    EXPECT_EQ(pt.x, 20);
    EXPECT_EQ(pt.y, 20);
    EXPECT_EQ(ChangeCaretSize(w_, 5, 10), 0);
    EXPECT_EQ(ChangeCaretSize(w_, 4, 11), 0);
    EXPECT_EQ(ChangeCaretSize(w_, 0, 1), 0);
    const uint32_t pitch = Caret()->bmp.pitch;
    ASSERT_EQ(ChangeCaretSize(w_, 1, 1), 1);
    EXPECT_EQ(Caret()->bmp.pitch, pitch);
    EXPECT_EQ(Caret()->byteSize, static_cast<int>(pitch));
    EXPECT_EQ(Changed(20, 20, 1, 1, true), 0);
    EXPECT_EQ(Changed(21, 20, 3, 10, false), 0);
    EXPECT_EQ(Changed(20, 21, 1, 9, false), 0);
    // Destroying a drawn caret leaves its pixels until a repaint.
    ASSERT_EQ(DestroyCaret(w_), 1);
    EXPECT_EQ(Changed(20, 20, 1, 1, true), 0);
}

// A user bitmap narrower in bytes than the caret block is applied within
// its own rows; the rest of the block stays as the screen was.
TEST_F(CaretTest, AUserBitmapIsAppliedWithinItsOwnBytes) {
    Bitmap b{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 3, 2, 0, nullptr, &b));
    for (uint32_t i = 0; i < b.pitch * b.h; ++i) b.bits[i] = 0xFF;
    b.pitch = 4;  // one pixel of each row
    ASSERT_EQ(CreateCaret(w_, &b, 0, 0), 1);
    ASSERT_EQ(ShowCaret(w_), 1);
    EXPECT_EQ(Changed(0, 0, 1, 2, true), 0);
    EXPECT_EQ(Changed(1, 0, 2, 2, false), 0);
    HideCaret(w_);
    DestroyCaret(w_);
    b.pitch = 12;
    UnloadBitmap(&b);
}

// A paint over a shown caret draws the new pixels and leaves the caret
// inverted over them, not over what lay there before.
TEST_F(CaretTest, APaintLeavesTheCaretDrawnOverWhatItPainted) {
    ASSERT_EQ(CreateCaret(w_, nullptr, 4, 10), 1);
    ASSERT_EQ(SetCaretPos(w_, 6, 8), 1);
    ASSERT_EQ(ShowCaret(w_), 1);
    const Pixel fresh = 0x00406080;
    InvalidateRect(w_, nullptr, FALSE);
    HDC hdc = BeginPaint(w_);
    ASSERT_NE(hdc, HDC_SCREEN);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, fresh);
    FillBox(hdc, 0, 0, 40, 40);
    EndPaint(w_, hdc);
    for (int y = 8; y < 18; ++y)
        for (int x = 6; x < 10; ++x) EXPECT_EQ(ScreenPixel(100 + x, 100 + y) & 0xFFFFFF, fresh ^ 0xFFFFFFu);
    EXPECT_EQ(ScreenPixel(100 + 20, 100 + 20) & 0xFFFFFF, fresh);
    ASSERT_EQ(HideCaret(w_), 1);
    EXPECT_EQ(ScreenPixel(100 + 7, 100 + 9) & 0xFFFFFF, fresh);
    DestroyCaret(w_);
}

}  // namespace
