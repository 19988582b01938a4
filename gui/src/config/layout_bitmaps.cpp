// The named bitmaps of the layout: the lines after a window's bmpnumber line
// and the lines of the pop-up menu sections, each naming a picture file that
// is loaded into the screen DC's pixel format. Pictures lie under "../res/":
// a path outside it, or climbing out of it, is refused. The layout is built
// after the screen DC exists; a database built without one (tools, tests of
// the layout alone) has no pictures. A picture whose top-left pixel holds
// the key colour is keyed on it: what it paints there (the rounded corners
// of the picture buttons) shows what lies under it. Runs on the thread that
// starts the window system; no lock.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "config/etc_grammar.h"
#include "config/layout_internal.h"
#include "gdi.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Relative to the working directory, below the resource folder, and no ".."
// component that could climb back out of it.
bool InsideResources(std::string_view path) {
    if (!path.starts_with(layout::kResRoot)) return false;
    std::string_view rest = path.substr(sizeof layout::kResRoot - 1);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// The colour our pictures leave where they draw nothing (a BMP file carries
// no transparency of its own).
constexpr uint8_t kKeyRed = 255, kKeyGreen = 0, kKeyBlue = 255;

void KeyOnTopLeft(Bitmap& bmp) {
    if (bmp.w == 0 || bmp.h == 0) return;
    const Pixel key = RGB2Pixel(HDC_SCREEN, kKeyRed, kKeyGreen, kKeyBlue);
    if (GetPixelInBitmap(&bmp, 0, 0) != key) return;
    bmp.type |= BITMAP_COLOR_KEY;
    bmp.colorKey = key;
}

void LoadOne(BmpInfo& out, const char* section, std::string_view name, std::string_view file) {
    out = BmpInfo{};
    const size_t n = name.size() < sizeof out.name - 1 ? name.size() : sizeof out.name - 1;
    if (n > 0) std::memcpy(out.name, name.data(), n);
    const std::string path(file);
    if (n < name.size())
        std::fprintf(stderr, "Bitmap name \"%s\" in section \"%s\" is longer than %d characters!\n",
                     std::string(name).c_str(), section, layout::kBmpNameLen);
    if (!InsideResources(path)) {
        std::fprintf(stderr, "Bitmap \"%s\" in section \"%s\": \"%s\" is not below %s, refused!\n",
                     out.name, section, path.c_str(), layout::kResRoot);
        return;
    }
    // A picture that does not load leaves a zeroed record; the build goes on.
    if (g_screenDC.surface == nullptr || LoadBitmapFromFile(HDC_SCREEN, &out.bmp, path.c_str()) != 0)
        out.bmp = Bitmap{};
    else
        KeyOnTopLeft(out.bmp);
}

bool SeekSection(etc::StreamLines& lines, const char* section) {
    std::string_view text;
    while (lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header && line.name == section) return true;
    }
    return false;
}

// Reads key lines into out until it is full or the section ends; with
// afterCount, only those after the section's bmpnumber line.
size_t ReadBitmapLines(const char* path, const char* section, std::span<BmpInfo> out,
                       bool afterCount) {
    if (out.empty()) return 0;
    FilePtr file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) return 0;
    etc::StreamLines lines(file.get());
    if (!SeekSection(lines, section)) return 0;
    bool counting = !afterCount;
    size_t filled = 0;
    std::string_view text;
    while (filled < out.size() && lines.Next(text)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) break;
        if (line.kind != etc::LineKind::Key) continue;
        if (!counting) {
            counting = line.name == "bmpnumber";
            continue;
        }
        LoadOne(out[filled++], section, line.name, line.value);
    }
    return filled;
}

}  // namespace

namespace layout {

void LoadWindowBitmaps(const char* path, const char* window, std::span<BmpInfo> out) {
    ReadBitmapLines(path, window, out, true);
}

size_t LoadSectionBitmaps(const char* path, const char* section, std::span<BmpInfo> out) {
    return ReadBitmapLines(path, section, out, false);
}

void FreeBitmaps(std::span<BmpInfo> records) {
    for (BmpInfo& rec : records) {
        UnloadBitmap(&rec.bmp);
        rec.bmp = Bitmap{};
    }
}

}  // namespace layout
