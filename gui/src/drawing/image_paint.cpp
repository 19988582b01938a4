// Painting an image file or block straight onto a DC while it is decoded,
// at its own size or stretched: each decoded line is converted into one row
// in the DC's format and drawn at once through the bitmap box drawing, so
// that no more than one line of the picture (plus one source line when
// stretching) is ever held.
//
// The drawing bracket (window clip-info mutex, g_gdiLock, the cursor's lock
// over the screen) is held from BeginBitmapBox to EndBitmapBox, decoding
// included.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bitmap_expand.h"
#include "bitmap_load.h"
#include "dc_box.h"
#include "gdi.h"
#include "graphics.h"

namespace {

struct FreeBytes {
    void operator()(void* p) const { std::free(p); }
};

// One line-by-line load: the handle and the picture, cleaned up on every
// path. Rows come in four bytes a pixel where the reader can decode them so,
// which converts to 32-bit screens without widening each pixel.
class LineLoad {
public:
    LineLoad(ReadWriteStream* stream, const char* ext)
        : stream_(stream),
          handle_(InitMyBitmapSLEx(stream, ext, &picture_, palette_, MYBMP_PREFER_4_BYTES)) {}
    ~LineLoad() {
        if (handle_) CleanupMyBitmapSL(&picture_, handle_);
    }
    LineLoad(const LineLoad&) = delete;
    LineLoad& operator=(const LineLoad&) = delete;
    bool ok() const { return handle_ != nullptr; }
    MyBitmap& picture() { return picture_; }
    RGBEntry* palette() { return palette_; }
    int Run(CB_ONE_SCANLINE callback, void* context) {
        return LoadMyBitmapSL(stream_, handle_, &picture_, callback, context);
    }

private:
    ReadWriteStream* stream_;
    MyBitmap picture_{};
    RGBEntry palette_[256] = {};
    ImageLoadHandle* handle_;
};

// The one row a painter converts into, released with the painting.
class RowBitmap {
public:
    Bitmap bitmap{};
    ~RowBitmap() { UnloadBitmap(&bitmap); }
};

struct Painting {
    DeviceContext* dc;
    BitmapBoxContext* box;
    Bitmap* row;
    PictureRows rows;
};

void PaintImageLineCallback(void* context, MyBitmap* picture, int y) {
    auto* p = static_cast<Painting*>(context);
    if (y < 0 || static_cast<uint32_t>(y) >= picture->h) return;
    // Straight into the frame where nothing stands in the way: one pass
    // over the row instead of a conversion and a copy.
    if (uint8_t* at = BitmapBoxRowInFrame(p->dc, p->row, p->box, y)) {
        p->rows.Convert(picture, picture->bits, picture->pitch, at, p->row->pitch, picture->w, 1);
        return;
    }
    p->rows.Convert(picture, picture->bits, picture->pitch, p->row->bits, p->row->pitch,
                    picture->w, 1);
    PutBitmapBoxRow(p->dc, p->row, p->box, y);
}

// ---- stretching ------------------------------------------------------------------

// The row map of a picture of `from` rows painted at `to` rows: source row y
// is painted at destination rows map[y] .. map[y + 1] - 1.
void InitRowMap(int* map, int from, int to) {
    std::fill(map, map + from + 1, 0);
    const int64_t step = (int64_t{from} << 16) / to;
    int64_t pos = 0;
    int64_t r = 0;
    for (int i = 0; i < to; ++i) {
        map[r] = i;
        while (i + 1 < to && ((pos + step) >> 16) == (pos >> 16)) {
            pos += step;
            map[r] = ++i;
        }
        pos += step;
        r = std::min<int64_t>(pos >> 16, from);
    }
    map[0] = 0;
    map[from] = to;
    for (int y = 1; y < from; ++y)
        if (map[y] == 0) map[y] = map[y - 1];
}

struct Stretching {
    DeviceContext* dc;
    BitmapBoxContext* box;
    Bitmap* target;             // one row of the requested width
    uint8_t* sourceLine;        // the decoded line in the DC's format, or NULL
    int* rowMap;                // or NULL
    int width, height;          // requested
    PictureRows rows;
};

void StretchPaintImageLineCallback(void* context, MyBitmap* picture, int y) {
    auto* s = static_cast<Stretching*>(context);
    if (y < 0 || static_cast<uint32_t>(y) >= picture->h) return;
    if (s->rowMap && y != 0 && s->rowMap[y] == s->rowMap[y + 1]) return;
    const int bpp = s->target->bytesPerPixel;
    uint8_t* line = s->sourceLine ? s->sourceLine : s->target->bits;
    s->rows.Convert(picture, picture->bits, picture->pitch, line, s->target->pitch, picture->w, 1);
    if (s->sourceLine) {
        const int64_t step = (int64_t{picture->w} << 16) / s->width;
        uint8_t* out = s->target->bits;
        for (int64_t i = 0; i < s->width; ++i, out += bpp)
            std::memcpy(out, s->sourceLine + ((i * step) >> 16) * bpp, static_cast<size_t>(bpp));
    }
    if (!s->rowMap) {
        PutBitmapBoxRow(s->dc, s->target, s->box, y);
        return;
    }
    for (int d = s->rowMap[y]; d < s->rowMap[y + 1] && d < s->height; ++d)
        PutBitmapBoxRow(s->dc, s->target, s->box, d);
}

}  // namespace

