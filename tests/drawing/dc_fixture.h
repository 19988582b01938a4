// Device-context tests: the graphics layer started on the counting fake
// driver (which records every rectangle pushed to the display), the device
// contexts started over its screen, and windows built as the window manager
// will build them: records with their visible regions, in screen
// coordinates, raised in age on every change.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "../graphics/fake_video_driver.h"
#include "../graphics/gal_test_util.h"
#include "rect_check.h"
#include "region_check.h"
#include "capture.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "text.h"
#include "window.h"

// A window record with the visible-region block a main window carries,
// entered in the live-handle table as creation does.
struct TestWindow {
    MainWindowRecord rec{};  // large enough for either form
    GlobalClipInfo clip{};
    HWND hwnd() { return &rec; }
};

class DCTest : public FakeDriverTest {
protected:
    void SetUp() override {
        FakeDriverTest::SetUp();
        ResetStateStore();
        ASSERT_EQ(LocateEtcFiles(), 1);
        {
            OutputCapture quiet;
            ASSERT_EQ(InitGAL(), 0);
        }
        ASSERT_TRUE(InitGDI(g_screenSurface));
        fake_.pushed.clear();
    }

    void TearDown() override {
        for (TestWindow& w : windows_) {
            UnregisterWindowHandle(w.hwnd());
            if (w.rec.GlobalClip == &w.clip) {
                EmptyClipRgn(&w.clip.crgn);
                pthread_mutex_destroy(&w.clip.lock);
            }
        }
        windows_.clear();
        for (LogFont*& slot : g_SysLogFont) slot = nullptr;
        TerminateGDI();
        ResetStateStore();
        FakeDriverTest::TearDown();
    }

    // A visible main window whose visible region is its window rectangle.
    HWND MakeMain(Rect rect, Rect client) {
        TestWindow& w = windows_.emplace_back();
        w.rec.DataType = WINDOW_DATA_LIVE;
        w.rec.WinType = WINDOW_TYPE_MAIN;
        w.rec.Rect = rect;
        w.rec.Client = client;
        w.rec.Style = STYLE_VISIBLE;
        w.rec.MainWin = w.hwnd();
        w.rec.GlobalClip = &w.clip;
        pthread_mutex_init(&w.clip.lock, nullptr);
        InitClipRgn(&w.clip.crgn, &g_clipRectHeap);
        SetClipRgn(&w.clip.crgn, &rect);
        RegisterWindowHandle(w.hwnd());
        return w.hwnd();
    }

    // A visible control; rectangles relative to the parent's client area.
    HWND MakeControl(HWND parent, Rect rect, Rect client, uint32_t exStyle = 0) {
        TestWindow& w = windows_.emplace_back();
        w.rec.DataType = WINDOW_DATA_LIVE;
        w.rec.WinType = WINDOW_TYPE_CONTROL;
        w.rec.Rect = rect;
        w.rec.Client = client;
        w.rec.Style = STYLE_VISIBLE;
        w.rec.ExStyle = exStyle;
        w.rec.MainWin = parent->MainWin;
        w.rec.Parent = parent;
        w.rec.GlobalClip = parent->GlobalClip;
        if (!parent->FirstChild) parent->FirstChild = w.hwnd();
        RegisterWindowHandle(w.hwnd());
        return w.hwnd();
    }

    // What the window manager does when a visible area changes.
    static void SetVisibleRects(HWND hwnd, std::initializer_list<Rect> rects) {
        GlobalClipInfo* info = GetWindowClipInfo(hwnd);
        pthread_mutex_lock(&info->lock);
        EmptyClipRgn(&info->crgn);
        for (const Rect& rc : rects) AddClipRect(&info->crgn, &rc);
        ++info->age;
        pthread_mutex_unlock(&info->lock);
    }

    static uint32_t ScreenPixel(int x, int y) { return PixelAt(g_screenSurface, x, y); }

    static void FillScreen(Pixel pixel) { FillSurfaceRect(g_screenSurface, nullptr, pixel); }

    // Every lock of the bracket is free again.
    static bool NoDrawingLockHeld(HWND hwnd = nullptr);

    std::deque<TestWindow> windows_;
};

#include "drawing/cursor_hook.h"

inline bool DCTest::NoDrawingLockHeld(HWND hwnd) {
    pthread_mutex_t* locks[] = {&g_gdiLock, &g_cursorLock,
                                hwnd ? &GetWindowClipInfo(hwnd)->lock : nullptr};
    for (pthread_mutex_t* m : locks) {
        if (!m) continue;
        if (pthread_mutex_trylock(m) != 0) return false;
        pthread_mutex_unlock(m);
    }
    return true;
}

inline bool operator==(const SurfaceRect& a, const SurfaceRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline std::ostream& operator<<(std::ostream& os, const SurfaceRect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
