// MAC and IPv4 address texts and the checks of the address fields of the
// network, IP-camera and log screens.
//
// An IPv4 address travels in the engine's records as a 32-bit word with the
// first octet in the high byte (0xAC084C42 is 172.8.76.66).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"

// Room a MAC text needs: "00:1a:2b:3c:4d:5e" and the terminator.
inline constexpr size_t MAC_TEXT_LEN = 18;
// The six bytes as lower-case hexadecimal pairs joined by ":"; out (MAC_TEXT_LEN
// bytes) is cleared first.
void FormatMacText(char* out, const uint8_t* mac6);
// Reads the hexadecimal digits of text in order, skipping every other
// character, and stores each pair as one byte (first digit high) until 12
// digits are read; bytes without a pair keep their value. The number of
// bytes written.
int ParseMacText(const char* text, uint8_t* mac6);

// 1 for a dotted quad whose four fields are 0..255, or six non-empty
// numeric fields; else 0.
int IsValidIpText(const char* text);

// 1 for the name of a server a service reaches: a dotted quad IsValidIpText
// takes, or a host name of at most 253 characters whose dot-separated labels
// hold 1 to 63 ASCII letters, digits and hyphens, neither starting nor
// ending with a hyphen (a final dot is not taken); else 0 (NULL and "" too).
int IsValidHostName(const char* text);

// Address codes of the checks below; ShowIpCheckHint shows each one's hint.
enum {
    IP_CHECK_OK = 0,
    IP_CHECK_BAD_OCTET = -1,  // an octet is empty or not below 256
    IP_CHECK_LOOPBACK = -2,   // the first octet is 127
    IP_CHECK_HOST_ZERO = -3,  // the host part is all zeros
    IP_CHECK_HOST_ONES = -4,  // the host part is all ones
};
// The address of the "ipedit" control ipEditId of the dialog: 0, or -1 / -2.
int CheckIpEditValue(HWND dialog, int ipEditId);
// The host part of the address ipEditId under the mask maskEditId: 0, -3 or -4.
int CheckIpHostPart(HWND dialog, int ipEditId, int maskEditId);
// Shows the "netset" hint of a code from the checks above: -4 "host_err_255",
// -3 "host_err_0", -2 "ip_err_127", -1 the "validwanted" hint about "ip";
// other codes show nothing. 0.
int ShowIpCheckHint(HWND parent, int code);

// The dotted quad of an address word. Each function keeps its own text, so
// the two can be used in one statement; a text lasts until the next call of
// the same function.
const char* FormatIpAddr(uint32_t address);
const char* FormatIpAddr2(uint32_t address);

// Every IP-camera vendor and port is accepted in this system: 1. The error
// display does nothing: 0.
int CheckIpcPort(int vendor, int port);
int ShowIpcPortError(HWND parent, int code);
