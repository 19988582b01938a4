// The BMP reader: Windows (40-byte and longer information headers) and OS/2
// (12-byte header) bitmaps, uncompressed at 1 to 32 bits, bit fields at 16 and
// 32 bits, and run-length encoded at 8 and 4 bits. Pictures come from removable
// devices, so every size and count is checked against what was read; a bad
// file gives NULL or -9 with one "__gui_load_bmp: " line. No shared state.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "graphics/image_types.h"

namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kWindowsInfoSize = 40;
constexpr uint32_t kOs2InfoSize = 12;

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

// One channel of a bit-field pixel: where it sits and how wide it is.
struct BmpChannel {
    uint32_t mask;
    int shift;
    int bits;
};

// The load data of a BMP picture.
struct BmpLoad {
    uint32_t width;
    uint32_t height;
    bool topDown;
    uint16_t bpp;
    uint32_t compression;
    BmpChannel channel[4];  // red, green, blue, alpha
};

void BmpError(const char* what) { std::fprintf(stderr, "__gui_load_bmp: %s\n", what); }

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

BmpChannel MakeChannel(uint32_t mask) {
    BmpChannel ch{mask, 0, 0};
    if (!mask) return ch;
    while (!((mask >> ch.shift) & 1)) ++ch.shift;
    uint32_t rest = mask >> ch.shift;
    while (ch.bits < 32 && (rest >> ch.bits)) ++ch.bits;
    return ch;
}

// Narrow channels are widened by a left shift, the way 5-5-5 pixels have
// always been read here (0x1F becomes 248); wider ones keep their top 8 bits.
uint8_t Extract(uint32_t v, const BmpChannel& ch) {
    if (!ch.bits) return 0;
    uint32_t x = (v & ch.mask) >> ch.shift;
    return static_cast<uint8_t>(ch.bits >= 8 ? x >> (ch.bits - 8) : x << (8 - ch.bits));
}

// Moves forward n bytes; false when the stream cannot get there.
bool SkipBytes(ReadWriteStream* s, uint64_t n) {
    if (n == 0) return true;
    int32_t pos = s->seek(s, 0, SEEK_CUR);
    if (pos < 0 || n > static_cast<uint64_t>(INT32_MAX - pos)) return false;
    return s->seek(s, static_cast<int32_t>(n), SEEK_CUR) == pos + static_cast<int32_t>(n);
}

// Reads the Windows information header after its size word. The masks of a
// bit-field picture sit at the end of a longer header, or right after a
// 40-byte one; *masksAfter tells the colour table how many bytes they took.
bool ReadWindowsHeader(ReadWriteStream* s, uint32_t infoSize, BmpLoad* load, int64_t* width,
                       int64_t* height, uint32_t* masksAfter) {
    uint8_t h[36];
    if (!ReadImageBytes(s, h, sizeof(h))) return false;
    *width = static_cast<int32_t>(Le32(h + 0));
    *height = static_cast<int32_t>(Le32(h + 4));
    load->bpp = Le16(h + 10);
    load->compression = Le32(h + 12);

    uint64_t extra = infoSize - kWindowsInfoSize;
    *masksAfter = 0;
    if (load->compression != kBiBitfields) return SkipBytes(s, extra);

    uint8_t m[16] = {};  // red, green, blue, and alpha when the header has it
    const int32_t take = extra >= 16 ? 16 : 12;
    if (extra < 12) {
        if (!SkipBytes(s, extra)) return false;
        extra = 0;
        *masksAfter = 12;
    } else {
        extra -= take;
    }
    if (!ReadImageBytes(s, m, take)) return false;
    for (int i = 0; i < 4; ++i) load->channel[i] = MakeChannel(Le32(m + 4 * i));
    return SkipBytes(s, extra);
}

// Reads up to 256 colours into the palette and skips any beyond them.
bool ReadColourTable(ReadWriteStream* s, uint64_t entries, int entrySize, RGBEntry* pal) {
    uint8_t table[256 * 4];
    uint64_t kept = entries < 256 ? entries : 256;
    if (!ReadImageBytes(s, table, static_cast<int32_t>(kept * entrySize))) return false;
    for (uint64_t i = 0; pal && i < kept; ++i) {
        const uint8_t* e = table + i * entrySize;
        pal[i].b = e[0];
        pal[i].g = e[1];
        pal[i].r = e[2];
    }
    return SkipBytes(s, (entries - kept) * entrySize);
}

