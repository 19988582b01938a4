// Playback starts, restarts, steps, stop and the position callback (see
// playback_operations.h); the bar's transport is in playback_transport.cpp.
#include "playback_operations.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>

#include "app_messages.h"
#include "caption_format.h"
#include "control_bar.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "playback_bar_buttons.h"
#include "playback_bar_labels.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "device_file_dialog.h"
#include "event_channel_select.h"
#include "event_results.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Starts, restarts, steps and stops playback, and follows its position. The starts share a frame:
// BeginStart stops the old playback and zeroes the total, the engine starts by time or by file
// from the shared selection and range, and EndStart stores the error detail and the new total.
// From then on PlaybackPositionCallback moves the state and the bar, and it ignores reports while
// the total is zero. Steps by file, event or day first change the shared selection and range and
// then start again. StopPlayback may open a dialog to back up cut clips, so any start can pause
// there for the user.
constexpr char kSection[] = "playback";

int Output() { return GetCurDispDev(); }
// Looked up at each use, so it follows the current output.
HWND Bar() { return GetPlaybackBarWindowEx(GetCurDispDev()); }

// The steps every start shares before the engine start.
void BeginStart() {
    // Stopping comes first, as it settles the old playback's clips and resets the bar. The zero
    // total then keeps late position reports from moving the new playback's bar.
    StopPlayback(Bar());
    EnginePlaybackInit(Output());
    SetBarProgress(Bar(), 0);
    SetPlaybackTotal(0);
}

// ... and after it.
void EndStart(int detail) {
    // The detail is kept for ShowPlaybackError, which puts it into the hints for errors -4 and -9.
    SetPlaybackErrDetail(detail);
    SetPlaybackTotal(static_cast<uint32_t>(EnginePlaybackGetTotalTime(Output())));
}

void RegisterPositionCallback() { EnginePlaybackSetPosCallback(PlaybackPositionCallback, Output()); }

// A request for the channels (filters: all), with a time range or none.
PlaybackRequest BuildRequest(const int* channels, int count, int start, int stop) {
    PlaybackRequest request{};
    for (int i = 0; i < std::min(count, static_cast<int>(PLAYBACK_CHANNEL_MAX)); ++i) {
        const int channel = channels[i];
        // Channels 2 and 5 set entries 1 and 4. An empty slot of 0 or a number above the maximum
        // is skipped and never indexes outside the array.
        if (channel >= 1 && channel <= PLAYBACK_CHANNEL_MAX) request.channels[channel - 1] = 1;
    }
    request.recordType = PLAYBACK_FILTER_ALL;
    request.fileStatus = PLAYBACK_FILTER_ALL;
    request.start = start;
    request.end = stop;
    return request;
}

int StartByTime(int start, int stop, int* detail) {
    return EnginePlaybackStartByTime(GetCurLoginId(), GetSelectedPlaybackChannels(),
                                     GetSelectedPlaybackChannelCount(), start, stop, Output(), detail);
}

void InvalidateBar(BOOL erase) {
    if (IsWindowHandle(Bar())) InvalidateRect(Bar(), nullptr, erase);
}

void FormatAndShow(HWND window, const char* key, auto... args) {
    char text[256] = {};
    FormatLayoutCaption(text, sizeof text, kSection, key, args...);
    ShowHintText(window, text);
}

// 00:00:00 and 23:59:59 of a day, local time.
void DayRange(int year, int month, int day, int* start, int* stop) {
    // The C library counts years from 1900 and months from 0, so March 2024 is 124 and 2. The -1
    // lets mktime find out whether summer time applies.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    *start = static_cast<int>(std::mktime(&tm));
    // Filled anew because mktime rewrites its argument. Both ends are converted separately, since
    // a day on which the clock changes does not last 24 hours.
    tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    tm.tm_isdst = -1;
    *stop = static_cast<int>(std::mktime(&tm));
}

