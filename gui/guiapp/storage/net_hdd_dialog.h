// Adding a network disk (a NAS share or an iSCSI target) to one of the
// eight free entries of the network-disk table; for iSCSI the dialog can ask
// a server for its targets and copy one into the path. GUI thread only.
#pragma once

#include "common.h"

enum {
    IDC_NETHDD_ENTRY = 5088,
    IDC_NETHDD_TYPE = 5089,
    IDC_NETHDD_ADDRESS = 5090,
    IDC_NETHDD_PATH = 5091,
    IDC_NETHDD_SEARCH = 4148,
    IDC_NETHDD_TARGETS = 4155,
};

int OpenNetHddDialog(HWND owner);
LRESULT NetHddDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Checks the fields and stores the new entry: 0, or the code ShowNetHddError
// explains (-1, -2, -10 .. -12, or the engine's).
int ApplyNetHddAdd(HWND dialog);
void ShowNetHddError(HWND dialog, int code);
// Lists the targets the last search found: 0, -1 when a name cannot be read.
int FillIscsiTargetList(HWND dialog);
