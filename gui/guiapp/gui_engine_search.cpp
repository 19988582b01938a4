// The simulated engine's search operations.
#include "gui_engine_sim.h"

// The simulated engine has no logs: the record stays as it is.
void SimGetLogSearchResult(LogSearchResult* /*result*/) {}
