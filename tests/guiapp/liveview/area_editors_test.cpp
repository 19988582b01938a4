// The live view's area editors against a test edit target: what each
// editor loads from the picture record, the rubber-band store rule, the
// popup commands, what the exits write back and hand back, the zoom
// locator, the motion test and the cursor over region edges. The main
// output is 1024 x 768 and the device PAL (a 704 x 576 reference frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app_messages.h"
#include "area_edit_state.h"
#include "area_editors.h"
#include "gdi.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_view_fixture.h"
#include "osd_boxes.h"
#include "playback_state.h"
#include "preview_input.h"
#include "preview_window.h"
#include "text_helpers.h"
#include "edit_handover.h"
#include "picture_set_state.h"

namespace {

// Tests enter an editor the way the settings do, then change shared globals such as the region
// slots, the dragged rectangle and the popup point, run commands, and compare the slots, the
// record and the logged engine calls. Two coordinate spaces meet here: a slot holds left, top,
// right and bottom in screen pixels, while the record holds camera frame units, with masks as
// position and size. The expected numbers are therefore mostly conversions with integer rounding.
// The globals outlive a test, so the fixture resets them before and after, and loops over cases
// enter the editor again for a fresh load.
constexpr int kW = 1024, kH = 768;
constexpr int kIpChannel1 = 17;  // the first IP channel after 16 analog ones

// The IP camera kind the engine answers for every IP channel.
int g_kind = 0;
// Installed as a plain function pointer, so it cannot carry state of its own. It reads g_kind at
// the time of the call, which lets a loop change the camera kind without installing the override
// again.
int KindAnswer(int /*ipIndex*/) { return g_kind; }

bool SameArea(const AreaRect16& a, const AreaRect16& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void ExpectArea(const AreaRect16& got, AreaRect16 want) {
    EXPECT_TRUE(SameArea(got, want)) << "got (" << got.x << ", " << got.y << ", " << got.w << ", " << got.h
                                     << ") want (" << want.x << ", " << want.y << ", " << want.w << ", " << want.h
                                     << ")";
}

// Initialisers for a slot read used, saved, left, top, right, bottom. A slot with used 1 and saved
// 0 is drawn on the screen but not yet written to the record.
void ExpectSlot(int k, AreaRegion want) {
    const AreaRegion& s = g_areaRegions[k];
    EXPECT_EQ(s.used, want.used) << "slot " << k;
    EXPECT_EQ(s.saved, want.saved) << "slot " << k;
    EXPECT_EQ(s.left, want.left) << "slot " << k;
    EXPECT_EQ(s.top, want.top) << "slot " << k;
    EXPECT_EQ(s.right, want.right) << "slot " << k;
    EXPECT_EQ(s.bottom, want.bottom) << "slot " << k;
}

// For IP cameras a row of the record's motion grid holds this rectangle instead of cell bits. It
// stores edges, not width and height, and takes the first 12 bytes of the row.
struct MotionRect {
    uint16_t left, top, right, bottom;
    uint32_t enabled;
};

// Copies bytes rather than casting the row, so the same storage can be used as grid words in one
// test and as a rectangle in another without aliasing trouble.
void PutMotionRect(PictureConfig& record, int k, MotionRect r) { std::memcpy(record.motionGrid[k], &r, sizeof r); }
MotionRect GetMotionRect(const PictureConfig& record, int k) {
    MotionRect r{};
    std::memcpy(&r, record.motionGrid[k], sizeof r);
    return r;
}

// The editors write straight into record_ through the handed-over pointer, so a test sees a write
// as soon as the command returns. Tests may also change the record after entering, to separate
// what was loaded from what is written.
class AreaEditorTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        ResetAreaEditState();
        g_kind = 0;
        std::memset(&record_, 0, sizeof record_);
    }
    // The edit target is dropped before record_ is destroyed, so no pointer to a dead fixture
    // stays behind. The base teardown comes last because View() is still needed above it.
    void TearDown() override {
        EnableWindow(View(), TRUE);
        HandOverEdit(0, nullptr);
        ResetAreaEditState();
        LiveViewTest::TearDown();
    }

    // The picture settings' steps: mode, edit target, the editor's message.
    void Enter(int mode, int message, int channel = 1) {
        // SendMessage returns after the editor has handled the message, so the slots are loaded
        // when Enter ends. The target has to be in place before that message, since loading reads
        // from it.
        SetScreenMode(mode);
        HandOverEdit(channel, &record_);
        SendMessage(View(), message, 0, 0);
    }
    // Expects the id to be accepted, so a command that is not recognised fails here instead of
    // passing as one that changed nothing.
    void Command(int id) { EXPECT_TRUE(HandleAreaEditorCommand(View(), id)) << id; }

    PictureConfig record_{};
};

// ---- Loading ----

