// Graphics family: pixel formats and palettes, surfaces, box transfers, blit
// maps, run-length encoding, the video device, and the image files with the
// streams they are read from.
//
// Records here are plain heap records made and freed by their own calls;
// nothing in this family takes a lock of its own: callers hold the drawing
// locks around every change of a surface that other threads can see.
//
// Each section below belongs to one module; keep additions inside their own
// section.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common.h"

struct Bitmap;  // gdi.h, "Bitmap record"
struct BlitMap;
struct Surface;
struct VideoDevice;

// ---------------------------------------------------------------------------
// Shared types: the rectangle of the graphics layer
// ---------------------------------------------------------------------------

// Covers columns x .. x + w - 1 and rows y .. y + h - 1; a width or height of
// 0 or less is empty.
struct SurfaceRect {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

// ---------------------------------------------------------------------------
// Pixel formats and palettes
// ---------------------------------------------------------------------------

struct Palette {
    int32_t count;
    RGBEntry* colors;  // count colours, owned by the palette
};

// How a pixel value encodes a colour: an index into the palette (1, 4 and
// 8 bits) or packed channels, each a mask, the mask's lowest bit (shift) and
// 8 minus its width (loss).
struct PixelFormat {
    Palette* palette;  // 1, 4 and 8 bits only; owned by the format
    int32_t colorCube; // palette holds the 3-3-2 cube: map by ColorCubeIndex
    uint8_t bitsPerPixel;
    uint8_t bytesPerPixel;
    uint8_t rLoss, gLoss, bLoss, aLoss;
    uint8_t rShift, gShift, bShift, aShift;
    uint32_t rMask, gMask, bMask, aMask;
    uint32_t colorKey;  // pixel value a keyed surface does not draw
    uint8_t alpha;      // per-surface alpha; 255 when not in use
};

// The 17 standard colours {red, green, blue, 0}; SysPixelIndex holds them as
// screen pixels once the graphics layer has started.
extern const RGBEntry SysPixelColor[17];

// Returns a new format, or null ("Out of memory" on stderr; a depth outside
// 1 to 255, which the record cannot hold, is refused with a line of its own). All-zero colour
// masks above 8 bits take the default layout of the depth (5-5-5, 5-6-5,
// 8-8-8); 1, 4 and 8 bits get a palette.
PixelFormat* AllocPixelFormat(int depth, uint32_t rMask, uint32_t gMask, uint32_t bMask,
                              uint32_t aMask);
void FreePixelFormat(PixelFormat* format);

// The 3-3-2 colour cube: FillColorCubePalette writes 256 colours for depth 8
// (fourth bytes untouched) and nothing for other depths.
void FillColorCubePalette(RGBEntry* colors, int depth);
uint8_t ColorCubeIndex(int depth, uint8_t r, uint8_t g, uint8_t b);

// Lowest index of the colour nearest in squared distance; 0 for an empty or
// null palette.
int NearestPaletteIndex(const Palette* palette, uint8_t r, uint8_t g, uint8_t b);
int NearestIndexInPalette(const Palette* palette, uint8_t r, uint8_t g, uint8_t b);

// Colour to pixel: packed formats get their whole alpha field set (opaque);
// palettized ones the cube index or the nearest palette colour.
Pixel MapRGBToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b);
Pixel MapRGBAToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Pixel to colour, channels widened without replication (5-6-5 white gives
// 248, 252, 248). A palette index beyond the palette reads as black.
void UnmapPixelToRGB(Pixel pixel, const PixelFormat* format, uint8_t* r, uint8_t* g,
                     uint8_t* b);
void UnmapPixelToRGBA(Pixel pixel, const PixelFormat* format, uint8_t* r, uint8_t* g,
                      uint8_t* b, uint8_t* a);

// Studio-range YUV (16..235 luma) of the second output.
void RGBToStudioYUV(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* u, uint8_t* v);
void ConvertPixelToYUV(Pixel pixel, const PixelFormat* format, uint8_t* y, uint8_t* u,
                       uint8_t* v);

// Palette changes of a surface. which: bit 0 the surface's own (logical)
// palette, bit 1 the device's (physical) one. 1 when every colour was set,
// 0 when the count was cut, the device refused, or nothing could be set (no
// device, no palette, first index outside the palette).
inline constexpr int PALETTE_LOGICAL = 0x1;
inline constexpr int PALETTE_PHYSICAL = 0x2;
int SetSurfacePalette(Surface* surface, int which, const RGBEntry* colors, int first, int count);
int SetSurfaceColors(Surface* surface, const RGBEntry* colors, int first, int count);
int SetLogicalPaletteEntries(Surface* surface, const RGBEntry* colors, int first, int count);
int SetPhysicalPaletteEntries(Surface* surface, const RGBEntry* colors, int first, int count);

// Copies of palettes and ranges of their colours. Ranges are clipped to the
// palette; a start beyond it copies nothing. CreatePalette's copy belongs to
// the caller and goes back with FreePalette.
Palette* CreatePalette(const Palette* palette);
void FreePalette(Palette* palette);
int CopyPaletteEntries(const Palette* palette, int start, int count, RGBEntry* colors);
int StorePaletteEntries(Palette* palette, int start, int count, const RGBEntry* colors);
int SetPaletteSize(Palette* palette, int count);
// tables: 768 16-bit entries (red, then green, then blue); in and out may be
// the same array.
void ApplyGammaTables(const uint16_t* tables, const RGBEntry* in, RGBEntry* out, int count);

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

// Surface flags. The video mode flags share the word.
inline constexpr uint32_t SURFACE_HARDWARE = 0x00000001;
inline constexpr uint32_t SURFACE_HW_ACCELERATED = 0x00000100;
inline constexpr uint32_t SURFACE_COLOR_KEY = 0x00001000;
inline constexpr uint32_t SURFACE_RLE_ALLOWED = 0x00002000;
inline constexpr uint32_t SURFACE_RLE_ACTIVE = 0x00004000;
inline constexpr uint32_t SURFACE_ALPHA = 0x00010000;
inline constexpr uint32_t SURFACE_PIXELS_NOT_OWNED = 0x01000000;
inline constexpr uint32_t MODE_ANY_FORMAT = 0x10000000;
inline constexpr uint32_t MODE_HW_PALETTE = 0x20000000;

// The second output's frame (Surface.secondFrame): 576 rows of 704 pixels.
inline constexpr int SECOND_FRAME_WIDTH = 704;
inline constexpr int SECOND_FRAME_HEIGHT = 576;
inline constexpr int SECOND_FRAME_ROW_BYTES = 2816;  // 704 for one-byte pixels

struct Surface {
    uint32_t flags;
    PixelFormat* format;   // owned
    VideoDevice* video;    // the device that shows it; null for memory surfaces
    int32_t w;
    int32_t h;
    uint32_t pitch;        // bytes from one row to the next
    int32_t lineWidth;     // pixels per frame line on a screen surface, else 0
    uint8_t* pixels;       // top row first; null without a buffer
    uint8_t* secondFrame;  // the second output's frame, null until attached
    int32_t pixelOffset;   // added to the pixel address by blits and encoding
    SurfaceRect clipRect;  // where fills, blits and box transfers may write
    BlitMap* map;          // how it was last blitted; made with the surface
    uint32_t formatVersion;  // raised when blit maps to it go stale
    int32_t refCount;
};

// New surface with zeroed pixels, or null. A width or height of 0 gives a
// surface without a buffer; negative sizes and sizes whose buffer would not
// be addressable with 32-bit offsets are refused.
Surface* CreateSurface(uint32_t flags, int width, int height, int depth, uint32_t rMask,
                       uint32_t gMask, uint32_t bMask, uint32_t aMask);
// Wraps the caller's pixels (never freed here); null when the pitch is
// shorter than a row.
Surface* CreateSurfaceFromPixels(void* pixels, int width, int height, int depth,
                                 uint32_t pitch, uint32_t rMask, uint32_t gMask,
                                 uint32_t bMask, uint32_t aMask);
// Drops one reference; nothing for null or the current device's screen.
void FreeSurface(Surface* surface);

// Bytes per row for the width and format, a multiple of 4 (sub-byte formats
// packed); 0 when a row would not fit 32-bit offsets.
uint32_t CalcSurfacePitch(const Surface* surface);
void MarkSurfaceFormatChanged(Surface* surface);
// Replaces the format in place; -1 (old format kept) when the new one needs
// longer rows than the buffer has or cannot be allocated.
int ReplaceSurfaceFormat(Surface* surface, int depth, uint32_t rMask, uint32_t gMask,
                         uint32_t bMask, uint32_t aMask);

// Null rect: the whole surface. Non-zero when the clip is not empty.
int SetSurfaceClipRect(Surface* surface, const SurfaceRect* rect);
void GetSurfaceClipRect(const Surface* surface, SurfaceRect* rect);
// out = a ∩ b (out may be a or b); non-zero when not empty.
int IntersectSurfaceRect(const SurfaceRect* a, const SurfaceRect* b, SurfaceRect* out);

// flags: SURFACE_COLOR_KEY / SURFACE_ALPHA to set, 0 to clear, plus
// SURFACE_RLE_ALLOWED to let blits keep the surface encoded. Both return 0;
// SetSurfaceColorKey gives -1, changing nothing, when it would set or clear
// the key of an encoded surface that cannot be decoded (no memory for its
// pixels): the runs are read by the kind of encoding the key names.
int SetSurfaceColorKey(Surface* surface, uint32_t flags, Pixel key);
int SetSurfaceAlpha(Surface* surface, uint32_t flags, uint8_t alpha);

// Fills rect (null: the clip rectangle) within the clip rectangle; 0, or the
// device's answer for a hardware fill. 1- and 4-bit formats fill their bits.
int FillSurfaceRect(Surface* surface, const SurfaceRect* rect, Pixel pixel);

// A new surface of the same size in another format holding the converted
// pixels, with the key and alpha carried over; null on failure.
Surface* ConvertSurface(Surface* surface, const PixelFormat* format, uint32_t flags);
Surface* ConvertToScreenFormat(Surface* surface);
Surface* ConvertToScreenAlphaFormat(Surface* surface);

// Bytes of a w x h box in the surface's format; pitch (when given) receives
// the box's row length. 0 when the box would not fit 32-bit offsets.
uint32_t GetSurfaceBoxSize(const Surface* surface, int w, int h, uint32_t* pitch);
// Copies rect of the surface (clipped to its bounds) into bitmap, allocating
// bitmap->bits (free with free()) when bits or pitch is 0. 0, or -1.
int GetBoxFromSurface(Surface* surface, const SurfaceRect* rect, Bitmap* bitmap);
// Puts bitmap at rect (null: with its origin on the surface's) within the
// clip rectangle, honouring its colour key and alpha; the box ends at the
// bitmap's edges. 0, or -1 from the blending loops on surfaces of one byte
// per pixel.
int PutBoxToSurface(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap);
// An icon box, already combined with what lies beneath: put as by
// PutBoxToSurface.
int PutIconBox(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap);
// The hook of boxes for the other output's playback bar: draws nothing in
// this system; 0.
int PutBoxToOtherDisplay(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap,
                         int dispId);

// ---------------------------------------------------------------------------
// Blit maps
// ---------------------------------------------------------------------------

// What a blitter gets for one clipped rectangle.
struct BlitInfo {
    uint8_t* srcPixels;
    int32_t srcWidth;
    int32_t srcHeight;
    int32_t srcSkip;  // bytes from the end of one source row to the next row
    uint8_t* dstPixels;
    int32_t dstWidth;
    int32_t dstHeight;
    int32_t dstSkip;
    void* aux;
    PixelFormat* srcFormat;
    uint8_t* table;
    PixelFormat* dstFormat;
    // Sources of fewer than 8 bits per pixel: the first pixel's bit within
    // the byte at srcPixels, counted from the most significant bit.
    int32_t srcBitOffset;
};

typedef void (*Blitter)(BlitInfo* info);
// 0 done, negative failed.
typedef int (*BlitFunction)(Surface* src, SurfaceRect* srcRect, Surface* dst,
                            SurfaceRect* dstRect);

struct BlitterRecord {
    Blitter blitter;
    void* aux;  // the encoded block while the source is run-length encoded
};

// How a surface is blitted to its last destination; one per surface.
struct BlitMap {
    Surface* dst;            // null when reset
    int32_t identity;        // pixels copy unchanged
    uint8_t* table;          // colour table, owned
    BlitFunction hwBlit;
    BlitFunction swBlit;
    BlitterRecord* record;   // owned
    uint32_t formatVersion;  // dst->formatVersion when built; all ones when reset
};

BlitMap* AllocBlitMap();
void ResetBlitMap(BlitMap* map);
void FreeBlitMap(BlitMap* map);
// Blits already-clipped rectangles through src's map; negative when no blit
// is possible.
int BlitMappedSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect);

