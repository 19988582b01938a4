// Control and dialog tests: the real class registry (built-in classes and a
// test class), controls made by CreateWindowEx in main windows of the test
// thread, which also plays the desktop thread.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "control.h"
#include "geometry_fixture.h"

// What a test control does, by bits of its additional data: the low 16
// bits are its dialog code (a push button with style bit 0x1 answers the
// default push button's code instead); higher bits refuse steps.
enum : DWORD_PTR {
    TC_REFUSE_NCCREATE = 0x10000,
    TC_REFUSE_CREATE = 0x20000,
    TC_REFUSE_DESTROY = 0x40000,
};

inline LRESULT TestControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    const DWORD_PTR flags = hwnd->AddData;
    switch (message) {
    case MSG_NCCREATE: return (flags & TC_REFUSE_NCCREATE) ? 1 : 0;
    case MSG_CREATE: return (flags & TC_REFUSE_CREATE) ? 1 : 0;
    case MSG_DESTROY: return (flags & TC_REFUSE_DESTROY) ? 1 : 0;
    case MSG_GETDLGCODE:
        if ((flags & DLGC_PUSHBUTTON) && (hwnd->Style & 0x1)) return DLGC_DEFPUSHBUTTON;
        return static_cast<LRESULT>(flags & 0xFFFF);
    case BM_SETCHECK: hwnd->AddData2 = wParam; return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(hwnd->AddData2);
    case MSG_SETTEXT: {
        char* copy = FixStrDup(reinterpret_cast<const char*>(lParam));
        if (!copy) return -1;
        FreeFixStr(hwnd->Caption);
        hwnd->Caption = copy;
        return 0;
    }
    default: return DefaultControlProc(hwnd, message, wParam, lParam);
    }
}

class ControlTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        // The list box's registration needs its stock check-mark picture:
        // three 11 x 11 cells, checked (red), unchecked (green), partly (blue).
        MakeSkin("checkmark", 33, 11, 0, 200, 0);
        FillBitmap(skins_.back(), 0, 11, RGB2Pixel(HDC_SCREEN, 200, 0, 0));
        FillBitmap(skins_.back(), 22, 33, RGB2Pixel(HDC_SCREEN, 0, 0, 200));
        // The menu button's arrow: 16 x 12 of magenta.
        MakeSkin("downarrow", 16, 12, 200, 0, 200);
        ASSERT_EQ(InitControlClasses(), 1);
        ControlClassDesc desc{};
        desc.name = "testctl";
        desc.proc = TestControlProc;
        desc.bkColor = Rgb(7, 8, 9);
        desc.style = 0x100;
        desc.exStyle = 0x400;
        ASSERT_EQ(AddNewControlClass(&desc), 0);
        g_wmSeen.clear();
    }

    void TearDown() override {
        // Windows (and with them their controls) go before their classes.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        TerminateControlClasses();
        GeometryTest::TearDown();
    }

    // A test control; HWND_INVALID when refused.
    static HWND Ctl(HWND parent, Rect rc, DWORD_PTR data = 0, uint32_t style = STYLE_VISIBLE, int id = 0,
                    uint32_t exStyle = 0, const char* caption = "") {
        return CreateWindowEx("testctl", caption, style, exStyle, id, rc.left, rc.top, rc.right - rc.left,
                              rc.bottom - rc.top, parent, data);
    }

    static std::vector<HWND> Children(HWND parent) {
        std::vector<HWND> out;
        for (HWND c = parent->FirstChild; c; c = ControlOf(c)->Next) out.push_back(c);
        return out;
    }
};
