// The record search state and its request (see record_search_state.h).
#include "record_search_state.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "channel_grid.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "playback_state.h"
#include "search_result_dialog.h"
#include "search_time.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Turns the search dialog's controls into a playback request and keeps what other screens need
// from it: the channel list, its count and the span's times of day. ReadRequest is the common
// path: it reads filters, channels and times, checks them and saves the request.
// BuildRecordSearchRequest then runs it and judges the number of files, except in day mode, while
// PrepareRecordSearchPlayback runs it and leaves starting to its caller. Failures come back as
// negative codes for ShowRecordSearchError. Some shared values are written before the checks, so a
// refused request can still change them.
struct RecordSearchState {
    int channels[RECORD_SEARCH_CHANNELS] = {};
    int channelCount = 0;
    int startHour = 0, startMinute = 0;
    int endHour = 0, endMinute = 0;
};
RecordSearchState g_recordSearch;

// The grid's positions: the analog channels and the 32 IP channels after them.
int GridPositions() { return static_cast<int>(GetDeviceAbility()->analogChanCount) + 32; }

uint8_t ComboByte(HWND dialog, int id) {
    // Only the low byte is kept, so a reply of -1 would be stored as 255.
    return static_cast<uint8_t>(SendDlgItemMessage(dialog, id, CB_GETCURINDEX, 0, 0) & 0xFF);
}

// The checked boxes into the request, the record search list and the
// current output's selected channels; the number of checked boxes.
int ReadCheckedChannels(HWND dialog, PlaybackRequest& request) {
    int* searchList = GetRecordSearchChannels();
    int* selected = GetSelectedPlaybackChannels();
    // Only the search list is cleared here. Old entries of the selected list beyond the new count
    // stay, which is why PrepareRecordSearchPlayback clears them afterwards.
    std::fill(searchList, searchList + RECORD_SEARCH_CHANNELS, 0);
    int count = 0;
    const int positions = GridPositions();
    for (int n = 0; n < positions; ++n) {
        const bool checked = SendDlgItemMessage(dialog, IDC_CHAN_BOX_FIRST + n, BM_GETCHECK, 0, 0) == 1;
        // The request holds one flag per position, counted from 0, while the two lists hold
        // channel numbers from 1: a tick on box 4 sets channels[4] and adds 5 to the lists.
        if (n < PLAYBACK_CHANNEL_MAX) request.channels[n] = checked ? 1 : 0;
        if (!checked) continue;
        if (count < RECORD_SEARCH_CHANNELS) {
            searchList[count] = n + 1;
            selected[count] = n + 1;
        }
        // Counting goes on after the lists are full, so the result can exceed 48; ReadRequest caps
        // it before storing it as a length.
        ++count;
    }
    return count;
}

// The start date's day at 00:00:00 or 23:59:59.
void ReadStartDay(struct tm* tm, HWND dialog, bool end) {
    // Clearing the structure gives 00:00:00, so only the end of the day has to set a time.
    std::memset(tm, 0, sizeof *tm);
    HWND date = GetDlgItem(dialog, IDC_SEARCH_START_DATE);
    tm->tm_year = static_cast<int>(SendMessage(date, CB_GETYEAR, 0, 0)) - 1900;
    tm->tm_mon = static_cast<int>(SendMessage(date, CB_GETMONTH, 0, 0)) - 1;
    tm->tm_mday = static_cast<int>(SendMessage(date, CB_GETDAY, 0, 0));
    if (end) {
        tm->tm_hour = 23;
        tm->tm_min = 59;
        tm->tm_sec = 59;
    }
    tm->tm_isdst = -1;
}

void ReadTimes(HWND dialog, int playMode, struct tm* start, struct tm* end) {
    if (playMode == RECORD_SEARCH_PLAY_TIME) {
        ReadSearchStartTime(start, dialog, 0);
        ReadSearchEndTime(end, dialog, 0);
        start->tm_isdst = -1;
        end->tm_isdst = -1;
    } else {
        // Day mode takes both ends from the start date, so the stop date and the chosen times have
        // no effect.
        ReadStartDay(start, dialog, false);
        ReadStartDay(end, dialog, true);
    }
}

void ShowFormatted(HWND window, const char* key, int a, int b, int conversions) {
    char text[SHARED_TEXT_LEN] = "";
    // The conversions argument must match the number of values the format expects. If no usable
    // format is found, the raw caption is shown without values, and without a caption the hint
    // text is empty.
    if (const char* format = GetCtrlFormat("searchrecord", key)) {
        if (conversions == 2) FormatTextCut(text, sizeof text, format, a, b);
        else FormatTextCut(text, sizeof text, format, a);
    } else {
        CtrlInfo* info = nullptr;
        if (GetCtrlInfo("searchrecord", key, &info) == 1 && info && info->caption)
            CopyTextCut(text, sizeof text, info->caption);  // not a usable format: shown as it is
    }
    ShowHintText(window, text);
}

}  // namespace

int* GetRecordSearchChannels() { return g_recordSearch.channels; }
int GetRecordSearchChannelCount() { return g_recordSearch.channelCount; }
void SetRecordSearchChannelCount(int count) { g_recordSearch.channelCount = count; }

void SetSearchDaySpanStart(int hour, int minute) {
    g_recordSearch.startHour = hour;
    g_recordSearch.startMinute = minute;
}

void SetSearchDaySpanEnd(int hour, int minute) {
    g_recordSearch.endHour = hour;
    g_recordSearch.endMinute = minute;
}

void GetSearchDaySpanStart(int* hour, int* minute) {
    if (hour) *hour = g_recordSearch.startHour;
    if (minute) *minute = g_recordSearch.startMinute;
}

