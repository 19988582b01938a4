// The program's entry as a user runs it: the window system starts, the live
// view shows, and closing the host window or the live view ends the program
// with 0 once the desktop, timer and event threads have stopped. Every way
// out of a failed start stops what had started before it returns its code.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app_messages.h"
#include "app_startup.h"
#include "capture.h"
#include "engine_fixture.h"
#include "graphics/host_window.h"
#include "gui_app.h"
#include "gui_state.h"
#include "preview_window.h"
#include "program_run.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// The names of the threads, for a failing count.
std::string ThreadNames() {
    std::string names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += name + " ";
    }
    return names;
}

// A clean exit says nothing alarming: these lines are for real faults.
void ExpectQuietExit(const std::string& err) {
    EXPECT_EQ(err.find("not destroyed yet"), std::string::npos) << err;
    EXPECT_EQ(err.find("no main loop to quit"), std::string::npos) << err;
}

bool LiveViewUp() { return ProgramLiveViewUp() && GetScreenMode() == SCREEN_MODE_LIVE; }

class AppMainTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareForAppMain(); }
    void TearDown() override {
        ResetAppEntryOps();
        ResetEngineOps();
    }
};

TEST_F(AppMainTest, ClosingTheHostWindowStopsEverythingAndReturnsZero) {
    OutputCapture quiet;
    std::future<int> run = std::async(std::launch::async, AppMain);
    // The user closes the window once the live view is there (a close before
    // it has nobody to hear it): SDL reports the window's close, then a quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (GetPreviewWindow() == HWND_INVALID && std::chrono::steady_clock::now() < deadline &&
           run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event event : {close, quit}) SDL_PushEvent(&event);
    const bool ended = run.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) SDL_PushEvent(&quit);  // fail instead of hanging
    const int result = run.get();
    quiet.Take();
    EXPECT_TRUE(ended) << "the close did not end the program";
    EXPECT_EQ(result, 0) << quiet.Err();
    EXPECT_NE(quiet.Out().find("End of InitGUI!!"), std::string::npos);
    EXPECT_EQ(quiet.Err().find("did not end"), std::string::npos) << quiet.Err();
    ExpectQuietExit(quiet.Err());
    EXPECT_FALSE(HostWindowRunning());
}

// The language page opens over the live view at every start and runs its
// own loop: the first frame must still end the program, with nobody at the
// keys, after saying when the frame's last copy to the display ended (the
// monotonic clock that a benchmark starting the program reads too).
TEST_F(AppMainTest, TheFirstFrameEndsTheProgramWithTheLanguagePageOpen) {
    setenv("SVTGUI_EXIT_AFTER_FIRST_FRAME", "1", 1);
    OutputCapture quiet;
    const auto nanoseconds = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    const long long started = nanoseconds(std::chrono::steady_clock::now());
    std::future<int> run = std::async(std::launch::async, AppMain);
    const bool ended = run.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!ended) {
        // Let the test fail instead of hanging: close the host window.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    const int result = run.get();
    unsetenv("SVTGUI_EXIT_AFTER_FIRST_FRAME");
    quiet.Take();
    EXPECT_TRUE(ended) << "the program waited at the language page";
    EXPECT_EQ(result, 0) << quiet.Err();
    ExpectQuietExit(quiet.Err());
    EXPECT_GT(GetLiveViewPaintCount(), 0);
    EXPECT_FALSE(HostWindowRunning());
    static constexpr char kShown[] = "First frame on the window: ";
    const size_t line = quiet.Out().find(kShown);
    ASSERT_NE(line, std::string::npos) << quiet.Out();
    const long long shown = std::atoll(quiet.Out().c_str() + line + sizeof kShown - 1);
    EXPECT_GT(shown, started);
    EXPECT_LT(shown, nanoseconds(std::chrono::steady_clock::now()));
    EXPECT_NE(quiet.Out().find(" ns\n", line), std::string::npos) << quiet.Out();
}

// The window as the live view's first paint left it (its first frame),
// kept from the live view's own procedure, which then stops the program as
// the headless runs do. (The first frame's hook fires once a process.)
std::vector<uint32_t> g_firstFrame;
bool g_firstFrameKept = false;

LRESULT KeepFirstFrame(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = PreviewWindowProc(hwnd, message, wParam, lParam);
    if (message != MSG_PAINT || g_firstFrameKept) return result;
    g_firstFrameKept = true;
    HostFlush();
    g_firstFrame.assign(size_t{1024} * 768, 0);
    if (!HostReadWindow(g_firstFrame.data(), 1024, 768)) g_firstFrame.clear();
    RequestGuiQuit();
    return result;
}