// Plays the panel's ticked channels over one day: the shared tail of the
// day step and the panel's own start.
int StartDayPlayback(int year, int month, int day) {
    int channels[SELECTED_PLAYBACK_CHANNELS] = {};
    const int count = ReadPanelChannels(channels, SELECTED_PLAYBACK_CHANNELS);
    // Leaves before the shared selection is cleared, so the old one survives when no channel is
    // ticked.
    if (count == 0) return PLAYBACK_ERR_NO_CHANNEL;
    ClearSelectedPlaybackChannels();
    std::copy(channels, channels + count, GetSelectedPlaybackChannels());
    int start = 0;
    int stop = 0;
    DayRange(year, month, day, &start, &stop);
    // The request carries no time range; the day's range is stored separately afterwards and given
    // to the engine below.
    PlaybackRequest request = BuildRequest(channels, count, 0, 0);
    RunPlaybackRequest(&request, Output(), nullptr);
    SetPlaybackTimeRange(start, stop);
    SetPlaybackTotal(0);
    SetSelectedPlaybackChannelCount(count);
    SetBarProgress(Bar(), 0);
    EnginePlaybackInit(Output());
    int detail = 0;
    const int result = StartByTime(start, stop, &detail);
    EndStart(detail);
    InvalidateBar(FALSE);
    // The panel shows the asked day even when the start failed.
    SetPanelDate(year, month, day);
    // A failed start must not reach the callback and the playing state below.
    if (result != 0) return result;
    RegisterPositionCallback();
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackAudioOn(1);
    // Reverse play is offered for a single channel only.
    SetPlaybackButtonDisabled(count > 1, IDC_PB_BACK_PLAY, IDC_PB_BACK_PLAY_DISABLED);
    return 0;
}

// 31 December 2023 becomes day 32, then month 13, and ends as 1 January 2024.
void NextDay(int* year, int* month, int* day) {
    if (++*day <= GetDaysInMonth(*year, *month)) return;
    *day = 1;
    if (++*month > 12) {
        *month = 1;
        ++*year;
    }
}

// The month is moved before its length is read: 1 March 2024 becomes day 0 of February and ends as
// the 29th.
void PreviousDay(int* year, int* month, int* day) {
    if (--*day >= 1) return;
    if (--*month < 1) {
        *month = 12;
        --*year;
    }
    *day = GetDaysInMonth(*year, *month);
}

// The logged-in user's row, or NULL for an index outside the table.
const UserRow* CurrentUserRow() {
    const int user = GetCurUserIndex();
    if (user < 0 || user >= USER_COUNT) return nullptr;
    return &GetUserConfig()->rows[user];
}

bool MayPlayChannel(int channel) {
    const UserRow* row = CurrentUserRow();
    // An unknown user may play nothing. The range test keeps the shift inside the 64-bit mask,
    // where channel 5 is bit 4.
    if (!row || channel < 1 || channel > 64) return false;
    return (row->chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] >> (channel - 1) & 1) != 0;
}

// Appends a channel's name to a list of names within its size.
void AppendChannelName(char* list, size_t size, int channel) {
    char name[CHAN_NAME_TEXT_LEN] = {};
    FormatChanName(channel, name);
    const size_t used = std::strlen(list);
    // A list that is already full stays as it is; a name that does not fit is cut.
    if (used + 1 < size) CopyTextCut(list + used, size - used, name);
}

// The event a step plays: its channels and its own play range (the range
// of the event played before would otherwise play on).
EventSearchResult ReadSteppedEvent(int index) {
    EventSearchResult event{};
    // A failed read counts as an event without channels, which StepEventPlayback then refuses for
    // lack of permitted channels.
    if (EngineGetSearchResult(Output(), index, &event) == -1) event = {};
    // The 64-bit mask is handed over in halves: channels 1 to 32 in the first, 33 to 64 in the
    // second.
    SetPlaybackChannelMask(static_cast<uint32_t>(event.sources), static_cast<uint32_t>(event.sources >> 32));
    const int start = ComputeEventPlayStart(&event);
    SetPlaybackTimeRange(start, ComputeEventPlayEnd(&event));
    return event;
}

}  // namespace

int AnyPlaybackBar() {
    return IsWindowHandle(GetPlaybackBarWindowEx(GetMainDispDev())) ||
                   IsWindowHandle(GetPlaybackBarWindowEx(GetCvbsDispDev()))
               ? 1
               : 0;
}

