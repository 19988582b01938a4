// The second output speaks the interface's language, as a user meets it in
// the program (AppMain, keys and clicks entering at the host window): the
// language chosen on the start's language page, the interface moved to the
// second output with F9, its live-view menu opened with a right click, PTZ
// control chosen in it with the keys, and the PTZ menu opened with a click
// on the panel's preset button. Every caption these draw on the second
// output is the one the main output has for the same control, in that
// language (the texts are taken where they are drawn into the frame).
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

INSTANTIATE_TEST_SUITE_P(Languages, SecondOutputLanguageTest,
                         ::testing::Values(TriedLanguage{13, "Spanish"}, TriedLanguage{1, "Chinese"}),
                         [](const ::testing::TestParamInfo<TriedLanguage>& info) { return info.param.name; });

}  // namespace
