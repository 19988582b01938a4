// Device fonts for the benchmarks, loaded as the start loads them from the
// main configuration, but from a configuration text parsed in memory.
#pragma once

#include <string>

#include "config.h"
#include "config/etc_file_internal.h"

// Runs load (the font loaders, which read hGuiEtc) over the configuration
// text, then puts the program's configuration back. False when the text
// cannot be parsed or load fails.
template <class Load>
bool LoadBenchFonts(const std::string& text, Load load) {
    EtcFile* etc = etc::LoadFromBuffer(text);
    if (!etc) return false;
    EtcFile* saved = hGuiEtc;
    hGuiEtc = etc;
    const bool loaded = load();
    hGuiEtc = saved;
    UnloadEtcFile(etc);
    return loaded;
}
