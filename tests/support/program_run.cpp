// The program driven through the host window (see program_run.h).
#include "program_run.h"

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

void PrepareForAppMain() {
    StopScreenHarness();
    ResetAppEntryOps();
    ResetEngineOps();
    // As the program's first start finds it: a screen test before may have
    // left its flags (an area editor's, say) in the store.
    ResetStateStore();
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

bool LeaveStartScreens(const std::function<bool()>& up, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto nextKey = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!up() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() < nextKey || up()) continue;
        nextKey += std::chrono::seconds(1);
        // Esc leaves the language page; on the wizard's first page it asks
        // whether to leave the wizard, and Enter answers with the focused
        // Yes (one key a second: the question is up before it is answered).
        const bool asked = GetGuideWindow() != HWND_INVALID && GetActiveWindow() != GetGuideWindow();
        PushHostKey(asked ? SDL_SCANCODE_RETURN : SDL_SCANCODE_ESCAPE);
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

void ProgramSession::End() {
    // Closing the host window ends the program, whatever a check left.
    if (program_.valid()) {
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
