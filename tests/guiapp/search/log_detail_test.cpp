// The log entry detail: the step buttons by position and stepping to both
// ends, entries the engine leaves unwritten, the S.M.A.R.T. entry, the user
// and host fall-backs with texts that fill their fields, the description
// area's size by entry and a description without a terminator, the object
// row of every kind, and painting.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "address_text.h"
#include "config.h"
#include "control.h"
#include "log_detail_dialog.h"
#include "log_fixture.h"
#include "log_types.h"
#include "time_zones.h"

namespace {

// Feeds made-up log entries to the log detail dialog and checks what its controls show. Most tests
// fill the shared LogEngine::entries first and then call OpenDetail, which selects an entry by its
// position counted from 1, runs the dialog modally and hands its window to the test's lambda. The
// lambda reads the controls through Text, Enabled and Visible, or steps to another entry within
// the same window. Expected labels come from Caption, so they follow the language texts. The
// formatters behind the rows are also called directly, with values that reach their limits.
class LogDetailTest : public LogScreenTest {
protected:
    // A missing control gives a text of its own, so that the comparison fails with a readable
    // message. The buffer has one more character than the reported length, for the terminator, and
    // starts zeroed.
    static std::string Text(HWND dialog, int id) {
        HWND c = GetDlgItem(dialog, id);
        if (!c) return "<missing>";
        std::vector<char> text(static_cast<size_t>(GetWindowTextLength(c)) + 1);
        GetWindowText(c, text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }
    // The steps run while the dialog is open, and the dialog is cancelled afterwards unless they
    // have closed it. A failed ASSERT inside the steps returns from their lambda only, so the
    // cancel still follows and the modal run can end. Index 1 is the first entry of
    // LogEngine::entries.
    void OpenDetail(int index, const std::function<void(HWND)>& steps) {
        SetSelectedLogIndex(index);
        const int result = RunModal([&] { return OpenLogDetailDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) ClickControl(dialog, IDCANCEL);
        });
        EXPECT_EQ(result, 0);
    }
    // The expected time goes through a formatter instead of being spelled out, so the tests check
    // which entry is shown and not how a date is written.
    static std::string When(int32_t time) {
        char t[DATE_TIME_TEXT_LEN];
        FormatDateTimeText(&time, 0, t);
        return t;
    }
    // The unit of height: the description test multiplies its line counts by this.
    static int Line() { return GetGlobalDefine(3); }
};

TEST_F(LogDetailTest, TheStepButtonsFollowThePositionToBothEnds) {
    // The times are 100 times the position, so the time row tells which entry is on show: position
    // 3 must read as When(300).
    LogEngine::entries = {MakeEntry(100, 1, 1), MakeEntry(200, 2, 33), MakeEntry(300, 3, 80)};
    OpenDetail(1, [&](HWND dialog) {
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        // Each row starts from the state the one before it left, so their order matters. Next is
        // sent once more at position 3 and Previous once more at position 1; both must leave the
        // index where it is.
        const struct {
            int button;  // pressed before the check; 0 for none
            int index;
            bool previous, next;
        } steps[] = {
            {0, 1, false, true},           {IDC_LOG_NEXT, 2, true, true},     {IDC_LOG_NEXT, 3, true, false},
            {IDC_LOG_NEXT, 3, true, false}, {IDC_LOG_PREVIOUS, 2, true, true}, {IDC_LOG_PREVIOUS, 1, false, true},
            {IDC_LOG_PREVIOUS, 1, false, true},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(std::to_string(s.button) + " to " + std::to_string(s.index));
            // A disabled button's command arrives all the same when sent.
            if (s.button) SendMessage(dialog, MSG_COMMAND, s.button, 0);
            Pump();  // the buttons take their new state from a queued message
            EXPECT_EQ(g_logDetailIndex, s.index);
            EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_TIME), When(100 * s.index));
            EXPECT_EQ(Enabled(dialog, IDC_LOG_PREVIOUS), s.previous);
            EXPECT_EQ(Enabled(dialog, IDC_LOG_NEXT), s.next);
        }
        // The steps above sent the command straight to the dialog; this goes by way of the button
        // itself, from position 1 to 2.
        ClickControl(dialog, IDC_LOG_NEXT);
        EXPECT_EQ(g_logDetailIndex, 2) << "a click on the enabled button";
    });
    // Entry 1 of 1, and an empty result: nowhere to step.
    for (int count : {1, 0}) {
        // Only the reported count changes; the three entries stay in place. The buttons must
        // therefore follow the count, and even with a count of 0 the dialog has to open.
        LogEngine::reportedCount = count;
        OpenDetail(1, [&](HWND dialog) {
            EXPECT_FALSE(Enabled(dialog, IDC_LOG_PREVIOUS));
            EXPECT_FALSE(Enabled(dialog, IDC_LOG_NEXT));
        });
    }
}

