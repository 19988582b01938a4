// Drawing family: block heaps, rectangles, clip regions, device contexts,
// drawing primitives, bitmaps, icons, cursors and fixed-point maths.
//
// Each section below belongs to one module; keep additions inside their own
// section.
#pragma once

#include <cstdint>

#include "common.h"

// ---------------------------------------------------------------------------
// Block data heaps
// ---------------------------------------------------------------------------

#include <pthread.h>

// A heap of fixed-size records: one block of slots allocated on first use,
// records beyond it from the general heap. Every slot is a header whose last
// 32-bit word is the slot's state, followed by the record; the header is
// padded so that records keep the platform's strictest alignment. The owner
// declares the heap statically and initialises it once.
struct BlockDataHeap {
    pthread_mutex_t lock;   // guards everything below
    uint32_t slotSize;      // header + record, rounded to the alignment
    uint32_t slotCount;     // slots in the block
    uint32_t freeHint;      // every slot below it is in use
    unsigned char* storage; // the block; NULL until the first allocation
};

// Slot states, in the word directly in front of each record.
enum : uint32_t {
    BDH_SLOT_FREE = 0,     // free slot of the block
    BDH_SLOT_SEPARATE = 1, // record from the general heap (block was full)
    BDH_SLOT_USED = 2,     // slot of the block in use
};

void InitBlockDataHeap(BlockDataHeap* heap, size_t recordSize, uint32_t slotCount);
// The address of a record, or NULL when memory runs out. A reused slot keeps
// its previous bytes: callers initialise every field they read.
void* BlockDataAlloc(BlockDataHeap* heap);
// Gives a record back; a record already free (or NULL) changes nothing.
void BlockDataFree(BlockDataHeap* heap, void* record);
// Destroys the lock and frees the block. Separate records still held are not
// released.
void DestroyBlockDataHeap(BlockDataHeap* heap);

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

// Each function keeps its own edge rule; callers rely on them as stated.

// TRUE when left == right or top == bottom (an inverted rectangle is not
// empty by this test).
BOOL IsRectEmpty(const Rect* rc);
BOOL EqualRect(const Rect* a, const Rect* b);
// Swaps left/right and top/bottom where they are inverted.
void NormalizeRect(Rect* rc);
// TRUE when a lies inside b (shared edges allowed).
BOOL IsCovered(const Rect* a, const Rect* b);
// Always writes the (possibly empty or inverted) overlap; TRUE only when it
// covers at least one pixel. dst may be a or b.
BOOL IntersectRect(Rect* dst, const Rect* a, const Rect* b);
// TRUE when the rectangles overlap or only share an edge or a corner.
BOOL DoesIntersect(const Rect* a, const Rect* b);
// Joins a and b when their union is itself a rectangle (same columns or same
// rows, overlapping or touching); FALSE and dst untouched otherwise.
BOOL UnionRect(Rect* dst, const Rect* a, const Rect* b);
// The smallest rectangle holding normalised copies of a and b; empty inputs
// count too. dst may be a or b.
void GetBoundRect(Rect* dst, const Rect* a, const Rect* b);
// Writes the pieces of src outside cut into dst[0..3]: top and bottom pieces
// full width, then left and right pieces between them. Returns their number.
int SubtractRect(Rect* dst, const Rect* src, const Rect* cut);

// ---------------------------------------------------------------------------
// Clip regions
// ---------------------------------------------------------------------------

// One rectangle of a region, from the region's block heap.
struct ClipRect {
    Rect rc; // right and bottom exclusive
    ClipRect* next;
    ClipRect* prev;
};

// Region types.
enum : uint8_t {
    CLIPRGN_EMPTY = 0,
    CLIPRGN_SIMPLE = 1,  // one rectangle set directly (or a copy of one)
    CLIPRGN_COMPLEX = 2, // any non-empty result of a set operation
};

// A y-x banded region: rectangles ordered by top then left; rectangles with
// the same top form a band sharing top and bottom; bands do not overlap and
// run downwards; rectangles of a band neither overlap nor touch; identical
// bands that touch vertically are joined. Regions carry no lock: their owners
// guard them.
struct ClipRegion {
    uint8_t type;
    Rect bound; // all zero when empty
    ClipRect* head;
    ClipRect* tail;
    BlockDataHeap* heap; // where this region's rectangles come from
};

// The heap of the rectangles of device-context regions and of regions made
// by CreateClipRgn (128 per block); the device contexts' start sets it up.
extern BlockDataHeap g_clipRectHeap;

void InitClipRgn(ClipRegion* rgn, BlockDataHeap* heap);
// A region record bound to g_clipRectHeap, or NULL; free it with
// DestroyClipRgn (only records made here).
ClipRegion* CreateClipRgn(void);
void DestroyClipRgn(ClipRegion* rgn);
void EmptyClipRgn(ClipRegion* rgn);
BOOL IsEmptyClipRgn(const ClipRegion* rgn);
void GetClipRgnBoundRect(const ClipRegion* rgn, Rect* rc);
// FALSE for an empty rectangle (region unchanged) or when no rectangle can be
// allocated (region left empty).
BOOL SetClipRgn(ClipRegion* rgn, const Rect* rc);

// The set operations accept dst equal to a or b. When the heap runs dry in
// the middle of one, the result is left empty, the failure is reported on
// the standard error stream and the operation returns FALSE.
BOOL ClipRgnCopy(ClipRegion* dst, const ClipRegion* src);
// FALSE also when the quick test on the bounds emptied dst.
BOOL ClipRgnIntersect(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b);
BOOL SubtractRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b);
BOOL UnionRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b);
BOOL XorRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b);
BOOL AddClipRect(ClipRegion* rgn, const Rect* rc);
BOOL IntersectClipRect(ClipRegion* rgn, const Rect* rc);
BOOL SubtractClipRect(ClipRegion* rgn, const Rect* rc);
void OffsetRegion(ClipRegion* rgn, int dx, int dy);
BOOL PtInRegion(const ClipRegion* rgn, int x, int y);
// TRUE when rc overlaps the region by at least one pixel.
BOOL RectInRegion(const ClipRegion* rgn, const Rect* rc);
BOOL InitCircleRegion(ClipRegion* rgn, int cx, int cy, int r);
BOOL InitEllipseRegion(ClipRegion* rgn, int cx, int cy, int rx, int ry);
BOOL InitPolygonRegion(ClipRegion* rgn, const Point* pts, int count);