// ---------------------------------------------------------------------------
// Blits: clipping, map building and blitter choice, row copies
// ---------------------------------------------------------------------------

// Clips and blits. srcRect null: the whole source; dstRect null: position
// 0, 0. dstRect (when given) receives what was drawn (w = h = 0 for
// nothing). 0, or -1 for a null surface or a pair no blitter serves.
int GAL_UpperBlit(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect);

// Builds src's map for dst (colour table, identity, routines); 0 or -1.
int BuildBlitMap(Surface* src, Surface* dst);
// Installs the blit routines in src's map; -1 ("Blit combination not
// supported") leaves the map reset.
int ChooseBlitter(Surface* src);
// The software blit: one BlitInfo for the rectangles, one blitter call.
int RunSoftwareBlit(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect);
// Row copies of identical formats; the overlap form serves a surface blitted
// onto itself.
void CopyRowsBlit(BlitInfo* info);
void CopyRowsOverlapBlit(BlitInfo* info);

// Colour tables (owned by the caller, freed with free()). Each covers all
// 256 indices a source pixel can hold, even when the palette is shorter;
// indices beyond the palette stand for black.
// Nearest destination index per source index; null with *identity = 1 when
// dst begins with src's colours, null on failure.
uint8_t* MapPaletteToPalette(const Palette* src, const Palette* dst, int* identity);
// Destination pixel per source index: 2 bytes each for 2-byte formats, 4 for
// 3- and 4-byte formats. Null ("Out of memory") on failure.
uint8_t* MapPaletteToPixels(const Palette* src, const PixelFormat* dst);
// MapPaletteToPalette of the 3-3-2 cube.
uint8_t* MapCubeToPalette(const PixelFormat* src, const Palette* dst, int* identity);

