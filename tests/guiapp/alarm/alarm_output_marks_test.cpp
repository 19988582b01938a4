// The manual alarm output after its questions: the dialog, active again
// once the question closes, repaints its frame alone; nothing of the
// frame's corner pictures may stay on the bottom band it paints itself
// (a 6-pixel line at its bottom-left corner did).
#include <string>
#include <vector>

#include "alarm_output_dialog.h"
#include "control.h"
#include "frame_dump.h"
#include "screen_harness.h"

namespace {

constexpr int kMarksAllOn = 4197;
constexpr int kMarksAllOff = 4186;

class AlarmOutputMarks : public ScreenTest {};

TEST_F(AlarmOutputMarks, AQuestionLeavesTheDialogAsItWasAroundItsButtonsAndList) {
    const struct {
        const char* what;
        int button;
        int answer;
    } cases[] = {
        {"Trigger All, answered Yes", kMarksAllOn, IDYES},
        {"Clear All, answered No", kMarksAllOff, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunModal([&] { return OpenAlarmOutputDialog(Host()); }, [&](HWND dialog) {
            Rect window{};
            GetWindowRect(dialog, &window);
            // What the answer may change: the buttons (the focus moves), the
            // list (the outputs' states) and where the pointer stands.
            std::vector<Rect> changing;
            for (HWND child = GetNextChild(dialog, nullptr); child && child != HWND_INVALID; child = GetNextChild(dialog, child)) {
                Rect rc{};
                GetWindowRect(child, &rc);  // in the dialog's client area
                ClientToScreen(dialog, &rc.left, &rc.top);
                ClientToScreen(dialog, &rc.right, &rc.bottom);
                changing.push_back(rc);
            }
            HWND button = GetDlgItem(dialog, c.button);
            ASSERT_NE(button, nullptr);
            const Point at = CentreOf(button);
            changing.push_back({at.x - 20, at.y - 20, at.x + 40, at.y + 40});
            MoveMouse(at.x, at.y);
            const std::vector<uint32_t> before = ShownFrameToRgb();
            const size_t asked = Boxes().size();
            AnswerNextBox(c.answer);
            Click(at.x, at.y);
            ASSERT_EQ(Boxes().size(), asked + 1);
            const std::vector<uint32_t> after = ShownFrameToRgb();
            std::string changed;
            for (int y = window.top; y < window.bottom; ++y)
                for (int x = window.left; x < window.right; ++x) {
                    bool mayChange = false;
                    for (const Rect& r : changing)
                        mayChange = mayChange || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                    const size_t i = static_cast<size_t>(y) * 1024 + x;
                    if (!mayChange && after[i] != before[i] && changed.size() < 80)
                        changed += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
            EXPECT_EQ(changed, "") << DumpScreenForTest("alarm_output_after_question");
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
