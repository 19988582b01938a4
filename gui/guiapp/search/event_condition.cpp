// The event search's sources and condition (see event_condition.h).
#include "event_condition.h"

#include <algorithm>
#include <cstring>

#include "gui_state.h"

// Turns the search dialog's choices into the condition record of an event search.
// CollectEventAlarmSources lists the alarm inputs on offer, and BuildEventSearchCondition pairs
// that list with the ticks by row index, so the ticks must belong to the same list. Camera bits
// start after alarmInCount, which therefore travels with the rows. The builder writes to the
// caller's record, which need not be the shared one kept here.
EventSearchCondition g_eventSearchCondition{};

EventSearchCondition* GetEventSearchCondition() { return &g_eventSearchCondition; }

namespace {

int CameraInputCount(int camera) {
    int inputs = 0, outputs = 0;  // the engine may answer without writing
    EngineGetIpChannelAlarmCount(camera, &inputs, &outputs);
    // Only the low byte of the count is used, cut to 8: 12 gives 8, 256 gives 0.
    return std::min(inputs & 0xFF, EVENT_CAMERA_INPUTS);
}

void SetBit(uint64_t* mask, int bit) {
    if (bit >= 0 && bit < EVENT_SOURCE_BITS) *mask |= uint64_t{1} << bit;
}

bool RowChecked(const EventSearchChoice& choice, size_t row) {
    return row < choice.rowChecked.size() && choice.rowChecked[row];
}

int FillAlarmSources(const EventSearchChoice& choice, const EventAlarmSources& sources,
                     EventSearchCondition* out) {
    for (size_t row = 0; row < sources.rows.size(); ++row) {
        if (!RowChecked(choice, row)) continue;
        const EventAlarmSource& s = sources.rows[row];
        if (s.camera == 0) {
            SetBit(&out->sources, s.input - 1);
            continue;
        }
        // A camera's bit follows the recorder's inputs: with 16 of them, camera 3 input 2 sets
        // source bit 18 and the value 2 in ipInputs[2].
        const int bit = sources.alarmInCount + s.camera - 1;
        if (bit >= EVENT_SOURCE_BITS || s.camera > EVENT_IP_CHANNELS || s.input < 1 ||
            s.input > EVENT_CAMERA_INPUTS)
            continue;
        SetBit(&out->sources, bit);
        out->ipInputs[s.camera - 1] |= static_cast<uint8_t>(1u << (s.input - 1));
    }
    return out->sources ? 0 : EVENT_COND_NO_INPUT;
}

}  // namespace

EventAlarmSources CollectEventAlarmSources() {
    EventAlarmSources sources;
    const DeviceAbility* ability = GetDeviceAbility();
    sources.alarmInCount = std::min<int>(ability ? ability->alarmInCount : 0, EVENT_SOURCE_BITS);
    for (int n = 1; n <= sources.alarmInCount; ++n) sources.rows.push_back({0, n});
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    // An absent camera gets no rows but keeps its bit, so the bits of later cameras do not shift.
    for (int k = 0; k < EVENT_IP_CHANNELS && sources.alarmInCount + k < EVENT_SOURCE_BITS; ++k) {
        if (!(mask >> k & 1)) continue;
        const int inputs = CameraInputCount(k + 1);
        for (int j = 1; j <= inputs; ++j) sources.rows.push_back({k + 1, j});
    }
    return sources;
}

int BuildEventSearchCondition(const EventSearchChoice& choice, const EventAlarmSources& sources,
                              EventSearchCondition* out) {
    std::memset(out, 0, sizeof *out);
    std::fill(std::begin(out->channels), std::end(out->channels), 1);
    out->type = static_cast<uint16_t>(choice.type);
    out->start = static_cast<int32_t>(choice.start);
    out->end = static_cast<int32_t>(choice.end);
    // Equal times pass.
    if (choice.start > choice.end) return EVENT_COND_END_BEFORE_START;
    if (out->type == EVENT_TYPE_ALARM_IN) return FillAlarmSources(choice, sources, out);
    if (out->type == EVENT_TYPE_MOTION) {
        // Bits 48 and up are dropped before the empty test, so ticks there alone count as no
        // channel.
        out->sources = choice.motionChannels & ((uint64_t{1} << EVENT_CHANNEL_BITS) - 1);
        return out->sources ? 0 : EVENT_COND_NO_CHANNEL;
    }
    return 0;
}