void ShowPlaybackError(HWND window, int number) {
    // Old hints go first, so that two messages do not stand on the bar together.
    ClearPlaybackBarHints(window);
    switch (number) {
    case -1: ShowHint(window, kSection, "playbackfailed"); break;
    case -2: ShowNoSourceHint(window, EnginePlaybackGetSourceLimit()); break;
    case -3: Show720pRecHint(window); break;
    case -4: ShowNoSourceHint(window, GetPlaybackErrDetail()); break;
    case -5: ShowHint(window, kSection, "playback_err_nochan"); break;
    case -6: {
        char name[CHAN_NAME_TEXT_LEN] = {};
        FormatChanName(GetPlaybackSkipChannel(), name);
        FormatAndShow(window, "playback_error_skip", static_cast<const char*>(name));
        break;
    }
    case -7:
    case -8: break;  // their callers have spoken already
    case -9: FormatAndShow(window, "playback_error_exceed", GetPlaybackErrDetail()); break;
    case -14: ShowHint(window, kSection, "playback_err_noprev"); break;
    case -15: ShowHint(window, kSection, "playback_err_nonext"); break;
    case -20: ShowHint(window, kSection, "playback_err_nottriggerchan"); break;
    case -40: ShowHint(window, kSection, "norecordhint"); break;
    default: ShowHintText(window, "Unknown Playback Error Number!!!"); break;
    }
}

void ShowPlaybackErrorAndLeave(HWND window, int number) {
    SetScreenMode(SCREEN_MODE_LIVE);
    ShowPlaybackError(window, number);
}

void ShowPlaybackStartError(HWND window, int number) {
    ClearPlaybackBarHints(window);
    if (number != -1) {
        ShowPlaybackError(window, number);
        return;
    }
    int start = 0;
    int stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    // For the plain failure -1 the hint depends on the length of the range: more than 300 seconds
    // takes the first, and exactly 300 or less takes the second.
    if (start + 300 < stop) {
        ShowPlaybackFailedHint(window);
    } else {
        ShowPreviewPbFailedHint(window);
    }
}

// Leaves the state at stopped, where BeginStart put it; marking playback as playing after a result
// of 0 is the caller's task.
int RestartTimePlayback() {
    BeginStart();
    SetSelectedPlaybackChannelCount(GetSelectedPlaybackChannelCount());
    int start = 0;
    int stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    int detail = 0;
    const int result = StartByTime(start, stop, &detail);
    EndStart(detail);
    RegisterPositionCallback();
    return result;
}

int RestartEventPlayback() {
    // These values are taken before BeginStart, which stops the running playback and may open the
    // clip dialog.
    const int index = GetPlayFileIndex();
    const int count = GetPlayFileCount();
    const int resume = GetPlaybackResumeTime();
    int start = 0;
    int stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    PlaybackRequest request =
        BuildRequest(GetSelectedPlaybackChannels(), GetSelectedPlaybackChannelCount(), start, stop);
    BeginStart();
    RunPlaybackRequest(&request, Output(), nullptr);
    int detail = 0;
    const int result = StartByTime(start, stop, &detail);
    EndStart(detail);
    InvalidateBar(FALSE);
    if (result != 0) return result;
    RegisterPositionCallback();
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackAudioOn(1);
    EventSearchResult event{};
    EngineGetSearchResult(Output(), index, &event);
    SetPlaybackChannelMask(static_cast<uint32_t>(event.sources), static_cast<uint32_t>(event.sources >> 32));
    // Events count from 1, so the first one has no previous and the one numbered count has no
    // next.
    SetPlaybackButtonDisabled(index <= 1, IDC_PB_PREV_FILE, IDC_PB_PREV_FILE_DISABLED);
    SetPlaybackButtonDisabled(count <= index, IDC_PB_NEXT_FILE, IDC_PB_NEXT_FILE_DISABLED);
    SetPlaybackButtonDisabled(GetSelectedPlaybackChannelCount() != 1, IDC_PB_BACK_PLAY, IDC_PB_BACK_PLAY_DISABLED);
    // Only after a cancelled channel choice does the old event go on from where it was left, and
    // only if its first channel has a record at that time.
    if (IsChannelSelectCancelled() == 1 && !IsPlaybackStoppedByButton() &&
        EnginePlaybackCheckRecord(GetSelectedPlaybackChannels()[0], start, stop, resume, Output()) == 0) {
        EnginePlaybackSeekTime(resume, Output());
        // Moves the bar at once, without waiting for the next position report.
        ShowReportedPlaybackPosition(Bar());
    }
    return 0;
}