// --- rows -------------------------------------------------------------------

struct RowSink {
    MyBitmap* bmp;
    CB_ONE_SCANLINE cb;
    void* ctx;
    bool oneLine;

    uint8_t* Row(uint32_t y) const {
        return oneLine ? bmp->bits : bmp->bits + static_cast<uint64_t>(y) * bmp->pitch;
    }
    void Done(uint32_t y) const {
        if (oneLine && cb) cb(ctx, bmp, static_cast<int>(y));
    }
};

// The file's order of rows: bottom row first unless the height was negative.
uint32_t RowOf(const BmpLoad& load, uint32_t i) {
    return load.topDown ? i : load.height - 1 - i;
}

// Rows stored as they are (palette indices, 24- and 32-bit BGR). A last row
// that lacks only its padding is accepted. A row cut short is not handed on;
// in a whole picture what it lacks stays zero, as the loader gave it.
int LoadStoredRows(ReadWriteStream* s, const BmpLoad& load, const RowSink& sink) {
    const uint32_t pitch = sink.bmp->pitch;
    const uint64_t dataBytes = (static_cast<uint64_t>(load.width) * load.bpp + 7) / 8;
    for (uint32_t i = 0; i < load.height; ++i) {
        uint32_t y = RowOf(load, i);
        uint8_t* row = sink.Row(y);
        int32_t got = s->read(s, row, 1, static_cast<int32_t>(pitch));
        if (got < 0 || static_cast<uint64_t>(got) < dataBytes) {
            BmpError("pixel data ends early");
            return ERR_BMP_OTHER;
        }
        std::memset(row + got, 0, pitch - got);
        sink.Done(y);
    }
    return 0;
}

// One row of 16- or 32-bit pixels decoded with the channel masks into blue,
// green, red (and alpha at 32 bits), read a piece at a time so that a wide
// picture needs no buffer of its own.
bool DecodeMaskedRow(ReadWriteStream* s, const BmpLoad& load, uint8_t* row) {
    const uint32_t inBytes = load.bpp / 8;
    const uint32_t outBytes = load.bpp == 32 ? 4 : 3;
    uint64_t remaining = ((static_cast<uint64_t>(load.width) * load.bpp + 31) / 32) * 4;
    uint8_t piece[4096];
    uint32_t x = 0;
    while (remaining > 0) {
        int32_t want = static_cast<int32_t>(remaining < sizeof(piece) ? remaining : sizeof(piece));
        int32_t got = s->read(s, piece, 1, want);
        if (got < 0) got = 0;
        for (int32_t at = 0; at + static_cast<int32_t>(inBytes) <= got && x < load.width;
             at += inBytes, ++x) {
            uint32_t v = inBytes == 2 ? Le16(piece + at) : Le32(piece + at);
            uint8_t* out = row + static_cast<uint64_t>(x) * outBytes;
            out[0] = Extract(v, load.channel[2]);
            out[1] = Extract(v, load.channel[1]);
            out[2] = Extract(v, load.channel[0]);
            if (outBytes == 4) out[3] = Extract(v, load.channel[3]);
        }
        remaining -= got;
        if (got < want) break;
    }
    return x == load.width;
}

int LoadMaskedRows(ReadWriteStream* s, const BmpLoad& load, const RowSink& sink) {
    for (uint32_t i = 0; i < load.height; ++i) {
        uint32_t y = RowOf(load, i);
        if (!DecodeMaskedRow(s, load, sink.Row(y))) {
            BmpError("pixel data ends early");
            return ERR_BMP_OTHER;
        }
        sink.Done(y);
    }
    return 0;
}

// --- run-length encoding ----------------------------------------------------

// The row being decoded, and how much of it the codes have written: a reused
// one-line buffer is cleared only that far before the next row.
struct RleRow {
    uint8_t* bits;
    uint64_t touched;

    void Put(uint32_t p, uint8_t v, bool rle4) {
        const uint64_t at = rle4 ? p / 2 : p;
        if (!rle4) {
            bits[at] = v;
        } else if (p % 2 == 0) {
            bits[at] = static_cast<uint8_t>((bits[at] & 0x0F) | (v << 4));
        } else {
            bits[at] = static_cast<uint8_t>((bits[at] & 0xF0) | (v & 0x0F));
        }
        if (at + 1 > touched) touched = at + 1;
    }
};

