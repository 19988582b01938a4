// The device file browser in each mode over a ready USB device, the backup
// progress dialog while a backup counts its files, and the name entry, on
// a real X server (xvfb-run with SDL_VIDEODRIVER=x11): a screenshot of the
// host window taken by xwd must show the frame buffer pixel for pixel.
// With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../../search/record_fixture.h"
#include "app_messages.h"
#include "backup_progress_dialog.h"
#include "device_file_dialog.h"
#include "name_entry_dialog.h"
#include "shared_screen_state.h"
#include "window_shot.h"

namespace {

int g_done = 0;
int Progress(int* done, int* total, int) {
    *done = g_done;
    *total = 20;
    return g_done * 5;
}

class BackupScreensOnX : public RecordScreenTest {};

TEST_F(BackupScreensOnX, TheBrowserInEachModeTheProgressAndTheNameEntryShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    RecordEngine::devices = 1;
    g_engineOps.GetBackupProgress = Progress;
    HWND results = OpenWindow({0, 0, 10, 10}, DefaultMainWinProc, "results");
    const struct {
        int mode;
        int clip;
        const char* name;
    } modes[] = {{DEV_FILES_CONFIG, 0, "browser_configuration"},
                 {DEV_FILES_LOG_EXPORT, 0, "browser_log_export"},
                 {DEV_FILES_BACKUP, 0, "browser_backup"},
                 {DEV_FILES_BACKUP, 1, "browser_clip_backup"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        SetDevFilesMode(m.mode);
        SetBackupFromClip(m.clip);
        RunModal([&] { return OpenDeviceFileDialog(results); }, [&](HWND browser) {
            Pump();
            ExpectWindowShowsFrame(m.name);
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
    }
    SetBackupFromClip(0);
    // A backup that counts its files to the end.
    RunModal([&] { return OpenBackupProgressDialog(results); }, [&](HWND dialog) {
        SetBackupBusyFlag(1);
        for (g_done = 1; g_done <= 13; ++g_done) FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        Pump();
        ExpectWindowShowsFrame("backup_progress");
        g_done = 20;
        FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        SetBackupBusyFlag(0);
        SetBackupResultIndex(BACKUP_RESULT_OK);
        SendMessage(dialog, MSG_TASK_STATE, 0, 0);
        Pump();
        ExpectWindowShowsFrame("backup_done");
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    RunModal([&] { return OpenNameEntryDialog(results); }, [&](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_NAME_ENTRY_EDIT, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("clip 1"));
        Pump();
        ExpectWindowShowsFrame("name_entry");
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    DestroyMainWindow(results);
}

}  // namespace
