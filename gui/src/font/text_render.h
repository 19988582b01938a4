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

#include <cstdint>
#include <vector>

#include "drawing/glyph_spans.h"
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
// The driver's answer (fonts without glyph boxes: the char width, the given
// height, the box from the ascent above the pen). Caller holds
// g_textOutLock; bits stay valid until its next glyph call.
DriverGlyph AskDriver(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int penX,
                      int penY, int height, int ascent, bool wantGrey);

// How a glyph's bitmap is made: the driver's grey levels, a 1-bit glyph
// smoothed or given a border, or plain 1-bit.
enum class GlyphKind : uint8_t { Grey, Smooth, Border, Plain };

// Choices of the DC that change the bitmap a glyph makes (GlyphKey.variant).
enum : uint8_t {
    GLYPH_VARIANT_SMOOTH = 0x1,  // the DC has an anti-aliasing format
    GLYPH_VARIANT_BORDER = 0x2,  // background and text colour differ
};

// A glyph as the text output draws it: the driver's answer (its bits left
// out) and the index mask of the glyph's bitmap, bold, slant, border and
// flips applied. The mask's storage belongs to the glyph.
struct KeptGlyph {
    DriverGlyph driver{};
    GlyphKind kind = GlyphKind::Plain;
    int bold = 0;
    int slant = 0;
    bool hasBitmap = false;  // the glyph puts a bitmap (bits and a box)
    bool masked = false;     // ... and the mask holds it
    bool compact = false;    // every metric within +-2^20 (placing needs no clamps)
    GlyphMaskRef mask;
    std::vector<uint32_t> storage;
    uint32_t record = UINT32_MAX;  // where the cache keeps it
};

// What a kept glyph is found by. A glyph depends on its logical font (the
// scale of raw fonts, the instance of TrueType ones), which a font's
// destruction flushes from the cache.
struct GlyphKey {
    const LogFont* lf;
    const DevFont* df;
    uint32_t code;  // the character's bytes
    uint8_t len;
    uint8_t variant;
    bool operator==(const GlyphKey&) const = default;
};

// The glyph cache (glyph_cache.cpp), under g_textOutLock. Glyphs found or
// kept stay in place until the next StartGlyphBatch: eviction passes them.
// The kept glyph, or NULL.
const KeptGlyph* FindKeptGlyph(const GlyphKey& key);
enum class KeepResult {
    Kept,     // the returned glyph is in the cache
    Pinned,   // no room without evicting this batch's glyphs
    Refused,  // never kept (too large, or no memory)
};
// Moves `built` (its storage included) into the cache.
const KeptGlyph* KeepGlyph(const GlyphKey& key, KeptGlyph* built, KeepResult* result);
void StartGlyphBatch();
// Changes whenever a glyph leaves the cache: a glyph pointer remembered
// under the same epoch is still the cache's.
uint32_t GlyphCacheEpoch();
// A remembered glyph used again: kept for this batch as FindKeptGlyph would.
void TouchKeptGlyph(const KeptGlyph* glyph);
// Drops the kept glyphs (a font went, or the fonts stop); release frees
// the table too. Takes g_textOutLock.
void FlushGlyphCache(bool release);
// The byte budget of the kept glyphs' masks (tests make it small), and what
// they hold now. Take g_textOutLock.
void SetGlyphCacheBudget(size_t bytes);
size_t GetGlyphCacheBytes();

// One character at the pen (screen coordinates, base line), within the DC's
// output rect, in a drawing bracket of its own, its bitmap built for the
// call; moves the pen. Caller holds g_textOutLock.
void DrawGlyph(DeviceContext* dc, LogFont* lf, DevFont* df, int* px, int* py, int height,
               int ascent, const unsigned char* mchar, int len);
// The characters of one line from the pen on (each followed by the DC's
// extra space), their glyphs kept and put in one drawing bracket; stops
// before a tab or line end when `stopAtControls`. The bytes drawn; *ended
// when a byte neither charset accepts ends the text. Caller holds
// g_textOutLock.
int DrawGlyphLine(DeviceContext* dc, LogFont* lf, const unsigned char* text, int len, int* px,
                  int* py, bool stopAtControls, bool* ended);
// Every glyph through DrawGlyph, as text was drawn before glyphs were kept
// (tests compare the two). Take g_textOutLock.
void SetGlyphLineByGlyph(bool on);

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