// Decodes the RLE8 or RLE4 stream of the whole picture, bottom row first.
// Pixels the codes never reach (deltas, early ends of line) are index 0: the
// loader's buffers start zeroed. What a run, literal or delta puts past the
// end of its row is dropped and the row goes on to its end-of-line code:
// common tools pad every row of an 8-bit picture whose width is not a
// multiple of 4 up to that multiple, and other decoders show such files.
// Nothing is written outside the row. A delta past the top row is a corrupt
// stream: the result is -9.
int DecodeRle(ReadWriteStream* s, const BmpLoad& load, const RowSink& sink, bool rle4) {
    const uint32_t w = load.width;
    uint32_t y = load.height - 1;
    uint32_t p = 0;
    RleRow row{sink.Row(y), 0};

    auto nextRow = [&]() -> bool {
        sink.Done(y);
        if (y == 0) return false;
        --y;
        if (sink.oneLine) std::memset(row.bits, 0, row.touched);
        row = RleRow{sink.Row(y), 0};
        return true;
    };

    for (;;) {
        uint8_t code[2];
        if (!ReadImageBytes(s, code, 2)) {
            BmpError("RLE data ends early");
            return ERR_BMP_OTHER;
        }
        const uint32_t n = code[0];
        const uint32_t c = code[1];
        if (n > 0) {
            for (uint32_t i = 0; i < n && p + i < w; ++i) {
                uint8_t v = rle4 ? static_cast<uint8_t>(i % 2 == 0 ? c >> 4 : c & 0x0F)
                                 : static_cast<uint8_t>(c);
                row.Put(p + i, v, rle4);
            }
            p = std::min(p + n, w);
        } else if (c == 0) {  // end of line
            if (!nextRow()) return 0;
            p = 0;
        } else if (c == 1) {  // end of bitmap
            sink.Done(y);
            return 0;
        } else if (c == 2) {  // delta: right dx, up dy rows of the picture
            uint8_t d[2];
            if (!ReadImageBytes(s, d, 2)) {
                BmpError("RLE data ends early");
                return ERR_BMP_OTHER;
            }
            p = std::min(p + d[0], w);
            bool inside = true;
            for (uint32_t k = 0; k < d[1] && inside; ++k) inside = nextRow();
            if (!inside) break;
        } else {  // c literal pixels, padded to 16 bits
            uint8_t literal[256];
            const int32_t bytes = rle4 ? static_cast<int32_t>((c + 3) / 4 * 2)
                                       : static_cast<int32_t>(c + (c & 1));
            if (!ReadImageBytes(s, literal, bytes)) {
                BmpError("RLE data ends early");
                return ERR_BMP_OTHER;
            }
            for (uint32_t i = 0; i < c && p + i < w; ++i) {
                uint8_t v = rle4 ? static_cast<uint8_t>(i % 2 == 0 ? literal[i / 2] >> 4
                                                                   : literal[i / 2] & 0x0F)
                                 : literal[i];
                row.Put(p + i, v, rle4);
            }
            p = std::min(p + c, w);
        }
    }
    BmpError("corrupt RLE data");
    return ERR_BMP_OTHER;
}

// The bytes from the current position to the end; -1 when the stream cannot
// tell.
int64_t BytesLeft(ReadWriteStream* s) {
    const int32_t here = s->seek(s, 0, SEEK_CUR);
    if (here < 0) return -1;
    const int32_t end = s->seek(s, 0, SEEK_END);
    s->seek(s, here, SEEK_SET);
    return end < here ? -1 : int64_t{end} - here;
}

// Uncompressed rows tell how many bytes the pixels take: every row with its
// padding but the last, which may lack only its padding (as LoadStoredRows
// and LoadMaskedRows accept). A file shorter than that is refused before a
// buffer is allocated for it.
bool PixelDataPresent(ReadWriteStream* s, const BmpLoad& load) {
    if (load.compression != kBiRgb && load.compression != kBiBitfields) return true;
    const uint64_t bits = uint64_t{load.width} * load.bpp;
    const uint64_t stride = (bits + 31) / 32 * 4;
    const uint64_t need = stride * (load.height - 1) + (bits + 7) / 8;
    const int64_t left = BytesLeft(s);
    return left < 0 || static_cast<uint64_t>(left) >= need;
}

