// The hint family's shared state, the playback rule and the general
// functions (see hints.h). GUI thread only: the non-blocking box's procedure,
// which also changes the per-output state, runs on the same thread.
#include "hints.h"

#include <cstring>

#include "config.h"
#include "gui_state.h"
#include "hints_internal.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "window.h"

char HintCaptionBuffer[HINT_CAPTION_LEN];
int g_questionOpen = 0;

namespace {

int g_ptzHintFlag = 0;

void ClearNoBarHints(HWND) {}
int OpenNoNotice(HWND, int) { return 0; }
constexpr HintScreenOps kNoScreens = {ClearNoBarHints, OpenNoNotice};
HintScreenOps g_screenOps = kNoScreens;

HWND BarOf(int dispId) { return GetPlaybackBarWindowEx(dispId); }

// A modal question shown over playback counts as an open box on its output
// while it is up; afterwards the output's flags are as they were found (a
// non-blocking box that closed meanwhile is not brought back).
class QuestionOverPlayback {
public:
    QuestionOverPlayback() : output_(GetCurDispDev()), active_(GetScreenMode() == SCREEN_MODE_PLAYBACK) {
        if (!active_) return;
        priorQuestion_ = g_questionOpen;
        g_questionOpen = 1;
        SetPlaybackBoxIdle(0, BarOf(output_));
    }
    ~QuestionOverPlayback() {
        if (!active_) return;
        g_questionOpen = priorQuestion_;
        StorePlaybackBoxIdle(output_, GetMsgBoxWindowEx(output_) != HWND_INVALID ? 0 : 1);
    }
    QuestionOverPlayback(const QuestionOverPlayback&) = delete;
    QuestionOverPlayback& operator=(const QuestionOverPlayback&) = delete;

private:
    int output_;
    bool active_;
    int priorQuestion_ = 0;
};

// The output switch is forbidden for the scope and then allowed again only
// if it was allowed before (a backup that forbade it keeps it forbidden).
class OutputSwitchForbidden {
public:
    OutputSwitchForbidden() : prior_(GetDispSwitchEnabled()) { EnableDispSwitch(0); }
    ~OutputSwitchForbidden() { EnableDispSwitch(prior_); }
    OutputSwitchForbidden(const OutputSwitchForbidden&) = delete;
    OutputSwitchForbidden& operator=(const OutputSwitchForbidden&) = delete;

private:
    int prior_;
};

int YesOrNo(int answer) { return answer == IDYES ? IDYES : IDNO; }

}  // namespace

namespace hints {

const HintScreenOps& ScreenOps() { return g_screenOps; }

bool FillCaption() {
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo("searchlog", "attention", &info) != 1 || !info || !info->caption) return false;
    CopyTextCut(HintCaptionBuffer, sizeof HintCaptionBuffer, info->caption);
    return true;
}

const char* LookUp(const char* section, const char* key) {
    if (!section || !key) return nullptr;
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(section, key, &info) != 1 || !info || !info->caption) return nullptr;
    return info->caption;
}

HWND ReplaceNonBlockingBox(HWND parent, const char* text, const char* caption, DWORD style) {
    const int cur = GetCurDispDev();
    if (GetPlaybackBoxIdleEx(cur) == 0) {
        const HWND open = GetMsgBoxWindow();
        if (open != HWND_INVALID) SendMessage(open, MSG_CLOSE, 0, 0);
        SetPlaybackBoxIdle(1, BarOf(cur));
    }
    SetPlaybackBoxIdle(0, BarOf(cur));
    const HWND box = MyMessageBox(parent, text, caption, style);
    // A box that could not open leaves nothing to wait for.
    if (box == HWND_INVALID) StorePlaybackBoxIdle(cur, 1);
    return box;
}

LRESULT ShowUnderPlaybackRule(HWND parent, const char* text, const char* caption, DWORD style) {
    if (GetScreenMode() != SCREEN_MODE_PLAYBACK) return MessageBox(parent, text, caption, style);
    return reinterpret_cast<LRESULT>(ReplaceNonBlockingBox(parent, text, caption, style));
}

