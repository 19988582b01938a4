// The layer check's fixture: a core file that needs nothing above it.
#include <cstdlib>

#include "core_helper.h"

int CoreHelper() { return std::abs(-1); }
