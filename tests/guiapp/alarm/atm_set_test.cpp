// The ATM settings form: its fields, the 32-character limit, the buttons
// that close it or blank it, a blank form on every opening, and what it
// paints.
#include <string>

#include "alarm_fixture.h"
#include "atm_set_dialog.h"
#include "screen_dialog.h"

namespace {

constexpr int kAtmOk = 4101;
constexpr int kFields[] = {5697, 5699, 5700, 5701, 5703, 5704, 5706, 5707};
constexpr int kBoxes[] = {5696, 5698};

class AtmSetTest : public AlarmScreenTest {
protected:
    void InDialog(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenAtmSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static void Type(HWND dialog, int id, const std::string& text) {
        HWND field = GetDlgItem(dialog, id);
        SetFocusChild(field);
        for (const char ch : text) SendMessage(field, MSG_CHAR, static_cast<unsigned char>(ch), 0);
    }
};

TEST_F(AtmSetTest, FieldsHoldAtMost32CharactersAndTheBoxesStartEmpty) {
    InDialog([&](HWND dialog) {
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, 5696)) << "the input box has the focus";
        for (const int id : kBoxes) EXPECT_EQ(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0), 0) << id;
        for (const int id : kFields) {
            SCOPED_TRACE(id);
            ASSERT_NE(GetDlgItem(dialog, id), HWND_INVALID);
            EXPECT_EQ(Text(dialog, id), "");
            Type(dialog, id, std::string(40, '7'));
            EXPECT_EQ(Text(dialog, id), std::string(ATM_TEXT_MAX, '7'));
        }
        for (const int none : {5702, 5705}) {
            HWND h = GetDlgItem(dialog, none);
            EXPECT_TRUE(h == nullptr || h == HWND_INVALID) << none;
        }
    });
}

// Typed and clicked as a user does: "default" is there once a field holds
// text and gives the blank form back; OK and Cancel close.
TEST_F(AtmSetTest, DefaultBlanksTheFormAndOkOrCancelClose) {
    for (const int closer : {kAtmOk, static_cast<int>(IDCANCEL)}) {
        SCOPED_TRACE(closer);
        EngineCallLog log;
        InDialog([&](HWND dialog) {
            EXPECT_FALSE(Enabled(dialog, IDC_ATM_DEFAULT)) << "the form is blank";
            ClickControl(dialog, 5697);
            ScreenTest::Type("10.1.1.9");
            ClickControl(dialog, 5704);
            ScreenTest::Type("16");
            EXPECT_EQ(Text(dialog, 5697), "10.1.1.9");
            ASSERT_TRUE(Enabled(dialog, IDC_ATM_DEFAULT));
            ClickControl(dialog, IDC_ATM_DEFAULT);
            EXPECT_TRUE(IsWindow(dialog));
            for (const int id : kFields) EXPECT_EQ(Text(dialog, id), "") << id;
            EXPECT_FALSE(Enabled(dialog, IDC_ATM_DEFAULT));
            ClickControl(dialog, 5700);
            ScreenTest::Type("4");
            EXPECT_TRUE(Enabled(dialog, IDC_ATM_DEFAULT));
            ScreenTest::Type("\b");
            EXPECT_FALSE(Enabled(dialog, IDC_ATM_DEFAULT)) << "blank again";
            Notify(dialog, closer, BN_CLICKED);
            EXPECT_FALSE(IsWindow(dialog));
        });
        // The form reads and stores nothing: no engine reads or writes but the
        // window system's own (its language, its screen refreshes).
        for (const EngineCallRecord& call : log.Take()) {
            const bool data = call.op.rfind("EngineGet", 0) == 0 || call.op.rfind("EngineSet", 0) == 0 ||
                              call.op.rfind("EngineSave", 0) == 0;
            EXPECT_TRUE(!data || call.op == "EngineGetDeviceConfig") << call.op;
        }
        InDialog([&](HWND dialog) { EXPECT_EQ(Text(dialog, 5697), "") << "a second opening is blank"; });
    }
}

TEST_F(AtmSetTest, HeadingsArePaintedWithoutFields) {
    InDialog([&](HWND dialog) {
        Pump();
        Rect client{};
        GetClientRect(dialog, &client);
        for (const char* key : {"symbol", "cardinfo", "business"}) {
            SCOPED_TRACE(key);
            const CtrlInfo* r = FindMainRecord("atmset", key);
            ASSERT_NE(r, nullptr);
            // No control stands right of a heading.
            const Point right{r->x + r->w + 4, r->y + r->h / 2};  // client coordinates, as the fields'
            for (const int id : kFields) {
                Rect field{};
                GetWindowRect(GetDlgItem(dialog, id), &field);
                EXPECT_FALSE(right.x >= field.left && right.x < field.right && right.y >= field.top &&
                             right.y < field.bottom)
                    << id;
            }
            // Its caption is painted: some white text in its record.
            int white = 0;
            Point origin{r->x, r->y};
            ClientToScreen(dialog, &origin.x, &origin.y);
            for (int y = origin.y; y < origin.y + r->h; ++y)
                for (int x = origin.x; x < origin.x + r->w; ++x) white += Pixel(x, y) == 0xFFFFFF;
            EXPECT_GT(white, 0);
        }
    });
}

}  // namespace
