// The placeholder picture read ahead (see placeholder_prefetch.h).
#include "placeholder_prefetch.h"

#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "graphics.h"

namespace {

struct Prefetch {
    std::thread thread;
    std::string file;
    MyBitmap picture{};
    RGBEntry palette[256]{};
    int result = -1;
};

Prefetch g_prefetch;

void Decode(Prefetch* p) { p->result = LoadMyBitmapFromFile(&p->picture, p->palette, p->file.c_str()); }

// The decoded picture once its thread has ended; false when none is pending.
bool Join() {
    if (!g_prefetch.thread.joinable()) return false;
    g_prefetch.thread.join();
    return true;
}

void Forget() {
    UnloadMyBitmap(&g_prefetch.picture);
    g_prefetch = {};
}

}  // namespace

void PrefetchPlaceholderPicture(const char* file) {
    if (file == nullptr || g_prefetch.thread.joinable()) return;
    g_prefetch.file = file;
    try {
        g_prefetch.thread = std::thread(Decode, &g_prefetch);
    } catch (const std::system_error&) {
        g_prefetch.file.clear();  // the window reads the file itself
    }
}

int LoadPlaceholderPicture(HDC hdc, Bitmap* bmp, const char* file) {
    *bmp = Bitmap{};
    const bool fetched = Join() && file != nullptr && g_prefetch.file == file;
    int result = -1;
    if (fetched && g_prefetch.result == 0)
        result = ExpandMyBitmap(hdc, bmp, &g_prefetch.picture, g_prefetch.palette, 0);
    else if (!fetched)
        result = LoadBitmapFromFile(hdc, bmp, file);
    else
        result = g_prefetch.result;  // its reader said why
    Forget();
    if (result != 0) *bmp = Bitmap{};
    return result;
}

void DropPlaceholderPrefetch() {
    Join();
    Forget();
}
