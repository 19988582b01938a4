// The mouse cursor's share of screen drawing, and icons drawn, over the
// 1024 x 768 x 32 screen DC. Every drawing on the screen passes the cursor
// hook: a 16 x 16 FillBox with the cursor hidden, shown elsewhere, and shown
// under the box (taken off and drawn again around every fill); a cursor
// moved back and forth; a 32 x 32 icon drawn at its size and scaled to
// 64 x 64. Items are calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_screen.h"
#include "config.h"
#include "gdi.h"

namespace {

// InitCursor over a configuration that names no system cursors: the
// benchmark makes its own, so it runs from any folder.
class BenchCursor {
public:
    BenchCursor() {
        char path[] = "/tmp/svtbench-cursor-XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) {
            const std::string text = "[cursorinfo]\ncursornumber=0\n";
            ssize_t written = write(fd, text.data(), text.size());
            (void)written;
            close(fd);
            config_ = path;
        }
        std::snprintf(saved_, sizeof saved_, "%s", ETCFILEPATH);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", config_.c_str());
        started_ = InitCursor();
        std::vector<uint8_t> mask(4 * 32), image(4 * 32);
        for (size_t i = 0; i < mask.size(); ++i) {
            mask[i] = (i % 4 < 2) ? 0x00 : 0xFF;  // left half opaque
            image[i] = static_cast<uint8_t>(0xA5 ^ i);
        }
        cursor_ = CreateCursor(0, 0, 32, 32, mask.data(), image.data(), 1);
        SetCursorEx(cursor_, TRUE);
        SetCursorPos(500, 400);
    }
    ~BenchCursor() {
        SetCursorEx(nullptr, TRUE);
        DestroyCursor(cursor_);
        TerminateCursor();
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved_);
        if (!config_.empty()) std::remove(config_.c_str());
    }
    BenchCursor(const BenchCursor&) = delete;
    BenchCursor& operator=(const BenchCursor&) = delete;
    bool ok() const { return started_ && cursor_; }

private:
    std::string config_;
    char saved_[ETC_PATH_LEN] = {};
    BOOL started_ = FALSE;
    HCURSOR cursor_ = nullptr;
};

// show: -1 hidden, 0 shown away from the box, 1 shown under the box.
void BM_FillBoxAndCursor(benchmark::State& state) {
    BenchScreen screen;
    BenchCursor cursor;
    if (!cursor.ok()) {
        state.SkipWithError("the cursor did not start");
        return;
    }
    const int show = static_cast<int>(state.range(0));
    if (show < 0) ShowCursor(FALSE);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, 0x00336699);
    const int x = show > 0 ? 508 : 100, y = show > 0 ? 408 : 100;
    for (auto _ : state) FillBox(HDC_SCREEN, x, y, 16, 16);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(show < 0 ? "hidden" : show == 0 ? "shown elsewhere" : "under the box");
}
BENCHMARK(BM_FillBoxAndCursor)->Arg(-1)->Arg(0)->Arg(1);

void BM_CursorMove(benchmark::State& state) {
    BenchScreen screen;
    BenchCursor cursor;
    if (!cursor.ok()) {
        state.SkipWithError("the cursor did not start");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        SetCursorPos(300 + (step & 1) * 40, 300);
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CursorMove);

// size: the drawn side (32: the icon's own size).
void BM_DrawIcon(benchmark::State& state) {
    BenchScreen screen;
    std::vector<uint8_t> mask(4 * 32), image(32 * 32);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = (i & 1) ? 0xF0 : 0x0F;
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
    HICON icon = CreateIconEx(HDC_SCREEN, 32, 32, mask.data(), image.data(), 8, nullptr);
    if (!icon) {
        state.SkipWithError("no icon");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) DrawIcon(HDC_SCREEN, 200, 200, side, side, icon);
    state.SetItemsProcessed(state.iterations());
    DestroyIcon(icon);
}
BENCHMARK(BM_DrawIcon)->Arg(32)->Arg(64);

}  // namespace
