// The installed engine and the stand-ins that serve until the application
// installs its own (see engine_port.h).
#include "engine_port.h"

namespace {

// An engine without a recorder: every operation succeeds with 0 and fills
// nothing, and a delay does not wait.
#define ENGINE_PORT_STAND_IN(ret, name, params, args) \
    ret StandIn##name params { return ret(); }
ENGINE_PORT_OPS(ENGINE_PORT_STAND_IN)
#undef ENGINE_PORT_STAND_IN

constexpr EnginePort kStandIns = {
#define ENGINE_PORT_STAND_IN_SLOT(ret, name, params, args) &StandIn##name,
    ENGINE_PORT_OPS(ENGINE_PORT_STAND_IN_SLOT)
#undef ENGINE_PORT_STAND_IN_SLOT
};

}  // namespace

EnginePort g_enginePort = kStandIns;

void InstallEnginePort(const EnginePort* port) {
    g_enginePort = kStandIns;
    if (!port) return;
#define ENGINE_PORT_TAKE(ret, name, params, args) \
    if (port->name) g_enginePort.name = port->name;
    ENGINE_PORT_OPS(ENGINE_PORT_TAKE)
#undef ENGINE_PORT_TAKE
}
