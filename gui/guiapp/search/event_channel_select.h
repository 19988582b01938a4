// The event channel dialog: when an event to be played concerns several
// channels, the user ticks which of them play. There is one box per channel
// the logged-in user may play back; only the boxes of the event's own
// channels can be ticked. OK starts time playback of the ticked channels
// over the event's play range on the current output; cancel starts nothing.
// The channel-select-cancelled flag (playback_state.h) tells the opener
// afterwards whether playback started (0) or not (1). GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_EVENT_CHAN_OK = 4101;

// Modal over host; 0. With the live-view window as host the current output
// shows live view while the dialog is open and is in playback mode after.
int OpenEventChannelSelect(HWND host);
LRESULT EventChannelSelectProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
