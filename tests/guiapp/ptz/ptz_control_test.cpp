// The PTZ control panel and its keys: key scripts on the panel with the
// engine's PTZ calls read back, the buttons pressed and released, the
// panel's place on both outputs, what closing leaves behind, the channel -2
// and right refusals.
#include <cstring>
#include <tuple>

#include "app_messages.h"
#include "control_button.h"
#include "control_list.h"
#include "gui_state.h"
#include "model_checks.h"
#include "ptz_fixture.h"
#include "ptz_menu.h"
#include "user_rights.h"

namespace {

// Held in a global because PanelType is called through a plain function pointer and takes no
// arguments.
int g_panelType = 0x301C01;  // a standard front panel
int PanelType() { return g_panelType; }

// Runs the panel tests with a known front panel type. The decoded type outlives a test, so it is
// set to the standard panel both before and after each one.
class PtzControlTest : public PtzScreenTest {
protected:
    void SetUp() override {
        PtzScreenTest::SetUp();
        UsePanel(0x301C01);
    }
    // A test may have switched to the doubled panel; the standard one is put back last so that
    // other fixtures do not inherit it.
    void TearDown() override {
        PtzScreenTest::TearDown();
        UsePanel(0x301C01);
    }
    // Feeds the code through the engine call that DecodePanelType reads. The override ends with
    // this function, but the decoded result stays in force, so g_panelType alone can't be changed
    // to switch panels.
    static void UsePanel(int code) {
        g_panelType = code;
        EngineOverride panel(&EngineOps::GetPanelType, PanelType);
        DecodePanelType();
    }
    // The PTZ calls of a key script on an open panel of channel ch.
    std::vector<std::string> Script(int ch, std::initializer_list<int> keys) {
        // A panel that is already open is reused, and ch then has no effect. The log starts after
        // the opening, so the calls made by opening are not part of the result.
        if (GetPtzCtrlWindow() == HWND_INVALID) OpenPanel(ch);
        EngineCallLog log;
        for (int key : keys) PanelKey(key);
        return PtzLines(log.Take());
    }
};

using Lines = std::vector<std::string>;

TEST_F(PtzControlTest, AHeldDirectionKeySpeedsUpAndItsStopStartsAgainFromTheBox) {
    // The last number of a line is 1 for a start and 0 for a stop. With the box at 3, a repeated
    // Up goes 3, 4, 5 and its stop takes the next value, 6. The next Up begins at 3 again because
    // the stop ended the run. Right climbs by two instead: 3, 5, and 7 for the stop.
    const Lines lines = Script(5, {103, 103, 103, 158, 103, 158, 106, 106, 161});
    const Lines expected = {"EnginePtzUp 5 3 1",    "EnginePtzUp 5 4 1",    "EnginePtzUp 5 5 1",
                            "EnginePtzUp 5 6 0",    "EnginePtzUp 5 3 1",    "EnginePtzUp 5 4 0",
                            "EnginePtzRight 5 3 1", "EnginePtzRight 5 5 1", "EnginePtzRight 5 7 0"};
    EXPECT_EQ(lines, expected);
}

TEST_F(PtzControlTest, JogStepsStartOnceAndStopOnTheTimer) {
    const HWND panel = OpenPanel(5);
    EngineCallLog log;
    // A jog wheel sends steps and no release key, so the second step adds no call and the movement
    // ends when TIMER_PTZ_MOVE fires. The stop keeps speed 3, as jog steps do not speed up like a
    // held key.
    PanelKey(187);
    PanelKey(187);
    EXPECT_EQ(PtzLines(log.Take()), Lines{"EnginePtzUp 5 3 1"});
    FireTimer(panel, TIMER_PTZ_MOVE);
    EXPECT_EQ(PtzLines(log.Take()), Lines{"EnginePtzUp 5 3 0"});
    FireTimer(panel, TIMER_PTZ_MOVE);
    EXPECT_TRUE(PtzLines(log.Take()).empty()) << "nothing left to stop";
    // A new step after the timer's stop starts a movement again, here in the other direction.
    PanelKey(188);
    FireTimer(panel, TIMER_PTZ_MOVE);
    EXPECT_EQ(PtzLines(log.Take()), (Lines{"EnginePtzDown 5 3 1", "EnginePtzDown 5 3 0"}));
}

TEST_F(PtzControlTest, PresetEntryOnBothPanelKinds) {
    // One key script. The expected lines are the engine commands it must cause, and an empty list
    // means that no preset may be called.
    struct Case {
        const char* name;
        int panel;
        std::vector<int> keys;
        bool timer;  // the entry's time-out fires after the keys
        Lines expected;
    };
    // Keys 131 to 139 are the digits 1 to 9 and 140 is 0, so 131, 132, 138 spells 128 and 133,
    // 140, 140 spells 300, which is over the limit. The standard panel acts on the third digit and
    // ignores a time-out after two. The doubled panel takes what has been typed when the time-out
    // or another key arrives, so 132, 135 gives 25 and a lone 0 gives 10.
    const Case cases[] = {
        {"standard: three digits", 0x301C01, {151, 131, 132, 138}, false, {"EnginePtzGotoPreset 5 128"}},
        {"standard: above 256 is dropped", 0x301C01, {151, 133, 140, 140}, false, {}},
        {"standard: two digits wait", 0x301C01, {151, 132, 135}, true, {}},
        {"standard: key 145 at once", 0x301C01, {151, 145}, false, {"EnginePtzGotoPreset 5 15"}},
        {"standard: digits without the preset key", 0x301C01, {132, 133, 134}, false, {}},
        {"standard: another key cancels", 0x301C01, {151, 132, 30, 133, 134}, false, {}},
        // A PC's lock or modifier key is no key of the recorder's.
        {"standard: NumLock and Shift between the digits", 0x301C01, {151, 131, 69, 132, 42, 138}, false,
         {"EnginePtzGotoPreset 5 128"}},
        {"doubled: time-out", 0x301C02, {151, 132, 135}, true, {"EnginePtzGotoPreset 5 25"}},
        {"doubled: 0 alone is 10", 0x301C02, {151, 140}, true, {"EnginePtzGotoPreset 5 10"}},
        {"doubled: a key ends the entry", 0x301C02, {151, 131, 132, 162}, false,
         {"EnginePtzGotoPreset 5 12", "EnginePtzStop 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel type decides which entry rules apply, so it is set before the panel opens and
        // the keys arrive.
        UsePanel(c.panel);
        const HWND panel = OpenPanel(5);
        EngineCallLog log;
        for (int key : c.keys) PanelKey(key);
        // The preset entry times out on TIMER_PTZ_REPEAT, not on the TIMER_PTZ_MOVE that ends jog
        // steps.
        if (c.timer) FireTimer(panel, TIMER_PTZ_REPEAT);
        Lines lines = PtzLines(log.Take());
        // Lines beginning with EngineGetPtz only read settings, and the table lists commands
        // alone, so they are dropped before comparing.
        std::erase_if(lines, [](const std::string& l) { return l.rfind("EngineGetPtz", 0) == 0; });
        EXPECT_EQ(lines, c.expected);
        // The conditional applies to the whole && chain. It gives 1 for a single case, the
        // standard panel with two digits and a time-out, where the entry is still waiting for its
        // third digit.
        EXPECT_EQ(IsPtzPresetEntryActive(), c.panel == 0x301C01 && c.keys.size() == 3 && c.timer ? 1 : 0);
        ClosePanel();
        // Clears an entry that is still waiting, so its digits cannot run into the next case.
        ResetPtzControl();
    }
}

TEST_F(PtzControlTest, TheZoomStopAfterThePtzKeyIsSwallowedOnce) {
    OpenPanel(5);
    EnterPtzKey();
    EngineCallLog log;
    // The first 181 after the PTZ key is dropped, and the next one goes out as the zoom-out stop.
    // The swallowing must last for one key only, or a real stop would be lost and the camera would
    // keep zooming.
    PanelKey(181);
    EXPECT_TRUE(PtzLines(log.Take()).empty());
    PanelKey(181);
    EXPECT_EQ(PtzLines(log.Take()), Lines{"EnginePtzZoomOut 5 0"});
}

// The speed box edits as a spin box does on every screen, by keys alone at
// the host window: with the focus on it the keypad's Enter starts its
// editing, which shows (its ground light), and stops no zoom; Up and Down
// then step the speed and steer no camera; a second keypad Enter (or Esc,
// or Enter) ends the editing, and the arrows steer the camera again at the
// speed set. The keypad's Enter did nothing there but a zoom stop.
TEST_F(PtzControlTest, TheKeypadsEnterEditsTheSpeedBoxAndItsArrowsStepIt) {
    // The keypad's Enter and the ordinary Enter have different codes: the first starts and ends
    // the editing, while the second is used here to end it.
    constexpr int kTab = 15, kEsc = 1, kEnter = 28, kPanelEnter = 180, kUp = 103, kUpStop = 158;
    const HWND panel = OpenPanel(5);
    const HWND box = GetDlgItem(panel, IDC_PTZ_SPEED);
    ASSERT_TRUE(box && box != HWND_INVALID);
    // The limit of 40 Tabs makes an unreachable speed box fail at the assertion below instead of
    // looping forever.
    for (int i = 0; i < 40 && GetFocusChild(panel) != box; ++i) PressKey(kTab);
    ASSERT_EQ(GetFocusChild(panel), box);
    HWND field = nullptr;
    // The message hands back the box's inner field through the address passed in WPARAM; that
    // field is the part whose look changes.
    SendMessage(box, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&field), 0);
    ASSERT_NE(field, nullptr);
    // Takes the field's pixels from the screen, so that a later copy can be compared with the
    // plain look.
    const auto look = [&] {
        const Rect r = ScreenRectOf(field);
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    const auto speed = [&] { return SendMessage(box, CB_GETSPINVALUE, 0, 0); };
    // While it is being edited the box asks for all keys, which is what keeps the arrows from
    // reaching the camera.
    const auto edited = [&] { return (SendMessage(box, MSG_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0; };
    const std::vector<uint32_t> plain = look();
    // Each round starts and ends outside editing, so the three ending keys are tried from the same
    // state.
    for (const int end : {kPanelEnter, kEsc, kEnter}) {
        SCOPED_TRACE(end);
        EngineCallLog log;
        PressKey(kPanelEnter);
        ASSERT_TRUE(edited()) << "the keypad's Enter starts the editing";
        EXPECT_TRUE(look() != plain) << "and the box shows it";
        const LRESULT before = speed();
        PressKey(kUp);
        // The speed runs from 1 to 7 and wraps to 1. From the opening speed 3 the rounds step it
        // to 4, 5 and 6.
        EXPECT_EQ(speed(), before == 7 ? 1 : before + 1) << "Up steps the speed";
        EXPECT_TRUE(PtzLines(log.Take()).empty()) << "and neither zooms nor steers the camera";
        PressKey(end);
        EXPECT_FALSE(edited()) << "the editing ends";
        // Key 1 outside editing closes the panel, so the Esc round proves that it ends only the
        // editing.
        ASSERT_TRUE(IsWindow(panel));
        EXPECT_EQ(GetFocusChild(panel), box);
        EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID) << "Enter that ends the editing opens no menu";
        PressKey(kUp);
        PressKey(kUpStop);
        // The box keeps its value while the camera moves. With the box at 4 the start goes out at
        // 4 and the stop at 5, the same rise as for a held key.
        const std::string at = std::to_string(speed()), raised = std::to_string(speed() + 1);
        EXPECT_EQ(PtzLines(log.Take()), (Lines{"EnginePtzUp 5 " + at + " 1", "EnginePtzUp 5 " + raised + " 0"}))
            << "Up steers the camera again, at the speed set";
    }
}

TEST_F(PtzControlTest, AutoLightAndWiperSwitchPerChannel) {
    for (int ch : {1, 32, 40}) {
        SCOPED_TRACE(ch);
        const std::string c = std::to_string(ch);
        // Light and wiper flip on each press, so their second press sends 0. Auto pan sends 1 both
        // times, because the direction key between the presses had already cleared it.
        const Lines lines = Script(ch, {150, 189, 127, 103, 158, 150, 189, 127});
        const Lines expected = {"EnginePtzSetAuto " + c + " 3 1", "EnginePtzSetLight " + c + " 1",
                                "EnginePtzSetWiper " + c + " 1",  "EnginePtzUp " + c + " 3 1",
                                "EnginePtzUp " + c + " 4 0",      "EnginePtzSetAuto " + c + " 3 1",
                                "EnginePtzSetLight " + c + " 0",  "EnginePtzSetWiper " + c + " 0"};
        EXPECT_EQ(lines, expected) << "the direction key cleared auto pan, so it goes on again";
        EXPECT_EQ(IsPtzAutoOn(ch), 1);
        EXPECT_EQ(IsPtzLightOn(ch), 0);
        ClosePanel();
    }
    // All three panels are closed by now, so the switch is kept per channel outside the window;
    // channel 2 was never touched and stays off.
    EXPECT_EQ(IsPtzAutoOn(1), 1) << "each channel keeps its own switches";
    EXPECT_EQ(IsPtzAutoOn(2), 0);
}

// Every command of the panel reads the speed box again, so a button's stop
// goes at the box's speed.
TEST_F(PtzControlTest, EachButtonDrivesTheCameraWhilePressed) {
    struct Case {
        int id;
        const char* pressed;
        const char* released;
    };
    // The straight moves, zoom, focus and iris are released by the same call with a final 0. The
    // diagonal moves are released by EnginePtzStop, which carries neither direction nor speed.
    const Case cases[] = {
        {IDC_PTZ_UP, "EnginePtzUp 5 3 1", "EnginePtzUp 5 3 0"},
        {IDC_PTZ_DOWN, "EnginePtzDown 5 3 1", "EnginePtzDown 5 3 0"},
        {IDC_PTZ_LEFT, "EnginePtzLeft 5 3 1", "EnginePtzLeft 5 3 0"},
        {IDC_PTZ_RIGHT, "EnginePtzRight 5 3 1", "EnginePtzRight 5 3 0"},
        {IDC_PTZ_LEFTUP, "EnginePtzLeftUp 5 3 1", "EnginePtzStop 5"},
        {IDC_PTZ_RIGHTUP, "EnginePtzRightUp 5 3 1", "EnginePtzStop 5"},
        {IDC_PTZ_LEFTDOWN, "EnginePtzLeftDown 5 3 1", "EnginePtzStop 5"},
        {IDC_PTZ_RIGHTDOWN, "EnginePtzRightDown 5 3 1", "EnginePtzStop 5"},
        {IDC_PTZ_ZOOMIN, "EnginePtzZoomIn 5 1", "EnginePtzZoomIn 5 0"},
        {IDC_PTZ_ZOOMOUT, "EnginePtzZoomOut 5 1", "EnginePtzZoomOut 5 0"},
        {IDC_PTZ_ZOOM_IN_BUTTON, "EnginePtzZoomIn 5 1", "EnginePtzZoomIn 5 0"},
        {IDC_PTZ_ZOOM_OUT_BUTTON, "EnginePtzZoomOut 5 1", "EnginePtzZoomOut 5 0"},
        {IDC_PTZ_FOCUS_NEAR, "EnginePtzFocusNear 5 1", "EnginePtzFocusNear 5 0"},
        {IDC_PTZ_FOCUS_FAR, "EnginePtzFocusFar 5 1", "EnginePtzFocusFar 5 0"},
        {IDC_PTZ_IRIS_OPEN, "EnginePtzIrisOpen 5 1", "EnginePtzIrisOpen 5 0"},
        {IDC_PTZ_IRIS_CLOSE, "EnginePtzIrisClose 5 1", "EnginePtzIrisClose 5 0"},
    };
    const HWND panel = OpenPanel(5);
    EngineCallLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Command(panel, c.id, BN_PUSHED);
        Command(panel, c.id, BN_UNPUSHED);
        // The click that follows a press and release must add no third call.
        Command(panel, c.id, BN_CLICKED);
        EXPECT_EQ(PtzLines(log.Take()), (Lines{c.pressed, c.released}));
    }
    // The three switches act on the click itself, unlike the buttons above, which act on press and
    // release.
    Command(panel, IDC_PTZ_AUTO, BN_CLICKED);
    Command(panel, IDC_PTZ_LIGHT, BN_CLICKED);
    Command(panel, IDC_PTZ_WIPER, BN_CLICKED);
    EXPECT_EQ(PtzLines(log.Take()),
              (Lines{"EnginePtzSetAuto 5 3 1", "EnginePtzSetLight 5 1", "EnginePtzSetWiper 5 1"}));
    Command(panel, IDC_PTZ_UP, BN_PUSHED);
    EXPECT_EQ(IsPtzAutoOn(5), 0) << "a press clears auto pan";
}

TEST_F(PtzControlTest, WithoutAChannelTheHintShowsAndNothingReachesTheEngine) {
    // Channel -2 stands for no channel chosen; the panel still opens with it.
    const HWND panel = OpenPanel(-2);
    ASSERT_NE(panel, HWND_INVALID);
    EngineCallLog log;
    AnswerNextBox(IDOK);
    PanelKey(103);
    AnswerNextBox(IDOK);
    Command(panel, IDC_PTZ_PRESET, BN_CLICKED);
    // Without a channel, auto, light and wiper (150, 189, 127) return 1, while the preset key, a
    // digit and 162 return 0. None of the six raises another hint, which is why the count of boxes
    // below stays at two.
    for (int key : {150, 189, 127, 151, 131, 162}) EXPECT_EQ(HandlePtzKey(panel, MSG_KEYDOWN, key, 0), key == 151 || key == 131 || key == 162 ? 0 : 1);
    EXPECT_TRUE(PtzLines(log.Take()).empty());
    ASSERT_EQ(Boxes().size(), 2u);
    for (const HarnessBox& box : Boxes()) EXPECT_EQ(box.text, Caption("ptzset", "chooseptzchan"));
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID) << "the menu did not open";
    EXPECT_NE(IsWindowVisible(panel), 0u) << "the panel is back after the hint";
}

TEST_F(PtzControlTest, KeyOneLeavesPtzModeAndClosingStopsAMovement) {
    OpenPanel(5);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    // No stop key follows, so the camera is still moving when the panel closes.
    PanelKey(103);
    EngineCallLog log;
    PanelKey(1);
    EXPECT_EQ(GetPtzCtrlWindow(), HWND_INVALID);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    const std::vector<EngineCallRecord> calls = log.Take();
    // The movement is stopped before control is given up.
    EXPECT_EQ(PtzLines(calls), (Lines{"EnginePtzStop 5", "EnginePtzEndControl 3"}));
    // The text call is not among the lines PtzLines returns, so it is searched for in the raw log,
    // where a last argument of 0 hides the text.
    bool textHidden = false;
    for (const EngineCallRecord& call : calls)
        textHidden = textHidden || (call.op == "EngineShowOutputText" && call.args.back() == "0");
    EXPECT_TRUE(textHidden);
    const HWND panel = OpenPanel(5);
    ClickControl(panel, IDC_PTZ_EXIT);
    EXPECT_EQ(GetPtzCtrlWindow(), HWND_INVALID) << "the exit button leaves PTZ mode too";
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(PtzControlTest, ThePanelSitsAtTheBottomLeftOfEachOutput) {
    struct Case {
        int output;
        Rect expected;
    };
    // VGA: 3/5 of the 800 x 600 menu area + 10 wide, 2/7 + 20 high, each
    // made even; the second output: 7/10 of its 640 x 448 area, 25 above
    // the bottom.
    const Case cases[] = {
        {3, {0, 576, 490, 766}},
        {1, {40, 382, 498, 550}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The output is chosen before opening because the panel takes its place and size from it.
        UseOutput(c.output);
        const HWND panel = OpenPanel(5);
        ASSERT_NE(panel, HWND_INVALID);
        Rect rc{};
        GetWindowRect(panel, &rc);
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
        EXPECT_NE(GetDlgItem(panel, IDC_PTZ_SPEED), HWND_INVALID);
        EXPECT_EQ(SendMessage(GetDlgItem(panel, IDC_PTZ_SPEED), CB_GETSPINVALUE, 0, 0), 3);
        ClosePanel();
    }
}

TEST_F(PtzControlTest, ClosingLeavesNoPixelOfThePanel) {
    // Pending painting is finished first, so the pixels read next are the settled background.
    Pump();
    // The right and bottom edges, 490 and 766, lie outside the panel, so 489, 765 is its last
    // pixel and catches a clean-up that falls one short.
    const uint32_t corner = Pixel(489, 765);
    const uint32_t inside = Pixel(100, 700);
    const HWND panel = OpenPanel(5);
    ASSERT_NE(panel, HWND_INVALID);
    EXPECT_NE(Pixel(100, 700), inside) << "the panel is drawn";
    ClosePanel();
    Pump();
    EXPECT_EQ(Pixel(100, 700), inside);
    EXPECT_EQ(Pixel(489, 765), corner);
    // The panel's first row must look like the background just above it.
    EXPECT_EQ(Pixel(0, 576), Pixel(0, 560));
}

TEST_F(PtzControlTest, AUserWithoutThePtzRightGetsNoPanel) {
    // Static so that the override's lambda, which cannot capture, can hand out the table.
    static UserConfig users;
    users = UserConfig{};
    std::strcpy(users.rows[0].name, "admin");
    std::strcpy(users.rows[1].name, "guest");
    // Guest gets the local record right and nothing else, so the PTZ right is missing.
    users.rows[1].rights = USER_RIGHT_LOCAL_RECORD;
    EngineOverride table(&EngineOps::GetUserConfig, +[](UserConfig* out) {
        *out = users;
        return 0;
    });
    SetCurUserLogin(1, 5);
    // The refusal opens a message box inside the create call, so its answer has to be ready
    // beforehand.
    AnswerNextBox(IDOK);
    SetCurPtzChannel(5);
    EXPECT_EQ(CreatePtzControlWindow(Host()), HWND_INVALID);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

TEST(PtzLayoutLookups, EveryKeyThePtzScreensLookUpIsThere) {
    // Gathers the section and key pairs of the PTZ screens and checks them in one go; a screen
    // that starts to look up a new key needs it added here.
    std::vector<LayoutLookup> lookups;
    for (const char* key : {"preset", "cruise", "track", "exit", "ptzup", "ptzdown", "ptzleft", "ptzright",
                            "ptzleftup", "ptzrightup", "ptzleftdown", "ptzrightdown", "ptzzoomin", "ptzzoomout",
                            "ptzafocusinc", "ptzafocusdec", "ptzcfocusinc", "ptzcfocusdec", "ptzirisinc",
                            "ptzirisdec", "ptzauto", "ptzlight", "ptzwiper", "focus_static", "focalize_static",
                            "aperture_static", "ptzspeed_static", "ptzspeed", "ptzerror"})
        lookups.push_back({"ptzcontrol", key});
    for (const char* key : {"preset_static", "cruise_static", "track_static", "presetclear", "cancel_ok", "control",
                            "presetupdate", "clearall", "sequence", "presetname", "enabled", "keypointno",
                            "cruisetime", "cruisespeed", "cruiseroad", "startcruise", "stopcruise", "set", "add",
                            "stopcruisehint", "clearhint2", "keypointfirst", "selectkeypoint", "keypointfinish",
                            "setkeypoint", "ok", "cancel", "keypthint", "recordtrack", "stoprecord", "starttrack",
                            "stoptrack", "patternname", "status", "patternrun", "patternstop", "yeshint", "nohint"})
        lookups.push_back({"ptzmenu", key});
    for (const char* key : {"channel", "speed", "data", "stop", "check", "control", "type", "address", "ptzcopy",
                            "copy", "default", "hint", "noset", "odd", "even", "softcontrol", "hardcontrol",
                            "channo_static", "ipcamera", "chooseptzchan"})
        lookups.push_back({"ptzset", key});
    for (const char* key : {"yes", "no", "ok", "cancel", "apply"}) lookups.push_back({"commons", key});
    // These entries belong to other screens' sections, so renaming them there affects the PTZ
    // screens too.
    lookups.push_back({"pictureset", "samechan"});
    lookups.push_back({"alarmset", "itemselect"});
    lookups.push_back({"netset", "hint"});
    lookups.push_back({"manualrecord", "all_static"});
    ExpectLayoutLookups(lookups);
}

}  // namespace

// An output switch that lands while the panel is being made (here: as the
// panel stops the live video) leaves the panel the pictures of the output
// it was made on, each picture button sized by the picture it draws.
TEST_F(PtzControlTest, APanelMadeAcrossAnOutputSwitchDrawsItsOwnOutputsPictures) {
    // StopPreview is called while the panel is being built, so the override changes the current
    // output halfway through.
    EngineOverride<decltype(EngineOps::StopPreview)> switched(&EngineOps::StopPreview, +[](int) {
        SetCurDispDev(DISP_DEV_CVBS);
        return 0;
    });
    UseOutput(DISP_DEV_VGA);
    const HWND panel = OpenPanel(5);
    // Back to VGA, so that the pictures looked up below are those of the output the panel was made
    // on.
    SetCurDispDev(DISP_DEV_VGA);
    ASSERT_NE(panel, HWND_INVALID);
    for (auto [id, normal, pressed] : {std::tuple{IDC_PTZ_UP, "ptzup_bmp", "ptzupsel_bmp"},
                                       std::tuple{IDC_PTZ_ZOOMIN, "ptzin_bmp", "ptzinsel_bmp"}}) {
        SCOPED_TRACE(normal);
        Bitmap want{}, wantPressed{};
        ASSERT_EQ(GetBmpInfo("ptzcontrol", normal, &want), 1);
        ASSERT_EQ(GetBmpInfo("ptzcontrol", pressed, &wantPressed), 1);
        const HWND button = GetDlgItem(panel, id);
        ASSERT_NE(button, nullptr);
        // A picture button keeps its normal picture in the first additional data and its pressed
        // one in the third, so a switch between the two lookups would show up as a mixed pair.
        const auto* shown = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(button));
        const auto* shownPressed = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData3(button));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shownPressed, nullptr);
        EXPECT_EQ(shown->bits, want.bits);
        EXPECT_EQ(shown->w, want.w);
        EXPECT_EQ(shownPressed->bits, wantPressed.bits);
        Rect rc{};
        GetWindowRect(button, &rc);
        // The width is checked apart from the picture, since a button could draw the right one and
        // still be sized by the other output's.
        EXPECT_EQ(rc.right - rc.left, static_cast<int>(want.w));
    }
}
