// The playback bar's buttons as the playback operations and keys show and
// hide them, and the speed text shown on the output's video and on the bar. Each acts on
// the bar given (or the current output's bar); a bar that does not exist
// is left alone. GUI thread.
#pragma once

#include "common.h"

// Control ids of the playback bar.
enum PlaybackBarId {
    IDC_PB_PREV_FILE = 4864,
    IDC_PB_FRAME_BACK = 4865,
    IDC_PB_BACK_PLAY = 4866,
    IDC_PB_PLAY = 4867,
    IDC_PB_STOP = 4868,
    IDC_PB_FRAME_FORWARD = 4869,
    IDC_PB_FASTER = 4870,
    IDC_PB_SLOWER = 4871,
    IDC_PB_NEXT_FILE = 4872,
    IDC_PB_BACK_PAUSE = 4873,
    IDC_PB_PAUSE = 4874,
    IDC_PB_SOUND = 5024,
    IDC_PB_NO_SOUND = 5025,
    IDC_PB_START_CLIP = 5026,
    IDC_PB_END_CLIP = 5027,
    IDC_PB_SHOW_PANEL = 5041,
    IDC_PB_HIDE_PANEL = 5042,
    IDC_PB_HIDE_BAR = 5043,
    IDC_PB_NO_SOUND_DISABLED = 5056,
    IDC_PB_PREV_FILE_DISABLED = 5057,
    IDC_PB_BACK_PLAY_DISABLED = 5058,
    IDC_PB_NEXT_FILE_DISABLED = 5059,
    IDC_PB_EXIT = 8448,
    IDC_PB_PROGRESS = 5904,
    IDC_PB_PERCENT = 0,
    IDC_PB_SPEED = 5905,  // the speed label under the percentage
};

// Shows or hides one control of the bar.
void ShowBarItem(HWND bar, int id, bool shown);
// 1 when the bar's control is visible.
int IsBarItemShown(HWND bar, int id);
// On the current output's bar: disabled 1 hides id and shows disabledId,
// 0 the reverse.
void SetPlaybackButtonDisabled(int disabled, int id, int disabledId);
// Previous and next file disabled against the file bounds of the play-file
// index (previous when first >= index, next when index >= last); with
// backward too, backward play disabled unless one channel is selected.
void DisablePlaybackFileButtons(int index, bool backward);
// Only for playback from the live view: shown 1 shows the hide-panel button
// and hides the show-panel button, 0 the reverse; 0. -1 for other origins.
int ShowPlaybackPanelButton(HWND bar, int shown);
// The audio button for on/off; off while playing backward shows the
// disabled no-sound image.
void ShowPlaybackAudioButton(HWND bar, int on);
// Both play buttons (backward play only with one channel); pause pair (0, 0).
void ShowPlaybackPlayButtons(HWND bar);
// The forward-pause button; pause pair (1, 0).
void ShowForwardPauseButton(HWND bar);
// The backward-pause button; pause pair (0, 1).
void ShowBackwardPauseButton(HWND bar);
// Nothing for device-file playback or on the second output; else clipping 0
// and the start-clip button back.
void ResetClipButton(HWND bar);
// The progress trackbar and the percentage text ("%d%%") of the bar.
void SetBarProgress(HWND bar, int percent);
void ShowBarPercent(HWND bar, int percent);
int GetBarProgress(HWND bar);

enum { PLAYBACK_SPEED_TEXT_LEN = 32 };
// The speed label of a speed code into text (PLAYBACK_SPEED_TEXT_LEN bytes);
// code 8 writes nothing when its caption is missing.
void FormatPlaybackSpeed(int code, char* text);
// Shows the speed on the current output's video and on its bar; normal
// speed (4) hides it.
void ShowPlaybackSpeed(int code);
// The bar's speed label alone: the label of code, empty at normal speed.
void ShowBarSpeed(HWND bar, int code);
