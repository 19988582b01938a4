// The engine's per-channel, per-output and service records, and the records
// that its playback, search, storage and live-view operations exchange. The
// records it shares with the window system (the device configuration, the
// live-view layout, repaint notices) are the window system's, in
// engine_port.h.
//
// Like the device-wide records of gui_engine.h, these are the wire contract
// with the recorder engine: fixed layouts, little-endian, reserved bytes
// travelling with the record. Offsets that screens depend on are checked with
// static_assert; where a record's full length is not fixed by the engine we
// say so next to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine_port.h"

// ---------------------------------------------------------------------------
// Building blocks shared by several records.

// One arming or recording period of a day.
struct ScheduleSegment {
    uint8_t startHour;    // 0..24 (24 only with minute 0)
    uint8_t startMinute;  // 0..59
    uint8_t stopHour;
    uint8_t stopMinute;
};
static_assert(sizeof(ScheduleSegment) == 4);

enum { SCHEDULE_DAYS = 7, SCHEDULE_SEGMENTS = 8 };

// Seven days (Monday first) of eight segments: 224 bytes.
struct WeekSchedule {
    ScheduleSegment day[SCHEDULE_DAYS][SCHEDULE_SEGMENTS];
};
static_assert(sizeof(WeekSchedule) == 224);

// What an alarm, an exception or a detection sets off (40 bytes).
enum : uint32_t {
    ALARM_ACTION_POPUP = 0x1,
    ALARM_ACTION_AUDIO = 0x2,
    ALARM_ACTION_UPLOAD = 0x4,
    ALARM_ACTION_ALARM_OUT = 0x8,
    ALARM_ACTION_EMAIL = 0x10,
};
enum { IP_CHANNEL_MAX = 32 };

struct AlarmLinkage {
    uint32_t actions;                       // ALARM_ACTION_* bits
    uint32_t alarmOutMask;                  // local outputs, bit n-1 = output n
    uint8_t ipAlarmOutMask[IP_CHANNEL_MAX];  // byte k-1: outputs of IP channel k
};
static_assert(sizeof(AlarmLinkage) == 40);
static_assert(offsetof(AlarmLinkage, ipAlarmOutMask) == 8);

// A rectangle of the 704-pixel-wide reference frame (masks, tamper area).
struct AreaRect16 {
    uint16_t x;
    uint16_t y;
    uint16_t w;
    uint16_t h;
};
static_assert(sizeof(AreaRect16) == 8);

// ---------------------------------------------------------------------------
// Live view.

// The event output of the preview settings (8 bytes).
struct EventOutputConfig {
    uint16_t alarmOut;  // the output that shows alarm video
    uint16_t delay;     // switch time code 1..10
    uint8_t reserved[4];
};
static_assert(sizeof(EventOutputConfig) == 8);
static_assert(offsetof(EventOutputConfig, delay) == 2);

// ---------------------------------------------------------------------------
// Picture, OSD and detection.

// The four picture values, in the order EngineSetVideoEffect takes them.
struct VideoEffect {
    uint8_t brightness;
    uint8_t contrast;
    uint8_t saturation;
    uint8_t hue;
};
static_assert(sizeof(VideoEffect) == 4);

enum { MOTION_GRID_ROWS = 64, MOTION_GRID_WORDS = 3, PRIVACY_MASK_COUNT = 4 };

