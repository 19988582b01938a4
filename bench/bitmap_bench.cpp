// Bitmaps through the screen DC over a 1024 x 768 x 32 frame: full-screen
// FillBoxWithBitmap (plain, keyed, whole-bitmap alpha), a one-row BitBlt
// scroll of the whole screen, a 2x StretchBlt to the full screen, and a
// 1024 x 768 JPEG decoded and painted line by line against the same picture
// decoded alone by libjpeg the way djpeg does ("paint_time_over_decode": the
// median painting time over the median decoding time, the two alternating;
// 1.0 = painting costs nothing beyond decoding). Items are pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench_ratio.h"
#include "bench_screen.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct ScreenBitmap {
    std::vector<uint8_t> bytes;
    Bitmap bm{};
    ScreenBitmap(int w, int h) {
        bm.depth = 32;
        bm.bytesPerPixel = 4;
        bm.w = static_cast<uint32_t>(w);
        bm.h = static_cast<uint32_t>(h);
        bm.pitch = static_cast<uint32_t>(w) * 4;
        bytes.resize(static_cast<size_t>(bm.pitch) * h);
        bm.bits = bytes.data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = static_cast<uint32_t>((x * 7) << 16 | (y * 5) << 8 | (x ^ y)) & 0xFFFFFF;
                std::memcpy(bm.bits + static_cast<size_t>(y) * bm.pitch + x * 4, &v, 4);
            }
    }
};

enum Kind { kPlain = 0, kKeyed = 1, kAlpha = 2 };

void BM_FillBoxWithBitmap(benchmark::State& state) {
    BenchScreen screen;
    ScreenBitmap bmp(kWidth, kHeight);
    const auto kind = static_cast<Kind>(state.range(0));
    if (kind == kKeyed) {
        // Every other run of 16 pixels is the key.
        bmp.bm.type = BITMAP_COLOR_KEY;
        bmp.bm.colorKey = 0x00FF00FF;
        for (size_t i = 0; i < bmp.bytes.size() / 4; ++i)
            if ((i / 16) % 2) std::memcpy(bmp.bm.bits + i * 4, &bmp.bm.colorKey, 4);
    } else if (kind == kAlpha) {
        bmp.bm.type = BITMAP_ALPHA_VALUE;
        bmp.bm.alpha = 128;
    }
    for (auto _ : state) {
        FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &bmp.bm);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FillBoxWithBitmap)->ArgName("plain0_keyed1_alpha2")->Arg(kPlain)->Arg(kKeyed)->Arg(kAlpha);

// The whole screen moved one row up or down within itself.
void BM_BitBltScroll(benchmark::State& state) {
    BenchScreen screen;
    const bool down = state.range(0) != 0;
    for (auto _ : state) {
        if (down)
            BitBlt(HDC_SCREEN, 0, 0, kWidth, kHeight - 1, HDC_SCREEN, 0, 1, 0);
        else
            BitBlt(HDC_SCREEN, 0, 1, kWidth, kHeight - 1, HDC_SCREEN, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * (kHeight - 1));
    state.SetBytesProcessed(state.iterations() * kWidth * (kHeight - 1) * 4);
}
BENCHMARK(BM_BitBltScroll)->ArgName("down")->Arg(0)->Arg(1);

// A 512 x 384 memory DC stretched to the whole screen.
void BM_StretchBlt2x(benchmark::State& state) {
    BenchScreen screen;
    HDC source = CreateCompatibleDCEx(HDC_SCREEN, kWidth / 2, kHeight / 2);
    ScreenBitmap bmp(kWidth / 2, kHeight / 2);
    FillBoxWithBitmap(source, 0, 0, 0, 0, &bmp.bm);
    for (auto _ : state) {
        StretchBlt(source, 0, 0, kWidth / 2, kHeight / 2, HDC_SCREEN, 0, 0, kWidth, kHeight, 0);
        benchmark::ClobberMemory();
    }
    DeleteMemDC(source);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_StretchBlt2x);

// ---- JPEG --------------------------------------------------------------------------

// A 1024 x 768 photograph-like picture (smooth gradients with detail), at
// quality 85 with the usual 2x2 chroma subsampling.
std::string MakeJpeg() {
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            p[0] = static_cast<uint8_t>(x / 4 + ((x * y) >> 9));
            p[1] = static_cast<uint8_t>(y / 3 + ((x ^ y) & 15));
            p[2] = static_cast<uint8_t>((x + y) / 7);
        }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// What djpeg does to decode: RGB scan lines one at a time into one buffer.
void DecodeAlone(const std::string& jpeg, std::vector<uint8_t>* row) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    row->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line = row->data();
        jpeg_read_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(row->data());
}

double TimeDecode(const std::string& jpeg, std::vector<uint8_t>* row) {
    const auto t0 = std::chrono::steady_clock::now();
    DecodeAlone(jpeg, row);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// memory:0 paints into the frame, memory:1 into a memory DC of its size
// (a picture drawn off the screen first, as a window's double buffer).
void BM_PaintJpeg(benchmark::State& state) {
    BenchScreen screen;
    const bool memory = state.range(0) != 0;
    const HDC target = memory ? CreateCompatibleDCEx(HDC_SCREEN, kWidth, kHeight) : HDC_SCREEN;
    const std::string jpeg = MakeJpeg();
    std::vector<uint8_t> row;
    std::vector<double> decodeSeconds, paintSeconds;
    for (auto _ : state) {
        // Alternate which goes first, so that neither always finds the
        // caches warm.
        const bool decodeFirst = paintSeconds.size() % 2 == 0;
        double decode = 0;
        if (decodeFirst) decode = TimeDecode(jpeg, &row);
        const auto t1 = std::chrono::steady_clock::now();
        const int rc = PaintImageFromMem(target, 0, 0, jpeg.data(), static_cast<int>(jpeg.size()), "jpg");
        const auto t2 = std::chrono::steady_clock::now();
        if (!decodeFirst) decode = TimeDecode(jpeg, &row);
        if (rc != 0) {
            state.SkipWithError("the picture did not paint");
            break;
        }
        const double paint = std::chrono::duration<double>(t2 - t1).count();
        decodeSeconds.push_back(decode);
        paintSeconds.push_back(paint);
        state.SetIterationTime(paint);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    const double decode = benchratio::Median(decodeSeconds);
    state.counters["paint_time_over_decode"] = decode > 0 ? benchratio::Median(paintSeconds) / decode : 0;
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
    if (memory) DeleteMemDC(target);
}
BENCHMARK(BM_PaintJpeg)->ArgName("memory")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