// ---------------------------------------------------------------------------
// Fixed-point maths
// ---------------------------------------------------------------------------

// 16.16 fixed point: 1.0 is 0x10000. Angles are binary degrees, 256.0 to the
// full turn (a quarter turn is 0x400000). Errors set errno: EDOM for an
// argument outside the domain, ERANGE for a result out of range.
typedef int32_t Fixed;

// Square root; 0 for x <= 0 (EDOM when x < 0).
Fixed fixsqrt(Fixed x);
// sqrt(x*x + y*y); 0x7FFFFFFF with ERANGE when the sum reaches 2^62.
Fixed fixhypot(Fixed x, Fixed y);
// Arc tangent, -0x400000 to just under 0x400000, in half binary degrees.
Fixed fixatan(Fixed x);
// Angle of the vector (x, y), -0x800000 to 0x800000; 0 with EDOM for (0, 0).
// Clears errno otherwise.
Fixed fixatan2(Fixed y, Fixed x);

// round(cos(i * 2pi / 512) * 65536): the index counts half binary degrees.
extern const Fixed _cos_tbl[512];
// round(tan(i * pi / 256) * 65536); entry 128, the pole, is -0x7FFFFFFF.
extern const Fixed _tan_tbl[256];
// round(acos((i - 256) / 256) * (128 / pi) * 65536), in binary degrees.
extern const Fixed _acos_tbl[513];

// ---------------------------------------------------------------------------
// Line clipping and shape generators
// ---------------------------------------------------------------------------

// Step callback of LineGenerator: move the drawing position by (dx, dy),
// each -1, 0 or +1, and plot there.
typedef void (*LineStepProc)(void* context, int dx, int dy);
// Span callback: pixels x1 to x2 inclusive on row y. The circle and ellipse
// generators pass x1 <= x2; the polygon generators do not order them.
typedef void (*SpanProc)(void* context, int x1, int x2, int y);
// Point callback of CircleArcGenerator.
typedef void (*PointProc)(void* context, int x, int y);

// Clips the segment to rc so that what remains covers exactly the pixels of
// the unclipped line inside rc. TRUE when something remains; the end points
// are rewritten only where the segment had to be cut.
BOOL LineClipper(const Rect* rc, int* x1, int* y1, int* x2, int* y2);
// Steps from (x1, y1) to (x2, y2). Vertical and horizontal lines go through
// the step callback (never for the start point); diagonal lines draw through
// the clipped spans of the device context that context must then be.
void LineGenerator(void* context, int x1, int y1, int x2, int y2, LineStepProc step);
// Spans of the filled circle; a row may be reported several times with
// growing spans.
void CircleGenerator(void* context, int cx, int cy, int r, SpanProc span);
// Spans of the filled ellipse; radii below 1 count as 1.
void EllipseGenerator(void* context, int cx, int cy, int rx, int ry, SpanProc span);
// Pixels of a circular arc, counter-clockwise on the screen from the smaller
// angle. Angles in 1/64 degree (23040 = a full turn), 0 along +x.
void CircleArcGenerator(void* context, int cx, int cy, int r, int angle, int sweep,
                        PointProc point);

// Polygons as horizontal spans.
// TRUE when the cheap monotone generator may be used: every list of fewer
// than four points, and closed lists (first point repeated at the end) whose
// y changes direction at most twice.
BOOL PolygonIsMonotoneVertical(const Point* pts, int count);
// Fills a vertically monotone polygon; its bottom row is not reported. TRUE
// also when there is nothing to report; FALSE when the row table cannot be
// allocated or the polygon turns out not to be monotone (nothing reported).
BOOL MonotoneVerticalPolygonGenerator(void* context, const Point* pts, int count, SpanProc span);
// Fills any polygon with the even-odd rule; its bottom row is not reported.
// FALSE when the edge table cannot be allocated.
BOOL PolygonGenerator(void* context, const Point* pts, int count, SpanProc span);
// As PolygonGenerator, but only rows firstRow to lastRow are reported (and
// walked: rows above are stepped over at once), for a fill whose output is
// clipped to a few rows of a far larger polygon.
BOOL PolygonGeneratorInRows(void* context, const Point* pts, int count, SpanProc span, int firstRow,
                            int lastRow);

// ---------------------------------------------------------------------------
// Bitmap record
// ---------------------------------------------------------------------------

struct PixelFormat;  // graphics.h

// Bitmap type flags.
inline constexpr uint8_t BITMAP_RLE = 0x01;           // bits hold encoded rows
inline constexpr uint8_t BITMAP_ALPHA_PIXELS = 0x02;  // per-pixel alpha, see alphaPixelFormat
inline constexpr uint8_t BITMAP_ALPHA_VALUE = 0x04;   // alpha applies to the whole bitmap
inline constexpr uint8_t BITMAP_COLOR_KEY = 0x10;     // pixels equal to colorKey are not drawn
inline constexpr uint8_t BITMAP_OWN_FORMAT = 0x20;    // alphaPixelFormat is the bitmap's own

// A picture in the pixel format of a device context, ready to be put on a
// surface. bits belong to the bitmap once a loader or GetBoxFromSurface has
// allocated them (malloc'd; the unload call frees them with free()). An
// alphaPixelFormat with BITMAP_OWN_FORMAT is freed with the bitmap; without
// it, it is the DC surface's format and never freed here.
struct Bitmap {
    uint8_t type;
    uint8_t depth;          // bits per pixel (the DC format's)
    uint8_t bytesPerPixel;  // the DC format's
    uint8_t alpha;          // with BITMAP_ALPHA_VALUE
    uint32_t colorKey;      // with BITMAP_COLOR_KEY
    uint32_t w;
    uint32_t h;
    uint32_t pitch;         // bytes per row
    uint8_t* bits;          // rows, top row first
    PixelFormat* alphaPixelFormat;
};

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

