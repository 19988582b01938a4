// The output switch over every kind of screen, as a user meets it in the
// program (AppMain, keys and clicks entering at the host window). The
// interface moves to the other output only from the live view, or from
// playback started there, which goes on on its output and is there again
// when the interface comes back. Over any other screen F9 answers "Close
// the open screens first" in a box over it and changes nothing: the screen
// is the same afterwards, on the frame too, and it still answers; once the
// screens are closed the live view takes clicks again. In PTZ control F9
// is the iris key and switches nothing. However often F9 is pressed, slowly
// or all at once, one box answers it: a box already up (the question, the
// refusal, a screen's own box) gives way to the answer, which is never
// stacked on it, so one Enter or Esc gives the screen back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "camera_source_dialog.h"
#include "channel_grid.h"
#include "config.h"
#include "disk_manager.h"
#include "format_dialog.h"
#include "log_search_dialog.h"
#include "main_menu.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "program_fixture.h"
#include "program_screens.h"
#include "ptz_control.h"
#include "record_search_dialog.h"
#include "shared_screen_state.h"
#include "system_menu.h"
#include "video_adjust_panel.h"
#include "window/window_internal.h"

namespace {
namespace switch_table {

using namespace program_screens;

// The live view's menu, one of its items chosen with the keys: Down takes
// the first item and each further Down the next.
void ChooseLiveMenuItem(int downs) {
    PushHostClick(200, 150, SDL_BUTTON_RIGHT);
    if (!WaitFor([] { return IsMenuPopup() != 0; }, kLimit)) return;
    for (int i = 0; i < downs; ++i) PushHostKey(SDL_SCANCODE_DOWN);
    PushHostKey(SDL_SCANCODE_RETURN);
}

// Pixels of the window in rc (screen) that differ between two pictures.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, Rect rc) {
    if (a.size() != b.size() || a.empty()) return (rc.right - rc.left) * (rc.bottom - rc.top);
    int n = 0;
    for (int y = std::max(rc.top, 0); y < std::min(rc.bottom, kHostH); ++y)
        for (int x = std::max(rc.left, 0); x < std::min(rc.right, kHostW); ++x) n += At(a, x, y) != At(b, x, y);
    return n;
}

// What the window shows once the program has drawn everything it had to
// draw and the window has it.
std::vector<uint32_t> SettledPixels() {
    ProgramIdle();
    HostFlush();
    return WindowPixels();
}

bool IsPlaybackBar(HWND w) {
    return GetScreenMode() == SCREEN_MODE_PLAYBACK && w == GetPlaybackBarWindowEx(GetCurDispDev());
}

// ---- Every press answered ----

// The desktop takes keys one after another, so once a key pressed after
// the F9s reaches its key hook, each F9 before it has been dealt with there
// (a box closed, the key passed on to the screen); the screens' thread has
// answered them all once its queue is empty with a box up. Left Shift does
// nothing where it lands.
constexpr SDL_Scancode kMarkKey = SDL_SCANCODE_LSHIFT;
constexpr WPARAM kMarkScancode = 0x2A;
std::atomic<int> g_marksSeen{0};
std::atomic<MSGHOOK> g_keptKeyHook{nullptr};

int SeeMark(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN && wParam == kMarkScancode) ++g_marksSeen;
    const MSGHOOK kept = g_keptKeyHook.load();
    return kept ? kept(hookWindow, target, message, wParam, lParam) : 0;
}

// The mark seen while it lives; the desktop's own hook (the idle timeout's)
// still sees every key.
class MarkHook {
public:
    MarkHook() { g_keptKeyHook = RegisterKeyMsgHook(__gui_hwnd_desktop, SeeMark); }
    ~MarkHook() { RegisterKeyMsgHook(__gui_hwnd_desktop, g_keptKeyHook.load()); }
    MarkHook(const MarkHook&) = delete;
    MarkHook& operator=(const MarkHook&) = delete;
};

// F9 pressed that many times in a row, then the mark; true once every press
// is answered and a box saying text has the keys.
bool PressesAnswered(int presses, const std::string& text) {
    const int marks = g_marksSeen.load();
    for (int i = 0; i < presses; ++i) PushHostKey(SDL_SCANCODE_F9);
    PushHostKey(kMarkKey);
    return WaitFor(
        [&] {
            if (g_marksSeen.load() <= marks) return false;
            const HWND a = Active();
            return IsBox(a) && BoxText(a) == text && !HavePendingMessage(a);
        },
        kLimit);
}

