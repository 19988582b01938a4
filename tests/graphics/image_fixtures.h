// Picture fixtures written by the tests themselves: a small BMP writer, a GIF
// builder with an LZW encoder and a bit packer for hand-made code streams, a
// JPEG compressor over libjpeg, and helpers that load a picture from memory
// whole or line by line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "graphics/image_types.h"
#include "graphics.h"

namespace fixtures {

// Appends the low 16 bits, low byte first, whatever the byte order of the machine; higher bits are
// dropped. 0x1234 becomes the bytes 34 12.
inline void PutLE16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Builds on PutLE16, low half first, so 0x12345678 is stored as 78 56 34 12. Negative values are
// cast by the callers and keep their two's complement bits.
inline void PutLE32(std::string& out, uint32_t v) {
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

// Each int is cut to its low byte. It takes ints so that values above 127, such as 0xF9, can be
// listed without a cast.
inline std::string Bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// ---------------------------------------------------------------------------
// BMP
// ---------------------------------------------------------------------------

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;  // negative: rows stored top first
    uint16_t bpp = 24;
    // Copied into the header and not acted on: `pixels` must already be encoded to match. The
    // 12-byte header has no such field, so there the value is ignored.
    uint32_t compression = 0;
    uint32_t infoSize = 40;             // 12 writes an OS/2 header
    std::vector<RGBEntry> palette;      // written as the colour table
    std::vector<uint32_t> masks;        // written after a 40-byte header, or inside a longer one
    std::string pixels;                 // the pixel data as stored
    int64_t dataOffset = -1;            // -1: right after the colour table
};

// Works out the data offset before writing anything, because the file header comes first and
// carries it. Then the info header, masks, colour table and pixels follow in that order. Nothing
// checks that the fields agree with each other, so a test can describe a picture whose header and
// data differ.
inline std::string WriteBmp(const BmpLayout& layout) {
    const bool os2 = layout.infoSize == 12;
    // A colour table entry is blue, green, red, with a fourth zero byte except under the 12-byte
    // header. This size must match what the palette loop below writes, or the computed offset
    // misses the pixels.
    const uint32_t entrySize = os2 ? 3 : 4;
    // Masks take extra room in the file just for the 40-byte header; a longer header holds them
    // within its own size. Three masks after a 40-byte header give an offset of 14 + 40 + 12 = 66.
    const uint32_t masksAfter = (!os2 && layout.infoSize == 40) ? 4 * layout.masks.size() : 0;
    const uint32_t offset = layout.dataOffset >= 0
                                ? static_cast<uint32_t>(layout.dataOffset)
                                : 14 + layout.infoSize + masksAfter +
                                      entrySize * static_cast<uint32_t>(layout.palette.size());
    std::string out = "BM";
    PutLE32(out, offset + static_cast<uint32_t>(layout.pixels.size()));
    PutLE32(out, 0);
    PutLE32(out, offset);
    PutLE32(out, layout.infoSize);
    if (os2) {
        // The 12-byte header has 16-bit dimensions, so larger values lose their high bits here.
        PutLE16(out, static_cast<uint32_t>(layout.width));
        PutLE16(out, static_cast<uint32_t>(layout.height));
        PutLE16(out, 1);
        PutLE16(out, layout.bpp);
    } else {
        // The cast keeps the bits of a negative height, so -2 is stored as 0xFFFFFFFE and reads
        // back as -2 from a signed field.
        PutLE32(out, static_cast<uint32_t>(layout.width));
        PutLE32(out, static_cast<uint32_t>(layout.height));
        PutLE16(out, 1);
        PutLE16(out, layout.bpp);
        PutLE32(out, layout.compression);
        PutLE32(out, static_cast<uint32_t>(layout.pixels.size()));
        PutLE32(out, 2835);
        PutLE32(out, 2835);
        PutLE32(out, static_cast<uint32_t>(layout.palette.size()));
        PutLE32(out, 0);
        std::string rest;
        if (layout.infoSize > 40) {
            for (uint32_t m : layout.masks) PutLE32(rest, m);
            // Brings the part beyond the first 40 bytes to exactly the announced size: zeros fill
            // what the masks leave, and masks that do not fit are cut. With an infoSize of 52
            // there is room for 12 bytes, which is three masks.
            rest.resize(layout.infoSize - 40, '\0');
        }
        out += rest;
        if (layout.infoSize == 40) {
            for (uint32_t m : layout.masks) PutLE32(out, m);
        }
    }
    for (const RGBEntry& e : layout.palette) {
        out.push_back(static_cast<char>(e.b));
        out.push_back(static_cast<char>(e.g));
        out.push_back(static_cast<char>(e.r));
        if (!os2) out.push_back('\0');
    }
    // Fills the gap up to an offset set further on than the tables end. An offset set before that
    // point stays in the header as given, while the pixels still go after the tables.
    if (out.size() < offset) out.resize(offset, '\0');
    out += layout.pixels;
    return out;
}

// Stores rows given top first as a bottom-up BMP does, each padded to 4 bytes.
inline std::string StoreRows(const std::vector<std::string>& topFirst) {
    std::string out;
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        std::string row = *it;
        // Rounds the length up to a multiple of 4: a row of 3 bytes becomes 4, one of 5 becomes 8,
        // and one of 4 stays as it is.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        out += row;
    }
    return out;
}

