// Every layout record the record screens look up exists, with a caption, in
// both configuration files and every language.
#include <string>
#include <vector>

#include "record_stream_tables.h"
#include "screen_harness.h"

namespace {

// Gathers the section and key pairs that the record screens look up and hands them in one list to
// ExpectLayoutLookups. Fixed keys are written out here, while keys that live in the stream tables
// are taken from the tables themselves. A screen that starts to use another fixed key needs it
// added here, or the key goes unchecked.
TEST(RecordLayout, EveryKeyTheRecordScreensLookUpIsThere) {
    std::vector<LayoutLookup> lookups;
    const char* recordset[] = {
        "baseset", "advancesetting", "workday", "channelsel", "videoparam", "streamtype", "display", "ratetype",
        "quality", "framerate", "ratelimit", "define", "general", "advanceset", "copy", "copybutton",
        "diskrecover", "sata", "sataforbackup", "sataforrecord", "esatafun_change", "time", "delay", "maxday",
        "days", "redundantrecord", "audiorecord", "preplay_0", "preplay_5", "preplay_10", "preplay_15",
        "preplay_20", "preplay_25", "preplay_30", "preplay_max", "expiredtime", "exceedexpired", "eidt",
        "schedulepos", "normal_color", "motion_color", "alarm_color", "motionalarm_color", "none_color",
        "recordnormal", "recordmotion", "recordalarm", "recordmotionalarm", "norecord", "startrecord", "day",
        "alldayrecord", "alldayrecord_type", "starttime", "recordtype", "settimeerr", "settimeerr2",
        "ipcamerahint", "setparamerror"};
    // Keys are matched as spelled, so "eidt" has to stay like that as long as the layout record
    // bears this name.
    for (const char* key : recordset) lookups.push_back({"recordset", key});
    // Walking the rows covers a row added to one of these tables without a change to this test.
    for (const TypeTextRow& r : kStreamKindRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kStreamTypeRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kBitrateTypeRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kQualityRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kResolutionHighRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kFrameRateRows) lookups.push_back({"recordset", r.key});
    for (const TypeTextRow& r : kBitrateCaptionRows) lookups.push_back({"recordset", r.key});
    for (const char* key : {"ok", "cancel", "apply", "cancel_ok", "hint", "no", "yes", "mon", "tue", "wed", "thu",
                            "fri", "sat", "sun", "allweek", "delay_value_5", "delay_value_10", "delay_value_30",
                            "delay_value_60", "delay_value_120", "delay_value_300", "delay_value_600"})
        lookups.push_back({"commons", key});
    // "hint" also appears under "commons"; the section is part of the lookup, so both entries are
    // needed.
    for (const char* key : {"state_static", "channo_static", "all_static", "hint"})
        lookups.push_back({"manualrecord", key});
    // "recordtype_motionalarm" and "recordtype_motion_alarm" differ by one underscore and are two
    // keys, not a repeated one.
    for (const char* key : {"ipcamera", "state_static", "recordtype_time", "recordtype_motion", "recordtype_alarm",
                            "recordtype_motionalarm", "recordtype_motion_alarm"})
        lookups.push_back({"searchrecord", key});
    // This caption is the format into which the compression text puts its five names; the local
    // one is a separate record.
    lookups.push_back({"searchlog", "log_compressionpara"});
    lookups.push_back({"searchlog", "log_compressionpara_local"});
    lookups.push_back({"pictureset", "set"});
    // The hint shown when a schedule is copied onto the channel it came from.
    lookups.push_back({"pictureset", "samechan"});
    ExpectLayoutLookups(lookups);
}

}  // namespace
