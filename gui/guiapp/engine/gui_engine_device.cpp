// The simulated engine's device-wide operations and its own store.
//
// The store (device configuration, user table, default account, protocol
// rows) is shared by the GUI thread and the threads that ask for the screen
// size, so every read and write of it is a whole-record copy under
// g_engineStoreLock.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "gui_engine_sim.h"

namespace {

constexpr EngineDefaultAccount kFactoryAccount = {"admin", "80716"};

// The menus' brightness a recorder ships with: the middle of its ten steps.
constexpr uint16_t kShippedMenuBrightness = 5;
// The serial number the simulated recorder answers in its capability record.
constexpr char kSimSerialNumber[] = "SV1600-0000-0001";

struct EngineStore {
    DeviceConfig deviceConfig{};
    UserConfig users{};
    EngineDefaultAccount defaultAccount = kFactoryAccount;
    PtzProtocolList protocols{};
    uint16_t deviceType = 0;
};

std::mutex g_engineStoreLock;
EngineStore g_engineStore;
std::atomic<int> g_nextLoginId{1};

// An empty user store gets the default administrator in row 0; a store that
// holds users keeps them, so a changed password survives every read. Row 0
// cleared while other users remain is not empty: the default account must
// not come back (and log in) beside them.
void SeedDefaultAdministrator(EngineStore& store) {
    const auto& rows = store.users.rows;
    if (std::any_of(std::begin(rows), std::end(rows), [](const UserRow& r) { return r.name[0] != '\0'; }))
        return;
    UserRow& admin = store.users.rows[0];
    std::memset(&admin, 0, sizeof admin);
    SimCopyText(admin.name, store.defaultAccount.name);
    SimCopyText(admin.password, store.defaultAccount.password);
    std::memset(admin.reserved1, 0xFF, sizeof admin.reserved1);
    admin.level = USER_LEVEL_HIGH;
    for (size_t i = 0; i < std::size(kUserChannelMaskRights); ++i) {
        uint32_t right = kUserChannelMaskRights[i];
        if (right == USER_RIGHT_LOCAL_RECORD || right == USER_RIGHT_LOCAL_PLAYBACK ||
            right == USER_RIGHT_LOCAL_PTZ || right == USER_RIGHT_LOCAL_BACKUP)
            admin.chanMask[i] = ~uint64_t{0};
    }
}

// The rights a recorder ships for the two levels an account can have. A
// channel right needs its bit in the rights word besides its channel in the
// mask, and no screen sets those bits (the channel page edits the masks
// only), so both levels carry all eight: what a channel right grants is then
// the channels ticked for it. Each level ships some of them on every channel
// (everyChannel), the others on none until the administrator ticks them.
struct LevelRights {
    int level;
    uint32_t rights;
    uint32_t everyChannel;  // the channel rights granted on every channel
};

constexpr uint32_t kEveryChannelRight = USER_RIGHT_LOCAL_PTZ | USER_RIGHT_LOCAL_RECORD | USER_RIGHT_LOCAL_PLAYBACK |
                                        USER_RIGHT_LOCAL_BACKUP | USER_RIGHT_REMOTE_PTZ | USER_RIGHT_REMOTE_RECORD |
                                        USER_RIGHT_REMOTE_PLAYBACK | USER_RIGHT_REMOTE_PREVIEW;

constexpr LevelRights kShippedLevels[] = {
    // Low: searches the log, plays back and is watched from afar.
    {USER_LEVEL_LOW, kEveryChannelRight | USER_RIGHT_LOCAL_READLOG | USER_RIGHT_REMOTE_READLOG,
     USER_RIGHT_LOCAL_PLAYBACK | USER_RIGHT_REMOTE_PREVIEW},
    // Middle: the operator, who also sets parameters, records, steers the
    // cameras and backs up, at the recorder and from afar.
    {USER_LEVEL_MIDDLE,
     kEveryChannelRight | USER_RIGHT_LOCAL_READLOG | USER_RIGHT_LOCAL_SETPARAM | USER_RIGHT_REMOTE_READLOG |
         USER_RIGHT_REMOTE_SETPARAM | USER_RIGHT_REMOTE_COMM | USER_RIGHT_REMOTE_ALARM,
     kEveryChannelRight},
};

const LevelRights* FindLevelRights(int level) {
    for (const LevelRights& l : kShippedLevels)
        if (l.level == level) return &l;
    return nullptr;
}

// Compares a stored, possibly unterminated field with a caller's text.
template <size_t N>
bool FieldEquals(const char (&field)[N], const char* text) {
    size_t len = strnlen(field, N);
    return std::strlen(text) == len && std::memcmp(field, text, len) == 0;
}

// What a recorder ships with in the fields a record that was never filled
// leaves at 0, which no screen offers: the second output at PAL (its 704 x
// 576 frame), the VGA output at 1024 x 768 / 60 Hz, the pointer speed of the
// configuration file (scale 3, threshold 5) and the European summer-time
// rule (last Sunday of March 02:00 to last Sunday of October 03:00, one
// hour), off.
void FillShippedDisplayValues(DeviceConfig* config) {
    DisplayBlock& second = config->display[1];
    if (second.videoStandard == 0) second.videoStandard = VIDEO_STANDARD_PAL;
    if (OutputRow* vga = DeviceConfigOutputRow(config, kSimVgaOutput); vga && vga->mode == 0)
        vga->mode = kSimVgaMode;
    if (config->mouseScale == 0) {
        config->mouseScale = 3;
        config->mouseThreshold = 5;
    }
    if (config->dstBias == 0) config->dstBias = 60;
    if (config->dstStart.month == 0) config->dstStart = DstPoint{3, 5, 7, 2};
    if (config->dstEnd.month == 0) config->dstEnd = DstPoint{10, 5, 7, 3};
}

}  // namespace

