// The program as a user runs it: AppMain on a thread of its own, driven
// through the host window's event queue (keys and clicks as SDL hands them to
// the window), the way ./run.sh starts it. A device that was never set up
// opens the language page and the wizard over the live view first; the user
// leaves both.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "capture.h"

// Before AppMain runs in a test program: the screen harness stopped (a
// screen test of the program may have started it), the application's entry
// and engine operations the program's own, the state store as at start, no
// live view, the GUI not ready.
void PrepareForAppMain();
// A key pressed and released in the host window.
void PushHostKey(SDL_Scancode code);
// A button pressed and released at a point of the host window (SDL_BUTTON_
// LEFT or _RIGHT); the pointer moves there first.
void PushHostClick(int x, int y, int button);
// How long a wait for the program's answer to input may take before a test
// fails: only a failing test waits this long, and a loaded machine can hold
// the program's threads for seconds.
inline constexpr std::chrono::milliseconds kProgramWait{30000};
// Polls done every few milliseconds until it holds or the limit passes;
// whether it holds.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kProgramWait);
// The program has handled everything it was given: its GUI thread, the
// desktop and the input helpers sleep on their queues with nothing waiting
// (false when that did not come within the limit).
bool ProgramIdle(std::chrono::milliseconds limit = kProgramWait);
// The input pushed so far has come all the way: a marker key pushed after it
// (one no screen uses, kept from every window by a key hook of the desktop)
// has been routed, and then the program is idle. The marker is a key: it
// puts the on-screen keyboard away. For the checks that something did not
// happen, and before the next input where the one before must have acted.
bool SettleProgramInput(std::chrono::milliseconds limit = kProgramWait);
// The same marker in two steps, for a caller that polls (the soak) or holds
// a thread of the program meanwhile. HookInputMarker puts the desktop's hook
// for the marker in place for the desktop running now (each run of the
// program has one of its own; the call waits for that desktop's answer).
// PushInputMarker pushes a marker into the host window after the input
// pushed so far; InputMarkerRouted says whether the desktop has routed it:
// then every input pushed before it has passed the host window, the event
// thread and the desktop, each in its turn, once the screens had handled the
// input before it.
inline constexpr SDL_Scancode kInputMarkerKey = SDL_SCANCODE_NONUSBACKSLASH;
void HookInputMarker();
int PushInputMarker();
bool InputMarkerRouted(int marker);
// Leaves the language page (Esc) and the wizard (Esc, then Enter on the
// focused Yes of its question), one key at a time, each handled before the
// next is chosen, until up() holds or the limit passes; whether up() holds.
bool LeaveStartScreens(const std::function<bool()>& up, std::chrono::seconds limit);
// The live view of the running program is up: its window exists, the GUI is
// ready, the start-up thread has ended and the window has painted.
bool ProgramLiveViewUp();
// The program as a test runs it: prepared (PrepareForAppMain) and its lines
// kept out of the test's output from the start (the harness's stop
// captures its own first); Start runs AppMain on a thread of its own, End
// closes the host window until it has ended (expecting 0), shows what the
// program and the checks wrote when the test has failed, and puts the
// application's entry and engine operations back. The destructor ends it.
class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
    void Start();
    void End();
    // Waits for the program to end by itself (no close from here); its
    // status, or none when it still runs after the limit.
    std::optional<int> EndsBy(std::chrono::milliseconds limit);

private:
    std::future<int> program_;
    std::unique_ptr<OutputCapture> quiet_;
};