void GetSearchDaySpanEnd(int* hour, int* minute) {
    if (hour) *hour = g_recordSearch.endHour;
    if (minute) *minute = g_recordSearch.endMinute;
}

namespace {

// What the builder and Play share: the dialog's filters, ticked channels and
// range into the request, the channel lists, their counts and the kept time
// range; 0, or the result that stops there.
int ReadRequest(HWND dialog, int playMode, PlaybackRequest& request) {
    std::memset(&request, 0, sizeof request);
    request.recordType = ComboByte(dialog, IDC_RECORD_FILE_TYPE);
    // Filters and channel lists are stored before the count is checked, so a request refused for
    // its channels has already replaced them.
    SetSearchRecordType(request.recordType);
    request.fileStatus = ComboByte(dialog, IDC_RECORD_FILE_STATUS);
    SetSearchFileStatus(request.fileStatus);
    const int count = ReadCheckedChannels(dialog, request);
    if (count == 0) return RECORD_SEARCH_NO_CHANNEL;
    if (playMode == RECORD_SEARCH_DAY && count > RECORD_SEARCH_DAY_MAX_CHANNELS) return RECORD_SEARCH_DAY_CHANNELS;
    struct tm from, to;
    ReadTimes(dialog, playMode, &from, &to);
    // mktime also normalises the structure it is given, so the hour and minute saved afterwards
    // are those of the time really used. The span is saved even if the order check then fails.
    const time_t start = mktime(&from);
    SetSearchDaySpanStart(from.tm_hour, from.tm_min);
    const time_t end = mktime(&to);
    SetSearchDaySpanEnd(to.tm_hour, to.tm_min);
    // Equal times pass; only a start later than the end is refused. The channel counts, the
    // playback range and the saved request change only after this point.
    if (start > end) return RECORD_SEARCH_BAD_TIME;
    const int stored = std::min(count, static_cast<int>(RECORD_SEARCH_CHANNELS));
    request.start = static_cast<int32_t>(start);
    request.end = static_cast<int32_t>(end);
    SetRecordSearchChannelCount(stored);
    SetSelectedPlaybackChannelCount(stored);
    SetPlaybackTimeRange(request.start, request.end);
    SavePlaybackRequest(&request);
    return 0;
}

}  // namespace

int BuildRecordSearchRequest(HWND dialog, int playMode, int keepFileCount) {
    PlaybackRequest request;
    if (const int r = ReadRequest(dialog, playMode, request); r != 0) return r;
    // The day request has been saved by now but is not run, so day mode cannot report missing or
    // too many files.
    if (playMode == RECORD_SEARCH_DAY) return 0;
    int exceeded = 0;
    const int files = RunPlaybackRequest(&request, GetCurDispDev(), &exceeded);
    if (files <= 0 || HasFoundRecording() == 0) return RECORD_SEARCH_NO_FILE;
    // An exceeded limit is reported either way, but the stored file count is replaced only when
    // keepFileCount is 0; otherwise the earlier count remains and a different code says so.
    if (exceeded != 0) {
        if (keepFileCount != 0) return RECORD_SEARCH_TOO_MANY_KEPT;
        SetPlayFileCount(files);
        return RECORD_SEARCH_TOO_MANY;
    }
    if (keepFileCount == 0) SetPlayFileCount(files);
    return 0;
}

int PrepareRecordSearchPlayback(HWND dialog) {
    PlaybackRequest request;
    if (const int r = ReadRequest(dialog, RECORD_SEARCH_PLAY_TIME, request); r != 0) return r;
    // An earlier playback of more channels leaves none of its own behind.
    int* selected = GetSelectedPlaybackChannels();
    // The count was just set by ReadRequest: with 3 channels ticked after a playback of 8, entries
    // 3 to 7 would otherwise still name old channels.
    std::fill(selected + GetSelectedPlaybackChannelCount(), selected + SELECTED_PLAYBACK_CHANNELS, 0);
    // The number of files found is ignored and no limit flag is requested, so 0 means that the
    // request was handed over, not that recordings exist.
    RunPlaybackRequest(&request, GetCurDispDev(), nullptr);
    return 0;
}

void ShowRecordSearchError(HWND window, int code) {
    // Callers must test for success first, since 0 has no case and would show the unknown-error
    // text.
    switch (code) {
    case RECORD_SEARCH_NO_CHANNEL: ShowNoChanHint(window); break;
    case RECORD_SEARCH_BAD_TIME: ShowHint(window, "searchrecord", "timehint"); break;
    case RECORD_SEARCH_NO_FILE: ShowNoRecordHint(window); break;
    case RECORD_SEARCH_TOO_MANY: ShowRecordOverloadHint(window, RECORD_SEARCH_PLAY_LIMIT); break;
    case RECORD_SEARCH_TOO_MANY_KEPT:
        // The limit is passed twice because this text is formatted with two values.
        ShowFormatted(window, "searchrec_exceed_play", RECORD_SEARCH_PLAY_LIMIT, RECORD_SEARCH_PLAY_LIMIT, 2);
        break;
    case RECORD_SEARCH_DAY_CHANNELS:
        ShowFormatted(window, "searchrec_detail_maxchan", RECORD_SEARCH_DAY_MAX_CHANNELS, 0, 1);
        break;
    default: ShowHintText(window, "Unknown Search Record Error Number!!!"); break;
    }
}

// Assigning a fresh structure restores the member defaults, so a field added with an initialiser
// is reset as well. The playback state kept elsewhere is not touched.
void ResetRecordSearchState() { g_recordSearch = RecordSearchState{}; }
