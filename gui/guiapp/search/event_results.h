// What the event result list and event playback share: the seconds played
// before and after an event, the play range they give, and the small tests
// and texts of a result (EventSearchResult, gui_engine_records.h).
// GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui_engine.h"

inline constexpr int EVENT_POST_TO_SEARCH_END = 65535;  // after the event: up to the search's end
inline constexpr int EVENT_SECONDS_DEFAULT = 30;
inline constexpr size_t EVENT_SOURCE_TEXT_LEN = 32;
// The bits of channels 1..48, the channels playback can take.
inline constexpr uint64_t EVENT_PLAYABLE_CHANNELS = (uint64_t{1} << 48) - 1;

extern int g_eventPreSeconds;
extern int g_eventPostSeconds;
extern int g_eventPlayStart;
extern int g_eventPlayEnd;

void SetEventPreSeconds(int seconds);
int GetEventPreSeconds();
void SetEventPostSeconds(int seconds);
int GetEventPostSeconds();

// The result's start less the seconds before; kept and returned.
int ComputeEventPlayStart(const EventSearchResult* result);
// The search's end with EVENT_POST_TO_SEARCH_END, else the result's end plus
// the seconds after; kept and returned.
int ComputeEventPlayEnd(const EventSearchResult* result);

// 1 for EVENT_TYPE_ALARM_IN and EVENT_TYPE_MOTION (on 16 bits).
int IsEventSearchType(int type);
// The lowest of channels 1..48 in the mask; 0 when none.
int FirstMaskChannel(uint64_t mask);
// 1 when the mask holds two or more of channels 1..48.
int HasSeveralChannels(uint64_t mask);
// "A<-n " for the recorder's own input, "Dc<-j " for input j of IP channel
// c; out holds EVENT_SOURCE_TEXT_LEN bytes.
void FormatAlarmSourceText(const EventSearchResult* result, char* out);

// The logged-in user's playback channel mask, read from the engine's user
// table now (0 for a user index outside the table).
uint64_t ReadUserPlaybackMask();

// Time playback of every channel of a result over its play range
// (RunPlaybackRequest): what that answers.
int PlayEventResultChannels(const EventSearchResult* result, int* exceeded);
