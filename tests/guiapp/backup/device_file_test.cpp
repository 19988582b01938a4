// The removable-device file browser over an engine with a ready USB device
// (or a disc, or none): the buttons and caption of each mode, each right
// refused, no file chosen, no ready device, the free-size check before a
// backup, import and export answers, and the engine calls on closing; the
// call log shows that no refused path transfers, releases or starts
// anything.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../search/record_fixture.h"
#include "backup_device.h"
#include "backup_progress_dialog.h"
#include "control.h"
#include "device_file_dialog.h"
#include "screen_dialog.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "user_rights.h"

namespace {

TEST(DeviceFileLayout, EveryKeyTheBrowserAndTheBackupLookUpIsThere) {
    // The pairs are section and key. The same key stands under several sections because the modes
    // take their texts from different ones: "delete" is under searchresult, configuration and
    // loghandle. A new lookup in the browser or the backup needs its pair here.
    ExpectLayoutLookups({{"searchresult", "device"},      {"searchresult", "new"},
                         {"searchresult", "delete"},      {"searchresult", "play"},
                         {"searchresult", "format"},      {"searchresult", "erase"},
                         {"searchresult", "startbackup"}, {"searchresult", "backup"},
                         {"searchresult", "nodeviceerrorhint"}, {"searchresult", "newtitle"},
                         {"searchresult", "namehint"},    {"searchresult", "nameerrorhint"},
                         {"searchresult", "errinvalidarg"}, {"configuration", "leftsize"},
                         {"configuration", "new"},        {"configuration", "delete"},
                         {"configuration", "import"},     {"configuration", "export"},
                         {"configuration", "importok"},   {"configuration", "exportsuccess"},
                         {"configuration", "importerror"}, {"configuration", "nofile"},
                         {"configuration", "nodevice"},   {"configuration", "errornomemory"},
                         {"configuration", "errormistype"}, {"configuration", "errormislang"},
                         {"configuration", "errordataerr"}, {"configuration", "exporterror"},
                         {"configuration", "nospace"},    {"loghandle", "new"},
                         {"loghandle", "delete"},         {"searchlog", "loghandle_title"},
                         {"searchlog", "log_backup_err"}, {"sysupdate", "opfolder"},
                         {"alarmset", "itemselect"},      {"formating", "format_static2"},
                         {"formating", "cancel"},         {"formating", "hint"},
                         {"formating", "backupok"},       {"formating", "backupfail"},
                         {"formating", "backupcancel"},   {"formating", "nospace"},
                         {"formating", "nodevice"},       {"formating", "backupdup"},
                         {"formating", "backupdup_all"},  {"formating", "notmount"},
                         {"lock", "ok"},                  {"lock", "cancel"},
                         {"setpasswd", "setpasswd_hint"}, {"userset", "permission"},
                         {"manualrecord", "hint"},        {"commons", "cancel"}});
}

// Runs the browser against a fake engine with one removable device. The tests follow one pattern:
// choose mode and device state, open the browser, drop the engine calls made by the opening, press
// a button, then check the recorded calls and message boxes.
class DeviceFileTest : public RecordScreenTest {
protected:
    void SetUp() override {
        RecordScreenTest::SetUp();
        RecordEngine::devices = 1;
    }
    // Opens the browser in `mode` over a screen (the live view when
    // fromLiveView), runs steps, closes it.
    void Open(int mode, const std::function<void(HWND)>& steps, bool fromLiveView = false) {
        // The mode is global state that the dialog picks up when it opens, so it must be set
        // before OpenDeviceFileDialog.
        SetDevFilesMode(mode);
        // The owner matters to the screen mode: ClosingEndsTheSessionThenClosesTheDevices expects
        // playback to be restored when the browser was opened over the live view.
        HWND owner = fromLiveView ? Host() : OpenWindow({100, 100, 300, 300}, DefaultMainWinProc, "results");
        RunModal([&] { return OpenDeviceFileDialog(owner); }, [&](HWND dialog) {
            steps(dialog);
            // Some steps press cancel themselves, so the close is sent only if the dialog is still
            // there.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        // Only the window made here is destroyed; the host belongs to the fixture.
        if (!fromLiveView) DestroyMainWindow(owner);
    }
    // A control counts as not shown when it was never created, reported as null or HWND_INVALID,
    // and also when it exists but is hidden. The tests can thus treat both ways of leaving a
    // button out alike.
    static bool Shown(HWND dialog, int id) {
        HWND c = GetDlgItem(dialog, id);
        return c && c != HWND_INVALID && IsWindowVisible(c);
    }
    // Takes the records out of the log and keeps only the operation names, in call order. Tests
    // call Take first inside the dialog, so that what is returned here belongs to the button and
    // not to the opening.
    static std::vector<std::string> Ops(EngineCallLog& log) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& c : log.Take()) ops.push_back(c.op);
        return ops;
    }
    static bool Has(const std::vector<std::string>& ops, const char* op) {
        return std::find(ops.begin(), ops.end(), op) != ops.end();
    }
    // User 1 holds every right but `refused`.
    static void LogInWithout(uint32_t refused) {
        // Row 1 of the user table is filled in directly and then logged in as user 1, so the two
        // indexes must agree.
        UserConfig* users = GetUserConfig();
        std::strcpy(users->rows[1].name, "operator");
        // All bits are set but the refused ones, so a refusal can only come from the right under
        // test. The channel masks are filled below for the same reason.
        users->rows[1].rights = ~refused;
        for (uint64_t& m : users->rows[1].chanMask) m = ~uint64_t{0};
        SetCurUserLogin(1, 2);
    }
};

TEST_F(DeviceFileTest, EachModeHasItsCaptionAndButtons) {
    struct Case {
        const char* name;
        int mode;
        int clip;
        int disc;
        std::string caption;
        std::vector<int> shown;
        std::vector<int> absent;
    };
    // The configuration mode's caption comes from the window caption of that section, not from a
    // key in it, so it is fetched by another call than the others.
    char configuration[32];
    CopyWindowCaption("configuration", configuration, sizeof configuration);
    // A clip backup has no play button and a disc backup has no new or delete button. The plain
    // backup must stand before the clip backup, because the clip case compares its layout with the
    // position saved by the plain one.
    const Case cases[] = {
        {"configuration", DEV_FILES_CONFIG, 0, 0, configuration,
         {IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BACKUP_IMPORT, IDC_BACKUP_EXPORT, IDCANCEL},
         {IDC_BROWSER_PLAY, IDC_BACKUP_START, IDC_BACKUP_FORMAT}},
        {"log export", DEV_FILES_LOG_EXPORT, 0, 0, Caption("searchlog", "loghandle_title"),
         {IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BACKUP_EXPORT, IDCANCEL},
         {IDC_BACKUP_IMPORT, IDC_BROWSER_PLAY, IDC_BACKUP_START}},
        {"backup", DEV_FILES_BACKUP, 0, 0, Caption("searchresult", "backup"),
         {IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BROWSER_PLAY, IDC_BACKUP_FORMAT, IDC_BACKUP_START, IDCANCEL},
         {IDC_BACKUP_IMPORT, IDC_BACKUP_EXPORT}},
        {"clip backup", DEV_FILES_BACKUP, 1, 0, Caption("searchresult", "backup"),
         {IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BACKUP_START, IDCANCEL},
         {IDC_BROWSER_PLAY, IDC_BACKUP_IMPORT}},
        {"backup to a disc", DEV_FILES_BACKUP, 0, 1, Caption("searchresult", "backup"),
         {IDC_BROWSER_PLAY, IDC_BACKUP_FORMAT, IDC_BACKUP_START, IDCANCEL},
         {IDC_BACKUP_NEW, IDC_BACKUP_DELETE}},
    };
    int newLeft = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clip flag and the disc flag are read while the browser is built, so both are set
        // before Open.
        SetBackupFromClip(c.clip);
        RecordEngine::disc = c.disc;
        Open(c.mode, [&](HWND dialog) {
            EXPECT_EQ(GetWindowCaption(dialog) ? std::string(GetWindowCaption(dialog)) : "", c.caption);
            EXPECT_EQ(GetDeviceFileState()->kind, c.mode);
            EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
            EXPECT_EQ(GetFileListDialog(), dialog);
            for (int id : c.shown) EXPECT_TRUE(Shown(dialog, id)) << id;
            for (int id : c.absent) EXPECT_FALSE(Shown(dialog, id)) << id;
            EXPECT_NE(GetDlgItem(dialog, IDC_BACKUP_DEV_COMBO), nullptr);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETCOLUMNCOUNT, 0, 0), 4);
            // A disc has no New button, so there is no position to measure in that case.
            if (c.mode == DEV_FILES_BACKUP && !c.disc) {
                Rect a{};
                GetWindowRect(GetDlgItem(dialog, IDC_BACKUP_NEW), &a);
                // The plain backup saves the left edge of New. In a clip backup New moves right by
                // the play button's width plus 2: with a width of 80 it would stand 82 further
                // right.
                if (!c.clip) newLeft = a.left;
                else EXPECT_EQ(a.left - newLeft, FindMainRecord("searchresult", "play")->w + 2)
                        << "moved right by the play button's room";
            }
        });
    }
    // The clip flag is global, so it is put back for what runs after this test.
    SetBackupFromClip(0);
}

