// Where the soft keyboard stands for a field, from what lies around the
// field: below it when nothing is there, never over the field it serves or
// off the screen, over no other field while any spot leaves them all clear,
// away from the input method's area, and buttons left clear where that
// costs little.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/skb_place.h"

namespace {

constexpr int kKeysW = 482, kKeysH = 188;  // the full keyboard
constexpr int kPadW = 201, kPadH = 152;    // the keypad

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A dialog of the main output like the settings screens: 800 x 598 at
// (112, 86), fields 200 x 28 in one column from x 486, buttons along the
// foot.
SkbSurroundings Dialog(Rect field, std::vector<Rect> fields, std::vector<Rect> controls = {}) {
    SkbSurroundings s;
    s.field = field;
    s.screenW = 1024;
    s.screenH = 768;
    s.imeArea = {1024 - 540, 768 - 2 * 16 - 34, 1024 - 100, 768 - 20};
    s.window = {112, 86, 912, 684};
    s.fields = std::move(fields);
    s.controls = std::move(controls);
    return s;
}

Rect FieldAt(int y) { return {486, y, 686, y + 28}; }

const std::vector<Rect> kFootButtons = {{216, 645, 336, 671}, {448, 645, 556, 671}, {576, 645, 676, 671},
                                        {696, 645, 796, 671}};

struct PlaceCase {
    const char* what;
    SkbSurroundings around;
    int w, h;
    bool coversFields;
    int x = -1, y = -1;  // where it must stand, when one place is right
};

TEST(SkbPlace, TheKeyboardStandsClearOfTheOtherFieldsWhenTheScreenHasRoom) {
    // The e-mail page: seven fields above "Receiver" (400), one below it.
    std::vector<Rect> column;
    for (int y : {184, 220, 256, 292, 328, 364, 436}) column.push_back(FieldAt(y));
    SkbSurroundings secondOutput = Dialog({300, 400, 500, 428}, {{300, 436, 500, 464}});
    secondOutput.screenW = 704;
    secondOutput.screenH = 576;
    secondOutput.imeArea = {704 - 540, 576 - 2 * 16 - 34, 704 - 100, 576 - 20};
    secondOutput.window = {0, 0, 704, 576};
    // Fields from the top of the screen to its foot, three columns wide: no
    // spot of the keyboard's size leaves them all clear.
    std::vector<Rect> tiles;
    for (int y = 0; y < 768; y += 40)
        for (int x : {0, 350, 700}) tiles.push_back({x, y, x + 320, y + 28});
    const Rect tiled = tiles[3 * 9 + 1];
    tiles.erase(tiles.begin() + 3 * 9 + 1);

    const PlaceCase cases[] = {
        {"a field alone: below it, at its left edge", Dialog(FieldAt(300), {}), kKeysW, kKeysH, false, 486, 330},
        {"the keypad alone: below it too", Dialog(FieldAt(300), {}), kPadW, kPadH, false, 486, 330},
        {"the e-mail's Receiver with Receiver address below it", Dialog(FieldAt(400), column, kFootButtons), kKeysW,
         kKeysH, false},
        {"the e-mail's last field, buttons below it", Dialog(FieldAt(436), {column.begin(), column.end() - 1},
                                                             kFootButtons),
         kKeysW, kKeysH, false},
        {"the PTZ address: the keypad beside it, the buttons left clear",
         Dialog({414, 460, 614, 488}, {{414, 504, 614, 526}, {634, 504, 734, 532}}, kFootButtons), kPadW, kPadH, false},
        {"a field at the screen's foot: above it", Dialog({100, 700, 300, 728}, {}), kKeysW, kKeysH, false, 100, 510},
        {"a field at the screen's right edge: inside the screen", Dialog({900, 300, 1020, 328}, {}), kKeysW, kKeysH,
         false, 1024 - kKeysW, 330},
        {"the second output's 704 x 576", secondOutput, 358, 140, false},
        {"no room: over some field, never over its own", Dialog(tiled, tiles), kKeysW, kKeysH, true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SkbSpot spot = ChooseSkbSpot(c.around, c.w, c.h);
        const Rect box = {spot.x, spot.y, spot.x + c.w, spot.y + c.h};
        EXPECT_EQ(spot.x % 2, 0);
        EXPECT_EQ(spot.y % 2, 0);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, c.around.screenW);
        EXPECT_LE(box.bottom, c.around.screenH);
        EXPECT_FALSE(Overlap(box, c.around.field)) << "over the field it serves";
        EXPECT_EQ(spot.coversFields, c.coversFields);
        int covered = 0;
        for (const Rect& f : c.around.fields) covered += Overlap(box, f);
        if (!c.coversFields) {
            EXPECT_EQ(covered, 0);
            for (const Rect& b : c.around.controls) EXPECT_FALSE(Overlap(box, b)) << b.left << "," << b.top;
        }
        EXPECT_FALSE(Overlap(box, c.around.imeArea) && !c.coversFields) << "over the input method's area";
        if (c.x >= 0) EXPECT_EQ(spot.x, c.x);
        if (c.y >= 0) EXPECT_EQ(spot.y, c.y);
    }
}

TEST(SkbPlace, BelowAFieldNearTheFootTheInputMethodsAreaIsLeftClear) {
    // Below, the keyboard would reach the area where the input method's
    // window stands (x 484 - 924, y 702 - 748): it stands above instead.
    const SkbSurroundings s = Dialog({520, 500, 720, 528}, {});
    const SkbSpot spot = ChooseSkbSpot(s, kKeysW, kKeysH);
    EXPECT_EQ(spot.y, 500 - kKeysH - 2);
    EXPECT_FALSE(spot.coversFields);
}

}  // namespace