bool IsOpenBox(HWND box) {
    const std::vector<HWND> open = OpenMessageBoxes();
    return std::find(open.begin(), open.end(), box) != open.end();
}

// One box says text, over host (nullptr: any window), once the presses are
// answered.
void ExpectOneBox(int presses, const std::string& text, HWND host) {
    SCOPED_TRACE(testing::Message() << presses << " presses");
    const int marks = g_marksSeen.load();
    ASSERT_TRUE(PressesAnswered(presses, text))
        << "no \"" << text << "\" has the keys: they are with \""
        << (IsSet(Active()) ? GetWindowCaption(Active()) : "nobody") << "\" (" << BoxText(Active()) << "), "
        << OpenMessageBoxes().size() << " boxes open, the key after the presses "
        << (g_marksSeen.load() > marks ? "seen" : "not seen") << " by the desktop";
    EXPECT_EQ(OpenMessageBoxes().size(), 1u) << "boxes stacked over each other";
    if (host) EXPECT_EQ(GetHosting(Active()), host) << "the answer is not over the screen";
}

// F9 three times, each once the last is answered (the box up each time);
// then, the box closed with Esc, ten times at once (the answer to the first
// is not up yet when the others come): each time one box says text.
void ExpectOneBoxAnswers(const std::string& text, HWND host) {
    const MarkHook mark;
    for (int round = 0; round < 3; ++round) {
        ExpectOneBox(1, text, host);
        if (testing::Test::HasFatalFailure()) return;
    }
    // Once the screen has the keys again: a key that comes while a modal
    // box is ending (its host not yet enabled) reaches no window.
    PushHostKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(WaitFor(
        [host] {
            const HWND a = Active();
            return OpenMessageBoxes().empty() && IsSet(a) && !IsBox(a) && IsWindowEnabled(a) && (!host || a == host);
        },
        kLimit))
        << "Esc did not give the screen the keys back: they are with \"" << BoxText(Active()) << "\"";
    ExpectOneBox(10, text, host);
}

// ---- Opening each kind of screen, as a user does ----
// Each returns the window that has the keys once the screen is up (nullptr
// when it did not come).

HWND CameraList() {
    return ClickTo(SettingsMenu(), IDC_SYS_PICTURE, [](HWND w) { return w == GetCamSourceWindow(); });
}

// The camera list's Picture with no camera chosen: "Please select an item",
// the screen's own box over it.
HWND SelectHint(HWND list) { return ClickTo(list, IDC_CAMSRC_EDIT, IsBox); }

// The picture settings of the first camera (its row clicked, then Picture).
HWND PictureSheet() {
    const HWND list = CameraList();
    if (!list || !Click(list, IDC_CAMSRC_LIST, 200, 36) || !SettleProgramInput()) return nullptr;
    return ClickTo(list, IDC_CAMSRC_EDIT, [](HWND w) { return w == GetPictureSetWindow(); });
}

// The camera name field clicked: the on-screen keyboard comes up for it.
HWND KeyboardOverPictureSheet() {
    const HWND sheet = PictureSheet();
    if (!sheet || !Click(sheet, IDC_OSD_NAME)) return nullptr;
    const bool up = WaitFor(
        [] {
            const HWND k = g_skbWindow.load();
            return IsSet(k) && (k->Style & STYLE_VISIBLE);
        },
        kLimit);
    return up ? sheet : nullptr;
}

HWND OsdPositionEditor() {
    return ClickTo(PictureSheet(), IDC_OSD_SET,
                   [](HWND w) { return w == GetPreviewWindow() && GetScreenMode() == SCREEN_MODE_OSD_EDIT; });
}

// The sheet's next page (the recorder's Next key), then its Image Setup.
HWND ImageAdjust() {
    const HWND sheet = PictureSheet();
    if (!sheet) return nullptr;
    PushHostKey(SDL_SCANCODE_F8);
    if (!WaitFor([sheet] { return FindShown(sheet, IDC_ADV_IMAGE_ADJUST) != nullptr; }, kLimit)) return nullptr;
    // The mode is set before the screens under it are hidden and the panel
    // opens: the panel itself, not a screen active on the way to it.
    return ClickTo(sheet, IDC_ADV_IMAGE_ADJUST, [](HWND w) {
        return GetScreenMode() == SCREEN_MODE_IMAGE_ADJUST && FindShown(w, IDC_ADJUST_BRIGHTNESS) != nullptr;
    });
}