// ---------------------------------------------------------------------------
// Run-length encoding of surfaces
// ---------------------------------------------------------------------------

// A surface with SURFACE_RLE_ALLOWED is encoded when its blit map is set
// up for a keyed blit of identical formats or a per-pixel-alpha blit; it
// then has no pixel buffer of its own until it is decoded (a surface over
// the caller's pixels keeps them). Keys, alpha, format changes and
// LockSurface decode it.

// 0 when the surface is now encoded, -1 when not.
int EncodeSurfaceRle(Surface* surface);
// Ends an encoding; recode non-zero rebuilds the pixels from the runs.
// Without memory for the pixels the surface stays encoded ("Out of
// memory").
void DecodeSurfaceRle(Surface* surface, int recode);
// Call before writing or reading a surface's pixels outside the blits:
// an encoded surface gets its pixels back and its blit map reset, so that
// its next blit encodes what was drawn. 0, or -1 when the pixels could not
// be rebuilt (the surface stays encoded). There is nothing to unlock.
int LockSurface(Surface* surface);

// ---------------------------------------------------------------------------
// Video devices
// ---------------------------------------------------------------------------

inline constexpr uint32_t CAP_HW_BLIT = 0x0200;
inline constexpr uint32_t CAP_HW_BLIT_KEY = 0x0400;
inline constexpr uint32_t CAP_HW_BLIT_ALPHA = 0x0800;
inline constexpr uint32_t CAP_SW_BLIT = 0x1000;
inline constexpr uint32_t CAP_SW_BLIT_KEY = 0x2000;
inline constexpr uint32_t CAP_SW_BLIT_ALPHA = 0x4000;
inline constexpr uint32_t CAP_HW_FILL = 0x8000;

