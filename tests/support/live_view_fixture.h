// The real live-view window inside the screen-test harness: a ScreenTest
// whose live-view window is the program's own (PreviewWindowProc), made once
// per test program (a full-screen window is never destroyed) and created
// again for every test: its creation runs at SetUp, the start-up thread it
// starts has ended, and it is the topmost window of the main output.
//
// The start-up thread sends its message to the window from its own thread;
// WaitForStartup handles the test thread's messages until every such thread
// has ended. The engine answers as its Parts say unless a test overrides it
// before Recreate.
#pragma once

#include <string>
#include <vector>

#include "common.h"
#include "engine_fixture.h"
#include "screen_harness.h"

class LiveViewTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND View() const { return view_; }
    // The window's creation handler again (with the harness's state reset
    // first only by SetUp), then the start-up thread waited for.
    void Recreate();
    // Scripts the language page a start running the wizard opens (cancelled)
    // and the wizard's first page (the wizard left).
    void LeaveLanguagePage();
    // Handles the test thread's messages until no start-up thread runs.
    void WaitForStartup();
    // The whole window painted again, now.
    void Repaint();
    // The live picture's pixel (0xRRGGBB) as the window draws it under its
    // overlays on the current output; 0 outside the output.
    static uint32_t PicturePixel(int x, int y);

private:
    HWND view_ = nullptr;
};

// The engine calls of a log whose operation is one of ops, in order.
std::vector<EngineCallRecord> CallsOf(const std::vector<EngineCallRecord>& calls,
                                      const std::vector<std::string>& ops);
// "op(arg, arg, ...)" of a call, for comparisons.
std::string CallText(const EngineCallRecord& call);
std::vector<std::string> CallTexts(const std::vector<EngineCallRecord>& calls);
