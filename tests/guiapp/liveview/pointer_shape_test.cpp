// The pointer of the program as a user meets it (AppMain, keys and clicks
// entering at the host window): a screen that closes or opens under a still
// pointer hands it the shape of the window now under it at once, drawn in
// the frame. Typing in a field and closing its screen, or logging in, leaves
// no I-beam of the field standing over the screen, the main menu or the
// live view until the mouse moves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "gui_state.h"
#include "login_dialog.h"
#include "net_set_dialog.h"
#include "pointer_shape.h"
#include "program_fixture.h"
#include "program_screens.h"
#include "shutdown_dialog.h"

namespace {
namespace pointer_table {

using namespace program_screens;
using pointer_shape::kArrow;
using pointer_shape::kTextBeam;

// The system cursor the frame shows at the pointer (-1: neither the arrow
// nor the I-beam), once the window shows the frame.
int ShapeShown() {
    Point at{};
    GetCursorPos(&at);
    const std::vector<uint32_t> window = WindowPixels();
    if (window.empty() || window != ShownFrameToRgb()) return -2;
    return pointer_shape::CursorShownAt([&window](int x, int y) { return At(window, x, y); }, kHostW, kHostH, at.x,
                                        at.y);
}

// The pointer takes shape within the limit: the cursor set and the one
// drawn are both the one wanted.
void ExpectShape(int wanted, const char* what) {
    const bool shown = WaitFor([wanted] { return GetCurrentCursorIdx() == wanted && ShapeShown() == wanted; }, kLimit);
    EXPECT_TRUE(shown) << what << ": the cursor set is " << GetCurrentCursorIdx() << ", the frame shows "
                       << ShapeShown() << " (0 the arrow, 1 the I-beam)";
}

HWND HostDialog(HWND netSheet) {
    if (!netSheet) return nullptr;
    PushHostKey(SDL_SCANCODE_F8);  // the sheet's next page: its advanced settings
    if (!WaitFor([netSheet] { return FindShown(netSheet, IDC_NET_HOST_SET) != nullptr; }, kLimit)) return nullptr;
    return ClickTo(netSheet, IDC_NET_HOST_SET, [](HWND w) { return FindShown(w, IDC_HOST_SERVICE_PORT) != nullptr; });
}

class PointerShape : public LiveViewProgramTest {};

// Settings -> Network -> Host and ports: a port typed, then Esc. The
// pointer stays on the field's place, now over the network settings.
TEST_F(PointerShape, AScreenClosedWithEscUnderAStillPointerGivesTheShapeUnderIt) {
    const HWND sheet = ClickTo(SettingsMenu(), IDC_SYS_NETWORK, [](HWND w) {
        return FindShown(w, IDC_NET_SHEET) != nullptr;
    });
    const HWND host = HostDialog(sheet);
    ASSERT_NE(host, nullptr) << "Host and ports did not open";
    ASSERT_TRUE(Click(host, IDC_HOST_SERVICE_PORT));
    ExpectShape(kTextBeam, "over the port field");
    for (SDL_Scancode key : {SDL_SCANCODE_8, SDL_SCANCODE_0, SDL_SCANCODE_0, SDL_SCANCODE_1}) PushHostKey(key);
    PushHostKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(WaitFor([sheet] { return Active() == sheet; }, kLimit)) << "Esc did not close Host and ports";
    ExpectShape(kArrow, "over the network settings after Esc");
}

// The main menu locked (Shutdown -> Lock), then F1: the login asks, the
// password typed into its field and Enter; the main menu opens under the
// pointer that stands where the field was.
TEST_F(PointerShape, ALoginUnderAStillPointerLeavesTheMainMenusShape) {
    const HWND shutdown = ClickTo(MainMenu(), IDC_MAIN_SHUTDOWN, [](HWND w) {
        return FindShown(w, IDC_SHUTDOWN_LOCK) != nullptr;
    });
    ASSERT_NE(shutdown, nullptr);
    ASSERT_TRUE(Click(shutdown, IDC_SHUTDOWN_LOCK));
    ASSERT_TRUE(WaitFor([] { return Active() == GetPreviewWindow() && GetLoginRequired() == 1; }, kLimit))
        << "Lock did not lead back to the live view";
    PushHostKey(SDL_SCANCODE_F1);
    const HWND login = WaitActive([](HWND w) { return FindShown(w, IDC_LOGIN_PASSWORD) != nullptr; });
    ASSERT_NE(login, nullptr) << "F1 asked for no login";
    ASSERT_TRUE(Click(login, IDC_LOGIN_PASSWORD));
    ExpectShape(kTextBeam, "over the password field");
    for (SDL_Scancode key : {SDL_SCANCODE_8, SDL_SCANCODE_0, SDL_SCANCODE_7, SDL_SCANCODE_1, SDL_SCANCODE_6})
        PushHostKey(key);
    PushHostKey(SDL_SCANCODE_RETURN);
    ASSERT_NE(WaitActive([](HWND w) { return w == GetMainMenuWindow(); }), nullptr) << "the login opened no main menu";
    ExpectShape(kArrow, "over the main menu after the login");
}

}  // namespace pointer_table
}  // namespace