int PaintImageEx(HDC hdc, int x, int y, ReadWriteStream* stream, const char* ext) {
    if (!HDCToDC(hdc)) return ERR_BMP_OTHER;
    LineLoad load(stream, ext);
    if (!load.ok()) return ERR_BMP_LOAD_SL;
    MyBitmap& picture = load.picture();
    RowBitmap row;
    const int result =
        InitBitmapFromMyBitmap(HDCToDC(hdc), &row.bitmap, &picture, load.palette(), false);
    if (result != 0) return result;
    BitmapBoxContext box;
    DeviceContext* dc = BeginBitmapBox(hdc, x, y, 0, 0, &row.bitmap, &box);
    if (!dc) return ERR_BMP_OTHER;
    row.bitmap.h = 1;
    Painting painting{dc, &box, &row.bitmap,
                      PictureRows(dc->surface->format, load.palette(), row.bitmap.alphaPixelFormat)};
    const int loaded = load.Run(PaintImageLineCallback, &painting);
    EndBitmapBox(dc, &row.bitmap, &box);
    return loaded;
}

int StretchPaintImageEx(HDC hdc, int x, int y, int w, int h, ReadWriteStream* stream,
                        const char* ext) {
    if (w <= 0 || h <= 0) return 0;
    if (!HDCToDC(hdc)) return ERR_BMP_OTHER;
    LineLoad load(stream, ext);
    if (!load.ok()) return ERR_BMP_LOAD_SL;
    MyBitmap& picture = load.picture();
    // The target is a bitmap of the requested size.
    MyBitmap requested = picture;
    requested.w = static_cast<uint32_t>(w);
    requested.h = static_cast<uint32_t>(h);
    RowBitmap target;
    const int result =
        InitBitmapFromMyBitmap(HDCToDC(hdc), &target.bitmap, &requested, load.palette(), false);
    if (result != 0) return result;

    const int bpp = target.bitmap.bytesPerPixel;
    std::unique_ptr<uint8_t, FreeBytes> sourceLine;
    if (picture.w != target.bitmap.w) {
        sourceLine.reset(static_cast<uint8_t*>(std::calloc(picture.w, static_cast<size_t>(bpp))));
        if (!sourceLine) return ERR_BMP_MEM;
    }
    // Without memory for the row map the rows are drawn as if the heights
    // were equal.
    std::unique_ptr<int, FreeBytes> rowMap;
    if (picture.h != target.bitmap.h && picture.h < INT_MAX) {
        rowMap.reset(static_cast<int*>(std::calloc(size_t{picture.h} + 1, sizeof(int))));
        if (rowMap) InitRowMap(rowMap.get(), static_cast<int>(picture.h), h);
    }
    BitmapBoxContext box;
    DeviceContext* dc = BeginBitmapBox(hdc, x, y, 0, 0, &target.bitmap, &box);
    if (!dc) return ERR_BMP_OTHER;
    target.bitmap.h = 1;
    Stretching stretching{dc, &box, &target.bitmap, sourceLine.get(), rowMap.get(), w, h,
                          PictureRows(dc->surface->format, load.palette(), target.bitmap.alphaPixelFormat)};
    const int loaded = load.Run(StretchPaintImageLineCallback, &stretching);
    EndBitmapBox(dc, &target.bitmap, &box);
    return loaded;
}

int PaintImageFromFile(HDC hdc, int x, int y, const char* fileName) {
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot) return ERR_BMP_UNKNOWN_TYPE;
    ReadWriteStream* stream = VURO_RWFromFile(fileName, "rb");
    if (!stream) return ERR_BMP_FILEIO;
    const int result = PaintImageEx(hdc, x, y, stream, dot + 1);
    stream->close(stream);
    return result;
}

int PaintImageFromMem(HDC hdc, int x, int y, const void* mem, int size, const char* ext) {
    ReadWriteStream* stream = VURO_RWFromMem(const_cast<void*>(mem), size);
    if (!stream) return ERR_BMP_MEM;
    const int result = PaintImageEx(hdc, x, y, stream, ext);
    stream->close(stream);
    return result;
}

int StretchPaintImageFromFile(HDC hdc, int x, int y, int w, int h, const char* fileName) {
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot) return ERR_BMP_UNKNOWN_TYPE;
    ReadWriteStream* stream = VURO_RWFromFile(fileName, "rb");
    if (!stream) return ERR_BMP_FILEIO;
    const int result = StretchPaintImageEx(hdc, x, y, w, h, stream, dot + 1);
    stream->close(stream);
    return result;
}

int StretchPaintImageFromMem(HDC hdc, int x, int y, int w, int h, const void* mem, int size,
                             const char* ext) {
    ReadWriteStream* stream = VURO_RWFromMem(const_cast<void*>(mem), size);
    if (!stream) return ERR_BMP_MEM;
    const int result = StretchPaintImageEx(hdc, x, y, w, h, stream, ext);
    stream->close(stream);
    return result;
}
