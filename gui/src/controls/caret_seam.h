// Seam: the caret the edit control asks for. The caret module (a blinking
// bar drawn by the desktop) is not built yet; until it lands each window
// keeps only its caret's place and visibility here, which is what the edit
// control and its tests need.
#pragma once

#include "window.h"

struct EditCaretState {
    bool exists;
    bool shown;
    int x, y, w, h;
};

BOOL CreateCaret(HWND hwnd, const void* bitmap, int w, int h);
BOOL DestroyCaret(HWND hwnd);
BOOL SetCaretPos(HWND hwnd, int x, int y);
BOOL ActiveCaret(HWND hwnd);
BOOL ShowEditCaret(HWND hwnd);
BOOL HideEditCaret(HWND hwnd);
// The recorded caret of hwnd, or NULL.
const EditCaretState* GetEditCaretState(HWND hwnd);
