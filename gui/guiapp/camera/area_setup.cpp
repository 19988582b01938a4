// The start of an area set-up (see area_setup.h).
#include "area_setup.h"

#include "app_messages.h"
#include "control.h"
#include "copy_button.h"
#include "gui_services.h"
#include "gui_state.h"
#include "model_checks.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "video_adjust_panel.h"
#include "window.h"

namespace {

// Moves the user from a settings page to an editor on the live picture. Once the right is
// confirmed, the mode is set, the channel is shown alone, the page's record is handed to the
// shared edit state and the menu windows are hidden; the editor starts last, as it works on what
// those steps prepared. Modes other than image adjust are started by a message to the preview
// window, which then becomes the active one.
bool IsLive(HWND hwnd) { return hwnd && hwnd != HWND_INVALID; }

void Hide(HWND hwnd) {
    if (IsLive(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

bool IsSpecialIpChannel(int channel) {
    if (!IsIpChan(channel)) return false;
    IpChannelConfig config{};
    int state = 0;
    // IP channels have their own numbering from 1: with 16 analog channels, channel 18 is IP
    // channel 2.
    EngineGetIpChannelConfig(channel - GetDeviceAbility()->analogChanCount, &config, &state);
    return IsSpecialIpcType(static_cast<int>(config.cameraType)) != 0;
}

// The channel full screen on the current output, the other layouts saved.
void ShowChannelAlone(int channel) {
    const int output = GetCurDispDev();
    // Saved before the single-channel view replaces the layout, as the old window count could not
    // be read afterwards.
    SetAreaSetupSaved(GetCurLayoutWindowCount(), GetCurPtzChannel());
    const int shown = channel != 0 ? channel : GetPictureDefaultChannel();
    if (IsSpecialIpChannel(shown))
        EngineShowSingleIpChannel(output, shown);
    else
        EngineShowSingleChannel(output, shown);
}

void HandOver(HWND page, int mode, int channel) {
    PictureConfig* record = mode == SCREEN_MODE_OSD_EDIT ? GetOsdEditRecord() : GetAdvancedEditRecord();
    // The boxes show what the page's fields say, stored or not.
    if (mode == SCREEN_MODE_OSD_EDIT) SetOsdBoxLook(ReadOsdPageLook(page));
    if (mode != SCREEN_MODE_OSD_EDIT && mode != SCREEN_MODE_IMAGE_ADJUST) SetPicEditParam(record);
    SetPicEditTarget(channel, record);
}

void HideScreens() {
    Hide(GetPictureSetWindow());
    if (!IsUrlCameraModel()) Hide(GetCamSourceWindow());
    Hide(GetSysMenuWindow());
    Hide(GetMainMenuWindow());
}

int EditorMessage(int mode) {
    switch (mode) {
    case SCREEN_MODE_OSD_EDIT: return MSG_EDIT_OSD;
    case SCREEN_MODE_MASK_EDIT: return MSG_EDIT_MASK;
    case SCREEN_MODE_TAMPER_EDIT: return MSG_EDIT_TAMPER;
    case SCREEN_MODE_MOTION_EDIT: return MSG_EDIT_MOTION;
    // Image adjust has no message; RunEditor handles that mode before it asks for one.
    default: return 0;
    }
}

void RunEditor(int mode) {
    HWND preview = GetPreviewWindow();
    if (mode == SCREEN_MODE_IMAGE_ADJUST) {
        OpenVideoAdjustDialog(preview);
        // Undoes the lock set by StartAreaSetup. The other modes leave this function without
        // lifting it here.
        EnableDispSwitch(1);
        return;
    }
    if (!IsLive(preview)) return;
    SendMessage(preview, EditorMessage(mode), 0, 0);
    EnableWindow(preview, TRUE);
    SetActiveWindow(preview);
}

}  // namespace

int StartAreaSetup(HWND page, int mode) {
    // Checked before anything changes, so a refusal needs no undoing.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    EnableDispSwitch(0);
    SetScreenMode(mode);
    const int channel = mode == SCREEN_MODE_OSD_EDIT ? GetPictureSetChannel() : GetAreaSetupChannel();
    ShowChannelAlone(channel);
    HandOver(page, mode, channel);
    HideScreens();
    RunEditor(mode);
    SetPicEditActive(0);
    SendDlgItemMessage(page, IDC_PICTURE_APPLY, MSG_ENABLE, 1, 0);
    if (mode == SCREEN_MODE_OSD_EDIT)
        UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
    else
        UpdateCopyButtonPair(page, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO);
    return 0;
}
