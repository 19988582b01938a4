// Stock bitmaps asked for by the drawing code of several GUI threads at once:
// a picture whose preload failed loads once, every thread gets the same
// record whole, and a "none" picture is looked up without writing the
// table. Under ThreadSanitizer this checks the table's lock; under
// AddressSanitizer that no second load of a picture is lost.
#include "../drawing/dc_fixture.h"

#include <cstring>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace {

class StockBitmapThreads : public DCTest {
protected:
    void TearDown() override {
        FreeStockBitmaps();
        std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
        DCTest::TearDown();
    }
    void UseMain(const std::string& path) {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    }
    TempDir dir_;
    char saved_[ETC_PATH_LEN] = {};
};

TEST_F(StockBitmapThreads, AFirstUseFromManyThreadsLoadsOnce) {
    UseMain(dir_.Write("main.cfg", "[bitmapinfo]\nbitmappath=../res/bmp/\ncheckbox=checkbox.bmp\n"
                                   "radiobutton=radiobutton.bmp\ncalendar_back=none\n"));
    constexpr int kThreads = 6;
    const Bitmap* got[kThreads][3] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&got, t] {
            for (int round = 0; round < 20; ++round) {
                got[t][0] = GetStockBitmap("checkbox", -1, -1);
                got[t][1] = GetStockBitmap(t % 2 ? "radiobutton" : "checkbox", 0, 0);
                got[t][2] = GetStockBitmap("calendar_back", -1, -1);
                if (got[t][0]) (void)got[t][0]->bits[0];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    const Bitmap* checkbox = GetStockBitmap("checkbox", -1, -1);
    ASSERT_NE(checkbox, nullptr);
    EXPECT_EQ(checkbox->w, 32u);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(got[t][0], checkbox) << t;
        EXPECT_EQ(got[t][1], GetStockBitmap(t % 2 ? "radiobutton" : "checkbox", -1, -1)) << t;
        ASSERT_NE(got[t][2], nullptr) << t;
        EXPECT_EQ(got[t][2]->w, 0u) << "none stays an empty picture";
    }
}

}  // namespace
