// What the device-context modules share inside the drawing layer.
#pragma once

#include "gdi.h"
#include "graphics.h"

// Records of the DCs allocated on their own (private, memory, slave screen):
// zeroed and live from NewDCRecord (NULL when the table is full) until
// FreeDCRecord, after which HDCToDC refuses their handle.
DeviceContext* NewDCRecord();
void FreeDCRecord(DeviceContext* dc);

// Starts a DC's attributes, font, mapping and handlers for a window; a
// window DC also takes the window's visible region (under its clip-info
// mutex) and device rect. Memory DCs pass the desktop and keep their own
// device rect and region.
void InitWindowDC(DeviceContext* dc, HWND hwnd, int isClient);
// Starts a screen-type DC over a surface: the screen DC, and the DCs of
// slave screens. Its regions come from g_clipRectHeap.
void InitScreenDC(DeviceContext* dc, Surface* surface);

// Gives a surface back the clip rectangle it had when this was made: drawing
// that narrows or widens the surface's clip for its own loops leaves no trace.
class SavedSurfaceClip {
public:
    explicit SavedSurfaceClip(Surface* s) : surface_(s), clip_(s->clipRect) {}
    ~SavedSurfaceClip() { surface_->clipRect = clip_; }
    SavedSurfaceClip(const SavedSurfaceClip&) = delete;
    SavedSurfaceClip& operator=(const SavedSurfaceClip&) = delete;

private:
    Surface* surface_;
    SurfaceRect clip_;
};

// The screen's second frame as a surface of its own: the second frame's
// pixels, rows and size, no hardware or encoding, clipped to itself. The
// screen must have a second frame.
Surface SecondFrameView(const Surface* screen);
// Whether drawing on the screen goes to its second frame now: the second
// output is current and the screen has one.
bool DrawsOnSecondFrame(const Surface* screen);
