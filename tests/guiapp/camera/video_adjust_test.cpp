// The image adjust panel: each slider's record byte and the bytes sent to
// the live video in the engine's order, the defaults, what OK and exit
// leave in the record and on the video, the close during the idle return,
// and the panel opened without a handed-over record.
#include <functional>

#include "app_messages.h"
#include "gui_services.h"
#include "picture_fixture.h"
#include "video_adjust_panel.h"

namespace {

// Moves the sliders of the image adjust panel and follows the same four values to two places: the
// bytes of the handed-over record and the effects sent to the engine. SetUp gives target_ and the
// engine's record for channel 2 equal values, so a later difference comes from the panel. OnPanel
// runs one opening and leaves closing to the steps, after which the tests see what OK or exit
// kept. The tests at the end need no such record and cover the level conversion and the simulated
// engine's own values.
class VideoAdjustTest : public PictureScreenTest {
protected:
    void SetUp() override {
        PictureScreenTest::SetUp();
        // These are the levels for slider positions 0, 1, 2 and 3. Being distinct, they reveal two
        // sliders or bytes that were swapped.
        SetImage(&target_, 0, 25, 50, 75);  // brightness, contrast, hue, saturation
        SetImage(&g_picture.records[2], 0, 25, 50, 75);
        SetAreaSetupChannel(2);
        SetPicEditTarget(2, &target_);
    }
    void TearDown() override {
        // The target lives in this fixture, so the panel's pointer to it is cleared before it is
        // destroyed.
        SetPicEditTarget(0, nullptr);
        PictureScreenTest::TearDown();
    }
    static void SetImage(PictureConfig* r, int b, int c, int h, int s) {
        // The bytes are reached by offset and not by field name, so the tests also hold the record
        // to this layout, with hue before saturation.
        uint8_t* p = reinterpret_cast<uint8_t*>(r) + 40;
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(c);
        p[2] = static_cast<uint8_t>(h);
        p[3] = static_cast<uint8_t>(s);
    }
    static std::vector<int> Image(const PictureConfig& r) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r) + 40;
        return {p[0], p[1], p[2], p[3]};
    }
    // Lists the effect in the engine's order, with saturation before hue, so the last two values
    // are swapped compared with Image. A missing effect makes at() throw and fails the test.
    static std::vector<int> Sent(size_t i) {
        const VideoEffect& v = g_picture.effects.at(i);
        return {v.brightness, v.contrast, v.saturation, v.hue};
    }
    // The user drags a slider to position p.
    void Move(HWND panel, int id, int p) {
        SendDlgItemMessage(panel, id, TBM_SETPOS, static_cast<WPARAM>(p), 0);
        // The panel handles the slider's notification here, so the record and the log are up to
        // date when Move returns.
        Pump();
    }
    void OnPanel(const std::function<void(HWND panel)>& steps) {
        RunModal([&] { return OpenVideoAdjustDialog(Host()); }, [&](HWND panel) {
            // Messages from the opening are worked off first, so effects seen later can be put
            // down to the steps.
            Pump();
            steps(panel);
        });
    }
    static int Pos(HWND panel, int id) { return static_cast<int>(SendDlgItemMessage(panel, id, TBM_GETPOS, 0, 0)); }
    PictureConfig target_{};
};

