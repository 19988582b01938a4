// The simulated engine's removable devices, backup and configuration files.
// No removable device is ever present, so a backup or a format is finished
// when it starts. Progress counts the engine owns are written as 0; the
// device and partition records belong to the browser that reads them.
#include "gui_engine_sim.h"

namespace {

void SetOut(int* value) {
    if (value) *value = 0;
}

}  // namespace

int SimGetBackupDeviceCount() { return 0; }

int SimGetBackupDeviceInfo(int /*device*/, BackupDeviceInfo* /*info*/) { return 0; }

int SimGetBackupPartitionInfo(int /*device*/, int /*partition*/, BackupPartitionInfo* /*info*/) {
    return 0;
}

// Not a disc, so no kind text is given.
int SimGetBackupDeviceKind(int /*device*/, char* /*kindText*/) { return 0; }

int SimCheckBackupDevice(int /*device*/) { return 0; }

int SimReleaseBackupDevice(int /*device*/, int /*partition*/) { return 0; }

int SimFormatBackupDevice(int /*device*/) { return 0; }

int SimFormatBackupPartition(int /*device*/, int /*partition*/) { return 0; }

int SimGetBackupFormatProgress(int* done, int* total) {
    SetOut(done);
    SetOut(total);
    return 0;
}

int SimRescanBackupDevice(int /*device*/, int /*partition*/) { return 0; }

int SimCloseBackupDevices() { return 0; }

int SimEndBackupSession(int /*outputId*/) { return 0; }

int SimGetBackupProgress(int* done, int* total, int /*outputId*/) {
    SetOut(done);
    SetOut(total);
    return 0;
}

uint64_t SimGetBackupExtraSize() { return 0; }

int SimExportConfig(int /*loginId*/, const char* /*devicePath*/, const char* /*folder*/) {
    return 0;
}

int SimImportConfig(int /*loginId*/, const char* /*path*/) { return 0; }