// The per-channel picture record (1760 bytes).
struct PictureConfig {
    uint32_t reserved0;
    char name[32];  // channel name, zero-terminated
    uint8_t reserved1[4];
    VideoEffect videoEffect;  // image adjust and the default video effect
    uint8_t videoEffectRest[60];
    uint32_t nameShown;
    uint16_t nameX;  // channel-name box in reference-frame pixels
    uint16_t nameY;
    // Video loss.
    uint32_t videoLossEnabled;
    AlarmLinkage videoLossLinkage;
    WeekSchedule videoLossSchedule;
    uint8_t reserved2[4];
    // Motion: bit c of word 0 of a row is column c.
    uint32_t motionGrid[MOTION_GRID_ROWS][MOTION_GRID_WORDS];
    uint8_t motionSensitivity;  // 0..5, 255 off
    uint8_t motionEnabled;
    uint8_t reserved3[2];
    AlarmLinkage motionLinkage;
    WeekSchedule motionSchedule;
    uint8_t reserved4[4];
    uint64_t motionRecordChannels;  // bit c-1 = channel c
    // Tamper.
    uint16_t tamperEnabled;
    uint16_t tamperSensitivity;  // 1 low, 2 middle, 3 high
    AreaRect16 tamperArea;
    AlarmLinkage tamperLinkage;
    WeekSchedule tamperSchedule;
    // Privacy masks and the date box.
    uint32_t masksEnabled;
    AreaRect16 masks[PRIVACY_MASK_COUNT];
    uint32_t dateShown;
    uint16_t dateX;
    uint16_t dateY;
    uint8_t dateFormat;    // 0..5
    uint8_t weekShown;
    uint8_t osdAttribute;  // 1..4
    uint8_t hourFormat;    // 0 or 1
    uint8_t reserved5[4];
};
static_assert(sizeof(PictureConfig) == 1760);
static_assert(offsetof(PictureConfig, name) == 4);
static_assert(offsetof(PictureConfig, videoEffect) == 40);
static_assert(offsetof(PictureConfig, nameShown) == 104);
static_assert(offsetof(PictureConfig, nameX) == 108);
static_assert(offsetof(PictureConfig, nameY) == 110);
static_assert(offsetof(PictureConfig, videoLossEnabled) == 112);
static_assert(offsetof(PictureConfig, videoLossLinkage) == 116);
static_assert(offsetof(PictureConfig, videoLossSchedule) == 156);
static_assert(offsetof(PictureConfig, motionGrid) == 384);
static_assert(offsetof(PictureConfig, motionSensitivity) == 1152);
static_assert(offsetof(PictureConfig, motionEnabled) == 1153);
static_assert(offsetof(PictureConfig, motionLinkage) == 1156);
static_assert(offsetof(PictureConfig, motionSchedule) == 1196);
static_assert(offsetof(PictureConfig, motionRecordChannels) == 1424);
static_assert(offsetof(PictureConfig, tamperEnabled) == 1432);
static_assert(offsetof(PictureConfig, tamperSensitivity) == 1434);
static_assert(offsetof(PictureConfig, tamperLinkage) == 1444);
static_assert(offsetof(PictureConfig, tamperSchedule) == 1484);
static_assert(offsetof(PictureConfig, masksEnabled) == 1708);
static_assert(offsetof(PictureConfig, masks) == 1712);
static_assert(offsetof(PictureConfig, dateShown) == 1744);
static_assert(offsetof(PictureConfig, dateX) == 1748);
static_assert(offsetof(PictureConfig, dateY) == 1750);
static_assert(offsetof(PictureConfig, dateFormat) == 1752);
static_assert(offsetof(PictureConfig, hourFormat) == 1755);

// ---------------------------------------------------------------------------
// Recording.

// A bit rate of the user's own: the rate in kbit/s shifted left by 10 with
// the top bit set; any other value is a code of the list.
enum : uint32_t { COMPRESS_BITRATE_CUSTOM = 0x80000000u, COMPRESS_BITRATE_SHIFT = 10 };

// One stream's compression (16 bytes); three per channel: normal, event, sub.
struct CompressConfig {
    uint8_t streamType;   // 1 video, 3 video and audio
    uint8_t resolution;   // resolution code
    uint8_t bitrateType;  // 0 variable, 1 constant
    uint8_t quality;      // 0 excellent .. 5 very bad
    uint32_t bitrate;     // list code or COMPRESS_BITRATE_CUSTOM
    uint32_t frameRate;   // frame-rate code
    uint8_t reserved[4];
};
static_assert(sizeof(CompressConfig) == 16);
static_assert(offsetof(CompressConfig, bitrate) == 4);
static_assert(offsetof(CompressConfig, frameRate) == 8);