int RestartFilePlayback() {
    // StepFilePlayback takes the bounds from this copy and rebuilds the selection from it after
    // clearing the list.
    std::copy_n(GetSelectedPlaybackChannels(), SELECTED_PLAYBACK_CHANNELS, GetFilePlaybackChannels());
    BeginStart();
    SetSelectedPlaybackChannelCount(GetSelectedPlaybackChannelCount());
    const int index = GetPlayFileIndex();
    int detail = 0;
    const int result =
        EnginePlaybackStartByFile(GetCurLoginId(), index, GetSelectedPlaybackChannels(),
                                  GetSelectedPlaybackChannelCount(), Output(), &detail, 0);
    // The total is still zero from BeginStart here, so position reports stay ignored after a
    // failed start.
    if (result != 0) return result;
    EndStart(detail);
    RegisterPositionCallback();
    DisablePlaybackFileButtons(index, true);
    return 0;
}

int StepFilePlayback(int direction) {
    // Direction 0 steps forward, any other value back.
    const int index = GetPlayFileIndex() + (direction == 0 ? 1 : -1);
    int first = 0;
    int last = 0;
    GetPlaybackFileBounds(Output(), GetFilePlaybackChannels()[0], &first, &last);
    // Both bounds are tested before anything is stored or stopped, so a refused step lets the
    // current file play on.
    if (index < first) return PLAYBACK_ERR_NO_PREV;
    if (index > last) return PLAYBACK_ERR_NO_NEXT;
    SetPlayFileIndex(index);
    RecordFileInfo file{};
    EngineGetRecordFile(Output(), index, &file);
    SetPlaybackTimeRange(file.start, file.stop);
    ClearSelectedPlaybackChannels();
    const int count = GetSelectedPlaybackChannelCount();
    // A one-channel playback follows the channel of the file it steps to, and the saved copy must
    // change with it because the next step looks up its bounds there.
    if (count == 1) {
        GetSelectedPlaybackChannels()[0] = file.channel;
        GetFilePlaybackChannels()[0] = file.channel;
    } else {
        std::copy_n(GetFilePlaybackChannels(), SELECTED_PLAYBACK_CHANNELS, GetSelectedPlaybackChannels());
    }
    BeginStart();
    int detail = 0;
    const int result = EnginePlaybackStartByFile(GetCurLoginId(), index, GetSelectedPlaybackChannels(), count,
                                                 Output(), &detail, 0);
    EndStart(detail);
    SetPlaybackTileCount(count);
    RegisterPositionCallback();
    return result;
}

