// The value tables of the record stream page (see record_stream_tables.h).
#include "record_stream_tables.h"

// Holds the lookup tables that tie the stream settings' caption keys to stored values, and turns a
// stored bit-rate value into kbps. In the frame-rate, kbps and caption tables the position of an
// entry is also its value, so rows can only be appended; the late frame rates 7, 5, 3 and 9
// therefore stand at 17..20, out of numeric order. The analog list reuses the caption table's
// values but starts at 2.
const TypeTextRow kFrameRateRows[FRAME_RATE_ROWS] = {
    {"framerate_value_all", 0}, {"framerate_value_22", 1},  {"framerate_value_20", 2},  {"framerate_value_18", 3},
    {"framerate_value_16", 4},  {"framerate_value_15", 5},  {"framerate_value_12", 6},  {"framerate_value_10", 7},
    {"framerate_value_8", 8},   {"framerate_value_6", 9},   {"framerate_value_4", 10},  {"framerate_value_2", 11},
    {"framerate_value_1", 12},  {"framerate_value_1/2", 13}, {"framerate_value_1/4", 14}, {"framerate_value_1/8", 15},
    {"framerate_value_1/16", 16}, {"framerate_value_7", 17}, {"framerate_value_5", 18}, {"framerate_value_3", 19},
    {"framerate_value_9", 20}};

namespace {
// Indexed directly by the stored value, so it must stay in step with kBitrateCaptionRows: value 23
// gives 2048 here and bitrate_value_2048 there. The entries 40, 50, 56 and 750 come last because
// inserting them in numeric order would shift the values after them.
constexpr int kBitrateKbps[BITRATE_CAPTION_ROWS] = {0,    16,   32,   48,   64,   80,   96,   128,  160,
                                                    192,  224,  256,  320,  384,  448,  512,  640,  768,
                                                    896,  1024, 1280, 1536, 1792, 2048, 2560, 3072, 4096,
                                                    5120, 6144, 7168, 8192, 40,   50,   56,   750};
}  // namespace

const TypeTextRow kBitrateCaptionRows[BITRATE_CAPTION_ROWS] = {
    {"bitrate_value_0", 0},     {"bitrate_value_16", 1},    {"bitrate_value_32", 2},    {"bitrate_value_48", 3},
    {"bitrate_value_64", 4},    {"bitrate_value_80", 5},    {"bitrate_value_96", 6},    {"bitrate_value_128", 7},
    {"bitrate_value_160", 8},   {"bitrate_value_192", 9},   {"bitrate_value_224", 10},  {"bitrate_value_256", 11},
    {"bitrate_value_320", 12},  {"bitrate_value_384", 13},  {"bitrate_value_448", 14},  {"bitrate_value_512", 15},
    {"bitrate_value_640", 16},  {"bitrate_value_768", 17},  {"bitrate_value_896", 18},  {"bitrate_value_1024", 19},
    {"bitrate_value_1280", 20}, {"bitrate_value_1536", 21}, {"bitrate_value_1792", 22}, {"bitrate_value_2048", 23},
    {"bitrate_value_2560", 24}, {"bitrate_value_3072", 25}, {"bitrate_value_4096", 26}, {"bitrate_value_5120", 27},
    {"bitrate_value_6144", 28}, {"bitrate_value_7168", 29}, {"bitrate_value_8192", 30}, {"bitrate_value_40", 31},
    {"bitrate_value_50", 32},   {"bitrate_value_56", 33},   {"bitrate_value_750", 34}};

const AnalogBitrate kAnalogBitrates[ANALOG_BITRATE_COUNT] = {
    {"32", 2},    {"48", 3},    {"64", 4},    {"80", 5},    {"96", 6},    {"128", 7},   {"160", 8},   {"192", 9},
    {"224", 10},  {"256", 11},  {"320", 12},  {"384", 13},  {"448", 14},  {"512", 15},  {"640", 16},  {"768", 17},
    {"896", 18},  {"1024", 19}, {"1280", 20}, {"1536", 21}, {"1792", 22}, {"2048", 23}};

// The range check keeps a bad value from reading outside the table. A result of 0 is ambiguous:
// value 0 gives it, and so do -1 and 35.
int BitrateKbpsOfValue(int value) {
    return value >= 0 && value < BITRATE_CAPTION_ROWS ? kBitrateKbps[value] : 0;
}
