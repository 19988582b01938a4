// The soak's engine answers: the simulated engine has no disks, no record
// files, no log, no event results and no record schedule, so the lists of
// the search, disk and backup screens stayed empty and their rows' code
// unreached. Through the
// engine override seam the soak gives it a few of each, of every kind the
// screens tell apart, and a USB stick mounted in a scratch folder.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gui_engine.h"
#include "soak.h"

namespace {

constexpr int kRecordFiles = 24;
constexpr int kLogEntries = 30;
constexpr int kEvents = 12;
constexpr int32_t kDay = 1765843200;  // a midnight, UTC

std::string g_usbMount;  // the stick's partition: a scratch folder

int HddList(HddInfo* rows) {
    // Normal, unformatted, abnormal, read-only and a network disk.
    constexpr HddInfo kDisks[] = {
        {0, 0, 953869, 400000, 0, 0, 0, 0, 1, HDD_TYPE_LOCAL},
        {0, 1, 1907729, 1907729, 1, 0, 0, 0, 1, HDD_TYPE_LOCAL},
        {1, 0, 476940, 0, 2, 0, 0, 0, 2, HDD_TYPE_LOCAL},
        {1, 1, 953869, 100, 0, 0, 1, 0, 2, HDD_TYPE_LOCAL},
        {2, 0, 2000000, 1500000, 0, 0, 0, 0, 1, HDD_TYPE_NFS},
    };
    std::copy(std::begin(kDisks), std::end(kDisks), rows);
    return static_cast<int>(std::size(kDisks));
}

RecordFileInfo RecordFile(int index) {
    RecordFileInfo file{};
    file.channel = static_cast<uint8_t>(index % 4);
    file.disk = static_cast<uint8_t>(index % 2);
    file.start = kDay + index * 3600;
    file.stop = file.start + 1800 + index * 60;
    file.size = 64u * 1024 * 1024 + static_cast<uint32_t>(index) * 4096;
    file.locked = index % 5 == 0;
    return file;
}

int GetRecordFile(int /*output*/, int index, RecordFileInfo* file) {
    if (!file || index < 1 || index > kRecordFiles) return -1;
    *file = RecordFile(index);
    return 0;
}

int GetRecordFileInfo(void* handle, RecordFileInfo* file) {
    return GetRecordFile(0, handle ? *static_cast<int*>(handle) : 0, file);
}

int PlaybackSetChannels(const PlaybackRequest* /*request*/, int /*output*/, int* tooMany) {
    if (tooMany) *tooMany = 0;
    return kRecordFiles;
}

int FindRecordFiles(int, int, int, int, void* handle) {
    if (handle) static_cast<LogSearchResult*>(handle)->count = kLogEntries;
    return 0;
}

void GetLogSearchResult(LogSearchResult* result) {
    if (result) result->count = kLogEntries;
}

// Alarms, exceptions, operations and information, local and remote.
void SearchLog(LogEntry* entry, const LogSearchResult* /*result*/, int index, int /*zero*/) {
    if (!entry || index < 1 || index > kLogEntries) return;
    *entry = LogEntry{};
    entry->time = kDay + index * 97;
    entry->major = 1 + index % 4;
    entry->minor = 1 + index % 7;
    std::snprintf(entry->localUser, sizeof entry->localUser, "%s", index % 3 ? "admin" : "");
    std::snprintf(entry->remoteUser, sizeof entry->remoteUser, "%s", index % 3 ? "" : "remote");
    entry->remoteHost = index % 3 ? 0 : 0xC0A80164u;
    entry->channel = index % 4;
    entry->disk = index % 2;
    entry->alarmIn = index % 2;
    entry->alarmOut = index % 2;
    const int n = std::snprintf(entry->description, sizeof entry->description, "entry %d", index);
    entry->descriptionLength = n;
}

int GetSearchResultCount(int, int) { return kEvents; }

int GetSearchResult(int, int index, EventSearchResult* result) {
    if (!result || index < 1 || index > kEvents) return -1;
    *result = EventSearchResult{};
    result->sources = 1ull << (index % 4);
    result->type = index % 2 ? EVENT_TYPE_MOTION : EVENT_TYPE_ALARM_IN;
    result->start = kDay + index * 600;
    result->end = result->start + 120;
    result->source = index % 4;
    return 0;
}

// Channel by channel another week: whole days, segments of every record
// type, and channel 0 with nothing, so that the schedule page and its
// editor draw segments and the copy has something to copy.
int GetRecordSchedule(int channel, RecordSchedule* schedule) {
    if (!schedule) return -1;
    *schedule = RecordSchedule{};
    if (channel % 4 == 0) return 0;
    constexpr uint8_t kTypes[] = {RECORD_TYPE_ALARM, RECORD_TYPE_MOTION_OR_ALARM, RECORD_TYPE_MOTION_AND_ALARM,
                                  RECORD_TYPE_MANUAL};
    schedule->enabled = 1;
    for (int day = 0; day < SCHEDULE_DAYS; ++day) {
        const uint8_t type = kTypes[static_cast<size_t>(day + channel) % std::size(kTypes)];
        if ((day + channel) % 3 == 0) {
            schedule->allDay[day] = {1, type, 0};
            continue;
        }
        for (int n = 0; n < 1 + (day + channel) % 4; ++n) {
            const auto start = static_cast<uint8_t>(n * 6 + day % 3);
            schedule->segments[day][n] = {{start, static_cast<uint8_t>(15 * (n % 4)),
                                           static_cast<uint8_t>(start + 4), 30},
                                          kTypes[static_cast<size_t>(n) % std::size(kTypes)], {}};
        }
    }
    schedule->postRecord = static_cast<uint32_t>(channel % 3);
    schedule->preRecord = static_cast<uint32_t>(channel % 2);
    schedule->expiryDays = static_cast<uint32_t>(channel % 31);
    return 0;
}

// The engine's own picture record, with motion detection, tamper detection
// and privacy masks switched on for every other channel: their "set"
// buttons, which start the area editors over the live view, are enabled
// only while their switch is on.
int (*g_enginePictureConfig)(int, PictureConfig*) = nullptr;

int GetPictureConfig(int channel, PictureConfig* config) {
    const int result = g_enginePictureConfig ? g_enginePictureConfig(channel, config) : 0;
    if (!config || channel % 2 == 0) return result;
    config->motionEnabled = 1;
    config->motionSensitivity = static_cast<uint8_t>(channel % 6);
    for (int row = channel % 4; row < MOTION_GRID_ROWS; row += 3) config->motionGrid[row][0] = 0x0F0F0u << (channel % 8);
    config->tamperEnabled = 1;
    config->tamperSensitivity = static_cast<uint16_t>(1 + channel % 3);
    config->tamperArea = {32, 32, 200, 120};
    config->masksEnabled = 1;
    config->masks[0] = {40, 40, 120, 80};
    config->masks[1] = {300, 200, 64, 64};
    return result;
}

int BackupDeviceCount() { return 1; }

int DeviceInfo(int device, BackupDeviceInfo* info) {
    if (device != 1 || !info) return -1;
    std::snprintf(info->name, sizeof info->name, "USB");
    info->partitionCount = 1;
    return 0;
}

int PartitionInfo(int device, int partition, BackupPartitionInfo* info) {
    if (device != 1 || partition != 1 || !info) return -1;
    std::snprintf(info->name, sizeof info->name, "sda1");
    std::snprintf(info->mountPath, sizeof info->mountPath, "%s", g_usbMount.c_str());
    return 0;
}

int BackupDeviceKind(int device, char* text) {
    if (device == 1 && text) std::strcpy(text, "USB disk");
    return 0;
}

int CheckBackupDevice(int device) { return device == 1 ? 1 : 0; }

}  // namespace

