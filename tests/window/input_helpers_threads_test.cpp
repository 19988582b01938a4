// The soft keyboard and the input method on their own threads, as the
// window system starts them, with a minimal desktop loop on a third:
// a click posted to the keyboard reaches a plain window of the test thread
// through the hidden input method, each starts once, and a close ends each
// thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "config/layout_internal.h"
#include "ime_fixture.h"
#include "wm_fixture.h"

namespace {

class InputHelperThreads : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        if (HasFatalFailure()) return;
        savedPath_ = ETCFILEPATH;
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "../res/conf/1024x768.cfg");
        layout::LoadSkbMetrics();
        MiniTable{}.WriteTo(dir_, "mini");
        savedEtc_ = hGuiEtc;
        hGuiEtc = LoadEtcFile(
            dir_.Write("main.cfg", "[imeinfo]\nimetabpath=" + dir_.Path() + "/\nimenumber=1\nime0=mini\n")
                .c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        for (const char* name : {"SKBctrlbtn_chr", "SKBctrlbtn_num", "capslock_skb", "IMEctrlbtn"})
            PlaceStockBitmap(name, &picture_.bmp);
        target_ = Create({600, 100, 900, 300});
        g_vgaTopMenuWindow = target_;
        desktop_ = StartTestDesktopThread();
    }

    void TearDown() override {
        for (HWND w : {g_skbWindow.load(), g_imeWindow.load()})
            if (w) PostMessage(w, MSG_CLOSE, 0, 0);
        WaitFor([] { return g_skbThreadRunning == 0 && g_imeThreadRunning == 0; });
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        PostQuitMessage(__gui_hwnd_desktop);
        desktop_.join();
        g_vgaTopMenuWindow = nullptr;
        PlaceStockBitmap(nullptr, nullptr);
        UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", savedPath_.c_str());
        WMTest::TearDown();
    }

    template <class Done>
    static bool WaitFor(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The test thread's loop until the target got a key-down.
    bool WaitForKey(Message* key) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            Message msg;
            while (PeekMessage(&msg, target_, 1, MSG_PAINT - 1, PM_REMOVE)) {
                if (msg.message == MSG_KEYDOWN) {
                    *key = msg;
                    return true;
                }
                DispatchMessage(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::thread desktop_;
    TempDir dir_;
    std::string savedPath_;
    EtcFile* savedEtc_ = nullptr;
    TestPicture picture_{482, 188, 0};
    HWND target_ = HWND_INVALID;
};

TEST_F(InputHelperThreads, AKeyboardClickReachesTheTargetThroughTheHiddenInputMethod) {
    HWND ime = GBIMEWindow(nullptr);
    ASSERT_NE(ime, HWND_INVALID);
    ASSERT_NE(ime, nullptr);
    HWND skb = SKBWindow(nullptr);
    ASSERT_NE(skb, HWND_INVALID);
    ASSERT_NE(skb, nullptr);
    EXPECT_EQ(g_imeWindow, ime);
    EXPECT_EQ(g_skbWindow, skb);
    EXPECT_FALSE(pthread_equal(GetMainWinThread(skb), GetMainWinThread(ime)));
    EXPECT_EQ(SKBWindow(nullptr), nullptr) << "a second start starts nothing";
    EXPECT_EQ(GBIMEWindow(nullptr), nullptr);

    SendMessage(ime, MSG_IME_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
    SendMessage(skb, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
    EXPECT_EQ(SendMessage(ime, MSG_IME_GETSTATE, 1, 0), 1);
    EXPECT_EQ(SendMessage(ime, MSG_IME_GETSTATE, 5, 0), 0) << "hidden";

    const SkbKeyPos& a = g_chSkb_Pos[22];
    PostMessage(skb, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(a.x + 5, a.y + 5));
    PostMessage(skb, MSG_LBUTTONUP, 0, MAKELPARAM_XY(a.x + 5, a.y + 5));
    Message key{};
    ASSERT_TRUE(WaitForKey(&key));
    EXPECT_EQ(key.wParam, 30u);
    EXPECT_EQ(key.lParam, 0x200) << "passed on by the input method";

    PostMessage(skb, MSG_CLOSE, 0, 0);
    PostMessage(ime, MSG_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([] { return g_skbThreadRunning == 0 && g_imeThreadRunning == 0; }));
    EXPECT_EQ(g_skbWindow, nullptr);
    EXPECT_EQ(g_imeWindow, nullptr);
    // Closed, the keyboard can start again.
    HWND again = SKBWindow(nullptr);
    EXPECT_NE(again, HWND_INVALID);
    EXPECT_NE(again, nullptr);
}

// With nothing on screen to type into, Escape on the letters closes the
// input method from the keyboard's thread and waits for it: the input
// method, no longer registered while it destroys its window, must not turn
// round and wait on the keyboard to hide.
TEST_F(InputHelperThreads, EscapeWithNothingToTypeIntoClosesBothHelpers) {
    HWND ime = GBIMEWindow(nullptr);
    ASSERT_NE(ime, HWND_INVALID);
    HWND skb = SKBWindow(nullptr);
    ASSERT_NE(skb, HWND_INVALID);
    SendMessage(skb, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
    g_vgaTopMenuWindow = nullptr;

    const SkbKeyPos& escape = g_chSkb_Pos[0];
    PostMessage(skb, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(escape.x + 5, escape.y + 5));
    ASSERT_TRUE(WaitFor([] { return g_skbThreadRunning == 0 && g_imeThreadRunning == 0; }));
    EXPECT_EQ(g_skbWindow, nullptr);
    EXPECT_EQ(g_imeWindow, nullptr);
}

// A release while the input method shows hands the edit the lower-case
// mode and hides the input method. The edit's thread may be busy waiting on
// the keyboard (hiding it for a focus change), so the keyboard must finish
// the release without the edit's thread answering it.
TEST_F(InputHelperThreads, AReleaseFinishesWhileTheEditsThreadIsBusy) {
    HWND ime = GBIMEWindow(nullptr);
    ASSERT_NE(ime, HWND_INVALID);
    HWND skb = SKBWindow(nullptr);
    ASSERT_NE(skb, HWND_INVALID);
    // Notified, so that they land after the hide and target the desktop
    // notifies each helper of when it registers.
    SendNotifyMessage(skb, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
    {
        OutputCapture quiet;  // the mini setup has no pictures for the shown input method
        SendNotifyMessage(ime, MSG_IME_SHOW, 0, 0);
        ASSERT_TRUE(WaitFor([ime] { return SendMessage(ime, MSG_IME_GETSTATE, 5, 0) == 1; }));
    }
    ASSERT_TRUE(WaitFor([this, skb] {
        return SendMessage(skb, MSG_SKB_GETTARGET, 0, 0) == reinterpret_cast<LRESULT>(target_);
    }));

    const SkbKeyPos& a = g_chSkb_Pos[22];
    PostMessage(skb, MSG_LBUTTONUP, 0, MAKELPARAM_XY(a.x + 5, a.y + 5));
    // This thread answers nothing until the input method has gone.
    EXPECT_TRUE(WaitFor([ime] { return SendMessage(ime, MSG_IME_GETSTATE, 5, 0) == 0; }));
    Message msg;
    std::vector<WPARAM> modes;
    while (PeekMessage(&msg, target_, MSG_PAINT + 1, 0x7FFF, PM_REMOVE)) {
        if (msg.message == MSG_SETINPUTMODE) modes.push_back(msg.wParam);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(modes, std::vector<WPARAM>{SLEDIT_MODE_LOWER});
}

TEST_F(InputHelperThreads, AFailedStartReturnsInvalidAndEndsTheThread) {
    // No placed pictures, none loaded before and none configured.
    PlaceStockBitmap(nullptr, nullptr);
    FreeStockBitmaps();
    const std::string saved = ETCFILEPATH;
    ETCFILEPATH[0] = '\0';
    OutputCapture out;
    EXPECT_EQ(SKBWindow(nullptr), HWND_INVALID);
    EXPECT_EQ(GBIMEWindow(nullptr), HWND_INVALID);
    EXPECT_TRUE(WaitFor([] { return g_skbThreadRunning == 0 && g_imeThreadRunning == 0; }));
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved.c_str());
    EXPECT_NE(out.Err().find("SKB: Load the char skb bitmap failure!\n"), std::string::npos);
    EXPECT_NE(out.Err().find("IME: Load the control button failure!\n"), std::string::npos);
    EXPECT_EQ(g_skbWindow, nullptr);
    EXPECT_EQ(g_imeWindow, nullptr);
}

}  // namespace
