// The application's own window messages and timer ids: the numbers every
// screen agrees on when it tells another one something or runs a countdown.
//
// Messages are numbered from MSG_USER (0x800); the window system's own
// numbers (MSG_PAINT, MSG_COMMAND, MSG_TIMER, ...) are in window.h. Unless a
// line says otherwise a message carries wParam 0 and lParam 0. Timer periods
// are given in 100 ms beats, as SetTimer takes them, and every timer is set
// on the window that handles it.
//
// The numbers missing from the blocks below (0x802, 0x803, 0x805..0x80B,
// 0x812, 0x816, 0x817, 0x81A; timers 9475 and 9478) are not used: do not
// give them a meaning, older recorder screens may still send them.
#pragma once

#include "window.h"

enum AppMessage : int {
    // Sent by the start-up thread to the live-view window from its own
    // thread, so the sender waits until the wizard is over: the live view
    // shows the language page, then the start-up wizard unless the power key
    // has been pressed meanwhile.
    MSG_START_GUIDE = MSG_USER + 0x01,
    // Posted by the ATM settings to their hosting window when confirmed,
    // just before they close; no window acts on it.
    MSG_ATM_CLOSED = MSG_USER + 0x04,
    // Posted by the main and the settings menu to their hosting window
    // before they close themselves: the live view opens the image adjust.
    MSG_OPEN_VIDEO_ADJUST = MSG_USER + 0x0C,
    // Sent by the picture settings to the live-view window (GetPreviewWindow):
    // load the OSD position editor.
    MSG_EDIT_OSD = MSG_USER + 0x0D,
    // Sent by the playback bar to itself at the end of its creation (the live
    // view answers it the same way): show the channel and date panel.
    MSG_SHOW_PLAYBACK_PANEL = MSG_USER + 0x0E,
    // Sent by the picture settings to the live-view window: load the privacy
    // mask editor (4 regions), the tamper editor (1 region), the motion grid
    // editor (which also starts the motion test and TIMER_REFRESH with 3).
    MSG_EDIT_MASK = MSG_USER + 0x0F,
    MSG_EDIT_TAMPER = MSG_USER + 0x10,
    MSG_EDIT_MOTION = MSG_USER + 0x11,
    // The main and maintenance menus close themselves on it.
    MSG_CLOSE_MENU = MSG_USER + 0x13,
    // To the upgrade pages: wParam non-zero shows the prepared upgrade state
    // text as a hint; wParam 0 raises the power-key flag and shows the
    // "upgraderebooting" notice.
    MSG_UPGRADE_DONE = MSG_USER + 0x14,
    // Notified by the event search to its own dialog when the engine's
    // search reached 100 %; the backup progress dialog also answers it.
    MSG_TASK_STATE = MSG_USER + 0x15,
    // Posted to the PTZ control window after / before a hint, error or
    // permission box that opens while the PTZ screen is up and no PTZ menu
    // is open. While a box is shown the PTZ window lets only
    // MSG_PTZ_HINT_BEGIN and MSG_CLOSE through.
    MSG_PTZ_HINT_END = MSG_USER + 0x18,
    MSG_PTZ_HINT_BEGIN = MSG_USER + 0x19,
    // Notified to the playback bar of a display by the engine's position
    // callback, wParam that display id: the bar redraws its progress text and
    // marks the other display for repaint when wParam is not the current one.
    MSG_PLAYBACK_PROGRESS = MSG_USER + 0x1B,
    // Posted by the log result list to itself while rows remain to be
    // added after its first screenfuls: the next slice of them.
    MSG_LOG_FILL = MSG_USER + 0x1C,
    // Posted by the record search's result list to itself in the same way.
    MSG_RESULT_FILL = MSG_USER + 0x1D,
    // Posted by the event search's result list to itself in the same way.
    MSG_EVENT_FILL = MSG_USER + 0x1E,
};

// The desktop's message to the live-view window for the power key
// (scancode 120 down while the power-key flag is clear; the desktop raises
// the flag first): login, the shutdown right and the shutdown question.
inline constexpr int MSG_POWER_KEY = MSG_POWERKEY;

enum AppTimer : int {
    // The PTZ control window: key repeat and the end of a preset number
    // entry (25 beats); repeat while a direction button is held (15, then 10).
    TIMER_PTZ_REPEAT = 9473,
    TIMER_PTZ_MOVE = 9474,
    // The shutdown / reboot notice closes itself (10 beats).
    TIMER_NOTICE_CLOSE = 9476,
    // Progress and refresh of the event search (5), the disk format (10),
    // the system information pages (300) and the motion editor on the live
    // view (3).
    TIMER_REFRESH = 9477,
    // On the live-view window while a changed resolution waits for its
    // confirmation: the 15-second countdown (10 beats).
    TIMER_RESOLUTION_RESTORE = 9479,
    // On the live-view window while the start-up attention notice is open
    // (10 beats): TIMER_PANELOPEN for the main output, TIMER_PANELOPEN + 1
    // for the other; GetPanelOpenTimerId picks the one of an output.
    TIMER_PANELOPEN = 9480,
    // On the live-view window while an output's sequence runs (its dwell
    // time): TIMER_SEQUENCE for the main output, TIMER_SEQUENCE + 1 for the
    // second; each fire shows that output's next screen.
    TIMER_SEQUENCE = 9482,
};

static_assert(MSG_START_GUIDE == 0x801 && MSG_PLAYBACK_PROGRESS == 0x81B);
static_assert(MSG_PTZ_HINT_BEGIN == 0x819 && MSG_POWER_KEY == 53);