// The program's start to its first frame, on the first `processors` of
// those the test may run on (its own threads, which inherit the mask, and
// the picture loaders counted from it); the frame, empty when none was kept.
std::vector<uint32_t> FirstFrameOn(int processors) {
    PrepareForAppMain();
    g_appEntryOps.createMainWindow = [](MainWindowCreateInfo* info) {
        info->WinProc = KeepFirstFrame;
        return CreateMainWindow(info);
    };
    // No language page: whether it is drawn before the live view's first
    // paint or after depends on the threads' turns, not on the pictures.
    g_engineOps.GetWizardConfig = [](WizardConfig* config) {
        *config = WizardConfig{};
        return 0;
    };
    g_firstFrame.clear();
    g_firstFrameKept = false;
    OutputCapture quiet;
    std::thread program([processors] {
        cpu_set_t allowed, fewer;
        CPU_ZERO(&allowed);
        CPU_ZERO(&fewer);
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        sched_setaffinity(0, sizeof fewer, &fewer);
        EXPECT_EQ(AppMain(), 0);
    });
    program.join();
    quiet.Take();
    ExpectQuietExit(quiet.Err());
    return g_firstFrame;
}

// The start's work runs on as many threads as its processors allow (the
// layout's pictures loaded side by side, the placeholder read ahead): the
// live view's first frame is the same pixel for pixel whether it all ran on
// one processor or on several.
TEST_F(AppMainTest, TheFirstFrameIsTheSameOnOneProcessorAsOnSeveral) {
    const std::vector<uint32_t> one = FirstFrameOn(1);
    const std::vector<uint32_t> several = FirstFrameOn(CPU_SETSIZE);
    ASSERT_EQ(one.size(), size_t{1024} * 768) << "no first frame on one processor";
    ASSERT_EQ(several.size(), one.size()) << "no first frame on several";
    size_t differing = 0, first = 0;
    for (size_t i = one.size(); i-- > 0;)
        if (one[i] != several[i]) {
            ++differing;
            first = i;
        }
    EXPECT_EQ(differing, 0u) << "first at " << first % 1024 << "," << first / 1024;
    // A frame of the live view, not an empty window.
    EXPECT_NE(std::count(one.begin(), one.end(), one[0]), static_cast<std::ptrdiff_t>(one.size()));
}

TEST_F(AppMainTest, ClosingTheLiveViewEndsTheProgramWithZeroAndNoThreadLeft) {
    const int before = ThreadCount();
    OutputCapture quiet;
    int result = -1;
    std::thread program([&] { result = AppMain(); });
    // The live view exists and the start-up has ended: keys would reach it
    // now. The engine asks for the wizard, so the language page comes first,
    // then the wizard's first page; the user leaves both with Esc (pushed
    // once a second until the start-up is over), answering yes to leaving
    // the wizard.
    LeaveStartScreens([] { return GetPreviewWindow() != HWND_INVALID && GetGuiReady() == 1 && GetPreviewStartupRunning() == 0; },
                      std::chrono::seconds(60));
    const HWND preview = GetPreviewWindow();
    ASSERT_NE(preview, HWND_INVALID) << "no live view";
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    PostMessage(preview, MSG_CLOSE, 0, 0);
    program.join();
    quiet.Take();
    EXPECT_EQ(result, 0) << quiet.Err();
    ExpectQuietExit(quiet.Err());
    EXPECT_EQ(GetPreviewWindow(), HWND_INVALID);
    EXPECT_FALSE(HostWindowRunning());
    WaitFor([before] { return ThreadCount() == before; });
    EXPECT_EQ(ThreadCount(), before) << ThreadNames();
}

// Each way out of a failed start, by the step that fails.
struct FailedStart {
    const char* step;
    void (*arrange)();
    int code;
    const char* line;  // on standard error, or ""
};

const FailedStart kFailedStarts[] = {
    {"window system", [] { g_appEntryOps.initGui = [](int, const char**) { return -1; }; }, 1, ""},
    {"extension controls", [] { g_appEntryOps.initExtendedControls = [] { return 0; }; }, 2, ""},
    {"application start-up", [] { g_appEntryOps.startup = [] { return 0; }; }, 3, ""},
    {"refused login",
     [] {
         g_engineOps.Login = [](const char*, const char*, int, int, int, int*, int) {
             return static_cast<int>(ENGINE_LOGIN_BAD_PASSWORD);
         };
     },
     3, "Login of the administrator failed"},
    {"live-view window",
     [] { g_appEntryOps.createMainWindow = [](MainWindowCreateInfo*) { return HWND_INVALID; }; }, 3,
     "Create Preview Window Failure!\n"},
};

