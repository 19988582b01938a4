// Internals shared by the image loader and its readers: the table of image file
// types, the picture-size rules, the screen the loader reads its depth and
// palette from, and the operations of the built-in readers.
#pragma once

#include <atomic>

#include <cstdint>

#include "graphics.h"

inline constexpr int kImageTypeRows = 9;

// Rows 0..3 are the built-in readers; the rest are free for RegisterBitmapFileType.
// Registration happens during start-up, before any picture is loaded, so the
// table has no lock.
extern ImageFileType g_imageFileTypes[kImageTypeRows];

// Bytes per pixel (1 to 4); stores the row bytes, raised to a multiple of 4
// with `align`. A row that does not fit 32 bits stores UINT32_MAX.
int ComputeImagePitch(int depth, uint32_t width, uint32_t* pitch, BOOL align);

// The largest pixel buffer (pitch x height) a picture may need: the drawing
// layer addresses rows with signed 32-bit offsets.
inline constexpr uint64_t kImageMaxBytes = INT32_MAX;

// Sets w, h and the aligned pitch for the MyBitmap's depth; false, leaving
// them alone, when a side is not positive, the buffer would pass
// kImageMaxBytes, or the picture passes the size limit (GetImageSizeLimit),
// which `reader` ("__gui_load_bmp", ...) reports on a line of its own.
bool SetImageSize(MyBitmap* bmp, int64_t width, int64_t height, const char* reader);

// Whether a width x height picture stays within the size limit; prints the
// reader's line when it does not.
bool ImageWithinSizeLimit(uint64_t width, uint64_t height, const char* reader);

// Where the pixel buffers of pictures come from (std::calloc); tests watch
// the sizes asked for.
extern void* (*g_imageCalloc)(size_t count, size_t size);

// The screen's depth and palette as the loaders see them when a picture starts.
// The device-context layer installs its screen DC's answers; until then the
// screen is the main output's 32-bit frame, which has no palette. Atomic: a
// picture may be decoded on another thread while the start installs them
// (the live view's placeholder, read ahead).
extern std::atomic<int (*)(void)> g_imageScreenDepth;
extern std::atomic<int (*)(RGBEntry* colours, int count)> g_imageScreenPalette;

// Reads exactly `size` bytes; false when the stream ends first.
bool ReadImageBytes(ReadWriteStream* stream, void* dst, int32_t size);

// The built-in readers. Their load operation gets a zeroed pixel buffer (one
// row in line-by-line loading), so rows or pixels the data never reach stay 0.
void* InitBmp(ReadWriteStream* stream, MyBitmap* bmp, RGBEntry* pal);
int LoadBmp(ReadWriteStream* stream, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx);
void CleanupBmp(void* data);
BOOL CheckBmp(ReadWriteStream* stream);

void* InitGif(ReadWriteStream* stream, MyBitmap* bmp, RGBEntry* pal);
int LoadGif(ReadWriteStream* stream, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx);
void CleanupGif(void* data);
BOOL CheckGif(ReadWriteStream* stream);

void* InitJpeg(ReadWriteStream* stream, MyBitmap* bmp, RGBEntry* pal);
int LoadJpeg(ReadWriteStream* stream, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx);
void CleanupJpeg(void* data);
BOOL CheckJpeg(ReadWriteStream* stream);
