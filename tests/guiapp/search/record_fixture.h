// What the record screens' tests share: an engine that holds record files
// (file n of the last search is files[n - 1], served by EngineGetRecordFile
// and, with the file number as its handle, EngineGetRecordFileInfo), answers
// playback requests with a file count and the "too many" flag, and locks
// files, all given through the engine override seam; and a ready USB device.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_harness.h"

struct RecordEngine {
    static inline std::vector<RecordFileInfo> files;
    static inline std::vector<int> unreadable;  // file numbers answered -1
    static inline int requestFiles = 0;         // what EnginePlaybackSetChannels answers
    static inline int exceeded = 0;
    static inline int lockAnswer = 0;
    static inline int lockExpired = 0;
    static inline std::vector<PlaybackRequest> requests;
    static inline std::vector<std::pair<int, int>> locks;  // (lock, file)
    // A ready USB device with one partition.
    static inline int devices = 0;
    static inline int ready = 1;
    static inline int disc = 0;

    static bool Unreadable(int n) {
        for (int u : unreadable)
            if (u == n) return true;
        return false;
    }
    static int Get(int /*output*/, int index, RecordFileInfo* file) {
        if (Unreadable(index) || index < 1 || index > static_cast<int>(files.size())) return -1;
        *file = files[index - 1];
        return 0;
    }
    static int GetInfo(void* handle, RecordFileInfo* file) {
        return Get(0, handle ? *static_cast<int*>(handle) : 0, file);
    }
    static int Run(const PlaybackRequest* request, int /*output*/, int* tooMany) {
        requests.push_back(*request);
        if (tooMany) *tooMany = exceeded;
        return requestFiles;
    }
    static int Lock(int /*login*/, int lock, int index, int /*output*/) {
        locks.emplace_back(lock, index);
        if (lockAnswer == 0 && index >= 1 && index <= static_cast<int>(files.size())) files[index - 1].locked = lock;
        return lockAnswer;
    }
    static int IsLocked(int /*index*/, int /*output*/) { return lockExpired; }
    static int DeviceCount() { return devices; }
    static int DeviceInfo(int d, BackupDeviceInfo* info) {
        if (d != 1) return -1;
        std::strcpy(info->name, "USB");
        info->partitionCount = disc ? 0 : 1;
        return 0;
    }
    static int PartitionInfo(int d, int p, BackupPartitionInfo* info) {
        if (d != 1 || p != 1) return -1;
        std::strcpy(info->name, "sda1");
        std::strcpy(info->mountPath, "/mnt/usb1");
        return 0;
    }
    static int Kind(int d, char* text) {
        if (d == 1) std::strcpy(text, disc ? "DVD" : "USB disk");
        return disc;
    }
    static int Check(int d) { return d == 1 ? ready : 0; }

    static void Reset() {
        files.clear();
        unreadable.clear();
        requestFiles = 0;
        exceeded = 0;
        lockAnswer = 0;
        lockExpired = 0;
        requests.clear();
        locks.clear();
        devices = 0;
        ready = 1;
        disc = 0;
    }
    static void Install() {
        g_engineOps.GetRecordFile = Get;
        g_engineOps.GetRecordFileInfo = GetInfo;
        g_engineOps.PlaybackSetChannels = Run;
        g_engineOps.LockRecordFile = Lock;
        g_engineOps.IsRecordFileLocked = IsLocked;
        g_engineOps.GetBackupDeviceCount = DeviceCount;
        g_engineOps.GetBackupDeviceInfo = DeviceInfo;
        g_engineOps.GetBackupPartitionInfo = PartitionInfo;
        g_engineOps.GetBackupDeviceKind = Kind;
        g_engineOps.CheckBackupDevice = Check;
    }
};

class RecordScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RecordEngine::Reset();
        RecordEngine::Install();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ResetEngineOps();
        RecordEngine::Reset();
    }
};

inline RecordFileInfo MakeFile(int channel, int start, int stop, uint32_t size, int locked, int disk = 0) {
    RecordFileInfo f;
    std::memset(&f, 0, sizeof f);
    f.channel = static_cast<uint8_t>(channel);
    f.disk = static_cast<uint8_t>(disk);
    f.start = start;
    f.stop = stop;
    f.size = size;
    f.locked = locked;
    return f;
}
