// Message parameter words: mouse positions packed into lParam.
#include <gtest/gtest.h>

#include "window.h"

namespace {

TEST(MessageWords, PositionsRoundTripAsSignedHalves) {
    const struct {
        int x, y;
    } cases[] = {{0, 0}, {1023, 767}, {-1, -1}, {-32768, 32767}, {-5, 600}, {700, -20}};
    for (const auto& c : cases) {
        const LPARAM l = MAKELPARAM_XY(c.x, c.y);
        EXPECT_EQ(LOSWORD(l), c.x) << c.x << "," << c.y;
        EXPECT_EQ(HISWORD(l), c.y) << c.x << "," << c.y;
    }
    // Only the low 32 bits carry the position, whatever the width of LPARAM.
    EXPECT_EQ(MAKELPARAM_XY(-1, -1), static_cast<LPARAM>(0xFFFFFFFFu));
    EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
}

}  // namespace
