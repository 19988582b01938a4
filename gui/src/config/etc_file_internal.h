// What the configuration-file modules share beyond the exported interface.
#pragma once

#include <string_view>

#include "config.h"

namespace etc {

// A fixed-size string copy of text (which need not be terminated).
char* DupView(std::string_view text);

// An object holding the sections of text, parsed as LoadEtcFile parses a
// file; NULL when memory runs out.
EtcFile* LoadFromBuffer(std::string_view text);

}  // namespace etc