int ShowModalOk(HWND parent, const char* section, const char* key) {
    FillCaption();
    const char* text = LookUp(section, key);
    if (!text) return 0;
    return MessageBox(parent, text, HintCaptionBuffer, MB_OK);
}

}  // namespace hints

void InstallHintScreenOps(const HintScreenOps* ops) {
    g_screenOps = kNoScreens;
    if (!ops) return;
    if (ops->clearPlaybackBarHints) g_screenOps.clearPlaybackBarHints = ops->clearPlaybackBarHints;
    if (ops->showShutdownNotice) g_screenOps.showShutdownNotice = ops->showShutdownNotice;
}

void SetPtzHintFlag(int flag) { g_ptzHintFlag = flag; }
int GetPtzHintFlag() { return g_ptzHintFlag; }

void SetPlaybackBoxIdle(int value, HWND bar) {
    if (value == 0) hints::ScreenOps().clearPlaybackBarHints(bar);
    StorePlaybackBoxIdle(GetCurDispDev(), value);
}

namespace {

void ActivateWithItsFocus(HWND box) {
    if (box == GetActiveWindow()) return;
    const HWND focus = GetFocusChild(box);
    SetActiveWindow(box);
    if (focus && focus != HWND_INVALID && IsWindow(focus)) SetFocusChild(focus);
}

}  // namespace

int KeepModalBoxActive() {
    const HWND box = GetInnermostModalDialog();
    if (box == nullptr) return 1;
    ActivateWithItsFocus(box);
    return 0;
}

int KeepMsgBoxActive() {
    if (GetPlaybackBoxIdleEx(GetCurDispDev()) == 1) return 1;
    if (g_questionOpen == 1) {
        // The modal question holds the focus, which a click beside it (on
        // a window its host does not disable) took away.
        KeepModalBoxActive();
        return 0;
    }
    const HWND box = GetMsgBoxWindow();
    if (box == HWND_INVALID) return 1;
    ActivateWithItsFocus(box);
    return 0;
}

LRESULT ShowHint(HWND parent, const char* section, const char* key) {
    hints::FillCaption();
    const char* text = hints::LookUp(section, key);
    if (!text) return 0;
    return hints::ShowUnderPlaybackRule(parent, text, HintCaptionBuffer, MB_OK);
}

LRESULT ShowHintText(HWND parent, const char* text) {
    if (!hints::FillCaption() || !text) return 0;
    return hints::ShowUnderPlaybackRule(parent, text, HintCaptionBuffer, MB_OK);
}

int AskHint(HWND parent, const char* section, const char* key) {
    hints::FillCaption();
    const char* text = hints::LookUp(section, key);
    if (!text) return 0;
    if (GetScreenMode() != SCREEN_MODE_PLAYBACK) return MessageBox(parent, text, HintCaptionBuffer, MB_YESNO);
    hints::ReplaceNonBlockingBox(parent, text, HintCaptionBuffer, MB_YESNO);
    return -1;
}

int AskHintNoSwitch(HWND parent, const char* section, const char* key) {
    hints::FillCaption();
    QuestionOverPlayback question;
    const char* text = hints::LookUp(section, key);
    if (!text) return IDNO;
    OutputSwitchForbidden forbidden;
    return YesOrNo(MessageBox(parent, text, HintCaptionBuffer, MB_YESNO));
}

int AskHintText(HWND parent, const char* text) {
    hints::FillCaption();
    QuestionOverPlayback question;
    return YesOrNo(MessageBox(parent, text ? text : "", HintCaptionBuffer, MB_YESNO));
}

int AskRebootHint(HWND parent, const char* section, const char* key) {
    char caption[64] = {};
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo("searchlog", "attention", &info) == 1 && info && info->caption)
        CopyTextCut(caption, sizeof caption, info->caption);
    SetPowerKeyDownFlag(1);
    const char* text = hints::LookUp(section, key);
    if (text && MessageBox(parent, text, caption, MB_YESNO) == IDYES) return 1;
    SetPowerKeyDownFlag(0);
    return 0;
}

void ResetHintState() {
    std::memset(HintCaptionBuffer, 0, sizeof HintCaptionBuffer);
    g_questionOpen = 0;
    g_ptzHintFlag = 0;
}
