// The program driven through the host window (see program_run.h).
#include "program_run.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "app_startup.h"
#include "engine_fixture.h"
#include "gui_app.h"
#include "gui_state.h"
#include "preview_window.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

void PrepareForAppMain() {
    StopScreenHarness();
    ResetAppEntryOps();
    ResetEngineOps();
    // As the program's first start finds it: a screen test before may have
    // left its flags (an area editor's, say) in the store, and its records
    // (a layout, a camera's name) in the engine's.
    ResetStateStore();
    ResetEngineStore();
    SetPreviewWindow(HWND_INVALID);
    SetGuiReady(0);
}

void PushHostKey(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key{};
        key.type = type;
        key.key.keysym.scancode = code;
        key.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&key);
    }
}

void PushHostClick(int x, int y, int button) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    SDL_PushEvent(&move);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.button = static_cast<Uint8>(button);
        click.button.x = x;
        click.button.y = y;
        SDL_PushEvent(&click);
    }
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

namespace {

constexpr int kMarkerScancode = 86;  // kInputMarkerKey in the window system's codes: no screen's
std::atomic<int> g_markersSeen{0};
MSGHOOK g_previousKeyHook = nullptr;
bool g_markerHooked = false;

int MarkerHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) == kMarkerScancode && (message == MSG_KEYDOWN || message == MSG_KEYUP)) {
        if (message == MSG_KEYUP) g_markersSeen.fetch_add(1);
        return 1;
    }
    return g_previousKeyHook ? g_previousKeyHook(hookWindow, target, message, wParam, lParam) : 0;
}

// The desktop goes with the program: only a running one is asked to take
// its hook back.
void UnhookMarker(bool running) {
    if (g_markerHooked && running) RegisterKeyMsgHook(__gui_hwnd_desktop, g_previousKeyHook);
    g_markerHooked = false;
    g_previousKeyHook = nullptr;
}

bool Asleep(HWND w) { return !w || w == HWND_INVALID || !IsLiveWindowHandle(w) || QueueOwnerAsleep(w); }

}  // namespace

bool ProgramIdle(std::chrono::milliseconds limit) {
    // Twice in a row: whatever one of them handed another between the two
    // looks has been taken up by the second.
    int asleep = 0;
    return WaitFor(
        [&] {
            const bool now = GetPreviewWindow() != HWND_INVALID && Asleep(GetPreviewWindow()) &&
                             Asleep(__gui_hwnd_desktop) && Asleep(g_skbWindow) && Asleep(g_imeWindow);
            asleep = now ? asleep + 1 : 0;
            return asleep >= 2;
        },
        limit);
}

void HookInputMarker() {
    const MSGHOOK previous = RegisterKeyMsgHook(__gui_hwnd_desktop, MarkerHook);
    if (previous != MarkerHook) g_previousKeyHook = previous;
    g_markerHooked = true;
}

int PushInputMarker() {
    // Counted from the markers seen: one lost on its way (the program
    // ended) is not waited for again.
    const int wanted = g_markersSeen.load() + 1;
    PushHostKey(kInputMarkerKey);
    return wanted;
}

bool InputMarkerRouted(int marker) { return g_markersSeen.load() >= marker; }

bool SettleProgramInput(std::chrono::milliseconds limit) {
    HookInputMarker();
    const int wanted = PushInputMarker();
    const auto start = std::chrono::steady_clock::now();
    if (!WaitFor([wanted] { return InputMarkerRouted(wanted); }, limit)) return false;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return ProgramIdle(std::max(limit - spent, std::chrono::milliseconds(0)));
}

bool LeaveStartScreens(const std::function<bool()>& up, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The start screens come up in their own time: each key is chosen by
    // what is open once the one before has been handled.
    while (!up() && std::chrono::steady_clock::now() < deadline) {
        if (!ProgramIdle(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) ||
            up())
            continue;
        // Esc leaves the language page; on the wizard's first page it asks
        // whether to leave the wizard, and Enter answers with the focused
        // Yes.
        const bool asked = GetGuideWindow() != HWND_INVALID && GetActiveWindow() != GetGuideWindow();
        PushHostKey(asked ? SDL_SCANCODE_RETURN : SDL_SCANCODE_ESCAPE);
        SettleProgramInput(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    }
    return up();
}

bool ProgramLiveViewUp() {
    return GetPreviewWindow() != HWND_INVALID && GetGuiReady() == 1 && GetPreviewStartupRunning() == 0 &&
           GetLiveViewPaintCount() > 0;
}

ProgramSession::ProgramSession() {
    PrepareForAppMain();
    quiet_ = std::make_unique<OutputCapture>();
}

ProgramSession::~ProgramSession() { End(); }

void ProgramSession::Start() { program_ = std::async(std::launch::async, AppMain); }

std::optional<int> ProgramSession::EndsBy(std::chrono::milliseconds limit) {
    if (!program_.valid() || program_.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return program_.get();
}

void ProgramSession::End() {
    // Closing the host window ends the program, whatever a check left.
    if (program_.valid()) {
        UnhookMarker(program_.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
        for (int i = 0; i < 100 && program_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready;
             ++i) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        EXPECT_EQ(program_.get(), 0);
    }
    if (!quiet_) return;
    quiet_->Take();
    if (::testing::Test::HasFailure()) std::printf("%s%s", quiet_->Out().c_str(), quiet_->Err().c_str());
    quiet_.reset();
    ResetAppEntryOps();
    ResetEngineOps();
}