TEST_F(DeviceFileTest, ClosingEndsTheSessionThenClosesTheDevices) {
    EngineCallLog log;
    Open(DEV_FILES_BACKUP, [&](HWND dialog) {
        log.Take();
        ClickControl(dialog, IDCANCEL);
    });
    std::vector<std::string> ops = Ops(log);
    const auto end = std::find(ops.begin(), ops.end(), "EngineEndBackupSession");
    const auto close = std::find(ops.begin(), ops.end(), "EngineCloseBackupDevices");
    // Both calls must have been found before their positions are compared. A call that was not
    // made gives the end position, and an absent close would then seem to come after the session's
    // end.
    ASSERT_NE(end, ops.end());
    ASSERT_NE(close, ops.end());
    EXPECT_LT(end, close);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE) << "hosted by a screen, not the live view";
    // A playback clip's backup, opened over the live view, goes back to playback.
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // The browser switches the screen mode to live while it is open and puts playback back when it
    // closes; the mode is therefore checked both inside and after Open.
    Open(DEV_FILES_BACKUP, [&](HWND) { EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE); }, true);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    SetScreenMode(SCREEN_MODE_LIVE);
}

TEST_F(DeviceFileTest, EachRightRefusedShowsThePermissionHintAndDoesNothing) {
    struct Case {
        const char* name;
        int mode;
        int button;
        uint32_t right;
        const char* forbidden;
    };
    // Each row names the engine call that would show the action went ahead. For the backup it is
    // the query of the extra size, so the right has to be checked before the size is even asked
    // for.
    const Case cases[] = {
        {"import", DEV_FILES_CONFIG, IDC_BACKUP_IMPORT, USER_RIGHT_LOCAL_SETPARAM, "EngineImportConfig"},
        {"export", DEV_FILES_CONFIG, IDC_BACKUP_EXPORT, USER_RIGHT_LOCAL_SETPARAM, "EngineExportConfig"},
        {"log export", DEV_FILES_LOG_EXPORT, IDC_BACKUP_EXPORT, USER_RIGHT_LOCAL_SETPARAM, "EngineExportLog"},
        {"start backup", DEV_FILES_BACKUP, IDC_BACKUP_START, USER_RIGHT_LOCAL_BACKUP, "EngineGetBackupExtraSize"},
        {"format", DEV_FILES_BACKUP, IDC_BACKUP_FORMAT, USER_RIGHT_LOCAL_BACKUP, "EngineReleaseBackupDevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in again with just its own right missing, which also gives back the right
        // refused in the case before.
        LogInWithout(c.right);
        EngineCallLog log;
        const size_t boxes = Boxes().size();
        // Remembered because the format button sets this target when it is allowed; a refusal must
        // leave it as it was.
        const int target = GetFormatTarget();
        Open(c.mode, [&](HWND dialog) {
            log.Take();
            AnswerNextBox(IDOK);
            // The command is sent to the dialog directly, so the refusal has to come from the
            // handler and not from the state of the button.
            ExpectNoScreen([&] { SendMessage(dialog, MSG_COMMAND, c.button, 0); });  // no format dialog either
            const std::vector<std::string> ops = Ops(log);
            EXPECT_FALSE(Has(ops, c.forbidden));
            EXPECT_FALSE(Has(ops, "EngineRescanBackupDevice"));
            EXPECT_EQ(GetFormatTarget(), target);
        });
        // Exactly one more box: none would mean a silent refusal, and a second one would mean the
        // handler went on after the hint.
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    }
}

TEST_F(DeviceFileTest, WithoutAReadyDeviceOnlyTheNoDeviceHint) {
    const struct {
        int mode;
        int button;
    } cases[] = {{DEV_FILES_CONFIG, IDC_BACKUP_IMPORT}, {DEV_FILES_CONFIG, IDC_BACKUP_EXPORT},
                 {DEV_FILES_BACKUP, IDC_BACKUP_START},  {DEV_FILES_BACKUP, IDC_BACKUP_FORMAT},
                 {DEV_FILES_BACKUP, IDC_BROWSER_PLAY}};
    // Two ways of having nothing to work on: no device at all, or one device in the list that is
    // not ready. Both must end in the same hint.
    for (int devices : {0, 1}) {
        RecordEngine::devices = devices;
        RecordEngine::ready = 0;  // the one device is not ready
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(devices) + " " + std::to_string(c.button));
            EngineCallLog log;
            // With no device the opening itself shows a box, which needs an answer of its own
            // before the one queued for the button.
            if (devices == 0) AnswerNextBox(IDOK);  // the opening says there is none
            // Counts the opening's box in advance. Starting from 4 boxes, no device makes this 5
            // and the button's hint brings it to 6; with an unready device it stays 4 and the hint
            // makes 5.
            const size_t boxes = Boxes().size() + (devices == 0 ? 1 : 0);
            Open(c.mode, [&](HWND dialog) {
                log.Take();
                AnswerNextBox(IDOK);
                ExpectNoScreen([&] { SendMessage(dialog, MSG_COMMAND, c.button, 0); });
                const std::vector<std::string> ops = Ops(log);
                for (const char* op : {"EngineImportConfig", "EngineExportConfig", "EngineReleaseBackupDevice",
                                       "EnginePlaybackStartLocalFile", "EnginePlaybackInit"})
                    EXPECT_FALSE(Has(ops, op)) << op;
            });
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
        }
    }
}

