// Image file types and device-independent bitmaps: owns the table of image file
// types (chosen by file-name extension) and the whole-picture and line-by-line
// loaders that run a type's operations over a read/write stream. The table is
// written only by RegisterBitmapFileType during start-up and has no lock.
#include "graphics/image_types.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Compared against four bytes per pixel whatever the picture's real depth. It is atomic because it
// can be set while another thread is loading.
std::atomic<uint64_t> g_imageSizeLimit{IMAGE_SIZE_LIMIT_DEFAULT};

// 32 is above the 8-bit threshold in PrepareMyBitmap, so with this default the palette callback is
// not called.
int DefaultScreenDepth() { return 32; }
int DefaultScreenPalette(RGBEntry*, int) { return 0; }

// The match is exact, case included: "bmp" finds its row, "BMP" does not. Empty rows are skipped.
ImageFileType* FindImageType(const char* ext) {
    if (!ext || !*ext) return nullptr;
    for (ImageFileType& row : g_imageFileTypes) {
        if (row.ext[0] != '\0' && std::strcmp(row.ext, ext) == 0) return &row;
    }
    return nullptr;
}

// What every load starts from: the screen's depth (which tells the JPEG reader
// whether to quantise) and, on palettized screens, the screen palette.
void PrepareMyBitmap(MyBitmap* bmp, RGBEntry* pal, uint32_t flags) {
    *bmp = MyBitmap{};
    bmp->flags = flags;
    bmp->frames = 1;
    bmp->depth = static_cast<uint8_t>(g_imageScreenDepth.load()());
    // The palette is fetched only for depths up to 8, so on deeper screens the caller's array is
    // left as it was.
    if (bmp->depth <= 8 && pal) g_imageScreenPalette.load()(pal, 256);
}

// A type registered from outside may report a size its rows cannot hold; the
// buffer is only allocated for sizes the built-in readers would accept too.
bool BufferSizeAcceptable(const MyBitmap* bmp) {
    if (bmp->w == 0 || bmp->h == 0 || bmp->pitch == 0) return false;
    // Widened to 64 bits before multiplying, so a large pitch times a large height cannot wrap to
    // a small number and pass.
    return static_cast<uint64_t>(bmp->pitch) * bmp->h <= kImageMaxBytes &&
           ImageWithinSizeLimit(bmp->w, bmp->h, "__gui_load_image");
}

}  // namespace

// Replaceable allocator for pixel buffers. A replacement must return zeroed memory that std::free
// accepts, since the buffers are released with it.
void* (*g_imageCalloc)(size_t count, size_t size) = std::calloc;

// Returns the limit that was in force, so a caller can put it back later; 0 restores the default.
uint64_t SetImageSizeLimit(uint64_t bytes) {
    return g_imageSizeLimit.exchange(bytes ? bytes : IMAGE_SIZE_LIMIT_DEFAULT);
}

uint64_t GetImageSizeLimit(void) { return g_imageSizeLimit.load(); }

// A picture exactly at the limit passes. 1000 x 1000 counts as 4,000,000 bytes even at one bit per
// pixel. Two full 32-bit sides times 4 exceed 64 bits, hence the 128-bit product.
bool ImageWithinSizeLimit(uint64_t width, uint64_t height, const char* reader) {
    const uint64_t limit = GetImageSizeLimit();
    // Sides come from 32-bit fields: the product of the two and 4 fits.
    if (width <= UINT32_MAX && height <= UINT32_MAX &&
        static_cast<unsigned __int128>(width) * height * 4 <= limit)
        return true;
    std::fprintf(stderr,
                 "%s: picture of %" PRIu64 " x %" PRIu64 " pixels is over the size limit of %" PRIu64
                 " bytes\n",
                 reader, width, height, limit);
    return false;
}

std::atomic<int (*)(void)> g_imageScreenDepth{DefaultScreenDepth};
std::atomic<int (*)(RGBEntry* colours, int count)> g_imageScreenPalette{DefaultScreenPalette};

// Rows not listed here have an empty extension, which marks them free for RegisterBitmapFileType.
// Order matters to CheckBitmapType: JPEG data is reported as "jpg", the earlier of the two rows
// sharing that check.
ImageFileType g_imageFileTypes[kImageTypeRows] = {
    {"bmp", InitBmp, LoadBmp, CleanupBmp, nullptr, CheckBmp},
    {"gif", InitGif, LoadGif, CleanupGif, nullptr, CheckGif},
    {"jpg", InitJpeg, LoadJpeg, CleanupJpeg, nullptr, CheckJpeg},
    {"jpeg", InitJpeg, LoadJpeg, CleanupJpeg, nullptr, CheckJpeg},
};

