// What the three pages of the record settings sheet answer alike: the
// sheet's page messages, and creation, painting and commands handed to the
// page's own functions (a table per page). GUI thread only.
#pragma once

#include "common.h"

struct RecordPageOps {
    void (*init)(HWND page);
    void (*paint)(HWND page);
    void (*command)(HWND page, int id, int code);
    void (*destroy)(HWND page);  // NULL: nothing to forget
};

// The page procedure body: messages the table does not take go to
// DefaultPageProc.
LRESULT DispatchRecordPage(const RecordPageOps& ops, HWND page, int message, WPARAM wParam, LPARAM lParam);
// Closes the record settings dialog a page belongs to (its additional data).
void CloseRecordSheet(HWND page);