TEST_F(LogDetailTest, AnEntryTheEngineLeavesUnwrittenShowsNothingOfTheEntryBefore) {
    LogEntry first = MakeEntry(1700000000, 3, 80);
    PutText(first.localUser, sizeof first.localUser, "oper");
    PutText(first.description, sizeof first.description, "first");
    first.descriptionLength = 5;
    LogEngine::entries = {first};
    // The engine reports two entries but has only one to give, so stepping to the second asks for
    // an entry that is never filled in. Its rows must look like those of a zeroed entry: time 0
    // and N/A for the texts, with no "oper" or "first" left over.
    LogEngine::reportedCount = 2;
    OpenDetail(1, [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER), "oper");
        ClickControl(dialog, IDC_LOG_NEXT);
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_TIME), When(0));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER), "N/A");
        // The description's text sits in a window inside the scrolling control, so its handle is
        // asked for by message before the text can be read.
        HWND text = reinterpret_cast<HWND>(SendDlgItemMessage(dialog, IDC_LOG_DETAIL_DESCRIPTION, SVM_GETCTRL, 0, 0));
        ASSERT_NE(text, nullptr);
        char buffer[16] = "";
        GetWindowText(text, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "N/A");
    });
}

TEST_F(LogDetailTest, ASmartEntryShowsTheDiskAndTheAttributeList) {
    LogEntry smart = MakeEntry(1700000000, 4, LOG_MINOR_HDD_SMART);
    // The remote host and user are filled in on purpose: the empty fields expected below then show
    // that this kind of entry leaves them out, and not that there was nothing to show.
    smart.remoteHost = 0x01020304;
    PutText(smart.remoteUser, sizeof smart.remoteUser, "remote");
    smart.disk = 2;
    LogEngine::entries = {smart, MakeEntry(10, 3, 80)};
    OpenDetail(1, [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER_LABEL), Caption("searchlog", "serial"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_HOST_LABEL), Caption("searchlog", "firmware"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_PARAM_LABEL), Caption("searchlog", "model"));
        for (int id : {IDC_LOG_DETAIL_USER, IDC_LOG_DETAIL_HOST, IDC_LOG_DETAIL_PARAM}) EXPECT_EQ(Text(dialog, id), "");
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_OBJECT_LABEL), Caption("searchlog", "harddiskno"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_OBJECT), "2");
        HWND list = GetDlgItem(dialog, IDC_LOG_DETAIL_SMART);
        EXPECT_TRUE(Visible(dialog, IDC_LOG_DETAIL_SMART));
        EXPECT_FALSE(Visible(dialog, IDC_LOG_DETAIL_DESCRIPTION));
        EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0), 8);
        // The entry brings no attributes, so the list has its columns but no rows.
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
        const char* captions[] = {"smart_id",    "smart_attribute", "smart_flags", "smart_threshold",
                                  "smart_value", "smart_worst",     "smart_raw",   "smart_status"};
        // The list view writes each heading into the buffer given in info, whose size must be set
        // before the message is sent. The order of captions is the order of the columns.
        for (int c = 0; c < 8; ++c) {
            char text[32] = "";
            ListViewColumnInfo info{};
            info.text = text;
            info.textMax = sizeof text;
            SendMessage(list, LVM_GETCOLUMN, c, reinterpret_cast<LPARAM>(&info));
            EXPECT_EQ(text, Caption("diskmanager", captions[c]));
        }
        // The next entry brings the description and the usual labels back.
        ClickControl(dialog, IDC_LOG_NEXT);
        EXPECT_FALSE(Visible(dialog, IDC_LOG_DETAIL_SMART));
        EXPECT_TRUE(Visible(dialog, IDC_LOG_DETAIL_DESCRIPTION));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER_LABEL), Caption("searchlog", "panelusername"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_HOST_LABEL), Caption("searchlog", "hostaddr"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_PARAM_LABEL), Caption("searchlog", "paratype"));
    });
}

