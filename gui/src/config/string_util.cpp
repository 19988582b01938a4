// Small byte-string helpers of the exported interface (tab runs for tabbed
// text, trimming of configuration texts) and the beep hook. No state.
#include <cstring>

#include "config.h"

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// The system has no sound; every place that would beep calls this.
void Ping() {}

char* strnchr(const char* s, size_t n, int c) {
    if (s == nullptr) return nullptr;
    const void* hit = n > 0 ? std::memchr(s, static_cast<unsigned char>(c), n) : nullptr;
    return static_cast<char*>(const_cast<void*>(hit));
}

int substrlen(const char* text, int len, int ch, int* nr_chars) {
    int run = 0;
    int offset = len;
    const char* hit = text != nullptr && len > 0 ? strnchr(text, static_cast<size_t>(len), ch) : nullptr;
    if (hit != nullptr) {
        offset = static_cast<int>(hit - text);
        // The run is counted within the first len bytes only.
        while (offset + run < len && text[offset + run] == static_cast<char>(ch)) ++run;
    }
    if (nr_chars != nullptr) *nr_chars = run;
    return offset;
}

char* strtrimall(char* src) {
    if (src == nullptr) return nullptr;
    const char* first = src;
    while (*first != '\0' && IsSpace(static_cast<unsigned char>(*first))) ++first;
    if (*first == '\0') {
        src[0] = '\0';
        return src;
    }
    size_t length = std::strlen(first);
    while (length > 0 && IsSpace(static_cast<unsigned char>(first[length - 1]))) --length;
    std::memmove(src, first, length);
    src[length] = '\0';
    return src;
}
