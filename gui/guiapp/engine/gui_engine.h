// The recorder engine interface: calling conventions, the device-wide records
// and the operations that read and write them.
//
// The recorder itself lies outside this program; every operation is served by
// the simulated engine (gui_engine_device.cpp and its siblings). Each
// operation is called through the table g_engineOps, so a test can put its own
// function in place of one operation and record the calls made (see
// gui_engine_seam.h). Records are the wire contract with the engine: fixed
// layouts, little-endian, checked below with static_assert. The channel and
// service records are in gui_engine_records.h, the operations of the service
// groups in gui_engine_ops.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "engine_port.h"
#include "gui_engine_ops.h"
#include "gui_engine_records.h"

// What the recorder has (184 bytes; the interface reads only the named bytes).
struct DeviceAbility {
    uint8_t reserved0[172];
    uint8_t alarmInCount;     // local alarm inputs
    uint8_t alarmOutCount;    // local alarm outputs
    uint8_t reserved1[6];
    uint8_t analogChanCount;  // analog channels
    uint8_t firstChannel;     // loops over channels start here
    uint8_t chanCapacity;     // what the preview layout checks compare with
    uint8_t reserved2;
};
static_assert(sizeof(DeviceAbility) == 184);
static_assert(offsetof(DeviceAbility, alarmInCount) == 172);
static_assert(offsetof(DeviceAbility, alarmOutCount) == 173);
static_assert(offsetof(DeviceAbility, analogChanCount) == 180);
static_assert(offsetof(DeviceAbility, firstChannel) == 181);
static_assert(offsetof(DeviceAbility, chanCapacity) == 182);

// User rights: the bits of UserRow::rights (user_rights.h has their caption
// keys and channel masks).
enum : uint32_t {
    USER_RIGHT_LOCAL_PTZ = 0x1,
    USER_RIGHT_LOCAL_RECORD = 0x2,
    USER_RIGHT_LOCAL_PLAYBACK = 0x4,
    USER_RIGHT_LOCAL_SETPARAM = 0x8,
    USER_RIGHT_LOCAL_READLOG = 0x10,
    USER_RIGHT_LOCAL_ADVANCE = 0x20,
    USER_RIGHT_LOCAL_CAMERA = 0x80,
    USER_RIGHT_LOCAL_BACKUP = 0x100,
    USER_RIGHT_LOCAL_SHUTDOWN = 0x200,
    USER_RIGHT_REMOTE_PTZ = 0x1000,
    USER_RIGHT_REMOTE_RECORD = 0x2000,
    USER_RIGHT_REMOTE_PLAYBACK = 0x4000,
    USER_RIGHT_REMOTE_SETPARAM = 0x8000,
    USER_RIGHT_REMOTE_READLOG = 0x10000,
    USER_RIGHT_REMOTE_ADVANCE = 0x20000,
    USER_RIGHT_REMOTE_COMM = 0x40000,
    USER_RIGHT_REMOTE_PREVIEW = 0x80000,
    USER_RIGHT_REMOTE_ALARM = 0x100000,
    USER_RIGHT_REMOTE_OUT = 0x200000,
    USER_RIGHT_REMOTE_SERIAL = 0x400000,
    USER_RIGHT_REMOTE_CAMERA = 0x1000000,
    USER_RIGHT_REMOTE_SHUTDOWN = 0x2000000,
};

// The rights served by the eight per-channel masks, in mask order.
inline constexpr uint32_t kUserChannelMaskRights[8] = {
    USER_RIGHT_REMOTE_PREVIEW, USER_RIGHT_LOCAL_RECORD,   USER_RIGHT_REMOTE_RECORD,
    USER_RIGHT_LOCAL_PLAYBACK, USER_RIGHT_REMOTE_PLAYBACK, USER_RIGHT_LOCAL_PTZ,
    USER_RIGHT_REMOTE_PTZ,     USER_RIGHT_LOCAL_BACKUP};

enum { USER_NAME_LEN = 32, USER_PASSWORD_LEN = 16, USER_COUNT = 32 };