// Not a plain grey ramp: the first value of an entry rises from 0 to 255, the second falls against
// it and the third is the index. For n = 16, entry 3 is 51, 204, 3. Up to 256 entries all differ,
// and mixed-up channels show. A palette of one entry gets 0 as its first value, which avoids
// dividing by zero.
inline std::vector<RGBEntry> GreyPalette(int n) {
    std::vector<RGBEntry> pal(n);
    for (int i = 0; i < n; ++i) {
        uint8_t v = static_cast<uint8_t>(n > 1 ? i * 255 / (n - 1) : 0);
        pal[i] = RGBEntry{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i), 0};
    }
    return pal;
}

// ---------------------------------------------------------------------------
// GIF
// ---------------------------------------------------------------------------

// Packs codes of the given widths lowest bit first, as GIF image data does.
inline std::string PackCodes(const std::vector<std::pair<int, int>>& codes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        // A code must fit its width, as it is not masked and extra bits would spill into the next
        // code. The codes 4, 1, 6 at 3 bits each gather to 0x18C: the loop writes 0x8C, and the
        // bit left over goes out below as 0x01.
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) out.push_back(static_cast<char>(acc & 0xFF));
    return out;
}

// Splits data into sub-blocks of at most `blockSize` bytes and ends them.
inline std::string SubBlocks(const std::string& data, size_t blockSize = 255) {
    std::string out;
    for (size_t at = 0; at < data.size(); at += blockSize) {
        size_t n = std::min(blockSize, data.size() - at);
        out.push_back(static_cast<char>(n));
        out += data.substr(at, n);
    }
    out.push_back('\0');
    return out;
}

// A standard LZW encoder whose code widths follow the decoder's table growth;
// it starts the table over when it is full.
inline std::vector<std::pair<int, int>> LzwEncode(const std::vector<uint8_t>& pixels,
                                                  int minCodeSize) {
    const int clear = 1 << minCodeSize;
    std::vector<std::pair<int, int>> codes;
    std::map<std::pair<int, int>, int> dict;
    // Codes below `clear` stand for single pixels, `clear` restarts the table and clear + 1 ends
    // the data, so new strings start at clear + 2. Every pixel must therefore be below `clear`.
    int next = clear + 2;
    int width = minCodeSize + 1;
    // The decoder's table is counted apart from `next`, because a decoder adds an entry one code
    // later than the encoder does. Taking the width from `next` would widen the codes too early.
    int decoderMax = clear + 2;
    int decoderSize = 2 * clear;
    bool first = true;
    // Returns both the encoder's and the decoder's state to the start. The clear code has to be
    // added before this call, since it is still read at the old width.
    auto restart = [&]() {
        dict.clear();
        next = clear + 2;
        width = minCodeSize + 1;
        decoderMax = clear + 2;
        decoderSize = 2 * clear;
        first = true;
    };
    auto emit = [&](int code) {
        codes.emplace_back(code, width);
        // The first code after a clear adds no decoder entry, having no code before it. With
        // minCodeSize 2 the count starts at 6 and reaches 8 at the third code, so the fourth is
        // the first to take 4 bits. Growth stops at 12 bits, when decoderSize is 4096.
        if (!first && decoderMax < 4096) {
            ++decoderMax;
            if (decoderMax >= decoderSize && decoderSize < 4096) {
                decoderSize *= 2;
                ++width;
            }
        }
        first = false;
    };
    codes.emplace_back(clear, width);
    if (pixels.empty()) {
        codes.emplace_back(clear + 1, width);
        return codes;
    }
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        int c = pixels[i];
        auto found = dict.find({prefix, c});
        if (found != dict.end()) {
            prefix = found->second;
            continue;
        }
        // The longest known string ends before `c`: its code goes out, the string extended by `c`
        // gets the next free code, and matching goes on from `c` alone.
        emit(prefix);
        if (next < 4096) {
            dict[{prefix, c}] = next++;
        } else {
            codes.emplace_back(clear, width);
            restart();
        }
        prefix = c;
    }
    // The last string is still pending when the pixels run out. Emitting it may widen the codes,
    // and the end code after it takes that new width.
    emit(prefix);
    codes.emplace_back(clear + 1, width);
    return codes;
}

