// The simulated engine's alarm inputs and outputs, exceptions and result
// lists. No alarm is ever raised; the engine keeps no alarm settings, and its
// result lists stay empty. It keeps which outputs were switched on by hand
// (for the run, from all off), as a recorder's relays stay as they were set:
// the local outputs in one word, each IP channel's in one byte. Any thread
// may ask for the states, so they are atomics.
#include <array>
#include <atomic>

#include "gui_engine_sim.h"

namespace {

constexpr int kIpChannels = 32;
constexpr uint32_t kLocalOutputsOn = (1u << kSimAlarmOutputs) - 1;

std::atomic<uint32_t> g_localOutputs{0};
std::array<std::atomic<uint8_t>, kIpChannels> g_ipOutputs{};

void SwitchLocal(int output, bool on) {
    if (output < 0 || output >= kSimAlarmOutputs) return;
    const uint32_t bit = 1u << output;
    if (on) g_localOutputs.fetch_or(bit);
    else g_localOutputs.fetch_and(~bit);
}

}  // namespace

void ResetSimAlarmOutputs() {
    g_localOutputs = 0;
    for (auto& states : g_ipOutputs) states = 0;
}

// Clears the name and the contact type; the linkage and the schedule stay as
// the caller had them.
int SimGetAlarmInConfig(int /*index*/, AlarmInConfig* config) {
    if (!config) return 0;
    std::memset(config->name, 0, sizeof config->name);
    config->type = 0;
    return 0;
}

int SimSetAlarmInConfig(int /*loginId*/, int /*index*/, const AlarmInConfig* /*config*/) {
    return 0;
}

int SimApplyAlarmInConfig(int /*index*/, const AlarmInConfig* /*config*/) { return 0; }

// Clears the name and the delay; the schedule stays as the caller had it.
int SimGetAlarmOutConfig(int /*index*/, AlarmOutConfig* config) {
    if (!config) return 0;
    std::memset(config->name, 0, sizeof config->name);
    config->delay = 0;
    return 0;
}

int SimSetAlarmOutConfig(int /*loginId*/, int /*index*/, const AlarmOutConfig* /*config*/) {
    return 0;
}

int SimGetExceptionConfig(ExceptionConfig* /*config*/) { return 0; }

int SimSetExceptionConfig(int /*loginId*/, const ExceptionConfig* /*config*/) { return 0; }

void SimTriggerAlarmOut(int /*loginId*/, int output, int /*one*/) { SwitchLocal(output, true); }

void SimClearAlarmOut(int /*loginId*/, int output, int /*one*/) { SwitchLocal(output, false); }

// Every output the recorder has: its own relays (the cameras' outputs count
// 0 here, so none of theirs).
int SimTriggerAllAlarmOut(int /*loginId*/) {
    g_localOutputs = kLocalOutputsOn;
    return 0;
}

int SimClearAllAlarmOut(int /*loginId*/) {
    ResetSimAlarmOutputs();
    return 0;
}

// An output of an IP channel (1..32) by its index from 0 (0..7); -1 for
// one the engine does not have, nothing changed.
int SimSetIpAlarmOutState(int /*loginId*/, int ipChannel, int output, int on, int /*one*/) {
    if (ipChannel < 1 || ipChannel > kIpChannels || output < 0 || output > 7) return -1;
    const auto bit = static_cast<uint8_t>(1u << output);
    auto& states = g_ipOutputs[static_cast<size_t>(ipChannel - 1)];
    if (on) states.fetch_or(bit);
    else states.fetch_and(static_cast<uint8_t>(~bit));
    return 0;
}

int SimGetAlarmOutState() { return static_cast<int>(g_localOutputs.load()); }

int SimGetIpAlarmOutState(int ipChannel) {
    if (ipChannel < 1 || ipChannel > kIpChannels) return 0;
    return g_ipOutputs[static_cast<size_t>(ipChannel - 1)].load();
}

// No alarm or exception is current: the list is empty and has no handle.
int SimGetAlarmStatusList(int /*outputId*/, const void** list) {
    if (list) *list = nullptr;
    return 0;
}

const void* SimGetListItem(const void* /*list*/, int /*index*/) { return nullptr; }