// Record types of a schedule.
enum {
    RECORD_TYPE_TIME = 0,
    RECORD_TYPE_MOTION = 1,
    RECORD_TYPE_ALARM = 2,
    RECORD_TYPE_MOTION_OR_ALARM = 3,
    RECORD_TYPE_MOTION_AND_ALARM = 4,
    RECORD_TYPE_MANUAL = 6,
};

struct RecordDayEntry {
    uint16_t allDay;  // non-zero: the whole day records
    uint8_t type;     // RECORD_TYPE_*
    uint8_t reserved;
};
static_assert(sizeof(RecordDayEntry) == 4);

struct RecordSegment {
    ScheduleSegment time;  // 00:00-00:00 is an empty segment
    uint8_t type;          // RECORD_TYPE_*
    uint8_t reserved[3];
};
static_assert(sizeof(RecordSegment) == 8);

// A channel's recording record (500 bytes): the schedule (the first 480
// bytes) and the record options after it. The schedule screen and the record
// options dialog each rewrite their own part of the whole record.
enum { RECORD_SCHEDULE_PART_SIZE = 480 };

struct RecordSchedule {
    uint32_t enabled;
    RecordDayEntry allDay[SCHEDULE_DAYS];
    RecordSegment segments[SCHEDULE_DAYS][SCHEDULE_SEGMENTS];
    uint32_t postRecord;  // index of the post-record list
    uint32_t preRecord;   // index of the pre-record list
    uint32_t expiryDays;  // 0 never, 1..30
    uint8_t reserved0;
    uint8_t redundancy;
    uint8_t audio;
    uint8_t reserved1[5];
};
static_assert(sizeof(RecordSchedule) == 500);
static_assert(offsetof(RecordSchedule, allDay) == 4);
static_assert(offsetof(RecordSchedule, segments) == 32);
static_assert(offsetof(RecordSchedule, postRecord) == RECORD_SCHEDULE_PART_SIZE);
static_assert(offsetof(RecordSchedule, preRecord) == 484);
static_assert(offsetof(RecordSchedule, expiryDays) == 488);
static_assert(offsetof(RecordSchedule, redundancy) == 493);
static_assert(offsetof(RecordSchedule, audio) == 494);

// ---------------------------------------------------------------------------
// Alarms and exceptions.

// Alarm inputs and outputs: local ones are counted from 0; input or output n
// (from 1) of IP channel c has the index c * 256 + n - 1.
inline constexpr int IpAlarmIndex(int ipChannel, int number) { return ipChannel * 256 + number - 1; }

enum { PTZ_LINK_CHANNELS = 32 };

// One alarm input (600 bytes).
struct AlarmInConfig {
    char name[32];
    uint8_t type;      // contact: 0 normally open, 1 normally closed
    uint8_t handling;  // handling flag
    uint8_t reserved0[6];
    AlarmLinkage linkage;
    WeekSchedule schedule;         // arming schedule, from the 81st byte
    uint64_t recordChannels;       // bit c-1 = channel c (IP channels after the analog count)
    // PTZ actions, indexed by PTZ channel - 1.
    uint8_t presetEnable[PTZ_LINK_CHANNELS];
    uint8_t presetNo[PTZ_LINK_CHANNELS];
    uint8_t reserved1[3][PTZ_LINK_CHANNELS];
    uint8_t cruiseEnable[PTZ_LINK_CHANNELS];
    uint8_t cruiseNo[PTZ_LINK_CHANNELS];
    uint8_t trackEnable[PTZ_LINK_CHANNELS];
    uint8_t trackNo[PTZ_LINK_CHANNELS];
};
static_assert(sizeof(AlarmInConfig) == 600);
static_assert(offsetof(AlarmInConfig, type) == 32);
static_assert(offsetof(AlarmInConfig, linkage) == 40);
static_assert(offsetof(AlarmInConfig, schedule) == 80);
static_assert(offsetof(AlarmInConfig, recordChannels) == 304);
static_assert(offsetof(AlarmInConfig, presetEnable) == 312);
static_assert(offsetof(AlarmInConfig, cruiseEnable) == 472);
static_assert(offsetof(AlarmInConfig, trackNo) == 568);

