// The GIF reader: the first image of a GIF87a or GIF89a file, its global or
// local colour map, interlaced or not, the transparent index of a graphic
// control extension, and the LZW decoder of its pixels. Diagnostics are single
// "__gui_load_gif: " lines on the standard error stream. No shared state.
#include <cstdio>
#include <cstring>
#include <memory>

#include "graphics/image_types.h"

namespace {

constexpr int kLzwTableSize = 4096;
constexpr int kLzwStackSize = 8192;
constexpr int kLzwMaxMinCodeSize = 11;  // a larger clear code would pass the tables

constexpr int kTrailer = 0x3B;
constexpr int kExtension = 0x21;
constexpr int kImageSeparator = 0x2C;
constexpr int kGraphicControl = 0xF9;

// Results of the decoder below zero.
constexpr int kLzwError = -1;
constexpr int kLzwEnd = -2;
constexpr int kLzwOverflow = -3;

void GifError(const char* line) { std::fprintf(stderr, "__gui_load_gif: %s", line); }

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The load data of a GIF picture.
struct GifLoad {
    uint16_t screenWidth;
    uint16_t screenHeight;
    uint8_t colourMap[3][256];  // red, green, blue
    int globalEntries;
    int colourResolution;
    int background;
    int aspectRatio;
    int transparent;
    int delay;
    int inputFlag;
    int disposal;
    bool useGlobalMap;
    int localEntries;
    uint32_t width;
    uint32_t height;
    bool interlaced;
};

// A data sub-block: a length byte and that many bytes. The length, or -1
// when it cannot be read whole.
int ReadSubBlock(ReadWriteStream* s, uint8_t* buf, bool* wasEmpty) {
    int len = VURO_RWgetc(s);
    if (len < 0) return -1;
    if (wasEmpty) *wasEmpty = len == 0;
    if (len > 0 && !ReadImageBytes(s, buf, len)) return -1;
    return len;
}

void SkipSubBlocks(ReadWriteStream* s) {
    uint8_t buf[256];
    while (ReadSubBlock(s, buf, nullptr) > 0) {
    }
}

bool ReadColourMap(ReadWriteStream* s, int entries, uint8_t map[3][256]) {
    uint8_t rgb[256 * 3];
    if (!ReadImageBytes(s, rgb, entries * 3)) return false;
    for (int i = 0; i < entries; ++i) {
        map[0][i] = rgb[3 * i];
        map[1][i] = rgb[3 * i + 1];
        map[2][i] = rgb[3 * i + 2];
    }
    return true;
}

// Reads an extension after its 0x21. Every extension's sub-blocks are
// skipped whole, so that bytes inside application data are never taken for
// block markers.
bool ReadExtension(ReadWriteStream* s, GifLoad* load) {
    int label = VURO_RWgetc(s);
    if (label < 0) return false;
    if (label == kGraphicControl) {
        uint8_t buf[256] = {};
        int len = ReadSubBlock(s, buf, nullptr);
        if (len >= 4) {
            load->disposal = (buf[0] >> 2) & 0x7;
            load->inputFlag = (buf[0] >> 1) & 0x1;
            load->delay = Le16(buf + 1);
            if (buf[0] & 0x1) load->transparent = buf[3];
        }
        if (len <= 0) return true;
    }
    SkipSubBlocks(s);
    return true;
}

// Finds the first image descriptor; false (after its line, where there is one)
// when the data end or hold no image.
bool FindImage(ReadWriteStream* s, GifLoad* load) {
    for (;;) {
        int c = VURO_RWgetc(s);
        if (c < 0) {
            GifError("EOF on image data\n");
            return false;
        }
        if (c == kTrailer) {
            GifError("no image \n");
            return false;
        }
        if (c == kImageSeparator) return true;
        if (c == kExtension && !ReadExtension(s, load)) return false;
    }
}

// LZW decoding of one image, with the bit reader over its sub-blocks.
class LzwDecoder {
public:
    explicit LzwDecoder(ReadWriteStream* s) : stream_(s) {}

    void Start(int minCodeSize) {
        minCodeSize_ = minCodeSize;
        clearCode_ = 1 << minCodeSize;
        endCode_ = clearCode_ + 1;
        fresh_ = true;
        Reset();
    }

