// Seam: the tick belongs to the timers, whose module replaces this file. Until
// it lands the tick stays where tests put it.
#include "window.h"

std::atomic<uint32_t> g_tickCount{0};
