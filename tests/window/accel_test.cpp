// Accelerator tables: matching keys and modifier masks, the commands sent,
// the result codes and the order a copy keeps.
#include "menu_fixture.h"

namespace {

class AccelTest : public MenuTest {
protected:
    HWND w_ = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        w_ = Create({0, 0, 100, 100});
    }
    Message Key(int message, WPARAM key, uint32_t status, HWND target = nullptr) {
        return Message{target ? target : w_, message, key, static_cast<LPARAM>(status), 0, nullptr};
    }
    // The commands queued for w_ as {message, wParam} pairs, taken away.
    std::vector<std::pair<int, WPARAM>> Commands() {
        std::vector<std::pair<int, WPARAM>> out;
        Pump();
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == w_ && (s.message == MSG_COMMAND || s.message == MSG_SYSCOMMAND))
                out.push_back({s.message, s.wParam});
        g_wmSeen.clear();
        return out;
    }
};

// Entry key 0x11E (scancode 30 key-down) with mask `mask`, against a key
// status: does it translate?
TEST_F(AccelTest, MasksMatchEitherSideOfAPairOrExactlyTheSidesGiven) {
    struct Case {
        uint32_t mask;
        uint32_t status;
        bool match;
    };
    const Case cases[] = {
        {KS_CTRL, KS_LEFTCTRL, true},
        {KS_CTRL, KS_RIGHTCTRL, true},
        {KS_CTRL, KS_CTRL, true},
        {KS_CTRL, 0, false},
        {KS_CTRL, KS_LEFTCTRL | KS_LEFTSHIFT, false},
        {0, 0, true},
        {0, KS_CAPSLOCK | KS_NUMLOCK | KS_LEFTBUTTON, true},
        {0, KS_RIGHTSHIFT, false},
        {0, KS_LEFTALT, false},
        {KS_RIGHTSHIFT, KS_RIGHTSHIFT, true},
        {KS_RIGHTSHIFT, KS_LEFTSHIFT, false},
        {KS_RIGHTSHIFT, KS_SHIFT, false},
        {KS_LEFTALT | KS_CTRL, KS_LEFTALT | KS_RIGHTCTRL, true},
    };
    for (const Case& c : cases) {
        HACCEL t = CreateAcceleratorTable(w_);
        ASSERT_EQ(AddAccelerators(t, 30 | ACCEL_KEYDOWN, c.mask, 7, 8), 0);
        const Message m = Key(MSG_KEYDOWN, 30, c.status);
        EXPECT_EQ(TranslateAccelerator(t, &m) == 0, c.match) << std::hex << c.mask << " " << c.status;
        DestroyAcceleratorTable(t);
        Commands();
    }
}

TEST_F(AccelTest, KeyDownsAndCharactersBecomeCommands) {
    HACCEL t = CreateAcceleratorTable(w_);
    ASSERT_EQ(AddAccelerators(t, 30 | ACCEL_KEYDOWN, 0, 1, 0), 0);
    ASSERT_EQ(AddAccelerators(t, 'a', 0, 2, 0), 0);
    HWND other = Create({0, 0, 10, 10});
    const Message down = Key(MSG_KEYDOWN, 30, 0), sysDown = Key(MSG_SYSKEYDOWN, 30, 0),
                  ch = Key(MSG_CHAR, 0x161, 0), sysCh = Key(MSG_SYSCHAR, 'a', 0),
                  up = Key(MSG_KEYUP, 30, 0), elsewhere = Key(MSG_KEYDOWN, 30, 0, other),
                  none = Key(MSG_KEYDOWN, 31, 0);
    EXPECT_EQ(TranslateAccelerator(t, &down), 0);
    EXPECT_EQ(TranslateAccelerator(t, &sysDown), 0);
    EXPECT_EQ(TranslateAccelerator(t, &ch), 0);  // the character's low byte
    EXPECT_EQ(TranslateAccelerator(t, &sysCh), 0);
    EXPECT_EQ(TranslateAccelerator(t, &up), ACCEL_ERR_NO_MATCH);
    EXPECT_EQ(TranslateAccelerator(t, &none), ACCEL_ERR_NO_MATCH);
    EXPECT_EQ(TranslateAccelerator(t, &elsewhere), ACCEL_ERR_WRONG_WINDOW);
    using P = std::pair<int, WPARAM>;
    EXPECT_EQ(Commands(), (std::vector<P>{{MSG_COMMAND, 1}, {MSG_SYSCOMMAND, 1}, {MSG_COMMAND, 2},
                                         {MSG_SYSCOMMAND, 2}}));
    DestroyAcceleratorTable(t);
}