struct VideoCapabilities {
    uint32_t flags;             // CAP_ bits
    PixelFormat* screenFormat;  // the screen surface's format
};

// One video device, filled by its driver. Init, ListModes, SetMode,
// SetColors, Shutdown and Destroy are always present; UpdateRects,
// SetHWColorKey and SetHWAlpha may be null; the other hardware slots are
// called only when the capability bits or a SURFACE_HARDWARE surface ask.
struct VideoDevice {
    const char* name;
    int (*Init)(VideoDevice* device, PixelFormat* format);
    // null: depth unsupported; all ones: any size; else a null-terminated list.
    SurfaceRect** (*ListModes)(VideoDevice* device, PixelFormat* format, uint32_t flags);
    Surface* (*SetMode)(VideoDevice* device, Surface* current, int width, int height, int depth,
                        uint32_t flags);
    int (*SetColors)(VideoDevice* device, int first, int count, const RGBEntry* colors);
    void (*UpdateRects)(VideoDevice* device, int count, SurfaceRect* rects);
    // Shows the screen's second frame (second 1) or its own pixels (0); may
    // be null.
    void (*ShowFrame)(VideoDevice* device, int second);
    void (*Shutdown)(VideoDevice* device);
    VideoCapabilities caps;
    int (*AllocHWSurface)(VideoDevice* device, Surface* surface);
    int (*CheckHWBlit)(VideoDevice* device, Surface* src, Surface* dst);
    int (*FillHWRect)(VideoDevice* device, Surface* surface, SurfaceRect* rect, Pixel pixel);
    int (*SetHWColorKey)(VideoDevice* device, Surface* surface, Pixel key);
    int (*SetHWAlpha)(VideoDevice* device, Surface* surface, uint8_t alpha);
    void (*FreeHWSurface)(VideoDevice* device, Surface* surface);
    Surface* screen;
    Palette* physicalPalette;  // what the display was last given, or null
    int32_t anySize;
    void* driverData;
    void (*Destroy)(VideoDevice* device);
};

