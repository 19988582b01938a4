// The event search's condition: the sources an alarm-input search can name
// (the recorder's own inputs, then the inputs of each IP camera), and the
// condition record built from what the search dialog has ticked.
//
// The condition names a source by one bit of a 64-bit mask and an IP
// camera's input by one bit of that camera's byte, so only what fits is
// offered: the recorder's inputs while their bit is below 64, an IP camera
// while its bit (alarm-input count + camera index) is below 64, and at most
// the first 8 inputs of a camera. The dialog's list rows are exactly these
// sources, in this order, and the search reads exactly these rows.
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include "gui_engine.h"

inline constexpr int EVENT_SOURCE_BITS = 64;
inline constexpr int EVENT_IP_CHANNELS = 32;
inline constexpr int EVENT_CAMERA_INPUTS = 8;  // the bits of one camera's input byte
inline constexpr int EVENT_CHANNEL_BITS = 48;

// One alarm input the search can name.
struct EventAlarmSource {
    int camera;  // 0 the recorder's own input, else the IP channel (1..32)
    int input;   // 1-based: the recorder's input number, or the camera's input
};

struct EventAlarmSources {
    int alarmInCount = 0;  // the recorder's own inputs offered
    std::vector<EventAlarmSource> rows;
};

// The sources from the capability record and the engine (IP channel mask,
// each camera's input count, read into zeroed values).
EventAlarmSources CollectEventAlarmSources();

// What the dialog holds when the search starts.
struct EventSearchChoice {
    int type = EVENT_TYPE_ALARM_IN;
    time_t start = 0;
    time_t end = 0;
    std::vector<bool> rowChecked;  // alarm: one flag per source row
    uint64_t motionChannels = 0;   // motion: bit n = channel n+1 ticked
};

// Error results of BuildEventSearchCondition.
enum {
    EVENT_COND_END_BEFORE_START = -2,
    EVENT_COND_NO_CHANNEL = -5,
    EVENT_COND_NO_INPUT = -6,
};

// Fills *out (cleared first) and answers 0, or one of the errors above
// (*out then holds nothing useful).
int BuildEventSearchCondition(const EventSearchChoice& choice, const EventAlarmSources& sources,
                              EventSearchCondition* out);

// The condition of the last search started (zero from each opening of the
// search dialog on).
extern EventSearchCondition g_eventSearchCondition;
EventSearchCondition* GetEventSearchCondition();
