// Seam: see caret_seam.h. A few carets at a time at most (one per edit
// window alive); a full table refuses a new one, which the edit control
// answers by failing its creation.
#include "controls/caret_seam.h"

#include <array>

namespace {

struct Slot {
    HWND hwnd;
    EditCaretState state;
};
std::array<Slot, 64> g_carets{};

Slot* Find(HWND hwnd) {
    for (Slot& s : g_carets)
        if (s.hwnd == hwnd && hwnd) return &s;
    return nullptr;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, const void*, int w, int h) {
    Slot* s = Find(hwnd);
    if (!s)
        for (Slot& f : g_carets)
            if (!f.hwnd) {
                s = &f;
                break;
            }
    if (!s || !hwnd) return FALSE;
    *s = {hwnd, {true, false, 0, 0, w, h}};
    return TRUE;
}

BOOL DestroyCaret(HWND hwnd) {
    Slot* s = Find(hwnd);
    if (!s) return FALSE;
    *s = {};
    return TRUE;
}

BOOL SetCaretPos(HWND hwnd, int x, int y) {
    Slot* s = Find(hwnd);
    if (!s) return FALSE;
    s->state.x = x;
    s->state.y = y;
    return TRUE;
}

BOOL ActiveCaret(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL ShowEditCaret(HWND hwnd) {
    Slot* s = Find(hwnd);
    if (!s) return FALSE;
    s->state.shown = true;
    return TRUE;
}

BOOL HideEditCaret(HWND hwnd) {
    Slot* s = Find(hwnd);
    if (!s) return FALSE;
    s->state.shown = false;
    return TRUE;
}

const EditCaretState* GetEditCaretState(HWND hwnd) {
    Slot* s = Find(hwnd);
    return s ? &s->state : nullptr;
}