// Returns the bytes per pixel, with 1 also standing for depths below 8, and writes the row length.
// At depth 24 a width of 5 gives 15 bytes, or 16 when aligned; at depth 4 it gives 3, or 4 when
// aligned.
int ComputeImagePitch(int depth, uint32_t width, uint32_t* pitch, BOOL align) {
    uint64_t bytes;
    int bpp;
    if (depth <= 1) {
        bytes = (static_cast<uint64_t>(width) + 7) / 8;
        bpp = 1;
    } else if (depth <= 4) {
        bytes = (4 * static_cast<uint64_t>(width) + 7) / 8;
        bpp = 1;
    } else if (depth <= 8) {
        bytes = width;
        bpp = 1;
    } else if (depth <= 16) {
        bytes = 2 * static_cast<uint64_t>(width);
        bpp = 2;
    } else if (depth <= 24) {
        bytes = 3 * static_cast<uint64_t>(width);
        bpp = 3;
    } else {
        bytes = 4 * static_cast<uint64_t>(width);
        bpp = 4;
    }
    if (align) bytes = (bytes + 3) & ~static_cast<uint64_t>(3);
    // Clamped rather than truncated: at depth 32 a width of 0x40000000 needs 2^32 bytes, which
    // would otherwise become a pitch of 0.
    if (pitch) *pitch = bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
    return bpp;
}

// The depth must already be set in the bitmap, because the pitch is derived from it. On failure
// the bitmap is left unchanged.
bool SetImageSize(MyBitmap* bmp, int64_t width, int64_t height, const char* reader) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
    if (!ImageWithinSizeLimit(static_cast<uint64_t>(width), static_cast<uint64_t>(height), reader))
        return false;
    uint32_t pitch = 0;
    ComputeImagePitch(bmp->depth, static_cast<uint32_t>(width), &pitch, TRUE);
    if (static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height) > kImageMaxBytes) {
        return false;
    }
    bmp->w = static_cast<uint32_t>(width);
    bmp->h = static_cast<uint32_t>(height);
    bmp->pitch = pitch;
    return true;
}

// Succeeds only when every byte arrives. A size of 0 succeeds without touching the stream, and a
// negative one fails.
bool ReadImageBytes(ReadWriteStream* stream, void* dst, int32_t size) {
    if (size <= 0) return size == 0;
    return stream->read(stream, dst, 1, size) == size;
}

// Replaces the row with the same extension, built-in ones included, or takes the first free one;
// FALSE when the table is full. Save and check may be null.
BOOL RegisterBitmapFileType(const char* ext, ImageInitFn init, ImageLoadFn load,
                            ImageCleanupFn cleanup, ImageSaveFn save, ImageCheckFn check) {
    if (!ext || !*ext || !init || !load || !cleanup) return FALSE;
    // The row keeps at most 7 characters; a longer extension is known by those.
    char key[sizeof(ImageFileType::ext)] = {};
    std::strncpy(key, ext, sizeof(key) - 1);
    for (ImageFileType& row : g_imageFileTypes) {
        // Stopping at the first empty row cannot miss a later match, because rows are filled from
        // the front and never emptied.
        if (row.ext[0] != '\0' && std::strcmp(row.ext, key) != 0) continue;
        std::memcpy(row.ext, key, sizeof(key));
        row.init = init;
        row.load = load;
        row.cleanup = cleanup;
        row.save = save;
        row.check = check;
        return TRUE;
    }
    return FALSE;
}

// The reader's init must fill in the size and pitch before the buffer can be allocated, and load
// then fills the buffer. The bitmap is reset first, so pixels it still holds must be released
// beforehand. If load fails, the buffer stays with the bitmap for UnloadMyBitmap.
int LoadMyBitmapEx(MyBitmap* my_bmp, RGBEntry* pal, ReadWriteStream* area, const char* ext) {
    ImageFileType* type = FindImageType(ext);
    if (!type || !my_bmp) return ERR_BMP_UNKNOWN_TYPE;
    if (!area) return ERR_BMP_CANT_READ;
    PrepareMyBitmap(my_bmp, pal, 0);
    void* data = type->init(area, my_bmp, pal);
    if (!data) return ERR_BMP_CANT_READ;

    // Stands for both a rejected size and a failed allocation.
    int result = ERR_BMP_MEM;
    if (BufferSizeAcceptable(my_bmp)) {
        my_bmp->size = my_bmp->pitch * my_bmp->h;
        // Zeroed, so that rows a reader never reaches (a truncated GIF, an
        // early end of an RLE bitmap) show no stale memory.
        my_bmp->bits = static_cast<uint8_t*>(g_imageCalloc(my_bmp->size, 1));
        if (my_bmp->bits) result = type->load(area, data, my_bmp, nullptr, nullptr);
    }
    // Runs on every path once init has succeeded, whether or not load was called.
    type->cleanup(data);
    return result;
}

