// Network-disk addresses and paths (see net_hdd_address.h).
#include "net_hdd_address.h"

#include <cstring>
#include <string_view>

#include "text_helpers.h"

namespace {

// One field of at most three digits below 256; advances *text past it.
bool ReadOctet(const char** text, uint32_t* octet) {
    const char* p = *text;
    uint32_t v = 0;
    int digits = 0;
    // A fourth digit is taken in only so that the check below can refuse it; v stays at 9999 or
    // less and cannot overflow.
    while (*p >= '0' && *p <= '9' && digits < 4) {
        v = v * 10 + static_cast<uint32_t>(*p - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || digits > 3 || v > 255) return false;
    *octet = v;
    *text = p;
    return true;
}

}  // namespace

int ParseNetHddAddress(const char* text, uint32_t* out) {
    if (!text || !out) return 0;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t octet = 0;
        if (!ReadOctet(&text, &octet)) return 0;
        address = (address << 8) | octet;
        // A dot must follow the first three fields only; after the fourth, the text has to end.
        if (i < 3 && *text++ != '.') return 0;
    }
    if (*text != '\0') return 0;
    *out = address;
    return 1;
}

void FormatNetHddAddress(uint32_t address, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (address == 0) return;
    FormatTextCut(out, size, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
}

int IsSafeNetHddPath(const char* path) {
    if (!path) return 0;
    // Looks one byte past the limit, enough to tell a path that is too long without reading on to
    // its end.
    const size_t n = strnlen(path, NET_HDD_PATH_MAX + 1);
    if (n == 0 || n > NET_HDD_PATH_MAX) return 0;
    const std::string_view text(path, n);
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return 0;
    // A ".." component would lead the engine out of the share.
    size_t start = 0;
    // Whole components are compared, so "a/../b" is refused and "a..b" passes. A trailing
    // separator leaves start == n, an empty last component, and the next step ends the loop.
    while (start <= n) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = n;
        if (text.substr(start, end - start) == "..") return 0;
        start = end + 1;
    }
    return 1;
}
