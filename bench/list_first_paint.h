// For the result-list benchmarks: the end of a list's first paint, timed by
// wrapping the list's procedure until it has painted once; then what the
// benchmark asks for runs on the list's thread (close the dialog, say).
#pragma once

#include <chrono>

#include "control.h"
#include "window.h"

namespace listpaint {

inline WNDPROC g_proc = nullptr;
inline std::chrono::steady_clock::time_point g_painted;
inline void (*g_then)(HWND list) = nullptr;

inline LRESULT Watched(HWND list, int message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC own = g_proc;
    const LRESULT result = own(list, message, wParam, lParam);
    if (message == MSG_PAINT && g_proc) {
        g_painted = std::chrono::steady_clock::now();
        list->WinProc = own;
        g_proc = nullptr;
        if (g_then) g_then(list);
    }
    return result;
}

// Watches control id of the dialog for its first paint, after which then
// runs; without such a control the dialog is closed at once.
inline void Watch(HWND dialog, int id, void (*then)(HWND list)) {
    HWND list = GetDlgItem(dialog, id);
    if (!list || list == HWND_INVALID) {
        PostMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    }
    g_then = then;
    g_proc = list->WinProc;
    list->WinProc = Watched;
}

}  // namespace listpaint
