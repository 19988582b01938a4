// The alarm family's sheets (see alarm_sheet_pages.h).
#include "alarm_sheet_pages.h"

#include "control.h"
#include "screen_dialog.h"
#include "window.h"

namespace {
// Builds a property sheet from a table of pages and supplies the dialog procedure around it. The
// caller's init function runs at MSG_INITDIALOG and is expected to create the sheet and choose its
// page.
constexpr uint32_t kSheetStyle = 0x8000001;
constexpr int kIdOk = 4101;
}  // namespace

HWND CreateAlarmSheet(HWND dialog, int id, std::span<const AlarmSheetPage> pages) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle | STYLE_VISIBLE, 0, id, 0, 0, rc.right, rc.bottom + 5,
                                dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return nullptr;
    for (const AlarmSheetPage& page : pages) {
        const CtrlInfo* key = FindMainRecord(page.section, page.key);
        // A page without a layout record is left out, and the pages after it move down one tab
        // index.
        if (!key) continue;
        DialogTemplate t{};
        t.caption = key->caption ? key->caption : "";
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    return sheet;
}

LRESULT AlarmSheetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*init)(HWND dialog)) {
    switch (message) {
    case MSG_INITDIALOG: init(dialog); break;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDCANCEL || id == kIdOk) {
            // Both buttons only close here; this procedure saves nothing itself. Other commands go
            // on to DefaultDialogProc.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
