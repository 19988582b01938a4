// The advanced page ("advancesetting") of the record settings: the disk
// recovery switch and what the eSATA disk is used for. A changed eSATA use
// needs a restart: it is asked first, written on yes and followed by the
// rebooting notice. GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_ADVANCED_RECOVERY = 5376,
    IDC_ADVANCED_ESATA = 5377,
};

LRESULT RecordAdvancedPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// Stores the page: 0, or -1 when the restart question was answered no.
int ApplyEsataConfig(HWND page);