bool CompressionFits(const BmpLoad& load) {
    switch (load.compression) {
    case kBiRgb: return true;
    case kBiRle8: return load.bpp == 8 && !load.topDown;
    case kBiRle4: return load.bpp == 4 && !load.topDown;
    case kBiBitfields: return load.bpp == 16 || load.bpp == 32;
    default: return false;
    }
}

}  // namespace

void* InitBmp(ReadWriteStream* s, MyBitmap* bmp, RGBEntry* pal) {
    uint8_t fh[kFileHeaderSize + 4];
    if (!ReadImageBytes(s, fh, sizeof(fh)) || Le16(fh) != kBmpSignature) {
        BmpError("not a BMP file");
        return nullptr;
    }
    const uint32_t dataOffset = Le32(fh + 10);
    const uint32_t infoSize = Le32(fh + 14);

    auto load = std::make_unique<BmpLoad>();
    load->channel[0] = MakeChannel(0x7C00);
    load->channel[1] = MakeChannel(0x03E0);
    load->channel[2] = MakeChannel(0x001F);
    load->channel[3] = MakeChannel(0);

    int64_t width = 0;
    int64_t height = 0;
    uint32_t masksAfter = 0;
    int entrySize = 4;
    if (infoSize >= kWindowsInfoSize) {
        if (!ReadWindowsHeader(s, infoSize, load.get(), &width, &height, &masksAfter)) {
            BmpError("bad information header");
            return nullptr;
        }
    } else if (infoSize == kOs2InfoSize) {
        uint8_t h[8];
        if (!ReadImageBytes(s, h, sizeof(h))) {
            BmpError("bad information header");
            return nullptr;
        }
        width = Le16(h + 0);
        height = Le16(h + 2);
        load->bpp = Le16(h + 6);
        load->compression = kBiRgb;
        entrySize = 3;
    } else {
        BmpError("unknown information header");
        return nullptr;
    }

    // Files stored top row first give a negative height.
    load->topDown = height < 0;
    if (height < 0) height = -height;
    // The depths whose rows the format lays out; rows of any other depth
    // would be read with the wrong stride and come out shifted or blank.
    if (load->bpp != 1 && load->bpp != 4 && load->bpp != 8 && load->bpp != 16 &&
        load->bpp != 24 && load->bpp != 32) {
        BmpError("bad bits per pixel");
        return nullptr;
    }
    bmp->depth = static_cast<uint8_t>(load->bpp == 16 ? 24 : load->bpp);
    if (!SetImageSize(bmp, width, height, "__gui_load_bmp")) {
        BmpError("bad image size");
        return nullptr;
    }
    load->width = bmp->w;
    load->height = bmp->h;

    const uint64_t headersEnd = uint64_t{kFileHeaderSize} + infoSize + masksAfter;
    if (dataOffset < headersEnd ||
        !ReadColourTable(s, (dataOffset - headersEnd) / entrySize, entrySize, pal)) {
        BmpError("bad colour table");
        return nullptr;
    }
    if (!PixelDataPresent(s, *load)) {
        BmpError("file shorter than its pixel data");
        return nullptr;
    }

    bmp->flags |= MYBMP_ORDER_BGR | MYBMP_ROWS_DOWN;
    bmp->frames = 1;
    return load.release();
}

int LoadBmp(ReadWriteStream* s, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx) {
    const BmpLoad& load = *static_cast<BmpLoad*>(data);
    if (!CompressionFits(load)) {
        BmpError("unsupported compression");
        return ERR_BMP_OTHER;
    }
    const RowSink sink{bmp, cb, ctx, (bmp->flags & MYBMP_LOAD_ONE_LINE) != 0};
    switch (load.compression) {
    case kBiRle8: return DecodeRle(s, load, sink, false);
    case kBiRle4: return DecodeRle(s, load, sink, true);
    default: break;
    }
    bmp->flags |= load.bpp == 32 ? MYBMP_4_BYTES : MYBMP_3_BYTES;
    if (load.bpp == 16 || load.compression == kBiBitfields) return LoadMaskedRows(s, load, sink);
    return LoadStoredRows(s, load, sink);
}

void CleanupBmp(void* data) { std::unique_ptr<BmpLoad> owned(static_cast<BmpLoad*>(data)); }

BOOL CheckBmp(ReadWriteStream* s) {
    uint8_t sig[2];
    return ReadImageBytes(s, sig, 2) && Le16(sig) == kBmpSignature;
}
