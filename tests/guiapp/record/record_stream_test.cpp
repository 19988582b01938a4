// The stream page: the typed bit rate's bounds, the list/typed switch and
// its memory, staging several channels for one Apply, copying to all
// channels, the preview restart, IP capability lists, failed writes; and
// the record options dialog and the advanced page of the same sheet.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <string>

#include "app_messages.h"
#include "combo_probe.h"
#include "ipc_compress_ability.h"
#include "record_advanced_page.h"
#include "record_fixture.h"
#include "record_options_dialog.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "record_stream_tables.h"
#include "sheet_input.h"
#include "shutdown_notice.h"

namespace {

// The stream page, the advanced page and the options dialog all take 4101 as OK, so one constant
// serves every click on it here.
constexpr int kStreamOk = 4101;
constexpr int kStreamApply = 4185;

class StreamTest : public RecordScreenTest {
protected:
    // Gives every channel of every stream kind the same record, whose bit rate is list value 19.
    // Tests that never set a rate rely on that 19, and the stop counter must start at zero because
    // it is static and outlives a test.
    void SetUp() override {
        RecordScreenTest::SetUp();
        for (auto& kind : g_rec.compress)
            for (CompressConfig& c : kind) c = CompressConfig{1, 1, 0, 2, 19, 0, {}};
        // The live view's restart of the previews stops every output first.
        s_previewStops = 0;
        // The unary plus turns the lambda into a plain function pointer. That works only without
        // captures, which is why the counter it raises is a static member.
        g_engineOps.StopPreview = +[](int) {
            ++s_previewStops;
            return 0;
        };
    }
    static inline int s_previewStops = 0;
    // Runs steps on page index of an open record settings dialog.
    void OnPage(int index, const std::function<void(HWND page, HWND dialog)>& steps) {
        // The steps run while the dialog is modal, so an ASSERT inside them leaves only the
        // lambda; the closing code below still runs.
        RunModal([&] { return OpenRecordSetDialog(Host()); }, [&](HWND dialog) {
            SendDlgItemMessage(dialog, 4143, PSM_SETACTIVEINDEX, index, 0);
            // Lets the page change be handled before the steps look at the page.
            Pump();
            steps(Page(dialog, index), dialog);
            // Steps that press OK or Cancel have already destroyed the dialog. In the other cases
            // this close ends the modal loop without an Apply.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    void OnStreamPage(const std::function<void(HWND page)>& steps) {
        OnPage(0, [&](HWND page, HWND) { steps(page); });
    }
    // Sends the click notification straight to the window, with no mouse involved. It hides the
    // fixture's Click(x, y), so a click at a screen position has to be written ScreenTest::Click.
    static void Click(HWND window, int id) { Notify(window, id, BN_CLICKED); }
    // Reads into a zeroed buffer and holds back its last byte, so the result is terminated even
    // when the text fills the rest.
    static std::string Text(HWND window, int id) {
        char text[64] = {};
        GetDlgItemText(window, id, text, sizeof text - 1);
        return text;
    }
    // Follows the new text with EN_CHANGE so that the page treats it as an edit by the user.
    static void Type(HWND window, int id, const char* text) {
        SetDlgItemText(window, id, text);
        Notify(window, id, EN_CHANGE);
    }
    // Takes any StopPreview call as a restart and zeroes the counter, so each call answers only
    // for what happened since the one before.
    bool PreviewsRestarted() { return std::exchange(s_previewStops, 0) > 0; }
};

// Esc on an open list of the sheet closes the list only; the sheet goes
// with the next Esc.
TEST_F(StreamTest, EscClosesAnOpenListBeforeTheSheet) {
    OnPage(0, [&](HWND page, HWND dialog) {
        HWND combo = GetDlgItem(page, IDC_STREAM_RESOLUTION);
        const Point button = ComboButtonA(combo);
        // Uses a real click on the arrow, since the test is about how input reaches an open list.
        ScreenTest::Click(button.x, button.y);
        ASSERT_TRUE(DroppedDown(combo));
        PressKey(KEY_ESC);
        // Fatal, because the list and the second Esc mean nothing once the sheet is gone.
        ASSERT_TRUE(IsWindow(dialog)) << "the first Esc closed the sheet";
        EXPECT_FALSE(DroppedDown(combo));
        PressKey(KEY_ESC);
        EXPECT_FALSE(IsWindow(dialog));
    });
}

TEST_F(StreamTest, ATypedBitRateMustLieBetween32AndTheEnginesMaximum) {
    const int max = EngineGetMaxBitrate(1, 1);
    // Both bounds are inclusive: 32 and the maximum are stored, while 31 and an empty field are
    // refused.
    const struct {
        std::string text;
        bool stored;
    } cases[] = {{"31", false}, {"32", true}, {std::to_string(max), true}, {"", false}};
    const std::string maxPlusOne = std::to_string(max + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_rec.compressWrites.clear();
        // The case before may have stored a typed rate. With such a record the page opens in typed
        // mode, and the click on the switch below would lead back to the list instead of to the
        // edit field.
        g_rec.compress[0][1].bitrate = 19;
        // The answer has to be queued before the page runs, because the refusal box comes up
        // inside the Apply click.
        if (!c.stored) AnswerNextBox(IDOK);
        const size_t boxes = Boxes().size();
        const std::string typed = c.text;
        OnStreamPage([&](HWND page) {
            Click(page, IDC_STREAM_RATE_SWITCH);
            Type(page, IDC_STREAM_CUSTOM_RATE, typed.c_str());
            Click(page, kStreamApply);
        });
        if (!c.stored) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_NE(Boxes().back().text.find("32"), std::string::npos);
            EXPECT_TRUE(g_rec.compressWrites.empty());
        } else {
            // A typed rate is stored with the top bit set and the number shifted left by 10. For
            // 32 that is 0x80000000 + 0x8000 = 0x80008000; a list value such as 19 is stored as it
            // is.
            EXPECT_EQ(g_rec.compress[0][1].bitrate, 0x80000000u + (std::stoul(typed) << 10));
        }
    }
    // One above the maximum also refuses a channel or stream kind change.
    AnswerNextBox(IDOK);
    // Two answers are queued because the channel change and the stream kind change each raise
    // their own box.
    AnswerNextBox(IDOK);
    OnStreamPage([&](HWND page) {
        Click(page, IDC_STREAM_RATE_SWITCH);
        Type(page, IDC_STREAM_CUSTOM_RATE, maxPlusOne.c_str());
        Choose(page, IDC_STREAM_CHANNEL, 2);
        EXPECT_EQ(Value(page, IDC_STREAM_CHANNEL), 1) << "the channel stays";
        Choose(page, IDC_STREAM_KIND, 1);
        EXPECT_EQ(Value(page, IDC_STREAM_KIND), 0) << "the stream kind stays";
    });
    EXPECT_TRUE(g_rec.compressWrites.empty());
}

// Within one opening the page keeps both values: 19 becomes the text 1024, 700 is typed over it,
// the switch brings back 19, and the next switch brings back 700 rather than 1024.
TEST_F(StreamTest, TheSwitchRemembersTheListValueAndTheTypedRate) {
    OnStreamPage([&](HWND page) {
        Click(page, IDC_STREAM_RATE_SWITCH);
        EXPECT_EQ(Text(page, IDC_STREAM_CUSTOM_RATE), "1024") << "from the caption of list value 19";
        Type(page, IDC_STREAM_CUSTOM_RATE, "700");
        Click(page, IDC_STREAM_RATE_SWITCH);
        EXPECT_EQ(Value(page, IDC_STREAM_BITRATE), 19) << "the list value it had";
        Click(page, IDC_STREAM_RATE_SWITCH);
        EXPECT_EQ(Text(page, IDC_STREAM_CUSTOM_RATE), "700");
    });
    // A record that starts typed goes back to value 22 the first time.
    g_rec.compress[0][1].bitrate = 0x80000000u + (500u << 10);
    OnStreamPage([&](HWND page) {
        // The stored value is 0x80000000 + (500 << 10) = 0x8007D000, which the page has to turn
        // back into 500 and show in typed mode without a click.
        EXPECT_EQ(Text(page, IDC_STREAM_CUSTOM_RATE), "500");
        Click(page, IDC_STREAM_RATE_SWITCH);
        EXPECT_EQ(Value(page, IDC_STREAM_BITRATE), DEFAULT_BITRATE_VALUE);
    });
}

// The second half goes back to type 0, so the quality list must be enabled again and not just
// disabled once.
TEST_F(StreamTest, ConstantBitRateDisablesTheQuality) {
    OnStreamPage([&](HWND page) {
        Choose(page, IDC_STREAM_RATE_TYPE, 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_QUALITY)));
        Choose(page, IDC_STREAM_RATE_TYPE, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_QUALITY)));
    });
}