// One alarm output (260 bytes).
struct AlarmOutConfig {
    char name[32];
    uint32_t delay;  // 0..7: 5, 10, 30, 60, 120, 300, 600 s, manual
    WeekSchedule schedule;
};
static_assert(sizeof(AlarmOutConfig) == 260);
static_assert(offsetof(AlarmOutConfig, delay) == 32);
static_assert(offsetof(AlarmOutConfig, schedule) == 36);

// The exception linkage: record t-1 belongs to exception kind t (1280 bytes).
enum { EXCEPTION_KIND_COUNT = 32 };
struct ExceptionConfig {
    AlarmLinkage kinds[EXCEPTION_KIND_COUNT];
};
static_assert(sizeof(ExceptionConfig) == 1280);

// One current alarm or exception of an output (80 bytes), read with
// EngineGetListItem from the list EngineGetAlarmStatusList names.
struct AlarmStatusEntry {
    uint8_t reserved[8];
    int32_t kind;      // event kind
    int32_t value;     // channel, alarm input reference or disk index, by kind
    char address[64];  // remote device, zero-terminated
};
static_assert(sizeof(AlarmStatusEntry) == 80);
static_assert(offsetof(AlarmStatusEntry, kind) == 8);
static_assert(offsetof(AlarmStatusEntry, address) == 16);

// ---------------------------------------------------------------------------
// Disks and network disks.

enum { NET_HDD_FIRST_DISK = 16 };
enum { HDD_TYPE_LOCAL = 0, HDD_TYPE_NFS = 4, HDD_TYPE_ISCSI = 5 };

// One disk (28 bytes). A disk's id is 2 * bus + number: 0..7 local, 8..15
// eSATA, 16.. the network disk entries.
struct HddInfo {
    uint16_t bus;
    uint16_t number;
    uint32_t capacity;   // MB
    uint32_t freeSpace;  // MB
    uint32_t state;      // 0 normal, 1 unformatted, 2 abnormal, 3 S.M.A.R.T., 4 mismatch, 5 idle, 6 offline
    uint16_t reserved;
    int16_t readOnly;
    uint16_t redundancy;
    uint16_t group;
    uint32_t type;  // HDD_TYPE_*
};
static_assert(sizeof(HddInfo) == 28);
static_assert(offsetof(HddInfo, number) == 2);
static_assert(offsetof(HddInfo, capacity) == 4);
static_assert(offsetof(HddInfo, readOnly) == 18);
static_assert(offsetof(HddInfo, redundancy) == 20);
static_assert(offsetof(HddInfo, group) == 22);
static_assert(offsetof(HddInfo, type) == 24);

enum { NET_HDD_TYPE_NAS = 4, NET_HDD_TYPE_ISCSI = 5, ISCSI_PORT = 3260 };
enum { NET_HDD_COUNT = 8, NET_HDD_PATH_LEN = 128, ISCSI_TARGET_LEN = 128 };

// One network disk (140 bytes).
struct NetHddEntry {
    uint32_t address;  // IPv4
    uint8_t reserved0[4];
    uint16_t port;     // ISCSI_PORT for an iSCSI target
    uint8_t type;      // NET_HDD_TYPE_*
    uint8_t reserved1;
    char path[NET_HDD_PATH_LEN];  // NAS directory or iSCSI target name
};
static_assert(sizeof(NetHddEntry) == 140);
static_assert(offsetof(NetHddEntry, port) == 8);
static_assert(offsetof(NetHddEntry, type) == 10);
static_assert(offsetof(NetHddEntry, path) == 12);

