// The title of a property sheet's tab. The sheet leaves room for a space on
// either side of a title and cuts what does not fit, so a caption goes on a
// tab framed by one space each side (as " FTP " is written).
#pragma once

#include <cstddef>

// " <caption> " into out (size bytes, terminator included), the caption cut
// on a whole character; NULL counts as "". Returns the bytes written.
size_t FormatSheetTabTitle(const char* caption, char* out, size_t size);
