// The channel sequence: which channel each tile of each live-view layout
// shows, page by page over the 32 slots. Edits the output settings' edit
// copy (preview_set_dialog.h); cancel restores the copy taken at opening.
// GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_SEQ_LAYOUT = 9984,
    IDC_SEQ_PREV = 9985,
    IDC_SEQ_NEXT = 9986,
    IDC_SEQ_TILE_FIRST = 7424,  // 16 tiles
    SEQ_TILES = 16,
    SEQ_SLOTS = 32,
    SEQ_EMPTY_CHOICE = 64,  // the "X" entry's value
};

// Runs the dialog over owner; its end code (0).
int OpenChannelSeqDialog(HWND owner);
LRESULT ChannelSeqDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Places, captions and fills page 1 of layout index (0..5).
void LayoutSequenceTiles(HWND dialog, int layoutIndex);
// For the row of layoutIndex of record: -1 when a channel stands in two
// slots, -2 when the IP channels shown exceed the device's IP preview
// capacity, else 0. Layout index 6 first copies row 1 into rows 1..7.
int CheckChannelSequence(PreviewConfig& record, int layoutIndex, int output);
