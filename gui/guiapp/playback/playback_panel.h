// The playback channel and date panel of the current output: a property
// sheet with a page of analog and a page of IP channels (check-box lists
// whose rows carry their channel number) above a month calendar whose days
// are marked when the first ticked channel has records on them. The bar
// creates it for playback from the live view; playback from it reads the
// ticked rows and the calendar's date here. GUI thread.
#pragma once

#include "common.h"

enum { IDC_PANEL_SHEET = 4143, IDC_PANEL_LIST = 4155, IDC_PANEL_CALENDAR = 6144 };

// The panel over owner (its window; HWND_INVALID when it could not open).
HWND CreatePlaybackSelectPanel(HWND owner);
// The keys go into the shown panel: it becomes the active window with the
// focus on the list of its page. There the arrows, Tab, Home, End, PgUp,
// PgDn and Space move and tick, Select ticks as Space does, Enter plays the
// ticked channels on the calendar's day, Esc and the panel's open key give
// the keys back to the bar; the other keys stay playback's. 0, or -1 with
// no panel shown.
int EnterPlaybackPanel();
// The channels of the ticked rows of the current output's panel, analog
// page first, each from its row's own data, at most max; the count (0
// without a panel).
int ReadPanelChannels(int* channels, int max);
// The calendar's date: 0, or -1 without a panel (nothing written).
int GetPanelDate(int* year, int* month, int* day);
void SetPanelDate(int year, int month, int day);
// Unticks every row and ticks the row of channel.
void TickPanelChannel(int channel);
// Marks the days of a month of the panel's calendar by the records of the
// first ticked channel; 0.
int MarkPanelCalendar(HWND panel, int year, int month);