// Entry n is network disk n + 1 (disk id 16 + n).
struct NetHddConfig {
    NetHddEntry entries[NET_HDD_COUNT];
};
static_assert(sizeof(NetHddConfig) == 1120);

struct EsataConfig {
    uint8_t recovery;  // disk recovery switch
    uint8_t use;       // 0 backup, 1 record
    uint8_t reserved[2];
};
static_assert(sizeof(EsataConfig) == 4);

struct SmartConfig {
    int32_t enabled;  // disks are monitored
};
static_assert(sizeof(SmartConfig) == 4);

// ---------------------------------------------------------------------------
// Removable devices (USB disks, discs) of the backup, as the engine describes
// them. Its texts fill their fields, with a terminator when they are
// shorter: a reader takes a text within its field and never past it.

enum {
    BACKUP_DEVICE_NAME_LEN = 64,
    BACKUP_PARTITION_NAME_LEN = 40,
    BACKUP_MOUNT_PATH_LEN = 256,
    BACKUP_KIND_TEXT_LEN = 128,  // EngineGetBackupDeviceKind's text, at most
};

// EngineGetBackupDeviceInfo (68 bytes).
struct BackupDeviceInfo {
    char name[BACKUP_DEVICE_NAME_LEN];
    int32_t partitionCount;  // 0: the device is used whole (a disc)
};
static_assert(sizeof(BackupDeviceInfo) == 68);
static_assert(offsetof(BackupDeviceInfo, partitionCount) == 64);

// EngineGetBackupPartitionInfo (296 bytes).
struct BackupPartitionInfo {
    char name[BACKUP_PARTITION_NAME_LEN];
    char mountPath[BACKUP_MOUNT_PATH_LEN];  // absolute, where the partition is mounted
};
static_assert(sizeof(BackupPartitionInfo) == 296);
static_assert(offsetof(BackupPartitionInfo, mountPath) == 40);

// ---------------------------------------------------------------------------
// PTZ.

// A channel's PTZ decoder (112 bytes); EngineGetPtzCopyConfig fills one too.
struct PtzDecoderConfig {
    uint8_t reserved0[4];
    uint32_t baudRate;    // index of 50 .. 115200
    uint8_t dataBits;     // 0..3 = 5..8
    uint8_t stopBits;     // 0..1 = 1..2
    uint8_t parity;       // 0 none, 1 odd, 2 even
    uint8_t flowControl;  // 0 none, 1 software, 2 hardware
    uint16_t protocol;    // a PtzProtocolList id, 0 none
    uint16_t address;     // decoder address
    uint8_t reserved1[96];
};
static_assert(sizeof(PtzDecoderConfig) == 112);
static_assert(offsetof(PtzDecoderConfig, baudRate) == 4);
static_assert(offsetof(PtzDecoderConfig, dataBits) == 8);
static_assert(offsetof(PtzDecoderConfig, flowControl) == 11);
static_assert(offsetof(PtzDecoderConfig, protocol) == 12);
static_assert(offsetof(PtzDecoderConfig, address) == 14);

// ---------------------------------------------------------------------------
// Services.

// The RS-232 port (6 bytes).
// A serial line as a recorder ships it: 9600 baud, 8 data bits (indexes of
// the speed and data-bit lists, which the serial port and the PTZ decoders
// share).
inline constexpr uint8_t SERIAL_BAUD_9600 = 9;
inline constexpr uint8_t SERIAL_DATA_BITS_8 = 3;

