// The text a log entry's detail gives for changed compression parameters:
// the stream type, resolution, bit rate, quality and frame rate of one
// CompressConfig, each named from the record settings' own tables, in the
// layout caption "searchlog" / "log_compressionpara" (a change made over the
// network) or "log_compressionpara_local" (made here). The caption is a
// format of five texts; a caption that is not is shown as it stands.
#pragma once

#include <cstddef>

#include "gui_engine.h"

// Room a log entry's description has.
inline constexpr size_t COMPRESS_PARAM_TEXT_LEN = LOG_DESCRIPTION_LEN;

// Writes the text into out (size bytes, terminator included, cut on a whole
// character); returns the bytes written, 0 when out is NULL or size 0 or
// the caption is missing ("" written then).
size_t FormatCompressParamText(char* out, size_t size, const CompressConfig& config, int local);
