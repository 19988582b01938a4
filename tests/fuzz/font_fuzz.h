// What the font fuzz targets share: a scratch folder for the font file and
// the configuration naming it, loaded as the main configuration in memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "text.h"

namespace fuzz {

inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        char templ[] = "/tmp/svt_font_fuzz_XXXXXX";
        const char* made = mkdtemp(templ);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

inline std::string WriteScratch(const char* name, const void* data, size_t size) {
    std::string path = ScratchDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// Makes `text` the main configuration in memory, as the font start reads it.
inline void UseConfig(const std::string& text) {
    if (hGuiEtc) UnloadEtcFile(hGuiEtc);
    std::string path = WriteScratch("main.cfg", text.data(), text.size());
    hGuiEtc = LoadEtcFile(path.c_str());
    if (!hGuiEtc) std::abort();
}

}  // namespace fuzz