// The current device and its screen; null before the graphics layer starts.
extern VideoDevice* g_videoDevice;
extern Surface* g_screenSurface;

// ---------------------------------------------------------------------------
// Graphics layer start, video drivers and slave screens
// ---------------------------------------------------------------------------

// What a video driver offers: its name, whether it can run here, and a
// constructor of a device (null when it cannot make one).
struct VideoBootstrap {
    const char* name;
    const char* description;
    int (*Available)();
    VideoDevice* (*CreateDevice)(int index);
};

// The drivers, null-terminated, in the order they are tried; tests may point
// it at a list of their own.
extern const VideoBootstrap* const* g_videoBootstraps;

// A list-modes answer that accepts every size.
inline SurfaceRect** const VIDEO_MODES_ANY = reinterpret_cast<SurfaceRect**>(~uintptr_t{0});

// InitGAL's failures, as the window system's start reports them.
enum {
    GAL_ERR_NO_DRIVER = -13,   // driver not found or not started
    GAL_ERR_CONFIG = -18,      // [system] gal_engine missing
    GAL_ERR_VIDEO_MODE = -20,  // the mode could not be set
    GAL_ERR_NO_ENGINE = -22,   // reported by the window system; never returned here
};

// The 17 standard colours as pixel values of the screen (entry 15 white,
// 16 black), filled by InitGAL.
extern Pixel SysPixelIndex[17];

// Starts the graphics layer on the host-window driver at 1024 x 768 x 32:
// 0, or one of the GAL_ERR_ codes.
int InitGAL();
// The host window's start ahead of InitGAL: made on its own thread while the
// start reads its configuration, and taken over by InitGAL (which then only
// waits for it). A start that fails before InitGAL takes it ends it with
// CancelVideoPrestart; both do nothing once InitGAL has a window.
void PrestartVideo();
void CancelVideoPrestart();
// Shuts the current device down and frees it with its screen; nothing
// without a device.
void QuitVideo();

