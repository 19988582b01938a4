// A removable device for the upgrade sheet's tests, given through the engine
// seam: one ready USB disk with one partition mounted at /mnt/usb1.
#pragma once

#include <cstring>
#include <optional>

#include "engine_fixture.h"

namespace upgrade_fake {

inline int DeviceCount() { return 1; }
inline int DeviceInfo(int d, BackupDeviceInfo* info) {
    if (d != 1) return -1;
    std::strcpy(info->name, "usb disk");
    info->partitionCount = 1;
    return 0;
}
inline int PartitionInfo(int d, int p, BackupPartitionInfo* info) {
    if (d != 1 || p != 1) return -1;
    std::strcpy(info->name, "usb1");
    std::strcpy(info->mountPath, "/mnt/usb1");
    return 0;
}
inline int DeviceKind(int, char* text) {
    std::strcpy(text, "USB");
    return 0;
}
inline int DeviceReady(int) { return 1; }

// The overrides for the life of the object (made after the harness reset
// the engine table); ready may stand in for the readiness check.
class UsbDevice {
public:
    explicit UsbDevice(int (*ready)(int) = DeviceReady)
        : count_(&EngineOps::GetBackupDeviceCount, DeviceCount),
          info_(&EngineOps::GetBackupDeviceInfo, DeviceInfo),
          part_(&EngineOps::GetBackupPartitionInfo, PartitionInfo),
          kind_(&EngineOps::GetBackupDeviceKind, DeviceKind),
          check_(&EngineOps::CheckBackupDevice, ready) {}

private:
    EngineOverride<decltype(EngineOps::GetBackupDeviceCount)> count_;
    EngineOverride<decltype(EngineOps::GetBackupDeviceInfo)> info_;
    EngineOverride<decltype(EngineOps::GetBackupPartitionInfo)> part_;
    EngineOverride<decltype(EngineOps::GetBackupDeviceKind)> kind_;
    EngineOverride<decltype(EngineOps::CheckBackupDevice)> check_;
};

}  // namespace upgrade_fake
