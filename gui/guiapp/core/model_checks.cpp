// Device-model, channel, disk and output checks (see
// model_checks.h). The front-panel flags are the GUI thread's; the window
// system's desktop thread reads IsDispInEditMode, which only reads atomics
// of the state store.
#include "model_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "gui_engine.h"
#include "gui_state.h"

namespace {

struct PanelFlags {
    int shuttle = 0;
    int doubledDigit = 0;
    int f1f2 = 0;
};
PanelFlags g_panel;

struct PanelRow {
    int code;
    PanelFlags flags;
};
constexpr PanelRow kPanelTypes[] = {
    {0x301C01, {0, 0, 1}}, {0x301C02, {1, 1, 1}}, {0x301C03, {1, 0, 1}},
    {0x301C04, {0, 0, 0}}, {0x301C05, {1, 0, 0}},
};
// A code outside the table counts as a panel with every feature.
constexpr PanelFlags kUnknownPanel = {1, 1, 1};

// Rows the disk list may hold: local and eSATA disks and the network disks.
constexpr int kHddRows = 32;

// The ability record is read from the engine at each call, so callers see the current count;
// nothing is cached here.
int AnalogChannels() {
    DeviceAbility ability{};
    EngineGetAbility(&ability);
    return ability.analogChanCount;
}

}  // namespace

int IsUrlCameraModel() {
    const unsigned code = GetEngineDeviceType();
    // The ranges include both ends and leave gaps: 0x40AF and 0x4105 match, 0x40B5 and 0x40D0 do
    // not.
    return (code >= 0x40A0 && code <= 0x40AF) || (code >= 0x40C0 && code <= 0x40CF) ||
                   (code >= 0x40E0 && code <= 0x412F)
               ? 1
               : 0;
}

int GetPanelShuttle() { return g_panel.shuttle; }
int GetPanelDoubledDigit() { return g_panel.doubledDigit; }
int GetPanelF1F2() { return g_panel.f1f2; }

int DecodePanelType() {
    const int code = EngineGetPanelType();
    // The unknown-panel flags go in first and a matching row then replaces them, so flags from an
    // earlier call never linger.
    g_panel = kUnknownPanel;
    for (const PanelRow& row : kPanelTypes)
        if (row.code == code) g_panel = row.flags;
    // The capability record names no panel version field: 0 is printed.
    std::printf("Panel Version:0x%x\n", 0u);
    std::printf("Panel Type:0x%x\n", static_cast<unsigned>(code));
    std::printf("Shuttle:%d\n", g_panel.shuttle);
    std::printf("DoubledDigit:%d\n", g_panel.doubledDigit);
    std::printf("F1/F2:%d\n", g_panel.f1f2);
    return 1;
}

void ResetPanelFlags() { g_panel = PanelFlags{}; }

int IsVideoStandard(int standard) {
    // The standard is read from display entry 1, whichever output is current.
    return GetDeviceConfig()->display[1].videoStandard == standard ? 1 : 0;
}

// Channels count from 1. With 16 analog channels, 16 is analog and 17 is IP. There is no lower
// bound, so 0 is also reported as analog. IsIpChan is the exact complement.
int IsAnalogChan(int channel) { return channel <= AnalogChannels() ? 1 : 0; }
int IsIpChan(int channel) { return channel > AnalogChannels() ? 1 : 0; }

int HasUsableChannel(int kind) {
    // Analog channels are looked at only when the engine reports no IP channels. If none of them
    // is enabled, the IP mask below still decides.
    if (EngineHasIpChannels() == 0) {
        const int analog = AnalogChannels();
        for (int c = 1; c <= analog; ++c)
            if (EngineIsAnalogChannelEnabled(c)) return 1;
    }
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    // Bit n - 1 stands for IP channel n, so a mask of 5 means channels 1 and 3. The shift needs
    // IP_CHANNEL_MAX to stay within the mask's 32 bits.
    for (int n = 1; n <= IP_CHANNEL_MAX; ++n) {
        if (!(mask >> (n - 1) & 1)) continue;
        // For any kind but 1 a set bit is enough, and the online query is skipped.
        if (kind != 1 || EngineIsIpChannelOnline(n)) return 1;
    }
    return 0;
}

int FindUsableDisk() {
    std::array<HddInfo, kHddRows> rows{};
    // The cap keeps the loop below inside the array when the engine reports more disks than it has
    // rows.
    const int count = std::min(EngineGetHddList(rows.data()), kHddRows);
    // A negative count is treated like an empty list. One writable disk is enough for 0, whatever
    // the state of the others.
    if (count <= 0) return -2;
    for (int i = 0; i < count; ++i)
        if (rows[i].readOnly == 0) return 0;
    return -1;
}

int IsDispInEditMode(int dispId) {
    // Modes not named here, including ones added later, count as not editing until they get a
    // case.
    switch (GetScreenModeEx(dispId)) {
    case SCREEN_MODE_PTZ:
    case SCREEN_MODE_OSD_EDIT:
    case SCREEN_MODE_MASK_EDIT:
    case SCREEN_MODE_TAMPER_EDIT:
    case SCREEN_MODE_MOTION_EDIT:
    case SCREEN_MODE_PLAYBACK:
    case SCREEN_MODE_ZOOM: return 1;
    default: return 0;
    }
}