struct GifLayout {
    std::string version = "89a";
    uint16_t width = 1;
    uint16_t height = 1;
    std::vector<RGBEntry> globalMap;    // size a power of two, 2..256; empty: none
    std::vector<RGBEntry> localMap;     // likewise
    // Sets the flag in the image descriptor and nothing more; the rows in `pixels` are not
    // reordered.
    bool interlaced = false;
    int transparent = -1;               // a graphic control extension when >= 0
    std::string beforeImage;            // extensions or other blocks, as bytes
    // Written before the image data and also used to encode `pixels`. Hand-made `imageData` has to
    // be packed for the same value if it is to decode.
    int minCodeSize = 8;
    std::string imageData;              // sub-blocks; empty: encoded from `pixels`
    std::vector<uint8_t> pixels;        // in stream order (interlace passes as stored)
};

// The GIF size field n stands for 2 << n entries: 2 gives 0, 16 gives 3 and 256 gives 7. Other
// counts round up, but ColourMapBytes adds no padding, hence the rule that map sizes are powers of
// two.
inline int MapSizeBits(size_t entries) {
    int bits = 0;
    while ((2u << bits) < entries) ++bits;
    return bits;
}

inline std::string ColourMapBytes(const std::vector<RGBEntry>& map) {
    std::string out;
    for (const RGBEntry& e : map) {
        out.push_back(static_cast<char>(e.r));
        out.push_back(static_cast<char>(e.g));
        out.push_back(static_cast<char>(e.b));
    }
    return out;
}

inline std::string GraphicControl(int flags, int delay, int transparent) {
    std::string out = Bytes({0x21, 0xF9, 4, flags});
    PutLE16(out, static_cast<uint32_t>(delay));
    out.push_back(static_cast<char>(transparent));
    out.push_back('\0');
    return out;
}

inline std::string WriteGif(const GifLayout& layout) {
    std::string out = "GIF" + layout.version;
    PutLE16(out, layout.width);
    PutLE16(out, layout.height);
    int packed = 0;
    // Top bit for a map being present, three bits of colour resolution, then the size field: a map
    // of 256 entries gives 0xF7. Without a map the byte stays 0.
    if (!layout.globalMap.empty()) packed = 0x80 | 0x70 | MapSizeBits(layout.globalMap.size());
    out.push_back(static_cast<char>(packed));
    out.push_back('\0');
    out.push_back('\0');
    out += ColourMapBytes(layout.globalMap);
    if (layout.transparent >= 0) out += GraphicControl(0x01, 10, layout.transparent);
    // These bytes land between the graphic control extension, if there is one, and the image
    // descriptor.
    out += layout.beforeImage;
    out.push_back(0x2C);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, layout.width);
    PutLE16(out, layout.height);
    int desc = layout.interlaced ? 0x40 : 0;
    if (!layout.localMap.empty()) desc |= 0x80 | MapSizeBits(layout.localMap.size());
    out.push_back(static_cast<char>(desc));
    out += ColourMapBytes(layout.localMap);
    out.push_back(static_cast<char>(layout.minCodeSize));
    // Given `imageData` goes in unchanged, so it must bring its own length bytes and closing zero
    // block.
    out += layout.imageData.empty()
               ? SubBlocks(PackCodes(LzwEncode(layout.pixels, layout.minCodeSize)))
               : layout.imageData;
    out.push_back(0x3B);
    return out;
}

// ---------------------------------------------------------------------------
// JPEG
// ---------------------------------------------------------------------------

struct JpegLayout {
    int width = 16;
    int height = 16;
    int components = 3;  // 1 grey, 3 RGB
    int quality = 95;
    bool progressive = false;
    bool fullChroma = true;  // no chroma subsampling
};

