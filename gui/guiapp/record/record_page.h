// What the pages of the settings sheets built alike answer alike: the
// sheet's page messages, and creation, painting and commands handed to the
// page's own functions (a table per page). GUI thread only.
#pragma once

#include "common.h"
#include "screen_sheet.h"

struct RecordPageOps {
    void (*init)(HWND page);
    void (*paint)(HWND page);
    void (*command)(HWND page, int id, int code);
    void (*destroy)(HWND page);  // NULL: nothing to forget
    // The page's part in the sheet's OK (screen_sheet.h); a page without an
    // Apply leaves both NULL, and its commands reach it unseen by the sheet.
    SheetPageChecks sheet;
};

// The page procedure body: messages the table does not take go to
// DefaultPageProc.
LRESULT DispatchRecordPage(const RecordPageOps& ops, HWND page, int message, WPARAM wParam, LPARAM lParam);
// Closes the record settings dialog a page belongs to (its additional data).
void CloseRecordSheet(HWND page);
