// What the font fuzz targets share: a scratch folder for the font file and
// the configuration naming it, parsed as the main configuration in memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config.h"
#include "config/etc_file_internal.h"
#include "text.h"

namespace fuzz {

// The font loaders open a file by name, so each input is written once; in a
// tmpfs when there is one, where that costs no disk wait (on a disk the
// targets spent most of their time waiting for it). Removed at exit.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string templ = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        templ += "/svt_font_fuzz_XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        return templ;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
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
    hGuiEtc = etc::LoadFromBuffer(text);
    if (!hGuiEtc) std::abort();
}

}  // namespace fuzz
