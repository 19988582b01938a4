// The second output speaks the interface's language, as a user meets it in
// the program (AppMain, keys and clicks entering at the host window): the
// language chosen on the start's language page, the interface moved to the
// second output with F9, its live-view menu opened with a right click, PTZ
// control chosen in it with the keys, and the PTZ menu opened with a click
// on the panel's preset button. Every caption these draw on the second
// output is the one the main output has for the same control, in that
// language (the texts are taken where they are drawn into the frame).
// Playback from the live view after that change of language shows, on each
// output, the cameras it plays, in their language.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "capture.h"
#include "config.h"
#include "control.h"
#include "drawn_texts.h"
#include "engine_fixture.h"
#include "gui_app.h"
#include "gui_state.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "live_picture.h"
#include "playback_sight.h"
#include "program_fixture.h"
#include "program_run.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "resource_world.h"
#include "window.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::string MainCaption(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(section, key, &info) == 1 && info && info->caption ? info->caption : "(none)";
}

class SecondOutputLanguageTest : public ::testing::TestWithParam<TriedLanguage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world_.Entered());
        program_.emplace();
    }
    void TearDown() override { program_.reset(); }

    // The start's language page takes the language's entry, and Enter on its
    // focused OK; the wizard after it is left.
    void StartIn(int index) {
        program_->Start();
        HWND list = HWND_INVALID;
        ASSERT_TRUE(WaitFor(
            [&] {
                const HWND page = GetActiveWindow();
                list = page && page != HWND_INVALID ? GetDlgItem(page, IDC_LANG_LIST) : HWND_INVALID;
                return list && list != HWND_INVALID;
            },
            seconds(30)))
            << "no language page";
        SendMessage(list, CB_SETCURINDEX, index + 1, 0);
        PushHostKey(SDL_SCANCODE_RETURN);
        const int code = LangIndexToCode(index);
        ASSERT_TRUE(WaitFor([code] { return SystemInfo.language == code && GetLangSwitching() == 0; }));
        ASSERT_TRUE(LeaveStartScreens(ProgramLiveViewUp, seconds(60))) << "the live view did not come up";
    }

    // F9, and Enter on the question's focused Yes.
    static bool ToSecondOutput() {
        PushHostKey(SDL_SCANCODE_F9);
        if (!WaitFor([] { return GetActiveWindow() != GetPreviewWindow(); })) return false;
        PushHostKey(SDL_SCANCODE_RETURN);
        return WaitFor([] { return GetCurDispDev() == GetCvbsDispDev(); });
    }

    // Every caption of keys in section is drawn in window (NULL: a popup
    // menu, drawn on the screen) as the main output has it.
    void ExpectDrawn(HWND window, const char* section, std::initializer_list<const char*> keys) {
        SCOPED_TRACE(section);
        std::vector<std::string> seen;
        const auto missing = [&] {
            for (std::string& text : TextsOf(drawn_.Take(), window)) seen.push_back(std::move(text));
            std::string out;
            for (const char* key : keys)
                if (std::find(seen.begin(), seen.end(), MainCaption(section, key)) == seen.end())
                    out += std::string(key) + " " + QuotedText(MainCaption(section, key)) + "\n";
            return out;
        };
        if (WaitFor([&] { return missing().empty(); })) return;
        std::string shown;
        for (const std::string& text : seen) shown += QuotedText(text) + " ";
        ADD_FAILURE() << "not drawn on the second output:\n" << missing() << "drawn there: " << shown;
    }

    // What keeps the window from showing playback of these channels, tile
    // by tile, with the texts drawn since the keys: "" once it shows them.
    // Each tile bordered on the ground of recorded video where nothing
    // covers it, the camera's name and the word for playback drawn in it.
    static std::string PlayedWhyNot(const std::vector<int>& channels, const std::vector<DrawnText>& runs) {
        if (GetScreenMode() != SCREEN_MODE_PLAYBACK) return "not in playback";
        LivePictureTile tiles[LIVE_MAX_TILES];
        const int count = GetLivePictureTiles(tiles, LIVE_MAX_TILES);
        std::string shown;
        for (int t = 0; t < count; ++t) shown += std::to_string(tiles[t].channel) + " ";
        if (count != static_cast<int>(channels.size())) return "the tiles show channels " + shown;
        const std::vector<uint32_t> window = WindowPixels();
        if (window.empty() || window != ShownFrameToRgb()) return "the window is behind the frame";
        const std::string word = MainCaption("preview", "playback");
        for (int t = 0; t < count; ++t) {
            const Rect& rc = tiles[t].rc;
            const std::string where = " in tile " + std::to_string(t) + " of channels " + shown;
            if (tiles[t].channel != channels[t]) return "other channels:" + where;
            // Below the middle, where the pointer waiting there is not.
            const int y = rc.top + (rc.bottom - rc.top) * 3 / 4;
            if (PlaybackPictureInSight(rc.left + 4, y) &&
                (At(window, rc.left, y) != LIVE_TILE_BORDER_RGB || At(window, rc.left + 4, y) != PLAYBACK_TILE_GROUND_RGB))
                return "no border or no ground of playback" + where;
            char name[16];
            std::snprintf(name, sizeof name, "Camera %02d", channels[t]);
            for (const std::string& text : {std::string(name), word}) {
                const bool drawn = std::any_of(runs.begin(), runs.end(), [&](const DrawnText& r) {
                    return r.hwnd == GetPreviewWindow() && r.text == text && r.box.left >= rc.left &&
                           r.box.right <= rc.right && r.box.top >= rc.top && r.box.bottom <= rc.bottom;
                });
                if (!drawn) return QuotedText(text) + " not drawn" + where;
            }
        }
        return "";
    }
    // The window shows playback of these channels (waits for the paint).
    void ExpectPlayed(const std::vector<int>& channels, const char* where) {
        SCOPED_TRACE(where);
        std::vector<DrawnText> runs;
        std::string why;
        const bool shown = WaitFor([&] {
            for (DrawnText& run : drawn_.Take()) runs.push_back(std::move(run));
            why = PlayedWhyNot(channels, runs);
            return why.empty();
        });
        EXPECT_TRUE(shown) << why;
    }

    ResourceWorld world_;  // the program writes the language into its copy
    std::optional<ProgramSession> program_;
    DrawnTexts drawn_;
};

