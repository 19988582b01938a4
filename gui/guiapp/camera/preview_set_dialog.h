// The live-view output settings: per output the tile layout, the dwell
// time of the automatic sequence, live audio, the alarm video output and
// its switch time; the channel of every tile through the channel sequence
// dialog (channel_seq_dialog.h), which edits this dialog's edit copy.
// Also counts the IP channels a sequence shows at once, which the IP
// preview capacity of the device limits. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_PREVIEW_OUTPUT = 5792,
    IDC_PREVIEW_MODE = 5793,
    IDC_PREVIEW_DWELL = 5794,
    IDC_PREVIEW_SEQUENCE = 4164,
    IDC_PREVIEW_AUDIO = 5796,
    IDC_PREVIEW_ALARMOUT = 5797,
    IDC_PREVIEW_SWITCH = 5798,
    IDC_PREVIEW_APPLY = 4185,
};

// Runs the dialog over owner; its end code (0).
int OpenPreviewSetDialog(HWND owner);
LRESULT PreviewSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// The record being edited and the output it belongs to.
PreviewConfig* GetPreviewSetEditCopy();
int GetPreviewSetOutput();

// Stores the dialog's settings (with stash: only parks the edits of the
// output being edited in its pending slot); 0, or the first engine refusal.
int ApplyPreviewSet(HWND dialog, int stash);
// Makes output the one being edited: its pending edits or its stored record.
void LoadPreviewSetOutput(HWND dialog, int output);
// Empties the combobox id and offers the layouts the channel total allows.
void FillLayoutModeList(HWND dialog, int id);

// IP channels in slots [from, min (to, 32)) of a row; -1 when from > 32.
int CountIpChansInSlots(int from, int to, int row, const PreviewConfig& record);
// The most IP channels one page of the row's layout shows.
int MaxIpChansPerPage(int row, const PreviewConfig& record);
// The most IP channels the 6-, 9- and 16-tile layouts show at once.
int MaxIpChansShown(const PreviewConfig& record);
// MaxIpChansShown summed over the outputs 1..3 but output (pending edits first).
int CountIpChansOtherOutputs(int output);
