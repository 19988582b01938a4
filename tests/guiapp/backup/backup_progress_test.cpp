// The backup progress dialog driven as the engine's backup drives it:
// polls with a moving and an unchanged count, a count the engine leaves
// unwritten, a very long caption, every end state with both answers to
// "backupdup", cancel by busy flag and device kind, and the output switch
// refused while the copy runs; and the name entry dialog.
#include <cstring>
#include <string>

#include "../search/record_fixture.h"
#include "app_messages.h"
#include "backup_device.h"
#include "backup_progress_dialog.h"
#include "control.h"
#include "control_bar.h"
#include "device_file_dialog.h"
#include "shared_screen_state.h"
#include "name_entry_dialog.h"
#include "screen_services.h"

namespace {

// A fake of the engine's progress query. Its state is static because the hook in g_engineOps is a
// plain function, so a test sets these fields, fires the dialog's timer and then reads what the
// dialog made of them.
struct BackupEngine {
    static inline int done = 0, total = 0, percent = 0;
    static inline bool writeNothing = false;
    static int Progress(int* d, int* t, int /*output*/) {
        // With writeNothing set, the caller's two counts keep whatever they held before the call,
        // while the percentage is still returned. The count and the percentage are therefore
        // independent, and a test can move one without the other.
        if (!writeNothing) {
            *d = done;
            *t = total;
        }
        return percent;
    }
};

class BackupProgressTest : public RecordScreenTest {
protected:
    void SetUp() override {
        RecordScreenTest::SetUp();
        // The fields outlive a test, so they are cleared here; otherwise a count left by one test
        // would show up in the first poll of the next.
        BackupEngine::done = BackupEngine::total = BackupEngine::percent = 0;
        BackupEngine::writeNothing = false;
        g_engineOps.GetBackupProgress = BackupEngine::Progress;
    }
    static std::string Text(HWND dialog) {
        char text[256] = "";
        // The buffer starts as all zeros and its last byte is never offered to the control, so the
        // returned string is terminated even when the text fills the 255 bytes.
        SendDlgItemMessage(dialog, IDC_BACKUP_PROGRESS_TEXT, MSG_GETTEXT, sizeof text - 1,
                           reinterpret_cast<LPARAM>(text));
        return text;
    }
    static int Position(HWND dialog) {
        HWND bar = GetDlgItem(dialog, IDC_BACKUP_PROGRESS_BAR);
        // The position is read straight from the control's own data, so it is what the bar holds
        // and not what the poll was given. The cast holds only for a progress bar.
        return reinterpret_cast<const ProgressData*>(bar->AddData2)->pos;
    }
    int Open(const std::function<void(HWND)>& steps) {
        return RunModal([&] { return OpenBackupProgressDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            // The steps may already have closed the dialog, as the declined overwrite in
            // EveryEndState does, so the close goes only to a window that still exists.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    std::string Caption2() { return Caption("formating", "format_static2"); }
};

TEST_F(BackupProgressTest, ThePollShowsTheCountOnlyWhenItMoves) {
    Open([&](HWND dialog) {
        EXPECT_EQ(GetBackupProgressWindow(), dialog);
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        EXPECT_EQ(Text(dialog), Caption2());
        // The poll can be started only while the dialog is open: it gives 0 here and -1 after the
        // close at the end of this test.
        ASSERT_EQ(StartBackupProgressPoll(), 0);
        BackupEngine::done = 3;
        BackupEngine::total = 10;
        BackupEngine::percent = 30;
        FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        EXPECT_EQ(Text(dialog), Caption2() + " 3/10:");
        EXPECT_EQ(Position(dialog), 30);
        // The same count: only the bar moves (the text set meanwhile stays).
        SendDlgItemMessage(dialog, IDC_BACKUP_PROGRESS_TEXT, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("kept"));
        // The count stays at 3/10 and only the percentage moves, from 30 to 45. A dialog that
        // rewrote its text on each tick would replace "kept".
        BackupEngine::percent = 45;
        FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        EXPECT_EQ(Text(dialog), "kept");
        EXPECT_EQ(Position(dialog), 45);
        // The backup counts its files to the end.
        for (int d = 4; d <= 10; ++d) {
            // From 4/10 at 40 percent up to 10/10 at 100 percent, the count changes on each tick,
            // so the text is written again and "kept" disappears. The bar also steps back from 45
            // to 40 on the first of these ticks.
            BackupEngine::done = d;
            BackupEngine::percent = d * 10;
            FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        }
        EXPECT_EQ(Text(dialog), Caption2() + " 10/10:");
        EXPECT_EQ(Position(dialog), 100);
    });
    EXPECT_EQ(GetBackupProgressWindow(), HWND_INVALID);
    EXPECT_EQ(StartBackupProgressPoll(), -1);
}

TEST_F(BackupProgressTest, ACountTheEngineLeavesUnwrittenReadsZero) {
    // The fake now leaves the counts alone, so the 0/0 expected below comes from the values the
    // dialog itself passed in. Uninitialised variables there would show up as random numbers.
    BackupEngine::writeNothing = true;
    Open([&](HWND dialog) {
        FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        EXPECT_EQ(Text(dialog), Caption2() + " 0/0:");
    });
}

TEST_F(BackupProgressTest, AVeryLongCaptionIsCutOnAWholeCharacter) {
    std::string longCaption;
    for (int i = 0; i < 150; ++i) longCaption += "\xB1\xB8";  // 300 bytes of GB2312 characters
    CaptionOverride cap("formating", "format_static2", longCaption);
    LanguageScope chinese(2);
    // A count of 1 differs from the initial 0, so the tick has a new text to build from the
    // overlong caption.
    BackupEngine::done = 1;
    Open([&](HWND dialog) {
        FireTimer(dialog, TIMER_BACKUP_PROGRESS);
        const std::string text = Text(dialog);
        // The caption has 150 characters of two bytes each, 300 in all. An odd length would mean a
        // split pair, so with a limit of 127 bytes the longest text allowed is 126 bytes, or 63
        // characters.
        EXPECT_LE(text.size(), 127u);
        EXPECT_EQ(text.size() % 2, 0u) << "no half character";
        // The shown text must be a plain beginning of the caption, so the cut falls inside the
        // caption and no count follows it.
        EXPECT_EQ(text, longCaption.substr(0, text.size()));
    });
}

TEST_F(BackupProgressTest, EveryEndState) {
    // The position in this table is the result code, so the order matters. Code 5, "backupdup", is
    // left out of the loop below because it asks a question instead of only showing a text.
    const char* keys[8] = {"backupok", "backupfail", "backupcancel", "nospace",
                           "nodevice", "backupdup", "backupdup_all", "notmount"};
    Open([&](HWND dialog) {
        for (int r : {0, 1, 2, 3, 4, 6, 7}) {
            SCOPED_TRACE(r);
            SetBackupResultIndex(r);
            SendMessage(dialog, MSG_TASK_STATE, 0, 0);
            EXPECT_EQ(Text(dialog), Caption("formating", keys[r]));
        }
        // Outside the table: ignored.
        for (int r : {8, -1}) {
            // 8 is one past the table and -1 is before it. The text must still be the one left by
            // code 7, the last of the loop above.
            SetBackupResultIndex(r);
            SendMessage(dialog, MSG_TASK_STATE, 0, 0);
            EXPECT_EQ(Text(dialog), Caption("formating", "notmount"));
        }
        // Files already there, overwrite: yes keeps the dialog.
        SetBackupResultIndex(5);
        // The answer is queued before the message is sent, because the question box runs inside
        // that SendMessage and would otherwise find no answer waiting.
        AnswerNextBox(IDYES);
        SendMessage(dialog, MSG_TASK_STATE, 0, 0);
        EXPECT_EQ(Boxes().back().text, Caption("formating", "backupdup"));
        EXPECT_EQ(GetBackupOverwriteAnswer(), 1);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_BACKUP_PROGRESS_BAR)));
        // No closes it.
        AnswerNextBox(IDNO);
        // The result index is still 5, so the same message asks the question a second time, now
        // answered with no.
        SendMessage(dialog, MSG_TASK_STATE, 0, 0);
        EXPECT_EQ(GetBackupOverwriteAnswer(), 0);
    });
    EXPECT_EQ(GetBackupProgressWindow(), HWND_INVALID);
}

TEST_F(BackupProgressTest, CancelByBusyFlagAndDeviceKind) {
    RecordEngine::devices = 1;
    struct Case {
        const char* name;
        int busy;
        int disc;
        bool closes;
        int busyAfter;
    };
    // Cancel is refused only when the copy is running and the device is a disc. When a USB copy is
    // cancelled the busy flag falls from 1 to 0; when a disc refuses, it stays 1.
    const Case cases[] = {
        {"idle", 0, 0, true, 0},
        {"copying to USB", 1, 0, true, 0},
        {"writing a disc", 1, 1, false, 1},
        {"idle disc", 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordEngine::disc = c.disc;
        // From the browser's start button, with its device selected.
        SetDevFilesMode(DEV_FILES_BACKUP);
        HWND results = OpenWindow({100, 100, 300, 300}, DefaultMainWinProc, "results");
        bool open = true, opened = false;
        RunModal([&] { return OpenDeviceFileDialog(results); }, [&](HWND browser) {
            // The handler is registered before the start command is sent, since the progress
            // dialog opens and runs within that command.
            OnNextDialog([&](HWND dialog) {
                opened = true;
                EXPECT_EQ(GetBackupDevIsDisc(), c.disc);
                SetBackupBusyFlag(c.busy);
                ClickControl(dialog, IDCANCEL);
                open = IsWindow(dialog);
                EXPECT_EQ(GetBackupBusyFlag(), c.busyAfter);
                // The refused disc case leaves the flag raised, so it is lowered here before the
                // dialog is left and the next case begins.
                SetBackupBusyFlag(0);
            });
            SendMessage(browser, MSG_COMMAND, IDC_BACKUP_START, 0);
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
        DestroyMainWindow(results);
        // Without this check the disc case would pass even if no progress dialog came up, because
        // open starts as true and that is also its expected value.
        EXPECT_TRUE(opened);
        EXPECT_EQ(open, !c.closes);
    }
}

// A disc being written: its cancel is greyed while the copy runs, and the
// end of the copy gives it back, so that the second press closes the
// dialog; the output switch is free again. The end left the busy flag
// raised: the cancel of a finished disc backup did nothing however often it
// was pressed, and a declined overwrite left the switch refused.
TEST_F(BackupProgressTest, TheEndOfADiscCopyLetsCancelCloseAndTheOutputSwitch) {
    RecordEngine::devices = 1;
    RecordEngine::disc = 1;
    struct Case {
        const char* name;
        int result;
        int answer;  // to "backupdup"; 0: no question
        bool closedByEnd;
    } cases[] = {{"finished", BACKUP_RESULT_OK, 0, false}, {"overwrite declined", BACKUP_RESULT_DUPLICATE, IDNO, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDevFilesMode(DEV_FILES_BACKUP);
        HWND results = OpenWindow({100, 100, 300, 300}, DefaultMainWinProc, "results");
        bool opened = false;
        RunModal([&] { return OpenDeviceFileDialog(results); }, [&](HWND browser) {
            OnNextDialog([&](HWND dialog) {
                opened = true;
                ASSERT_EQ(GetBackupDevIsDisc(), 1);
                const Rect cancel = ScreenRectOf(GetDlgItem(dialog, IDCANCEL));
                // Folds each pixel of the button's rectangle into one number. Multiplying by 31 at
                // each step makes the sum depend on the order of the pixels, and the unsigned
                // arithmetic may wrap without harm.
                const auto drawn = [&] {  // the button as the frame shows it
                    uint64_t sum = 0;
                    for (int y = cancel.top; y < cancel.bottom; ++y)
                        for (int x = cancel.left; x < cancel.right; ++x) sum = sum * 31 + Pixel(x, y);
                    return sum;
                };
                const uint64_t given = drawn();
                SetBackupBusyFlag(1);  // the engine writes the disc
                // The flag alone does not redraw anything here; the waiting messages are run
                // first, so that the state and the pixels read next are the greyed ones.
                Pump();
                EXPECT_FALSE(Enabled(dialog, IDCANCEL)) << "a disc write is not interrupted";
                const uint64_t greyed = drawn();
                EXPECT_NE(greyed, given) << "the cancel is drawn greyed";
                ClickControl(dialog, IDCANCEL);
                ASSERT_TRUE(IsWindow(dialog));
                SetBackupResultIndex(c.result);
                // An answer is queued only for the case that asks, so that none is left over for a
                // later box.
                if (c.answer) AnswerNextBox(c.answer);
                // The end of the copy is posted, not sent, so it is handled inside the Pump that
                // follows, along with the repaint it causes.
                PostMessage(dialog, MSG_TASK_STATE, 0, 0);
                Pump();
                EXPECT_EQ(GetBackupBusyFlag(), 0) << "the copy is over";
                EXPECT_EQ(g_screenServices.GetBackupBusyFlag(), 0);
                if (c.closedByEnd) {
                    EXPECT_FALSE(IsWindow(dialog));
                    // This leaves only the step function. The dialog is gone, so its handle must
                    // not be used for the checks below.
                    return;
                }
                EXPECT_EQ(Text(dialog), Caption("formating", "backupok"));
                EXPECT_TRUE(Enabled(dialog, IDCANCEL));
                // The picture is compared with the greyed one only; it need not equal the first
                // drawing pixel for pixel.
                EXPECT_NE(drawn(), greyed) << "the cancel is drawn given back";
                ClickControl(dialog, IDCANCEL);
                EXPECT_FALSE(IsWindow(dialog)) << "the second press closes the finished backup";
            });
            SendMessage(browser, MSG_COMMAND, IDC_BACKUP_START, 0);
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
        DestroyMainWindow(results);
        EXPECT_TRUE(opened);
        EXPECT_EQ(GetBackupBusyFlag(), 0);
    }
}

TEST_F(BackupProgressTest, TheOutputSwitchWaitsWhileTheCopyRuns) {
    Open([&](HWND) {
        EXPECT_EQ(GetBackupBusyFlag(), 0) << "idle when it opens";
        SetBackupBusyFlag(1);
        EXPECT_EQ(g_screenServices.GetBackupBusyFlag(), 1) << "the window system asks the backup";
        SetBackupBusyFlag(0);
        EXPECT_EQ(g_screenServices.GetBackupBusyFlag(), 0);
    });
}

// ---- The name entry ----

class NameEntryTest : public ScreenTest {
protected:
    // Types a name, presses OK and returns the stored name. With no hints expected, OK itself must
    // close the dialog, as nothing else here does. With hints, the dialog must survive OK and is
    // then closed by cancel.
    std::string Enter(const char* typed, const std::vector<std::string>& hints) {
        RunModal([&] { return OpenNameEntryDialog(Host()); }, [&](HWND dialog) {
            HWND edit = GetDlgItem(dialog, IDC_NAME_ENTRY_EDIT);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(GetFocusChild(dialog), edit);
            SendMessage(edit, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
            for (size_t i = 0; i < hints.size(); ++i) AnswerNextBox(IDOK);
            ClickControl(dialog, IDC_NAME_ENTRY_OK);
            if (!hints.empty()) {
                EXPECT_TRUE(IsWindow(dialog));
                EXPECT_EQ(GetFocusChild(dialog), edit) << "back to the edit";
                ClickControl(dialog, IDCANCEL);
            }
        });
        // Looks at the newest boxes only, since earlier calls in the same test leave theirs in the
        // list. With 3 boxes recorded and one hint, index 2 is compared.
        for (size_t i = 0; i < hints.size(); ++i)
            EXPECT_EQ(Boxes()[Boxes().size() - hints.size() + i].text, hints[i]);
        // Read after the dialog has closed, so the name has to outlive the window. After a refusal
        // and cancel it is empty.
        return GetNameEntryText();
    }
};

TEST_F(NameEntryTest, NamesAreTrimmedAndCheckedAndCancelForgetsThem) {
    EXPECT_EQ(Enter("  clip one  ", {}), "clip one");
    // Blanks are trimmed first, so three spaces count as no name and get the name hint. A slash is
    // refused with a different text.
    EXPECT_EQ(Enter("   ", {Caption("searchresult", "nameerrorhint")}), "");
    EXPECT_EQ(Enter("a/b", {Caption("searchresult", "errinvalidarg")}), "");
    // Longer than the edit takes: at most 32 characters arrive.
    const std::string name = Enter(std::string(40, 'n').c_str(), {});
    // 40 characters are set and only the upper limit is checked; the name is accepted without a
    // hint box.
    EXPECT_LE(name.size(), 32u);
}

}  // namespace
