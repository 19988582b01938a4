// The detection sensitivity dialog: the entry shown for each stored motion
// and tamper value, a stored value outside the entries (shown as none and
// left alone by OK), the choice stored back, and the dialog outside the two
// editors.
#include <functional>

#include "button_row.h"
#include "picture_fixture.h"
#include "screen_dialog.h"
#include "sensitivity_dialog.h"

namespace {

// Checks how the sensitivity dialog edits the picture record handed over through SetPicEditParam,
// where the screen mode decides between the motion and the tamper field. SetUp hands over record_,
// OnDialog sets the mode and runs the dialog, and the test compares record_ once it has closed.
// OnDialog does not close the dialog itself, so the steps have to end with OK or Cancel.
class SensitivityTest : public PictureScreenTest {
protected:
    void SetUp() override {
        PictureScreenTest::SetUp();
        SetPicEditParam(&record_);
    }
    void TearDown() override {
        // The shared pointer leads into this fixture, so it is withdrawn before record_ is
        // destroyed.
        SetPicEditParam(nullptr);
        SetScreenMode(SCREEN_MODE_LIVE);
        PictureScreenTest::TearDown();
    }
    void OnDialog(int mode, const std::function<void(HWND dialog)>& steps) {
        // The mode must be set before the opening, since it decides which entries the box is
        // filled with.
        SetScreenMode(mode);
        RunModal([&] { return OpenSensitivityDialog(HWND_INVALID); }, steps);
    }
    static int Shown(HWND dialog) {
        // Without a selection the entry number means nothing, so -1 is returned instead. The
        // number otherwise returned belongs to the entry and is not its position: the seven motion
        // entries include one numbered 256.
        if (SendDlgItemMessage(dialog, IDC_SENSITIVITY, CB_GETCURSEL, 0, 0) < 0) return -1;
        return static_cast<int>(SendDlgItemMessage(dialog, IDC_SENSITIVITY, CB_GETCURINDEX, 0, 0));
    }
    PictureConfig record_{};
};

TEST_F(SensitivityTest, EachStoredValueShowsItsEntryAndOkKeepsIt) {
    struct Case {
        int mode;
        int stored;
        int entry;
    };
    // A motion entry is the stored value plus one, so 0 shows as 1 and 255 as 256. A tamper entry
    // has the same number as its stored value.
    const Case cases[] = {
        {SCREEN_MODE_MOTION_EDIT, 0, 1},   {SCREEN_MODE_MOTION_EDIT, 1, 2}, {SCREEN_MODE_MOTION_EDIT, 2, 3},
        {SCREEN_MODE_MOTION_EDIT, 3, 4},   {SCREEN_MODE_MOTION_EDIT, 4, 5}, {SCREEN_MODE_MOTION_EDIT, 5, 6},
        {SCREEN_MODE_MOTION_EDIT, 255, 256}, {SCREEN_MODE_TAMPER_EDIT, 1, 1}, {SCREEN_MODE_TAMPER_EDIT, 2, 2},
        {SCREEN_MODE_TAMPER_EDIT, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 1000 + c.stored);
        record_.motionSensitivity = static_cast<uint8_t>(c.mode == SCREEN_MODE_MOTION_EDIT ? c.stored : 0);
        record_.tamperSensitivity = static_cast<uint16_t>(c.mode == SCREEN_MODE_TAMPER_EDIT ? c.stored : 0);
        OnDialog(c.mode, [&](HWND dialog) {
            // The motion box has entries for 0 to 5 and for 255, which makes seven; the tamper box
            // has 1 to 3.
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SENSITIVITY, CB_GETCOUNT, 0, 0),
                      c.mode == SCREEN_MODE_MOTION_EDIT ? 7 : 3);
            EXPECT_EQ(Shown(dialog), c.entry);
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
        });
        // The two fields have different widths, but both are promoted to int here, so the
        // comparison is by value.
        EXPECT_EQ(c.mode == SCREEN_MODE_MOTION_EDIT ? record_.motionSensitivity : record_.tamperSensitivity, c.stored);
    }
}