TEST_F(AccelTest, DuplicatesDeletionAndBadTables) {
    HACCEL t = CreateAcceleratorTable(w_);
    ASSERT_EQ(AddAccelerators(t, 5, 0, 1, 0), 0);
    EXPECT_EQ(AddAccelerators(t, 5, 0, 2, 0), ACCEL_ERR_DUPLICATE);
    // Either Shift refuses a later right Shift; right Shift accepts a later
    // either Shift.
    ASSERT_EQ(AddAccelerators(t, 6, KS_SHIFT, 1, 0), 0);
    EXPECT_EQ(AddAccelerators(t, 6, KS_RIGHTSHIFT, 2, 0), ACCEL_ERR_DUPLICATE);
    ASSERT_EQ(AddAccelerators(t, 7, KS_RIGHTSHIFT, 1, 0), 0);
    EXPECT_EQ(AddAccelerators(t, 7, KS_SHIFT, 2, 0), 0);
    EXPECT_EQ(DeleteAccelerators(t, 5, KS_LEFTCTRL), ACCEL_ERR_NO_MATCH);
    EXPECT_EQ(DeleteAccelerators(t, 5, 0), 0);
    EXPECT_EQ(DeleteAccelerators(t, 5, 0), ACCEL_ERR_NO_MATCH);
    int junk[4] = {};
    HACCEL bad = reinterpret_cast<HACCEL>(junk);
    EXPECT_EQ(AddAccelerators(bad, 1, 0, 0, 0), ACCEL_ERR_NOT_TABLE);
    EXPECT_EQ(DeleteAccelerators(bad, 1, 0), ACCEL_ERR_NOT_TABLE);
    EXPECT_EQ(DestroyAcceleratorTable(bad), ACCEL_ERR_NOT_TABLE);
    EXPECT_EQ(CopyAcceleratorTable(bad), nullptr);
    ASSERT_EQ(DestroyAcceleratorTable(t), 0);
    EXPECT_EQ(DestroyAcceleratorTable(t), ACCEL_ERR_NOT_TABLE);
    // A menu handle is not a table.
    HMENU menu = CreateMenu();
    EXPECT_EQ(DestroyAcceleratorTable(reinterpret_cast<HACCEL>(menu)), ACCEL_ERR_NOT_TABLE);
    DestroyMenu(menu);
}

// The copy keeps the list order, so the entry that wins in the original
// wins in the copy; entries that overlap copy without a refusal.
TEST_F(AccelTest, ACopyKeepsTheOrderAndThePrecedence) {
    HACCEL t = CreateAcceleratorTable(w_);
    ASSERT_EQ(AddAccelerators(t, 7, KS_RIGHTSHIFT, 1, 0), 0);  // A
    ASSERT_EQ(AddAccelerators(t, 7, KS_SHIFT, 2, 0), 0);       // B, first in the list
    ASSERT_EQ(AddAccelerators(t, 9, 0, 3, 0), 0);
    HACCEL copy = CopyAcceleratorTable(t);
    ASSERT_NE(copy, nullptr);
    const Message m = Key(MSG_CHAR, 7, KS_RIGHTSHIFT);
    ASSERT_EQ(TranslateAccelerator(t, &m), 0);
    ASSERT_EQ(TranslateAccelerator(copy, &m), 0);
    using P = std::pair<int, WPARAM>;
    EXPECT_EQ(Commands(), (std::vector<P>{{MSG_COMMAND, 2}, {MSG_COMMAND, 2}}));
    DestroyAcceleratorTable(t);
    DestroyAcceleratorTable(copy);
}

}  // namespace