// Compresses rows of `components` bytes a pixel with libjpeg.
inline std::string CompressJpeg(const JpegLayout& layout, const std::vector<uint8_t>& samples) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The standard error handler ends the process on a fatal error, so bad parameters stop the
    // test program rather than return here.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate and grow the memory itself. The caller
    // owns the result, which is why it is copied into a string and then freed by hand.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(layout.width);
    cinfo.image_height = static_cast<JDIMENSION>(layout.height);
    cinfo.input_components = layout.components;
    cinfo.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the colour space and component count set above, and they overwrite
    // quality, sampling and scan settings, so those have to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, layout.quality, TRUE);
    if (layout.fullChroma) {
        // The defaults give the luma of an RGB picture factors of 2 x 2, which halves the chroma
        // both ways. Equal factors of 1 keep every component at full size.
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
    }
    if (layout.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(layout.width) * layout.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // `samples` must hold height times stride bytes with no row padding. The cast is there
        // because libjpeg's row type is not const, though compression just reads it.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Four flat quadrants, each a whole number of 8 x 8 blocks: red, green, blue, white.
// A picture with detail in every 8 x 8 block, so that decoders' rounding
// shows wherever two paths differ.
inline std::vector<uint8_t> Textured(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // The sums wrap at 256. At x = 10, y = 3 the pixel is 90 + 30, 39 + 45 and 78, that is
            // 120, 84, 78.
            p[0] = static_cast<uint8_t>(x * 9 + ((x * y) & 31));
            p[1] = static_cast<uint8_t>(y * 13 + ((x ^ y) & 15) * 5);
            p[2] = static_cast<uint8_t>((x + y) * 6);
        }
    }
    return rgb;
}

inline std::vector<uint8_t> Quadrants(int w, int h) {
    static constexpr uint8_t kColours[4][3] = {
        {220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {250, 250, 250}};
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bit 1 picks the lower half and bit 0 the right half. The edges meet 8 x 8 block
            // borders when w / 2 and h / 2 are multiples of 8; with an odd size the right or lower
            // part is one pixel larger.
            int q = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
            std::memcpy(&rgb[(static_cast<size_t>(y) * w + x) * 3], kColours[q], 3);
        }
    }
    return rgb;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// A whole-picture load from memory; frees the pixels with the object.
struct Loaded {
    int result = 0;
    MyBitmap bmp{};
    RGBEntry pal[256]{};

    Loaded() = default;
    // A copy would share `bits`, and both destructors would then unload the same pixels.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() { UnloadMyBitmap(&bmp); }

    const uint8_t* Row(uint32_t y) const { return bmp.bits + static_cast<size_t>(y) * bmp.pitch; }
};

inline void LoadFromMem(Loaded* out, const std::string& data, const char* ext) {
    out->result = LoadMyBitmapFromMem(&out->bmp, out->pal, data.data(),
                                      static_cast<int>(data.size()), ext);
}

// A line-by-line load from memory: the rows in the order the callback saw them.
struct LineLoad {
    bool started = false;
    int result = 0;
    MyBitmap bmp{};
    RGBEntry pal[256]{};
    // Keeps every callback, repeats included, while `rows` keeps the last bytes delivered for each
    // line number.
    std::vector<int> order;
    std::map<int, std::string> rows;
};

// flags: the load flags of InitMyBitmapSLEx.
inline void LoadLines(LineLoad* out, const std::string& data, const char* ext,
                      uint32_t flags = 0) {
    ReadWriteStream stream;
    VURO_InitMemRW(&stream, const_cast<char*>(data.data()), static_cast<int>(data.size()));
    ImageLoadHandle* handle = flags ? InitMyBitmapSLEx(&stream, ext, &out->bmp, out->pal, flags)
                                    : InitMyBitmapSL(&stream, ext, &out->bmp, out->pal);
    // When no handle comes back, `result` keeps its initial value, so `started` tells a refused
    // picture from one whose loading failed later.
    out->started = handle != nullptr;
    if (!handle) return;
    out->result = LoadMyBitmapSL(
        &stream, handle, &out->bmp,
        [](void* ctx, MyBitmap* bmp, int y) {
            // The lambda captures nothing, so that it can be passed as a plain callback; the
            // LineLoad arrives through `ctx`. Each line is copied, all `pitch` bytes of it, so
            // `rows` does not depend on the bitmap after the cleanup.
            auto* self = static_cast<LineLoad*>(ctx);
            self->order.push_back(y);
            self->rows[y] = std::string(reinterpret_cast<const char*>(bmp->bits), bmp->pitch);
        },
        out);
    CleanupMyBitmapSL(&out->bmp, handle);
}

// `n` lets a comparison leave out the padding at the end of a row; it should not exceed the pitch,
// or the bytes run into the next row.
inline std::string RowBytes(const MyBitmap& bmp, uint32_t y, size_t n) {
    return std::string(reinterpret_cast<const char*>(bmp.bits) + static_cast<size_t>(y) * bmp.pitch,
                       n);
}

}  // namespace fixtures