HWND RecordSearch() {
    return ClickTo(MainMenu(), kMainSearch, [](HWND w) { return w == GetRecordSearchWindow(); });
}

// Channel 1 ticked and Play: playback of the found records, the search and
// the main menu kept open behind it.
HWND PlaybackFromRecordSearch() {
    const HWND search = RecordSearch();
    if (!search || !Click(search, ChanBoxId(1)) || !SettleProgramInput()) return nullptr;
    return ClickTo(search, IDC_RECORD_PLAY, IsPlaybackBar);
}

HWND EventSearch() {
    return ClickTo(MainMenu(), kMainEvents, [](HWND w) { return w == GetEventSearchWindow(); });
}

// An engine that holds three log entries of today.
struct ThreeEntries {
    static int Find(int, int, int, int, void* handle) {
        if (handle) static_cast<LogSearchResult*>(handle)->count = 3;
        return 0;
    }
    static void Result(LogSearchResult* r) {
        if (r) r->count = 3;
    }
    static void Read(LogEntry* entry, const LogSearchResult*, int index, int) {
        if (!entry) return;
        *entry = LogEntry{};
        entry->time = static_cast<int32_t>(time(nullptr)) - 60 * index;
        entry->major = 3;
        entry->minor = 80;
    }
};

// Maintenance, Log, Search: the result list over the search (the fixture
// puts the simulated engine back at the end).
HWND LogResults() {
    g_engineOps.FindRecordFiles = ThreeEntries::Find;
    g_engineOps.GetLogSearchResult = ThreeEntries::Result;
    g_engineOps.SearchLog = ThreeEntries::Read;
    const HWND maintenance =
        ClickTo(MainMenu(), kMainMaintenance, [](HWND w) { return w == GetMaintainMenuWindow(); });
    const HWND search = ClickTo(maintenance, kMaintenanceLog, [](HWND w) { return w == GetLogSearchWindow(); });
    return ClickTo(search, IDC_LOG_SEARCH,
                   [](HWND w) { return w != GetLogSearchWindow() && !IsBox(w) && w != GetPreviewWindow(); });
}

// A format that runs until the test lets it end: the disks' engine holds
// it (the simulated one is done at once).
std::atomic<bool> g_formatHeld{false};

int HeldFormat(int, int, int, int) {
    while (g_formatHeld.load()) std::this_thread::sleep_for(milliseconds(5));
    return 0;
}

int HalfFormatted(int, int) { return 50; }

void LetFormatEnd() { g_formatHeld = false; }

// Disks: the first disk ticked, Format, OK: the format runs, the dialog
// shows its progress (and the switch is forbidden until it ends).
HWND FormatRunning() {
    g_formatHeld = true;
    g_engineOps.FormatHdd = HeldFormat;
    g_engineOps.GetHddFormatProgress = HalfFormatted;
    const HWND disks = ClickTo(MainMenu(), IDC_MAIN_DISK, [](HWND w) { return FindShown(w, IDC_DISK_FORMAT) != nullptr; });
    if (!disks || !Click(disks, IDC_DISK_LIST, 10, 36)) return nullptr;
    if (!WaitFor([] { return GetSelectedDiskMask() != 0; }, kLimit)) return nullptr;
    const HWND format = ClickTo(disks, IDC_DISK_FORMAT, [](HWND w) { return IsSet(GetDlgItem(w, IDC_FORMAT_PROGRESS)); });
    constexpr int kFormatOk = 4101;
    if (!format || !Click(format, kFormatOk)) return nullptr;
    // Running, and its bar at what the engine reports (the dialog asks
    // every second).
    const bool running = WaitFor(
        [] { return GetFormatState() == FORMAT_STATE_RUNNING && GetFormatProgress() == HalfFormatted(0, 0); }, kLimit);
    return running ? format : nullptr;
}