TEST_P(SecondOutputLanguageTest, ItsMenuAndPtzScreensSpeakTheLanguageChosen) {
    StartIn(GetParam().index);
    ASSERT_TRUE(ToSecondOutput()) << "F9 did not move the interface to the second output";

    drawn_.Take();
    PushHostClick(200, 150, SDL_BUTTON_RIGHT);
    ASSERT_TRUE(WaitFor([] { return IsMenuPopup() != 0; })) << "no live-view menu";
    ExpectDrawn(nullptr, "preview", {"single", "multi", "nextscreen", "playback", "ptzcontrol", "mainout"});

    // Down takes the first item, Up from there the last ("Main Output"),
    // Up again PTZ control.
    PushHostKey(SDL_SCANCODE_DOWN);
    PushHostKey(SDL_SCANCODE_UP);
    PushHostKey(SDL_SCANCODE_UP);
    PushHostKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(WaitFor([] { return GetPtzCtrlWindow() != HWND_INVALID; })) << "no PTZ panel";
    const HWND panel = GetPtzCtrlWindow();
    ExpectDrawn(panel, "ptzcontrol",
                {"preset", "cruise", "track", "exit", "focus_static", "focalize_static", "aperture_static",
                 "ptzspeed_static"});

    const HWND preset = GetDlgItem(panel, IDC_PTZ_PRESET);
    ASSERT_TRUE(preset && preset != HWND_INVALID);
    Rect rc{};
    GetWindowRect(preset, &rc);
    int x = (rc.right - rc.left) / 2, y = (rc.bottom - rc.top) / 2;
    WindowToScreen(preset, &x, &y);
    PushHostClick(x, y, SDL_BUTTON_LEFT);
    ASSERT_TRUE(WaitFor([] { return GetPtzMenuWindow() != HWND_INVALID; })) << "no PTZ menu";
    ExpectDrawn(GetPtzMenuWindow(), "ptzmenu", {"control", "presetupdate", "clearall", "presetclear", "cancel_ok"});

    // Esc closes the PTZ menu, Esc again leaves PTZ control.
    PushHostKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(WaitFor([] { return GetPtzMenuWindow() == HWND_INVALID; }));
    PushHostKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(WaitFor([] { return GetPtzCtrlWindow() == HWND_INVALID; }));
}

// F2 plays the page's first camera alone; the channel panel (keypad +) with
// Camera 03 ticked too and Enter plays the two side by side; keypad 0 3
// shows Camera 03 alone; Esc goes back to the live view. So on the main
// output and then, after F9, on the second output.
TEST_P(SecondOutputLanguageTest, PlaybackShowsTheCamerasItPlaysOnBothOutputs) {
    StartIn(GetParam().index);
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second output" : "main output");
        if (second) ASSERT_TRUE(ToSecondOutput()) << "F9 did not move the interface to the second output";
        drawn_.Take();
        PushHostKey(SDL_SCANCODE_F2);
        ExpectPlayed({1}, "F2");
        PushHostKey(SDL_SCANCODE_KP_PLUS);
        ASSERT_TRUE(WaitFor([] { return GetActiveWindow() == GetPbSelectWindow(); })) << "the panel has no keys";
        for (SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_PERIOD}) PushHostKey(key);
        ASSERT_TRUE(SettleProgramInput());
        drawn_.Take();
        PushHostKey(SDL_SCANCODE_RETURN);
        ExpectPlayed({1, 3}, "the panel: Camera 01 and 03 ticked, Enter");
        ASSERT_TRUE(SettleProgramInput());
        drawn_.Take();
        PushHostKey(SDL_SCANCODE_KP_0);
        PushHostKey(SDL_SCANCODE_KP_3);
        ExpectPlayed({3}, "keypad 0 3");
        PushHostKey(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(WaitFor([] { return GetScreenMode() == SCREEN_MODE_LIVE && GetActiveWindow() == GetPreviewWindow(); }))
            << "Esc did not leave playback";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SecondOutputLanguageTest,
                         ::testing::Values(TriedLanguage{13, "Spanish"}, TriedLanguage{1, "Chinese"}),
                         [](const ::testing::TestParamInfo<TriedLanguage>& info) { return info.param.name; });

}  // namespace
