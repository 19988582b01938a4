// The input method and a click into another field: pinyin typed into one
// field, then a click on the next and more pinyin typed at once. Every key
// after the click is the clicked field's, however late the screen gets to
// the click; the first field's unfinished composition is dropped, never put
// into the next one. Through the input engine and the desktop, with the soft
// keyboard and the input method running as the live view starts them.
#include <string>

#include "app_startup.h"
#include "control.h"
#include "screen_harness.h"
#include "window/window_internal.h"

namespace {

constexpr int kFirst = 101, kSecond = 102;
constexpr int kSimplifiedChinese = 2;

LRESULT FormProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, kFirst, 40, 40, 300, 28, hwnd, 0);
        CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, kSecond, 40, 100, 300, 28, hwnd, 0);
        return 1;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

class PinyinAfterClickTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartInputHelpers();
        Pump();
    }
    void TearDown() override {
        StopInputHelpers();
        ScreenTest::TearDown();
    }
    // A click into the field, then its mode icon until it takes pinyin (with
    // the soft keyboard up, as the icon needs it: clicks seen through by
    // what they do, since a key puts the keyboard away).
    ::testing::AssertionResult IntoPinyin(HWND field) {
        const Point at = CentreOf(field);
        const auto keyboardUp = [] { return IsWindowVisible(g_skbWindow) != 0; };
        if (!ClickUntil(at.x, at.y, keyboardUp)) return ::testing::AssertionFailure() << "no keyboard";
        const Rect rc = ScreenRectOf(field);
        const auto pinyin = [] { return GetInputMode() == 4 && IsWindowVisible(g_imeWindow); };
        for (int i = 0; i < 6 && !pinyin(); ++i)
            if (!ClickUntil(rc.right - 6, at.y, [] { return true; }))
                return ::testing::AssertionFailure() << "the click on the mode icon did not come through";
        if (pinyin()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no pinyin in the field";
    }
};

TEST_F(PinyinAfterClickTest, KeysAfterAClickComposeForTheClickedFieldAlone) {
    const LanguageScope chinese(kSimplifiedChinese);  // the fields offer pinyin
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "the screen busy" : "handled as they come");
        RunModal([&] { return OpenDialog(FormProc, {100, 100, 700, 400}); }, [&](HWND form) {
            HWND first = GetDlgItem(form, kFirst), second = GetDlgItem(form, kSecond);
            ASSERT_TRUE(IntoPinyin(first));
            Type("ni");
            ASSERT_EQ(Text(form, kFirst), "") << "composing: nothing reaches the field yet";
            const Point at = CentreOf(second);
            const auto clickAndType = [&] {
                Click(at.x, at.y);
                Type("hao ");
            };
            if (busy)
                WhileScreenBusy(clickAndType);
            else
                clickAndType();
            EXPECT_EQ(GetFocusChild(form), second);
            EXPECT_EQ(Text(form, kFirst), "") << "the first field's composition is dropped, nothing added";
            EXPECT_EQ(Text(form, kSecond), "hao ") << "the field clicked takes what is typed after the click, in "
                                                      "its own mode (letters: a field clicked starts there)";
            SendMessage(form, MSG_CLOSE, 0, 0);
        });
    }
}

// A digit picks a candidate of the composition by its number: the keypad's
// 2 (on the PC keyboard the recorder's digit key, 132) picks the same one
// as the main row's 2, and the field gets the candidate alone, no digit
// besides.
TEST_F(PinyinAfterClickTest, TheKeypadsDigitPicksTheCandidateTheMainRowsPicks) {
    const LanguageScope chinese(kSimplifiedChinese);
    std::string picked[2];
    const int twos[2] = {3, 132};  // the main row's 2, the keypad's
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the main row's 2" : "the keypad's 2");
        RunModal([&] { return OpenDialog(FormProc, {100, 100, 700, 400}); }, [&](HWND form) {
            ASSERT_TRUE(IntoPinyin(GetDlgItem(form, kFirst)));
            Type("ni");
            ASSERT_EQ(Text(form, kFirst), "");
            PressKey(twos[i]);
            picked[i] = Text(form, kFirst);
            SendMessage(form, MSG_CLOSE, 0, 0);
        });
    }
    EXPECT_NE(picked[0], "");
    EXPECT_EQ(picked[0].find('2'), std::string::npos) << "a candidate, not the digit";
    EXPECT_EQ(picked[1], picked[0]);
}

}  // namespace
