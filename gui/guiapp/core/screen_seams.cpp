// Stand-ins for the screens that are not built yet (see screen_seams.h).
// GUI thread only, but for the call list.
#include "screen_seams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "app_messages.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "preview_input.h"
#include "preview_window.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

struct SeamValues {
    int recordSearchChannels[RECORD_SEARCH_CHANNELS] = {};
};
SeamValues g_seams;

std::mutex g_callsLock;
std::vector<std::string> g_calls;

}  // namespace

int* GetRecordSearchChannels() { return g_seams.recordSearchChannels; }

void RecordSeamCall(const char* name) {
    std::lock_guard lock(g_callsLock);
    g_calls.emplace_back(name);
}

std::vector<std::string> TakeSeamCalls() {
    std::lock_guard lock(g_callsLock);
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

void ResetScreenSeams() {
    g_seams = SeamValues{};
    TakeSeamCalls();
}