void SetEngineDefaultAccount(const EngineDefaultAccount& account) {
    std::lock_guard lock(g_engineStoreLock);
    g_engineStore.defaultAccount = account;
    g_engineStore.defaultAccount.name[USER_NAME_LEN - 1] = '\0';
    g_engineStore.defaultAccount.password[USER_PASSWORD_LEN - 1] = '\0';
}

EngineDefaultAccount GetEngineDefaultAccount() {
    std::lock_guard lock(g_engineStoreLock);
    return g_engineStore.defaultAccount;
}

int SimGetDeviceType() { return EngineStoreDeviceType(); }

uint16_t EngineStoreDeviceType() {
    std::lock_guard lock(g_engineStoreLock);
    return g_engineStore.deviceType;
}

void ResetEngineStore() {
    {
        std::lock_guard lock(g_engineStoreLock);
        g_engineStore = EngineStore{};
    }
    ResetSimAlarmOutputs();
    ResetSimPlaybackSpeeds();
    ResetSimPreviewConfigs();
    ResetSimPictureNames();
}

const PtzProtocolList* GetPtzProtocolList() { return &g_engineStore.protocols; }

void SimStoreProtocolName(int row, const char* name) {
    if (row < 0 || row >= PTZ_PROTOCOL_MAX || !name) return;
    std::lock_guard lock(g_engineStoreLock);
    SimCopyText(g_engineStore.protocols.rows[row].name, name);
}

int SimGetAbility(DeviceAbility* ability) {
    if (!ability) return 0;
    // The serial number stands at the start of the record, where a caller
    // that never filled it holds nothing.
    if (ability->reserved0[0] == 0) {
        static_assert(sizeof kSimSerialNumber <= sizeof ability->reserved0);
        std::memcpy(ability->reserved0, kSimSerialNumber, sizeof kSimSerialNumber);
    }
    ability->alarmInCount = kSimAlarmInputs;
    ability->alarmOutCount = kSimAlarmOutputs;
    ability->analogChanCount = kSimAnalogChannels;
    return 0;
}