    // The next pixel, or below zero at the end of the data (kLzwEnd), on a
    // read or table error (kLzwError) or when a chain overflows the stack.
    int NextPixel() {
        if (fresh_) {
            fresh_ = false;
            return FirstOfString();
        }
        if (sp_ > 0) return stack_[--sp_];

        int code = ReadCode();
        if (code < 0) return code;
        if (code == clearCode_) {
            Reset();
            return FirstOfString();
        }
        if (code == endCode_) return End();

        const int incoming = code;
        if (code >= maxCode_) {
            if (!Push(firstCode_)) return kLzwOverflow;
            code = oldCode_;
        }
        while (code >= clearCode_) {
            if (!Push(suffix_[code])) return kLzwOverflow;
            if (prefix_[code] == code) {
                GifError("circular table entry\n");
                return kLzwError;
            }
            code = prefix_[code];
        }
        firstCode_ = suffix_[code];
        if (!Push(firstCode_)) return kLzwOverflow;

        if (maxCode_ < kLzwTableSize) {
            prefix_[maxCode_] = static_cast<uint16_t>(oldCode_);
            suffix_[maxCode_] = static_cast<uint16_t>(firstCode_);
            ++maxCode_;
            if (maxCode_ >= maxCodeSize_ && maxCodeSize_ < kLzwTableSize) {
                maxCodeSize_ *= 2;
                ++codeSize_;
            }
        }
        oldCode_ = incoming;
        return stack_[--sp_];
    }

private:
    void Reset() {
        for (int i = 0; i < kLzwTableSize; ++i) {
            prefix_[i] = 0;
            suffix_[i] = static_cast<uint16_t>(i < clearCode_ ? i : 0);
        }
        codeSize_ = minCodeSize_ + 1;
        maxCodeSize_ = 2 * clearCode_;
        maxCode_ = clearCode_ + 2;
        sp_ = 0;
    }

    // The code that starts the data or follows a clear code is a pixel of its own.
    int FirstOfString() {
        int code;
        do {
            code = ReadCode();
        } while (code == clearCode_);
        if (code < 0) return code;
        if (code == endCode_) return End();
        firstCode_ = oldCode_ = code;
        return code;
    }

    int End() {
        if (!lastBlockEmpty_) SkipSubBlocks(stream_);
        lastBlockEmpty_ = true;
        return kLzwEnd;
    }

    bool Push(int value) {
        if (sp_ >= kLzwStackSize) return false;
        stack_[sp_++] = static_cast<uint16_t>(value);
        return true;
    }

    // A code of codeSize_ bits, lowest bit first, taken across sub-blocks.
    int ReadCode() {
        while (bits_ < codeSize_) {
            if (pos_ < len_) {
                acc_ |= static_cast<uint32_t>(block_[pos_++]) << bits_;
                bits_ += 8;
                continue;
            }
            if (done_) {
                if (bits_ == 0) GifError("bad decode\n");
                return kLzwError;
            }
            int len = ReadSubBlock(stream_, block_, &lastBlockEmpty_);
            if (len <= 0) {
                done_ = true;
                len = 0;
            }
            len_ = len;
            pos_ = 0;
        }
        int code = static_cast<int>(acc_ & ((1u << codeSize_) - 1));
        acc_ >>= codeSize_;
        bits_ -= codeSize_;
        return code;
    }

    ReadWriteStream* stream_;
    int minCodeSize_ = 0;
    int clearCode_ = 0;
    int endCode_ = 0;
    int codeSize_ = 0;
    int maxCodeSize_ = 0;
    int maxCode_ = 0;
    int firstCode_ = 0;
    int oldCode_ = 0;
    bool fresh_ = true;
    int sp_ = 0;
    uint16_t prefix_[kLzwTableSize] = {};
    uint16_t suffix_[kLzwTableSize] = {};
    uint16_t stack_[kLzwStackSize] = {};

    uint8_t block_[256] = {};
    int len_ = 0;
    int pos_ = 0;
    uint32_t acc_ = 0;
    int bits_ = 0;
    bool done_ = false;
    bool lastBlockEmpty_ = false;
};

// Row order of an interlaced image: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1. False once the image is complete.
bool NextRow(const GifLoad& load, uint32_t* y, int* pass) {
    static constexpr uint32_t kStart[4] = {0, 4, 2, 1};
    static constexpr uint32_t kStep[4] = {8, 8, 4, 2};
    if (!load.interlaced) return ++*y < load.height;
    *y += kStep[*pass];
    while (*y >= load.height) {
        if (++*pass > 3) return false;
        *y = kStart[*pass];
    }
    return true;
}

}  // namespace