// Puts the sheet's input helpers on top of StreamTest, so the same SetUp and the same g_rec
// records apply.
class RecordSheetOkTest : public SheetInputTest<StreamTest> {};

TEST_F(RecordSheetOkTest, OkOnTheAdvancedPageChecksTheStreamPageFirstAndThenStoresBoth) {
    const std::string max = std::to_string(EngineGetMaxBitrate(1, 1));
    RunModal([&] { return OpenRecordSetDialog(Host()); }, [&](HWND dialog) {
        HWND stream = Page(dialog, 0), advanced = Page(dialog, 1);
        ClickControl(stream, IDC_STREAM_RATE_SWITCH);
        TypeInto(stream, IDC_STREAM_CUSTOM_RATE, "99999999");
        // Leaves the stream page with the bad rate still in its field, so OK is pressed while
        // another page is showing.
        PressNextPageKey();
        Choose(advanced, IDC_ADVANCED_RECOVERY, 1);
        // OK on page 1 must be refused because of the rate field on page 0, with a message that
        // names the lower bound.
        ExpectOkRefused(dialog, IDC_RECORD_SHEET, 1, {0, IDC_STREAM_CUSTOM_RATE}, "32");
        // A fatal failure in the helper returns only from the helper, so the lambda has to stop by
        // itself.
        if (HasFatalFailure()) return;
        EXPECT_NE(Boxes().back().text.find(max), std::string::npos);
        EXPECT_TRUE(g_rec.compressWrites.empty());
        EXPECT_TRUE(g_rec.esataWrites.empty()) << "nothing is stored while one page refuses";
        TypeInto(stream, IDC_STREAM_CUSTOM_RATE, "2048");
        // The refusal brought the sheet back to the stream page, so the key is needed again to
        // reach the advanced page's OK.
        PressNextPageKey();
        ClickControl(advanced, kStreamOk);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // 2048 << 10 is 0x200000, so the record holds 0x80200000.
    EXPECT_EQ(g_rec.compress[0][1].bitrate, 0x80000000u + (2048u << 10));
    ASSERT_EQ(g_rec.esataWrites.size(), 1u);
    EXPECT_EQ(g_rec.esataWrites[0].recovery, 1);
}

// Quality 4 is set on channel 1, and changing to channel 2 must stage it rather than store or lose
// it.
TEST_F(StreamTest, TwoChannelsChangedAreWrittenByOneApplyAndByNoCancel) {
    for (int store : {1, 0}) {
        SCOPED_TRACE(store ? "apply" : "cancel");
        // The apply round leaves qualities 4 and 5 in the records, so the cancel round is judged
        // by the write lists, which therefore start empty each time.
        g_rec.compressWrites.clear();
        g_rec.scheduleWrites.clear();
        OnStreamPage([&](HWND page) {
            ChooseRow(page, IDC_STREAM_QUALITY, 4);
            Choose(page, IDC_STREAM_CHANNEL, 2);
            ChooseRow(page, IDC_STREAM_QUALITY, 5);
            Click(page, store ? kStreamApply : IDCANCEL);
        });
        if (!store) {
            EXPECT_TRUE(g_rec.compressWrites.empty());
            EXPECT_TRUE(g_rec.scheduleWrites.empty());
            continue;
        }
        EXPECT_EQ(g_rec.compress[0][1].quality, 4);
        EXPECT_EQ(g_rec.compress[0][2].quality, 5);
        // The list holds channel numbers in the order written: channel 2 is on show at Apply,
        // channel 1 was staged earlier. The outer parentheses keep the macro from splitting the
        // braces at the comma.
        EXPECT_EQ(g_rec.scheduleWrites, (std::vector<int>{2, 1})) << "the shown channel first";
        EXPECT_FALSE(PreviewsRestarted()) << "quality alone keeps the previews";
    }
}

TEST_F(StreamTest, ResolutionOrFrameRateChangesRestartThePreviews) {
    OnStreamPage([&](HWND page) {
        Choose(page, IDC_STREAM_RESOLUTION, 2);
        Click(page, kStreamApply);
    });
    EXPECT_EQ(g_rec.compress[0][1].resolution, 2);
    // A single stop is enough here, as the counter has been zero since SetUp.
    EXPECT_TRUE(PreviewsRestarted());
}

TEST_F(StreamTest, CopyToAllStagesEveryOtherChannelWithItsOwnSchedule) {
    for (int c = 1; c <= 16; ++c) {
        // Makes each schedule recognisable: channel 3 is enabled with stop hour 3, channel 4 is
        // disabled with stop hour 4. A copy that took channel 1's whole schedule would show at
        // once.
        g_rec.schedules[c].enabled = static_cast<uint32_t>(c % 2);
        g_rec.schedules[c].segments[0][0].time.stopHour = static_cast<uint8_t>(c);
    }
    // Set on channel 1 alone, so a 5 on another channel can only have come from the copy.
    g_rec.schedules[1].preRecord = 5;
    OnStreamPage([&](HWND page) {
        ChooseRow(page, IDC_STREAM_QUALITY, 3);
        // Value 0 in this list means all channels. The click on 4169 then stages the copy, and
        // nothing is stored until OK.
        Choose(page, IDC_STREAM_COPY_TO, 0);
        Click(page, 4169);
        Click(page, kStreamOk);
    });
    for (int c = 2; c <= 16; ++c) {
        EXPECT_EQ(g_rec.compress[0][c].quality, 3) << c;
        EXPECT_EQ(g_rec.schedules[c].preRecord, 5u) << c;
        EXPECT_EQ(g_rec.schedules[c].enabled, static_cast<uint32_t>(c % 2)) << c;
        EXPECT_EQ(g_rec.schedules[c].segments[0][0].time.stopHour, c) << c;
    }
}

TEST_F(StreamTest, FailedWritesAreListedInOneMessage) {
    // Makes the write fail for each of the 16 channels, while only one box is answered.
    for (int c = 1; c <= 16; ++c) g_rec.failCompressWrite.insert(c);
    AnswerNextBox(IDOK);
    OnStreamPage([&](HWND page) {
        Choose(page, IDC_STREAM_COPY_TO, 0);
        Click(page, 4169);
        Click(page, kStreamApply);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    // The space after the number matters: without it "A1" would also be found in "A10" to "A16".
    EXPECT_NE(Boxes()[0].text.find("A1 "), std::string::npos);
    EXPECT_NE(Boxes()[0].text.find("A16 "), std::string::npos);
}

// The capability record of IP channel 1, with one valid resolution block,
// one past the record and one claiming more entries than it holds.
IpcCompressAbility HostileAbility() {
    // Zeroed, so the blocks not filled in below have offset 0 and size 0 and give empty lists.
    IpcCompressAbility r{};
    auto put = [&](size_t at, uint32_t v) { std::memcpy(r.bytes + at, &v, sizeof v); };
    put(4 * (2 + IPC_BLOCK_RES_NORMAL), 0);
    // Room for exactly two entries: 40 + 2 * 52 = 144 bytes, matching the count of 2 written next.
    put(4 * (9 + IPC_BLOCK_RES_NORMAL), 40 + 2 * 52);
    put(64 + 36, 2);
    put(64 + 40, 16);
    std::memset(r.bytes + 64 + 44, 'R', 48);  // unterminated
    // The second entry starts at 64 + 40 + 52 = 156, directly behind the 48 bytes of R, so a name
    // read past its field would run into this value.
    put(64 + 40 + 52, 17);
    std::memcpy(r.bytes + 64 + 40 + 56, "720P", 4);
    // The block starts at 64 + 10140 = 10204, which leaves 100 bytes before 10304, but its size is
    // given as 1340.
    put(4 * (2 + IPC_BLOCK_FRAME_RATES), 10304 - 64 - 100);
    put(4 * (9 + IPC_BLOCK_FRAME_RATES), 1340);
    put(4 * (2 + IPC_BLOCK_BITRATES), 2000);
    put(4 * (9 + IPC_BLOCK_BITRATES), 40 + 52);
    // The size 40 + 52 has room for one entry, whatever the count says. The test expects that one
    // entry to be used still.
    put(64 + 2000 + 36, 0xFFFFFFFF);
    put(64 + 2000 + 40, 0xFFFFFFFF);  // -1: a typed rate may be given
    return r;
}

TEST_F(StreamTest, AnIpChannelShowsOnlyTheCapabilityBlocksThatHoldUp) {
    g_rec.hasIp = 1;
    // Bit 0 switches on IP channel 1, which the page numbers 17, after channels 1 to 16.
    g_rec.ipMask = 1;
    g_rec.ability = HostileAbility();
    // A mark that must survive the Apply, as the frame rate list will be empty.
    g_rec.compress[0][17].frameRate = 5;
    OnStreamPage([&](HWND page) {
        EXPECT_EQ(Value(page, IDC_STREAM_CHANNEL), 17);
        // Exactly the two entries of the valid block, with values 16 and 17.
        EXPECT_EQ(SendDlgItemMessage(page, IDC_STREAM_RESOLUTION, CB_GETCOUNT, 0, 0), 2);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_RESOLUTION)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_FRAME_RATE))) << "block past the record";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_RATE_SWITCH))) << "a -1 entry allows typing";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_STREAM_COPY_TO))) << "no copy with IP channels";
        Choose(page, IDC_STREAM_RESOLUTION, 17);
        Click(page, kStreamApply);
    });
    EXPECT_EQ(g_rec.compress[0][17].resolution, 17);
    EXPECT_EQ(g_rec.compress[0][17].frameRate, 5u) << "an empty list leaves its field";
    EXPECT_EQ(g_rec.compress[0][17].bitrateType, 0) << "an empty list leaves its field";
}