// With no removable device at all, every button of every mode but cancel,
// clicked, says so with the same hint, and the free size reads "0MB" from
// the opening on.
TEST_F(DeviceFileTest, WithoutADeviceEveryButtonSaysSoAndTheFreeSizeIsShown) {
    RecordEngine::devices = 0;
    for (int mode : {DEV_FILES_CONFIG, DEV_FILES_LOG_EXPORT, DEV_FILES_BACKUP}) {
        AnswerNextBox(IDOK);  // the opening says there is none
        Open(mode, [&](HWND dialog) {
            EXPECT_EQ(Text(dialog, IDC_BACKUP_FREE_SIZE), "0MB");
            int clicked = 0;
            for (int id : {IDC_BROWSER_DEVICE, IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BACKUP_IMPORT, IDC_BACKUP_EXPORT,
                           IDC_BROWSER_PLAY, IDC_BACKUP_FORMAT, IDC_BACKUP_START}) {
                // The list covers the buttons of all three modes, so those the current mode does
                // not show are passed over.
                if (!Shown(dialog, id)) continue;
                SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(id));
                const size_t boxes = Boxes().size();
                AnswerNextBox(IDOK);
                // These are real clicks, so the buttons must also be enabled without a device in
                // order to give their hint.
                ExpectNoScreen([&] { ClickControl(dialog, id); });
                ASSERT_EQ(Boxes().size(), boxes + 1);
                EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
                EXPECT_EQ(Text(dialog, IDC_BACKUP_FREE_SIZE), "0MB");
                ++clicked;
            }
            // Keeps the loop from passing by skipping everything. Log export has the fewest
            // buttons, four: device, new, delete and export.
            EXPECT_GE(clicked, 4) << "device, new, delete and the mode's own";
        });
    }
}

