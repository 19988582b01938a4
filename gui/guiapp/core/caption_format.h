// A layout caption used as a printf format: formatted only when the
// format-caption table (config/layout_formats.cpp) lists it with the
// conversions its caller passes and the caption carries exactly those;
// otherwise it is shown as plain text, so a translated caption with a stray
// "%s" never reads an argument that was not passed.
#pragma once

#include <cstddef>

#include "config.h"
#include "hints_internal.h"
#include "text_helpers.h"

// The caption of (section, key) formatted with args into out (size bytes,
// cut on a whole character), or the plain caption when it is not a checked
// format; false, and out untouched, when there is no caption.
template <class... Args>
bool FormatLayoutCaption(char* out, size_t size, const char* section, const char* key, Args... args) {
    if (const char* format = GetCtrlFormat(section, key)) {
        FormatTextCut(out, size, format, args...);
        return true;
    }
    const char* plain = hints::LookUp(section, key);
    if (!plain) return false;
    CopyTextCut(out, size, plain);
    return true;
}
