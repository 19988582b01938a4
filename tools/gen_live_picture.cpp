// Writes the live view's placeholder picture (pictures/liveview_pictures.h)
// as a JPEG file through libjpeg, the size of the main output. The build runs
// it for the program's and the tests' working folders, where the live-view
// window reads "./video.jpg"; it is not committed.
//
//   gen_live_picture <file> [<width> <height>]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "liveview_pictures.h"

namespace {

constexpr int kQuality = 90;

bool WriteJpeg(const char* path, const iconart::Picture& picture) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(picture.w);
    cinfo.image_height = static_cast<JDIMENSION>(picture.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(picture.w) * 3);
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            const iconart::Rgb c = picture.At(x, y);
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <file> [<width> <height>]\n", argv[0]);
        return 2;
    }
    const int w = argc == 4 ? std::atoi(argv[2]) : 1024;
    const int h = argc == 4 ? std::atoi(argv[3]) : 768;
    if (w < 16 || h < 16 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "gen_live_picture: %d x %d is not a size for a screen\n", w, h);
        return 2;
    }
    if (!WriteJpeg(argv[1], iconart::LiveViewPlaceholder(w, h))) {
        std::fprintf(stderr, "gen_live_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
