// No screen shows an empty caption bar: a window drawn with a bar names
// itself in it, in the interface's language (progress windows, panels and
// notices included, which open with no caption of their own).
#include <functional>
#include <string>

#include "analog_group_dialog.h"
#include "backup_progress_dialog.h"
#include "event_search_progress.h"
#include "playback_panel.h"
#include "ptz_control.h"
#include "screen_dialog.h"
#include "screen_harness.h"
#include "shutdown_notice.h"
#include "window.h"

namespace {

class CaptionBarsTest : public ScreenTest {
protected:
    void ExpectNamed(HWND window, const char* section) {
        ASSERT_TRUE(IsWindow(window));
        EXPECT_NE(GetWindowStyle(window) & STYLE_CAPTION, 0u) << "the window has a caption bar";
        char expected[32] = "";
        CopyWindowCaption(section, expected, sizeof expected);
        ASSERT_STRNE(expected, "") << "the layout names the window";
        const char* caption = GetWindowCaption(window);
        EXPECT_STREQ(caption ? caption : "", expected);
    }
};

TEST_F(CaptionBarsTest, ModalWindowsNameThemselves) {
    const struct {
        const char* section;
        std::function<int()> open;
    } screens[] = {
        {"searchevent", [this] { return OpenEventSearchProgress(Host()); }},
        {"backupset", [this] { return OpenBackupProgressDialog(Host()); }},
        {"setgroup", [this] { return OpenAnalogGroupDialog(Host()); }},
        {"shutdown", [this] { return ShowShutdownNotice(Host(), 0); }},  // a restart's: shutdown_test.cpp
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.section);
        RunModal(s.open, [&](HWND dialog) {
            ExpectNamed(dialog, s.section);
            EndDialog(dialog, 0);
        });
    }
}

TEST_F(CaptionBarsTest, PanelsNameThemselves) {
    SetCurPtzChannel(1);
    const HWND ptz = CreatePtzControlWindow(Host());
    Pump();
    ExpectNamed(ptz, "ptzcontrol");
    if (IsWindow(ptz)) SendMessage(ptz, MSG_CLOSE, 0, 0);
    const HWND panel = CreatePlaybackSelectPanel(Host());
    Pump();
    ExpectNamed(panel, "playback");
    if (IsWindow(panel)) SendMessage(panel, MSG_CLOSE, 0, 0);
    Pump();
}

}  // namespace