// Opens and initialises the named driver as the current device, with an
// empty screen surface; 0 or -1. flags are ignored.
int StartVideoDevice(const char* name, uint32_t flags);
// A new device of the first available driver whose name is a prefix of name
// (any available driver for null), or null.
VideoDevice* OpenVideoDriver(const char* name);

// The current device's list-modes answer for format (null: the screen's);
// null without a screen surface.
SurfaceRect** ListDeviceModes(PixelFormat* format, uint32_t flags);
SurfaceRect** ListSlaveDeviceModes(VideoDevice* device, PixelFormat* format, uint32_t flags);
// The depth, tried in the order of preference for the requested one, at
// which the current device offers width x height; 0 when none does.
int CheckVideoModeDepth(int width, int height, int depth, uint32_t flags);
// 1 when the mode is offered (*depth may be replaced), else 0.
int GAL_GetVideoMode(int* width, int* height, int* depth, uint32_t flags);
// Sets the screen mode (depth 0: the screen's own); the screen surface, or
// null with the old screen kept.
Surface* SetupScreenMode(int width, int height, int depth, uint32_t flags);
void ClearSurfaceToBlack(Surface* surface);

// Shows one rectangle of a device's surface (width or height 0: the
// surface's). A rectangle reaching past the right or bottom edge is dropped.
void UpdateSurfaceRect(Surface* surface, int x, int y, int width, int height);
void UpdateVideoRects(Surface* surface, int count, SurfaceRect* rects);
// What a device's display shows from now on: the surface's second frame
// (second non-zero, when it has one) or its own pixels.
void ShowVideoFrame(Surface* surface, int second);

// A second screen on a device of its own, which never becomes the current
// device. mode: "<width>x<height>-<depth>", e.g. "720x576-16".
Surface* CreateSlaveVideo(const char* driverName, const char* mode);
void DestroySlaveVideo(VideoDevice* device);
Surface* CreateSlaveSurface(VideoDevice* device, int width, int height, int depth,
                            uint32_t rMask, uint32_t gMask, uint32_t bMask, uint32_t aMask);
Surface* SetupSlaveScreenMode(VideoDevice* device, int width, int height, int depth,
                              uint32_t flags);
int Slave_GetVideoMode(VideoDevice* device, int* width, int* height, int* depth, uint32_t flags);
// Frees the surface whatever its reference count; nothing for null.
void FreeSlaveSurface(Surface* surface);

// Accessors of the current device; null without one.
char* CopyVideoDriverName(char* buffer, int size);
Surface* CurrentScreenSurface();
const VideoCapabilities* CurrentVideoCapabilities();

// ===========================================================================
// Image files: read/write streams over files and memory, the byte-order
// readers and writers, and the image file types that read BMP, GIF and JPEG
// pictures into device-independent bitmaps (MyBitmap), whole or line by line.
// ===========================================================================

// ---------------------------------------------------------------------------
// Read/write streams
// ---------------------------------------------------------------------------

#define RWSTREAM_TYPE_NONE 0
#define RWSTREAM_TYPE_FILE 1
#define RWSTREAM_TYPE_MEM 2

// A byte stream over a file or a memory block. Callers only ever call its
// operations, passing the stream itself first; the rest is the state of its kind.
struct ReadWriteStream {
    // whence: SEEK_SET, SEEK_CUR or SEEK_END. The new position from the start, or -1.
    int32_t (*seek)(ReadWriteStream* stream, int32_t offset, int32_t whence);
    // Whole objects of `size` bytes, at most `maxnum`; the number moved.
    int32_t (*read)(ReadWriteStream* stream, void* ptr, int32_t size, int32_t maxnum);
    int32_t (*write)(ReadWriteStream* stream, const void* ptr, int32_t size, int32_t num);
    // Releases what the stream owns, the record included for heap streams.
    int32_t (*close)(ReadWriteStream* stream);
    int32_t (*eof)(ReadWriteStream* stream);

