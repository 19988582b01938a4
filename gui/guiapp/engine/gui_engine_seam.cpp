// The operation table of the engine, its reset, the Engine<name> entry points,
// the call log (under g_callLogLock) and the masking of secrets in it.
#include "gui_engine_seam.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <utility>

#include "gui_engine_sim.h"
#include "process_end.h"

namespace {

// The slots are filled by position, so ENGINE_ALL_OPS has to list the operations in the member
// order of EngineOps.
constexpr EngineOps kSimulatedOps = {
#define ENGINE_SIM_SLOT(ret, name, params, args) &Sim##name,
    ENGINE_ALL_OPS(ENGINE_SIM_SLOT)
#undef ENGINE_SIM_SLOT
};

std::mutex g_callLogLock;
std::vector<EngineCallRecord>& g_callLog = NeverDestroyed<std::vector<EngineCallRecord>>();

}  // namespace

// Slots are read and written without a lock, so replace or reset them only while no other thread
// is calling the engine.
EngineOps g_engineOps = kSimulatedOps;
std::atomic<bool> g_engineCallLogOn{false};

void ResetEngineOps() { g_engineOps = kSimulatedOps; }

void EngineCallLogStart() {
    std::lock_guard lock(g_callLogLock);
    g_callLog.clear();
    // Set while the lock is held, so a call that sees the flag on cannot append before the clear
    // is done.
    g_engineCallLogOn.store(true);
}

// Records stay until they are taken or the log is started again. A call that read the flag before
// this store still appends its record afterwards.
void EngineCallLogStop() { g_engineCallLogOn.store(false); }

std::vector<EngineCallRecord> EngineCallLogTake() {
    std::lock_guard lock(g_callLogLock);
    return std::exchange(g_callLog, {});
}

// Does not test the flag; EngineInvokeMasked has done so before the call. Records come in order of
// completion, so a call made from inside another one is logged first.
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

namespace {

// The argument of each masked operation that holds its secret.
struct SecretArg {
    std::string_view op;
    // Zero-based position in the args tuple.
    size_t index;
};
constexpr SecretArg kSecretArgs[] = {
    {"Login", 1},    // password
    {"TestIpc", 1},  // the camera's password
};

// Takes the name without its "Engine" prefix: "Login" gives 1, a name not in the table gives
// kEngineNoSecret.
constexpr size_t SecretArgIndex(std::string_view op) {
    for (const SecretArg& s : kSecretArgs)
        if (s.op == op) return s.index;
    return kEngineNoSecret;
}

}  // namespace

// A masked operation without a row in kSecretArgs stops the build. The reverse is not checked: a
// row has no effect on an operation listed in ENGINE_LOGGED_OPS, which is logged with no secret
// index.
#define ENGINE_DEFINE_MASKED_OP(ret, name, params, args)                                  \
    static_assert(SecretArgIndex(#name) != kEngineNoSecret, "no secret named for " #name); \
    ret Engine##name params {                                                             \
        return EngineInvokeMasked<ret>("Engine" #name, SecretArgIndex(#name),             \
                                       g_engineOps.name, std::forward_as_tuple args);     \
    }
ENGINE_MASKED_OPS(ENGINE_DEFINE_MASKED_OP)
#undef ENGINE_DEFINE_MASKED_OP

namespace {

// Overwrites bytes [offset, offset + size) of a logged record copy with '*'.
void Mask(std::span<unsigned char> bytes, size_t offset, size_t size) {
    // Must come before the subtraction below, which would wrap around for an offset past the end.
    if (offset >= bytes.size()) return;
    // With 10 bytes, offset 8 and size 16, only the last 2 are masked.
    size = std::min(size, bytes.size() - offset);
    std::memset(bytes.data() + offset, '*', size);
}

}  // namespace

// The pointer only selects the overload; EngineArgText passes null, so it must not be
// dereferenced.
void EngineScrubRecord(const UserRow*, std::span<unsigned char> bytes) {
    Mask(bytes, offsetof(UserRow, password), USER_PASSWORD_LEN);
}

void EngineScrubRecord(const UserConfig*, std::span<unsigned char> bytes) {
    // Treats the config as starting with USER_COUNT adjacent rows: row 2 begins at 2 *
    // sizeof(UserRow).
    for (size_t row = 0; row < USER_COUNT; ++row)
        EngineScrubRecord(static_cast<const UserRow*>(nullptr),
                          bytes.subspan(row * sizeof(UserRow), sizeof(UserRow)));
}

void EngineScrubRecord(const NetConfig*, std::span<unsigned char> bytes) {
    Mask(bytes, offsetof(NetConfig, pppoePassword), sizeof(NetConfig::pppoePassword));
}

void EngineScrubRecord(const EmailConfig*, std::span<unsigned char> bytes) {
    Mask(bytes, offsetof(EmailConfig, password), sizeof(EmailConfig::password));
}

void EngineScrubRecord(const NetServiceConfig*, std::span<unsigned char> bytes) {
    for (size_t type = 0; type < DDNS_TYPE_COUNT; ++type)
        Mask(bytes, offsetof(NetServiceConfig, ddns) + type * sizeof(DdnsEntry) +
                        offsetof(DdnsEntry, password),
             sizeof(DdnsEntry::password));
}

void EngineScrubRecord(const IpChannelConfig*, std::span<unsigned char> bytes) {
    Mask(bytes, offsetof(IpChannelConfig, password), sizeof(IpChannelConfig::password));
}
