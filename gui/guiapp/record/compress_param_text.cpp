// The compression parameters of a log entry (see compress_param_text.h).
#include "compress_param_text.h"

#include <cstdio>

#include "config.h"
#include "record_stream_tables.h"
#include "screen_dialog.h"
#include "text_helpers.h"

namespace {

constexpr char kSection[] = "searchlog";
constexpr size_t kFieldLen = 64;

// Each text holds at most 63 bytes and its terminator; FillFields passes kFieldLen to each write.
struct Fields {
    char type[kFieldLen], resolution[kFieldLen], bitrate[kFieldLen], quality[kFieldLen], frameRate[kFieldLen];
};

// A missing record or caption gives "", so the caller always gets a string it can format.
void Caption(const char* key, char* out) {
    const CtrlInfo* info = FindMainRecord(kRecordSetSection, key);
    CopyTextCut(out, kFieldLen, info && info->caption ? info->caption : "");
}

void FillFields(const CompressConfig& c, Fields* f) {
    LookupTypeText(kRecordSetSection, kStreamTypeRows, 2, c.streamType, f->type, kFieldLen);
    LookupTypeText(kRecordSetSection, kResolutionHighRows, 5, c.resolution, f->resolution, kFieldLen);
    // With the custom flag set, the word carries the rate itself, shifted left by
    // COMPRESS_BITRATE_SHIFT. The flag is masked off before the shift, or it would end up in the
    // printed number. Without the flag the whole word is a code to look up.
    if (c.bitrate & COMPRESS_BITRATE_CUSTOM)
        std::snprintf(f->bitrate, kFieldLen, "%u", (c.bitrate & ~COMPRESS_BITRATE_CUSTOM) >> COMPRESS_BITRATE_SHIFT);
    else
        LookupTypeText(kRecordSetSection, kBitrateCaptionRows, BITRATE_CAPTION_ROWS, static_cast<int>(c.bitrate),
                       f->bitrate, kFieldLen);
    // The value indexes kQualityRows directly, so the bound has to be tested first; a quality of 7
    // is written as "7".
    if (c.quality < 6)
        Caption(kQualityRows[c.quality].key, f->quality);
    else
        std::snprintf(f->quality, kFieldLen, "%d", c.quality);
    LookupTypeText(kRecordSetSection, kFrameRateRows, FRAME_RATE_ROWS, static_cast<int>(c.frameRate), f->frameRate,
                   kFieldLen);
}

}  // namespace

size_t FormatCompressParamText(char* out, size_t size, const CompressConfig& config, int local) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    const char* key = local ? "log_compressionpara_local" : "log_compressionpara";
    Fields f{};
    FillFields(config, &f);
    // The five texts must stay in the order the caption's placeholders expect.
    if (const char* format = GetCtrlFormat(kSection, key))
        return FormatTextCut(out, size, format, f.type, f.resolution, f.bitrate, f.quality, f.frameRate);
    // The plain caption is copied, never used as a format, so a percent sign in it is harmless.
    const CtrlInfo* plain = FindMainRecord(kSection, key);
    return plain && plain->caption ? CopyTextCut(out, size, plain->caption) : 0;
}