TEST_F(AppMainTest, EveryFailedStartEndsWithItsCodeAndStopsWhatHadStarted) {
    for (const FailedStart& f : kFailedStarts) {
        SCOPED_TRACE(f.step);
        ResetAppEntryOps();
        ResetEngineOps();
        f.arrange();
        const int before = ThreadCount();
        OutputCapture quiet;
        EXPECT_EQ(AppMain(), f.code);
        quiet.Take();
        EXPECT_NE(quiet.Err().find(f.line), std::string::npos) << quiet.Err();
        EXPECT_FALSE(HostWindowRunning());
        EXPECT_EQ(ThreadCount(), before) << ThreadNames();  // no desktop, timer or event thread left
    }
}

TEST_F(AppMainTest, TheLiveViewIsCreatedFullScreenOnTheCurrentOutput) {
    static MainWindowCreateInfo seen;
    seen = {};
    g_appEntryOps.createMainWindow = [](MainWindowCreateInfo* info) {
        seen = *info;
        return HWND_INVALID;
    };
    OutputCapture quiet;
    EXPECT_EQ(AppMain(), 3);
    quiet.Take();
    EXPECT_EQ(seen.Style, STYLE_VISIBLE);
    // Full screen, and its keys the front panel's: the digits are channel keys.
    EXPECT_EQ(seen.ExStyle, EXSTYLE_FULLSCREEN | EXSTYLE_PANELKEYS);
    ASSERT_NE(seen.Caption, nullptr);
    EXPECT_STREQ(seen.Caption, "");
    EXPECT_EQ(seen.WinProc, PreviewWindowProc);
    EXPECT_EQ(seen.Left, 0);
    EXPECT_EQ(seen.Top, 0);
    EXPECT_EQ(seen.Right, 1024);
    EXPECT_EQ(seen.Bottom, 768);
    EXPECT_EQ(seen.AddData, 0u);
    // The display ids the entry set first.
    EXPECT_EQ(GetCurDispDev(), DISP_DEV_VGA);
    EXPECT_EQ(GetMainDispDev(), DISP_DEV_VGA);
    EXPECT_EQ(GetCvbsDispDev(), DISP_DEV_CVBS);
}


// One start of the program on a thread of its own; the host window is
// closed (asked again until the program has ended) when the object goes.
class ProgramRun {
public:
    ProgramRun()
        : thread_([this] {
              result_ = AppMain();
              ended_.store(true);
          }) {}
    ~ProgramRun() { Close(); }
    int Close() {
        if (!thread_.joinable()) return result_;
        while (!ended_.load()) {
            if (HostWindowRunning()) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        thread_.join();
        return result_;
    }

private:
    std::atomic<bool> ended_{false};
    int result_ = -1;
    std::thread thread_;
};

HWND VgaBar() { return GetPlaybackBarWindowEx(DISP_DEV_VGA); }

bool PlaybackBarUp() { return GetScreenMode() == SCREEN_MODE_PLAYBACK && IsMainWindow(VgaBar()); }

// The program closed with playback open leaves nothing of it to its next
// start in the same process (the soak restarts it for every language): the
// next start is in the live view, the first run's bar handle is refused
// (no window, no device context) and the Play key opens playback again.
// Before, the first run's bar was still named and counted as a live window
// after its regions' heap was freed: a key in playback painted the old bar
// over freed memory. A close asked during the first run's stop no longer
// leaves the second one quitting (its wizard never opened).
TEST_F(AppMainTest, PlaybackRunsAgainAfterTheProgramWasClosedDuringIt) {
    OutputCapture quiet;
    HWND firstBar = HWND_INVALID;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ProgramRun program;
        ASSERT_TRUE(LeaveStartScreens(LiveViewUp, std::chrono::seconds(60)));
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        if (run == 2) {
            EXPECT_FALSE(IsWindow(firstBar));
            EXPECT_EQ(GetDC(firstBar), nullptr);
        }
        PushHostKey(SDL_SCANCODE_F2);
        ASSERT_TRUE(WaitFor(PlaybackBarUp)) << "the Play key opened no playback";
        firstBar = VgaBar();
        EXPECT_EQ(program.Close(), 0);
    }
    quiet.Take();
}

}  // namespace
