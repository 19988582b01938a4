// The hints with a fixed text (see hints.h): one layout caption each, a
// modal box unless the playback rule applies, and the few side effects some
// of them carry (the power-key flag, the PTZ window, the shutdown notice).
#include "app_messages.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "hints_internal.h"
#include "screen_seams.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

// A Yes/No question of (section, key), always modal: the answer, or 0 when
// the text is missing.
int AskModal(HWND parent, const char* section, const char* key) {
    hints::FillCaption();
    const char* text = hints::LookUp(section, key);
    if (!text) return 0;
    return MessageBox(parent, text, HintCaptionBuffer, MB_YESNO);
}

// An OK box of (section, key) under the playback rule.
LRESULT ShowOkUnderRule(HWND parent, const char* section, const char* key) {
    hints::FillCaption();
    const char* text = hints::LookUp(section, key);
    if (!text) return 0;
    return hints::ShowUnderPlaybackRule(parent, text, HintCaptionBuffer, MB_OK);
}

// Always non-blocking, replacing the open box, and brought to the front.
int ShowFailureOverPlayback(HWND parent, const char* key) {
    hints::FillCaption();
    const char* text = hints::LookUp("playback", key);
    if (!text) return 0;
    const HWND box = hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_OK);
    if (box != HWND_INVALID) SetActiveWindow(box);
    return 0;
}

int OkOrMinusOne(HWND parent, const char* section, const char* key) {
    return hints::ShowModalOk(parent, section, key) == IDOK ? 0 : -1;
}

}  // namespace

int AskDisplayReboot(HWND parent) {
    hints::FillCaption();
    const char* text = hints::LookUp("displayset", "reboothint");
    if (!text) return 0;
    SetPowerKeyDownFlag(1);
    if (MessageBox(parent, text, HintCaptionBuffer, MB_YESNO) == IDYES)
        ShowShutdownNotice(parent, 1);
    else
        SetPowerKeyDownFlag(0);
    return 0;
}

int ShowIpcRebootHint(HWND parent) {
    return hints::ShowModalOk(parent, "alarmset", "ipcreboot") == IDOK ? 1 : 0;
}

int ShowAlarmLayHint(HWND parent) {
    hints::ShowModalOk(parent, "alarmset", "lay");
    return 0;
}

int ShowIpcRecordHint(HWND parent) {
    hints::ShowModalOk(parent, "recordset", "ipcamerahint");
    return 0;
}

int ShowSetParamErrorHint(HWND parent) {
    hints::ShowModalOk(parent, "recordset", "setparamerror");
    return 0;
}

int ShowSetTimeErrHint(HWND parent) {
    hints::ShowModalOk(parent, "recordset", "settimeerr2");
    return 0;
}

int AskGuideExit(HWND parent) { return AskModal(parent, "startguide", "guideexit") == IDYES ? 1 : 0; }

int AskShutdown(HWND parent) {
    hints::FillCaption();
    const char* text = hints::LookUp("shutdown", "shutdownhint");
    if (!text) return -1;
    if (GetScreenMode() != SCREEN_MODE_PLAYBACK) return MessageBox(parent, text, HintCaptionBuffer, MB_YESNO);
    hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_YESNO);
    return -1;
}

int RunShutdown(HWND parent) {
    ShowShutdownNotice(parent, 0);
    return 1;
}

int ShowPermissionHint(HWND parent) {
    hints::FillCaption();
    const char* text = hints::LookUp("userset", "permission");
    if (!text) return 0;
    if (GetScreenMode() == SCREEN_MODE_PLAYBACK) {
        hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_OK);
        return 0;
    }
    if (MessageBox(parent, text, HintCaptionBuffer, MB_OK) == IDOK) SetPowerKeyDownFlag(0);
    return 0;
}

int ShowSwitchChannelHint(HWND parent) {
    hints::ShowModalOk(parent, "preview", "switchchannel");
    return 0;
}

int Show720pRecHint(HWND parent) {
    ShowOkUnderRule(parent, "playback", "720prechint");
    return 0;
}

int ShowPtzErrorHint(HWND parent) {
    if (GetPtzMenuOpen()) return 1;
    const HWND ptz = GetPtzCtrlWindow();
    PostMessage(ptz, MSG_PTZ_HINT_BEGIN, 0, 0);
    SetPtzHintFlag(1);
    hints::ShowModalOk(parent, "ptzcontrol", "ptzerror");
    SetPtzHintFlag(0);
    PostMessage(ptz, MSG_PTZ_HINT_END, 0, 0);
    return 0;
}

int ShowPreviewPbFailedHint(HWND parent) { return ShowFailureOverPlayback(parent, "previewpbfailed"); }
int ShowPlaybackFailedHint(HWND parent) { return ShowFailureOverPlayback(parent, "playbackfailed"); }

int ShowNoChanHint(HWND parent) {
    hints::ShowModalOk(parent, "searchrecord", "nochan_hint");
    return 0;
}

int ShowNoRecordHint(HWND parent) {
    hints::ShowModalOk(parent, "playback", "norecordhint");
    return 0;
}

int ShowNoDeviceHint(HWND parent) {
    hints::ShowModalOk(parent, "searchresult", "nodeviceerrorhint");
    return 0;
}

int ShowErrInvalidArgHint(HWND parent) {
    hints::ShowModalOk(parent, "searchresult", "errinvalidarg");
    return 0;
}

int ShowHddReadOnlyHint(HWND parent) { return OkOrMinusOne(parent, "manualrecord", "hddreadonly"); }
int ShowHddEmptyHint(HWND parent) { return OkOrMinusOne(parent, "manualrecord", "hddempty"); }

int ShowSelectDiskHint(HWND parent) {
    hints::ShowModalOk(parent, "diskmanager", "selectdisk");
    return 0;
}

int ShowNoAvailableChanHint(HWND parent) {
    ShowHint(parent, "mainmenu", EngineHasIpChannels() != 0 ? "addipc_hint" : "noavailablechan");
    return 0;
}

int AskOutputSwitch(HWND parent) {
    if (!GetDispSwitchEnabled()) return 0;
    return AskHint(parent, "preview", "output_switch") == IDYES ? 1 : 0;
}
