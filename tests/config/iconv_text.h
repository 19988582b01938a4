// Text conversion between charsets through the C library, for the tests of
// the caption bytes in the resource files.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>

// The whole text converted, or nothing when a byte sequence is not valid in
// `from` or has no counterpart in `to`.
inline std::optional<std::string> ConvertText(const std::string& text, const char* from,
                                              const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The C library's name of a language table charset ("GB2312-0" is GB2312).
inline std::string IconvCharset(std::string name) {
    if (name.size() > 2 && name.ends_with("-0")) name.resize(name.size() - 2);
    return name;
}