int StepEventPlayback(int direction) {
    int index = GetPlayFileIndex() + (direction == 0 ? 1 : -1);
    const int count = EngineGetSearchResultCount(0, Output());
    if (index <= 0) return PLAYBACK_ERR_NO_PREV;
    if (index > count) return PLAYBACK_ERR_NO_NEXT;
    // Stored before the user has chosen channels; a cancelled choice takes it back below.
    SetPlayFileIndex(index);
    SetPlayFileCount(count);
    // The rights are read from the user table in the loop below, so it is refreshed first.
    RefreshUserConfig();
    const EventSearchResult event = ReadSteppedEvent(index);
    // Names of up to 48 refused channels ("A16" or "D32" each).
    char refused[48 * 4 + 1] = {};
    int channels = 0;
    int permitted = 0;
    int only = 0;
    for (int channel = 1; channel <= PLAYBACK_CHANNEL_MAX; ++channel) {
        // Sources of binary 101 mean channels 1 and 3: channels becomes 2 and only ends as 3. That
        // last value has a use only when channels is 1.
        if (!(event.sources >> (channel - 1) & 1)) continue;
        ++channels;
        only = channel;
        if (MayPlayChannel(channel)) {
            ++permitted;
        } else {
            AppendChannelName(refused, sizeof refused, channel);
        }
    }
    // Also reached by an event without channels. The hint is given here, with the refused names.
    if (permitted == 0) {
        char text[512] = {};
        FormatLayoutCaption(text, sizeof text, kSection, "playback_error_noright", static_cast<const char*>(refused));
        ShowHintText(Bar(), text);
        return PLAYBACK_ERR_NO_RIGHT;
    }
    // With one channel in the event and at least one permitted, that channel is the permitted one
    // and needs no choice.
    if (channels == 1) {
        ClearSelectedPlaybackChannels();
        GetSelectedPlaybackChannels()[0] = only;
        SetSelectedPlaybackChannelCount(1);
        return RestartEventPlayback();
    }
    // Cleared before the dialog opens, because its value afterwards tells a cancel from a choice.
    SetChannelSelectCancelled(0);
    StopPlayback(Bar());
    const HWND panel = GetPbSelectWindow();
    // Visibility is noted first, so that only windows hidden for the dialog are shown again.
    const bool panelShown = IsWindowHandle(panel) && IsWindowVisible(panel);
    const bool barShown = IsWindowHandle(Bar()) && IsWindowVisible(Bar());
    if (panelShown) ShowWindow(panel, SW_HIDE);
    if (barShown) ShowWindow(Bar(), SW_HIDE);
    ClearPlaybackBarHints(Bar());
    OpenEventChannelSelect(GetPreviewWindow());
    if (barShown) ShowWindow(Bar(), SW_SHOW);
    if (panelShown) ShowWindow(panel, SW_SHOW);
    if (IsChannelSelectCancelled() == 0) return 0;
    // Undoes the step: the old index comes back, reading its event again restores mask and range,
    // and the saved channels are selected. RestartEventPlayback then sees the cancel flag and
    // seeks to the resume time.
    index += direction == 0 ? -1 : 1;
    SetPlayFileIndex(index);
    ReadSteppedEvent(index);
    std::copy_n(GetSavedPlaybackChannels(), SELECTED_PLAYBACK_CHANNELS, GetSelectedPlaybackChannels());
    SetSelectedPlaybackChannelCount(GetSavedPlaybackChannelCount());
    RestartEventPlayback();
    return 0;
}

int StepPlaybackDay(int direction) {
    StopPlayback(Bar());
    // Called without an array, just to count the ticked channels.
    if (ReadPanelChannels(nullptr, 0) == 0) return PLAYBACK_ERR_NO_CHANNEL;
    int year = GetPlaybackYear();
    // A month outside 1 to 12 must not reach the day arithmetic, which looks up the month's
    // length.
    int month = std::clamp(GetPlaybackMonth(), 1, 12);
    int day = GetPlaybackDay();
    if (direction == 0) {
        NextDay(&year, &month, &day);
    } else {
        PreviousDay(&year, &month, &day);
    }
    // Stored before the start, so a day that cannot be played still counts as the current one and
    // a further step goes past it.
    SetPlaybackYear(year);
    SetPlaybackMonth(month);
    SetPlaybackDay(day);
    return StartDayPlayback(year, month, day);
}

int StartPanelPlayback() {
    int year = 0;
    int month = 0;
    int day = 0;
    // A panel that gives no date is reported with the same error as one without ticked channels.
    if (GetPanelDate(&year, &month, &day) != 0) return PLAYBACK_ERR_NO_CHANNEL;
    SetPlaybackYear(year);
    SetPlaybackMonth(month);
    SetPlaybackDay(day);
    return StartDayPlayback(year, month, day);
}

int RetryWithIpChannelsClosed(HWND window, int (*start)()) {
    // Any answer but yes hands the error back with nothing started or hidden.
    if (AskHintNoSwitch(window, kSection, "playback_err_closeipc") != IDYES) return PLAYBACK_ERR_CLOSE_IPC;
    const int result = start();
    HideIpChannelsForPlayback(1);
    if (result != 0) {
        ShowPlaybackError(window, result);
        // A bar open on either output keeps the IP channels hidden; without one, the hiding is
        // taken back.
        if (!AnyPlaybackBar()) HideIpChannelsForPlayback(0);
    }
    return result;
}

