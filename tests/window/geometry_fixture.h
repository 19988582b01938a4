// Geometry, non-client and default-procedure tests: main windows made by
// CreateMainWindow and controls linked by hand into their child lists, all
// with procedures that record what they see and hand everything to the
// default procedures. The system metrics, colours and caption bitmaps are
// set to known values for each test.
#pragma once

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "control.h"
#include "wm_fixture.h"

// Test windows end in the default procedures; AddData bits as in
// wm_fixture.h, plus answers that tests choose.
enum : DWORD_PTR {
    GT_WANT_CLIENT_CHANGE = 0x100,  // MSG_CLIENTSIZECHANGING moves the client top down by 4
    GT_WANT_HELPERS = 0x200,        // MSG_WANTSKB and MSG_WANTIME answer 1
};

// The rectangles that came with MSG_NCPAINT and MSG_ERASEBKGND, copied when
// they arrived (they live on the sender's stack).
struct RectSeen {
    HWND hwnd;
    int message;
    Rect rc;
};
inline std::vector<RectSeen> g_rectSeen;

inline void RecordRect(HWND hwnd, int message, LPARAM lParam) {
    if ((message == MSG_NCPAINT || message == MSG_ERASEBKGND) && lParam)
        g_rectSeen.push_back({hwnd, message, *reinterpret_cast<const Rect*>(lParam)});
}

