// Driving a settings screen the way a user does, for screen tests: typing
// into a field (a click on it, End and one Backspace for each character it
// holds, then one key, two with Shift, for each character), moving between
// the pages of its property sheet (the recorder's Next key, or a click on
// the first tab) and pressing OK, all through the input engine. Characters:
// digits, lower-case letters, space and . / - @ : .
//
//     class MyTest : public SheetInputTest<ScreenTest> {};
//     TypeInto(page, IDC_FIELD, "99999999");
//     PressNextPageKey();
//     ExpectOkRefused(dialog, kSheetId, 1, {0, IDC_FIELD}, "32");
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control.h"
#include "screen_harness.h"
#include "window.h"

// A page of a sheet and a field on it.
struct SheetField {
    int page;
    int id;
};

template <class Base>
class SheetInputTest : public Base {
protected:
    static constexpr int kSheetOk = 4101;

    void TypeInto(HWND window, int id, std::string_view text) {
        this->ClickControl(window, id);
        this->PressKey(kEnd);
        for (size_t n = ScreenTest::Text(window, id).size(); n > 0; --n) this->PressKey(kBackspace);
        for (char c : text) TypeChar(c);
    }

    // The recorder's Next key (F8): the sheet shows its next page.
    void PressNextPageKey() { this->PressKey(kNextPage); }
    // A click at the left end of the tab row: the first page.
    void ClickFirstTab(HWND dialog, int sheetId) {
        Rect rc{};
        HWND sheet = GetDlgItem(dialog, sheetId);
        GetClientRect(sheet, &rc);
        int x = rc.left + 4, y = rc.top + 8;
        ClientToScreen(sheet, &x, &y);
        this->Click(x, y);
    }

    static HWND SheetPage(HWND dialog, int sheetId, int index) {
        return reinterpret_cast<HWND>(SendDlgItemMessage(dialog, sheetId, PSM_GETPAGE, index, 0));
    }
    static int ActivePage(HWND dialog, int sheetId) {
        return static_cast<int>(SendDlgItemMessage(dialog, sheetId, PSM_GETACTIVEINDEX, 0, 0));
    }

    // OK pressed on page okPage while the field holds a value its page
    // refuses: one hint whose text holds hint, and the sheet stays open on
    // the field's page with the field focused.
    void ExpectOkRefused(HWND dialog, int sheetId, int okPage, SheetField field, const std::string& hint) {
        ASSERT_EQ(ActivePage(dialog, sheetId), okPage) << "OK is pressed on another page than the field's";
        const size_t boxes = this->Boxes().size();
        this->AnswerNextBox(IDOK);
        this->ClickControl(SheetPage(dialog, sheetId, okPage), kSheetOk);
        ASSERT_TRUE(IsWindow(dialog)) << "OK closed the sheet";
        ASSERT_EQ(this->Boxes().size(), boxes + 1);
        EXPECT_NE(this->Boxes().back().text.find(hint), std::string::npos) << this->Boxes().back().text;
        HWND page = SheetPage(dialog, sheetId, field.page);
        EXPECT_EQ(ActivePage(dialog, sheetId), field.page);
        EXPECT_TRUE(IsWindowVisible(page));
        EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, field.id));
    }

private:
    static constexpr int kEnd = 107, kBackspace = 14, kShift = 42, kNextPage = 156;

    void TypeChar(char c) {
        static constexpr std::string_view kRows[] = {"1234567890-", "qwertyuiop", "asdfghjkl;", "zxcvbnm,./"};
        static constexpr int kFirst[] = {2, 16, 30, 44};
        if (c == ' ') return this->PressKey(57);
        if (c == '@' || c == ':') {
            this->KeyDown(kShift);
            this->PressKey(c == '@' ? 3 : 39);
            this->KeyUp(kShift);
            return;
        }
        for (int row = 0; row < 4; ++row)
            if (const size_t at = kRows[row].find(c); at != std::string_view::npos)
                return this->PressKey(kFirst[row] + static_cast<int>(at));
        ADD_FAILURE() << "no key types '" << c << "'";
    }
};
