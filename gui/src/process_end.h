// How the process ends, and what its threads share until it does.
//
// The program's threads (the host window's, the desktop's, the timer's, the
// event threads, the GUI threads and the application's helpers) run until
// the stop joins them, but the process may end before that, from any of
// them: the display lost (Xlib's handler runs on the host window's thread,
// in the middle of SDL's call, from the first connection on), the window
// closed with no application hook to stop it, a library's own exit(). Exit
// handlers run then, on the thread that ended it, while every other thread
// goes on; had they destroyed a static object, that was a joinable
// std::thread (std::terminate: an abort and a core file), a condition
// variable a thread waits on (glibc's destroy waits for its waiters: a
// hang), or a cache, a layout or a list another thread was reading (a use
// after free).
//
// So the ends are safe by two rules that need no knowledge of which thread
// runs what:
// 1. No object of static storage has a destructor that runs at exit. What
//    lives as long as the process is a plain type with no destructor
//    (pthread_mutex_t, std::mutex, arrays of records) or is made by
//    NeverDestroyed below. Whichever thread calls exit(), and whenever, the
//    exit handlers destroy nothing another thread uses. clang's
//    -Wexit-time-destructors is an error in the window system and the
//    application: a new static with a destructor does not build.
// 2. The program's own ends either return from main after the stop has
//    joined every thread (TerminateGUI), or end the process at once with
//    EndProcessAtOnce, which runs no exit handler at all: nothing to stop,
//    and nothing left running.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

// A T made once, for the life of the process, and never destroyed (rule 1
// above): bind it to the static that names it,
//     std::vector<Entry>& g_entries = NeverDestroyed<std::vector<Entry>>();
// It stays reachable through that reference, so the leak checker counts it
// as in use to the end.
template <class T, class... Args>
[[nodiscard]] T& NeverDestroyed(Args&&... args) {
    return *::new T(std::forward<Args>(args)...);
}

// Ends the process now with status, from any thread: what the standard
// streams hold is written first; no exit handler runs and no thread is
// waited for (rule 2 above).
[[noreturn]] inline void EndProcessAtOnce(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
