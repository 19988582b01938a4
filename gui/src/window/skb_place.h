// Where the soft keyboard stands: next to the field it serves, over none of
// the other fields of the field's window when the screen has room for that
// (skb_place.cpp). The field's thread gathers what lies around the field
// (CollectSkbSurroundings) and hands it to the keyboard with
// MSG_SKB_PLACE; the keyboard's thread chooses its place from that for the
// size of the face it shows (ChooseSkbSpot), again whenever its face, and
// so its size, changes. The surroundings are plain rectangles: the
// keyboard's thread reads no window of another thread.
#pragma once

#include <atomic>
#include <vector>

#include "window.h"

// Sent (SendMessage) to the keyboard with lParam a SkbSurroundings*: the
// keyboard keeps a copy and moves to its place for its face's size.
inline constexpr int MSG_SKB_PLACE = 349;

// Screen rectangles of the current output.
struct SkbSurroundings {
    Rect field{};                // the field served (an address or combo box whole)
    int dx = 0;                  // how far left of the field the keyboard starts by preference
    int screenW = 0, screenH = 0;
    Rect imeArea{};              // where the input method's window stands
    Rect window{};               // the field's main window
    std::vector<Rect> fields;    // the window's other fields: never covered when there is room
    std::vector<Rect> controls;  // its buttons and lists: left clear where that costs little
    std::vector<Rect> labels;    // its labels: left clear where nothing else is lost
};

struct SkbSpot {
    int x = 0, y = 0;
    bool coversFields = false;  // no place on the screen left every field clear
};

// On the thread of hwnd's main window.
SkbSurroundings CollectSkbSurroundings(HWND hwnd, int dx);
// The place of a w x h keyboard (even coordinates, on the screen).
SkbSpot ChooseSkbSpot(const SkbSurroundings& s, int w, int h);

// Whether the keyboard, where it stands now, covers another field: then a
// click on the field it serves puts it away. Written by the keyboard's
// thread, read by the threads that route clicks.
extern std::atomic<bool> g_skbCoversFields;
