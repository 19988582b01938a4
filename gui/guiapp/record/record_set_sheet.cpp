// The record settings dialog and its sheet (see record_set_sheet.h).
#include "record_set_sheet.h"

#include "control.h"
#include "record_advanced_page.h"
#include "record_schedule_page.h"
#include "record_stream_page.h"
#include "screen_dialog.h"
#include "window.h"

constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kSheetStyle = 0x8000002;

struct PageEntry {
    const char* key;
    WNDPROC proc;
};
constexpr PageEntry kPages[] = {{"baseset", RecordStreamPageProc},
                                {"advancesetting", RecordAdvancedPageProc},
                                {"workday", RecordSchedulePageProc}};

void InitSheet(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle | STYLE_VISIBLE, 0, IDC_RECORD_SHEET, 0, 0, rc.right,
                                rc.bottom + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return;
    for (const PageEntry& page : kPages) {
        const CtrlInfo* key = FindOutputRecord(kSection, page.key);
        if (!key) continue;
        DialogTemplate t{};
        t.caption = key->caption ? key->caption : "";
        // The tab's picture: system bitmap 2, none while the layout loads no
        // such picture.
        t.icon = reinterpret_cast<HICON>(static_cast<intptr_t>(2));
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
}

}  // namespace

int OpenRecordSetDialog(HWND owner) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    return RunScreenDialog(owner, RecordSetSheetProc,
                           {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

LRESULT RecordSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