struct LogFont;  // text.h
struct Palette;  // graphics.h
struct Surface;  // graphics.h

// The kinds of device context.
enum : uint16_t {
    DC_TYPE_SCREEN = 0x81,  // the screen DC (HDC 0) and slave screens
    DC_TYPE_WINDOW = 0x82,  // pooled and private DCs of a window
    DC_TYPE_MEMORY = 0x83,  // DCs over a surface of their own
};
inline constexpr uint16_t DC_CATEGORY = 8;  // the leading word of every DC record

// Raster operations: how a new pixel value combines with the old one.
enum : uint32_t {
    RASTER_COPY = 0,
    RASTER_AND = 1,
    RASTER_OR = 2,
    RASTER_XOR = 3,
};

// Attribute indices of GetDCAttr and SetDCAttr.
enum {
    DC_ATTR_BK_COLOR = 0,    // background pixel
    DC_ATTR_BK_MODE = 1,     // 0 opaque, 1 transparent
    DC_ATTR_PEN_COLOR = 2,
    DC_ATTR_BRUSH_COLOR = 3,
    DC_ATTR_TEXT_COLOR = 4,
    DC_ATTR_TAB_STOP = 5,    // in characters
    DC_ATTR_CHAR_EXTRA = 6,  // extra space between characters
    DC_ATTR_ABOVE_EXTRA = 7, // extra space above a text line
    DC_ATTR_BELOW_EXTRA = 8, // extra space below a text line
    DC_ATTR_MAP_MODE = 9,    // 0: logical = device coordinates
    DC_ATTR_COUNT = 10,
};
enum { BM_OPAQUE = 0, BM_TRANSPARENT = 1 };

// Items of GetGDCapability.
enum {
    GDCAP_COLORNUM = 0,
    GDCAP_HPIXEL = 1,
    GDCAP_VPIXEL = 2,
    GDCAP_MAXX = 3,
    GDCAP_MAXY = 4,
    GDCAP_DEPTH = 5,
    GDCAP_BPP = 6,
    GDCAP_BITSPP = 7,
    GDCAP_RMASK = 8,
    GDCAP_GMASK = 9,
    GDCAP_BMASK = 10,
};

inline constexpr int DC_POOL_SIZE = 16;
inline constexpr int DC_TABLE_SIZE = 17;  // entries of the text blend and glyph style tables

// A window's visible region in screen coordinates. The window manager
// rebuilds the region and raises the age under the mutex whenever the
// visible area changes; window DCs rebuild their clipping when the age they
// saw differs.
struct GlobalClipInfo {
    pthread_mutex_t lock;
    ClipRegion crgn;
    int32_t age;
};

// The pixel handlers of a DC, chosen by raster operation and bytes per
// pixel. They work at the current pixel address.
typedef void (*SetPixelOp)(DeviceContext* dc);
// Every step-th one of n pixels to the right gets the current pixel.
typedef void (*DrawHLineOp)(DeviceContext* dc, int n);
// n source pixels in the DC's format, every step-th one; in transparent mode
// source pixels equal to the skip pixel are left out.
typedef void (*PutHLineOp)(DeviceContext* dc, const uint8_t* src, int n);
// Current pixel address = screen point (x, y) of the frame.
typedef void (*MoveToOp)(DeviceContext* dc, int x, int y);
typedef void (*StepXOp)(DeviceContext* dc, int n);

// A device context. HDC 0 stands for g_screenDC; any other HDC is the
// record's address, used only once the table of live DCs knows it.
//
// Coordinates: drawing calls take logical coordinates (LogicalToScreen);
// clipping calls take DC coordinates, which DeviceToScreen moves by the
// device rect's origin. The effective region and the device and output
// rects are in screen coordinates.
//
// The frame: the pixels a DC writes, with its row bytes. Drawing on the
// screen while the second output is current goes into the screen surface's
// second frame (704 x 576 pixels, rows of 2816 bytes, 704 for one-byte
// pixels) when one is attached; otherwise into the surface's own pixels. The
// drawing bracket fixes the frame for the duration of one call in frame,
// frameRowBytes and frameRect, and clips every output to frameRect.
struct DeviceContext {
    uint16_t category;  // DC_CATEGORY
    uint16_t type;      // DC_TYPE_
    uint32_t inUse;     // pooled DCs: handed out; 1 in private and memory DCs
    HWND hwnd;          // window DCs; NULL for screen DCs; memory DCs: not for clipping
    Surface* surface;
    uint32_t attrs[DC_ATTR_COUNT];
    Point penPos;   // logical
    Point textPos;  // logical
    LogFont* font;
    Point viewOrig, viewExtent, winOrig, winExtent;  // mapping mode != 0
    uint32_t rop;  // RASTER_
    int32_t step;  // line handlers touch every step-th pixel
    uint8_t* curPixelAddr;
    Pixel skipPixel;
    Pixel curPixel;
    ClipRect* curClipRect;  // last clip rectangle found for single points
    Rect rcOutput;          // what the current drawing operation touches
    SetPixelOp setPixel;
    DrawHLineOp drawHLine;
    PutHLineOp putHLine;
    MoveToOp moveTo;
    StepXOp stepX;
    Pixel textBlend[DC_TABLE_SIZE];   // anti-aliased text, background to text colour
    Pixel glyphStyle[DC_TABLE_SIZE];  // font weights "k", "d" and "l"
    PixelFormat* alphaFormat;         // made on first use, freed with the DC
    ClipRegion localClip;             // window DCs: the application's clip, DC coordinates
    uint32_t localClipSet;            // window DCs: localClip restricts drawing, even empty
    ClipRegion effClip;               // what drawing is clipped to, screen coordinates
    uint32_t isClient;                // window DCs: client area (1) or whole window (0)
    Rect devRect;                     // the area the DC covers, screen coordinates
    GlobalClipInfo* clipInfo;         // window DCs: the window's visible region
    int32_t age;                      // the clip info age effClip was built for
    uint8_t* frame;                   // see "The frame" above
    int32_t frameRowBytes;
    Rect frameRect;
    // While a paint draws through the DC (BeginPaint to EndPaint), the
    // brackets join what they drew here instead of showing it each, and
    // EndPaint shows it once.
    uint32_t deferPush;
    Rect pushed;
};