TEST_F(VideoAdjustTest, EachSliderSetsItsRecordByteAndSendsTheEngineOrder) {
    struct Case {
        int slider;
        int shownAt;       // its position at opening
        int recordByte;    // 0..3 from offset 40
        int engineByte;    // 0..3 of EngineSetVideoEffect
    };
    // Saturation is record byte 3 but engine byte 2, and hue the other way round; brightness and
    // contrast keep their places.
    const Case cases[] = {
        {IDC_ADJUST_BRIGHTNESS, 0, 0, 0},
        {IDC_ADJUST_CONTRAST, 1, 1, 1},
        {IDC_ADJUST_SATURATION, 3, 3, 2},
        {IDC_ADJUST_HUE, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        SetImage(&target_, 0, 25, 50, 75);
        // The logs are emptied for each slider, so entry 0 is the effect of the move under test.
        g_picture.effects.clear();
        g_picture.effectChannels.clear();
        OnPanel([&](HWND panel) {
            EXPECT_EQ(Pos(panel, c.slider), c.shownAt);
            EXPECT_TRUE(g_picture.effects.empty()) << "opening moves nothing";
            Move(panel, c.slider, 7);
            std::vector<int> image = {0, 25, 50, 75};
            // Position 7 stands for the level 192. The other three bytes must stay as they were.
            image[c.recordByte] = 192;
            EXPECT_EQ(Image(target_), image);
            // This is the untouched image in engine order. The whole image is sent for a move, not
            // just the changed value.
            std::vector<int> sent = {0, 25, 75, 50};
            sent[c.engineByte] = 192;
            ASSERT_EQ(g_picture.effects.size(), 1u);
            EXPECT_EQ(Sent(0), sent);
            EXPECT_EQ(g_picture.effectChannels[0], 2);
            SendMessage(panel, MSG_COMMAND, 4101, 0);
        });
    }
}

TEST_F(VideoAdjustTest, DefaultTakesTheEnginesValuesAndIsDisabledUntilTheNextMove) {
    SetImage(&g_picture.defaults, 128, 128, 100, 160);
    OnPanel([&](HWND panel) {
        SendMessage(panel, MSG_COMMAND, IDC_ADJUST_DEFAULT, 0);
        // Default also moves the sliders, and their notifications are handled here, before the
        // effects are counted.
        Pump();
        EXPECT_EQ(Image(target_), (std::vector<int>{128, 128, 100, 160}));
        // The defaults land on exact levels: 128 is position 5, 160 is 6 and 100 is 4.
        EXPECT_EQ(Pos(panel, IDC_ADJUST_BRIGHTNESS), 5);
        EXPECT_EQ(Pos(panel, IDC_ADJUST_SATURATION), 6);
        EXPECT_EQ(Pos(panel, IDC_ADJUST_HUE), 4);
        ASSERT_EQ(g_picture.effects.size(), 1u) << "the sliders' own moves send nothing more";
        EXPECT_EQ(Sent(0), (std::vector<int>{128, 128, 160, 100}));
        EXPECT_FALSE(Enabled(panel, IDC_ADJUST_DEFAULT));
        Move(panel, IDC_ADJUST_CONTRAST, 2);
        EXPECT_TRUE(Enabled(panel, IDC_ADJUST_DEFAULT));
        SendMessage(panel, MSG_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(VideoAdjustTest, OkKeepsTheChoiceInTheRecordAndExitDropsIt) {
    struct Case {
        int button;
        std::vector<int> kept;
    };
    // Position 8 is the level 224, which OK leaves in the contrast byte and exit replaces with the
    // earlier 25.
    for (const Case& c : {Case{4101, {0, 224, 50, 75}}, Case{IDCANCEL, {0, 25, 50, 75}}}) {
        SCOPED_TRACE(c.button);
        SetImage(&target_, 0, 25, 50, 75);
        SetAreaSetupSaved(4, 3);
        SetScreenMode(SCREEN_MODE_IMAGE_ADJUST);
        g_picture.effects.clear();
        EngineCallLog log;
        OnPanel([&](HWND panel) {
            Move(panel, IDC_ADJUST_CONTRAST, 8);
            SendMessage(panel, MSG_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        EXPECT_EQ(Image(target_), c.kept);
        // After OK, too, the video returns to the engine's stored 25, because the chosen 224
        // exists only in the handed-over record.
        EXPECT_EQ(Sent(g_picture.effects.size() - 1), (std::vector<int>{0, 25, 75, 50})) << "the video shows the stored values";
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        std::vector<std::string> order;
        // Other engine calls are filtered out, so the order of just these two kinds can be
        // compared.
        for (const EngineCallRecord& r : log.Take())
            if (r.op == "EngineStartPreview" || r.op == "EngineSetVideoEffect") order.push_back(r.op);
        // The three are at least the effect of the move, the restarted preview and the closing
        // effect. The effect has to come after the preview's start.
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[order.size() - 2], "EngineStartPreview");
        EXPECT_EQ(order.back(), "EngineSetVideoEffect");
        EXPECT_TRUE(g_picture.writes.empty()) << "the panel stores nothing itself";
    }
}

// A window procedure is a plain function without access to the fixture, so the count is kept
// outside it.
int g_closes = 0;
// Counts a close request and swallows it, so the window survives for the visibility check and is
// destroyed by the test itself.
LRESULT CountCloses(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CLOSE) {
        ++g_closes;
        return 0;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

TEST_F(VideoAdjustTest, ClosingDuringTheIdleReturnClosesTheScreensInsteadOfShowingThem) {
    for (int mode : {SCREEN_MODE_IDLE_RETURN, SCREEN_MODE_IMAGE_ADJUST}) {
        SCOPED_TRACE(mode);
        g_closes = 0;
        HWND sheet = OpenWindow({0, 0, 50, 50}, CountCloses, "sheet");
        HWND menu = OpenWindow({0, 0, 50, 50}, CountCloses, "menu");
        // The sheet starts hidden, so finding it visible later shows that closing the panel
        // brought it back.
        ShowWindow(sheet, SW_HIDE);
        SetPictureSetWindow(sheet);
        SetMainMenuWindow(menu);
        SetScreenMode(mode);
        OnPanel([&](HWND panel) { SendMessage(panel, MSG_CLOSE, 0, 0); });
        // In the idle return the sheet and the menu receive one close each. In the plain adjust
        // mode neither does, and the sheet is shown again.
        EXPECT_EQ(g_closes, mode == SCREEN_MODE_IDLE_RETURN ? 2 : 0);
        EXPECT_EQ(IsWindowVisible(sheet) != 0, mode != SCREEN_MODE_IDLE_RETURN);
        // The shared handles are cleared before the windows are destroyed, so they do not outlive
        // them.
        SetPictureSetWindow(HWND_INVALID);
        SetMainMenuWindow(HWND_INVALID);
        DestroyMainWindow(sheet);
        DestroyMainWindow(menu);
    }
}

TEST_F(VideoAdjustTest, WithoutAHandedOverRecordItMovesTheVideoAndKeepsNothing) {
    SetPicEditTarget(0, nullptr);
    // With no target and channel 0 the panel falls back to channel 1, as the channel of the sent
    // effect shows below.
    SetAreaSetupChannel(0);
    SetImage(&g_picture.records[1], 100, 100, 100, 100);
    OnPanel([&](HWND panel) {
        EXPECT_EQ(Pos(panel, IDC_ADJUST_BRIGHTNESS), 4);
        Move(panel, IDC_ADJUST_BRIGHTNESS, 9);
        ASSERT_EQ(g_picture.effects.size(), 1u);
        EXPECT_EQ(Sent(0), (std::vector<int>{255, 100, 100, 100}));
        EXPECT_EQ(g_picture.effectChannels[0], 1);
        SendMessage(panel, MSG_COMMAND, 4101, 0);
    });
    // Even OK puts the video back to the stored 100s, since there was no record to keep the 255
    // in.
    EXPECT_EQ(Sent(g_picture.effects.size() - 1), (std::vector<int>{100, 100, 100, 100}));
    EXPECT_EQ(GetPicEditTarget(nullptr), nullptr);
    EXPECT_TRUE(g_picture.writes.empty());
}

TEST(VideoAdjustLevels, AByteShowsAtItsLevelOrNowhere) {
    // A value between two levels, such as 127 or 1, gives -1 and is not rounded to the nearest
    // position.
    const std::pair<int, int> cases[] = {{0, 0}, {25, 1}, {128, 5}, {255, 9}, {127, -1}, {1, -1}};
    for (const auto& [value, position] : cases) EXPECT_EQ(VideoAdjustPosition(value), position) << value;
}

// Over the simulated engine's own record, which holds no picture values:
// the sliders stand where the picture runs, at the middle level, and
// Default leaves them there.
class VideoAdjustOpenTest : public ScreenTest {};

TEST_F(VideoAdjustOpenTest, TheSlidersShowThePictureTheChannelRunsWith) {
    SetScreenMode(SCREEN_MODE_LIVE);
    RunModal([&] { return OpenVideoAdjustDialog(Host()); }, [&](HWND panel) {
        const int middle = VideoAdjustPosition(128);
        // A missing level would give -1, so this makes sure the comparisons below are made against
        // a real position.
        ASSERT_GT(middle, 0);
        for (int id : {IDC_ADJUST_BRIGHTNESS, IDC_ADJUST_CONTRAST, IDC_ADJUST_SATURATION, IDC_ADJUST_HUE}) {
            EXPECT_EQ(SendDlgItemMessage(panel, id, TBM_GETPOS, 0, 0), middle) << id;
            // Default disables itself after use and no slider is moved here, so it is enabled by
            // message before each click.
            SendDlgItemMessage(panel, IDC_ADJUST_DEFAULT, MSG_ENABLE, 1, 0);
            ClickControl(panel, IDC_ADJUST_DEFAULT);
            EXPECT_EQ(SendDlgItemMessage(panel, id, TBM_GETPOS, 0, 0), middle) << id << " after Default";
        }
        SendMessage(panel, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
