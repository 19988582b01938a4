// The simulated engine's record-file, event and log searches. The engine has
// no records, events or logs: a search ends at once and finds nothing. Of
// the result records it writes only the first byte of a file record; the
// rest belongs to the screens that read them.
#include "gui_engine_sim.h"

int SimFindRecordFiles(int /*channel*/, int /*recordType*/, int /*start*/, int /*end*/,
                       void* /*handle*/) {
    return 0;
}

int SimGetRecordFile(int /*outputId*/, int /*index*/, RecordFileInfo* file) {
    if (file) file->channel = 1;
    return 0;
}

int SimGetRecordFileInfo(void* /*handle*/, RecordFileInfo* file) {
    if (file) file->channel = 1;
    return 0;
}

// The channel is in and out: the engine keeps the caller's.
int SimFindRecordInTime(int32_t* /*results*/, int* /*channel*/, int /*one*/, int /*start*/,
                        int /*end*/) {
    return 0;
}

int SimLockRecordFile(int /*loginId*/, int /*lock*/, int /*index*/, int /*outputId*/) { return 0; }

int SimIsRecordFileLocked(int /*index*/, int /*outputId*/) { return 0; }

// The condition is taken and kept nowhere: the engine has no events.
int SimSetEventSearchCondition(int /*loginId*/, const EventSearchCondition* /*condition*/) { return 0; }

void SimSetEventSearchState(int /*loginId*/, int /*stop*/) {}

// Every event search is finished when it is asked about.
int SimGetEventSearchProgress(int /*loginId*/) { return 100; }

int SimGetSearchResultCount(int /*zero*/, int /*search*/) { return 0; }

int SimGetSearchResult(int /*search*/, int /*index*/, EventSearchResult* /*result*/) { return 0; }

void SimSearchLog(LogEntry* /*entry*/, const LogSearchResult* /*result*/, int /*index*/,
                  int /*zero*/) {}

// The simulated engine has no logs: the record stays as it is.
void SimGetLogSearchResult(LogSearchResult* /*result*/) {}

int SimExportLog(int /*device*/, int /*partition*/, const char* /*folder*/,
                 const LogSearchResult* /*result*/) {
    return 0;
}