// One user (144 bytes); row 0 of UserConfig is the administrator.
struct UserRow {
    char name[USER_NAME_LEN];
    char password[USER_PASSWORD_LEN];
    uint32_t rights;
    uint8_t reserved0[4];
    uint8_t reserved1[8];     // all ones for the default administrator
    uint64_t chanMask[8];     // bit n-1 = channel n, rights as kUserChannelMaskRights
    uint8_t reserved2[4];
    uint8_t mac[6];
    uint8_t level;            // USER_LEVEL_*
    uint8_t reserved3[5];
};
static_assert(sizeof(UserRow) == 144);
static_assert(offsetof(UserRow, password) == 32);
static_assert(offsetof(UserRow, rights) == 48);
static_assert(offsetof(UserRow, reserved1) == 56);
static_assert(offsetof(UserRow, chanMask) == 64);
static_assert(offsetof(UserRow, mac) == 132);
static_assert(offsetof(UserRow, level) == 138);

// A user's level: an account gets the rights of low or middle; high is the
// administrator's.
enum : uint8_t { USER_LEVEL_LOW = 0, USER_LEVEL_MIDDLE = 1, USER_LEVEL_HIGH = 2 };

struct UserConfig {
    UserRow rows[USER_COUNT];
};
static_assert(sizeof(UserConfig) == 4608);

// The network configuration (336 bytes). The engine fixes the words it
// fills; the DNS servers, the alarm host and the multicast group have their
// places in the bytes after the card type, as address words (first octet in
// the high byte, 0 for none).
struct NetConfig {
    uint32_t mtu;
    uint32_t ipAddress;
    uint8_t reserved0[8];
    uint32_t subnetMask;
    uint8_t reserved1[8];
    uint16_t servicePort;
    uint8_t mac[6];
    uint8_t netType;  // NET_TYPE_*: the card's speed and duplex
    uint8_t reserved2[3];
    uint32_t dnsServer1;
    uint32_t dnsServer2;
    uint32_t alarmHostIp;
    uint32_t multicastIp;
    uint8_t reserved6[104];
    uint16_t alarmHostPort;
    uint16_t httpPort;
    uint8_t reserved3[90];
    uint8_t dhcpEnabled;
    uint8_t reserved4[13];
    uint32_t gateway;
    uint8_t reserved5[8];
    uint32_t pppoeEnabled;
    char pppoeUser[32];
    char pppoePassword[20];
};
static_assert(sizeof(NetConfig) == 336);
static_assert(offsetof(NetConfig, subnetMask) == 16);
static_assert(offsetof(NetConfig, servicePort) == 28);
static_assert(offsetof(NetConfig, mac) == 30);
static_assert(offsetof(NetConfig, netType) == 36);

// The card types, in the order of the network page's list.
enum : uint8_t {
    NET_TYPE_10M_HALF = 0,
    NET_TYPE_10M_FULL = 1,
    NET_TYPE_100M_HALF = 2,
    NET_TYPE_100M_FULL = 3,
    NET_TYPE_1000M_FULL = 4,
    NET_TYPE_AUTO = 5,
};
static_assert(offsetof(NetConfig, dnsServer1) == 40);
static_assert(offsetof(NetConfig, dnsServer2) == 44);
static_assert(offsetof(NetConfig, alarmHostIp) == 48);
static_assert(offsetof(NetConfig, multicastIp) == 52);
static_assert(offsetof(NetConfig, alarmHostPort) == 160);
static_assert(offsetof(NetConfig, httpPort) == 162);
static_assert(offsetof(NetConfig, dhcpEnabled) == 254);
static_assert(offsetof(NetConfig, gateway) == 268);
static_assert(offsetof(NetConfig, pppoeEnabled) == 280);
static_assert(offsetof(NetConfig, pppoeUser) == 284);
static_assert(offsetof(NetConfig, pppoePassword) == 316);

struct WizardConfig {
    int32_t startWizard;     // 1 runs the start-up wizard
    int32_t panelNoticeOff;  // 1 switches the start-up attention notice off
};

enum { PTZ_PROTOCOL_MAX = 200, PTZ_PROTOCOL_NAME_LEN = 16 };

struct PtzProtocolRow {
    int32_t id;
    char name[PTZ_PROTOCOL_NAME_LEN];
};

struct PtzProtocolList {
    PtzProtocolRow rows[PTZ_PROTOCOL_MAX];
    int32_t count;
};

// The rows that EngineGetPtzProtocolCount fills; the PTZ screens read them.
const PtzProtocolList* GetPtzProtocolList();