TEST_F(AreaEditorTest, MasksLoadByCameraKind) {
    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    // Position and size are scaled apart and then added. For {13, 7, 101, 51}, left is 13 x 1024 /
    // 704 = 18 and the width 101 x 1024 / 704 = 146, so right is 164; scaling 13 + 101 = 114 in
    // one go would give 165.
    struct Case {
        const char* name;
        int channel;
        int kind;
        AreaRect16 area;
        AreaRegion slot;
    } cases[] = {
        // A mask reaching the frame's far edges ends on the screen's edges.
        {"kind 0 to the far edges", 1, 0, {352, 288, 352, 288}, {1, 1, 512, 384, 1024, 768}},
        {"kind 0 inside", 1, 0, {13, 7, 101, 51}, {1, 1, 18, 9, 164, 77}},
        {"kind 1: a 640 x 480 frame", kIpChannel1, 1, {320, 240, 320, 240}, {1, 1, 512, 384, 1024, 768}},
        {"kind 2: a 640 x 480 frame", kIpChannel1, 2, {64, 48, 64, 48}, {1, 1, 102, 76, 204, 152}},
        {"kind 3: the reference frame", kIpChannel1, 3, {352, 288, 352, 288}, {1, 1, 512, 384, 1024, 768}},
        // Kind 13 marks the slot used and leaves its coordinates.
        {"kind 13", kIpChannel1, 13, {352, 288, 352, 288}, {1, 1, 5, 6, 7, 8}},
        {"zero width: free", 1, 0, {10, 10, 0, 40}, {0, 0, 5, 6, 7, 8}},
        {"zero height: free", 1, 0, {10, 10, 40, 0}, {0, 0, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_kind = c.kind;
        // The odd coordinates 5 to 8 act as markers: where the expected slot still has them,
        // loading changed the two flags and left the edges alone. Set again for each case because
        // the previous one overwrote the slot.
        g_areaRegions[2] = {1, 1, 5, 6, 7, 8};
        record_.masks[2] = c.area;
        Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK, c.channel);
        EXPECT_EQ(g_areaRegionCount, 4);
        ExpectSlot(2, c.slot);
        EXPECT_EQ(GetAreaEditCameraKind(), c.kind);
    }
}

TEST_F(AreaEditorTest, TamperLoadsSlotZeroAsAKindZeroMask) {
    record_.tamperArea = {13, 7, 101, 51};
    // Both flags are left set on purpose, as if an earlier edit had been broken off, to show that
    // entering clears them.
    g_areaKeyCursor = g_areaRubberBand = 1;
    Enter(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    EXPECT_EQ(g_areaRegionCount, 1);
    ExpectSlot(0, {1, 1, 18, 9, 164, 77});
    EXPECT_EQ(g_areaKeyCursor, 0);
    EXPECT_EQ(g_areaRubberBand, 0);
}

TEST_F(AreaEditorTest, TheMotionEditorCopiesTheGridAndStartsTheTestOnAnAnalogChannel) {
    // Values in the first row and in row 63, word 2, show that the copy covers more than the 18
    // rows the analog grid uses.
    record_.motionGrid[0][0] = 0x3;
    record_.motionGrid[63][2] = 0x55;
    record_.motionSensitivity = 4;
    g_areaRegions[9].used = 1;
    g_motionTestOn = g_motionTestHit = 1;
    g_motionTestRows[3] = 7;
    EngineCallLog log;
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 5);
    const auto calls = CallTexts(CallsOf(log.Take(), {"EngineSetMotionTestCallback", "EngineStartMotionTest"}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].substr(0, 25), "EngineStartMotionTest(5, ");
    // The record's sensitivity, 4, must be among the arguments. The comma in front keeps the
    // search from matching the start of the argument list, where the channel stands.
    EXPECT_NE(calls[1].find(", 4,"), std::string::npos) << calls[1];
    EXPECT_EQ(g_motionGrid[0][0], 0x3u);
    EXPECT_EQ(g_motionGrid[63][2], 0x55u);
    EXPECT_EQ(g_areaRegions[9].used, 0);  // all 16 slots cleared
    EXPECT_EQ(g_areaRegionCount, 1);
    EXPECT_EQ(g_motionTestOn, 0);
    EXPECT_EQ(g_motionTestHit, 0);
    EXPECT_EQ(g_motionTestRows[3], 0u);
    // Entering the motion editor starts this timer and the exit command stops it. A test that ends
    // without the exit has to stop it itself, or it would stay installed on the view.
    KillTimer(View(), TIMER_REFRESH);
}

TEST_F(AreaEditorTest, IpCamerasLoadMotionRectanglesAndNoTest) {
    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    struct Case {
        int kind;
        MotionRect stored;
        // The last case has valid edges but enabled 0, and its slot must come out all zero. Slot 1
        // still holds the rectangle of the case before, so this also shows that loading clears old
        // slots.
        AreaRegion slot;
    } cases[] = {
        {1, {352, 288, 704, 576, 1}, {1, 1, 512, 384, 1024, 768}},
        // Kind 4 stores sixteenths: 8 x 44 = 352, 8 x 36 = 288.
        {4, {8, 8, 16, 16, 1}, {1, 1, 512, 384, 1024, 768}},
        {6, {352, 288, 704, 576, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g_kind = c.kind;
        PutMotionRect(record_, 1, c.stored);
        EngineCallLog log;
        Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, kIpChannel1);
        EXPECT_TRUE(CallsOf(log.Take(), {"EngineStartMotionTest"}).empty());
        EXPECT_EQ(g_areaRegionCount, 4);
        ExpectSlot(1, c.slot);
        KillTimer(View(), TIMER_REFRESH);
    }
}

// A box is one 16 x 32 reference cell a byte of the text it will show:
// 1024 x 16 / 704 pixels a byte across, 768 x 32 / 576 = 42 down.
TEST_F(AreaEditorTest, OsdBoxesAreAsWideAsTheTextsTheyWillShow) {
    static const SystemTimeRecord kNow{2026, 3, 4, 15, 6, 7, 8, 0, 0};  // a Wednesday
    // The unary plus turns the lambda into a plain function pointer, which is possible only
    // without captures. That is why kNow is static: a static can be used without being captured.
    EngineOverride time(&EngineOps::GetSystemTime, +[](SystemTimeRecord* t) {
        *t = kNow;
        return 0;
    });
    // Multiplies before dividing, so the fraction is lost once for the whole text and not per
    // byte: 19 bytes give 1024 x 16 x 19 / 704 = 442, whereas 19 cells of 23 pixels would give
    // 437.
    const auto width = [](int bytes) { return 1024 * 16 * bytes / 704; };
    struct Case {
        const char* name;
        // In the last case dateShown is 0 and weekShown 1: the date stays in the box's text and
        // the weekday is what drops out.
        uint8_t dateFormat, hourFormat, dateShown, weekShown;
        const char* nameText;  // what each box shows
        const char* timeText;
        int timeBytes;  // the widest day's: "Wed" and the rest have three letters
    } cases[] = {
        {"Camera 01", 0, 0, 1, 0, "Camera 01", "2026-03-04 15:06:07", 19},
        {"Gate", 1, 1, 1, 1, "Gate", "03-04-2026 Wed 03:06:07 PM", 26},
        {"", 5, 0, 1, 1, "A2", "04/03/2026 Wed 15:06:07", 23},  // no name: the channel's
        {"Yard", 4, 0, 0, 1, "Yard", "03/04/2026 15:06:07", 19},     // the week needs the date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeText);
        std::strcpy(record_.name, c.name);
        record_.dateFormat = c.dateFormat;
        record_.hourFormat = c.hourFormat;
        record_.dateShown = c.dateShown;
        record_.weekShown = c.weekShown;
        record_.nameX = 100;
        record_.nameY = 50;
        record_.dateX = 0;
        record_.dateY = 500;
        // Starts from 2, the value the OSD exit leaves, so the 0 expected after entering shows
        // that the editor itself selects the name box.
        SetOsdEditBox(2);
        Enter(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD, 2);
        EXPECT_EQ(GetOsdEditBox(), 0);
        EXPECT_STREQ(GetOsdBoxText(0), c.nameText);
        EXPECT_STREQ(GetOsdBoxText(1), c.timeText);
        // 1024 x 100 / 704 = 145, 768 x 50 / 576 = 66, even.
        EXPECT_EQ(g_osdNameBox.left, 144);
        EXPECT_EQ(g_osdNameBox.top, 66);
        // The drawn letters can be wider than the reference cells, so the name box takes the
        // larger of the two widths.
        EXPECT_EQ(g_osdNameBox.right - g_osdNameBox.left,
                  std::max(width(static_cast<int>(std::strlen(c.nameText))),
                           MeasureTextWidth(c.nameText, 8)));
        EXPECT_EQ(g_osdNameBox.bottom - g_osdNameBox.top, 42);
        EXPECT_EQ(g_osdTimeBox.left, 0);
        EXPECT_EQ(g_osdTimeBox.top, 666);
        EXPECT_EQ(g_osdTimeBox.right, width(c.timeBytes));
    }
}

// The texts come from what the OSD page handed over (a name typed there and
// not stored yet) rather than from the record.
TEST_F(AreaEditorTest, TheBoxesShowWhatTheOsdPageHandedOver) {
    std::strcpy(record_.name, "Old name");
    OsdBoxLook look{};
    std::strcpy(look.name, "Typed at the page");
    look.dateFormat = 2;
    SetOsdBoxLook(look);
    Enter(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD);
    EXPECT_STREQ(GetOsdBoxText(0), "Typed at the page");
    // 17 bytes is the length of the handed-over name; the record's "Old name" has 8 and would give
    // a much narrower box. Text and width must come from the same source.
    EXPECT_EQ(g_osdNameBox.right - g_osdNameBox.left, 1024 * 16 * 17 / 704);
    EXPECT_EQ(std::string(GetOsdBoxText(1)).find('-'), 2u) << GetOsdBoxText(1);  // DD-MM-YYYY
}

// ---- The store rule ----

TEST_F(AreaEditorTest, ADrawnRectangleIsStoredWhenItIsAtLeast32PixelsEachWay) {
    struct Case {
        const char* name;
        Rect drawn;
        AreaRegion slot;
    } cases[] = {
        {"32 x 32", {100, 100, 132, 132}, {1, 0, 100, 100, 132, 132}},
        {"drawn up and left", {300, 200, 100, 100}, {1, 0, 100, 100, 300, 200}},
        {"31 wide", {100, 100, 131, 200}, {0, 0, 0, 0, 0, 0}},
        {"31 high", {100, 100, 200, 131}, {0, 0, 0, 0, 0, 0}},
        {"flat", {100, 100, 100, 100}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering again reloads the slots from an empty record, so slot 0 is free for each case.
        // Otherwise the rectangle kept by the first case would still occupy it.
        Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
        g_areaEditRect = c.drawn;
        // The result is 1 for the rejected sizes too, so it does not tell whether the rectangle
        // was kept; the slot does.
        EXPECT_EQ(StoreAreaEditRect(), 1);
        ExpectSlot(0, c.slot);
        EXPECT_EQ(g_areaRegions[1].used, 0);
    }
}

TEST_F(AreaEditorTest, AFullTableDropsTheRectangleAndKindFourSnapsToSixteenths) {
    Enter(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    // Tamper has a single region, so filling slot 0 fills the table. The new rectangle must
    // neither replace it nor spill into slot 1.
    g_areaRegions[0] = {1, 1, 10, 10, 50, 50};
    g_areaEditRect = {100, 100, 300, 300};
    EXPECT_EQ(StoreAreaEditRect(), 1);
    ExpectSlot(0, {1, 1, 10, 10, 50, 50});
    EXPECT_EQ(g_areaRegions[1].used, 0);

    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    g_kind = 4;
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, kIpChannel1);
    // Left and top go down to a step while right and bottom go up, so the result covers what was
    // drawn: 50 becomes 1 x 44 and 40 becomes 1 x 36.
    g_areaEditRect = {50, 40, 1000, 760};
    EXPECT_EQ(StoreAreaEditRect(), 1);
    // Steps of 44 x 36 pixels: 1000 ends at 23 x 44; 760 would end at 792,
    // held to the screen.
    ExpectSlot(0, {1, 0, 44, 36, 1012, 768});
    KillTimer(View(), TIMER_REFRESH);
}

TEST_F(AreaEditorTest, AnAnalogMotionRectangleSetsOrClearsGridCellsInBothGrids) {
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 2);
    // Cells are 46 x 42: (50, 45) to (140, 130) covers columns 1..3 and rows 1..3.
    g_areaEditRect = {50, 45, 140, 130};
    EXPECT_EQ(StoreAreaEditRect(), 1);
    EXPECT_EQ(g_motionGrid[0][0], 0u);
    for (int r = 1; r <= 3; ++r) {
        // Bit c of a row's first word stands for column c, so columns 1 to 3 give 2 + 4 + 8 = 0xE.
        // The record changes together with the working grid, with no wait for the exit.
        EXPECT_EQ(g_motionGrid[r][0], 0xEu) << r;
        EXPECT_EQ(record_.motionGrid[r][0], 0xEu) << r;
    }
    EXPECT_EQ(g_motionGrid[4][0], 0u);
    EXPECT_EQ(g_areaRegions[0].used, 0);  // slot 0 free again
    EXPECT_EQ(IsPointOnSetGridCell(100, 100), 1);
    EXPECT_EQ(IsPointOnSetGridCell(10, 10), 0);

    // With this flag set, the same store clears cells. The right edge 138 is 3 x 46, where column
    // 3 begins, and that column must stay set: 0xE without bit 2 is 0xA.
    g_gridEraseDrag = 1;
    g_areaEditRect = {92, 84, 138, 126};  // exactly cell (2, 2)
    EXPECT_EQ(StoreAreaEditRect(), 1);
    EXPECT_EQ(g_motionGrid[2][0], 0xAu);
    EXPECT_EQ(record_.motionGrid[2][0], 0xAu);

    g_areaEditRect = {0, 0, 31, 200};  // too small: nothing to repaint
    EXPECT_EQ(StoreAreaEditRect(), 0);
    EXPECT_EQ(g_motionGrid[0][0], 0u);
    KillTimer(View(), TIMER_REFRESH);
}

// ---- Mask and tamper commands ----

TEST_F(AreaEditorTest, MaskCommandsAtThePointerActOnTheRegionUnderIt) {
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    g_areaRegions[1] = {1, 0, 512, 384, 1024, 768};
    // Popup commands take their position from this global rather than from the live pointer, so a
    // test chooses the region by setting it.
    g_popupPoint = {600, 400};
    Command(AREA_CMD_ADD_AT_POINTER);
    EXPECT_EQ(g_areaRegions[1].saved, 1);
    ExpectArea(record_.masks[1], {352, 288, 352, 288});

    g_popupPoint = {10, 10};  // outside every region: nothing
    Command(AREA_CMD_DELETE_AT_POINTER);
    EXPECT_EQ(g_areaRegions[1].used, 1);

    // The last pixel inside the region, whose right and bottom edges are 1024 and 768.
    g_popupPoint = {1023, 767};
    Command(AREA_CMD_DELETE_AT_POINTER);
    EXPECT_EQ(g_areaRegions[1].used, 0);
    ExpectArea(record_.masks[1], {352, 288, 352, 288});  // stays until the exit
}

TEST_F(AreaEditorTest, TamperDeleteActsWhereverThePointerIs) {
    record_.tamperArea = {13, 7, 101, 51};
    Enter(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    g_popupPoint = {900, 700};
    // The point lies far outside the loaded area, yet the area is deleted. Unlike a single mask,
    // whose record entry waits for the exit, the tamper area is zeroed in the record at once.
    Command(AREA_CMD_DELETE_AT_POINTER);
    EXPECT_EQ(g_areaRegions[0].used, 0);
    ExpectArea(record_.tamperArea, {0, 0, 0, 0});
}

TEST_F(AreaEditorTest, AddAllAndDeleteAllWriteEveryRegion) {
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    // Slots 0 and 3 are used with a gap between them. Adding writes each to the mask of the same
    // number; closing gaps is left to the exit.
    g_areaRegions[0] = {1, 0, 0, 0, 512, 384};
    g_areaRegions[3] = {1, 0, 512, 384, 1024, 768};
    g_areaKeyCursor = 1;
    Command(AREA_CMD_ADD_ALL);
    ExpectArea(record_.masks[0], {0, 0, 352, 288});
    ExpectArea(record_.masks[3], {352, 288, 352, 288});
    EXPECT_EQ(g_areaRegions[0].saved + g_areaRegions[3].saved, 2);
    EXPECT_EQ(g_areaKeyCursor, 0);
    // Deleting all masks zeroes the record immediately, whereas deleting the one under the pointer
    // just frees its slot.
    Command(AREA_CMD_DELETE_ALL);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g_areaRegions[k].used, 0);
        ExpectArea(record_.masks[k], {0, 0, 0, 0});
    }
}

// ---- Exits ----

TEST_F(AreaEditorTest, AnUnchangedTamperAreaIsWrittenBackAligned) {
    record_.tamperArea = {13, 7, 101, 51};
    Enter(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    Command(AREA_CMD_MASK_EXIT);
    // The fields come down to their steps even though nothing was moved: 13 to 8, 7 to 6, 101 to
    // 96 and 51 to 50.
    ExpectArea(record_.tamperArea, {8, 6, 96, 50});
    EXPECT_EQ(g_areaRegions[0].used, 0);
    EXPECT_EQ(GetPicEditActive(), 1);
}

TEST_F(AreaEditorTest, AFreeTamperSlotLeavesTheRecordAlone) {
    Enter(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    // Written after entering, so slot 0 is already free while the record still has values. An exit
    // that wrote out a free slot would wipe the 13, 7 and 51.
    record_.tamperArea = {13, 7, 0, 51};
    Command(AREA_CMD_MASK_EXIT);
    ExpectArea(record_.tamperArea, {13, 7, 0, 51});
}

TEST_F(AreaEditorTest, MasksArePackedToTheFrontAtTheExit) {
    record_.masks[0] = {16, 16, 0, 32};  // zero width: freed and zeroed
    // These values already lie on the alignment steps, so the exit changes their place and not
    // their numbers. The two used masks keep their order while moving from 1 and 3 to 0 and 1.
    record_.masks[1] = {64, 32, 128, 64};
    record_.masks[3] = {320, 288, 160, 96};
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    Command(AREA_CMD_MASK_EXIT);
    ExpectArea(record_.masks[0], {64, 32, 128, 64});
    ExpectArea(record_.masks[1], {320, 288, 160, 96});
    ExpectArea(record_.masks[2], {0, 0, 0, 0});
    ExpectArea(record_.masks[3], {0, 0, 0, 0});
}

TEST_F(AreaEditorTest, MasksAreWrittenByTheirCamerasFrameWhenMovedAndKeptWhenNot) {
    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    const AreaRegion moved = {1, 0, 100, 100, 400, 300};
    struct Case {
        const char* name;
        int kind;
        int channel;
        AreaRect16 stored;
        // Screen pixels cannot always give the stored value back. In the 640 x 480 frame x = 33
        // loads as 52, and 52 x 640 / 1024 is 32, so rewriting an unmoved mask would shift it.
        bool move;
        AreaRect16 want;
    } cases[] = {
        // Reference frame: 100 x 704 / 1024 = 68 -> 64; w = 400 x 704 / 1024 - 64 = 211 -> 208;
        // y = 100 x 576 / 768 = 75 -> 74; h = 300 x 576 / 768 - 74 = 151 -> 150.
        {"kind 0 moved", 0, 1, {}, true, {64, 74, 208, 150}},
        {"kind 4 moved", 4, kIpChannel1, {}, true, {64, 74, 208, 150}},
        {"kind 0 unmoved, aligned", 0, 1, {16, 8, 96, 40}, false, {16, 8, 96, 40}},
        // 640 x 480: x = 62 - ((62 - 160) rem 7) = 62; w = 188 - 188 rem 7 = 182;
        // y = 62 -> 48; h = 187 - 48 = 139 -> 128.
        {"kind 1 moved", 1, kIpChannel1, {}, true, {62, 48, 182, 128}},
        {"kind 2 moved", 2, kIpChannel1, {}, true, {62, 48, 182, 128}},
        // Unmoved: every field still gives its edge, nothing is rewritten.
        {"kind 1 unmoved", 1, kIpChannel1, {320, 240, 320, 240}, false, {320, 240, 320, 240}},
        {"kind 2 unmoved", 2, kIpChannel1, {33, 17, 101, 51}, false, {33, 17, 101, 51}},
        {"kind 13 moved", 13, kIpChannel1, {5, 5, 50, 50}, true, {5, 5, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_kind = c.kind;
        record_.masks[0] = c.stored;
        Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK, c.channel);
        // Replacing the slot stands in for a drag. The slot has saved 0, and the exit is still
        // expected to write it, except for kind 13, whose record stays as it was.
        if (c.move) g_areaRegions[0] = moved;
        Command(AREA_CMD_MASK_EXIT);
        ExpectArea(record_.masks[0], c.want);
    }
}

TEST_F(AreaEditorTest, TheExitHandsThePictureBackToTheSettings) {
    // The two values must come back as the second and third arguments of the preview call, after
    // the edited channel 3.
    SetAreaSetupSaved(4, 7);
    EnableDispSwitch(0);
    EngineCallLog log;
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK, 3);
    Command(AREA_CMD_MASK_EXIT);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineStartPreview"})),
              (std::vector<std::string>{"EngineStartPreview(3, 4, 7)"}));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    EXPECT_EQ(GetPicEditActive(), 1);
}

TEST_F(AreaEditorTest, TheMotionExitStopsTheTestBeforeTheHandBack) {
    EngineCallLog log;
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 2);
    ASSERT_NE(IsTimerInstalled(View(), TIMER_REFRESH), 0);
    // Empties the log of what entering did. Entering also sets the motion test callback, which
    // would otherwise be counted among the four calls expected of the exit.
    log.Take();
    Command(AREA_CMD_MOTION_EXIT);
    EXPECT_EQ(IsTimerInstalled(View(), TIMER_REFRESH), 0);
    // The order matters as much as the calls: the channel's configuration is read, the channel
    // selected and the callback set before the preview starts again.
    const auto calls = CallTexts(CallsOf(log.Take(), {"EngineGetPictureConfig", "EnginePreviewSelectChannel",
                                                      "EngineSetMotionTestCallback", "EngineStartPreview"}));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].substr(0, 25), "EngineGetPictureConfig(2,");
    EXPECT_EQ(calls[1], "EnginePreviewSelectChannel(2)");
    EXPECT_EQ(calls[2].rfind("EngineSetMotionTestCallback(", 0), 0u) << calls[2];
    EXPECT_EQ(calls[3].substr(0, 19), "EngineStartPreview(");
}