// The format let end: the dialog says so and closes with Esc.
void FinishFormat() {
    LetFormatEnd();
    WaitFor([] { return GetFormatState() == FORMAT_STATE_DONE; }, kLimit);
}

HWND PtzPanel() {
    PushHostKey(SDL_SCANCODE_F4);
    return WaitActive([](HWND w) { return GetScreenMode() == SCREEN_MODE_PTZ && w == GetPtzCtrlWindow(); });
}

HWND PtzMenu() {
    return ClickTo(PtzPanel(), IDC_PTZ_PRESET, [](HWND w) { return w == GetPtzMenuWindow(); });
}

HWND Zoom() {
    ChooseLiveMenuItem(6);  // Zoom In
    return WaitActive([](HWND w) { return w == GetPreviewWindow() && GetScreenMode() == SCREEN_MODE_ZOOM; });
}

// Start Sequence without a dwell time: a hint straight over the live view.
HWND HintOverLiveView() {
    ChooseLiveMenuItem(8);
    return WaitActive(IsBox);
}

HWND PlaybackFromLiveView() {
    ChooseLiveMenuItem(4);  // Playback
    return WaitActive(IsPlaybackBar);
}

bool AnswerYes();

// The interface moved to the second output first, playback there.
HWND PlaybackOnTheSecondOutput() {
    PushHostKey(SDL_SCANCODE_F9);
    if (!AnswerYes() || GetCurDispDev() != GetCvbsDispDev()) return nullptr;
    if (!WaitFor([] { return Active() == GetPreviewWindow(); }, kLimit)) return nullptr;
    return PlaybackFromLiveView();
}

// ---- The table ----

enum class Answer {
    Refused,   // "Close the open screens first" over the screen; nothing moves
    PtzKey,    // F9 is a PTZ key there: no box, nothing moves
    Question,  // the switch is asked, and the interface moves on Yes
};

struct Row {
    const char* name;
    HWND (*open)();
    Answer answer;
    // A box the screen raises itself over what open() gave, before F9.
    HWND (*ownBox)(HWND screen) = nullptr;
    // What lets the screen close afterwards (a busy screen's work ended).
    void (*finish)() = nullptr;
};

