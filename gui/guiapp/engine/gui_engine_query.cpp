// The simulated engine's answers about the device: first front panel, no
// upgrade running, the five-row resolution list with 4CIF as the highest
// analog resolution, custom bit rates up to 6144 kbit/s, and no DHCP or
// PPPoE connection.
#include "gui_engine_sim.h"

namespace {

constexpr int kSimMaxResolutionClass = 2;  // 4CIF
constexpr int kSimMaxBitrate = 6144;       // kbit/s

}  // namespace

int SimGetPanelType() { return 0; }

int SimGetHelpPanelKind() { return 0; }

int SimGetUpgradeProgress() { return 100; }

int SimSupportsHighResolution() { return 1; }

int SimGetChannelMaxResolution(int /*channel*/) { return kSimMaxResolutionClass; }

int SimGetChannelResolution(int /*resolution*/) { return 0; }

// Every frame rate is offered; the buffer is not read by the screens.
int SimGetFrameRateList(void* /*list*/, int /*resolutionClass*/) { return 0; }

int SimGetMaxBitrate(int /*channel*/, int /*one*/) { return kSimMaxBitrate; }

int SimGetDhcpState() { return 0; }

int SimGetPppoeState() { return 0; }

uint32_t SimGetPppoeIp() { return 0; }

uint32_t SimGetGateway() { return 0; }

uint32_t SimGetDhcpNetmask() { return 0; }

uint32_t SimGetPppoeNetmask() { return 0; }
