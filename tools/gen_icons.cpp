// Writes our icon, mouse-cursor and bitmap files (res/icon/*.ico,
// res/cursor/*.cur, res/bmp/*.bmp) from the pictures drawn in
// icon_pictures.cpp, bitmap_pictures.cpp and pictures/*.cpp (the screens'
// pictures). After changing a picture,
// regenerate from the project's root and commit the files with the change:
//
//   cmake -S . -B build -DSVT_TESTS=OFF -DSVT_BENCH=OFF && cmake --build build --target gen_icons && build/tools/gen_icons res
//
// tests/config/icon_resources_test.cpp fails while the committed files and
// the generator disagree. [iconinfo], [cursorinfo] and [bitmapinfo] of
// res/conf/*.cfg name the files.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "icon_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <res directory>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path res = argv[1];
        if (!std::filesystem::is_directory(res)) {
            std::fprintf(stderr, "gen_icons: %s is not a directory\n", argv[1]);
            return 1;
        }
        iconart::WriteResourceFiles(res);
        for (const iconart::ResourceFile& f : iconart::BuildResourceFiles())
            std::printf("%s (%zu bytes): %s\n", (res / f.path).c_str(), f.bytes.size(), f.role.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