const Row kRows[] = {
    {"MainMenu", MainMenu, Answer::Refused},
    {"SettingsMenu", SettingsMenu, Answer::Refused},
    {"SettingsList", CameraList, Answer::Refused},
    {"HintOverAScreen", CameraList, Answer::Refused, SelectHint},
    {"SettingsSheet", PictureSheet, Answer::Refused},
    {"OnScreenKeyboard", KeyboardOverPictureSheet, Answer::Refused},
    {"OsdPositionEditor", OsdPositionEditor, Answer::Refused},
    {"ImageAdjust", ImageAdjust, Answer::Refused},
    {"RecordSearch", RecordSearch, Answer::Refused},
    {"PlaybackFromRecordSearch", PlaybackFromRecordSearch, Answer::Refused},
    {"EventSearch", EventSearch, Answer::Refused},
    {"LogResultList", LogResults, Answer::Refused},
    {"Zoom", Zoom, Answer::Refused},
    {"FormatRunning", FormatRunning, Answer::Refused, nullptr, FinishFormat},
    {"PtzPanel", PtzPanel, Answer::PtzKey},
    {"PtzMenu", PtzMenu, Answer::PtzKey},
    {"HintOverLiveView", HintOverLiveView, Answer::Question},
    {"PlaybackFromLiveView", PlaybackFromLiveView, Answer::Question},
    {"PlaybackOnTheSecondOutput", PlaybackOnTheSecondOutput, Answer::Question},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The switch question, by whichever window asked it, answered Yes with
// Enter on its focused Yes; true once the other output is current.
bool AnswerYes() {
    const int before = GetCurDispDev();
    const std::string question = Caption("preview", "output_switch");
    if (!WaitFor([&] { return IsBox(Active()) && BoxText(Active()) == question; }, kLimit)) return false;
    PushHostKey(SDL_SCANCODE_RETURN);
    return WaitFor([before] { return GetCurDispDev() != before; }, kLimit);
}

class OutputSwitchOverScreen : public LiveViewProgramTest, public ::testing::WithParamInterface<Row> {
protected:
    // A held format would keep the program from ending.
    void TearDown() override {
        LetFormatEnd();
        LiveViewProgramTest::TearDown();
    }

    // F9 over the screen (its own box up first, when the row has one): one
    // refusal over it however often F9 is pressed, drawn, the screen's box
    // gone; OK gives the screen back as it was, on the same output, still
    // holding the keys.
    static void ExpectRefused(HWND screen, HWND (*ownBox)(HWND)) {
        const int output = GetCurDispDev();
        const std::vector<uint32_t> before = SettledPixels();
        const std::string refusal = Caption("preview", "output_close_first");
        ASSERT_FALSE(refusal.empty());
        HWND own = nullptr;
        if (ownBox) {
            own = ownBox(screen);
            ASSERT_TRUE(IsBox(own)) << "the screen's own box did not open";
        }
        ExpectOneBoxAnswers(refusal, screen);
        if (HasFatalFailure()) return;
        const HWND box = Active();
        if (own) EXPECT_FALSE(IsOpenBox(own)) << "the screen's own box stayed under the refusal";
        Rect rc{};
        GetWindowRect(box, &rc);
        const int area = (rc.right - rc.left) * (rc.bottom - rc.top);
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<uint32_t> now = WindowPixels();
                return now == ShownFrameToRgb() && Differing(now, before, rc) > area / 50;
            },
            kLimit))
            << "the box is not on the window";
        EXPECT_TRUE(IsSet(screen)) << "the screen closed under the refusal";
        PushHostKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(WaitFor([screen] { return Active() == screen; }, kLimit))
            << "one Enter did not give the screen the keys back: they are with \"" << BoxText(Active()) << "\"";
        EXPECT_TRUE(OpenMessageBoxes().empty()) << "a box is left open";
        EXPECT_TRUE(SettleProgramInput());  // a switch asked for is carried out by now
        EXPECT_EQ(GetCurDispDev(), output);
        EXPECT_TRUE(WaitFor([&] { return Differing(WindowPixels(), before, rc) < area / 100; }, kLimit))
            << "what the box covered is not back: " << Differing(WindowPixels(), before, rc) << " of " << area
            << " pixels differ";
    }

    static void ExpectPtzKey(HWND screen) {
        const int output = GetCurDispDev();
        PushHostKey(SDL_SCANCODE_F9);
        EXPECT_TRUE(SettleProgramInput());
        EXPECT_FALSE(IsBox(Active())) << BoxText(Active());
        EXPECT_EQ(GetCurDispDev(), output);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
        EXPECT_TRUE(IsSet(screen));
    }

    // The switch asked and answered Yes: the second output shows the live
    // view, which takes a right click; back by the key, what was left on the
    // main output is there again.
    void ExpectSwitchAndBack(HWND screen) {
        const int mode = GetScreenMode();
        const int home = GetCurDispDev();
        ExpectOneBoxAnswers(Caption("preview", "output_switch"), nullptr);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(AnswerYes()) << "no switch";
        ASSERT_NE(GetCurDispDev(), home);
        EXPECT_FALSE(IsSet(screen) && IsBox(screen)) << "the hint gave way to the question";
        ExpectWindowShowsCurrentOutput("on the other output");
        PushHostClick(200, 150, SDL_BUTTON_RIGHT);
        EXPECT_TRUE(WaitFor([] { return IsMenuPopup() != 0; }, kLimit)) << "the second output's live view is deaf";
        PushHostKey(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(WaitFor([] { return IsMenuPopup() == 0; }, kLimit));
        PushHostKey(SDL_SCANCODE_F9);
        ASSERT_TRUE(AnswerYes()) << "no switch back";
        ASSERT_EQ(GetCurDispDev(), home);
        EXPECT_EQ(GetScreenMode(), mode);
        if (mode != SCREEN_MODE_PLAYBACK) return;
        // Playback went on on its output: its bar is there and drawn (on the
        // second output at the window's top left, the picture's middle in
        // the middle of that output).
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        ASSERT_TRUE(IsSet(bar) && (bar->Style & STYLE_VISIBLE));
        const bool second = home == GetCvbsDispDev();
        const int dx = second ? (kHostW - 704) / 2 : 0, dy = second ? (kHostH - 576) / 2 : 0;
        Rect rc{};
        GetWindowRect(bar, &rc);
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<uint32_t> now = WindowPixels();
                if (now.empty() || now != ShownFrameToRgb()) return false;
                int covered = 0, all = 0;
                for (int y = rc.top; y < rc.bottom; y += 2)
                    for (int x = rc.left; x < rc.right; x += 2, ++all)
                        covered += At(now, x, y) != PicturePixel(x + dx, y + dy);
                return covered > all * 9 / 10;
            },
            kLimit))
            << "the playback bar is not on the window again";
    }

    // Esc until the live view has the keys with nothing over it (on the
    // second output its menu's "Main Output" then leads back); there it
    // takes a right click and F1.
    static void ExpectLiveViewAnswersOnceClosed() {
        const auto bare = [] {
            return Active() == GetPreviewWindow() && GetScreenMode() == SCREEN_MODE_LIVE && !IsModalDialogOpen();
        };
        for (int i = 0; i < 12 && !bare(); ++i) {
            PushHostKey(SDL_SCANCODE_ESCAPE);
            SettleProgramInput();
        }
        ASSERT_TRUE(bare()) << "Esc did not lead back to the live view: the keys are with \""
                            << (IsSet(Active()) ? GetWindowCaption(Active()) : "nobody") << "\", mode "
                            << GetScreenMode() << ", a modal screen " << (IsModalDialogOpen() ? "open" : "closed");
        if (GetCurDispDev() != GetMainDispDev()) ASSERT_TRUE(SwitchByMenu()) << "\"Main Output\" did not lead back";
        ASSERT_TRUE(WaitFor([] { return Active() == GetPreviewWindow(); }, kLimit));
        PushHostClick(200, 150, SDL_BUTTON_RIGHT);
        EXPECT_TRUE(WaitFor([] { return IsMenuPopup() != 0; }, kLimit)) << "the live view takes no right click";
        PushHostKey(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(WaitFor([] { return IsMenuPopup() == 0; }, kLimit));
        EXPECT_NE(MainMenu(), nullptr) << "F1 opens no main menu";
        PushHostKey(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(WaitFor([] { return Active() == GetPreviewWindow(); }, kLimit));
    }

};

}  // namespace switch_table

