// Key translation on several threads at once: each thread's pending accent,
// compose and numeric entry are its own.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "queue_fixture.h"
#include "window.h"

namespace {

constexpr int K_QUOTE = 40, K_E = 18, K_FULLSTOP = 52;

// The message goes to the window's queue, while the compose state used is that of the calling
// thread.
void Translate(HWND hwnd, int scancode, LPARAM status) {
    const Message msg{hwnd, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status, 0, nullptr};
    TranslateMessage(&msg);
}

class KeyTranslationThreads : public QueueTest {
protected:
    // The layout is selected on the test thread only; the other threads translate without
    // selecting one.
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_EQ(SetKeyboardLayout("default"), 1);
        window_ = NewMainWindow();
    }
    // Empties the queue, so a second call returns only what came later. Both tests join their
    // threads first, which ensures that their messages are already queued.
    std::vector<WPARAM> Chars() {
        std::vector<WPARAM> chars;
        Message msg;
        while (PeekMessage(&msg, window_, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(msg.message, MSG_CHAR);
            chars.push_back(msg.wParam);
        }
        return chars;
    }
    HWND window_ = nullptr;
};

TEST_F(KeyTranslationThreads, APendingAccentStaysOnItsThread) {
    Translate(window_, K_FULLSTOP, KS_LEFTCTRL);
    Translate(window_, K_QUOTE, 0);
    std::thread other([this] { Translate(window_, K_E, 0); });
    other.join();
    EXPECT_EQ(Chars(), std::vector<WPARAM>{'e'}) << "the other thread typed a plain e";
    // A state shared by the threads would have spent the accent on the other thread's e and left a
    // plain one here.
    Translate(window_, K_E, 0);
    EXPECT_EQ(Chars(), std::vector<WPARAM>{0xE9});
}

TEST_F(KeyTranslationThreads, ComposingOnManyThreadsAtOnce) {
    // Nothing is read until the threads have ended, so the queue must hold all 4 * 100 = 400
    // messages.
    constexpr int kThreads = 4, kRounds = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < kRounds; ++i) {
                Translate(window_, K_FULLSTOP, KS_LEFTCTRL);
                Translate(window_, K_QUOTE, 0);
                Translate(window_, K_E, 0);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    const std::vector<WPARAM> chars = Chars();
    // Every message is the same character, so the order in which the threads interleave does not
    // matter.
    EXPECT_EQ(chars, std::vector<WPARAM>(kThreads * kRounds, 0xE9));
}

}  // namespace