int StartFileWithIpRetry(HWND window, int (*start)(void* context), void* context) {
    EnterPlaybackMode();
    int result = start(context);
    if (result == 0) return 0;
    // Playback mode is left before a hint or question appears, and entered again only after the
    // second try.
    LeavePlaybackMode();
    // Only the IP channel error is worth a second try; any other is shown and final.
    if (result != PLAYBACK_ERR_CLOSE_IPC) {
        ShowPlaybackError(window, result);
        return result;
    }
    if (AskHintNoSwitch(window, kSection, "playback_err_closeipc") != IDYES) return result;
    result = start(context);
    HideIpChannelsForPlayback(1);
    EnterPlaybackMode();
    if (result == 0) return 0;
    LeavePlaybackMode();
    ShowPlaybackError(window, result);
    if (!AnyPlaybackBar()) HideIpChannelsForPlayback(0);
    return result;
}

// Sorts the playing windows' channels into permitted and refused names and asks whether to save
// the clips; the answer goes back to OfferClips unchanged.
int AskSaveClipRights(HWND /*bar*/) {
    // 48 names of at most 3 characters ("A16", "D32") each.
    char permitted[48 * 4 + 1] = {};
    char refused[48 * 4 + 1] = {};
    const PlaybackClipWindow* windows = GetPlaybackClipWindows();
    const int count = std::min(GetSelectedPlaybackChannelCount(), static_cast<int>(PLAYBACK_CLIP_WINDOWS));
    for (int i = 0; i < count; ++i) {
        // The engine counts its windows from 1, the clip table from 0.
        const int channel = EnginePlaybackGetWindowChannel(i + 1, Output());
        if (windows[i].permitted) {
            AppendChannelName(permitted, sizeof permitted, channel);
        } else {
            AppendChannelName(refused, sizeof refused, channel);
        }
    }
    char text[512] = {};
    FormatLayoutCaption(text, sizeof text, kSection, "permissionhint", EnginePlaybackGetClipCount(Output()),
                        static_cast<const char*>(refused), static_cast<const char*>(permitted));
    return AskHintText(Bar(), text);
}

namespace {

// The clips cut during the playback just stopped: offered for backup, or
// dropped.
void OfferClips(HWND bar, int clips) {
    int answer = 0;
    if (IsClipAllPermitted()) {
        ClearPlaybackBarHints(bar);
        char text[128] = {};
        FormatLayoutCaption(text, sizeof text, kSection, "saveclip", clips);
        answer = AskHintText(bar, text);
    } else {
        answer = AskSaveClipRights(bar);
    }
    // Must wait until the question is answered, as AskSaveClipRights reads these entries.
    ClearPlaybackClipWindows();
    if (answer != IDYES) {
        EnginePlaybackClearClips(Output());
        return;
    }
    SetBackupFromClip(1);
    const HWND panel = GetPbSelectWindow();
    const bool panelShown = IsWindowHandle(panel) && IsWindowVisible(panel);
    // Bar and panel make way for the backup dialog and return only if they were visible before.
    const bool barShown = IsWindowHandle(bar) && IsWindowVisible(bar);
    if (panelShown) ShowWindow(panel, SW_HIDE);
    if (barShown) ShowWindow(bar, SW_HIDE);
    // Shifting by 10 divides by 1024; the result is passed on as a low and a high 32-bit half.
    const uint64_t kb = EnginePlaybackGetClipSize(Output()) >> 10;
    SetSearchResultBackupSize(static_cast<uint32_t>(kb), static_cast<uint32_t>(kb >> 32));
    SetDevFilesMode(3);
    OpenDeviceFileDialog(GetPreviewWindow());
    if (barShown) ShowWindow(bar, SW_SHOW);
    if (panelShown) ShowWindow(panel, SW_SHOW);
}

}  // namespace

