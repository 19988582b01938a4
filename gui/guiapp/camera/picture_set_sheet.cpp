// The picture settings sheet (see picture_set_sheet.h).
#include "picture_set_sheet.h"

#include "alarm_numbers.h"
#include "control.h"
#include "gui_state.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "record_channel_list.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

// Opens the picture settings as a sheet with an OSD page and an advanced page, and gives both
// pages their channel lists and copy targets. InitSheet registers the dialog as the picture
// settings window; closing withdraws it and puts the screen back to live mode. Cancel is turned
// into a close message so that both take the same way out.
constexpr char kSection[] = "pictureset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000009;

constexpr SheetPage kPages[] = {{"osdset", OsdPageProc}, {"advanceset", PictureAdvancedPageProc}};

void InitSheet(HWND dialog) {
    SetPictureSetWindow(dialog);
    // The tabs carry system picture 2 (none while the layout loads no such picture).
    CreateScreenSheet(dialog, IDC_PICTURE_SHEET, kSheetStyle, kSection, kPages, 2);
}

// Every way out leaves the live view in its plain mode.
void LeaveEditModes() {
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPicEditActive(0);
}

}  // namespace

int OpenPictureSetDialog(HWND host) {
    return RunMenuScreen(host, PictureSetSheetProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
}

LRESULT PictureSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        // The control id is in the low 16 bits; the upper bits are masked off before comparing.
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
        // Repeated here for a dialog destroyed without a close message; after a close it merely
        // sets the same modes again.
        LeaveEditModes();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

HWND PictureSheetOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

// With all set, the entry for all channels goes in first, so selecting row 0 picks it.
void FillPictureChannels(HWND page, int id, int all) {
    if (all) AddAllItem(page, id);
    AddRecordChannelItems(page, id, EngineHasIpChannels() == 0, 1);
}

// A nonzero target is returned as it stands, unchecked against source or the channel list: target
// 5 gives a count of 1 holding 5.
RecordChannelList PictureCopyTargets(int source, int target) {
    if (target == 0) return ListRecordChannels(1, 1, source);
    RecordChannelList one{};
    one.count = 1;
    one.channels[0] = target;
    return one;
}