extern DeviceContext g_screenDC;
extern DeviceContext g_dcPool[DC_POOL_SIZE];
extern pthread_mutex_t g_dcPoolLock;  // the in-use fields of the pool only
// Every pixel of every surface, surface creation and the capability query.
extern pthread_mutex_t g_gdiLock;

// The record behind a handle: g_screenDC for HDC 0 (once InitGDI ran); NULL
// for a handle that names no live DC: deleted, given back to the pool, or
// never made. Every exported call taking an HDC refuses such a handle with
// its failure result.
DeviceContext* HDCToDC(HDC hdc);

// Starts the device contexts over the screen surface; TRUE.
BOOL InitGDI(Surface* screen);
void TerminateGDI(void);
// Selects system font 0 into the screen DC (after a language change); TRUE.
BOOL ResetScreenDCFont(void);

// Pooled window DCs: NULL when all 16 are in use.
HDC GetDC(HWND hwnd);
HDC GetClientDC(HWND hwnd);
// Gives back a pooled DC, or resets a window's private client DC for its
// next use.
void ReleaseDC(HDC hdc);
// Window DCs allocated on their own; NULL when memory runs out.
HDC CreatePrivateDC(HWND hwnd);
HDC CreatePrivateClientDC(HWND hwnd);
void DeletePrivateDC(HDC hdc);
HDC GetPrivateClientDC(HWND hwnd);

// Attributes by DC_ATTR_ index; an index outside 0..9 reads 0 and changes
// nothing. Setting the text colour rebuilds both text tables.
uint32_t GetDCAttr(HDC hdc, int index);
uint32_t SetDCAttr(HDC hdc, int index, uint32_t value);
LogFont* GetCurFont(HDC hdc);
// NULL selects system font 1 (font 0 when slot 1 is empty); rebuilds both
// text tables; the previous font.
LogFont* SelectFont(HDC hdc, LogFont* font);
// GDCAP_ items; -1 for any other item.
int GetGDCapability(HDC hdc, int item);

// Logical point of a DC to a screen point.
void LogicalToScreen(const DeviceContext* dc, int* x, int* y);
// DC point to a screen point: window DCs add the device rect's origin.
void DeviceToScreen(const DeviceContext* dc, int* x, int* y);
// Fixes the frame the DC draws into now (see DeviceContext).
void LatchDCFrame(DeviceContext* dc);
// The text tables from the DC's current colours and font.
void BuildTextBlendTable(DeviceContext* dc);
void BuildGlyphStyleTable(DeviceContext* dc);
// The DC's alpha pixel format (4 bits a channel at 16 bits, 6 at 24, 8 at
// 32), made on first use; NULL for other depths or without memory.
PixelFormat* GetDCAlphaFormat(DeviceContext* dc);

// ---------------------------------------------------------------------------
// Drawing bracket and raster operations
// ---------------------------------------------------------------------------

// Every call that reads or writes a DC's frame runs in this bracket:
//   dc = PrepareDCOutput(hdc)      window DCs: clip-info mutex held, clip current
//   set dc->rcOutput (screen coordinates, normalised)
//   if (EnterDCDrawing(dc) == 0) { ...handlers...; LeaveDCDrawing(dc); }
//   UnlockDCOutput(dc)             window DCs: clip-info mutex released
// Lock order: window clip-info mutex, g_gdiLock, g_cursorLock, the clip
// rectangle heap's mutex. g_dcPoolLock is never held with them.

// NULL (nothing held) when the DC's window or an ancestor is hidden, or when
// the handle names no live DC.
DeviceContext* PrepareDCOutput(HDC hdc);
// Ends what PrepareDCOutput began.
void UnlockDCOutput(DeviceContext* dc);
// Caller holds the window's clip-info mutex. 0 when not forced and the
// window is hidden, else 1.
int RecalcDCClipRegion(DeviceContext* dc, BOOL force);
BOOL IsDCWindowVisible(const DeviceContext* dc);
void GetWindowScreenRect(HWND hwnd, Rect* rc);
void GetClientScreenRect(HWND hwnd, Rect* rc);
// Clips rc (screen coordinates) by the client areas of the control's
// ancestors; (0, 0, 0, 0) when nothing is left.
void ClipRectByAncestors(Rect* rc, HWND control);
// Clips the output rect to the effective region's bound and the frame, then
// takes g_gdiLock (and the cursor's lock over the screen): 0; -1 with
// nothing locked when nothing is left.
int EnterDCDrawing(DeviceContext* dc);
// The same locks without clipping the output rect (reading a DC's pixels
// into a bitmap); 0.
int EnterDCDrawingUnclipped(DeviceContext* dc);
// Redraws the cursor, pushes the output rect to the display, unlocks.
void LeaveDCDrawing(DeviceContext* dc);
// Direct access to a DC's frame: the address of the locked area's first
// pixel, or NULL (nothing held). rect (DC coordinates) or NULL for the whole
// DC. Every lock stays held until UnlockDC.
uint8_t* LockDC(HDC hdc, const Rect* rect, int* width, int* height, int* pitch);
void UnlockDC(HDC hdc);
uint32_t GetRasterOperation(HDC hdc);
// 0..3 installs the handlers of that operation; others change nothing. The
// previous operation.
uint32_t SetRasterOperation(HDC hdc, uint32_t rop);

// The handler tables: raster operation x 4 + bytes per pixel - 1, and bytes
// per pixel - 1 for move-to and step-x.
extern const SetPixelOp g_setPixelOps[16];
extern const DrawHLineOp g_drawHLineOps[16];
extern const PutHLineOp g_putHLineOps[16];
extern const MoveToOp g_moveToOps[4];
extern const StepXOp g_stepXOps[4];
// Installs the five handlers for the DC's raster operation and surface.
void SelectDCHandlers(DeviceContext* dc);

// ---------------------------------------------------------------------------
// Pixels and colours
// ---------------------------------------------------------------------------

