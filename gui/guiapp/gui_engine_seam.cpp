// The operation table of the engine, its reset, the Engine<name> entry points
// and the call log.
#include "gui_engine_seam.h"

#include <mutex>
#include <utility>

#include "gui_engine_sim.h"

namespace {

// Routes engine calls through g_engineOps, a table of function pointers that starts out holding
// the simulated engine's functions. The generated entry points hand their slot and arguments to
// EngineInvoke, which calls the slot and, while the log flag is on, appends a record. EngineLogin
// does the same by hand so that it can mask one argument. The lock guards the stored records; the
// flag is atomic and read without it.
constexpr EngineOps kSimulatedOps = {
#define ENGINE_SIM_SLOT(ret, name, params, args) &Sim##name,
    ENGINE_ALL_OPS(ENGINE_SIM_SLOT)
#undef ENGINE_SIM_SLOT
};

std::mutex g_callLogLock;
std::vector<EngineCallRecord> g_callLog;

}  // namespace

EngineOps g_engineOps = kSimulatedOps;
std::atomic<bool> g_engineCallLogOn{false};

void ResetEngineOps() { g_engineOps = kSimulatedOps; }

void EngineCallLogStart() {
    std::lock_guard lock(g_callLogLock);
    g_callLog.clear();
    g_engineCallLogOn.store(true);
}

void EngineCallLogStop() { g_engineCallLogOn.store(false); }

// Leaves the flag alone: if recording is on, it goes on into the emptied log.
std::vector<EngineCallRecord> EngineCallLogTake() {
    std::lock_guard lock(g_callLogLock);
    return std::exchange(g_callLog, {});
}

void EngineCallLogAppend(EngineCallRecord record) {
    std::lock_guard lock(g_callLogLock);
    g_callLog.push_back(std::move(record));
}

#define ENGINE_DEFINE_OP(ret, name, params, args)                                 \
    ret Engine##name params {                                                     \
        return EngineInvoke<ret>("Engine" #name, g_engineOps.name,                \
                                 std::forward_as_tuple args);                    \
    }
ENGINE_LOGGED_OPS(ENGINE_DEFINE_OP)
#undef ENGINE_DEFINE_OP

// The password never reaches the log.
int EngineLogin(const char* user, const char* password, int arg3, int arg4, int arg5,
                int* loginId, int arg7) {
    if (!g_engineCallLogOn.load(std::memory_order_relaxed))
        return g_engineOps.Login(user, password, arg3, arg4, arg5, loginId, arg7);
    // A null password stays null, so the log still tells it from a given one.
    const char* masked = password ? "***" : nullptr;
    // Runs before the arguments are turned into text, so the record shows loginId as the engine
    // left it.
    int result = g_engineOps.Login(user, password, arg3, arg4, arg5, loginId, arg7);
    EngineCallRecord record{"EngineLogin",
                            {EngineArgText(user), EngineArgText(masked), EngineArgText(arg3),
                             EngineArgText(arg4), EngineArgText(arg5), EngineArgText(loginId),
                             EngineArgText(arg7)},
                            result};
    EngineCallLogAppend(std::move(record));
    return result;
}