// Opened with no removable device, the browser says so at once, over its
// empty device list, as its Device button says it; with a device it opens
// in silence.
TEST_F(DeviceFileTest, OpenedWithoutADeviceItSaysSoAtOnce) {
    for (int devices : {0, 1}) {
        for (int mode : {DEV_FILES_CONFIG, DEV_FILES_LOG_EXPORT, DEV_FILES_BACKUP}) {
            SCOPED_TRACE(std::to_string(devices) + " devices, mode " + std::to_string(mode));
            RecordEngine::devices = devices;
            const size_t boxes = Boxes().size();
            bool over = false;
            // The function given with the answer runs while the box is still up. That is the only
            // moment to see what lies under it, so the result is kept in over and checked after
            // the browser has closed.
            if (devices == 0)
                AnswerNextBox(IDOK, [&](HWND box) {
                    HWND browser = GetHosting(box);
                    over = browser && browser != HWND_INVALID && IsWindowVisible(browser) &&
                           GetDlgItem(browser, IDC_BACKUP_DEV_COMBO) != HWND_INVALID;
                });
            Open(mode, [&](HWND dialog) {
                // The device list must hold as many entries as the engine has devices, 0 or 1, so
                // the silent opening is tied to a list that was really filled.
                EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETCOUNT, 0, 0), devices);
            });
            ASSERT_EQ(Boxes().size(), boxes + (devices == 0 ? 1 : 0));
            if (devices == 0) {
                EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
                EXPECT_TRUE(over) << "the box is not over the opened browser";
            }
        }
    }
}

