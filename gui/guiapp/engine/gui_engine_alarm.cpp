// The simulated engine's alarm inputs and outputs, exceptions and result
// lists. No alarm is ever raised and no output is ever on; the engine keeps
// no alarm settings, and its result lists stay empty.
#include "gui_engine_sim.h"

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

void SimTriggerAlarmOut(int /*loginId*/, int /*output*/, int /*one*/) {}

void SimClearAlarmOut(int /*loginId*/, int /*output*/, int /*one*/) {}

int SimTriggerAllAlarmOut(int /*loginId*/) { return 0; }

int SimClearAllAlarmOut(int /*loginId*/) { return 0; }

int SimSetIpAlarmOutState(int /*loginId*/, int /*ipChannel*/, int /*output*/, int /*on*/,
                          int /*one*/) {
    return 0;
}

int SimGetAlarmOutState() { return 0; }

int SimGetIpAlarmOutState(int /*ipChannel*/) { return 0; }

// No alarm or exception is current: the list is empty and has no handle.
int SimGetAlarmStatusList(int /*outputId*/, const void** list) {
    if (list) *list = nullptr;
    return 0;
}

const void* SimGetListItem(const void* /*list*/, int /*index*/) { return nullptr; }
