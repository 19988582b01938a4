// The static texts that sit in a screen's dark bottom band (the result
// list's total, the one-day bar's span) take the band's colour as their
// background.
#pragma once

#include "common.h"
#include "gdi.h"
#include "window.h"

// The static control's background-colour message (lParam: the pixel).
inline constexpr int MSG_STATIC_SETBKCOLOR = 310;

// Gives a static the band's colour, RGB (40, 39, 37); nothing for no control.
inline void SetBandBackground(HWND control) {
    if (control && control != HWND_INVALID)
        SendMessage(control, MSG_STATIC_SETBKCOLOR, 0, RGB2Pixel(HDC_SCREEN, 40, 39, 37));
}