    uint32_t type;
    union {
        struct {
            int32_t autoclose;
            FILE* fp;
        } file;
        struct {
            uint8_t* base;
            uint8_t* current;
            uint8_t* end;
        } mem;
    };
};

// NULL (with "Couldn't open <name>" on standard output) when the file cannot be opened.
ReadWriteStream* VURO_RWFromFile(const char* file, const char* mode);
ReadWriteStream* VURO_RWFromFP(FILE* fp, int autoclose);
// A negative size counts as an empty block. The stream never frees the block.
ReadWriteStream* VURO_RWFromMem(void* mem, int size);
// Sets up a memory stream in the caller's storage; its close frees nothing.
void VURO_InitMemRW(ReadWriteStream* area, void* mem, int size);
ReadWriteStream* VURO_AllocRW(void);
void VURO_FreeRW(ReadWriteStream* area);
// 0..255, or -1 at the end.
int VURO_RWgetc(ReadWriteStream* area);

// Byte-order readers and writers. A reader reads its full width or nothing and
// gives 0 when the data end first; a writer gives 1 when written, else 0.
uint16_t ReadLE16(ReadWriteStream* src);
uint16_t ReadBE16(ReadWriteStream* src);
uint32_t ReadLE32(ReadWriteStream* src);
uint32_t ReadBE32(ReadWriteStream* src);
uint64_t ReadLE64(ReadWriteStream* src);
uint64_t ReadBE64(ReadWriteStream* src);
int WriteLE16(ReadWriteStream* dst, uint16_t value);
int WriteBE16(ReadWriteStream* dst, uint16_t value);
int WriteLE32(ReadWriteStream* dst, uint32_t value);
int WriteBE32(ReadWriteStream* dst, uint32_t value);
int WriteLE64(ReadWriteStream* dst, uint64_t value);
int WriteBE64(ReadWriteStream* dst, uint64_t value);
uint16_t ReadLE16FromFile(FILE* src);
uint32_t ReadLE32FromFile(FILE* src);
int WriteLE16ToFile(FILE* dst, uint16_t value);
int WriteLE32ToFile(FILE* dst, uint32_t value);

// ---------------------------------------------------------------------------
// Device-independent bitmaps and image file types
// ---------------------------------------------------------------------------

#define MYBMP_ORDER_MASK 0x0F
#define MYBMP_ORDER_RGB 3
#define MYBMP_ORDER_BGR 4
#define MYBMP_ROWS_DOWN 0x10
#define MYBMP_ROWS_UP 0x20
#define MYBMP_KEYED 0x100
#define MYBMP_ALPHA_VALUE 0x200
#define MYBMP_ALPHA_PIXELS 0x400
#define MYBMP_3_BYTES 0x1000
#define MYBMP_4_BYTES 0x2000
#define MYBMP_LOAD_ONE_LINE 0x20000

// A picture as an image file type reads it: palette indices or 24/32-bit
// colour in the file's byte order, before conversion to screen pixels.
struct MyBitmap {
    uint32_t flags;
    int32_t frames;
    uint8_t depth;
    uint8_t alpha;
    uint32_t transparent;
    uint32_t w;
    uint32_t h;
    uint32_t pitch;
    uint32_t size;  // bytes of one frame
    uint8_t* bits;
};

// Results of image loading.
#define ERR_BMP_OK 0
#define ERR_BMP_LOAD_SL -1       // line-by-line load did not start, or a bad handle
#define ERR_BMP_UNKNOWN_TYPE -2  // no extension, or no type for it
#define ERR_BMP_CANT_READ -3     // the type refused the header
#define ERR_BMP_NOT_SUPPORTED -5 // a depth the screen conversion does not handle
#define ERR_BMP_MEM -6
#define ERR_BMP_LOAD -7          // the GIF or JPEG data cannot be decoded
#define ERR_BMP_FILEIO -8
#define ERR_BMP_OTHER -9         // the BMP rows cannot be decoded; drawing refused

// Receives each row of a line-by-line load as soon as it is decoded; y counts
// from the top row (0).
typedef void (*CB_ONE_SCANLINE)(void* context, MyBitmap* my_bmp, int y);

