// What the text output shares inside the font subsystem: the text bitmap
// buffer, one glyph and one run drawn in screen coordinates, measuring, and
// the width caches of both outputs.
//
// Locks: the run and glyph calls run inside a DC's output (the caller holds
// the window's clip-info mutex, PrepareDCOutput); DrawTextRun and
// DrawTabbedTextRun take g_textOutLock around the glyphs, and each glyph
// takes the drawing locks through EnterDCDrawing. Measuring takes
// g_textOutLock only when a width has to come from the driver, so no caller
// may measure while holding it.
#pragma once

#include "gdi.h"
#include "text.h"

// The text bitmap descriptor for a glyph box of w x h pixels in the DC's
// format, with room for (w + 2) x (h + 3); NULL when the box is too large or
// memory runs out. Callers hold g_textOutLock.
Bitmap* PrepareTextBitmapBuffer(DeviceContext* dc, int w, int h);

// The start-string operation of the font's multi-byte, then single-byte
// device font, under g_textOutLock.
void StartFontsOutput(const LogFont* lf);

// The device font of the character at text (multi-byte charset first) and
// its byte length; 0 when neither charset accepts the first byte.
int NextTextChar(const LogFont* lf, const unsigned char* text, int len, DevFont** df);

// What a font driver answers for one character at a pen: the glyph box
// relative to the pen, the pen's movement, and the glyph's rows (1-bit, or
// one grey level a pixel in rows of `pitch` bytes).
struct DriverGlyph {
    int dx, dy, w, h;
    int ax, ay;
    bool advanced;  // the driver moved the pen itself
    bool grey;
    const uint8_t* bits;
    int pitch;
    unsigned short scale;
};
// The driver's answer, from the glyph cache for fonts with glyph boxes that
// do not kern. Caller holds g_textOutLock; bits stay valid until its next
// glyph call.
DriverGlyph QueryGlyph(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int penX,
                       int penY, int height, int ascent, bool wantGrey);
// Drops the kept glyphs (a font went, or the fonts stop); release frees
// their memory too. Takes g_textOutLock.
void FlushGlyphCache(bool release);

// One character at the pen (screen coordinates, base line), within the DC's
// output rect; moves the pen. Caller holds g_textOutLock.
void DrawGlyph(DeviceContext* dc, LogFont* lf, DevFont* df, int* px, int* py, int height,
               int ascent, const unsigned char* mchar, int len);
// One line from the top-left (x, y); its width.
int DrawTextRun(DeviceContext* dc, int x, int y, const char* text, int len);
// Tabs and line ends as well; the widest line's width.
int DrawTabbedTextRun(DeviceContext* dc, int x, int y, const char* text, int len);
// Underline and strike-out of the run from (sx, sy) to (ex, ey) on its base
// line.
void DrawTextDecorations(DeviceContext* dc, LogFont* lf, int sx, int sy, int ex, int ey);

// Line height of the DC's font with its extra space above and below.
int TextLineHeight(const DeviceContext* dc, const LogFont* lf);
// The single-byte device font's average width x the DC's tab stop.
int TextTabWidth(const DeviceContext* dc, const LogFont* lf);
void MeasureText(const DeviceContext* dc, LogFont* lf, const char* text, int len, SIZE* size,
                 int dispId);
// pen (or NULL): x advanced by the last line's width, y by the added lines.
void MeasureTabbedText(const DeviceContext* dc, LogFont* lf, int tab_width, const char* text,
                       int len, SIZE* size, Point* pen);

// A character's width: the driver's char width for fonts without glyph
// boxes, else the cache of the display, measured (box and advance from the
// pen) and kept on a miss. Synthetic bold adds 1.
int GetCachedCharWidth(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int px,
                       int py, int dispId);
// Measures the character as above and stores it in the display's cache.
int MeasureCharIntoCache(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int px,
                         int py, int dispId);

// The inverse of LogicalToScreen.
void ScreenToLogical(const DeviceContext* dc, int* x, int* y);
