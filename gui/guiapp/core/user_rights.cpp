// The rights table and the rights checks (see user_rights.h). Every check
// reads the user table from the engine, so a right changed on the users
// pages counts at once.
#include "user_rights.h"

#include "app_messages.h"
#include "gui_state.h"
#include "hints.h"
#include "model_checks.h"
#include "window.h"

const UserRightInfo UserRightTable[USER_RIGHT_COUNT] = {
    {USER_RIGHT_LOCAL_PTZ, "localptzctrlchannel", CHAN_RIGHT_LOCAL_PTZ},
    {USER_RIGHT_LOCAL_RECORD, "localrecordchannel", CHAN_RIGHT_LOCAL_RECORD},
    {USER_RIGHT_LOCAL_PLAYBACK, "localplaychannel", CHAN_RIGHT_LOCAL_PLAYBACK},
    {USER_RIGHT_LOCAL_SETPARAM, "localsetparam", CHAN_RIGHT_NONE},
    {USER_RIGHT_LOCAL_READLOG, "localreadlog", CHAN_RIGHT_NONE},
    {USER_RIGHT_LOCAL_ADVANCE, "localadvance", CHAN_RIGHT_NONE},
    {USER_RIGHT_LOCAL_CAMERA, "localcamera", CHAN_RIGHT_NONE},
    {USER_RIGHT_LOCAL_BACKUP, "localbackupchannel", CHAN_RIGHT_LOCAL_BACKUP},
    {USER_RIGHT_LOCAL_SHUTDOWN, "localshutdown", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_PTZ, "remoteptzctrlchannel", CHAN_RIGHT_REMOTE_PTZ},
    {USER_RIGHT_REMOTE_RECORD, "remoterecordchannel", CHAN_RIGHT_REMOTE_RECORD},
    {USER_RIGHT_REMOTE_PLAYBACK, "remoteplaychannel", CHAN_RIGHT_REMOTE_PLAYBACK},
    {USER_RIGHT_REMOTE_SETPARAM, "remotesetparam", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_READLOG, "remotereadlog", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_ADVANCE, "remoteadvance", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_COMM, "communication", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_PREVIEW, "remoteprevchannel", CHAN_RIGHT_REMOTE_PREVIEW},
    {USER_RIGHT_REMOTE_ALARM, "remotealarm", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_OUT, "remoteout", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_SERIAL, "remote232", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_CAMERA, "remotecamera", CHAN_RIGHT_NONE},
    {USER_RIGHT_REMOTE_SHUTDOWN, "remoteshutdown", CHAN_RIGHT_NONE},
};

namespace {

// The current user's row, read from the engine; an index outside the table
// gives an empty row (no rights, no channels).
UserRow CurrentUserRow(int* index) {
    *index = GetCurUserIndex();
    UserConfig users{};
    EngineGetUserConfig(&users);
    if (*index < 0 || *index >= USER_COUNT) return UserRow{};
    return users.rows[*index];
}

bool IsChannelRight(uint32_t right) {
    const UserRightInfo* info = FindUserRight(right);
    return info && info->maskKind != CHAN_RIGHT_NONE;
}

uint64_t MaskOf(const UserRow& row, uint32_t right) {
    return IsChannelRight(right) ? row.chanMask[FindUserRight(right)->maskKind] : 0;
}

// The rights that are never asked for one channel.
bool IsDeviceWideRight(uint32_t right) {
    return right == USER_RIGHT_LOCAL_SETPARAM || right == USER_RIGHT_LOCAL_ADVANCE ||
           right == USER_RIGHT_LOCAL_CAMERA || right == USER_RIGHT_LOCAL_SHUTDOWN;
}

bool MaskHas(uint64_t mask, int channel) {
    return channel >= 1 && channel <= USER_MASK_CHANNELS && (mask >> (channel - 1) & 1) != 0;
}

// Some channel of the mask exists: an analog one, else (when IP channels
// count) an IP channel in use.
bool MaskCoversSomeChannel(uint64_t mask) {
    const int analog = GetDeviceAbility()->analogChanCount;
    for (int c = 1; c <= analog && c <= USER_MASK_CHANNELS; ++c)
        if (MaskHas(mask, c)) return true;
    if (!IpChansInRights()) return false;
    uint32_t ipMask = 0;
    EngineGetIpChannelMask(&ipMask);
    for (int n = 1; n <= IP_CHANNEL_MAX; ++n)
        if ((ipMask >> (n - 1) & 1) && MaskHas(mask, analog + n)) return true;
    return false;
}

bool Allowed(uint32_t right, int channel) {
    int user = 0;
    const UserRow row = CurrentUserRow(&user);
    if (user < 0 || user >= USER_COUNT) return false;
    if (IsDeviceWideRight(right)) channel = 0;
    const uint64_t mask = MaskOf(row, right);
    if (user != 0 && (row.rights & right) == 0) return false;
    if (channel >= 1) return MaskHas(mask, channel);
    if (mask != 0) return MaskCoversSomeChannel(mask);
    // A user's channel right ticked on no channel grants nothing anywhere
    // (its bit comes with every level); the administrator holds them all.
    return user == 0 || !IsChannelRight(right);
}

// The PTZ control window is told about a box only while it is up and no
// PTZ menu is open over it.
bool PtzWindowListens() { return GetScreenMode() == SCREEN_MODE_PTZ && !GetPtzMenuOpen(); }

}  // namespace

const UserRightInfo* FindUserRight(uint32_t bit) {
    for (const UserRightInfo& info : UserRightTable)
        if (info.bit == bit) return &info;
    return nullptr;
}

int CheckUserRight(HWND parent, uint32_t right, int channel) {
    if (Allowed(right, channel)) return 0;
    const bool ptz = PtzWindowListens();
    if (ptz) PostMessage(GetPtzCtrlWindow(), MSG_PTZ_HINT_BEGIN, 0, 0);
    SetPtzHintFlag(1);
    ShowPermissionHint(parent);
    SetPtzHintFlag(0);
    if (ptz) PostMessage(GetPtzCtrlWindow(), MSG_PTZ_HINT_END, 0, 0);
    return -1;
}

int HasChanRight(uint32_t right, int channel) {
    if (channel < 1 || channel > RIGHTS_PLAYBACK_CHANNELS) return 0;
    int user = 0;
    const UserRow row = CurrentUserRow(&user);
    if (user == 0) return 1;
    if (user < 0 || user >= USER_COUNT) return 0;
    return MaskHas(MaskOf(row, right), channel) ? 1 : 0;
}

int CheckUserRightQuiet(uint32_t right, int channel) { return Allowed(right, channel) ? 0 : -1; }

int IsAdminUser(int userIndex) { return userIndex == 0 ? 1 : 0; }

int IpChansInRights() { return IsUrlCameraModel() ? 0 : 1; }

int RefreshUserConfig() {
    UserConfig users{};
    const int rc = EngineGetUserConfig(&users);
    if (rc == 0) *GetUserConfig() = users;
    return rc;
}
