// The simulated engine's implementations, one Sim<name> for every Engine<name>.
// Only the engine's own files and the operation table use these names.
#pragma once

#include "gui_engine.h"

#define ENGINE_DECLARE_SIM(ret, name, params, args) ret Sim##name params;
ENGINE_ALL_OPS(ENGINE_DECLARE_SIM)
#undef ENGINE_DECLARE_SIM
