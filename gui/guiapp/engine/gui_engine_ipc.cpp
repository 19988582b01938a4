// The simulated engine's channels and outputs: analog channels 1 to 16 in
// use, room for 16 IP channels of which none is connected, no auxiliary
// output. IP channels are accepted and not kept; a camera search finds
// nothing.
#include "gui_engine_sim.h"

namespace {

constexpr int kSimIpChannels = 16;
constexpr int kSimOutputChoices = 3;

void SetEmpty(IpcSearchResult* result) {
    if (!result) return;
    result->list = nullptr;
    result->count = 0;
}

}  // namespace

int SimIsAnalogChannelEnabled(int channel) {
    return channel >= 1 && channel <= kSimAnalogChannels ? 1 : 0;
}

int SimIsAnalogChannel(int /*channel*/) { return 1; }

int SimEnableAnalogChannel(int /*loginId*/, int /*channel*/) { return 0; }

int SimDisableAnalogChannel(int /*loginId*/, int /*channel*/) { return 0; }

int SimHasIpChannels() { return 0; }

int SimGetIpChannelCount() { return kSimIpChannels; }

int SimGetIpChannelMask(uint32_t* mask) {
    if (mask) *mask = 0;
    return 0;
}

int SimIsIpChannelOnline(int /*ipChannel*/) { return 0; }

int SimGetIpChannelAlarmCount(int /*ipChannel*/, int* inputs, int* outputs) {
    if (inputs) *inputs = 0;
    if (outputs) *outputs = 0;
    return 0;
}

int SimAddIpChannel(int /*loginId*/, int /*ipChannel*/, const IpChannelConfig* /*config*/,
                    int /*one*/) {
    return 0;
}

int SimDeleteIpChannel(int /*loginId*/, int /*ipChannel*/, int /*one*/) { return 0; }

int SimSearchIpcs(IpcSearchResult* result) {
    SetEmpty(result);
    return 0;
}

int SimClearIpcSearch(IpcSearchResult* result) {
    SetEmpty(result);
    return 0;
}

// Only a password argument; the log masks it.
int SimTestIpc(int /*vendor*/, const char* /*password*/, uint32_t /*address*/,
               uint32_t /*netmask*/, int /*port*/, const uint8_t* /*mac*/, int /*byte1*/,
               int /*byte2*/, uint32_t /*word1*/, uint32_t /*word2*/, uint32_t /*word3*/,
               int /*one*/) {
    return 0;
}

// The connection record is neither filled nor kept; the connection state,
// when asked for, is "not connected".
int SimGetIpChannelConfig(int /*ipChannel*/, IpChannelConfig* /*config*/, int* state) {
    if (state) *state = 0;
    return 0;
}

int SimSetIpChannelConfig(int /*loginId*/, int /*ipChannel*/, const IpChannelConfig* /*config*/,
                          int /*one*/) {
    return 0;
}

int SimGetIpChannelCompressAbility(int /*ipChannel*/, IpcCompressAbility* /*ability*/) {
    return 0;
}

int SimHasAuxOutput() { return 0; }

int SimGetAuxOutputCount() { return kSimOutputChoices; }

int SimSetVideoOutputMode(int /*output*/, int /*mode*/) { return 0; }
