// Bottom-row buttons from the layout: where they stand, how they are styled,
// what a missing key does, and how a row built with the fitting variant moves
// right by the widenings it returns.
#include <string>

#include "capture.h"
#include "control.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "screen_harness.h"
#include "text_helpers.h"

namespace {

constexpr Rect kDialog{112, 84, 912, 684};
constexpr int kFormatId = 4154;
constexpr int kEraseId = 4155;

const CtrlInfo& Record(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    EXPECT_EQ(GetCtrlInfo(section, key, &info), 1) << section << " / " << key;
    return *info;
}

Rect ChildRect(HWND dialog, int id) {
    Rect rc{};
    EXPECT_TRUE(GetWindowRect(GetDlgItem(dialog, id), &rc)) << id;
    return rc;
}

// What CreateWindowEx makes of a rectangle: even coordinates.
Rect Even(int x, int y, int w, int h) { return {x & ~1, y & ~1, (x + w) & ~1, (y + h) & ~1}; }

// A push button takes the height of its skin (BS_REALSIZE): the rest of the
// rectangle is the one asked for, and the button stays within the height
// it was given.
void ExpectButtonRect(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_GT(got.bottom, got.top);
    EXPECT_LE(got.bottom, want.bottom);
}

int ClientBottom(HWND dialog) {
    Rect client{};
    GetClientRect(dialog, &client);
    return client.bottom;
}

class LayoutButtonsTest : public ScreenTest {
protected:
    void InDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenDialog(DefaultDialogProc, kDialog); }, steps);
    }
};

