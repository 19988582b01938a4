// The record settings dialog and its sheet (see record_set_sheet.h).
#include "record_set_sheet.h"

#include "control.h"
#include "record_advanced_page.h"
#include "record_schedule_page.h"
#include "record_stream_page.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

// Runs the record settings as a modal menu screen. MSG_INITDIALOG builds the tab sheet from
// kPages, and each page then works through its own procedure, so the dialog itself holds no
// settings and only ends with code 0 and destroys its controls.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kSheetStyle = 0x8000002;

constexpr SheetPage kPages[] = {{"baseset", RecordStreamPageProc},
                                {"advancesetting", RecordAdvancedPageProc},
                                {"workday", RecordSchedulePageProc}};

// The tabs' picture: system bitmap 2, none while the layout loads no such
// picture.
constexpr intptr_t kTabIcon = 2;

void InitSheet(HWND dialog) { CreateScreenSheet(dialog, IDC_RECORD_SHEET, kSheetStyle, kSection, kPages, kTabIcon); }

}  // namespace

int OpenRecordSetDialog(HWND owner) {
    return RunMenuScreen(owner, RecordSetSheetProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
}

LRESULT RecordSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        // Cancel is turned into MSG_CLOSE so that the dialog ends in one place, whichever way it
        // is closed; a new closing step belongs in that case.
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
