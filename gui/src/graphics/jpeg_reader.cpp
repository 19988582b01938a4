// The JPEG reader: decodes JFIF and Exif data through libjpeg into 24-bit
// red-green-blue rows (palette indices on screens of 8 bits or fewer; 32-bit
// blue-green-red-255 rows for a line-by-line caller that prefers them), reading
// the compressed data from a read/write stream through a data source of its
// own. The library's fatal errors return here instead of ending the process:
// a corrupt picture gives NULL or -7 with the library's message. No shared state.
//
// The functions that call into the library after a setjmp hold only plain
// values in their frames, so the library's longjmp skips no destructor.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "graphics/image_types.h"

namespace {

constexpr size_t kSourceBufferSize = 65536;

// The largest working memory the library may take for a whole-image buffer
// (progressive and multi-scan pictures), so that a small hostile file that
// claims a huge picture fails instead of exhausting memory.
constexpr long kJpegWorkMemory = 128L * 1024 * 1024;

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

struct JpegSource {
    jpeg_source_mgr pub;
    ReadWriteStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
    bool atEnd;  // the buffer holds the end-of-image marker put in at the end
};

// The load data: the library's decompression record and its error manager.
struct JpegLoad {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};

    JpegLoad() = default;
    JpegLoad(const JpegLoad&) = delete;
    JpegLoad& operator=(const JpegLoad&) = delete;
    // Destroying a record the library never created does nothing.
    ~JpegLoad() { jpeg_destroy_decompress(&cinfo); }
};

void ReturnFromFatalError(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

JpegSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<JpegSource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) {
    SourceOf(cinfo)->startOfFile = TRUE;
    SourceOf(cinfo)->atEnd = false;
}

// An early end of the data is not fatal: the library gets an end-of-image
// marker and finishes the picture as best it can, after its warning.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegSource* src = SourceOf(cinfo);
    int32_t n = src->stream->read(src->stream, src->buffer, 1,
                                  static_cast<int32_t>(kSourceBufferSize));
    if (n <= 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
        src->atEnd = true;
    } else {
        src->atEnd = false;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(n);
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    JpegSource* src = SourceOf(cinfo);
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
        if (src->atEnd && count > 2) {
            // Past the end every fill gives the same two bytes and a warning:
            // land where two bytes a round would, without tens of thousands
            // of rounds for a marker length that runs off the data.
            const long rounds = (count - 1) / 2;
            cinfo->err->num_warnings += rounds;
            count -= 2 * rounds;
        }
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void SetStreamSource(j_decompress_ptr cinfo, ReadWriteStream* stream) {
    if (!cinfo->src) {
        auto* src = static_cast<JpegSource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
        cinfo->src = &src->pub;
    }
    JpegSource* src = SourceOf(cinfo);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->stream = stream;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}

// On palettized screens the library maps the picture onto the screen palette.
void UseScreenPalette(j_decompress_ptr cinfo, int depth, const RGBEntry* pal) {
    const int colours = 1 << depth;
    JSAMPARRAY map = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                 JPOOL_IMAGE, colours, 3);
    for (int i = 0; i < colours; ++i) {
        map[0][i] = pal[i].r;
        map[1][i] = pal[i].g;
        map[2][i] = pal[i].b;
    }
    cinfo->quantize_colors = TRUE;
    cinfo->colormap = map;
    cinfo->actual_number_of_colors = colours;
}

// Colour pictures decode to red, green, blue; for a line-by-line caller that
// prefers four bytes a pixel, and where the library has its extended colour
// spaces, straight to blue, green, red, 255, which is the host frame's
// layout. Palettized screens quantise three-byte colour as before.
bool DecodesFourBytes(j_decompress_ptr cinfo, const MyBitmap* bmp) {
#ifdef JCS_EXTENSIONS
    const bool colour = cinfo->jpeg_color_space == JCS_YCbCr || cinfo->jpeg_color_space == JCS_RGB ||
                        cinfo->jpeg_color_space == JCS_GRAYSCALE;
    return colour && !cinfo->quantize_colors && (bmp->flags & MYBMP_PREFER_4_BYTES) &&
           (bmp->flags & MYBMP_LOAD_ONE_LINE);
#else
    return false;
#endif
}

