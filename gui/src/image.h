// Image family: read/write streams over files and memory, the byte-order
// readers and writers, and the image file types that read BMP, GIF and JPEG
// pictures into device-independent bitmaps (MyBitmap), whole or line by line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common.h"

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
