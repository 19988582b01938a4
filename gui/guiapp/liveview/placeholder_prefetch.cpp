// The placeholder picture read ahead (see placeholder_prefetch.h).
#include "placeholder_prefetch.h"

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "graphics.h"
#include "process_end.h"

namespace {

// The screen's format on every host but a 15- or 16-bit one: 32 bits,
// 8-8-8.
constexpr int kFrameDepth = 32;
constexpr uint32_t kFrameRed = 0xFF0000, kFrameGreen = 0x00FF00, kFrameBlue = 0x0000FF;

struct Prefetch {
    std::thread thread;
    std::string file;
    PixelFormat* format = nullptr;  // what the picture is loaded into
    Bitmap picture{};
    int result = -1;
};

Prefetch& g_prefetch = NeverDestroyed<Prefetch>();

void Decode(Prefetch* p) {
    p->result = LoadBitmapFromFileInFormat(p->format, &p->picture, p->file.c_str());
    if (p->result != 0) p->picture = Bitmap{};
}

// The loaded picture once its thread has ended; false when none is pending.
bool Join() {
    if (!g_prefetch.thread.joinable()) return false;
    g_prefetch.thread.join();
    return true;
}

void Forget() {
    UnloadBitmap(&g_prefetch.picture);
    FreePixelFormat(g_prefetch.format);
    g_prefetch = {};
}

}  // namespace

void PrefetchPlaceholderPicture(const char* file) {
    if (file == nullptr || g_prefetch.thread.joinable()) return;
    g_prefetch.format = AllocPixelFormat(kFrameDepth, kFrameRed, kFrameGreen, kFrameBlue, 0);
    if (!g_prefetch.format) return;  // the window reads the file itself
    g_prefetch.file = file;
    try {
        g_prefetch.thread = std::thread(Decode, &g_prefetch);
    } catch (const std::system_error&) {
        Forget();
    }
}

int LoadPlaceholderPicture(HDC hdc, Bitmap* bmp, const char* file) {
    *bmp = Bitmap{};
    const bool fetched = Join() && file != nullptr && g_prefetch.file == file;
    int result = -1;
    if (fetched && g_prefetch.result != 0) {
        result = g_prefetch.result;  // its reader said why
    } else if (fetched && DCHasPixelFormat(hdc, g_prefetch.format)) {
        *bmp = std::exchange(g_prefetch.picture, Bitmap{});
        result = 0;
    } else {
        result = LoadBitmapFromFile(hdc, bmp, file);
    }
    Forget();
    if (result != 0) *bmp = Bitmap{};
    return result;
}

void DropPlaceholderPrefetch() {
    Join();
    Forget();
}
