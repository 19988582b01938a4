// libFuzzer target: the .cur reader over arbitrary bytes, for a 32-bit screen.
// A cursor it makes is always 32 x 32 with both images in the screen's
// format. Drawing a cursor does not depend on the file: the cursor tests
// cover it.
#include <cstddef>
#include <cstdint>

#include "fuzz_screen.h"
#include "gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    fuzz::StartScreen();
    HCURSOR cursor = LoadCursorFromMem(data, static_cast<int>(size));
    if (!cursor) return 0;
    if (cursor->w != CURSOR_SIZE || cursor->h != CURSOR_SIZE || !cursor->andBits || !cursor->xorBits)
        __builtin_trap();
    DestroyCursor(cursor);
    return 0;
}
