// Seam: the refresh queue, which the timer thread drains every 60 ms, comes
// with painting. Until it lands there is nothing to refresh.
#include "window/message_queue.h"

void HandleRefreshMsgs() {}