TEST_F(LogDetailTest, TheUserAndHostFallBacks) {
    // A host of 0 selects the local user and label, with N/A for an empty name; any other host
    // here selects the remote ones, where an empty name stays empty. The address is read from the
    // highest byte down: 0xAC084C42 is AC, 08, 4C, 42, or 172.8.76.66. Names longer than the field
    // come back as their first 16 characters.
    const struct {
        const char* name;
        uint32_t host;
        std::string local, remote;
        const char* label;
        std::string user, hostText;
    } cases[] = {
        {"local, no name", 0, "", "someone", "panelusername", "N/A", "N/A"},
        {"local", 0, "oper", "", "panelusername", "oper", "N/A"},
        {"local, the field full", 0, "abcdefghijklmnopqrst", "", "panelusername", "abcdefghijklmnop", "N/A"},
        {"remote, no name", 0xAC084C42, "oper", "", "netusername", "", "172.8.76.66"},
        {"remote, the field full", 0xFFFFFFFF, "", "0123456789ABCDEFXYZ", "netusername", "0123456789ABCDEF",
         "255.255.255.255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogEntry e = MakeEntry(1, 3, 112);
        e.remoteHost = c.host;
        PutText(e.localUser, sizeof e.localUser, c.local);
        PutText(e.remoteUser, sizeof e.remoteUser, c.remote);
        LogEngine::entries = {e};
        OpenDetail(1, [&](HWND dialog) {
            EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER_LABEL), Caption("searchlog", c.label));
            EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_USER), c.user);
            EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_HOST), c.hostText);
        });
    }
}

// The row shows the minor type alone until the language is 2, when it becomes major, two dashes,
// minor. The language is global, so the test puts the old value back for those that follow.
TEST_F(LogDetailTest, TheTypeRowJoinsBothTypesInLanguageTwo) {
    LogEngine::entries = {MakeEntry(1, 2, 33)};
    char major[LOG_TYPE_TEXT_LEN], minor[LOG_TYPE_TEXT_LEN];
    LogMajorTypeText(2, major);
    LogMinorTypeText(&LogEngine::entries[0], minor);
    OpenDetail(1, [&](HWND dialog) { EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_TYPE), minor); });
    const int saved = SystemInfo.language;
    SystemInfo.language = 2;
    OpenDetail(1, [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_TYPE), std::string(major) + "--" + minor);
    });
    SystemInfo.language = saved;
}