TEST_F(DeviceFileTest, ImportAndPlayWithoutAChosenFileAskForOne) {
    for (int mode : {DEV_FILES_CONFIG, DEV_FILES_BACKUP}) {
        SCOPED_TRACE(mode);
        EngineCallLog log;
        Open(mode, [&](HWND dialog) {
            log.Take();
            AnswerNextBox(IDOK);
            // Import and play both need a file picked in the list. A ready device is there but
            // nothing is selected, so the box asks for a choice instead of reporting a missing
            // device.
            SendMessage(dialog, MSG_COMMAND, mode == DEV_FILES_CONFIG ? IDC_BACKUP_IMPORT : IDC_BROWSER_PLAY, 0);
            const std::vector<std::string> ops = Ops(log);
            EXPECT_FALSE(Has(ops, "EngineImportConfig"));
            EXPECT_FALSE(Has(ops, "EnginePlaybackInit"));
            EXPECT_FALSE(Has(ops, "EnginePlaybackStartLocalFile"));
        });
        EXPECT_EQ(Boxes().back().text, Caption("alarmset", "itemselect"));
        EXPECT_STREQ(GetDeviceFileState()->path, "");
    }
    // Play while this output plays already does nothing at all.
    HWND bar = OpenWindow({0, 700, 1024, 768});
    // A valid playback bar window is what tells the browser that this output is already playing.
    // No answer is queued below, because no box is expected.
    SetPlaybackBarWindow(bar);
    const size_t boxes = Boxes().size();
    Open(DEV_FILES_BACKUP, [&](HWND dialog) { SendMessage(dialog, MSG_COMMAND, IDC_BROWSER_PLAY, 0); });
    EXPECT_EQ(Boxes().size(), boxes);
    // The handle is withdrawn before the window is destroyed, so no dead window is left registered
    // as the playback bar.
    SetPlaybackBarWindow(HWND_INVALID);
    DestroyMainWindow(bar);
}

