// The log search dialog (see log_search_dialog.h).
#include "log_search_dialog.h"

#include <ctime>

#include "busy_cursor.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "log_result_dialog.h"
#include "log_types.h"
#include "screen_dialog.h"
#include "search_time.h"
#include "shared_screen_state.h"
#include "text.h"
#include "user_rights.h"
#include "window.h"

// Asks for a major and a minor log type and a time range, has the engine search for them and opens
// the result list. A new choice in the major combo refills the minor one. Search checks the user's
// right, runs SearchLogEntries under the busy cursor and then looks at the shared LogSearchResult;
// the list dialog reads that same object, so no result is passed between the two.
constexpr char kSection[] = "searchlog";

namespace {

// Differs from the minor style only in bit 0x8; without the notices OnCommand could not refill the
// minor combo.
constexpr uint32_t kMajorStyle = 0x4800000B;  // drop-down list that notifies its changes
constexpr uint32_t kMinorStyle = 0x48000003;
constexpr int kEditLen = 0;                   // layout constant cv_edit_len

HWND CreateTypeCombo(HWND dialog, const char* key, int id, uint32_t style) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return nullptr;
    // Stands right after its caption: a record at x 100 and 80 wide puts the box at 180.
    HWND combo = CreateWindowEx("combobox", "", style, 0, id, r->x + r->w, r->y, GetGlobalDefine(kEditLen), r->h,
                                dialog, 0);
    return combo == HWND_INVALID ? nullptr : combo;
}

void InitDialog(HWND dialog) {
    SetLogSearchWindow(dialog);
    CreateLayoutButton(dialog, kSection, "searchlog", IDC_LOG_SEARCH, 1);
    MarkFormDefault(dialog, IDC_LOG_SEARCH);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    if (HWND major = CreateTypeCombo(dialog, "maintype", IDC_LOG_MAJOR_TYPE, kMajorStyle)) {
        AddTypeRowsToCombo(major, GetLogTypeTable(LOG_TABLE_MAJOR));
        // The combos are addressed by the value a row was added with, not by its position, so the
        // rows must be in before "all" (65535) can be chosen.
        SendMessage(major, CB_SETCURINDEX, LOG_TYPE_ALL, 0);
    }
    if (CreateTypeCombo(dialog, "vicetype", IDC_LOG_MINOR_TYPE, kMinorStyle))
        FillMinorTypeCombo(dialog, LOG_TYPE_ALL);
    CreateSearchTimeFields(dialog, kSection, "start_time", 0);
    CreateSearchTimeFields(dialog, kSection, "stop_time", 1);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "maintype");
    DrawRecordCaption(hdc, kSection, "vicetype");
    PaintSearchTimeLabel(hdc, kSection, "start_time");
    PaintSearchTimeLabel(hdc, kSection, "stop_time");
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// Gives the type number: with "locallogin" chosen it is 80, not the row's position 5.
int ComboValue(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURINDEX, 0, 0));
}

// The search button: the engine searches, and the list opens when it found
// entries. The right to read the log is asked here too, not only by the
// menu that opened the dialog.
void Search(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_READLOG, 0) != 0) return;
    {
        BusyCursor busy;
        // After -2 nothing was searched and the shared result is still an earlier one, which must
        // not open. After -1 it goes on, so the entries the engine kept are listed.
        if (SearchLogEntries(dialog) == -2) return;
    }
    // The list waits for its user under the arrow.
    if (GetLogSearchResult()->count > 0) OpenLogResultDialog(dialog);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_LOG_MAJOR_TYPE:
        if (code == CBN_SELCHANGE) FillMinorTypeCombo(dialog, ComboValue(dialog, IDC_LOG_MAJOR_TYPE));
        break;
    case IDC_LOG_SEARCH: Search(dialog); break;
    default: break;
    }
}

// Allows the output switch again when the search leaves, by any way.
class SwitchForbidden {
public:
    SwitchForbidden() { EnableDispSwitch(0); }
    ~SwitchForbidden() { EnableDispSwitch(1); }
    // A copy would allow the switch in its destructor while the first object still forbids it.
    SwitchForbidden(const SwitchForbidden&) = delete;
    SwitchForbidden& operator=(const SwitchForbidden&) = delete;
};

}  // namespace

int SearchLogEntries(HWND dialog) {
    const int major = ComboValue(dialog, IDC_LOG_MAJOR_TYPE);
    const int minor = ComboValue(dialog, IDC_LOG_MINOR_TYPE);
    struct tm from, to;
    ReadSearchStartTime(&from, dialog, 0);
    ReadSearchEndTime(&to, dialog, 0);
    const time_t start = mktime(&from), end = mktime(&to);
    // Equal times pass; only an end before the start is turned away.
    if (end < start) {
        ShowHint(dialog, "searchrecord", "timehint");
        return -2;
    }
    LogSearchResult* result = GetLogSearchResult();
    int found;
    {
        SwitchForbidden noSwitch;
        found = EngineFindRecordFiles(major, minor, static_cast<int>(start), static_cast<int>(end), result);
        if (found == -2) ShowLogOverloadHint(dialog, result->count);
    }
    if (found == -2) {
        // Follows the overload hint, which needs the count as the search left it, because this
        // call writes the result anew.
        EngineGetLogSearchResult(result);
        return -1;
    }
    if (result->count == 0) ShowHint(dialog, kSection, "nologfile");
    return 0;
}

LRESULT LogSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {  // MSG_CLOSE ends the dialog with 0
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        // The low half is the control and the high half its code: 0x000113A1 is code 1 from
        // control 5025.
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        break;
    case MSG_CLOSE:
        // Playback from the log hides the window stored here, so a closed dialog must not stay
        // recorded.
        SetLogSearchWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenLogSearchDialog(HWND host) {
    return RunMenuScreen(host, LogSearchDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
