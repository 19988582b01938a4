// The busy cursor around a long operation: system cursor 9 while the object
// lives, the normal cursor (0) after, on every way out of the scope.
//
//     { BusyCursor busy; RunLongSearch(); }
//
// GUI thread only.
#pragma once

#include "gdi.h"

inline constexpr int BUSY_CURSOR = 9;
inline constexpr int NORMAL_CURSOR = 0;

class BusyCursor {
public:
    BusyCursor() { SetCursorEx(GetSystemCursor(BUSY_CURSOR), FALSE); }
    ~BusyCursor() { SetCursorEx(GetSystemCursor(NORMAL_CURSOR), FALSE); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
