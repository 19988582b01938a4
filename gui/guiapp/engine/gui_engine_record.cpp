// The simulated engine's recording operations. It neither fills nor keeps
// stream and schedule records: a screen shows what its own copy held, which
// is what the record screens build on when they merge a schedule into a
// channel's record. Nothing records, manually or otherwise.
#include "gui_engine_sim.h"

int SimGetRecordCompress(int /*channel*/, CompressConfig* /*config*/) { return 0; }

int SimSetRecordCompress(int /*loginId*/, int /*channel*/, const CompressConfig* /*config*/) {
    return 0;
}

int SimGetEventCompress(int /*channel*/, CompressConfig* /*config*/) { return 0; }

int SimSetEventCompress(int /*loginId*/, int /*channel*/, const CompressConfig* /*config*/) {
    return 0;
}

int SimGetSubStreamCompress(int /*channel*/, CompressConfig* /*config*/) { return 0; }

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
