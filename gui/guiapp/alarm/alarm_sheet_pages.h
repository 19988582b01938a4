// What the alarm family's sheets (the alarm settings, the alarm handling
// and the alarm source dialog) build alike: a "propsheet" over the client
// area with one page per layout key that exists, the dialog as each page's
// additional data, and the dialog procedure that closes on Cancel or OK.
#pragma once

#include <span>

#include "common.h"
#include "window.h"

struct AlarmSheetPage {
    const char* section;  // the key's section: its caption names the tab
    const char* key;
    WNDPROC proc;
};

// The sheet control (style 0x8000001) with the pages whose keys exist;
// NULL when it could not be made. The caller activates a page.
HWND CreateAlarmSheet(HWND dialog, int id, std::span<const AlarmSheetPage> pages);
// The dialog procedure body: init at MSG_INITDIALOG; Cancel and OK close;
// MSG_CLOSE ends the dialog with 0.
LRESULT AlarmSheetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*init)(HWND dialog));