// Creates the decompressor, reads the header and starts the decompression.
bool StartDecompress(JpegLoad* load, ReadWriteStream* stream, MyBitmap* bmp, const RGBEntry* pal) {
    j_decompress_ptr cinfo = &load->cinfo;
    cinfo->err = jpeg_std_error(&load->err.pub);
    load->err.pub.error_exit = ReturnFromFatalError;
    if (setjmp(load->err.jump)) return false;

    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kJpegWorkMemory;
    SetStreamSource(cinfo, stream);
    jpeg_read_header(cinfo, TRUE);

    cinfo->out_color_space = JCS_RGB;
    cinfo->quantize_colors = FALSE;
    if (bmp->depth >= 1 && bmp->depth <= 8 && pal) UseScreenPalette(cinfo, bmp->depth, pal);
    const bool fourBytes = DecodesFourBytes(cinfo, bmp);
#ifdef JCS_EXTENSIONS
    if (fourBytes) cinfo->out_color_space = JCS_EXT_BGRA;
#endif
    jpeg_calc_output_dimensions(cinfo);

    const int components = cinfo->output_components;
    bmp->flags |= (fourBytes ? MYBMP_ORDER_BGR : MYBMP_ORDER_RGB) | MYBMP_ROWS_DOWN;
    if (components == 3) bmp->flags |= MYBMP_3_BYTES;
    if (components == 4) bmp->flags |= MYBMP_4_BYTES;
    bmp->depth = static_cast<uint8_t>(8 * components);
    bmp->frames = 1;
    if (components < 1 || components > 4 ||
        !SetImageSize(bmp, cinfo->output_width, cinfo->output_height, "__gui_load_jpeg")) {
        std::fprintf(stderr, "__gui_load_jpeg: bad image size\n");
        return false;
    }
    jpeg_start_decompress(cinfo);
    return true;
}

// The library writes a row that starts on a 16-byte boundary with stores
// that bypass the cache. A row handed to the line callback is read at once,
// so it is decoded into a row of the reader's own that starts 4 bytes past a
// boundary, which the library writes through the cache; the callback sees it
// as the picture's bits. Freed with the decompression.
uint8_t* RowOffTheGrid(j_decompress_ptr cinfo, uint32_t pitch) {
    auto* block = static_cast<uint8_t*>((*cinfo->mem->alloc_large)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, size_t{pitch} + 32));
    // Zeroed like the caller's row: the padding past the pixels is read too.
    std::memset(block, 0, size_t{pitch} + 32);
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    return block + (((at + 15) & ~uintptr_t{15}) - at) + 4;
}

bool ReadRows(JpegLoad* load, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx) {
    j_decompress_ptr cinfo = &load->cinfo;
    uint8_t* const bits = bmp->bits;
    if (setjmp(load->err.jump)) {
        bmp->bits = bits;
        return false;
    }
    const bool oneLine = (bmp->flags & MYBMP_LOAD_ONE_LINE) != 0;
    if (oneLine) bmp->bits = RowOffTheGrid(cinfo, bmp->pitch);
    bool whole = true;
    while (whole && cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        JSAMPROW row = oneLine ? bmp->bits : bmp->bits + static_cast<uint64_t>(y) * bmp->pitch;
        whole = jpeg_read_scanlines(cinfo, &row, 1) == 1;
        if (whole && oneLine && cb) cb(ctx, bmp, static_cast<int>(y));
    }
    bmp->bits = bits;
    return whole;
}

// The library insists on every row being read before it finishes; a picture
// that was not read through is only destroyed.
void FinishDecompress(JpegLoad* load) {
    j_decompress_ptr cinfo = &load->cinfo;
    if (cinfo->output_height == 0 ||
        cinfo->output_scanline < cinfo->output_height) {
        return;
    }
    if (setjmp(load->err.jump)) return;
    jpeg_finish_decompress(cinfo);
}

// The signature: a start-of-image marker, then either a quantisation table at
// once or a segment named "JFIF" or "Exif".
bool CheckSignature(ReadWriteStream* s) {
    uint8_t head[10];
    if (!ReadImageBytes(s, head, sizeof(head))) return false;
    if (head[0] != 0xFF || head[1] != 0xD8) return false;
    if (head[2] == 0xFF && head[3] == 0xDB) return true;
    return std::memcmp(head + 6, "JFIF", 4) == 0 || std::memcmp(head + 6, "Exif", 4) == 0;
}

}  // namespace

void* InitJpeg(ReadWriteStream* s, MyBitmap* bmp, RGBEntry* pal) {
    if (!CheckSignature(s)) {
        std::fprintf(stderr, "__gui_load_jpeg: not a JFIF or Exif file\n");
        return nullptr;
    }
    s->seek(s, -10, SEEK_CUR);
    auto load = std::make_unique<JpegLoad>();
    if (!StartDecompress(load.get(), s, bmp, pal)) return nullptr;
    return load.release();
}

int LoadJpeg(ReadWriteStream*, void* data, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx) {
    return ReadRows(static_cast<JpegLoad*>(data), bmp, cb, ctx) ? 0 : ERR_BMP_LOAD;
}

void CleanupJpeg(void* data) {
    std::unique_ptr<JpegLoad> owned(static_cast<JpegLoad*>(data));
    if (owned) FinishDecompress(owned.get());
}

BOOL CheckJpeg(ReadWriteStream* s) { return CheckSignature(s) ? TRUE : FALSE; }
