// The read-only system information sheet: device identity and versions,
// channel, record and alarm states, the network settings and states, and
// the disks, each as the engine reports it. Every page has one button that
// closes the sheet; the channel, record and alarm lists refill every 30
// seconds while the main output is the current one. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"

enum SystemInfoControl : int {
    IDC_SYSINFO_SHEET = 4143,
    IDC_SYSINFO_LIST = 4155,
    IDC_SYSINFO_TIP1 = 12544,
    IDC_SYSINFO_TIP2 = 12545,
    IDC_SYSINFO_TOTAL = 12320,
    IDC_SYSINFO_FREE = 12321,
};

// The page order of the sheet.
enum SystemInfoPage : int {
    SYSINFO_PAGE_DEVICE = 0,
    SYSINFO_PAGE_CHANNELS = 1,
    SYSINFO_PAGE_RECORD = 2,
    SYSINFO_PAGE_ALARMS = 3,
    SYSINFO_PAGE_NETWORK = 4,
    SYSINFO_PAGE_DISKS = 5,
};

// Runs the sheet over owner; what DialogBoxIndirectParam returns.
int OpenSystemInfoDialog(HWND owner);
LRESULT SystemInfoDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// The device page's row shifts (name, model) since it opened.
void GetSysInfoRowShifts(int* nameShift, int* modelShift);

// The pages of the lists and the network.
LRESULT DevicePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT ChanStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT RecordStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT AlarmStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT NetworkStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT DiskStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The list of a page ("ListView", id IDC_SYSINFO_LIST) over the page down to
// the hint area of (hintSection, "hint"), with the close button below it.
// Its rows alternate black and the page's background, on which white text
// and the grey of SYSINFO_GREY both stay readable.
HWND CreateSysInfoList(HWND page, const char* hintSection);
// The SysPixelIndex entry of what is not connected and of headings: a light
// grey (the darker grey gives 1.3 : 1 against a blue row).
inline constexpr int SYSINFO_GREY = 8;

// Room a channel-range text takes at most, terminator included.
inline constexpr size_t CHAN_RANGE_TEXT_LEN = 128;
// The channels of a 64-bit mask as runs: "A1~A3 A5 D2 " (analog channels
// 1..analogCount, IP channels after them, bits 0..63 only); cut after the
// last whole name that fits in size bytes. Empty for a mask of 0.
void FormatChanRangeText(char* out, size_t size, uint64_t mask, int analogCount);
