// The picture settings sheet (see picture_set_sheet.h).
#include "picture_set_sheet.h"

#include "alarm_numbers.h"
#include "control.h"
#include "gui_state.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "record_channel_list.h"
#include "screen_dialog.h"
#include "window.h"

constexpr char kSection[] = "pictureset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000009;

struct PageEntry {
    const char* key;
    WNDPROC proc;
};
constexpr PageEntry kPages[] = {{"osdset", OsdPageProc}, {"advanceset", PictureAdvancedPageProc}};

void InitSheet(HWND dialog) {
    SetPictureSetWindow(dialog);
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet =
        CreateWindowEx("propsheet", "", kSheetStyle, 0, IDC_PICTURE_SHEET, 0, 0, rc.right, rc.bottom + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return;
    for (const PageEntry& page : kPages) {
        const CtrlInfo* key = FindOutputRecord(kSection, page.key);
        if (!key) continue;
        DialogTemplate t{};
        t.caption = key->caption ? key->caption : "";
        t.icon = reinterpret_cast<HICON>(static_cast<intptr_t>(2));
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
}

// Every way out leaves the live view in its plain mode.
void LeaveEditModes() {
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPicEditActive(0);
}

}  // namespace

int OpenPictureSetDialog(HWND host) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    return RunScreenDialog(host, PictureSetSheetProc,
                           {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

LRESULT PictureSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_CLOSE:
        SetPictureSetWindow(HWND_INVALID);
        LeaveEditModes();
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        LeaveEditModes();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

HWND PictureSheetOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

void FillPictureChannels(HWND page, int id, int all) {
    if (all) AddAllItem(page, id);
    AddRecordChannelItems(page, id, EngineHasIpChannels() == 0, 1);
}