// ---- Record options ----

class RecordOptionsTest : public StreamTest {
protected:
    // Opens the options dialog from the stream page, runs steps in it, then
    // applies the page.
    void InOptions(const std::function<void(HWND options)>& steps, int streamType = 1) {
        OnStreamPage([&](HWND page) {
            Choose(page, IDC_STREAM_TYPE, streamType);
            // Has to be registered before the click that opens the dialog. The page's Apply comes
            // after it, as that is what stores the options.
            OnNextDialog([&](HWND options) { steps(options); });
            Click(page, IDC_STREAM_OPTIONS);
            Click(page, kStreamApply);
        });
    }
};

TEST_F(RecordOptionsTest, TheExpiryIsANumberUpTo30) {
    // 31 is refused with a message and the dialog stays open, keeping the old 7. 0 is stored but
    // brings a message too. Text without a number and an empty field keep the 7 silently.
    const struct {
        const char* text;
        uint32_t stored;
        const char* hint;
        bool stays;
    } cases[] = {
        {"30", 30, nullptr, false},   {"31", 7, "exceedexpired", true}, {"0", 0, "expiredtime", false},
        {"abc", 7, nullptr, false},   {"", 7, nullptr, false},           {"7", 7, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Differs from the other numbers in the table, so a kept value can be told from a stored
        // one.
        g_rec.schedules[1].expiryDays = 7;
        if (c.hint) AnswerNextBox(IDOK);
        const size_t boxes = Boxes().size();
        InOptions([&](HWND options) {
            SetDlgItemText(options, IDC_OPTIONS_EXPIRY, c.text);
            Click(options, kStreamOk);
            EXPECT_EQ(IsWindow(options) != 0, c.stays);
        });
        EXPECT_EQ(g_rec.schedules[1].expiryDays, c.stored);
        EXPECT_EQ(Boxes().size(), boxes + (c.hint ? 1 : 0));
        if (c.hint) EXPECT_EQ(Boxes().back().text, Caption("recordset", c.hint));
    }
}

TEST_F(RecordOptionsTest, TheAudioBoxIsOfferedOnlyForVideoAndAudio) {
    g_rec.schedules[1].audio = 1;
    InOptions(
        [&](HWND options) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(options, IDC_OPTIONS_AUDIO)));
            Choose(options, IDC_OPTIONS_AUDIO, 0);
            Choose(options, IDC_OPTIONS_PRE_RECORD, 4);
            Click(options, kStreamOk);
        },
        3);
    EXPECT_EQ(g_rec.schedules[1].audio, 0);
    EXPECT_EQ(g_rec.schedules[1].preRecord, 4u);
    // Back to 1, so that the 0 chosen in the hidden box below would show if it were read.
    g_rec.schedules[1].audio = 1;
    InOptions([&](HWND options) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(options, IDC_OPTIONS_AUDIO)));
        Choose(options, IDC_OPTIONS_AUDIO, 0);
        Click(options, kStreamOk);
    });
    EXPECT_EQ(g_rec.schedules[1].audio, 1) << "not read while hidden";
}

