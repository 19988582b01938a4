// The table of live window handles. A handle is a record's address, and the
// address of a freed record may come back for a new window; so validity is
// never read through the handle: creation registers the record here with a
// fresh generation, destruction marks it destroyed (a main window waits in
// that state for its clean-up) and the final free removes it.
//
// g_handleLock (a reader-writer lock) guards the table; it is taken alone,
// never with another lock held inside it.
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "window.h"

namespace {

struct HandleEntry {
    uint32_t generation;
    int state;  // WINDOW_HANDLE_
};

std::shared_mutex g_handleLock;
uint32_t g_nextGeneration = 1;

std::unordered_map<HWND, HandleEntry>& Table() {
    static std::unordered_map<HWND, HandleEntry> table;
    return table;
}

bool IsNullHandle(HWND hwnd) { return !hwnd || hwnd == HWND_INVALID; }

}  // namespace

uint32_t RegisterWindowHandle(HWND hwnd) {
    if (IsNullHandle(hwnd)) return 0;
    std::unique_lock lock(g_handleLock);
    uint32_t generation = g_nextGeneration++;
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    try {
        Table()[hwnd] = {generation, WINDOW_HANDLE_LIVE};
    } catch (...) {
        return 0;
    }
    return generation;
}

void MarkWindowHandleDestroyed(HWND hwnd) {
    std::unique_lock lock(g_handleLock);
    auto it = Table().find(hwnd);
    if (it != Table().end()) it->second.state = WINDOW_HANDLE_DESTROYED;
}

void UnregisterWindowHandle(HWND hwnd) {
    std::unique_lock lock(g_handleLock);
    Table().erase(hwnd);
}

int GetWindowHandleState(HWND hwnd) {
    if (IsNullHandle(hwnd)) return WINDOW_HANDLE_UNKNOWN;
    if (hwnd == __gui_hwnd_desktop) return WINDOW_HANDLE_LIVE;
    std::shared_lock lock(g_handleLock);
    auto it = Table().find(hwnd);
    return it == Table().end() ? WINDOW_HANDLE_UNKNOWN : it->second.state;
}

uint32_t GetWindowGeneration(HWND hwnd) {
    std::shared_lock lock(g_handleLock);
    auto it = Table().find(hwnd);
    return it == Table().end() ? 0 : it->second.generation;
}

BOOL IsLiveWindowHandle(HWND hwnd) { return GetWindowHandleState(hwnd) == WINDOW_HANDLE_LIVE; }

BOOL IsKnownWindowHandle(HWND hwnd) { return GetWindowHandleState(hwnd) != WINDOW_HANDLE_UNKNOWN; }
