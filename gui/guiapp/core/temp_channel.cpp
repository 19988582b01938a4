// The temporary live channel (see temp_channel.h).
#include "temp_channel.h"

#include <pthread.h>


#include "gui_engine.h"
#include "gui_state.h"

namespace {

// Guards the whole of AddTempPreviewChannel, from the mode test to the engine call, so two callers
// cannot both read the sequence state before either has marked it.
pthread_mutex_t g_appMutex;
// While this is false AppLock does nothing, so InitAppMutex must have run before a second thread
// relies on the lock.
bool g_appMutexReady = false;

class AppLock {
public:
    AppLock() {
        if (g_appMutexReady) pthread_mutex_lock(&g_appMutex);
    }
    ~AppLock() {
        if (g_appMutexReady) pthread_mutex_unlock(&g_appMutex);
    }
    AppLock(const AppLock&) = delete;
    AppLock& operator=(const AppLock&) = delete;
};

bool ShowsLiveRows(int dispId) {
    const int mode = GetScreenModeEx(dispId);
    return mode == SCREEN_MODE_LIVE || mode == SCREEN_MODE_IDLE_RETURN || mode == SCREEN_MODE_GUIDE;
}

bool InFirstRow(int dispId, int channel) {
    // The upper bound keeps channel - 1 below PREVIEW_TILE_EMPTY, so the byte of an empty tile
    // never matches a channel.
    if (channel < 1 || channel >= PREVIEW_TILE_EMPTY + 1) return false;
    PreviewConfig config{};
    EngineGetPreviewConfig(dispId, &config);
    for (uint8_t byte : config.rows[1])
        if (byte == channel - 1) return true;
    return false;
}

}  // namespace

void InitAppMutex() {
    if (g_appMutexReady) return;
    pthread_mutex_init(&g_appMutex, nullptr);
    g_appMutexReady = true;
}

int AddTempPreviewChannel(int dispId, int channel) {
    AppLock lock;
    if (!ShowsLiveRows(dispId) || !InFirstRow(dispId, channel)) return 0;
    const int state = GetSequenceStateEx(dispId);
    // A state already marked is left alone: 3 becomes 13, and a second call keeps 13, so one
    // removal brings back 3.
    if (state < 10) SetSequenceStateEx(state + 10, dispId);
    EngineAddPreviewChannel(dispId, channel);
    return 0;
}

int RemoveTempPreviewChannel(int dispId) {
    if (ShowsLiveRows(dispId)) EngineRemovePreviewChannel(dispId);
    const int state = GetSequenceStateEx(dispId);
    if (state > 9) SetSequenceStateEx(state - 10, dispId);
    return 0;
}