typedef void* (*ImageInitFn)(ReadWriteStream* stream, MyBitmap* my_bmp, RGBEntry* pal);
typedef int (*ImageLoadFn)(ReadWriteStream* stream, void* load_data, MyBitmap* my_bmp,
                           CB_ONE_SCANLINE cb, void* context);
typedef void (*ImageCleanupFn)(void* load_data);
typedef int (*ImageSaveFn)(ReadWriteStream* stream, MyBitmap* my_bmp, RGBEntry* pal);
typedef BOOL (*ImageCheckFn)(ReadWriteStream* stream);

// One row of the image file type table; an empty ext marks a free row.
struct ImageFileType {
    char ext[8];
    ImageInitFn init;
    ImageLoadFn load;
    ImageCleanupFn cleanup;
    ImageSaveFn save;
    ImageCheckFn check;
};

// A line-by-line load in progress: the chosen type and the data its init gave.
struct ImageLoadHandle {
    ImageFileType* type;
    void* load_data;
};

// TRUE when the row was written (a new extension, or an existing one replaced);
// FALSE when the table is full or the extension is empty.
BOOL RegisterBitmapFileType(const char* ext, ImageInitFn init, ImageLoadFn load,
                            ImageCleanupFn cleanup, ImageSaveFn save, ImageCheckFn check);

// Whole-picture loading: `pal` has room for 256 entries; on 0 the caller frees
// my_bmp->bits with UnloadMyBitmap (also after a failed load, when set).
int LoadMyBitmapEx(MyBitmap* my_bmp, RGBEntry* pal, ReadWriteStream* area, const char* ext);
int LoadMyBitmapFromFile(MyBitmap* my_bmp, RGBEntry* pal, const char* file_name);
int LoadMyBitmapFromMem(MyBitmap* my_bmp, RGBEntry* pal, const void* mem, int size,
                        const char* ext);
void UnloadMyBitmap(MyBitmap* my_bmp);

// Line-by-line loading: after InitMyBitmapSL the caller reads the picture's
// size, depth, flags and palette, runs LoadMyBitmapSL once, then always
// CleanupMyBitmapSL.
ImageLoadHandle* InitMyBitmapSL(ReadWriteStream* area, const char* ext, MyBitmap* my_bmp,
                                RGBEntry* pal);
int LoadMyBitmapSL(ReadWriteStream* area, ImageLoadHandle* handle, MyBitmap* my_bmp,
                   CB_ONE_SCANLINE cb, void* context);
int CleanupMyBitmapSL(MyBitmap* my_bmp, ImageLoadHandle* handle);

// The ext of the first type whose signature test accepts the stream at its
// current position, or NULL; the position is kept either way.
const char* CheckBitmapType(ReadWriteStream* area);

// ---- Picture size limit ----
// The readers refuse, before any pixel buffer is allocated, a picture whose
// width x height x 4 bytes (its size in the deepest pixel format a DC has)
// pass the limit: a small file declaring a huge picture gets a negative
// result and one line naming its size, not gigabytes of memory. The default
// holds the largest picture the recorder shows.
#define IMAGE_SIZE_LIMIT_DEFAULT (4096ull * 4096 * 4)
// Sets the limit in bytes (0: the default); the previous limit. Takes effect
// for pictures started afterwards.
uint64_t SetImageSizeLimit(uint64_t bytes);
uint64_t GetImageSizeLimit(void);

// ---- Line-by-line loading into four-byte rows ----
// As InitMyBitmapSL with load flags: MYBMP_PREFER_4_BYTES asks a reader that
// can decode colour straight into four bytes a pixel (blue, green, red, 255:
// depth 32 with MYBMP_4_BYTES and MYBMP_ORDER_BGR, no per-pixel alpha) to do
// so, which spares a caller that converts each row into screen pixels the
// widening of three-byte rows. The JPEG reader does; others ignore it.
#define MYBMP_PREFER_4_BYTES 0x40000
ImageLoadHandle* InitMyBitmapSLEx(ReadWriteStream* area, const char* ext, MyBitmap* my_bmp,
                                  RGBEntry* pal, uint32_t flags);
