// Restarts of the live view after something changed underneath it: IP
// channels came or went, the layout pages were edited, the main output's
// resolution changed, or the language changed. Each is a short fixed
// sequence of engine calls, desktop messages and layout-state calls.
//
// Outputs: 1 the CVBS output, 2 the auxiliary output (when
// EngineHasAuxOutput), 3 the VGA output, always the main one. Whether an
// output's IP channels are hidden, and the rows saved meanwhile, are kept
// for each of the three ids apart.
//
// GUI thread only, but for the resolution-pending flag, which the desktop
// thread reads (an atomic).
#pragma once

#include "gui_engine.h"

// Stops the live view of every output and starts again those that show it
// (the main output in live view, guide or idle return; the CVBS output in
// live view or idle return; the auxiliary output when it exists, unless its
// layout row is empty). 0.
int RefreshAllPreviews();
// When the device asks a login for the menus (its operation-password flag,
// read fresh from the engine), tells the engine the live view resumes and
// gives its answer; else 0. Called whenever a menu closes back to the live
// view.
int NotifyLiveViewResume();
// Hides (hide 1) or shows again (hide 0) the IP channels of an output's
// layout rows and restarts its live view (an empty row leaves it stopped);
// -1 when the output is already so, or for an output other than 1, 2, 3;
// else 0.
int HideIpChansInLayout(int output, int hide);
// The preview settings hand over a newly edited PreviewConfig before they
// apply it: its rows 1..7 become the output's saved rows, and while the
// output's IP channels are hidden they are taken out of newConfig too.
void SaveLayoutForIpHide(int output, PreviewConfig* newConfig);
// 1 when the channel (from 1) is in row 1 of the output's PreviewConfig.
int IsChanInLayout(int output, int channel);
// 0 for an analog channel that is not enabled; else IsChanInLayout.
int IsChanShownInLayout(int output, int channel);

// After the display settings stored a new main-output resolution: every
// screen closed, the live view restarted, the desktop re-laid out, the
// change pending confirmation. 0.
int ApplyResolutionChange();
// 1 while a changed resolution waits for the user's confirmation.
void SetResolutionPending(int pending);
int GetResolutionPending();
// Opens the confirmation over the live view and clears the pending flag
// (the main menu calls it when it closes with a change pending). 0.
int ConfirmResolutionChange();
// The main output back to 1024 x 768 (code 3, or 10 with the variant
// flag), stored and saved, then the live view restarted as after a change
// (the live-view window made active first); -1 when the engine refuses the
// configuration. Nothing calls it.
int ResetVgaResolution();
// The restart part of a resolution change alone, with the desktop told
// relayout (wParam of its message 41). Nothing calls it but the above.
int RestartLiveViewForResolution(int relayout);

// Around applying a new language (the language page, the display settings):
// every screen of both outputs closed and the switch flags raised; then the
// new language written to the main configuration, the popup menus rebuilt
// when rebuildMenus, the flags lowered, under the busy cursor. A language the
// layout refuses leaves the interface as it was, and the code in use when
// the switch began goes back into SystemInfo, the main configuration file
// and the stored device configuration. 0.
int BeginLangSwitch();
int EndLangSwitch(int rebuildMenus);

// After the defaults were restored, the interface starts again as at the
// program's start: the start-up records read again (the administrator logged
// in on both outputs), the language of the main configuration file stored
// in the device configuration, and every screen closed as for a language
// change (BeginLangSwitch). Once the menus have closed and the switch has
// ended, FinishInterfaceRestart runs the live view's own start again, which
// brings the language page and the start-up wizard as at the first start.
// 0.
int BeginInterfaceRestart();
// 1 from BeginInterfaceRestart until FinishInterfaceRestart.
int GetInterfaceRestartPending();
// Where the main menu ends a language switch: the live view's start again
// when a restart waits for it, else nothing.
void FinishInterfaceRestart();

// Everything back to its start value (tests).
void ResetLiveRestartState();
