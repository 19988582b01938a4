// Hints and questions: every message box of the application.
//
// No text lives in the code: the box caption is the caption of layout
// control "searchlog" / "attention", the message the caption of a (section,
// key) the caller names, so every box follows the configured language. A
// missing message shows nothing (the result is then given with each
// function).
//
// Boxes: OK boxes (style 0) answer IDOK (1); questions (style 2) IDYES (6)
// or IDNO (7).
//
// The playback rule: while the current output shows playback, a box must
// not stop the video and the playback bar. The functions marked "playback
// rule" then show a non-blocking box instead of the modal one; a newer box
// replaces an older one, so at most one is open per output; a question shown
// that way answers -1 at once (callers treat -1 as "not confirmed") and its
// real answer is not reported. Everything else is always modal.
//
// Every function runs on the GUI thread; parent is the window the box
// belongs to (the calling screen).
//
//     if (AskHint(hDlg, "userset", "deletehint") != IDYES) return 0;
//     ShowHint(hDlg, "recordset", "savesucceed");
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"

// ---- Shared state of the family -------------------------------------------------
inline constexpr size_t HINT_CAPTION_LEN = 128;
// The box caption ("searchlog" / "attention"), filled by each function
// before its box; a failed lookup keeps what it held.
extern char HintCaptionBuffer[HINT_CAPTION_LEN];
// 1 while AskHintNoSwitch or AskHintText shows a modal question over
// playback.
extern int g_questionOpen;
// Raised around boxes shown while the PTZ screen may be up.
void SetPtzHintFlag(int flag);
int GetPtzHintFlag();

// ---- What the hints need of the screens above them ------------------------------
// The playback bar's button hints, cleared when a box opens over playback
// (playback_bar_labels.h), and the shutdown notice that a confirmed restart
// or power-off opens (shutdown_notice.h). The entry installs those families'
// own (InstallAppHooks), before InitGUI or after TerminateGUI; until then,
// and for a null slot, no hint is cleared and no notice opens.
struct HintScreenOps {
    void (*clearPlaybackBarHints)(HWND bar);
    int (*showShutdownNotice)(HWND owner, int kind);
};
void InstallHintScreenOps(const HintScreenOps* ops);

// ---- The message boxes over playback ---------------------------------------------
// (The flag and the box window themselves: shared_screen_state.h.)
// Stores the current output's idle flag; value 0 first clears the bar's
// button hints.
void SetPlaybackBoxIdle(int value, HWND bar);
// Keeps the open non-blocking box in front when the playback bar, the
// playback panel or the live view takes the focus: 1 when there is nothing
// to keep, 0 otherwise.
int KeepMsgBoxActive();
// The innermost modal dialog of the thread (a modal box, a screen standing
// for one) takes the activation back with its focus when a click beside it
// took it: 1 when none is shown, 0 otherwise.
int KeepModalBoxActive();

// ---- General functions -------------------------------------------------------------
// OK box, playback rule. The modal box's answer, the non-blocking box's
// window, or 0 when the text is missing.
LRESULT ShowHint(HWND parent, const char* section, const char* key);
// The same with a ready text; nothing (0) when the caption cannot be found.
LRESULT ShowHintText(HWND parent, const char* text);
// Yes/No question, playback rule: IDYES or IDNO; -1 over playback; 0 when the
// text is missing.
int AskHint(HWND parent, const char* section, const char* key);
// Yes/No question, always modal, with the output switch forbidden while it
// is open: IDYES, or IDNO for any other answer and for a missing text. The
// playback flags and the switch permission are left as they were found.
int AskHintNoSwitch(HWND parent, const char* section, const char* key);
// Yes/No question with a ready text, always modal: IDYES or IDNO.
int AskHintText(HWND parent, const char* text);
// Yes/No question about a reboot. The power-key flag is raised before the
// box; Yes returns 1 and leaves it raised, No or a missing text lowers it
// and returns 0.
int AskRebootHint(HWND parent, const char* section, const char* key);

// ---- Formatted hints -----------------------------------------------------------------
// The looked-up caption is a printf format, checked at load (GetCtrlFormat):
// a caption whose conversions do not match the arguments is shown as it is.
// Texts are cut on a whole character at their limit.

// "useroperation" / "name_hint" with the caption of (section, key) (at most
// 63 bytes of it). 0.
int ShowNameHint(HWND parent, const char* section, const char* key);
// "useroperation" / "validwanted" with the caption of (section, key). 0.
int ShowValidWantedHint(HWND parent, const char* section, const char* key);
// "preview" / "exceed_range_hint" with the caption of (section, key) and the
// two limits. 0.
int ShowRangeHint(HWND parent, const char* section, const char* key, const char* minText,
                  const char* maxText);
