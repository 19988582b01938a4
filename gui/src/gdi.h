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