TEST_F(LogDetailTest, TheDescriptionAreaIsSizedByTheEntry) {
    const CtrlInfo* description = nullptr;
    {
        CtrlInfo* info = nullptr;
        // The layout record is needed for its x, which sets the left and right margins of the
        // expected width below.
        ASSERT_EQ(GetCtrlInfo("searchlog", "description", &info), 1);
        description = info;
    }
    // The rows also fix which rule wins. Length 0 gives 3 lines although parameter 4 alone would
    // give 53. Minor types 165 and 36 override the 11 lines of parameter 2, while parameter 4
    // keeps its 53 with minor type 165. The extra type counts only when the parameter is 0: with
    // extra 100, parameter 2 still gives 11 lines and not 24.
    const struct {
        const char* name;
        int length, param, minor, extra;
        int lines;
        bool wide;
    } cases[] = {
        {"empty", 0, 4, 165, 100, 3, false},       {"parameter 4", 9, 4, 165, 0, 53, false},
        {"overdue", 9, 2, 165, 0, 85, false},      {"disk error", 9, 2, 36, 100, 18, true},
        {"parameter 2", 9, 2, 80, 100, 11, false}, {"parameter 8", 9, 8, 80, 100, 13, false},
        {"alarm output", 9, 0, 80, 101, 3, false}, {"alarm input", 9, 0, 80, 100, 24, false},
        {"extra 106", 9, 0, 80, 106, 7, false},    {"any other", 9, 0, 80, 0, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogEntry e = MakeEntry(1, 3, c.minor);
        e.descriptionLength = c.length;
        e.paramType = c.param;
        e.extraType = c.extra;
        // The text is there even in the row of length 0, which must nevertheless show N/A: the
        // stored length decides, not the first character.
        PutText(e.description, sizeof e.description, "text");
        LogEngine::entries = {e};
        OpenDetail(1, [&](HWND dialog) {
            HWND text = reinterpret_cast<HWND>(SendDlgItemMessage(dialog, IDC_LOG_DETAIL_DESCRIPTION, SVM_GETCTRL, 0, 0));
            ASSERT_NE(text, nullptr);
            Rect rc{};
            GetClientRect(text, &rc);
            EXPECT_EQ(rc.bottom - rc.top, c.lines * Line());
            // The multiplication comes before the division, so the fraction is not lost: a dialog
            // width of 600 would give 800 - 40 = 760. The cap of 1020 below takes effect once the
            // dialog is wider than 795.
            const int w = c.wide ? g_logDetailWidth * 4 / 3 - 40 : g_logDetailWidth - 2 * description->x - 20;
            // The wide text scrolls sideways (the window system keeps a window
            // within the screen's width); the others wrap before the scroll bar.
            const int visible =
                static_cast<int>(SendDlgItemMessage(dialog, IDC_LOG_DETAIL_DESCRIPTION, SVM_GETVISIBLEWIDTH, 0, 0));
            EXPECT_EQ(rc.right - rc.left, c.wide ? std::min(w, 1020) : std::min(w, visible));
            char buffer[16] = "";
            GetWindowText(text, buffer, sizeof buffer);
            EXPECT_STREQ(buffer, c.length == 0 ? "N/A" : "text");
        });
    }
}

TEST_F(LogDetailTest, ADescriptionWithoutATerminatorIsReadWithinItsField) {
    LogEntry e = MakeEntry(1, 3, 119);
    std::memset(e.description, 'x', sizeof e.description);  // no zero byte anywhere
    // Neither the length nor a zero byte limits the text here, so only the size of the field can
    // stop the reading.
    e.descriptionLength = INT_MAX;
    LogEngine::entries = {e};
    OpenDetail(1, [&](HWND dialog) {
        HWND text = reinterpret_cast<HWND>(SendDlgItemMessage(dialog, IDC_LOG_DETAIL_DESCRIPTION, SVM_GETCTRL, 0, 0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(GetWindowTextLength(text), LOG_DESCRIPTION_LEN);
        Pump();
    });
}

TEST_F(LogDetailTest, TheObjectRowOfEveryKind) {
    // An alarm number holds a unit in its upper part and an input or output in its low byte: 3 *
    // 256 + 2 reads as D3<-2, and 256 as D1->0. Below 256 the prefix is A. For 3/82 the extra type
    // chooses between alarm input (100), alarm output (101) and channel, whereas 0/1 stays with
    // the channel even at extra 100. Channels of 0 or less give N/A.
    const struct {
        int major, minor, extra, channel, in, out;
        const char* label;
        std::string value;
    } cases[] = {
        {1, 1, 0, 0, 5, 0, "alarminno", "A<-5"},
        {1, 1, 0, 0, 3 * 256 + 2, 0, "alarminno", "D3<-2"},
        {1, 2, 0, 0, 0, 256, "alarmoutno", "D1->0"},
        {1, 3, 0, 2, 0, 0, "channelno", "A2"},
        {2, 35, 0, 0, 0, 0, "harddiskno", "7"},
        {2, 33, 0, 0, 0, 0, "channelno", "N/A"},
        {3, 92, 0, 0, 0, 0, "harddiskno", "7"},
        {3, 144, 0, 0, 0, 0, "harddiskno", "7"},
        {3, 137, 0, 0, 0, 4, "alarmoutno", "A->4"},
        {3, 116, 0, 1, 0, 0, "transchan", ""},
        {3, 117, 0, 2, 0, 0, "transchan", ""},
        {3, 116, 0, 3, 0, 0, "transchan", ""},
        {3, 124, 0, 1, 0, 0, "voicechan", ""},
        {3, 125, 0, 2, 0, 0, "voicechan", ""},
        {3, 82, 100, 0, 9, 0, "alarminno", "A<-9"},
        {3, 82, 101, 0, 0, 1, "alarmoutno", "A->1"},
        {3, 82, 0, 1, 0, 0, "channelno", "A1"},
        {4, 168, 0, 0, 0, 0, "harddiskno", "7"},
        {4, 163, 0, -4, 0, 0, "channelno", "N/A"},
        {0, 1, 100, 1, 0, 0, "channelno", "A1"},
    };
    // Indexed by channel - 1, so the rows of minor type 116 and 117 must keep their channel
    // between 1 and 3. The last, empty text is what a channel without a type caption shows.
    const std::string values116[] = {Caption("searchlog", "trans_type1"), Caption("searchlog", "trans_type2"), ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "/" + std::to_string(c.minor) + "/" + std::to_string(c.extra));
        LogEntry e = MakeEntry(1, c.major, c.minor);
        e.extraType = c.extra;
        e.channel = c.channel;
        e.alarmIn = c.in;
        e.alarmOut = c.out;
        // The same disk goes into every entry, so rows about an alarm or a channel also show that
        // it is ignored there.
        e.disk = 7;
        char label[LOG_VALUE_TEXT_LEN], value[LOG_VALUE_TEXT_LEN];
        LogObjectText(&e, label, value);
        EXPECT_EQ(label, Caption("searchlog", c.label));
        std::string expect = c.value;
        if (c.minor == 116 || c.minor == 117) expect = values116[c.channel - 1];
        // The voice rows take their caption from the minor type, not from the channel; the empty
        // values in the table are replaced here because captions depend on the language.
        if (c.minor == 124) expect = Caption("searchlog", "voicechan_type0");
        if (c.minor == 125) expect = Caption("searchlog", "voicechan_type1");
        EXPECT_EQ(value, expect);
    }
    // The dialog shows the same label and value.
    LogEntry e = MakeEntry(1, 3, 116);
    e.channel = 2;
    LogEngine::entries = {e};
    OpenDetail(1, [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_OBJECT_LABEL), Caption("searchlog", "transchan"));
        EXPECT_EQ(Text(dialog, IDC_LOG_DETAIL_OBJECT), Caption("searchlog", "trans_type2"));
    });
}

