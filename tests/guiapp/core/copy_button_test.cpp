// The copy button: for each helper and kind, whether MSG_ENABLE reaches
// button 4169 and with which wParam, as the chooser's entry changes.
#include <optional>
#include <vector>

#include "control.h"
#include "copy_button.h"
#include "screen_harness.h"

namespace {

constexpr int kComboA = 5001, kComboB = 5002;
constexpr Rect kCopyDialog{112, 84, 912, 684};

// MSG_ENABLE as the copy button received it.
std::vector<WPARAM> g_enables;
WNDPROC g_buttonProc = nullptr;

LRESULT RecordingButtonProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_ENABLE) g_enables.push_back(wParam);
    return g_buttonProc(hwnd, message, wParam, lParam);
}

HWND AddCombo(HWND dialog, int id) {
    HWND combo = CreateWindowEx("combobox", "", 0x48000003, 0, id, 100, 100 + (id - kComboA) * 40, 200, 24,
                                dialog, 0);
    // Texts of their own: the combo finds its entry by the text it shows.
    static const char* const kTexts[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};
    for (const char* text : kTexts) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return combo;
}

class CopyButtonTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_enables.clear();
    }
    // Runs steps on a dialog with two choosers and the recording copy button.
    void InDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenDialog(DefaultDialogProc, kCopyDialog); }, [&](HWND dialog) {
            AddCombo(dialog, kComboA);
            AddCombo(dialog, kComboB);
            HWND button = CreateWindowEx("button", "copy", 0x48020000, 0, IDC_COPY_BUTTON, 400, 100, 80, 28, dialog, 0);
            g_buttonProc = SetWindowCallbackProc(button, RecordingButtonProc);
            steps(dialog);
        });
    }
    static void Choose(HWND dialog, int combo, int entry) {
        SendDlgItemMessage(dialog, combo, CB_SETCURSEL, entry, 0);
    }
    // What one call sent: nothing, or the wParam of its MSG_ENABLE.
    static std::optional<WPARAM> Sent(const std::function<void()>& call) {
        g_enables.clear();
        call();
        if (g_enables.empty()) return std::nullopt;
        EXPECT_EQ(g_enables.size(), 1u);
        return g_enables.back();
    }
};

struct SingleCase {
    const char* helper;
    int kind;
    int entry;
    std::optional<WPARAM> sent;
};

TEST_F(CopyButtonTest, TheSingleChooserHelpersCompareWithTheReferenceEntryOfTheirKind) {
    const std::optional<WPARAM> none;
    const SingleCase cases[] = {
        // EnableCopyButton only ever enables.
        {"Enable", 0, 0, none},  {"Enable", 0, 3, 1}, {"Enable", 1, 0, none}, {"Enable", 1, 7, 1},
        {"Enable", 2, 7, none},  {"Enable", 2, 0, 1}, {"Enable", 2, 8, 1},
        // UpdateCopyButton also disables on the reference entry.
        {"Update", 0, 0, 0},     {"Update", 0, 5, 1}, {"Update", 3, 0, 0},    {"Update", 3, 7, 1},
        {"Update", 2, 7, 0},     {"Update", 2, 0, 1},
    };
    InDialog([&](HWND dialog) {
        for (const SingleCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.helper << " kind " << c.kind << " entry " << c.entry);
            Choose(dialog, kComboA, c.entry);
            const bool update = c.helper[0] == 'U';
            EXPECT_EQ(Sent([&] {
                          if (update)
                              UpdateCopyButton(dialog, kComboA, c.kind);
                          else
                              EnableCopyButton(dialog, kComboA, c.kind);
                      }),
                      c.sent);
        }
        // The button follows: the last update left it enabled.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_COPY_BUTTON)));
    });
}

TEST_F(CopyButtonTest, ThePairFollowsTheFirstChooserOnly) {
    InDialog([&](HWND dialog) {
        struct Case {
            int a, b;
            WPARAM sent;
        };
        for (const Case& c : {Case{0, 0, 0}, Case{0, 5, 0}, Case{1, 0, 1}, Case{8, 8, 1}}) {
            SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
            Choose(dialog, kComboA, c.a);
            Choose(dialog, kComboB, c.b);
            EXPECT_EQ(Sent([&] { UpdateCopyButtonPair(dialog, kComboA, kComboB); }), c.sent);
        }
        EXPECT_EQ(IsSpecialComboEntry(dialog, kComboA), 0);
        // A chooser that is not there changes nothing.
        EXPECT_EQ(Sent([&] {
                      EnableCopyButton(dialog, 4999, 0);
                      UpdateCopyButton(dialog, 4999, 2);
                      UpdateCopyButtonPair(dialog, 4999, kComboB);
                  }),
                  std::nullopt);
    });
}

}  // namespace