struct SerialConfig {
    uint8_t baudRate;  // 0..14 = 50 .. 115200
    uint8_t dataBits;  // 0..3 = 5..8
    uint8_t stopBits;  // 0..1 = 1..2
    uint8_t parity;    // 0 none, 1 odd, 2 even
    uint8_t flowControl;
    uint8_t workMode;  // 0 PPP, 1 parameter console, 2 transparent
};
static_assert(sizeof(SerialConfig) == 6);

enum { DDNS_TYPE_COUNT = 5 };

// One DDNS account (188 bytes).
struct DdnsEntry {
    char user[32];
    char password[16];
    char domain[64];
    char server[64];
    uint8_t reserved[12];
};
static_assert(sizeof(DdnsEntry) == 188);

// The record shared by the NTP and DDNS pages. The engine fixes the fields up
// to the accounts; we carry one account for each DDNS type code 0..4 (type 4
// is served like type 2), which makes 1028 bytes.
struct NetServiceConfig {
    uint8_t reserved0[4];
    char ntpServer[64];
    uint16_t ntpInterval;  // minutes, 1..10080
    uint8_t ntpEnabled;
    uint8_t reserved1;
    uint16_t ntpPort;
    uint8_t reserved2[10];
    uint8_t ddnsEnabled;
    uint8_t ddnsType;  // 0..3 offered
    uint8_t reserved3[2];
    DdnsEntry ddns[DDNS_TYPE_COUNT];
};
static_assert(sizeof(NetServiceConfig) == 1028);
static_assert(offsetof(NetServiceConfig, ntpServer) == 4);
static_assert(offsetof(NetServiceConfig, ntpInterval) == 68);
static_assert(offsetof(NetServiceConfig, ntpEnabled) == 70);
static_assert(offsetof(NetServiceConfig, ntpPort) == 72);
static_assert(offsetof(NetServiceConfig, ddnsEnabled) == 84);
static_assert(offsetof(NetServiceConfig, ddnsType) == 85);
static_assert(offsetof(NetServiceConfig, ddns) == 88);

enum { EMAIL_RECEIVER_COUNT = 3 };

struct EmailReceiver {
    char name[32];
    char address[48];
    uint8_t reserved[16];
};
static_assert(sizeof(EmailReceiver) == 96);

// E-mail (492 bytes).
struct EmailConfig {
    char user[32];  // SMTP authentication
    char password[32];
    char senderName[32];
    char senderAddress[64];
    EmailReceiver receivers[EMAIL_RECEIVER_COUNT];
    char smtpServer[32];
    uint8_t reserved0;
    uint8_t authentication;
    uint8_t attachment;
    uint8_t interval;  // 0..3
    uint8_t ssl;
    uint8_t reserved1[3];
    int32_t smtpPort;
};
static_assert(sizeof(EmailConfig) == 492);
static_assert(offsetof(EmailConfig, password) == 32);
static_assert(offsetof(EmailConfig, senderAddress) == 96);
static_assert(offsetof(EmailConfig, receivers) == 160);
static_assert(offsetof(EmailConfig, smtpServer) == 448);
static_assert(offsetof(EmailConfig, authentication) == 481);
static_assert(offsetof(EmailConfig, ssl) == 484);
static_assert(offsetof(EmailConfig, smtpPort) == 488);

// The engine's answers to EngineSendTestEmail besides 0 (the mail was sent).
enum {
    ENGINE_MAIL_BAD_RECORD = 1,          // no record was given
    ENGINE_MAIL_SERVER_UNREACHABLE = 2,  // no mail server answered
};

// The device date and time (28 bytes).
struct SystemTimeRecord {
    int32_t year;
    int32_t month;  // 1..12
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int16_t zoneHours;
    int8_t zoneMinutes;  // counts in the direction of the hours' sign
    uint8_t reserved;
};
static_assert(sizeof(SystemTimeRecord) == 28);
static_assert(offsetof(SystemTimeRecord, zoneHours) == 24);
static_assert(offsetof(SystemTimeRecord, zoneMinutes) == 26);

// ---------------------------------------------------------------------------
// IP channels.

