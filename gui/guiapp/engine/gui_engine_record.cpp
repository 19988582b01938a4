// The simulated engine's recording operations. It keeps no stream and
// schedule records: a screen shows what its own copy held, which is what the
// record screens build on when they merge a schedule into a channel's
// record. Nothing records, manually or otherwise.
#include "gui_engine_sim.h"

namespace {

// A stream record never filled holds 0 where no list has a value: its
// stream type, resolution and bit rate become what a recorder ships with,
// video at 4CIF and 1024 kbit/s (the sub stream at CIF and 256 kbit/s).
// The other fields' 0 is a value of their own (variable rate, the best
// quality, the full frame rate).
struct ShippedStream {
    uint8_t resolution;
    uint32_t bitrate;  // bit-rate list code
};
constexpr ShippedStream kShippedMain{3, 19};
constexpr ShippedStream kShippedSub{1, 11};
constexpr uint8_t kShippedStreamType = 1;

void FillShippedStream(CompressConfig* config, const ShippedStream& shipped) {
    if (!config) return;
    if (config->streamType == 0) config->streamType = kShippedStreamType;
    if (config->resolution == 0) config->resolution = shipped.resolution;
    if (config->bitrate == 0) config->bitrate = shipped.bitrate;
}

}  // namespace

int SimGetRecordCompress(int /*channel*/, CompressConfig* config) {
    FillShippedStream(config, kShippedMain);
    return 0;
}

int SimSetRecordCompress(int /*loginId*/, int /*channel*/, const CompressConfig* /*config*/) {
    return 0;
}

int SimGetEventCompress(int /*channel*/, CompressConfig* config) {
    FillShippedStream(config, kShippedMain);
    return 0;
}

int SimSetEventCompress(int /*loginId*/, int /*channel*/, const CompressConfig* /*config*/) {
    return 0;
}

int SimGetSubStreamCompress(int /*channel*/, CompressConfig* config) {
    FillShippedStream(config, kShippedSub);
    return 0;
}

int SimSetSubStreamCompress(int /*loginId*/, int /*channel*/, const CompressConfig* /*config*/) {
    return 0;
}

int SimGetRecordSchedule(int /*channel*/, RecordSchedule* /*schedule*/) { return 0; }

int SimSetRecordSchedule(int /*loginId*/, int /*channel*/, const RecordSchedule* /*schedule*/) {
    return 0;
}

void SimStartManualRecord(int /*loginId*/, uint32_t /*maskLow*/, uint32_t /*maskHigh*/,
                          int /*one*/) {}

void SimStopManualRecord(int /*loginId*/, uint32_t /*maskLow*/, uint32_t /*maskHigh*/,
                         int /*one*/) {}

uint64_t SimGetManualRecordMask() { return 0; }