std::string SoakKnownPassword() {
    const EngineDefaultAccount account = GetEngineDefaultAccount();
    return std::string(account.password, strnlen(account.password, sizeof account.password));
}

SoakEngine::SoakEngine() {
    char folder[] = "/tmp/svtsoak-usb-XXXXXX";
    if (mkdtemp(folder)) g_usbMount = folder;
    g_engineOps.GetHddList = HddList;
    g_engineOps.GetRecordFile = GetRecordFile;
    g_engineOps.GetRecordFileInfo = GetRecordFileInfo;
    g_engineOps.PlaybackSetChannels = PlaybackSetChannels;
    g_engineOps.FindRecordFiles = FindRecordFiles;
    g_engineOps.GetLogSearchResult = GetLogSearchResult;
    g_engineOps.SearchLog = SearchLog;
    g_engineOps.GetSearchResultCount = GetSearchResultCount;
    g_engineOps.GetSearchResult = GetSearchResult;
    g_engineOps.GetRecordSchedule = GetRecordSchedule;
    g_enginePictureConfig = g_engineOps.GetPictureConfig;
    g_engineOps.GetPictureConfig = GetPictureConfig;
    if (g_usbMount.empty()) return;
    g_engineOps.GetBackupDeviceCount = BackupDeviceCount;
    g_engineOps.GetBackupDeviceInfo = DeviceInfo;
    g_engineOps.GetBackupPartitionInfo = PartitionInfo;
    g_engineOps.GetBackupDeviceKind = BackupDeviceKind;
    g_engineOps.CheckBackupDevice = CheckBackupDevice;
}

SoakEngine::~SoakEngine() {
    ResetEngineOps();
    std::error_code ignored;
    if (!g_usbMount.empty()) std::filesystem::remove_all(g_usbMount, ignored);
}