TEST_F(LayoutButtonsTest, AButtonStandsOnTheBottomRowWithTheKeysCaptionAndStyle) {
    struct Case {
        int enabled;
        uint32_t style;
        BOOL isEnabled;
    };
    const Case cases[] = {{1, 0x48020000, TRUE}, {7, 0x48020000, TRUE}, {0, 0x4C020000, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        InDialog([&](HWND dialog) {
            ASSERT_EQ(CreateLayoutButton(dialog, "searchresult", "format", kFormatId, c.enabled), 1);
            HWND button = GetDlgItem(dialog, kFormatId);
            const CtrlInfo& key = Record("searchresult", "format");
            ExpectButtonRect(ChildRect(dialog, kFormatId),
                       Even(key.x, ClientBottom(dialog) - key.h + 1, key.w, key.h - 2));
            EXPECT_EQ(GetWindowStyle(button) & 0xFFFF0000u, c.style);
            EXPECT_EQ(IsWindowEnabled(button), c.isEnabled);
            EXPECT_EQ(std::string(GetWindowCaption(button)), Caption("searchresult", "format"));
        });
    }
}

TEST_F(LayoutButtonsTest, TheOutputVariantPlacesTheButtonByTheCurrentOutputsLayout) {
    for (int output : {int{DISP_DEV_VGA}, int{DISP_DEV_CVBS}}) {
        SCOPED_TRACE(output);
        UseOutput(output);
        InDialog([&](HWND dialog) {
            ASSERT_EQ(CreateOutputLayoutButton(dialog, "commons", "cancel_ok", kFormatId, 1), 1);
            const CtrlInfo* key = FindOutputRecord("commons", "cancel_ok");
            ASSERT_NE(key, nullptr);
            ExpectButtonRect(ChildRect(dialog, kFormatId),
                             Even(key->x, ClientBottom(dialog) - key->h + 1, key->w, key->h - 2));
        });
    }
    UseOutput(DISP_DEV_CVBS);
    InDialog([&](HWND dialog) {
        EXPECT_EQ(CreateOutputLayoutButton(dialog, "commons", "nosuchbutton", kFormatId, 1), 0);
        EXPECT_NE(FindOutputRecord("commons", "cancel_ok")->x, Record("commons", "cancel_ok").x)
            << "the second output has its own place for it";
    });
}

// Ten windows have a layout of their own on the second output; every other
// one shows its main layout there, and asking for it is no failed lookup.
TEST_F(LayoutButtonsTest, OnTheSecondOutputAWindowWithoutALayoutThereGetsItsMainRecordWithoutALine) {
    UseOutput(DISP_DEV_CVBS);
    struct Case {
        const char* section;
        const char* key;
        bool own;            // the second output's own record
        const char* line;    // the lookup's line on standard error
    };
    const Case cases[] = {
        {"diskmanager", "hint", false, ""},
        {"searchevent", "event_analog_static", false, ""},
        {"commons", "cancel_ok", true, ""},
        {"diskmanager", "nosuchkey", false, "4There is no control named \"nosuchkey\" in window \"diskmanager\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        OutputCapture capture;
        const CtrlInfo* got = FindOutputRecord(c.section, c.key);
        capture.Take();
        EXPECT_EQ(capture.Err(), c.line);
        if (*c.line) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        CtrlInfo* own = nullptr;
        if (c.own) ASSERT_EQ(GetCvbsCtrlInfo(c.section, c.key, &own), 1);
        EXPECT_EQ(got, c.own ? own : &Record(c.section, c.key));
    }
}

TEST_F(LayoutButtonsTest, AMissingKeyCreatesNothing) {
    InDialog([&](HWND dialog) {
        EXPECT_EQ(CreateLayoutButton(dialog, "searchresult", "nosuchbutton", kFormatId, 1), 0);
        EXPECT_EQ(CreateLayoutButton(dialog, "nosuchsection", "format", kFormatId, 1), 0);
        EXPECT_EQ(CreateLayoutButton(dialog, nullptr, nullptr, kFormatId, 1), 0);
        EXPECT_EQ(CreateLayoutButtonFit(dialog, "searchresult", "nosuchbutton", kFormatId, 1, 30, 4), 0);
        EXPECT_EQ(GetDlgItem(dialog, kFormatId), nullptr);
        // A window that is not there gets no button either.
        EXPECT_EQ(CreateLayoutButton(HWND_INVALID, "searchresult", "format", kFormatId, 1), 0);
    });
}

TEST_F(LayoutButtonsTest, ARowOfFittedButtonsMovesRightByTheWideningsReturned) {
    // A caption far wider than its record widens its button, and the next
    // button moves right by as much.
    const std::string longCaption = "A caption much wider than the layout planned";
    CaptionOverride wide("searchresult", "format", longCaption);
    const CtrlInfo& format = Record("searchresult", "format");
    const CtrlInfo& erase = Record("searchresult", "erase");
    const int widening = MeasureTextWidth(longCaption.c_str(), 4) - format.w;
    ASSERT_GT(widening, 0);
    InDialog([&](HWND dialog) {
        int shift = 10;
        const int first = CreateLayoutButtonFit(dialog, "searchresult", "format", kFormatId, 1, shift, 4);
        EXPECT_EQ(first, widening);
        shift += first;
        // A caption that fits returns 0 and keeps its width.
        EXPECT_EQ(CreateLayoutButtonFit(dialog, "searchresult", "erase", kEraseId, 0, shift, 4), 0);
        const int bottom = ClientBottom(dialog);
        ExpectButtonRect(ChildRect(dialog, kFormatId),
                   Even(10 + format.x, bottom - format.h + 1, format.w + widening, format.h - 2));
        ExpectButtonRect(ChildRect(dialog, kEraseId),
                   Even(shift + erase.x, bottom - erase.h + 1, erase.w, erase.h - 2));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kEraseId)));
    });
}

TEST_F(LayoutButtonsTest, TheOverflowIsWhatTheMeasuredCaptionExceedsTheRecordsWidth) {
    CtrlInfo record{};
    char caption[] = "Format";
    record.caption = caption;
    const int width = MeasureTextWidth(caption, 4);
    struct Case {
        int w;
        int extra;
        int overflow;
    };
    const Case cases[] = {
        {width - 4, 4, 4},        // 4 pixels too narrow
        {width, 4, 0},            // exactly wide enough
        {width + 30, 4, 0},       // room to spare
        {width - 4, 10, 10},      // a larger padding counts in full
        {0, 0, width - 4},        // a record without a width
    };
    for (const Case& c : cases) {
        record.w = c.w;
        EXPECT_EQ(GetCtrlTextOverflow(&record, c.extra), c.overflow) << c.w << " " << c.extra;
    }
    EXPECT_EQ(GetCtrlTextOverflow(nullptr, 4), 0);
    record.caption = nullptr;
    EXPECT_EQ(GetCtrlTextOverflow(&record, 4), 0);
}

}  // namespace