TEST_F(AreaEditorTest, MotionRectanglesAreStoredAtTheExitAndKindFourInSixteenths) {
    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    for (int k : {1, 4}) {
        SCOPED_TRACE(k);
        g_kind = k;
        PutMotionRect(record_, 2, {1, 2, 3, 4, 1});
        Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, kIpChannel1);
        g_areaRegions[0] = {1, 0, 512, 384, 1024, 768};
        // Slot 2 was loaded from an enabled rectangle and is now freed. The exit clears the
        // enabled flag in that row and leaves the coordinates alone.
        g_areaRegions[2] = {};
        Command(AREA_CMD_MOTION_EXIT);
        const MotionRect r = GetMotionRect(record_, 0);
        if (k == 1) EXPECT_TRUE(r.left == 352 && r.top == 288 && r.right == 704 && r.bottom == 576);
        else EXPECT_TRUE(r.left == 8 && r.top == 8 && r.right == 16 && r.bottom == 16);
        EXPECT_EQ(r.enabled, 1u);
        EXPECT_EQ(GetMotionRect(record_, 2).enabled, 0u);
        EXPECT_EQ(GetMotionRect(record_, 2).left, 1u);  // a freed rectangle keeps its place
    }
}

TEST_F(AreaEditorTest, OsdBoxesKeepUnmovedPositionsAndStoreMovedOnesOnSixteens) {
    record_.nameX = 100;  // not a multiple of 16
    record_.nameY = 50;
    record_.dateX = 200;
    record_.dateY = 300;
    Enter(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD);
    SelectOsdEditBox(View(), 1);
    EXPECT_EQ(GetOsdEditBox(), 1);
    // 300 loads as 400 on the screen; 416 converts back to 312 and goes down to 304. dateX stays
    // 200, which is no multiple of 16, because the move was vertical: the coordinates are judged
    // one by one.
    MoveOsdEditBox(View(), 0, 16);  // the time box 16 screen pixels down
    Command(AREA_CMD_OSD_EXIT);
    EXPECT_EQ(record_.nameX, 100);
    EXPECT_EQ(record_.nameY, 50);
    EXPECT_EQ(record_.dateX, 200);
    EXPECT_EQ(record_.dateY % 16, 0);
    EXPECT_EQ(record_.dateY, ((400 + 16) * 576 / 768) & ~15);
    EXPECT_EQ(GetOsdEditBox(), 2);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

// A box whose stored place would put part of it past the output (a name
// that grew, a long date format) is moved in, and the exit stores where it
// now stands; one that fits keeps its stored place.
TEST_F(AreaEditorTest, ABoxReachingPastTheOutputIsMovedInAndStoredThere) {
    std::strcpy(record_.name, "A rather long camera name");  // 25 bytes: 581 pixels
    record_.nameX = 600;
    record_.nameY = 560;
    record_.dateX = 16;
    record_.dateY = 16;
    Enter(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD);
    const int w = 1024 * 16 * 25 / 704;
    EXPECT_LE(g_osdNameBox.right, kW);
    // The box's left edge is kept even, so 1024 - 581 = 443 becomes 442 and the right edge may
    // stop one pixel short of the output.
    EXPECT_GE(g_osdNameBox.right, kW - 1);
    EXPECT_EQ(g_osdNameBox.right - g_osdNameBox.left, w);
    EXPECT_LE(g_osdNameBox.bottom, kH);
    Command(AREA_CMD_OSD_EXIT);
    // Left edge 442 converts to 303 and goes down to 288. Rounding down keeps the box inside on
    // the next load: 288 gives 418, and 418 + 581 = 999.
    EXPECT_EQ(record_.nameX, ((kW - w - 1) * 704 / kW) & ~15);
    EXPECT_LE(record_.nameX * kW / 704 + w, kW) << "loads whole again";
    EXPECT_LE(record_.nameY * kH / 576 + 42, kH);
    EXPECT_EQ(record_.dateX, 16);
    EXPECT_EQ(record_.dateY, 16);
}

// ---- Motion commands and the motion test ----

TEST_F(AreaEditorTest, WholePictureAndNothingActByCameraKind) {
    EngineOverride kind(&EngineOps::GetIpCameraType, &KindAnswer);
    record_.motionGrid[20][0] = 0x5;
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 2);
    Command(AREA_CMD_MOTION_ALL);
    // 0x3FFFFF is 22 set bits, one for each of the grid's columns; 18 rows are filled.
    for (int r = 0; r < 18; ++r) EXPECT_EQ(record_.motionGrid[r][0], 0x3FFFFFu) << r;
    EXPECT_EQ(g_motionGrid[17][0], 0x3FFFFFu);
    EXPECT_EQ(record_.motionGrid[20][0], 0x5u);  // beyond the grid's rows
    Command(AREA_CMD_MOTION_NONE);
    EXPECT_EQ(record_.motionGrid[0][0], 0u);
    EXPECT_EQ(g_motionGrid[17][0], 0u);
    EXPECT_EQ(record_.motionGrid[20][0], 0x5u);
    KillTimer(View(), TIMER_REFRESH);

    // Kind 1: the rows hold rectangles; their left and top are not grid words.
    g_kind = 1;
    PutMotionRect(record_, 0, {10, 20, 30, 40, 1});
    PutMotionRect(record_, 5, {11, 21, 31, 41, 1});
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, kIpChannel1);
    Command(AREA_CMD_MOTION_ALL);
    ExpectSlot(0, {1, 1, 0, 0, kW, kH});
    EXPECT_EQ(GetMotionRect(record_, 0).left, 10);  // stored only at the exit
    Command(AREA_CMD_MOTION_NONE);
    ExpectSlot(0, {0, 0, 0, 0, 0, 0});
    // Row 5 lies beyond the four slots the editor loads, yet its edges are zeroed in the record as
    // well, while its enabled flag stays.
    const MotionRect r = GetMotionRect(record_, 5);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
    EXPECT_EQ(r.enabled, 1u);
    KillTimer(View(), TIMER_REFRESH);
}

