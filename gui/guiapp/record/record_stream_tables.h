// The value tables of the record stream page: stream kinds, stream types,
// resolutions, bit-rate types, qualities, frame rates and bit rates, each a
// caption key of section "recordset" and the value the engine stores.
#pragma once

#include "text_helpers.h"

inline constexpr char kRecordSetSection[] = "recordset";

// Stream kinds, in the order the analog list shows them.
enum StreamKind : int { STREAM_KIND_NORMAL = 0, STREAM_KIND_SUB = 1, STREAM_KIND_EVENT = 2, STREAM_KIND_COUNT = 3 };

inline constexpr TypeTextRow kStreamKindRows[] = {
    {"compress_normal", STREAM_KIND_NORMAL}, {"compress_event", STREAM_KIND_EVENT}, {"compress_substream", STREAM_KIND_SUB}};
inline constexpr TypeTextRow kStreamTypeRows[] = {{"videostream", 1}, {"comstream", 3}};
inline constexpr TypeTextRow kBitrateTypeRows[] = {{"unstablerate", 0}, {"constrate", 1}};
inline constexpr TypeTextRow kQualityRows[] = {{"excellent", 0}, {"verygood", 0}, {"good", 0},
                                               {"common", 0},    {"bad", 0},      {"verybad", 0}};
inline constexpr TypeTextRow kResolutionHighRows[] = {{"resolution_4CIF", 3},
                                                      {"resolution_DCIF", 8},
                                                      {"resolution_2CIF", 4},
                                                      {"resolution_CIF", 1},
                                                      {"resolution_QCIF", 2}};
inline constexpr TypeTextRow kResolutionRows[] = {
    {"resolution_4CIF", 3}, {"resolution_2CIF", 4}, {"resolution_CIF", 1}, {"resolution_QCIF", 2}};

inline constexpr int FRAME_RATE_ROWS = 21;
inline constexpr int ANALOG_FRAME_RATE_LAST = 16;
extern const TypeTextRow kFrameRateRows[FRAME_RATE_ROWS];
inline constexpr int BITRATE_CAPTION_ROWS = 35;
extern const TypeTextRow kBitrateCaptionRows[BITRATE_CAPTION_ROWS];

// The analog bit-rate list: texts shown as they stand, values 2..23.
struct AnalogBitrate {
    const char* text;
    int value;
};
inline constexpr int ANALOG_BITRATE_COUNT = 22;
extern const AnalogBitrate kAnalogBitrates[ANALOG_BITRATE_COUNT];
// The list value the first switch back from a typed bit rate selects.
inline constexpr int DEFAULT_BITRATE_VALUE = 22;

// The kbps a bit-rate caption value stands for (the value's key number);
// 0 for a value not in the table.
int BitrateKbpsOfValue(int value);
