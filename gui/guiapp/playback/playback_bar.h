// The playback control bar: a main window along the bottom of the current
// output with the transport, audio, clip, panel and exit buttons, a progress
// trackbar with its percentage, a legend of the record colours and a time
// bar of the played files. Creating it puts the output into the playback
// mode; closing it stops playback and returns to the screen playback was
// entered from. One bar per output. GUI thread.
#pragma once

#include "common.h"
#include "gdi.h"

enum {
    BAR_FRAME_BITMAPS = 13,
    BAR_TRANSPORT_BITMAPS = 22,
    BAR_AUDIO_CLIP_BITMAPS = 8,
    BAR_DISABLED_BITMAPS = 15,
    BAR_TRANSPORT_BUTTONS = 9,
};

// The bar over owner; its window (HWND_INVALID when it could not open).
HWND CreatePlaybackBar(HWND owner);
LRESULT PlaybackBarProc(HWND bar, int message, WPARAM wParam, LPARAM lParam);

// The current output's bitmap tables, in the order of the layout's names.
Bitmap* GetBarFrameBitmaps();
Bitmap* GetBarTransportBitmaps();
Bitmap* GetBarAudioClipBitmaps();
Bitmap* GetBarDisabledBitmaps();
// The current output's audio and clip rectangles (2), and the exit,
// show-panel, hide-panel and hide-bar rectangles (4).
Rect* GetBarAudioClipRects();
Rect* GetBarSideRects();
// The current layout's nine transport rectangles.
Rect* GetBarTransportRects();
// The system font of a slot 0..8; NULL for another.
LogFont* GetSystemLogFont(int index);