TEST(LogDetailTexts, AlarmLinksAndChannels) {
    // The split falls at 256: 255 is still A, 256 is D1 with 0. INT_MAX is 8388607 * 256 + 255,
    // the longest text tried. A negative value keeps its sign under A, and a kind other than 1 or
    // 2 gives no text.
    const struct {
        int value, kind;
        const char* text;
    } links[] = {
        {0, 1, "A<-0"}, {255, 2, "A->255"}, {256, 1, "D1<-0"}, {511, 2, "D1->255"},
        {-3, 1, "A<--3"}, {INT_MAX, 1, "D8388607<-255"}, {5, 3, ""}, {5, 0, ""},
    };
    for (const auto& l : links) {
        // Starts with other text, so an empty result proves that the formatter wrote its
        // terminator.
        char text[LOG_VALUE_TEXT_LEN] = "junk";
        FormatAlarmLinkText(text, l.value, l.kind);
        EXPECT_STREQ(text, l.text) << l.value << " " << l.kind;
    }
    char text[LOG_VALUE_TEXT_LEN];
    LogChannelText(text, 0);
    EXPECT_STREQ(text, "N/A");
    LogChannelText(text, INT_MIN);
    EXPECT_STREQ(text, "N/A");
}

TEST_F(LogDetailTest, TheTextFormattersOfAnEntrysParameters) {
    // The first four bits of a channel mask are now A1 to A4 and the rest count from D1. In the
    // mask below bits 0, 4, 5 and 63 are set; bit 63 is D60, since 63 - 4 + 1 = 60.
    GetDeviceAbility()->analogChanCount = 4;
    char text[64];
    FormatLogChannelList(text, sizeof text, 0x8000000000000031ull);
    EXPECT_STREQ(text, "A1 D1 D2 D60 ");
    FormatLogChannelList(text, sizeof text, 0);
    EXPECT_STREQ(text, "");
    // Eight bytes hold seven characters and the terminator, so the cut may fall in the middle of a
    // name.
    char small[8];
    FormatLogChannelList(small, sizeof small, 0xFFull);  // "A1 A2 A3 A4 D1 ..." cut to its room
    EXPECT_STREQ(small, "A1 A2 A");
    // 2 * 256 + 7 becomes D2<-7, as in the single link texts; each item is followed by a space,
    // the last one too.
    const int32_t inputs[] = {3, 2 * 256 + 7, -1};
    FormatLogAlarmInList(text, sizeof text, inputs, 3);
    EXPECT_STREQ(text, "A<-3 D2<-7 A<--1 ");
    // A null list gives an empty text whatever the count says.
    FormatLogAlarmInList(text, sizeof text, nullptr, 5);
    EXPECT_STREQ(text, "");
    // The six bytes are read as one number, highest first, and written in decimal: 0x001A2B3C4D5E
    // is 112394521950. All ones gives 2^48 - 1, which needs more than 32 bits.
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    FormatLogMacNumber(text, sizeof text, mac);
    EXPECT_STREQ(text, "112394521950");
    const uint8_t ones[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    FormatLogMacNumber(text, sizeof text, ones);
    EXPECT_STREQ(text, "281474976710655");

    // The entry as text: one line a field, the description read within its
    // field and the whole cut to the room given.
    LogEntry e = MakeEntry(0, 3, 112);
    e.remoteHost = 0xAC084C42;
    PutText(e.remoteUser, sizeof e.remoteUser, "admin");
    // The length says 1 but the whole field is expected in the text, and the field has no
    // terminator, so its size must end the reading.
    e.descriptionLength = 1;
    std::memset(e.description, 'x', sizeof e.description);
    std::vector<char> all(8192);
    FormatLogDetailText(all.data(), all.size(), &e);
    const std::string lines(all.data());
    // Position 0 makes the time the first line; the other fields are only looked for somewhere in
    // the text.
    EXPECT_EQ(lines.find(Caption("searchlog", "recordtime") + ": " + When(0) + "\r\n"), 0u);
    EXPECT_NE(lines.find(Caption("searchlog", "netusername") + ": admin\r\n"), std::string::npos);
    EXPECT_NE(lines.find(Caption("searchlog", "hostaddr") + ": 172.8.76.66\r\n"), std::string::npos);
    const std::string tail = Caption("searchlog", "description") + ": " + std::string(LOG_DESCRIPTION_LEN, 'x') + "\r\n";
    // Must hold before the subtraction below, which would wrap around for a shorter text and make
    // substr throw.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(lines.substr(lines.size() - tail.size()), tail);
    char cut[40];
    FormatLogDetailText(cut, sizeof cut, &e);
    // A cut text still ends in a terminator: 39 characters in 40 bytes.
    EXPECT_EQ(std::strlen(cut), sizeof cut - 1);
    // The buffer still holds the cut text, so a null entry has to clear it.
    FormatLogDetailText(cut, sizeof cut, nullptr);
    EXPECT_STREQ(cut, "");
}

TEST_F(LogDetailTest, PaintsItsLabelsAndTheBottomBand) {
    LogEngine::entries = {MakeEntry(1, 3, 80)};
    OpenDetail(1, [&](HWND dialog) {
        // Lets the dialog paint before a pixel is read from the frame.
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        // One point of the bottom band, 20 pixels in from the left edge and 10 up from the bottom,
        // taken from the window's place on the screen.
        EXPECT_EQ(Pixel(rc.left + 20, rc.bottom - 10), 0x282725u);
        EXPECT_EQ(GetWindowCaption(dialog), Caption("searchlog", "logdetail_title"));
    });
}

}  // namespace
