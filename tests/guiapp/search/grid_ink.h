// Where a screen's channel numbers stand in the frame: over the mark of the
// check box they name, whatever the layout's records say. Each number is
// found as the light ink of the band above its box, between the middles of
// its neighbours; its middle must lie within a few pixels of the middle of
// the box's own ink.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "window.h"

namespace grid_ink {

using PixelReader = uint32_t (*)(int x, int y);  // the harness's Pixel

inline bool Light(uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) > 500; }

// The middle of the light columns of rows [top, bottom) and columns
// [left, right); INT_MIN when there are none.
inline int InkMiddle(PixelReader pixel, int left, int right, int top, int bottom) {
    int first = INT_MAX, last = INT_MIN;
    for (int x = std::max(left, 0); x < right; ++x)
        for (int y = std::max(top, 0); y < bottom; ++y)
            if (Light(pixel(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
    return last == INT_MIN ? INT_MIN : (first + last) / 2;
}

struct BoxPlace {
    int left, top, right, bottom;  // on the screen
};

inline BoxPlace PlaceOf(HWND box) {
    Rect rc{};
    GetClientRect(box, &rc);
    int x = 0, y = 0;
    ClientToScreen(box, &x, &y);
    return {x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
}

// Every box of ids (left to right in one row) has its number above it.
inline void ExpectNumbersOverTheirBoxes(PixelReader pixel, HWND dialog, const std::vector<int>& ids, int band) {
    std::vector<BoxPlace> boxes;
    for (int id : ids) {
        const HWND box = GetDlgItem(dialog, id);
        ASSERT_TRUE(box && box != HWND_INVALID) << "no box " << id;
        boxes.push_back(PlaceOf(box));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BoxPlace& b = boxes[i];
        SCOPED_TRACE("box " + std::to_string(i + 1));
        const int mark = InkMiddle(pixel, b.left, b.right, b.top, b.bottom);
        ASSERT_NE(mark, INT_MIN) << "the box shows no mark";
        const int half = i + 1 < boxes.size() ? (boxes[i + 1].left - b.left) / 2 : (b.left - boxes[i - 1].left) / 2;
        const int number = InkMiddle(pixel, mark - half, mark + half, b.top - band, b.top - 2);
        ASSERT_NE(number, INT_MIN) << "no number over the box";
        EXPECT_NEAR(number, mark, 3) << "the number stands beside its box";
    }
}

}  // namespace grid_ink