TEST_F(AreaEditorTest, DetectionOnAndOffAreOneToggle) {
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 2);
    Command(AREA_CMD_MOTION_TEST_ON);
    EXPECT_EQ(g_motionTestOn, 1);
    Command(AREA_CMD_MOTION_TEST_ON);
    EXPECT_EQ(g_motionTestOn, 0);
    Command(AREA_CMD_MOTION_TEST_OFF);
    EXPECT_EQ(g_motionTestOn, 1);
    // Called directly because Command expects acceptance. An id that is no editor command must
    // give false, so that the caller can tell it was not handled.
    EXPECT_FALSE(HandleAreaEditorCommand(View(), 4354));
    KillTimer(View(), TIMER_REFRESH);
}

TEST_F(AreaEditorTest, TheMotionTestKeepsOnlyTheEditedChannelsRows) {
    Enter(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 2);
    uint32_t rows[MOTION_GRID_ROWS] = {};
    rows[0] = 1;
    rows[17] = 2;
    // Row 17 is the last one the test display keeps. Row 18 is set as well to show that the copy
    // stops there, although the array is longer.
    rows[18] = 4;
    MotionTestCallback(3, rows);
    EXPECT_EQ(g_motionTestHit, 0);
    MotionTestCallback(2, nullptr);
    EXPECT_EQ(g_motionTestHit, 0);
    MotionTestCallback(2, rows);
    EXPECT_EQ(g_motionTestHit, 1);
    EXPECT_EQ(g_motionTestRows[17], 2u);
    EXPECT_EQ(g_motionTestRows[18], 0u);
    KillTimer(View(), TIMER_REFRESH);
}