TEST_F(DeviceFileTest, TheFreeSizeDecidesWhetherTheBackupStarts) {
    struct Case {
        const char* name;
        int64_t needKb;
        uint64_t extraBytes;
        uint32_t freeMb;
        bool starts;
    };
    // The need is in KB and the free size in MB. 2048 KB fills 2 MB exactly and starts; 2049 KB
    // does not. 2048 KB plus 1024 extra bytes is again 2049 KB and is refused. In the last row
    // 2^40 KB is 2^30 MB, below the 4294967295 MB free, which only holds if the sizes are compared
    // in 64 bits.
    const Case cases[] = {
        {"nothing to copy, no room", 0, 0, 0, true},
        {"fits exactly", 2048, 0, 2, true},
        {"one kilobyte too many", 2049, 0, 2, false},
        {"the engine's extra bytes count", 2048, 1024, 2, false},
        {"a huge free size", INT64_C(1) << 40, 0, 0xFFFFFFFF, true},
    };
    // Static because the override is a plain function pointer: a lambda that captured a local
    // variable could not be converted to one.
    static uint64_t extra = 0;
    EngineOverride extraSize(&EngineOps::GetBackupExtraSize, +[]() -> uint64_t { return extra; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extra = c.extraBytes;
        // The size is handed over as two 32-bit halves, low then high. 2^40 becomes a low half of
        // 0 and a high half of 256, so all of that need lies in the high half.
        SetSearchResultBackupSize(static_cast<uint32_t>(c.needKb), static_cast<uint32_t>(c.needKb >> 32));
        const size_t boxes = Boxes().size();
        bool progress = false;
        Open(DEV_FILES_BACKUP, [&](HWND dialog) {
            // Set once the browser is open and just before the start, so the check works with this
            // figure and not with one found during the opening.
            SetBackupDevFreeSize(c.freeMb, 0);
            if (c.starts)
                OnNextDialog([&](HWND p) {
                    progress = true;
                    EXPECT_EQ(GetDispSwitchEnabled(), 0) << "no output switch during the copy";
                    SendMessage(p, MSG_CLOSE, 0, 0);
                });
            else
                AnswerNextBox(IDOK);
            SendMessage(dialog, MSG_COMMAND, IDC_BACKUP_START, 0);
            // The output switch must be free again on both paths, after the progress dialog has
            // closed and after a refusal.
            EXPECT_EQ(GetDispSwitchEnabled(), 1);
        });
        EXPECT_EQ(progress, c.starts);
        if (!c.starts) EXPECT_EQ(Boxes().back().text, Caption("formating", "nospace"));
        else EXPECT_EQ(Boxes().size(), boxes);
    }
}

TEST_F(DeviceFileTest, FormatReleasesTheDeviceAroundTheFormatDialog) {
    EngineCallLog log;
    bool formatOpened = false;
    Open(DEV_FILES_BACKUP, [&](HWND dialog) {
        log.Take();
        // Registered before the command, because the format dialog opens and closes inside the
        // SendMessage below.
        OnNextDialog([&](HWND format) {
            formatOpened = true;
            EXPECT_EQ(GetDispSwitchEnabled(), 0) << "no output switch during the format";
            SendMessage(format, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_COMMAND, IDC_BACKUP_FORMAT, 0);
        const std::vector<std::string> ops = Ops(log);
        // The device is released for the format and scanned again, so both calls must be among
        // those the button caused; the calls of the opening were dropped above.
        EXPECT_TRUE(Has(ops, "EngineReleaseBackupDevice"));
        EXPECT_TRUE(Has(ops, "EngineRescanBackupDevice"));
        // The target is still readable after the format dialog has closed, and 2 is the value the
        // browser's format button leaves there.
        EXPECT_EQ(GetFormatTarget(), 2);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
    });
    EXPECT_TRUE(formatOpened);
}

TEST_F(DeviceFileTest, ExportAnswers) {
    static int answer = 0;
    // Both exports are replaced by functions that give back the code of the current case, so only
    // the choice of the message is tested and nothing is written.
    EngineOverride config(&EngineOps::ExportConfig, +[](int, const char*, const char*) { return answer; });
    EngineOverride logs(&EngineOps::ExportLog,
                        +[](int, int, const char*, const LogSearchResult*) { return answer; });
    // Code 0 is success in both modes. A configuration export tells code 2 apart as a full device,
    // and a code it does not know, such as 9, is shown with its number. A failed log export has
    // its own text.
    const struct {
        int mode;
        int answer;
        std::string text;
    } cases[] = {
        {DEV_FILES_CONFIG, 0, Caption("configuration", "exportsuccess")},
        {DEV_FILES_CONFIG, 2, Caption("configuration", "nospace")},
        {DEV_FILES_CONFIG, 9, "Unknown Type Value: 9"},
        {DEV_FILES_LOG_EXPORT, 0, Caption("configuration", "exportsuccess")},
        {DEV_FILES_LOG_EXPORT, 1, Caption("searchlog", "log_backup_err")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        answer = c.answer;
        Open(c.mode, [&](HWND dialog) {
            AnswerNextBox(IDOK);
            SendMessage(dialog, MSG_COMMAND, IDC_BACKUP_EXPORT, 0);
            // The cursor must be back at index 0 once the export has ended, whether it succeeded
            // or failed.
            EXPECT_EQ(GetCurrentCursorIdx(), 0);
        });
        EXPECT_EQ(Boxes().back().text, c.text);
    }
}

}  // namespace