void* InitGif(ReadWriteStream* s, MyBitmap* bmp, RGBEntry* pal) {
    uint8_t header[6];
    if (!ReadImageBytes(s, header, sizeof(header)) || std::memcmp(header, "GIF", 3) != 0) {
        return nullptr;
    }
    if (std::memcmp(header + 3, "87a", 3) != 0 && std::memcmp(header + 3, "89a", 3) != 0) {
        GifError("GIF version number is not 87a or 89a\n");
        return nullptr;
    }

    auto load = std::make_unique<GifLoad>();
    load->transparent = load->delay = load->inputFlag = -1;

    uint8_t screen[7];
    if (!ReadImageBytes(s, screen, sizeof(screen))) {
        GifError("bad screen descriptor\n");
        return nullptr;
    }
    load->screenWidth = Le16(screen);
    load->screenHeight = Le16(screen + 2);
    load->globalEntries = 2 << (screen[4] & 0x07);
    load->colourResolution = ((screen[4] & 0x70) >> 3) + 1;
    load->background = screen[5];
    load->aspectRatio = screen[6];
    if ((screen[4] & 0x80) && !ReadColourMap(s, load->globalEntries, load->colourMap)) {
        GifError("bad global colormap\n");
        return nullptr;
    }

    if (!FindImage(s, load.get())) return nullptr;

    uint8_t desc[9];
    if (!ReadImageBytes(s, desc, sizeof(desc))) {
        GifError("bad image size\n");
        return nullptr;
    }
    const uint8_t packed = desc[8];
    load->useGlobalMap = !(packed & 0x80);
    load->interlaced = (packed & 0x40) != 0;
    int entries = load->globalEntries;
    if (!load->useGlobalMap) {
        load->localEntries = 1 << ((packed & 0x07) + 1);
        entries = load->localEntries;
        std::memset(load->colourMap, 0, sizeof(load->colourMap));
        if (!ReadColourMap(s, entries, load->colourMap)) {
            GifError("bad local colormap\n");
            return nullptr;
        }
    }
    for (int i = 0; pal && i < entries; ++i) {
        pal[i].r = load->colourMap[0][i];
        pal[i].g = load->colourMap[1][i];
        pal[i].b = load->colourMap[2][i];
    }

    bmp->depth = 8;
    if (!SetImageSize(bmp, Le16(desc + 4), Le16(desc + 6), "__gui_load_gif")) {
        GifError("bad image size\n");
        return nullptr;
    }
    load->width = bmp->w;
    load->height = bmp->h;
    bmp->frames = 1;
    bmp->flags |= MYBMP_ROWS_DOWN;
    if (load->transparent >= 0) {
        bmp->flags |= MYBMP_KEYED;
        bmp->transparent = static_cast<uint32_t>(load->transparent);
    }
    return load.release();
}

int LoadGif(ReadWriteStream* s, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx) {
    const GifLoad& load = *static_cast<GifLoad*>(data);
    const int minCodeSize = VURO_RWgetc(s);
    if (minCodeSize < 0) {
        GifError("EOF on image data\n");
        return ERR_BMP_LOAD;
    }
    if (minCodeSize > kLzwMaxMinCodeSize) {
        GifError("bad code size\n");
        return ERR_BMP_LOAD;
    }
    auto decoder = std::make_unique<LzwDecoder>(s);
    decoder->Start(minCodeSize);

    const bool oneLine = (bmp->flags & MYBMP_LOAD_ONE_LINE) != 0;
    uint32_t x = 0;
    uint32_t y = 0;
    int pass = 0;
    int v;
    while ((v = decoder->NextPixel()) >= 0) {
        uint8_t* row = oneLine ? bmp->bits : bmp->bits + static_cast<uint64_t>(y) * bmp->pitch;
        row[x] = static_cast<uint8_t>(v);
        if (++x < load.width) continue;
        x = 0;
        if (oneLine && cb) cb(ctx, bmp, static_cast<int>(y));
        if (!NextRow(load, &y, &pass)) return 0;
    }
    if (v == kLzwOverflow) {
        GifError("decoder stack overflow\n");
        return ERR_BMP_LOAD;
    }
    return 0;
}

void CleanupGif(void* data) { std::unique_ptr<GifLoad> owned(static_cast<GifLoad*>(data)); }

BOOL CheckGif(ReadWriteStream* s) {
    uint8_t header[6];
    if (!ReadImageBytes(s, header, sizeof(header))) return FALSE;
    return std::memcmp(header, "GIF87a", 6) == 0 || std::memcmp(header, "GIF89a", 6) == 0;
}