// The expiry field is as tall as the fields of the choice boxes in the
// column with it, on both outputs.
TEST_F(RecordOptionsTest, TheExpiryFieldIsAsTallAsTheChoiceBoxes) {
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SCOPED_TRACE(output);
        // Set before the dialog opens, so that it is laid out for this output.
        UseOutput(output);
        InOptions([&](HWND options) {
            // A choice box shows its text in its own edit field (id 100).
            Rect expiry{}, pre{}, preField{};
            ASSERT_TRUE(GetWindowRect(GetDlgItem(options, IDC_OPTIONS_EXPIRY), &expiry));
            ASSERT_TRUE(GetWindowRect(GetDlgItem(options, IDC_OPTIONS_PRE_RECORD), &pre));
            ASSERT_TRUE(GetWindowRect(GetDlgItem(GetDlgItem(options, IDC_OPTIONS_PRE_RECORD), 100), &preField));
            // The height is compared with the inner edit field, but the left edge with the choice
            // box as a whole.
            EXPECT_EQ(expiry.bottom - expiry.top, preField.bottom - preField.top);
            EXPECT_EQ(expiry.left, pre.left);
            // Closes the options without storing them, so that the page can go on.
            SendMessage(options, MSG_COMMAND, IDCANCEL, 0);
        });
    }
}