TEST_F(SensitivityTest, TheChoiceIsStoredInTheHandedOverRecord) {
    record_.motionSensitivity = 2;
    OnDialog(SCREEN_MODE_MOTION_EDIT, [&](HWND dialog) {
        // Entry 256 is stored as 255, one less, which still fits the field's single byte.
        Choose(dialog, IDC_SENSITIVITY, 256);
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
    });
    EXPECT_EQ(record_.motionSensitivity, 255) << "off";
    record_.tamperSensitivity = 1;
    OnDialog(SCREEN_MODE_TAMPER_EDIT, [&](HWND dialog) {
        Choose(dialog, IDC_SENSITIVITY, 3);
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(record_.tamperSensitivity, 1) << "Cancel keeps the record";
}

TEST_F(SensitivityTest, AStoredValueOutsideTheEntriesShowsNoneAndOkStoresNothing) {
    struct Case {
        int mode;
        int stored;
    };
    // The motion values 9 and 254 lie in the gap between 5 and 255, and the tamper values 0 and
    // 700 lie on either side of 1 to 3.
    for (const Case c : {Case{SCREEN_MODE_MOTION_EDIT, 9}, Case{SCREEN_MODE_MOTION_EDIT, 254},
                         Case{SCREEN_MODE_TAMPER_EDIT, 0}, Case{SCREEN_MODE_TAMPER_EDIT, 700}}) {
        SCOPED_TRACE(c.mode * 1000 + c.stored);
        record_.motionSensitivity = static_cast<uint8_t>(c.mode == SCREEN_MODE_MOTION_EDIT ? c.stored : 0);
        record_.tamperSensitivity = static_cast<uint16_t>(c.mode == SCREEN_MODE_TAMPER_EDIT ? c.stored : 0);
        const PictureConfig before = record_;
        OnDialog(c.mode, [&](HWND dialog) {
            EXPECT_EQ(Shown(dialog), -1);
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
        });
        // Comparing the whole record also catches a write to a field that has nothing to do with
        // sensitivity.
        EXPECT_EQ(std::memcmp(&before, &record_, sizeof record_), 0);
    }
}

TEST_F(SensitivityTest, OutsideTheDetectionEditorsTheBoxIsEmptyAndOkChangesNothing) {
    record_.motionSensitivity = 3;
    record_.tamperSensitivity = 2;
    const PictureConfig before = record_;
    // The mask editor has no sensitivity of its own, so neither field may be picked as a fallback.
    OnDialog(SCREEN_MODE_MASK_EDIT, [&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SENSITIVITY, CB_GETCOUNT, 0, 0), 0);
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
    });
    EXPECT_EQ(std::memcmp(&before, &record_, sizeof record_), 0);
    // Without a handed-over record OK has nothing to write.
    SetPicEditParam(nullptr);
    // The steps expect nothing further: it is enough that the dialog opens and closes with a null
    // record.
    OnDialog(SCREEN_MODE_MOTION_EDIT, [&](HWND dialog) { SendMessage(dialog, MSG_COMMAND, 4101, 0); });
}

TEST_F(SensitivityTest, ClosingEnablesTheLiveView) {
    // The host is disabled beforehand, so the enabled state found at the end results from running
    // the dialog.
    EnableWindow(Host(), FALSE);
    OnDialog(SCREEN_MODE_MOTION_EDIT, [&](HWND dialog) { SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(IsWindowEnabled(Host()));
}

// The button row helpers are laid over SensitivityTest, so its record setup and OnDialog remain
// available.
class SensitivityLayoutTest : public ButtonRowTest<SensitivityTest> {};

// Like every screen: its title, and OK and Cancel on the dark band, apart
// and clear of the right edge.
TEST_F(SensitivityLayoutTest, TheDialogIsTitledAndItsButtonsStandApartOnItsBand) {
    OnDialog(SCREEN_MODE_MOTION_EDIT, [&](HWND dialog) {
        Pump();
        char title[32] = {};
        CopyWindowCaption("sensityset", title, sizeof title);
        // The looked-up caption is pinned to its text first; otherwise a failed lookup could match
        // a dialog with an empty title.
        EXPECT_STREQ(title, "Sensitivity");
        EXPECT_STREQ(GetWindowCaption(dialog), title);
        ExpectButtonRowApart(dialog, {4101, IDCANCEL}, 8);
        ClickControl(dialog, IDCANCEL);
    });
}

}  // namespace
