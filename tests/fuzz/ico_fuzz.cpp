// libFuzzer target: the .ico reader over arbitrary bytes, for a 32-bit screen
// DC and a 16-bit memory DC, and every icon it makes drawn at its own size,
// stretched and partly off the DC. The last byte chooses the image index
// (past the file's images too, which the reader clamps) and the drawn size.
#include <cstddef>
#include <cstdint>

#include "fuzz_screen.h"
#include "gdi.h"

namespace {

HDC g_memDC = nullptr;

void StartScreens() {
    if (g_memDC) return;
    fuzz::StartScreen();
    g_memDC = CreateMemDC(96, 64, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
    if (!g_memDC) __builtin_trap();
}

void LoadAndDraw(HDC hdc, const uint8_t* data, int size, uint8_t choice) {
    HICON icon = LoadIconFromMem(hdc, data, size, choice % 5);
    if (!icon) return;
    int w = 0, h = 0;
    if (!GetIconSize(icon, &w, &h) || w < 16 || h < 16 || w % 16 || h % 16 || !icon->andBits ||
        !icon->xorBits) {
        __builtin_trap();  // a loaded icon always has a size with a layout
    }
    DrawIcon(hdc, 3, 2, 0, 0, icon);
    DrawIcon(hdc, -7, 40, 1 + (choice >> 3) * 3, 1 + (choice & 7) * 9, icon);
    DestroyIcon(icon);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > INT32_MAX) return 0;
    StartScreens();
    const int n = static_cast<int>(size);
    const uint8_t choice = data[size - 1];
    LoadAndDraw(HDC_SCREEN, data, n, choice);
    LoadAndDraw(g_memDC, data, n, choice);
    return 0;
}