int LoadMyBitmapFromFile(MyBitmap* my_bmp, RGBEntry* pal, const char* file_name) {
    // The last dot decides: "a.b.gif" is loaded as "gif". A name without a dot is refused before
    // the file is opened.
    const char* dot = file_name ? std::strrchr(file_name, '.') : nullptr;
    if (!dot) return ERR_BMP_UNKNOWN_TYPE;
    ReadWriteStream* area = VURO_RWFromFile(file_name, "rb");
    if (!area) return ERR_BMP_FILEIO;
    int result = LoadMyBitmapEx(my_bmp, pal, area, dot + 1);
    area->close(area);
    return result;
}

int LoadMyBitmapFromMem(MyBitmap* my_bmp, RGBEntry* pal, const void* mem, int size,
                        const char* ext) {
    // The readers only ever read from the block.
    ReadWriteStream* area = VURO_RWFromMem(const_cast<void*>(mem), size);
    if (!area) return ERR_BMP_MEM;
    int result = LoadMyBitmapEx(my_bmp, pal, area, ext);
    area->close(area);
    return result;
}

void UnloadMyBitmap(MyBitmap* my_bmp) {
    if (my_bmp) std::free(my_bmp->bits);
}

ImageLoadHandle* InitMyBitmapSL(ReadWriteStream* area, const char* ext, MyBitmap* my_bmp,
                                RGBEntry* pal) {
    return InitMyBitmapSLEx(area, ext, my_bmp, pal, 0);
}

// Begins a line-by-line load. The stream is not kept in the handle, so the caller holds it open
// and passes it again to LoadMyBitmapSL.
ImageLoadHandle* InitMyBitmapSLEx(ReadWriteStream* area, const char* ext, MyBitmap* my_bmp,
                                  RGBEntry* pal, uint32_t flags) {
    ImageFileType* type = FindImageType(ext);
    if (!type || !area || !my_bmp) return nullptr;
    auto handle = std::make_unique<ImageLoadHandle>();
    handle->type = type;
    // Only the four-byte preference is let through from the caller's flags.
    PrepareMyBitmap(my_bmp, pal, MYBMP_LOAD_ONE_LINE | (flags & MYBMP_PREFER_4_BYTES));
    handle->load_data = type->init(area, my_bmp, pal);
    // The request was for the reader; the flags describe the picture.
    my_bmp->flags &= ~static_cast<uint32_t>(MYBMP_PREFER_4_BYTES);
    if (!handle->load_data) return nullptr;
    if (BufferSizeAcceptable(my_bmp)) {
        my_bmp->size = my_bmp->pitch * my_bmp->h;
        // One row only, although size describes the whole picture.
        my_bmp->bits = static_cast<uint8_t*>(g_imageCalloc(my_bmp->pitch, 1));
    }
    // Still null when the size was rejected or the allocation failed; the reader's data is
    // released in both cases.
    if (!my_bmp->bits) {
        type->cleanup(handle->load_data);
        return nullptr;
    }
    // From here the caller owns the handle and gives it back through CleanupMyBitmapSL.
    return handle.release();
}

// Takes the bitmap prepared by InitMyBitmapSLEx, whose buffer holds a single row. The handle
// survives success and failure alike, so cleanup is still due.
int LoadMyBitmapSL(ReadWriteStream* area, ImageLoadHandle* handle, MyBitmap* my_bmp,
                   CB_ONE_SCANLINE cb, void* context) {
    if (!handle || !handle->type || !area || !my_bmp || !my_bmp->bits) return ERR_BMP_LOAD_SL;
    return handle->type->load(area, handle->load_data, my_bmp, cb, context);
}

int CleanupMyBitmapSL(MyBitmap* my_bmp, ImageLoadHandle* handle) {
    if (!handle || !handle->type) return ERR_BMP_LOAD_SL;
    // Takes the handle over, so it is deleted on return, after the reader's cleanup has used it.
    std::unique_ptr<ImageLoadHandle> owned(handle);
    if (my_bmp) {
        std::free(my_bmp->bits);
        // Cleared so that a later UnloadMyBitmap frees null, which does nothing.
        my_bmp->bits = nullptr;
    }
    owned->type->cleanup(owned->load_data);
    return 0;
}

// Tries each row's check from the same position and puts the stream back after each, so a load can
// follow directly. The result points into the table and must not be freed.
const char* CheckBitmapType(ReadWriteStream* area) {
    if (!area) return nullptr;
    const int32_t start = area->seek(area, 0, SEEK_CUR);
    for (const ImageFileType& row : g_imageFileTypes) {
        if (row.ext[0] == '\0' || !row.check) continue;
        BOOL match = row.check(area);
        area->seek(area, start, SEEK_SET);
        if (match) return row.ext;
    }
    return nullptr;
}
