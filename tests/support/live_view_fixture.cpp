// The real live-view window inside the harness (see live_view_fixture.h).
#include "live_view_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app_startup.h"
#include "gui_engine_seam.h"
#include "gdi.h"
#include "gui_app.h"
#include "gui_state.h"
#include "text.h"
#include "guide_page_kit.h"
#include "live_picture.h"
#include "preview_window.h"
#include "window/window_internal.h"

namespace {

HWND g_view = nullptr;
uint32_t g_viewGeneration = 0;

bool ViewAlive() {
    return g_view && IsLiveWindowHandle(g_view) && GetWindowGeneration(g_view) == g_viewGeneration &&
           g_view->WinProc == PreviewWindowProc;
}

}  // namespace

// A start that runs the wizard opens the language page first, modal over the
// window; the fixture's start leaves it at once, changing nothing, so that
// every test begins on the live view. The engine's answer is read as the
// start-up thread reads it (an override included), without the call log.
void LiveViewTest::LeaveLanguagePage() {
    WizardConfig wizard{};
    if (g_engineOps.GetWizardConfig) g_engineOps.GetWizardConfig(&wizard);
    if (wizard.startWizard == 0 || GetScreenMode() == SCREEN_MODE_GUIDE) return;
    // The language page is cancelled; on the wizard's first page the user
    // leaves the wizard (what its cancel does once the question is answered
    // yes, without the box every test would then count).
    OnNextDialog([this](HWND page) {
        OnNextDialog([](HWND) { EndStartGuide(); });
        SendMessage(page, MSG_COMMAND, IDCANCEL, 0);
    });
}

void LiveViewTest::SetUp() {
    ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!ViewAlive()) {
        MainWindowCreateInfo info;
        LeaveLanguagePage();
        g_view = CreateMainWindow(FillPreviewCreateInfo(&info));
        ASSERT_NE(g_view, HWND_INVALID) << "no live-view window";
        g_viewGeneration = GetWindowGeneration(g_view);
        KeepWindow(g_view);
        view_ = g_view;
        WaitForStartup();
    } else {
        view_ = g_view;
        Recreate();
    }
    SetActiveWindow(view_);
    ShowWindow(view_, SW_SHOWNORMAL);
    Pump();
}

void LiveViewTest::TearDown() {
    WaitForStartup();
    ScreenTest::TearDown();
}

void LiveViewTest::Recreate() {
    LeaveLanguagePage();
    OnPreviewCreate(view_, 0);
    WaitForStartup();
}

void LiveViewTest::WaitForStartup() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (GetPreviewStartupRunning() > 0) {
        Pump();
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the start-up thread did not end";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Pump();
}

void LiveViewTest::Repaint() {
    // One paint: the motion editor's paint consumes what it shows.
    InvalidateRect(view_, nullptr, TRUE);
    UpdateWindow(view_, TRUE);
    Pump();
}

// The live picture drawn once more, as the window's paint draws it (its
// font, the current output's size), into a picture of its own; drawn again
// after each paint of the window.
uint32_t LiveViewTest::PicturePixel(int x, int y) {
    static std::vector<uint32_t> picture;
    static int drawnAt = -1, drawnOn = 0, drawnW = 0, drawnH = 0;
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    if (drawnAt != GetLiveViewPaintCount() || drawnOn != GetCurDispDev() || drawnW != w || drawnH != h) {
        picture.assign(static_cast<size_t>(w) * h, 0);
        HDC mem = CreateCompatibleDCEx(HDC_SCREEN, w, h);
        if (!mem) return 0;
        if (g_view) SelectFont(mem, GetWindowFont(g_view));
        PaintLivePicture(mem);
        Bitmap shot{};
        if (GetBitmapFromDC(mem, 0, 0, w, h, &shot) && shot.bits && shot.bytesPerPixel == 4)
            for (int py = 0; py < h; ++py) {
                const auto* row = reinterpret_cast<const uint32_t*>(shot.bits + static_cast<size_t>(py) * shot.pitch);
                for (int px = 0; px < w; ++px) picture[static_cast<size_t>(py) * w + px] = row[px] & 0xFFFFFF;
            }
        UnloadBitmap(&shot);
        DeleteMemDC(mem);
        drawnAt = GetLiveViewPaintCount(), drawnOn = GetCurDispDev(), drawnW = w, drawnH = h;
    }
    return picture[static_cast<size_t>(y) * w + x];
}

std::vector<EngineCallRecord> CallsOf(const std::vector<EngineCallRecord>& calls,
                                      const std::vector<std::string>& ops) {
    std::vector<EngineCallRecord> out;
    for (const EngineCallRecord& c : calls)
        if (std::find(ops.begin(), ops.end(), c.op) != ops.end()) out.push_back(c);
    return out;
}

std::string CallText(const EngineCallRecord& call) {
    std::string text = call.op + "(";
    for (size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i];
    return text + ")";
}

std::vector<std::string> CallTexts(const std::vector<EngineCallRecord>& calls) {
    std::vector<std::string> out;
    for (const EngineCallRecord& c : calls) out.push_back(CallText(c));
    return out;
}
