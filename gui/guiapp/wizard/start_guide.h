// The start-up wizard: the pages that follow the language page on a device
// that asks for it (welcome, administrator password, date and time, disks,
// recording, network, IP cameras). Each page is a modal dialog opened by
// the next button of the page below it, so the whole walk is a stack of
// open pages: the previous button closes the top page and uncovers the one
// below as it was left; ending the wizard closes every page at once and
// gives the screen back to the live view. GUI thread only.
#pragma once

#include "common.h"

enum StartGuideIds {
    IDC_GUIDE_NEXT = 4096,
    IDC_GUIDE_PREV = 4097,
    IDC_GUIDE_FINISH = 4098,  // the last page's, in the place of next
    IDC_GUIDE_SET = 4164,
    IDC_GUIDE_WIZARD_CHECK = 16384,
    IDC_GUIDE_OLD_PASSWORD = 16400,
    IDC_GUIDE_NEW_CHECK = 16401,
    IDC_GUIDE_NEW_PASSWORD = 16402,
    IDC_GUIDE_CONFIRM_PASSWORD = 16403,
    IDC_GUIDE_ZONE = 16416,
    IDC_GUIDE_DATE_FORMAT = 16417,
    IDC_GUIDE_DATE = 4946,
    IDC_GUIDE_HOUR = 4949,
    IDC_GUIDE_MINUTE = 4950,
    IDC_GUIDE_SECOND = 4951,
};

// The pages, each modal over its host (the page below it; the live-view
// window for the first); each returns what DialogBoxIndirectParam returns.
int OpenStartGuideDialog(HWND host);
int OpenGuidePasswdDialog(HWND host);
int OpenGuideTimeDialog(HWND host);
int OpenGuideDiskDialog(HWND host);
int OpenGuideRecordDialog(HWND host);
int OpenGuideNetDialog(HWND host);
int OpenGuideIpcDialog(HWND host);

// The wrong old passwords typed in a row on the password page (the third
// ends the wizard); 0 when the page opens and after a step that succeeded.
int GetGuidePasswdFailures();