// The connection record of one IP channel (128 bytes).
struct IpChannelConfig {
    char address[64];  // "0.0.0.0" none
    uint16_t vendor;
    uint8_t reserved0[2];
    int32_t port;
    char user[32];
    char password[16];
    uint8_t reserved1;  // written as 0
    uint8_t cameraChannel;  // the camera's own channel, 1..4
    uint8_t reserved2[2];
    uint32_t cameraType;
};
static_assert(sizeof(IpChannelConfig) == 128);
static_assert(offsetof(IpChannelConfig, vendor) == 64);
static_assert(offsetof(IpChannelConfig, port) == 68);
static_assert(offsetof(IpChannelConfig, user) == 72);
static_assert(offsetof(IpChannelConfig, password) == 104);
static_assert(offsetof(IpChannelConfig, cameraChannel) == 121);
static_assert(offsetof(IpChannelConfig, cameraType) == 124);

// The option lists of an IP channel's streams (10304 bytes); the record
// settings split it by the block offsets its head gives.
enum { IPC_COMPRESS_ABILITY_SIZE = 10304 };
struct IpcCompressAbility {
    uint8_t bytes[IPC_COMPRESS_ABILITY_SIZE];
};
static_assert(sizeof(IpcCompressAbility) == IPC_COMPRESS_ABILITY_SIZE);

// What an IP-camera search gives: a reference to the engine's result list,
// read with EngineGetListItem(&result, n), and the number of results.
struct IpcSearchResult {
    const void* list;
    int32_t count;
};

// One found camera, as the engine's search list holds it.
struct IpcSearchEntry {
    uint8_t reserved0[8];
    char serial[16];
    uint32_t address;
    uint8_t mac[6];
    uint8_t netmask[4];  // first byte first
    uint8_t reserved1[2];
    uint32_t port;
    uint32_t deviceType;
    uint16_t channels;
    char firmware[96];
    uint16_t vendor;
    uint32_t passBack[3];  // handed back unchanged by EngineTestIpc
    uint8_t passBackBytes[2];
    uint8_t reserved2[2];
};
static_assert(sizeof(IpcSearchEntry) == 164);
static_assert(offsetof(IpcSearchEntry, serial) == 8);
static_assert(offsetof(IpcSearchEntry, address) == 24);
static_assert(offsetof(IpcSearchEntry, mac) == 28);
static_assert(offsetof(IpcSearchEntry, netmask) == 34);
static_assert(offsetof(IpcSearchEntry, port) == 40);
static_assert(offsetof(IpcSearchEntry, deviceType) == 44);
static_assert(offsetof(IpcSearchEntry, channels) == 48);
static_assert(offsetof(IpcSearchEntry, firmware) == 50);
static_assert(offsetof(IpcSearchEntry, vendor) == 146);
static_assert(offsetof(IpcSearchEntry, passBack) == 148);
static_assert(offsetof(IpcSearchEntry, passBackBytes) == 160);

// ---------------------------------------------------------------------------
// Playback and search.

// The engine's current log search result.
struct LogSearchResult {
    int32_t first;
    int32_t second;
    int32_t count;
};

enum { PLAYBACK_CHANNEL_MAX = 48, PLAYBACK_FILTER_ALL = 255 };

// A playback request of the channel/date panel (212 bytes, zero-filled
// before use).
struct PlaybackRequest {
    int32_t channels[PLAYBACK_CHANNEL_MAX];  // entry n: 1 when channel n+1 takes part
    uint8_t recordType;  // RECORD_TYPE_* or PLAYBACK_FILTER_ALL
    uint8_t fileStatus;  // 0 unlocked, 1 locked, PLAYBACK_FILTER_ALL
    uint8_t reserved0[2];
    int32_t reserved1;
    int32_t start;  // seconds since 1970, local time
    int32_t end;
    int32_t reserved2;
};
static_assert(sizeof(PlaybackRequest) == 212);
static_assert(offsetof(PlaybackRequest, recordType) == 192);
static_assert(offsetof(PlaybackRequest, fileStatus) == 193);
static_assert(offsetof(PlaybackRequest, start) == 200);
static_assert(offsetof(PlaybackRequest, end) == 204);

