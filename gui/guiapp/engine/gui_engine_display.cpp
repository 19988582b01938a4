// The simulated engine's operations for the window system. On the recorder
// they carry the interface's picture onto the video outputs; here they accept
// what they are given and change nothing, so the window system must work
// whatever they do. They touch no shared state and take no lock.
#include "gui_engine_sim.h"

int SimRefreshDisplayRect(int /*outputId*/, const RefreshRect* /*rect*/) { return 0; }

int SimNotifyWindowChange(int /*outputId*/, const MenuSlotTable* /*table*/) { return 0; }

int SimShowMouseCursor(int /*outputId*/, int /*show*/) { return 0; }

// Returns at once: the window system's waits are for the recorder's hardware.
void SimDelayUs(int /*microseconds*/) {}

int SimSetLogo(int /*logo*/, const LogoRect* /*rect*/, int /*zero*/, int /*type*/) { return 0; }

int SimSetOutputLogo(int /*outputId*/, const LogoRect* /*rect*/, int /*logo*/, int /*layer*/) {
    return 0;
}

int SimShowOutputLogo(int /*outputId*/, int /*zero*/, int /*layer*/) { return 0; }

int SimHideOutputLogo(int /*outputId*/, int /*zero*/, int /*layer*/) { return 0; }

void SimSyncFrameBuffer(const void* /*start*/, int /*byteCount*/, int /*one*/) {}

// Nothing is ever fetched; the record is cleared so that a caller never reads
// what it held before as an event.
int SimFetchEvent(EngineEvent* event) {
    SimZero(event);
    return 0;
}

int SimProcessEvent(const EngineEvent* /*event*/) { return 0; }

int SimIsUpgrading() { return 0; }

int SimIsWarmStart() { return 0; }

int SimShowOutputHint(int /*outputId*/, const char* /*text*/, int /*show*/) { return 0; }

int SimShowOutputText(int /*outputId*/, const char* /*text*/, int /*show*/) { return 0; }