inline LRESULT RecordingMainProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    RecordRect(hwnd, message, lParam);
    if (message == MSG_ISDIALOG) return 0;
    if (message == MSG_CLIENTSIZECHANGING && (hwnd->AddData & GT_WANT_CLIENT_CHANGE)) {
        reinterpret_cast<Rect*>(lParam)->top += 4;
        return 1;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

inline LRESULT RecordingControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    RecordRect(hwnd, message, lParam);
    if ((message == MSG_WANTSKB || message == MSG_WANTIME) && (hwnd->AddData & GT_WANT_HELPERS)) return 1;
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

class GeometryTest : public WMTest {
protected:
    // Known metrics: border 2, thick frame 3, thin frame 1, 16-pixel icons,
    // scroll bars and caption boxes, a 20-pixel menu bar with 2-pixel
    // offsets, minimum width 60 and bar length 8; a 24-pixel caption.
    void SetUp() override {
        WMTest::SetUp();
        std::memcpy(savedMetrics_, WinMainMetrics, sizeof savedMetrics_);
        std::memcpy(savedColors_, WinElementColors, sizeof savedColors_);
        std::memset(WinMainMetrics, 0, sizeof savedMetrics_);
        const int m[][2] = {{WMM_MINWIDTH, 60}, {WMM_BORDER, 2},     {WMM_THICKFRAME, 3},
                            {WMM_THINFRAME, 1}, {WMM_ICONX, 16},     {WMM_ICONY, 16},
                            {WMM_MENUBARY, 20}, {WMM_MENUBAROFFY, 2}, {WMM_SB_HEIGHT, 16},
                            {WMM_SB_WIDTH, 16}, {WMM_SB_INTERX, 2},  {WMM_CXVSCROLL, 16},
                            {WMM_CYVSCROLL, 16}, {WMM_CXHSCROLL, 16}, {WMM_CYHSCROLL, 16},
                            {WMM_MINBARLEN, 8}};
        for (const auto& e : m) WinMainMetrics[e[0]] = e[1];
        for (int i = 0; i < WE_COLORS_COUNT; ++i) WinElementColors[i] = RGB2Pixel(HDC_SCREEN, 0, 0, 10 + i);
        // The caption boxes are the tests' own pictures: none unless a test
        // makes one.
        UnloadBitmap(&SystemBitmap[0]);
        SystemBitmap[0] = {};
        MakeSkin("caption_l", 10, 24, 200, 0, 0);
        MakeSkin("caption_m", 2, 24, 0, 200, 0);
        MakeSkin("caption_r", 10, 24, 0, 0, 200);
        g_wmSeen.clear();
        g_rectSeen.clear();
    }

    void TearDown() override {
        g_rectSeen.clear();
        for (ControlRecord* c : controls_) {
            // Destroying its main window (or DestroyWindow) freed it already.
            if (GetWindowHandleState(c) != WINDOW_HANDLE_LIVE) continue;
            // A parent destroyed by the test is gone already.
            if (GetWindowHandleState(c->Parent) != WINDOW_HANDLE_UNKNOWN) c->Parent->FirstChild = nullptr;
            UnregisterWindowHandle(c);
            EmptyClipRgn(&c->InvRgn.rgn);
            pthread_mutex_destroy(&c->InvRgn.lock);
            std::free(c);
        }
        PlaceStockBitmap(nullptr, nullptr);
        for (Bitmap& b : skins_) UnloadBitmap(&b);
        UnloadBitmap(&SystemBitmap[0]);
        SystemBitmap[0] = {};
        g_defCaptureChild = g_defCaptureMain = nullptr;
        g_ncButtonDown = g_ncButtonCurrent = 0;
        SetAutoRepeatMessage(nullptr, 0, 0, 0);
        std::memcpy(WinMainMetrics, savedMetrics_, sizeof savedMetrics_);
        std::memcpy(WinElementColors, savedColors_, sizeof savedColors_);
        WMTest::TearDown();
    }

    // A stock bitmap of one colour.
    void MakeSkin(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        Bitmap& bmp = skins_.emplace_back();
        ASSERT_TRUE(InitBitmap(HDC_SCREEN, w, h, 0, nullptr, &bmp));
        ASSERT_EQ(bmp.bytesPerPixel, 4);
        FillBitmap(bmp, 0, w, RGB2Pixel(HDC_SCREEN, r, g, b));
        ASSERT_EQ(PlaceStockBitmap(name, &bmp), 1);
    }

    static void FillBitmap(Bitmap& bmp, int x0, int x1, Pixel pixel) {
        for (uint32_t y = 0; y < bmp.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bmp.bits + y * bmp.pitch);
            for (int x = x0; x < x1; ++x) row[x] = pixel;
        }
    }

    // A main window of the test thread ending in the default procedure.
    HWND Main(Rect rc, uint32_t style = STYLE_VISIBLE, uint32_t exStyle = 0, DWORD_PTR flags = 0) {
        MainWindowCreateInfo info{};
        info.Style = style;
        info.ExStyle = exStyle;
        info.Caption = "test";
        info.WinProc = RecordingMainProc;
        info.Left = rc.left;
        info.Top = rc.top;
        info.Right = rc.right;
        info.Bottom = rc.bottom;
        info.AddData = flags;
        info.BkColor = RGB2Pixel(HDC_SCREEN, 1, 2, 3);
        HWND hwnd = CreateMainWindow(&info);
        if (hwnd != HWND_INVALID) created_.push_back(hwnd);
        return hwnd;
    }

    // A control at rc (the parent's client coordinates), last in the
    // parent's child list; its client area comes from the default sizing.
    HWND Child(HWND parent, Rect rc, uint32_t style = STYLE_VISIBLE, ControlClassInfo* cls = nullptr,
               uint32_t exStyle = 0) {
        // Allocated as CreateWindowEx does: destroying the parent frees it.
        auto* c = static_cast<ControlRecord*>(std::calloc(1, sizeof(ControlRecord)));
        c->DataType = WINDOW_DATA_LIVE;
        c->WinType = WINDOW_TYPE_CONTROL;
        c->Style = style | STYLE_CHILD;
        c->ExStyle = exStyle;
        c->MainWin = parent->MainWin;
        c->Parent = parent;
        c->GlobalClip = parent->GlobalClip;
        c->WinProc = RecordingControlProc;
        c->ClassInfo = cls;
        c->BkColor = RGB2Pixel(HDC_SCREEN, 4, 5, 6);
        // The bars a new control gets: range 0..100, thumb 10 pixels.
        const ScrollBarInfo shown = {0, 100, 0, 0, 0, 10, 0};
        const ScrollBarInfo none = {0, 0, 0, 0, 0, 0, SBS_HIDDEN | SBS_DISABLED};
        c->VScroll = (style & STYLE_VSCROLL) ? shown : none;
        c->HScroll = (style & STYLE_HSCROLL) ? shown : none;
        pthread_mutex_init(&c->InvRgn.lock, nullptr);
        InitClipRgn(&c->InvRgn.rgn, &g_clipRectHeap);
        HWND last = parent->FirstChild;
        if (!last) {
            parent->FirstChild = c;
        } else {
            while (ControlOf(last)->Next) last = ControlOf(last)->Next;
            ControlOf(last)->Next = c;
            c->Prev = last;
        }
        RegisterWindowHandle(c);
        controls_.push_back(c);
        RecalcClientArea(c, &rc, nullptr);
        return c;
    }

    // Messages a window saw that match a number, in order.
    static std::vector<WmSeen> SeenOf(HWND hwnd, int message) {
        std::vector<WmSeen> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == hwnd && s.message == message) out.push_back(s);
        return out;
    }

    // The numbers of the messages a window got through its queue, in order
    // (hit tests, which are direct calls made while dispatching, left out).
    static std::vector<int> QueuedTo(HWND hwnd) {
        std::vector<int> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == hwnd && s.queued && s.message != MSG_HITTEST) out.push_back(s.message);
        return out;
    }

    static std::vector<Rect> RectsOf(HWND hwnd, int message) {
        std::vector<Rect> out;
        for (const RectSeen& s : g_rectSeen)
            if (s.hwnd == hwnd && s.message == message) out.push_back(s.rc);
        return out;
    }

    // Posts a message to a window and dispatches everything that follows.
    void PostAndPump(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
        PostMessage(hwnd, message, wParam, lParam);
        Pump();
    }

    static Pixel Rgb(uint8_t r, uint8_t g, uint8_t b) { return RGB2Pixel(HDC_SCREEN, r, g, b); }

    int savedMetrics_[WE_METRICS_COUNT]{};
    Pixel savedColors_[WE_COLORS_COUNT]{};
    std::deque<Bitmap> skins_;
    std::vector<ControlRecord*> controls_;
};