// A found record file. The engine fixes the order of the fields; we align
// them naturally (20 bytes).
struct RecordFileInfo {
    uint8_t channel;
    uint8_t disk;  // shown plus 1
    uint8_t reserved[2];
    int32_t start;  // seconds since 1970
    int32_t stop;
    uint32_t size;  // bytes
    int32_t locked;
};
static_assert(sizeof(RecordFileInfo) == 20);
static_assert(offsetof(RecordFileInfo, start) == 4);

// A file of the running playback.
struct PlaybackFileInfo {
    int32_t type;  // low byte 0 or 6 normal, else event
    int32_t length;
};
static_assert(sizeof(PlaybackFileInfo) == 8);

enum { EVENT_TYPE_ALARM_IN = 4098, EVENT_TYPE_MOTION = 4099 };

// One event found by an event search (32 bytes).
struct EventSearchResult {
    uint64_t sources;  // bit n = channel n+1
    uint16_t type;     // EVENT_TYPE_*
    uint8_t reserved0[2];
    int32_t start;  // seconds since 1970
    int32_t end;
    int32_t source;   // motion: the channel; alarm: the alarm input
    int32_t ipInput;  // the input of an IP camera's alarm
    int32_t reserved1;
};
static_assert(sizeof(EventSearchResult) == 32);
static_assert(offsetof(EventSearchResult, type) == 8);
static_assert(offsetof(EventSearchResult, start) == 12);
static_assert(offsetof(EventSearchResult, ipInput) == 24);

// What an event search looks for (464 bytes): handed to the engine before
// the search starts.
struct EventSearchCondition {
    int32_t channels[48];  // one flag word per channel
    int32_t unused;
    int32_t start;  // seconds since 1970
    int32_t end;
    uint16_t type;  // EVENT_TYPE_*
    uint16_t subtype;
    uint64_t sources;     // alarm: inputs, then IP cameras; motion: channels
    uint8_t ipInputs[32];  // alarm: bit j of byte k = input j+1 of IP channel k+1
    uint8_t reserved[216];
};
static_assert(sizeof(EventSearchCondition) == 464);
static_assert(offsetof(EventSearchCondition, unused) == 192);
static_assert(offsetof(EventSearchCondition, start) == 196);
static_assert(offsetof(EventSearchCondition, end) == 200);
static_assert(offsetof(EventSearchCondition, type) == 204);
static_assert(offsetof(EventSearchCondition, subtype) == 206);
static_assert(offsetof(EventSearchCondition, sources) == 208);
static_assert(offsetof(EventSearchCondition, ipInputs) == 216);
static_assert(offsetof(EventSearchCondition, reserved) == 248);

enum { LOG_DESCRIPTION_LEN = 4408 };

// One log entry (4484 bytes).
struct LogEntry {
    int32_t time;  // seconds since 1970
    int32_t major;  // 1 alarm, 2 exception, 3 operation, 4 information
    int32_t minor;
    char localUser[16];
    char remoteUser[16];
    uint32_t remoteHost;  // IPv4, 0 for a local operation
    int32_t paramType;
    int32_t channel;
    int32_t disk;
    int32_t alarmIn;
    int32_t alarmOut;
    int32_t descriptionLength;
    int32_t extraType;
    char description[LOG_DESCRIPTION_LEN];
};
static_assert(sizeof(LogEntry) == 4484);
static_assert(offsetof(LogEntry, localUser) == 12);
static_assert(offsetof(LogEntry, remoteHost) == 44);
static_assert(offsetof(LogEntry, extraType) == 72);
static_assert(offsetof(LogEntry, description) == 76);
