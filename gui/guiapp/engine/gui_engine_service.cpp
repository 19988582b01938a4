// The simulated engine's serial port, network services, e-mail and clock.
// It neither fills nor keeps these records: each page shows and edits its
// own copy, and every store succeeds.
#include "gui_engine_sim.h"

int SimGetSerialConfig(SerialConfig* /*config*/) { return 0; }

int SimSetSerialConfig(int /*loginId*/, const SerialConfig* /*config*/) { return 0; }

int SimGetNetServiceConfig(NetServiceConfig* /*config*/) { return 0; }

int SimSetNetServiceConfig(int /*loginId*/, const NetServiceConfig* /*config*/) { return 0; }

int SimGetEmailConfig(EmailConfig* /*config*/) { return 0; }

int SimSetEmailConfig(int /*loginId*/, const EmailConfig* /*config*/) { return 0; }

int SimGetSystemTime(SystemTimeRecord* /*time*/) { return 0; }

int SimSetSystemTime(int /*loginId*/, const SystemTimeRecord* /*time*/) { return 0; }