// May be called when already stopped: the engine and the clips are then left alone, and the flags
// and the bar's controls are still reset.
void StopPlayback(HWND bar) {
    if (GetPlaybackState() != PLAYBACK_STOPPED) {
        EnginePlaybackStop(Output());
        const int clips = EnginePlaybackGetClipCount(Output());
        // With the power key down nobody is asked and the clips are dropped.
        if (clips < 1 || GetPowerKeyDownFlag()) {
            EnginePlaybackClearClips(Output());
            ClearPlaybackClipWindows();
        } else {
            OfferClips(bar, clips);
        }
    }
    SetOtherDispPaintFlag(0);
    SetPlaybackState(PLAYBACK_STOPPED);
    SetPlaybackReverseEx(Output(), 0);
    ResetClipButton(bar);
    ShowPlaybackAudioButton(bar, 1);
    EngineShowOutputText(Output(), "X1/8", 0);
    // 4 is the code of normal speed, as in SpeedKeyToCode.
    ShowBarSpeed(bar, 4);
    SetBarProgress(bar, 0);
    ShowBarPercent(bar, 0);
    ShowPlaybackPlayButtons(bar);
    if (IsWindowHandle(bar)) InvalidateRect(bar, nullptr, TRUE);
}

void StopPlaybackFromDesktop(HWND bar) {
    int display = GetCurDispDev();
    // The bar may belong to the output that is not current, so its owner is looked up; without a
    // match the current output is taken.
    for (int candidate : {GetMainDispDev(), GetCvbsDispDev()})
        if (IsWindowHandle(bar) && GetPlaybackBarWindowEx(candidate) == bar) display = candidate;
    if (GetPlaybackStateEx(display) != PLAYBACK_STOPPED) {
        EnginePlaybackStop(display);
        // Clips are dropped here without the question StopPlayback would ask.
        EnginePlaybackClearClips(display);
    }
    SetPlaybackStateEx(display, PLAYBACK_STOPPED);
    SetPlaybackReverseEx(display, 0);
}

void ShowReportedPlaybackPosition(HWND bar) {
    int position = 0;
    int end = 0;
    EnginePlaybackGetPosition(&position, &end, Output());
    // Multiplied in 64 bits, since a position above about 21 million times 100 would overflow an
    // int. An end of 0 gives 0 percent, and the clamp covers a position past the end.
    const int64_t percent = end > 0 ? std::clamp<int64_t>(int64_t{position} * 100 / end, 0, 100) : 0;
    SetBarProgress(bar, static_cast<int>(percent));
    if (IsWindowHandle(bar)) SendNotifyMessage(bar, MSG_PLAYBACK_PROGRESS, Output(), 0);
}

void PlaybackPositionCallback(int /*arg1*/, int position, int /*arg3*/, int /*arg4*/, int /*arg5*/, int display) {
    // Works with the reported display, not the current output, as both outputs can have a playback
    // of their own.
    const uint32_t total = GetPlaybackTotalEx(display);
    if (total == 0) return;
    // Reverse play ends at position 0, forward play at the total.
    const bool atEnd = IsPlaybackReverseEx(display) ? position == 0 : static_cast<int64_t>(position) >= total;
    if (atEnd) {
        SetPlaybackStateEx(display, PLAYBACK_AT_END);
    } else if (GetPlaybackStateEx(display) != PLAYBACK_PAUSED) {
        // A late report must not lift a pause, but a position short of the end turns an ended
        // playback back into a playing one.
        SetPlaybackStateEx(display, PLAYBACK_PLAYING);
    }
    const int64_t percent = static_cast<int64_t>(position) * 100 / total;
    const HWND bar = GetPlaybackBarWindowEx(display);
    // The state above is kept up even without a bar; from here on only its display is concerned.
    if (!IsWindowHandle(bar)) return;
    const HWND track = GetDlgItem(bar, IDC_PB_PROGRESS);
    // Posted, so the callback does not wait for the window. Position 1800 of 3600 sets the track
    // to 50.
    if (IsWindowHandle(track)) PostMessage(track, TBM_SETPOS, static_cast<WPARAM>(percent), 0);
    SendNotifyMessage(bar, MSG_PLAYBACK_PROGRESS, display, 0);
}