Pixel RGB2Pixel(HDC hdc, uint8_t r, uint8_t g, uint8_t b);
Pixel RGBA2Pixel(HDC hdc, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Pixel2RGB(HDC hdc, Pixel pixel, uint8_t* r, uint8_t* g, uint8_t* b);
void Pixel2RGBA(HDC hdc, Pixel pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
// Logical coordinates, through the clip region and the raster operation.
void SetPixel(HDC hdc, int x, int y, Pixel pixel);
// The mapped pixel value, also when the point is clipped away.
Pixel SetPixelRGB(HDC hdc, int x, int y, uint8_t r, uint8_t g, uint8_t b);
Pixel SetPixelRGBA(HDC hdc, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The pixel at logical (x, y) of the surface's own pixels (the picture under
// the cursor where it stands); 0 outside the device rect or the surface.
Pixel GetPixel(HDC hdc, int x, int y);
Pixel GetPixelRGB(HDC hdc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b);
Pixel GetPixelRGBA(HDC hdc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

// Palettes of a DC's surface (the screen DC's is the device's).
int GetPalette(HDC hdc, int start, int count, RGBEntry* colors);
int SetPalette(HDC hdc, int start, int count, const RGBEntry* colors);
int SetColorfulPalette(HDC hdc);
Palette* GetDefaultPalette(void);
Pixel MapRGBForDC(HDC hdc, uint8_t r, uint8_t g, uint8_t b);

// ---------------------------------------------------------------------------
// DC clipping
// ---------------------------------------------------------------------------

// Rectangles in DC coordinates, normalised first; an empty one changes
// nothing. None of these takes g_gdiLock.
void ExcludeClipRect(HDC hdc, const Rect* rc);
void IncludeClipRect(HDC hdc, const Rect* rc);
void ClipRectIntersect(HDC hdc, const Rect* rc);
// NULL: the whole DC.
void SelectClipRect(HDC hdc, const Rect* rc);
void SelectClipRegion(HDC hdc, const ClipRegion* rgn);
// Window DCs: the local region's bound (zero without local clipping); other
// DCs: the effective region's bound.
void GetBoundsRect(HDC hdc, Rect* rc);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const Rect* rc);

// ---------------------------------------------------------------------------
// Spans, lines and polygons
// ---------------------------------------------------------------------------

// Outlines in the pen colour and fills in the brush colour, in logical
// coordinates, through the DC's raster operation and clip region. A DC that
// cannot be drawn on (its window hidden) draws nothing.

// The pen position; draws nothing and takes no lock.
void MoveTo(HDC hdc, int x, int y);
// From the pen position to (x, y), which becomes the pen position (also when
// nothing is drawn). The end point is plotted; the start point is not (but
// an x-major step plots the pixel it reaches and its right-hand neighbour).
// A vertical line plots its rows but the lower end's. Nothing is drawn for a
// window on the playback bar of the output that is not current.
void LineTo(HDC hdc, int x, int y);
// MoveTo the first point, then LineTo each of the others.
void PolyLineTo(HDC hdc, const Point* points, int count);
// Outline with both corners included: top and bottom rows whole, the sides
// from the top row to the row above the bottom one.
void Rectangle(HDC hdc, int x0, int y0, int x1, int y1);
// The same pixels dotted (even columns and rows) and XORed; the raster
// operation is given back afterwards, the DC keeps the dotted step. Drawn
// twice, the screen is as before.
void FocusRect(HDC hdc, int x0, int y0, int x1, int y1);
// Even pixels of x .. x + length to the right (horizontal non-zero), or of
// rows y .. y + length - 1 downwards; nothing for a length below 2.
void DrawHVDotLine(HDC hdc, int x, int y, int length, int horizontal);
// Cubic curve with the four control points, as up to 64 line segments from
// the first point.
void SplineTo(HDC hdc, const Point* points);
// The line, its copy 10 pixels to the right (steep lines) or down, and the
// two segments joining their ends.
void DrawBandLine(HDC hdc, int x1, int y1, int x2, int y2);
// Fills the polygon with the even-odd rule; its lowest row and one-pixel rows
// are not filled. FALSE for fewer than 3 points or when memory runs out,
// else TRUE (also when the DC cannot be drawn on).
BOOL FillPolygon(HDC hdc, const Point* points, int count);

// ---------------------------------------------------------------------------
// Second output and YUV
// ---------------------------------------------------------------------------

// The second output's frame is the screen surface's second frame, 704 x 576
// (SECOND_FRAME_WIDTH, SECOND_FRAME_HEIGHT, SECOND_FRAME_ROW_BYTES in
// graphics.h).

// Planar YUV of a w x h bitmap: Y (w x h), then U and V ((w/2) x (h/2)
// each); out holds at least GetYUVBufferSize bytes. Colours are read in the
// screen DC's format; colour-keyed pixels give 0.
void GetYUVFromBitmap(const Bitmap* bitmap, uint8_t* out);
uint32_t GetYUVBufferSize(const Bitmap* bitmap);
// Called by the window manager before drawing for an output; no effect here.
void LoadGetYUVFromBitmap(void* arg);

// ---------------------------------------------------------------------------
// Scaling and blits
// ---------------------------------------------------------------------------

// The scalers resize a bitmap row by row with a 16.16 digital differential
// analyser: destination pixel i of a row shows source pixel (i * xf) >> 16,
// with xf = src.w * 65536 / w (and yf likewise for rows). rowBuffer gives a
// buffer of at least w pixels (the source's bytes per pixel) for destination
// row y; rowDone receives each finished row. Rows that show the same source
// row are handed over again in the same buffer, unscaled a second time.
typedef void* (*ScalerRowBufferProc)(void* context, int y);
typedef void (*ScalerRowDoneProc)(void* context, const void* row, int y);

// Top row first: destination row y shows source row (y * yf) >> 16. FALSE
// when w or h is below 1; TRUE otherwise, also when nothing can be scaled
// (bytes per pixel outside 1..4, an empty source, a NULL row buffer).
BOOL BitmapDDAScaler(void* context, const Bitmap* src, int w, int h,
                     ScalerRowBufferProc rowBuffer, ScalerRowDoneProc rowDone);
// Bottom row first, for copies whose source and destination overlap: the k-th
// row from the bottom shows source row (src.h - 1) - ((k * yf) >> 16). TRUE.
BOOL BitmapDDAScaler2(void* context, const Bitmap* src, int w, int h,
                      ScalerRowBufferProc rowBuffer, ScalerRowDoneProc rowDone);
// Scales src into dst's bits at dst's size. FALSE when the pixel sizes
// differ or dst has no bits; TRUE otherwise (nothing for a destination of
// width or height 0).
BOOL ScaleBitmap(Bitmap* dst, const Bitmap* src);
// Scales a picture in hdc's pixel format as ScaleBitmap does, except that a
// picture made smaller gives each destination pixel the average of every
// source pixel it covers, weighted by how much of it it covers: no source row
// or column is dropped, so thin lines and the strokes of text in the picture
// stay visible. Palette formats, colour-keyed pictures and enlarging are
// left to ScaleBitmap. FALSE as ScaleBitmap, or for pixels of another size
// than hdc's.
BOOL ScaleBitmapEx(HDC hdc, Bitmap* dst, const Bitmap* src);

// Copies sw x sh pixels (below 1: the source DC's device size) from DC
// coordinates of src to those of dst through dst's clip region; overlapping
// moves within one surface come out as if copied through a buffer. The
// source is read without its window's lock. rop is not used.
void BitBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, uint32_t rop);
// Copies and resizes between DCs of the same depth (otherwise nothing),
// through dst's clip region and raster operation. Negative positions count
// as 0; sizes below 1 or past the DCs' device rects reach to their edges.
// rop is not used.
void StretchBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, int dw, int dh,
                uint32_t rop);

// ---------------------------------------------------------------------------
// Box fills and bitmap drawing
// ---------------------------------------------------------------------------

// Boxes in logical coordinates, through the DC's clip region and raster
// operation. Plain copies of boxes (not scaled rows) for a window on the
// playback bar of the output that is not current are held back.

// Fills the box with the brush colour; nothing (and no lock taken) when w or
// h is below 1.
void FillBox(HDC hdc, int x, int y, int w, int h);
// Reads the box of the DC's surface into bitmap, whatever covers it (the
// clip region does not limit it); bits are allocated (free()) when bitmap's
// bits or pitch is 0, else the caller's buffer is written, and the box must
// fit the bitmap's w, h and pitch (FALSE, nothing read, when it does not).
// TRUE on success.
BOOL GetBitmapFromDC(HDC hdc, int x, int y, int w, int h, Bitmap* bitmap);
// Draws the bitmap into the box, scaled to w x h (below 1: its own width or
// height). Keyed bitmaps leave their key pixels as they were; the background
// mode is the same afterwards. A BITMAP_RLE bitmap is drawn at its own size
// from its runs: per row, runs of {skip count, pixel count, one pixel value
// unless the pixel count is 0}, counts one byte each (two bytes
// little-endian for 4-byte pixels); a row ends when its counts reach the
// width or at a run of two zero counts; the runs take at most h x pitch
// bytes. FALSE when nothing could be started (empty bitmap, a bitmap not in
// the DC's pixel size, a DC that cannot be drawn on, a box outside the clip
// region, no memory); TRUE otherwise.
BOOL FillBoxWithBitmap(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap);
// Treats the bitmap as scaled to bw x bh (below 1: its own size) and draws
// the w x h window of it that starts at (xo, yo). FALSE for an empty or
// BITMAP_RLE bitmap, one not in the DC's pixel size, a window that does not
// fit the virtual size, or no memory; TRUE otherwise (also when the DC
// cannot be drawn on).
BOOL FillBoxWithBitmapPart(HDC hdc, int x, int y, int w, int h, int bw, int bh,
                           const Bitmap* bitmap, int xo, int yo);

// ---------------------------------------------------------------------------
// Bitmap pixel utilities
// ---------------------------------------------------------------------------

// Pixels of a bitmap, without a DC's bracket: the caller owns the bitmap.
// Pixels are the bitmap's bytes per pixel, little-endian (3 bytes: the low
// 16 bits, then bits 16 to 23).

// 0 outside the bitmap.
Pixel GetPixelInBitmap(const Bitmap* bitmap, int x, int y);
// FALSE, with nothing written, outside the bitmap.
BOOL SetPixelInBitmap(const Bitmap* bitmap, int x, int y, Pixel pixel);
// Every pixel equal to oldPixel becomes newPixel, walking the bitmap by its
// own bytes per pixel (hdc is not consulted). An oldPixel with bits beyond
// the pixel size matches nothing.
void ReplaceBitmapColor(HDC hdc, Bitmap* bitmap, Pixel oldPixel, Pixel newPixel);
// Mirror the bitmap in place through buffer, which holds at least pitch
// bytes. The horizontal flip leaves each row's padding as it was.
void FlipBitmapHorz(Bitmap* bitmap, uint8_t* buffer);
void FlipBitmapVert(Bitmap* bitmap, uint8_t* buffer);

// ---------------------------------------------------------------------------
// Bitmap loading and painting
// ---------------------------------------------------------------------------

struct MyBitmap;         // graphics.h
struct ReadWriteStream;  // graphics.h

// Bitmaps in a DC's pixel format (HDC 0: the screen DC). Results are 0 or
// the ERR_BMP_ codes of graphics.h. A load or painting that fails after the
// bitmap was prepared leaves it without bits (NULL) and without an owned
// format; one that fails to start (no type for the extension or a refused
// header -1, no '.' in a file name -2, a file that cannot be opened -8, no
// memory for the stream -6) leaves the caller's bitmap untouched.

// Sets the bitmap up for the DC: the caller's pixels (pitch at least width x
// the DC's bytes per pixel), or, without pixels, new zeroed rows of a
// multiple of 4 bytes. FALSE for a width or height of 0, pixels with a pitch
// of 0 or too short, or no memory.
BOOL InitBitmap(HDC hdc, uint32_t w, uint32_t h, uint32_t pitch, uint8_t* bits, Bitmap* bitmap);
// Depth and bytes per pixel from the DC; with BITMAP_ALPHA_PIXELS the alpha
// format: the DC's (shared) when it has an alpha channel or a palette, else
// one of its own (BITMAP_OWN_FORMAT). FALSE for another depth or no memory.
BOOL InitBitmapPixelFormat(HDC hdc, Bitmap* bitmap);
// Converts a whole picture (frame `frame` when 0 < frame < frames, else the
// first) into new bits in the DC's format, with its colour key (made unique
// in a copy of a shared palette), alpha value and per-pixel alpha. 0;
// ERR_BMP_NOT_SUPPORTED for a depth other than 1, 4, 8, 24 and 32;
// ERR_BMP_MEM.
int ExpandMyBitmap(HDC hdc, Bitmap* bitmap, const MyBitmap* picture, const RGBEntry* palette,
                   int frame);
// Loads an image (type by extension) line by line straight into the bitmap.
int LoadBitmapEx(HDC hdc, Bitmap* bitmap, ReadWriteStream* stream, const char* ext);
// The type from the extension after the last '.'; the file is read with "rb".
int LoadBitmapFromFile(HDC hdc, Bitmap* bitmap, const char* fileName);
int LoadBitmapFromMem(HDC hdc, Bitmap* bitmap, const void* mem, int size, const char* ext);
// A picture read ahead, before the DC it is for exists: loaded as
// LoadBitmapFromFile loads it, into pixels of `format` (the format that DC
// is expected to have; ERR_BMP_OTHER without one). DCHasPixelFormat tells
// whether hdc has that format above 8 bits a pixel, where such a bitmap is
// the one LoadBitmapFromFile would load for hdc (a palettized DC maps
// pictures through its own palette: FALSE).
int LoadBitmapFromFileInFormat(const PixelFormat* format, Bitmap* bitmap, const char* fileName);
BOOL DCHasPixelFormat(HDC hdc, const PixelFormat* format);
// Frees an owned alpha format (BITMAP_OWN_FORMAT cleared, pointer NULL);
// nothing for a shared one.
void DeleteBitmapAlphaPixel(Bitmap* bitmap);
// DeleteBitmapAlphaPixel, then frees bits (whoever allocated them) and sets
// them to NULL.
void UnloadBitmap(Bitmap* bitmap);

// Paint an image at (x, y) while it is decoded, at its own size or
// stretched to w x h, holding one decoded line (and one row in the DC's
// format) at a time. The drawing locks are held for the whole painting.
// ERR_BMP_OTHER when the DC refuses the box (hidden window, box outside the
// clip region); the stretching forms return 0 at once, reading nothing, for
// a width or height below 1.
int PaintImageEx(HDC hdc, int x, int y, ReadWriteStream* stream, const char* ext);
int PaintImageFromFile(HDC hdc, int x, int y, const char* fileName);
int PaintImageFromMem(HDC hdc, int x, int y, const void* mem, int size, const char* ext);
int StretchPaintImageEx(HDC hdc, int x, int y, int w, int h, ReadWriteStream* stream,
                        const char* ext);
int StretchPaintImageFromFile(HDC hdc, int x, int y, int w, int h, const char* fileName);
int StretchPaintImageFromMem(HDC hdc, int x, int y, int w, int h, const void* mem, int size,
                             const char* ext);

// ---------------------------------------------------------------------------
// Memory DCs and slave screens
// ---------------------------------------------------------------------------

// A memory DC (DC_TYPE_MEMORY) draws into a surface of its own: never
// clipped by a window, never under the cursor, never pushed to a display;
// its clip region is its whole surface. Memory DCs of 1 and 4 bits a pixel
// are refused: the drawing handlers address whole bytes. A DC over a
// bitmap's pixels must be deleted before those pixels are freed. Neither
// memory nor slave screen DCs go to ReleaseDC.

// Over a new zeroed surface (CreateSurface's flags and masks), with a window
// DC's attributes; NULL on failure.
HDC CreateMemDC(int width, int height, int depth, uint32_t flags, uint32_t rMask, uint32_t gMask,
                uint32_t bMask, uint32_t aMask);
// Over a new surface in the reference DC's format and palette (width or
// height below 1: the reference's device size), with the reference's
// attributes, font, raster operation and handlers; NULL on failure.
HDC CreateCompatibleDCEx(HDC hdc, int width, int height);
// Over the bitmap's own pixels (not copied), with its alpha value and colour
// key; masks from the reference DC, or by depth for BITMAP_ALPHA_PIXELS
// (16: 4-4-4-4, 24: 6-6-6-6, 32: 8-8-8-8; other depths NULL).
HDC CreateMemDCFromBitmap(HDC hdc, const Bitmap* bitmap);
// Over the picture's own pixels (not copied): 8 bits with the palette (1 <<
// depth entries), 24 and 32 bits with masks from the colour bytes' order in
// memory. NULL for bottom-up rows or another depth.
HDC CreateMemDCFromMyBitmap(const MyBitmap* picture, const RGBEntry* palette);
// The memory DC's surface converted to the reference DC's format; FALSE with
// the DC unchanged on failure.
BOOL ConvertMemDC(HDC memDC, HDC refDC, uint32_t flags);
// SetSurfaceAlpha / SetSurfaceColorKey of the memory DC's surface (flags as
// there; SURFACE_RLE_ALLOWED lets blits keep it encoded). TRUE on success.
BOOL SetMemDCAlpha(HDC memDC, uint32_t flags, uint8_t alpha);
BOOL SetMemDCColorKey(HDC memDC, uint32_t flags, Pixel key);
// Releases the surface (a wrapped bitmap's pixels stay), the DC's alpha
// format and regions, and the record; other DCs are ignored.
void DeleteMemDC(HDC memDC);

// A screen DC over the screen of a second video device opened by driver
// name, in mode "<width>x<height>-<depth>"; NULL, with a line on the error
// stream, on failure.
HDC InitSlaveScreen(const char* driver, const char* mode);
// Closes a slave screen DC and its device; HDC 0 and other DCs are ignored.
void TerminateSlaveScreen(HDC hdc);

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------

// A small picture with transparency in the pixel format of the DC it was made
// for, combined with what lies beneath as (beneath AND andBits) XOR xorBits:
// a mask pixel of all bits set keeps what lies beneath, one of 0 shows the
// image. The icon owns both images.
struct Icon {
    int32_t w;         // a multiple of 16
    int32_t h;         // a multiple of 16
    uint32_t pitch;    // bytes per row of both images
    uint8_t* andBits;  // rows top first
    uint8_t* xorBits;
};
typedef Icon* HICON;

// Image `index` of a Windows .ico file (clamped to the images it holds), in
// the DC's format (HDC 0: the screen DC). Entries and images of 16 to 240
// pixels a side in steps of 16 at 1, 4 or 8 bits per pixel; NULL for any
// other, for a file whose sizes and offsets reach past its end, and when
// memory runs out.
HICON LoadIconFromFile(HDC hdc, const char* fileName, int index);
// The same over the `size` bytes of .ico data at mem.
HICON LoadIconFromMem(HDC hdc, const void* mem, int size, int index);
// An icon from raw images, rows bottom first in rows padded to 4 bytes: the
// AND mask at 1 bit per pixel, the XOR image at bitsPerPixel (1: black and
// white; 4 and 8: indices into palette, which may be NULL for the default
// colours). NULL for a size that is not a positive multiple of 16, another
// depth, a DC of fewer than 8 bits per pixel, or no memory.
HICON CreateIconEx(HDC hdc, int w, int h, const uint8_t* andBits, const uint8_t* xorBits,
                   int bitsPerPixel, const RGBEntry* palette);
// FALSE for NULL; else frees the icon, TRUE.
BOOL DestroyIcon(HICON icon);
// FALSE for NULL; else stores what is asked for, TRUE.
BOOL GetIconSize(HICON icon, int* w, int* h);
// Draws the icon at logical (x, y), scaled to w x h (below 1: the icon's own
// width or height), through the DC's clip region. Nothing for an icon made
// for a DC of another pixel size, a DC that cannot be drawn on, or no memory.
void DrawIcon(HDC hdc, int x, int y, int w, int h, HICON icon);

// ---------------------------------------------------------------------------
// Mouse cursors and output logos
// ---------------------------------------------------------------------------

// A 32 x 32 mouse cursor in the screen's pixel format with its hot spot,
// combined with the screen like an icon.
struct Cursor {
    int32_t hotX;
    int32_t hotY;
    int32_t w;  // always 32
    int32_t h;  // always 32
    uint8_t* andBits;
    uint8_t* xorBits;
};
typedef Cursor* HCURSOR;

inline constexpr int CURSOR_SIZE = 32;
inline constexpr int SYSTEM_CURSOR_COUNT = 11;

// The first image of a Windows .cur file: 32 x 32 at 1 or 4 bits per pixel
// (4-bit cursors in the default 16 colours, whatever the file's colour table
// holds). NULL for any other, for a file whose sizes and offsets reach past
// its end or whose image data cannot hold both images, and when memory runs
// out.
HCURSOR LoadCursorFromFile(const char* fileName);
HCURSOR LoadCursorFromMem(const void* mem, int size);
// A cursor from raw images as for CreateIconEx (rows of 4 bytes for the mask
// and 1-bit images, 16 bytes for 4-bit ones), its hot spot kept within the
// picture (0 to 31). NULL for another size or depth, without a screen, or
// without memory.
HCURSOR CreateCursor(int hotX, int hotY, int w, int h, const uint8_t* andBits,
                     const uint8_t* xorBits, int bitsPerPixel);
// TRUE for NULL; FALSE for a system cursor or the current or default cursor
// (kept); else frees it, TRUE.
BOOL DestroyCursor(HCURSOR cursor);

// System cursor 0 to 10, or NULL.
HCURSOR GetSystemCursor(int index);
HCURSOR GetDefaultCursor(void);
HCURSOR GetCurrentCursor(void);
// The index of the current cursor among the system cursors; -1 for none.
int GetCurrentCursorIdx(void);
// Makes the cursor current (and the default with setDefault). The previous
// default cursor with setDefault, else the previous current cursor. A cursor
// that is not a system cursor is shown all the same, with index -1 and the
// line "Wrong Cursor!!!".
HCURSOR SetCursorEx(HCURSOR cursor, BOOL setDefault);
// SetCursorEx of system cursor `index`, recorded as current index.
HCURSOR SetCursorIdxEx(int index, BOOL setDefault);
// The cursor is on the screen while the count is 0 or more. The new count.
int ShowCursor(BOOL show);
void GetCursorPos(Point* pt);
// Moves the mouse (through the input engine) and the cursor; the position is
// kept on the screen.
void SetCursorPos(int x, int y);
// Limits the mouse to the rectangle (within the previous limit, corners
// inclusive; a rectangle wholly outside the limit leaves it as it is), or to
// the whole screen for NULL. The cursor is not moved.
void ClipCursor(const Rect* rc);
void GetClipCursor(Rect* rc);
// The current output changed (SetCurDispDev): the cursor goes over to that
// output's frame (the screen's second frame for the second output) and the
// display shows that frame; the pointer is kept within it from its next
// move on.
void ShowCurrentOutputFrame(void);

// The cursor start (after the graphics layer and the configuration): the
// save-under boxes and the system cursors of [cursorinfo]. FALSE, with
// everything freed, when the boxes cannot be allocated, cursornumber is
// missing or a system cursor does not load.
BOOL InitCursor(void);
void TerminateCursor(void);
// Reads the mouse from the input engine and moves the cursor (event thread).
// TRUE when the position changed.
BOOL UpdateMouseCursor(int* x, int* y, int* buttons);

// Logo types of SetLogoIdx and output logos of SetOutLogoIdx.
enum { LOGO_RECORD = 1, LOGO_TYPE_LAST = 3 };
enum { LOGO_VOUT_MAIN = 4, LOGO_VOUT_LAST = 11 };

// Places a record logo (type 1 to 3; others count as 1) through the engine; 1.
int SetLogoIdx(int type, int logo);
// Places output logo 4 to 11 (others count as 4) at the bottom left of the
// output through the engine: 1; 0, with nothing placed, when the output's
// size is not known.
int SetOutLogoIdx(int dispId, int logo);
