// Text output from several threads at once, each with a memory DC and a font
// of its own: the shared width caches, glyph cache and text bitmap buffer
// give every thread its own font's widths and pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "text_fixture.h"

namespace {

class TextThreadsTest : public TextTest {};

TEST_F(TextThreadsTest, ThreadsDrawAndMeasureWithTheirOwnFonts) {
    AddCountingFont("ttf-cnta-rrncnn-0-0-ISO8859-1", 10, false);
    AddCountingFont("ttf-cntb-rrncnn-0-0-ISO8859-1", 20, false);
    LogFont* fonts[] = {Font("ttf", "cnta", "ISO8859-1", "rrncnn", 12),
                        Font("ttf", "cntb", "ISO8859-1", "brncnn", 12),
                        Font("ttf", "cnta", "ISO8859-1", "krncnn", 12),
                        Font("ttf", "cntb", "ISO8859-1", "lrncnn", 12)};
    for (LogFont* lf : fonts) ASSERT_NE(lf, nullptr);
    // "ABC": 11 + 12 + 13 over base 10, 21 + 22 + 23 (+ 3 bold) over base 20.
    const int widths[] = {36, 69, 36, 66};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            HDC dc = CreateMemDC(200, 40, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
            if (!dc) {
                ++wrong;
                return;
            }
            SelectFont(dc, fonts[t]);
            SetDCAttr(dc, DC_ATTR_TEXT_COLOR, 0xFFFFFF);
            SetDCAttr(dc, DC_ATTR_BK_COLOR, 0x0000FF);
            for (int i = 0; i < 300; ++i) {
                SIZE size;
                GetTextExtentEx(dc, "ABC", 3, &size, i % 2 ? GetMainDispDev() : GetCvbsDispDev());
                if (size.cx != widths[t]) ++wrong;
                if (TextOutLen(dc, i % 50, 5, "ABC", 3) != widths[t]) ++wrong;
                if (i % 100 == 0 && t == 0) ClearCharWidthCaches();
            }
            DeleteMemDC(dc);
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