// ---- The advanced page ----

TEST_F(StreamTest, TheAdvancedPageWritesTheRecoverySwitchAndAsksBeforeChangingTheEsataUse) {
    // The recovery switch alone is written without a question, and the eSATA use goes along
    // unchanged as 0.
    OnPage(1, [&](HWND page, HWND) {
        Choose(page, IDC_ADVANCED_RECOVERY, 1);
        Click(page, kStreamApply);
    });
    ASSERT_EQ(g_rec.esataWrites.size(), 1u);
    EXPECT_EQ(g_rec.esataWrites[0].recovery, 1);
    EXPECT_EQ(g_rec.esataWrites[0].use, 0);

    g_rec.esataWrites.clear();
    // With No the write is held back and the change stays pending, so Apply remains enabled.
    AnswerNextBox(IDNO);
    OnPage(1, [&](HWND page, HWND) {
        Choose(page, IDC_ADVANCED_ESATA, 1);
        Click(page, kStreamApply);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kStreamApply))) << "still to apply";
    });
    EXPECT_EQ(Boxes().back().text, Caption("recordset", "esatafun_change"));
    EXPECT_TRUE(g_rec.esataWrites.empty());

    AnswerNextBox(IDYES);
    OnPage(1, [&](HWND page, HWND) {
        // After Yes a notice comes up during the OK click. Its closing timer is fired by hand so
        // the test need not wait for it.
        OnNextDialog([&](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
        Choose(page, IDC_ADVANCED_ESATA, 1);
        Click(page, kStreamOk);
    });
    ASSERT_EQ(g_rec.esataWrites.size(), 1u);
    EXPECT_EQ(g_rec.esataWrites[0].use, 1);
    EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
    // Clears the flag so that it does not carry over into later tests.
    SetPowerKeyDownFlag(0);
}

}  // namespace
