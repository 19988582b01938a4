// The named bitmaps of the layout: the lines after a window's bmpnumber line
// and the lines of the pop-up menu sections, each naming a picture file that
// is loaded into the screen DC's pixel format. Pictures lie under "../res/":
// a path outside it, or climbing out of it, is refused. The layout is built
// after the screen DC exists; a database built without one (tools, tests of
// the layout alone) has no pictures. A picture whose top-left pixel holds
// the key colour is keyed on it: what it paints there (the rounded corners
// of the picture buttons) shows what lies under it. Runs on the thread that
// starts the window system, which loads the pictures with a few threads of
// its own and waits for them; no lock (each picture has a record of its own).
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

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

// Names the record and lists its picture to be loaded; a path the layout
// may not name is refused here, in the layout's order.
void NameOne(BmpInfo& out, const char* section, std::string_view name, std::string_view file,
             layout::PictureLoads& loads) {
    out = BmpInfo{};
    const size_t n = name.size() < sizeof out.name - 1 ? name.size() : sizeof out.name - 1;
    if (n > 0) std::memcpy(out.name, name.data(), n);
    std::string path(file);
    if (n < name.size())
        std::fprintf(stderr, "Bitmap name \"%s\" in section \"%s\" is longer than %d characters!\n",
                     std::string(name).c_str(), section, layout::kBmpNameLen);
    if (!InsideResources(path)) {
        std::fprintf(stderr, "Bitmap \"%s\" in section \"%s\": \"%s\" is not below %s, refused!\n",
                     out.name, section, path.c_str(), layout::kResRoot);
        return;
    }
    loads.Add(out.bmp, std::move(path));
}

// A picture that does not load leaves a zeroed record; the build goes on.
void LoadPicture(Bitmap& bmp, const std::string& path) {
    if (g_screenDC.surface == nullptr || LoadBitmapFromFile(HDC_SCREEN, &bmp, path.c_str()) != 0)
        bmp = Bitmap{};
    else
        KeyOnTopLeft(bmp);
}

constexpr unsigned kMostHelpers = 3;
constexpr size_t kJobsPerHelper = 8;

// The processors the calling thread may run on: a process pinned to a few
// cores, or given a share of the machine, has fewer than the machine.
unsigned UsableProcessors() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return static_cast<unsigned>(CPU_COUNT(&mask));
    return std::thread::hardware_concurrency();  // a machine of more processors than a mask holds
}

// Reads key lines from cursor into out until it is full or the section
// ends; with afterCount, only those after the section's bmpnumber line.
size_t ReadBitmapLines(etc::LineCursor cursor, const char* section, std::span<BmpInfo> out,
                       bool afterCount, layout::PictureLoads& loads) {
    bool counting = !afterCount;
    size_t filled = 0;
    std::string_view text, raw;
    while (filled < out.size() && cursor.Next(text, raw)) {
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) break;
        if (line.kind != etc::LineKind::Key) continue;
        if (!counting) {
            counting = line.name == "bmpnumber";
            continue;
        }
        NameOne(out[filled++], section, line.name, line.value, loads);
    }
    return filled;
}

}  // namespace

namespace layout {

BitmapFile::BitmapFile(const char* path) {
    FilePtr file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) return;
    char chunk[16384];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) text_.append(chunk, n);
    if (std::ferror(file.get())) text_.clear();
    // A section's lines are those after its first header, as a lookup that
    // reads the file from its start finds them. Only the lines that begin
    // with "[" (after blanks) are headers: the scan goes from one "[" to the
    // next instead of parsing every line.
    const std::string_view text = text_;
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        size_t start = at;
        while (start > 0 && etc::IsBlank(text[start - 1])) --start;
        if (start > 0 && !etc::IsLineEnd(text[start - 1])) continue;
        etc::LineCursor cursor(text);
        cursor.Seek(start);
        std::string_view line, raw;
        cursor.Next(line, raw);
        sections_.try_emplace(etc::ParseLine(line).name, cursor.Position());
        at = cursor.Position() - 1;
    }
}

std::optional<etc::LineCursor> BitmapFile::LinesOf(const char* section) const {
    const auto found = sections_.find(section);
    if (found == sections_.end()) return std::nullopt;
    etc::LineCursor cursor(text_);
    cursor.Seek(found->second);
    return cursor;
}

void BitmapFile::LoadWindow(const char* window, std::span<BmpInfo> out, PictureLoads& loads) const {
    if (out.empty()) return;
    if (const auto lines = LinesOf(window)) ReadBitmapLines(*lines, window, out, true, loads);
}

size_t BitmapFile::LoadSection(const char* section, std::span<BmpInfo> out,
                               PictureLoads& loads) const {
    if (out.empty()) return 0;
    const auto lines = LinesOf(section);
    return lines ? ReadBitmapLines(*lines, section, out, false, loads) : 0;
}

unsigned PictureHelpers(size_t jobs) {
    const unsigned cores = UsableProcessors();
    const size_t byJobs = jobs / kJobsPerHelper;
    return static_cast<unsigned>(
        std::min<size_t>({cores > 1 ? cores - 1 : 0, kMostHelpers, byJobs}));
}

void PictureLoads::Add(Bitmap& bmp, std::string path) { jobs_.push_back({&bmp, std::move(path)}); }

// Each picture is read and converted on its own, into its own record, so
// they are loaded side by side; what a reader says of a bad file may then
// come in another order than the layout's.
void PictureLoads::Run() {
    std::atomic<size_t> next{0};
    auto work = [this, &next] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < jobs_.size();)
            LoadPicture(*jobs_[i].bmp, jobs_[i].path);
    };
    std::vector<std::thread> helpers;
    for (unsigned i = PictureHelpers(jobs_.size()); i > 0; --i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the caller's thread loads the rest
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    jobs_.clear();
}

void FreeBitmaps(std::span<BmpInfo> records) {
    for (BmpInfo& rec : records) {
        UnloadBitmap(&rec.bmp);
        rec.bmp = Bitmap{};
    }
}

}  // namespace layout
