// User rights: which right bits a user row holds, which channels a
// channel-bound right covers, and the one check every guarded operation
// makes.
//
// The rights word and the eight 64-bit channel masks are fields of UserRow
// (gui_engine.h, which also names the USER_RIGHT_* bits); row 0 is the
// administrator. Channels: analog 1..A (A = the analog channel count of
// DeviceAbility), IP channel n is channel A + n; bit c - 1 of a mask stands
// for channel c, so a mask covers channels 1..64.
//
// Check rights where the screen acts (its apply, its start), not only where
// a menu opens it:
//
//     if (CheckUserRight(hDlg, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return 0;  // hint shown
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

// The channel-right kinds: mask k of a user row belongs to kind k. The
// channel-rights chooser edits one kind at a time (SetChanRightKind).
enum ChanRightKind : int {
    CHAN_RIGHT_REMOTE_PREVIEW = 0,
    CHAN_RIGHT_LOCAL_RECORD = 1,
    CHAN_RIGHT_REMOTE_RECORD = 2,
    CHAN_RIGHT_LOCAL_PLAYBACK = 3,
    CHAN_RIGHT_REMOTE_PLAYBACK = 4,
    CHAN_RIGHT_LOCAL_PTZ = 5,
    CHAN_RIGHT_REMOTE_PTZ = 6,
    CHAN_RIGHT_LOCAL_BACKUP = 7,
    CHAN_RIGHT_KIND_COUNT = 8,
};
inline constexpr int CHAN_RIGHT_NONE = -1;

// One right of the rights pages: its bit, the caption key in layout section
// "rightset", and the channel-right kind of its mask (CHAN_RIGHT_NONE for a
// right that is not bound to channels).
struct UserRightInfo {
    uint32_t bit;
    const char* key;
    int maskKind;
};
inline constexpr int USER_RIGHT_COUNT = 22;
extern const UserRightInfo UserRightTable[USER_RIGHT_COUNT];
// The row of a right bit; NULL for a bit not in the table.
const UserRightInfo* FindUserRight(uint32_t bit);

// Channels a mask bit exists for, and the channels the playback lists hold.
inline constexpr int USER_MASK_CHANNELS = 64;
inline constexpr int RIGHTS_PLAYBACK_CHANNELS = 48;

// 0 when the user logged in on the current output holds the right (for that
// channel when channel >= 1, for some channel when it is 0); else the
// permission hint is shown and -1 returned. A channel above 64 is refused.
// While the PTZ screen is up (and no PTZ menu is open) the PTZ control window
// is told about the box with MSG_PTZ_HINT_BEGIN / MSG_PTZ_HINT_END.
int CheckUserRight(HWND parent, uint32_t right, int channel);
// 1 when the current user holds the channel-bound right for channel 1..48
// (the administrator always; another user by the right's channel mask
// alone); 0 otherwise. Shows nothing.
int HasChanRight(uint32_t right, int channel);
// What CheckUserRight answers (0 allowed, -1 refused), without the hint and
// without re-reading the user table: for stores the user did not ask for.
int CheckUserRightQuiet(uint32_t right, int channel);
// 1 for the administrator's row (0).
int IsAdminUser(int userIndex);
// Whether IP channels count when a right is checked for some channel: 1
// unless the device is a URL-camera model.
int IpChansInRights();
// Re-reads the user table from the engine into the cached UserConfig
// (GetUserConfig): 0, or the engine's code with the cache kept as it was.
int RefreshUserConfig();