int SimGetDeviceConfig(DeviceConfig* config) {
    if (!config) return 0;
    {
        std::lock_guard lock(g_engineStoreLock);
        *config = g_engineStore.deviceConfig;
    }
    // A record never stored (its language 0) has the menus at the middle
    // brightness; a stored 0 is the darkest step, chosen.
    if (config->language == 0) config->display[1].brightness = kShippedMenuBrightness;
    if (config->language == 0) config->language = 1;
    if (config->deviceName[0] == '\0') SimCopyText(config->deviceName, "Ostrovel");
    if (config->deviceNo == 0) config->deviceNo = 255;
    FillShippedDisplayValues(config);
    return 0;
}

int SimSetDeviceConfig(int /*loginId*/, const DeviceConfig* config) {
    if (!config) return 0;
    std::lock_guard lock(g_engineStoreLock);
    g_engineStore.deviceConfig = *config;
    if (g_engineStore.deviceConfig.language == 3) g_engineStore.deviceConfig.language = 20;
    return 0;
}

int SimGetUserConfig(UserConfig* users) {
    std::lock_guard lock(g_engineStoreLock);
    SeedDefaultAdministrator(g_engineStore);
    if (users) *users = g_engineStore.users;
    return 0;
}

int SimSetUserConfig(int /*loginId*/, const UserConfig* users) {
    if (!users) return 0;
    std::lock_guard lock(g_engineStoreLock);
    g_engineStore.users = *users;
    return 0;
}

int SimSetUserLevelRights(UserRow* row, int level) {
    const LevelRights* shipped = FindLevelRights(level);
    if (!row || !shipped) return -1;
    row->rights = shipped->rights;
    for (size_t i = 0; i < std::size(kUserChannelMaskRights); ++i)
        row->chanMask[i] = (shipped->everyChannel & kUserChannelMaskRights[i]) != 0 ? ~uint64_t{0} : 0;
    return 0;
}

// Accepts a user whose name and password match a row of the store.
int SimLogin(const char* user, const char* password, int, int, int, int* loginId, int) {
    if (!user || !password || user[0] == '\0') return ENGINE_LOGIN_BAD_PASSWORD;
    std::lock_guard lock(g_engineStoreLock);
    SeedDefaultAdministrator(g_engineStore);
    for (const UserRow& row : g_engineStore.users.rows) {
        if (row.name[0] == '\0' || !FieldEquals(row.name, user)) continue;
        if (!FieldEquals(row.password, password)) return ENGINE_LOGIN_BAD_PASSWORD;
        if (loginId) *loginId = g_nextLoginId.fetch_add(1);
        return 0;
    }
    return ENGINE_LOGIN_BAD_PASSWORD;
}

int SimSaveParams() { return 0; }

int SimGetNetConfig(NetConfig* config) {
    if (!config) return 0;
    NetConfig net{};
    net.mtu = 3600;
    net.ipAddress = 0xAC084C42;
    net.subnetMask = 0xFFFFFF00;
    net.servicePort = 8000;
    std::memcpy(net.mac, "000000", sizeof net.mac);
    net.netType = NET_TYPE_AUTO;  // the card finds its speed, as shipped
    net.httpPort = 80;  // the web port a recorder ships with; 0 is no port
    net.gateway = 0xAC084C01;
    *config = net;
    return 0;
}

int SimSetNetConfig(int /*loginId*/, const NetConfig* /*config*/) { return 0; }

int SimGetWizardConfig(WizardConfig* config) {
    if (config) config->startWizard = 1;
    return 0;
}

int SimSetWizardConfig(const WizardConfig* /*config*/) { return 0; }

int SimGetPtzProtocolCount() {
    static constexpr PtzProtocolRow kRows[] = {{1, "SELVANTOR"}, {2, "PELCO-D"}, {3, "PELCO-P"}};
    std::lock_guard lock(g_engineStoreLock);
    PtzProtocolList& list = g_engineStore.protocols;
    std::copy(std::begin(kRows), std::end(kRows), list.rows);
    list.count = static_cast<int32_t>(std::size(kRows));
    return list.count;
}
