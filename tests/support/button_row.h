// A row of buttons along a dialog's bottom band, as a user sees it: each
// button at least gap from the next one and the last one at least gap from
// the client area's right edge, with the band's own colour showing in every
// gap (no button drawn over it).
//
//     class MyTest : public ButtonRowTest<ScreenTest> {};
//     ExpectButtonRowApart(dialog, {IDOK, IDCANCEL}, 8);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "screen_harness.h"
#include "window.h"

template <class Base>
class ButtonRowTest : public Base {
protected:
    // ids left to right.
    static void ExpectButtonRowApart(HWND dialog, std::initializer_list<int> ids, int gap) {
        constexpr uint32_t kBand = 0x282725;
        const Rect client = Base::ScreenRectOf(dialog);
        int previousRight = -1;
        int y = 0;
        for (int id : ids) {
            HWND button = GetDlgItem(dialog, id);
            ASSERT_TRUE(button && button != HWND_INVALID) << id;
            const Rect rc = Base::ScreenRectOf(button);
            y = (rc.top + rc.bottom) / 2;
            if (previousRight >= 0) {
                EXPECT_GE(rc.left - previousRight, gap) << "before button " << id;
                EXPECT_EQ(Base::Pixel((previousRight + rc.left) / 2, y), kBand) << "before button " << id;
            }
            previousRight = rc.right;
        }
        EXPECT_GE(client.right - previousRight, gap) << "from the last button to the right edge";
        EXPECT_EQ(Base::Pixel((previousRight + client.right) / 2, y), kBand) << "right of the last button";
    }
};