TEST_F(AreaEditorTest, StoppingTheTestDisplaySelectsAnAnalogChannelWithoutMotionFlag) {
    struct Case {
        int channel;
        uint8_t flag;
        bool selects;
    } cases[] = {{2, 0, true}, {2, 1, false}, {0, 0, false}, {kIpChannel1, 0, false}};
    // Static so that the lambda below can read it without a capture and still convert to a
    // function pointer.
    static uint8_t s_flag;
    EngineOverride config(&EngineOps::GetPictureConfig, +[](int, PictureConfig* c) {
        c->motionEnabled = s_flag;
        return 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        s_flag = c.flag;
        HandOverEdit(c.channel, &record_);
        g_motionTestHit = 1;
        EngineCallLog log;
        StopMotionTestDisplay();
        EXPECT_EQ(CallsOf(log.Take(), {"EnginePreviewSelectChannel"}).size(), c.selects ? 1u : 0u);
        // The hit flag is cleared only together with the channel selection; when the channel is 0
        // or an IP one, or its motion flag is set, both are left alone.
        EXPECT_EQ(g_motionTestHit, c.selects ? 0 : 1);
    }
}

// ---- Zoom locator ----

TEST_F(AreaEditorTest, TheZoomLocatorStaysInItsQuarterAndTellsTheEngineWhereItIs) {
    SetLiveZoomChannel(4);
    ResetZoomWindow();
    EXPECT_EQ(g_zoomWindow.left, 768);
    EXPECT_EQ(g_zoomWindow.top, 576);
    EXPECT_EQ(g_zoomWindow.right, 896);
    EXPECT_EQ(g_zoomWindow.bottom, 672);
    EngineCallLog log;
    // 60 steps of 8 and 2 pixels ask for 480 and 120, more than the 128 and 96 the window can
    // travel, so it must stop at the corner instead of leaving its quarter.
    for (int i = 0; i < 60; ++i) MoveZoomWindow(View(), 8, 2);
    EXPECT_EQ(g_zoomWindow.left, 896);
    EXPECT_EQ(g_zoomWindow.top, 672);
    EXPECT_EQ(g_zoomWindow.right, 1024);
    EXPECT_EQ(g_zoomWindow.bottom, 768);
    auto calls = CallTexts(CallsOf(log.Take(), {"EnginePreviewMoveZoom"}));
    ASSERT_FALSE(calls.empty());
    // The window's travel is scaled to the 704 x 576 frame's half: 128 pixels across become 352
    // and 96 down become 288.
    EXPECT_EQ(calls.back(), "EnginePreviewMoveZoom(4, 352, 288, 0)");
    for (int i = 0; i < 60; ++i) MoveZoomWindow(View(), -8, -2);
    EXPECT_EQ(g_zoomWindow.left, 768);
    EXPECT_EQ(g_zoomWindow.top, 576);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePreviewMoveZoom"})).back(), "EnginePreviewMoveZoom(4, 0, 0, 0)");

    SetPlaybackZoomed(1);
    SetPlaybackZoomTile(2);
    MoveZoomWindow(View(), 8, 0);
    calls = CallTexts(CallsOf(log.Take(), {"EnginePreviewMoveZoom", "EnginePlaybackMoveZoom"}));
    // While playback is zoomed, the move goes to the playback tile and not to the live channel. 8
    // pixels of travel are 8 x 352 / 128 = 22.
    EXPECT_EQ(calls, (std::vector<std::string>{"EnginePlaybackMoveZoom(2, 22, 0, 0)"}));
    SetPlaybackZoomed(0);
    const Rect area = GetZoomPaintArea();
    // The area to repaint starts 8 pixels left of and 2 above the window's range and runs to the
    // output's corner.
    EXPECT_TRUE(area.left == 760 && area.top == 574 && area.right == kW && area.bottom == kH);
}

// ---- Mouse ----

TEST_F(AreaEditorTest, ThePointerOverARegionsEdgesAndCornersSetsCursorAndHandle) {
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    const int t = GetCurCharSize() / 3;
    // The cases need a band wider than one pixel: 400 - t + 1 must be a point inside the right
    // edge that still counts as on it, while 200 - t is just too far from the left edge.
    ASSERT_GT(t, 1);
    g_areaRegions[1] = {1, 1, 200, 100, 400, 300};
    struct Case {
        const char* name;
        int x, y;
        int cursor, handle;
    } cases[] = {
        {"left edge", 200, 200, 5, 2},        {"bottom-left corner", 200, 300, 4, 7},
        {"top-left corner", 200, 100, 3, 5},  {"right edge", 400, 200, 5, 1},
        {"bottom-right corner", 400, 300, 3, 8}, {"top-right corner", 400 - t + 1, 100, 4, 6},
        {"top edge", 300, 100, 6, 4},         {"bottom edge", 300, 300, 6, 3},
        {"just outside the left band", 200 - t, 200, -1, -1},
        {"inside, away from the edges", 300, 200, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cursor and handle go back to 0 before each case, since a point away from the edges
        // leaves both as they were; the -1 cases rely on that.
        SetCursorEx(GetSystemCursor(0), FALSE);
        g_areaDragHandle = 0;
        // The position is packed with y in the high 16 bits and x in the low 16; the shift binds
        // tighter than the or, so no brackets are needed.
        HandlePreviewMouseMove(View(), MSG_MOUSEMOVE, 0, c.y << 16 | c.x, 1);
        EXPECT_EQ(GetCurrentCursorIdx(), c.cursor < 0 ? 0 : c.cursor);
        EXPECT_EQ(g_areaDragHandle, c.handle < 0 ? 0 : c.handle);
    }
}

TEST_F(AreaEditorTest, ThePointerChangesNothingWhileTheKeyboardCursorIsShownOrOutsideTheEditors) {
    Enter(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    g_areaRegions[0] = {1, 1, 200, 100, 400, 300};
    SetCursorEx(GetSystemCursor(0), FALSE);
    g_areaKeyCursor = 1;
    // The point lies on the region's left edge. The last step of this test sends the same point
    // and gets handle 2, which shows that the earlier silence came from the keyboard cursor and
    // the screen mode, not from the place.
    SendMessage(View(), MSG_MOUSEMOVE, 0, 200 << 16 | 200);
    EXPECT_EQ(GetCurrentCursorIdx(), 0);
    EXPECT_EQ(g_areaDragHandle, 0);
    g_areaKeyCursor = 0;
    SetScreenMode(SCREEN_MODE_LIVE);
    SendMessage(View(), MSG_MOUSEMOVE, 0, 200 << 16 | 200);
    EXPECT_EQ(g_areaDragHandle, 0);
    SetScreenMode(SCREEN_MODE_MASK_EDIT);
    SendMessage(View(), MSG_MOUSEMOVE, 0, 200 << 16 | 200);
    EXPECT_EQ(g_areaDragHandle, 2);
}

TEST_F(AreaEditorTest, AMissingEditTargetChangesNothing) {
    SetScreenMode(SCREEN_MODE_MASK_EDIT);
    HandOverEdit(1, nullptr);
    SendMessage(View(), MSG_EDIT_MASK, 0, 0);
    // A used, unsaved slot under the popup point gives the commands something to write, so they do
    // reach the place where the missing record matters.
    g_areaRegions[0] = {1, 0, 0, 0, 512, 384};
    g_popupPoint = {10, 10};
    for (int id : {AREA_CMD_ADD_AT_POINTER, AREA_CMD_ADD_ALL, AREA_CMD_DELETE_ALL}) Command(id);
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    SendMessage(View(), MSG_EDIT_OSD, 0, 0);
    // With no record to store into, the exit must still bring the screen back to live view, or the
    // user would be stuck in the editor.
    Command(AREA_CMD_OSD_EXIT);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

}  // namespace
