// The record search's search over every channel, record type and file
// status of all time, as its search button runs it: what the screens that
// show found files (the result list) need first. The number of files the
// engine found (negative for a failure); the playback state keeps them.
// GUI thread, with the application started.
#pragma once

#include <climits>
#include <cstdint>

#include "gui_engine_records.h"
#include "output_state.h"
#include "playback_state.h"

inline int SearchEveryRecordFile() {
    PlaybackRequest request{};
    for (int32_t& channel : request.channels) channel = 1;
    request.recordType = PLAYBACK_FILTER_ALL;
    request.fileStatus = PLAYBACK_FILTER_ALL;
    request.end = INT32_MAX;
    return RunPlaybackRequest(&request, GetCurDispDev(), nullptr);
}
