// The network settings: a sheet of three pages (basic: card type, DHCP,
// addresses, MAC; advanced: the buttons that open the PPPoE, DDNS, NTP,
// host-and-ports and e-mail dialogs; status: what the engine reports about
// DHCP and PPPoE) and the dialogs the advanced page opens. Every screen here
// reads its record from the engine when it opens, and again before it
// stores, so a store always starts from the engine's current values.
// GUI thread only.
#pragma once

#include "common.h"

enum NetSetControl : int {
    IDC_NET_OK = 4101,
    IDC_NET_APPLY = 4185,
    IDC_NET_SHEET = 4143,
    // Basic page.
    IDC_NET_CARDTYPE = 5056,
    IDC_NET_DHCP = 5057,
    IDC_NET_IP = 5058,
    IDC_NET_MASK = 5059,
    IDC_NET_GATEWAY = 5060,
    IDC_NET_DNS1 = 5061,
    IDC_NET_DNS2 = 5062,
    IDC_NET_MAC = 5063,
    // Advanced page.
    IDC_NET_PPPOE_SET = 5072,
    IDC_NET_DDNS_SET = 5073,
    IDC_NET_NTP_SET = 5074,
    IDC_NET_HOST_SET = 5075,
    IDC_NET_EMAIL_SET = 5076,
    // Status page.
    IDC_NET_DHCP_STATUS = 5089,
    IDC_NET_DHCP_IP = 5090,
    IDC_NET_DHCP_MASK = 5091,
    IDC_NET_DHCP_GATEWAY = 5092,
    IDC_NET_PPPOE_STATUS = 5094,
    IDC_NET_PPPOE_IP = 5095,
    IDC_NET_PPPOE_MASK = 5096,
    IDC_NET_PPPOE_GATEWAY = 5097,
    // NTP dialog.
    IDC_NTP_ENABLE = 5094,
    IDC_NTP_INTERVAL = 5095,
    IDC_NTP_SERVER = 5096,
    IDC_NTP_PORT = 5097,
    // Host and ports.
    IDC_HOST_ALARM_IP = 10516,
    IDC_HOST_ALARM_PORT = 10517,
    IDC_HOST_SERVICE_PORT = 10518,
    IDC_HOST_HTTP_PORT = 10519,
    IDC_HOST_MULTICAST = 10520,
    IDC_HOST_MTU = 10521,
    // DDNS.
    IDC_DDNS_ENABLE = 5071,
    IDC_DDNS_TYPE = 5072,
    IDC_DDNS_SERVER = 5073,
    IDC_DDNS_DOMAIN = 5074,
    IDC_DDNS_USER = 5076,
    IDC_DDNS_PASSWORD = 5077,
    IDC_DDNS_CONFIRM = 5078,
    // PPPoE.
    IDC_PPPOE_ENABLE = 5063,
    IDC_PPPOE_USER = 5064,
    IDC_PPPOE_PASSWORD = 5065,
    IDC_PPPOE_CONFIRM = 5066,
};

// The sheet, modal over host (the settings menu, the start-up wizard); what
// DialogBoxIndirectParam returns.
int OpenNetSetDialog(HWND host);
LRESULT NetSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// The pages.
LRESULT NetBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT NetAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT NetStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// Checks the basic page and stores the record: 0 when stored (also after an
// engine error other than an address conflict, which shows the set-parameter
// hint), -2 after a refused field, an address conflict or a failed write.
int ApplyNetBasePage(HWND page);
// Writes the status page's eight value fields from the engine's state. 0.
int FillNetStatusPage(HWND page);

// The dialogs of the advanced page, modal over host.
int OpenNtpDialog(HWND host);
int OpenHostDialog(HWND host);
int OpenDdnsDialog(HWND host);
int OpenPppoeDialog(HWND host);
// Their stores: 0 when stored; -2 after a refused field, a declined
// question or a failed write; the host dialog -6 after an address conflict
// and -3 when the user declined the restart and the old record was put back.
int ApplyNtpDialog(HWND dialog);
int ApplyHostDialog(HWND dialog);
// mode 1 keeps the shown account for a switch of type, mode 0 stores.
int ReadDdnsDialog(HWND dialog, int mode);
int ApplyPppoeDialog(HWND dialog);