// ShowRangeHint with two numbers; -1 and nothing shown when max < min, else 0.
int ShowIntRangeHint(HWND parent, const char* section, const char* key, int min, int max);
// "preview" / "errorip" with a typed value and the range it left, as the
// number fields of the address controls say it. 0.
int ShowValueRangeHint(HWND parent, int value, int min, int max);
// "searchrecord" / "recordoverload" and "searchlog" / "logoverload" with the
// count (FormatSizeText, no unit) twice. 0.
int ShowRecordOverloadHint(HWND parent, int64_t count);
int ShowLogOverloadHint(HWND parent, int64_t count);
// "playback" / "nosourcehint" with the channel, or "nosourcehint2" for
// channel 0, playback rule; the "attention" caption is the box caption.
// Returns as ShowHint.
LRESULT ShowNoSourceHint(HWND parent, int channel);
// "ipcameraset" / "nosourcehint" with a text, always a modal OK box. 0.
int ShowIpcNoSourceHint(HWND parent, const char* text);

// ---- Hints with a fixed text ------------------------------------------------------------
// Modal OK boxes returning 0 unless the line says otherwise; nothing is shown
// when the text is missing.

// "displayset" / "reboothint", Yes/No: raises the power-key flag; Yes opens
// the reboot notice (the flag stays raised), No lowers it. 0.
int AskDisplayReboot(HWND parent);
// "alarmset" / "ipcreboot": 1 when OK was pressed, else 0.
int ShowIpcRebootHint(HWND parent);
int ShowAlarmLayHint(HWND parent);       // "alarmset" / "lay"
int ShowIpcRecordHint(HWND parent);      // "recordset" / "ipcamerahint"
int ShowSetParamErrorHint(HWND parent);  // "recordset" / "setparamerror"
int ShowSetTimeErrHint(HWND parent);     // "recordset" / "settimeerr2"
// "startguide" / "guideexit", Yes/No: 1 on Yes, else 0.
int AskGuideExit(HWND parent);
// "shutdown" / "shutdownhint", Yes/No, playback rule: IDYES or IDNO; -1 over
// playback and when the text is missing. Over playback the non-blocking box
// itself shuts down on Yes while the power-key flag is raised.
int AskShutdown(HWND parent);
// Opens the shutdown notice after a confirmed power key; 1.
int RunShutdown(HWND parent);
// "userset" / "permission", playback rule; OK on the modal box lowers the
// power-key flag. 0.
int ShowPermissionHint(HWND parent);
int ShowSwitchChannelHint(HWND parent);  // "preview" / "switchchannel"
// "playback" / "720prechint", playback rule. 0.
int Show720pRecHint(HWND parent);
// "ptzcontrol" / "ptzerror": nothing and 1 while the PTZ menu is open; else
// the PTZ control window is told (MSG_PTZ_HINT_BEGIN / _END) around the box. 0.
int ShowPtzErrorHint(HWND parent);
// "playback" / "previewpbfailed" and "playbackfailed": always non-blocking,
// replacing an open box, and made active. 0.
int ShowPreviewPbFailedHint(HWND parent);
int ShowPlaybackFailedHint(HWND parent);
int ShowNoChanHint(HWND parent);         // "searchrecord" / "nochan_hint"
int ShowNoRecordHint(HWND parent);       // "playback" / "norecordhint"
int ShowNoDeviceHint(HWND parent);       // "searchresult" / "nodeviceerrorhint"
int ShowErrInvalidArgHint(HWND parent);  // "searchresult" / "errinvalidarg"
// "manualrecord" / "hddreadonly" and "hddempty": 0 when OK was pressed, else
// -1 (also when the text is missing).
int ShowHddReadOnlyHint(HWND parent);
int ShowHddEmptyHint(HWND parent);
int ShowSelectDiskHint(HWND parent);  // "diskmanager" / "selectdisk"
// "mainmenu" / "addipc_hint" when the recorder has IP channels, else
// "mainmenu" / "noavailablechan", through ShowHint. 0.
int ShowNoAvailableChanHint(HWND parent);
// The interface moves to the other output only from the live view or
// playback with no modal screen open: anywhere else (a menu, a dialog, a
// message box, a screen hidden behind playback, PTZ control, image adjust,
// an area editor, zoom) "preview" / "output_close_first" says so through
// ShowHint and the answer is 0. Otherwise "preview" / "output_switch"
// through AskHint: 1 when the answer is Yes; 0 at once, without a box,
// while the output switch is forbidden.
int AskOutputSwitch(HWND parent);
// A switch the user said yes to that did not come (a screen opened before
// it came round): "preview" / "output_close_first" through ShowHint.
void ShowSwitchRefused(HWND parent);

// Puts the family's state back to its start values (tests).
void ResetHintState();
