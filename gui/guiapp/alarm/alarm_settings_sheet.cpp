// The alarm settings sheet (see alarm_settings_sheet.h).
#include "alarm_settings_sheet.h"

#include "alarm_in_page.h"
#include "alarm_out_page.h"
#include "alarm_sheet_pages.h"
#include "control.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "window.h"

// Puts the input page and the output page into one property sheet and opens it on the page of the
// alarm chosen beforehand. The choice is read while the dialog initialises, so it must be stored
// before OpenAlarmSettingsSheet is called.
constexpr char kSection[] = "alarmset";

namespace {

// The order matters: InitSheet uses tab 0 for inputs and tab 1 for outputs.
constexpr AlarmSheetPage kPages[] = {{kSection, "alarmin", AlarmInPageProc}, {kSection, "alarmout", AlarmOutPageProc}};

void InitSheet(HWND dialog) {
    HWND sheet = CreateAlarmSheet(dialog, IDC_ALARM_SHEET, kPages);
    int mode = 0;
    int index = 0;
    GetAlarmEditItem(&mode, &index);
    if (sheet) SendMessage(sheet, PSM_SETACTIVEINDEX, mode == 1 ? 1 : 0, 0);
}

}  // namespace

int OpenAlarmSettingsSheet(HWND host) {
    RunMenuScreen(host, AlarmSettingsSheetProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
    return 0;
}

LRESULT AlarmSettingsSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    return AlarmSheetDialogProc(dialog, message, wParam, lParam, InitSheet);
}