// The engine's answers to EngineLogin besides 0.
enum {
    ENGINE_LOGIN_BAD_PASSWORD = 1,  // unknown user or wrong password
    ENGINE_LOGIN_TOO_MANY_USERS = 31,
    ENGINE_LOGIN_NET_PASSWORD = 34,
    ENGINE_LOGIN_MAC_ADDRESS = 36,
};

// The account that the engine seeds into an empty user store. It is a
// setting, not a constant: it can be replaced before the store is first read.
struct EngineDefaultAccount {
    char name[USER_NAME_LEN];
    char password[USER_PASSWORD_LEN];
};
void SetEngineDefaultAccount(const EngineDefaultAccount& account);
EngineDefaultAccount GetEngineDefaultAccount();

// The engine's 16-bit device-type code as the store keeps it (0 in the
// simulated engine); EngineGetDeviceType answers it.
uint16_t EngineStoreDeviceType();

// Empties the engine's own store (device configuration, users, protocol rows,
// the outputs' layout records, the channels' names, the alarm outputs
// switched on, the playback speeds) and restores the default account, as at
// program start.
void ResetEngineStore();

// X(result, name, parameters, arguments): the device-wide operations. Every
// operation is declared as Engine<name>, served by Sim<name> and reached
// through g_engineOps.<name>.
#define ENGINE_DEVICE_OPS(X)                                                              \
    X(int, GetAbility, (DeviceAbility * ability), (ability))                              \
    X(int, GetUserConfig, (UserConfig * users), (users))                                  \
    X(int, SetUserConfig, (int loginId, const UserConfig* users), (loginId, users))       \
    X(int, SetUserLevelRights, (UserRow * row, int level), (row, level))                  \
    X(int, GetNetConfig, (NetConfig * config), (config))                                  \
    X(int, SetNetConfig, (int loginId, const NetConfig* config), (loginId, config))       \
    X(int, GetWizardConfig, (WizardConfig * config), (config))                            \
    X(int, SetWizardConfig, (const WizardConfig* config), (config))                       \
    X(int, GetPtzProtocolCount, (), ())                                                 \
    X(int, GetDeviceType, (), ())

// Every operation whose call is logged with all its arguments.
#define ENGINE_LOGGED_OPS(X) \
    ENGINE_PORT_OPS(X)       \
    ENGINE_DEVICE_OPS(X)     \
    ENGINE_DISPLAY_OPS(X)    \
    ENGINE_PREVIEW_OPS(X)    \
    ENGINE_PICTURE_OPS(X)    \
    ENGINE_RECORD_OPS(X)     \
    ENGINE_PLAYBACK_OPS(X)   \
    ENGINE_SEARCH_OPS(X)     \
    ENGINE_BACKUP_OPS(X)     \
    ENGINE_STORAGE_OPS(X)    \
    ENGINE_PTZ_OPS(X)        \
    ENGINE_ALARM_OPS(X)      \
    ENGINE_IPC_OPS(X)        \
    ENGINE_SERVICE_OPS(X)    \
    ENGINE_QUERY_OPS(X)

// Operations whose log line masks an argument (a password; gui_engine_seam.cpp
// names which one).
#define ENGINE_MASKED_OPS(X)                                                               \
    X(int, Login,                                                                          \
      (const char* user, const char* password, int arg3, int arg4, int arg5, int* loginId, \
       int arg7),                                                                          \
      (user, password, arg3, arg4, arg5, loginId, arg7))                                   \
    X(int, TestIpc,                                                                        \
      (int vendor, const char* password, uint32_t address, uint32_t netmask, int port,     \
       const uint8_t* mac, int byte1, int byte2, uint32_t word1, uint32_t word2,           \
       uint32_t word3, int one),                                                           \
      (vendor, password, address, netmask, port, mac, byte1, byte2, word1, word2, word3, one))

#define ENGINE_ALL_OPS(X) ENGINE_LOGGED_OPS(X) ENGINE_MASKED_OPS(X)

#define ENGINE_DECLARE_OP(ret, name, params, args) ret Engine##name params;
ENGINE_ALL_OPS(ENGINE_DECLARE_OP)
#undef ENGINE_DECLARE_OP

// The table every Engine call goes through.
struct EngineOps {
#define ENGINE_OP_SLOT(ret, name, params, args) ret(*name) params;
    ENGINE_ALL_OPS(ENGINE_OP_SLOT)
#undef ENGINE_OP_SLOT
};
extern EngineOps g_engineOps;

// Puts the simulated engine back in every slot of g_engineOps.
void ResetEngineOps();
