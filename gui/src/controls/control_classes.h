// The registration operation of each control class, called by the
// registry's start-up (and, for the extension classes, by
// InitExtendedControls). Each returns 1 when its class was added, else 0.
#pragma once

int RegisterStaticControl();
int RegisterButtonControl();
int RegisterEditControl();
int RegisterSleditClass();
int RegisterProgressBarControl();
int RegisterListboxControl();
int RegisterToolbarControl();
int RegisterNewToolbarControl();
int RegisterMenuButtonControl();
int RegisterTrackBarControl();
int RegisterComboboxControl();
int RegisterIpeditClass();
int RegisterCombineControl();
int RegisterPropSheetControl();
int RegisterScrollViewControl();
// Registers "container" first, then "scrollwnd".
int RegisterScrollWndControl();
int RegisterContainerControl();
// Through RegisterWindowClass (the desktop runs by then).
int RegisterMonthCalendarClass();
int RegisterListViewControl();
