// The event results' shared state and helpers (see event_results.h).
#include "event_results.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "event_condition.h"
#include "gui_state.h"
#include "playback_state.h"
#include "user_rights.h"

// Turns a found event into a time playback request and keeps the padding, in seconds, that widens
// its range. The start and end are worked out from the result's own times and the two settings,
// left in the globals as well as returned, then sent with the result's channels to
// RunPlaybackRequest. The other helpers test channel masks, build the source text and read the
// current user's playback rights.
int g_eventPreSeconds = EVENT_SECONDS_DEFAULT;
int g_eventPostSeconds = EVENT_SECONDS_DEFAULT;
int g_eventPlayStart = 0;
int g_eventPlayEnd = 0;

namespace {
constexpr uint64_t kChannelBits = EVENT_PLAYABLE_CHANNELS;
// Stops the build if the header's literal 48 and EVENT_CHANNEL_BITS ever differ, since the mask
// tests use one and the request loop the other.
static_assert(kChannelBits == (uint64_t{1} << EVENT_CHANNEL_BITS) - 1);
constexpr uint8_t kAllFiles = 255;
}  // namespace

void SetEventPreSeconds(int seconds) { g_eventPreSeconds = seconds; }
int GetEventPreSeconds() { return g_eventPreSeconds; }
void SetEventPostSeconds(int seconds) { g_eventPostSeconds = seconds; }
int GetEventPostSeconds() { return g_eventPostSeconds; }

int ComputeEventPlayStart(const EventSearchResult* result) {
    g_eventPlayStart = result->start - g_eventPreSeconds;
    return g_eventPlayStart;
}

int ComputeEventPlayEnd(const EventSearchResult* result) {
    // An end of 1000 with 30 seconds after gives 1030. With the marker value the result's own end
    // plays no part.
    g_eventPlayEnd = g_eventPostSeconds == EVENT_POST_TO_SEARCH_END ? GetEventSearchCondition()->end
                                                                    : result->end + g_eventPostSeconds;
    return g_eventPlayEnd;
}

int IsEventSearchType(int type) {
    const uint16_t t = static_cast<uint16_t>(type);
    return t == EVENT_TYPE_ALARM_IN || t == EVENT_TYPE_MOTION;
}

int FirstMaskChannel(uint64_t mask) {
    // Higher bits are dropped first, so a mask holding only those gives 0. Bit 4 alone gives
    // channel 5.
    mask &= kChannelBits;
    return mask ? std::countr_zero(mask) + 1 : 0;
}

int HasSeveralChannels(uint64_t mask) { return std::popcount(mask & kChannelBits) >= 2; }

void FormatAlarmSourceText(const EventSearchResult* result, char* out) {
    const int inputs = GetDeviceAbility()->alarmInCount;
    // Sources count the recorder's inputs first, then the cameras: with 16 inputs, source 18 and
    // ipInput 3 read "D2<-3 ".
    if (result->source <= inputs) {
        std::snprintf(out, EVENT_SOURCE_TEXT_LEN, "A<-%d ", result->source);
    } else {
        std::snprintf(out, EVENT_SOURCE_TEXT_LEN, "D%d<-%d ", result->source - inputs, result->ipInput);
    }
}

int PlayEventResultChannels(const EventSearchResult* result, int* exceeded) {
    PlaybackRequest request;
    std::memset(&request, 0, sizeof request);
    for (int n = 0; n < PLAYBACK_CHANNEL_MAX && n < EVENT_CHANNEL_BITS; ++n)
        if (result->sources >> n & 1) request.channels[n] = 1;
    request.recordType = kAllFiles;
    request.fileStatus = kAllFiles;
    request.start = ComputeEventPlayStart(result);
    request.end = ComputeEventPlayEnd(result);
    return RunPlaybackRequest(&request, GetCurDispDev(), exceeded);
}

uint64_t ReadUserPlaybackMask() {
    auto users = std::make_unique<UserConfig>();  // zeroed: the engine may write nothing
    EngineGetUserConfig(users.get());
    const int user = GetCurUserIndex();
    if (user < 0 || user >= USER_COUNT) return 0;
    return users->rows[user].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK];
}
