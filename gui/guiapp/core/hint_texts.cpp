// The hints with a fixed text (see hints.h): one layout caption each, a
// modal box unless the playback rule applies, and the few side effects some
// of them carry (the power-key flag, the PTZ window, the shutdown notice).
#include "app_messages.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "hints_internal.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

// The caption filled and the text of (section, key) looked up; NULL when the
// text is missing.
const char* Prepare(const char* section, const char* key) {
    hints::FillCaption();
    return hints::LookUp(section, key);
}

// A Yes/No question of (section, key), always modal: the answer, or 0 when
// the text is missing.
int AskModal(HWND parent, const char* section, const char* key) {
    const char* text = Prepare(section, key);
    return text ? MessageBox(parent, text, HintCaptionBuffer, MB_YESNO) : 0;
}

// Always non-blocking, replacing the open box, and brought to the front.
int ShowFailureOverPlayback(HWND parent, const char* key) {
    const char* text = Prepare("playback", key);
    if (!text) return 0;
    const HWND box = hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_OK);
    if (box != HWND_INVALID) SetActiveWindow(box);
    return 0;
}

// A modal OK box that reports nothing.
int OkHint(HWND parent, const char* section, const char* key) {
    hints::ShowModalOk(parent, section, key);
    return 0;
}

int OkOrMinusOne(HWND parent, const char* section, const char* key) {
    return hints::ShowModalOk(parent, section, key) == IDOK ? 0 : -1;
}

}  // namespace

int AskDisplayReboot(HWND parent) {
    const char* text = Prepare("displayset", "reboothint");
    if (!text) return 0;
    SetPowerKeyDownFlag(1);
    if (MessageBox(parent, text, HintCaptionBuffer, MB_YESNO) == IDYES)
        hints::ScreenOps().showShutdownNotice(parent, 1);
    else
        SetPowerKeyDownFlag(0);
    return 0;
}

int ShowIpcRebootHint(HWND parent) {
    return hints::ShowModalOk(parent, "alarmset", "ipcreboot") == IDOK ? 1 : 0;
}

int ShowAlarmLayHint(HWND parent) { return OkHint(parent, "alarmset", "lay"); }

int ShowIpcRecordHint(HWND parent) { return OkHint(parent, "recordset", "ipcamerahint"); }

int ShowSetParamErrorHint(HWND parent) { return OkHint(parent, "recordset", "setparamerror"); }

int ShowSetTimeErrHint(HWND parent) { return OkHint(parent, "recordset", "settimeerr2"); }

int AskGuideExit(HWND parent) { return AskModal(parent, "startguide", "guideexit") == IDYES ? 1 : 0; }

int AskShutdown(HWND parent) {
    const int answer = AskHint(parent, "shutdown", "shutdownhint");
    return answer == 0 ? -1 : answer;  // a missing text is no confirmation either
}

int RunShutdown(HWND parent) {
    hints::ScreenOps().showShutdownNotice(parent, 0);
    return 1;
}

int ShowPermissionHint(HWND parent) {
    const char* text = Prepare("userset", "permission");
    if (!text) return 0;
    if (GetScreenMode() == SCREEN_MODE_PLAYBACK) {
        hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_OK);
        return 0;
    }
    if (MessageBox(parent, text, HintCaptionBuffer, MB_OK) == IDOK) SetPowerKeyDownFlag(0);
    return 0;
}

int ShowSwitchChannelHint(HWND parent) { return OkHint(parent, "preview", "switchchannel"); }

int Show720pRecHint(HWND parent) {
    ShowHint(parent, "playback", "720prechint");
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

int ShowNoChanHint(HWND parent) { return OkHint(parent, "searchrecord", "nochan_hint"); }

int ShowNoRecordHint(HWND parent) { return OkHint(parent, "playback", "norecordhint"); }

int ShowNoDeviceHint(HWND parent) { return OkHint(parent, "searchresult", "nodeviceerrorhint"); }

int ShowErrInvalidArgHint(HWND parent) { return OkHint(parent, "searchresult", "errinvalidarg"); }

int ShowHddReadOnlyHint(HWND parent) { return OkOrMinusOne(parent, "manualrecord", "hddreadonly"); }
int ShowHddEmptyHint(HWND parent) { return OkOrMinusOne(parent, "manualrecord", "hddempty"); }

int ShowSelectDiskHint(HWND parent) { return OkHint(parent, "diskmanager", "selectdisk"); }

int ShowNoAvailableChanHint(HWND parent) {
    ShowHint(parent, "mainmenu", EngineHasIpChannels() != 0 ? "addipc_hint" : "noavailablechan");
    return 0;
}

namespace {

// A modal screen left on the output the interface leaves would keep the GUI
// thread in its loop, its host (the live view) disabled, out of sight; the
// modes other than live view and playback belong to a screen the user is in.
// Playback is modeless: it goes on on its output and is there again when the
// interface comes back.
bool ScreenOpenOverOutput() {
    const int mode = GetScreenMode();
    return IsModalDialogOpen() || (mode != SCREEN_MODE_LIVE && mode != SCREEN_MODE_PLAYBACK);
}

}  // namespace

int AskOutputSwitch(HWND parent) {
    if (ScreenOpenOverOutput()) {
        ShowHint(parent, "preview", "output_close_first");
        return 0;
    }
    if (!GetDispSwitchEnabled()) return 0;
    return AskHint(parent, "preview", "output_switch") == IDYES ? 1 : 0;
}

void ShowSwitchRefused(HWND parent) { ShowHint(parent, "preview", "output_close_first"); }
