// The simulated engine's serial port, network services, e-mail and clock.
// It keeps none of these records: each page shows and edits its own copy,
// and every store succeeds. Where the caller's copy leaves a field at 0,
// which no page offers, the engine answers what a recorder ships with.
#include <algorithm>

#include "gui_engine_sim.h"

namespace {

// 9600 baud, 8 data bits, 1 stop bit, no parity, no flow control, the
// parameter console.
constexpr SerialConfig kShippedSerial{SERIAL_BAUD_9600, SERIAL_DATA_BITS_8, 0, 0, 0, 1};

template <class T>
bool AllZero(const T& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; });
}

}  // namespace

// A port that was never set up (all zero: 50 baud, 5 bits and the PPP mode
// no page offers) is the shipped one.
int SimGetSerialConfig(SerialConfig* config) {
    if (config && AllZero(*config)) *config = kShippedSerial;
    return 0;
}

int SimSetSerialConfig(int /*loginId*/, const SerialConfig* /*config*/) { return 0; }

// NTP every hour on port 123.
int SimGetNetServiceConfig(NetServiceConfig* config) {
    if (!config) return 0;
    if (config->ntpInterval == 0) config->ntpInterval = 60;
    if (config->ntpPort == 0) config->ntpPort = 123;
    return 0;
}

int SimSetNetServiceConfig(int /*loginId*/, const NetServiceConfig* /*config*/) { return 0; }

// SMTP on port 25.
int SimGetEmailConfig(EmailConfig* config) {
    if (config && config->smtpPort == 0) config->smtpPort = 25;
    return 0;
}

int SimSetEmailConfig(int /*loginId*/, const EmailConfig* /*config*/) { return 0; }

// The simulated recorder has no network to send from: no mail server is
// ever reached, and it says so rather than claim a mail went out.
int SimSendTestEmail(int /*loginId*/, const EmailConfig* config) {
    return config ? ENGINE_MAIL_SERVER_UNREACHABLE : ENGINE_MAIL_BAD_RECORD;
}

int SimGetSystemTime(SystemTimeRecord* /*time*/) { return 0; }

int SimSetSystemTime(int /*loginId*/, const SystemTimeRecord* /*time*/) { return 0; }