using switch_table::OutputSwitchOverScreen;
using switch_table::Answer;
using switch_table::Row;

TEST_P(OutputSwitchOverScreen, MovesOnlyFromTheLiveViewOrItsPlaybackAndRefusesOverAnyOtherScreen) {
    const Row& row = GetParam();
    const HWND screen = row.open();
    ASSERT_NE(screen, nullptr) << "the screen did not open";
    switch (row.answer) {
    case Answer::Refused: ExpectRefused(screen, row.ownBox); break;
    case Answer::PtzKey: ExpectPtzKey(screen); break;
    case Answer::Question: ExpectSwitchAndBack(screen); break;
    }
    if (HasFatalFailure()) return;
    if (row.finish) row.finish();
    ExpectLiveViewAnswersOnceClosed();
}

INSTANTIATE_TEST_SUITE_P(Screens, OutputSwitchOverScreen, ::testing::ValuesIn(switch_table::kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The live view's "Other Output" asks as F9 does, and F9 pressed over its
// question (once the last press is answered, or ten times at once) asks
// once more in its place: one question, and Yes switches.
class OutputSwitchByMenu : public LiveViewProgramTest {};

TEST_F(OutputSwitchByMenu, OtherOutputsQuestionGivesWayToF9WithoutAnotherBox) {
    using namespace switch_table;
    const std::string question = Caption("preview", "output_switch");
    const int home = GetCurDispDev();
    PushHostClick(200, 150, SDL_BUTTON_RIGHT);
    ASSERT_TRUE(WaitFor([] { return IsMenuPopup() != 0; }, kLimit));
    PushHostKey(SDL_SCANCODE_DOWN);
    PushHostKey(SDL_SCANCODE_UP);
    PushHostKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(WaitFor([&] { return IsBox(Active()) && BoxText(Active()) == question; }, kLimit))
        << "\"Other Output\" asked nothing";
    ExpectOneBoxAnswers(question, GetPreviewWindow());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(AnswerYes());
    EXPECT_NE(GetCurDispDev(), home);
    EXPECT_TRUE(OpenMessageBoxes().empty());
    ExpectWindowShowsCurrentOutput("on the other output");
}

}  // namespace
