// The network camera search: lists the devices found on the network,
// changes a found device's network parameters, and adds a camera from its
// form as an IP channel. Also holds the camera vendor table and defaults
// the IP channel dialog uses. GUI thread only.
#pragma once

#include <span>
#include <string>

#include "common.h"
#include "text_helpers.h"

enum : int {
    IDC_IPCS_REFRESH = 4176,
    IDC_IPCS_LIST = 4155,
    IDC_IPCS_CHANNEL = 8256,
    IDC_IPCS_ADDR = 8257,
    IDC_IPCS_PORT = 8258,
    IDC_IPCS_REMOTE = 8259,
    IDC_IPCS_VENDOR = 8260,
    IDC_IPCS_USER = 8261,
    IDC_IPCS_PASSWORD = 8262,
    IDC_NETPARAM_FIRST = 10560,  // + row (number, MAC, address, mask, port, password)
};

// The camera vendors: each row's key names the vendor (its caption in
// "ipcameraset") and its value is the vendor code.
inline constexpr int IPC_VENDORS = 6;
extern const TypeTextRow IpcVendorTable[IPC_VENDORS];
// Results beyond this many are not listed.
inline constexpr int IPC_SEARCH_MAX_ROWS = 256;

int GetIpcDefaultPort(int vendor);
void GetIpcDefaultUser(int vendor, char* text, size_t size);
// "IPC", "DVS", "IP Dome" or "DVR" for a device type code.
const char* FormatIpcDeviceType(unsigned code);
// Four bytes, first first, as a dotted address.
std::string FormatIpv4Bytes(std::span<const unsigned char, 4> bytes);

// Fills a vendor choice list (one item per vendor whose caption exists, the
// vendor code as value) and selects vendor.
void FillIpcVendorList(HWND dialog, int id, int vendor);
// A vendor change in a form: the port and user fields get its defaults.
void ApplyIpcVendorDefaults(HWND dialog, int portId, int userId, int vendor);

int OpenIpcSearchDialog(HWND owner);
LRESULT IpcSearchDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
int OpenIpcNetParamDialog(HWND owner);
LRESULT IpcNetParamDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Runs a new search and refills the result list.
void RefreshIpcSearch(HWND dialog);
// The result list's notifications (selection, double click).
void IpcSearchListNotify(HWND list, int id, int code, DWORD_PTR addData);
// Adds the camera of the form; 0 when added, else the refusal.
int AddIpcFromSearchForm(HWND dialog);
