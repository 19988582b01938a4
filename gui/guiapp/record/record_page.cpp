// The record settings pages' shared message handling (see record_page.h).
#include "record_page.h"

#include "control.h"
#include "screen_sheet.h"
#include "window.h"

namespace {
// The sheet asks whether a page may be left (yes) and hands it commands it
// does not use.
constexpr int kMsgPageLeave = 298;
}  // namespace

LRESULT DispatchRecordPage(const RecordPageOps& ops, HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: ops.init(page); return 0;
    case MSG_PAINT: ops.paint(page); return 0;
    case kMsgPageLeave: return 1;
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, ops.sheet);
    case MSG_COMMAND:
        if (ops.sheet.apply && SheetRefusesOk(page, static_cast<int>(wParam & 0xFFFF))) return 0;
        ops.command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_DESTROY:
        if (ops.destroy) ops.destroy(page);
        break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}

void CloseRecordSheet(HWND page) {
    SendMessage(reinterpret_cast<HWND>(GetWindowAdditionalData(page)), MSG_CLOSE, 0, 0);
}
