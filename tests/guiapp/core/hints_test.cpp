// Hints and questions in the running window system, answered by script:
// modal boxes outside playback, the playback rule (one non-blocking box per
// output, questions answering -1), the question that forbids the output
// switch, the power-key flag around the reboot and permission boxes, the PTZ
// window told around its error box, and captions cut or shown plain.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app_messages.h"
#include "config.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "hints.h"
#include "drawn_texts.h"
#include "screen_harness.h"
#include "shutdown_notice.h"
#include "shared_screen_state.h"
#include "config/layout_internal.h"

namespace {

// Each test sets up the state a hint depends on (screen mode, output, flags, captions), calls the
// hint on Host() and checks its result, the box it showed and the flags it left behind. A modal
// box holds the call until it is answered, so AnswerNextBox comes before the call, and its
// optional callback looks at the state while the box is open. Modal boxes are read back from
// Boxes(), which keeps earlier ones too, while non-blocking boxes are found in OpenBoxes() and
// closed by message. The last part shows the format captions filled with numbers, in each language
// and on both outputs, and checks where their lines break.
class HintsTest : public ScreenTest {
protected:
    std::string Attention() { return Caption("searchlog", "attention"); }
    void ExpectLastBox(const char* section, const char* key) {
        // Guards the back() calls below, which are undefined on an empty list. A fatal assertion
        // leaves just this helper, so the calling test goes on after it.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption(section, key)) << section << " / " << key;
        EXPECT_EQ(Boxes().back().caption, Attention());
    }
};

// ---- Modal boxes outside playback ----

struct OkHint {
    const char* name;
    // The signature takes the parent window and nothing else, so hints that need more arguments
    // have tests of their own further down.
    int (*show)(HWND);
    const char* section;
    const char* key;
    int result;  // after OK
};

// A row passes when the box shows the text of its section and key under the common attention
// caption. ShowIpcRebootHint is the one row whose OK gives 1; the rest give 0.
const OkHint kOkHints[] = {
    {"ShowIpcRebootHint", ShowIpcRebootHint, "alarmset", "ipcreboot", 1},
    {"ShowAlarmLayHint", ShowAlarmLayHint, "alarmset", "lay", 0},
    {"ShowIpcRecordHint", ShowIpcRecordHint, "recordset", "ipcamerahint", 0},
    {"ShowSetParamErrorHint", ShowSetParamErrorHint, "recordset", "setparamerror", 0},
    {"ShowSetTimeErrHint", ShowSetTimeErrHint, "recordset", "settimeerr2", 0},
    {"ShowPermissionHint", ShowPermissionHint, "userset", "permission", 0},
    {"ShowSwitchChannelHint", ShowSwitchChannelHint, "preview", "switchchannel", 0},
    {"Show720pRecHint", Show720pRecHint, "playback", "720prechint", 0},
    {"ShowPtzErrorHint", ShowPtzErrorHint, "ptzcontrol", "ptzerror", 0},
    {"ShowNoChanHint", ShowNoChanHint, "searchrecord", "nochan_hint", 0},
    {"ShowNoRecordHint", ShowNoRecordHint, "playback", "norecordhint", 0},
    {"ShowNoDeviceHint", ShowNoDeviceHint, "searchresult", "nodeviceerrorhint", 0},
    {"ShowErrInvalidArgHint", ShowErrInvalidArgHint, "searchresult", "errinvalidarg", 0},
    {"ShowHddReadOnlyHint", ShowHddReadOnlyHint, "manualrecord", "hddreadonly", 0},
    {"ShowHddEmptyHint", ShowHddEmptyHint, "manualrecord", "hddempty", 0},
    {"ShowSelectDiskHint", ShowSelectDiskHint, "diskmanager", "selectdisk", 0},
    {"ShowNoAvailableChanHint", ShowNoAvailableChanHint, "mainmenu", "noavailablechan", 0},
};

TEST_F(HintsTest, EveryOkHintIsAModalBoxOfItsCaption) {
    for (const OkHint& h : kOkHints) {
        SCOPED_TRACE(h.name);
        AnswerNextBox(IDOK);
        EXPECT_EQ(h.show(Host()), h.result);
        ExpectLastBox(h.section, h.key);
        // The modal box must be gone by the time the call returns.
        EXPECT_TRUE(OpenBoxes().empty());
    }
    AnswerNextBox(IDOK);
    // ShowHint hands back the button's id itself, where the hints in the table turn it into 0 or
    // 1.
    EXPECT_EQ(ShowHint(Host(), "searchrecord", "nochan_hint"), IDOK);
    ExpectLastBox("searchrecord", "nochan_hint");
    // With IP channels the no-channel hint asks to add a camera.
    EngineOverride ip(&EngineOps::HasIpChannels, +[] { return 1; });
    AnswerNextBox(IDOK);
    // The same function gave "noavailablechan" in the table above; the engine's answer alone
    // changes the key.
    ShowNoAvailableChanHint(Host());
    ExpectLastBox("mainmenu", "addipc_hint");
}

TEST_F(HintsTest, AMissingTextShowsNothing) {
    EXPECT_EQ(ShowHint(Host(), "searchlog", "nosuchkey"), 0);
    EXPECT_EQ(AskHint(Host(), "searchlog", "nosuchkey"), 0);
    // A question that cannot be shown counts as declined: this one gives IDNO, while its
    // neighbours give 0, which is not a button's answer.
    EXPECT_EQ(AskHintNoSwitch(Host(), "searchlog", "nosuchkey"), IDNO);
    EXPECT_EQ(AskRebootHint(Host(), "searchlog", "nosuchkey"), 0);
    // A null text is treated like a missing one. No answer is queued in this test, since no box
    // may appear.
    EXPECT_EQ(ShowHintText(Host(), nullptr), 0);
    EXPECT_TRUE(Boxes().empty());
}

struct Question {
    const char* name;
    int (*ask)(HWND);
    const char* section;
    const char* key;
    // What the function returns after each button: some pass the button's id through, others turn
    // it into 1 or 0, so callers must not mix the two.
    int yes, no;
};

// These two wrappers fix the section and key, so that the three-argument questions fit the table's
// one-argument pointer.
int AskHintOutputSwitch(HWND parent) { return AskHint(parent, "preview", "output_switch"); }
int AskNoSwitch(HWND parent) { return AskHintNoSwitch(parent, "preview", "output_switch"); }

const Question kQuestions[] = {
    {"AskHint", AskHintOutputSwitch, "preview", "output_switch", IDYES, IDNO},
    {"AskHintNoSwitch", AskNoSwitch, "preview", "output_switch", IDYES, IDNO},
    {"AskOutputSwitch", AskOutputSwitch, "preview", "output_switch", 1, 0},
    {"AskGuideExit", AskGuideExit, "startguide", "guideexit", 1, 0},
    {"AskShutdown", AskShutdown, "shutdown", "shutdownhint", IDYES, IDNO},
};

TEST_F(HintsTest, QuestionsAnswerYesAndNo) {
    for (const Question& q : kQuestions) {
        SCOPED_TRACE(q.name);
        AnswerNextBox(IDYES);
        EXPECT_EQ(q.ask(Host()), q.yes);
        ExpectLastBox(q.section, q.key);
        AnswerNextBox(IDNO);
        EXPECT_EQ(q.ask(Host()), q.no);
    }
    AnswerNextBox(IDYES);
    // This question takes the text itself instead of a section and key, so the box is compared
    // with the literal.
    EXPECT_EQ(AskHintText(Host(), "ready text"), IDYES);
    EXPECT_EQ(Boxes().back().text, "ready text");
}

TEST_F(HintsTest, TheOutputSwitchQuestionIsNotAskedWhileSwitchingIsForbidden) {
    EnableDispSwitch(0);
    // The result is the same 0 as for a No, so a caller cannot tell a forbidden switch from a
    // declined one.
    EXPECT_EQ(AskOutputSwitch(Host()), 0);
    EXPECT_TRUE(Boxes().empty());
}

// The interface moves only from the live view or playback with no modal
// screen open; anywhere else the answer is the refusal, asked nothing, also
// while the switch is forbidden.
TEST_F(HintsTest, TheOutputSwitchIsRefusedWithAHintOverAnyOtherScreen) {
    struct Mode {
        int mode;
        bool refused;
    } modes[] = {{SCREEN_MODE_LIVE, false},          {SCREEN_MODE_PTZ, true},
                 {SCREEN_MODE_IMAGE_ADJUST, true},   {SCREEN_MODE_OSD_EDIT, true},
                 {SCREEN_MODE_MOTION_EDIT, true},    {SCREEN_MODE_ZOOM, true}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        SetScreenMode(m.mode);
        // The answer has to suit the box expected. In the live view the question comes up, Yes is
        // queued and the result is 1; in PTZ mode the refusal comes up, OK is queued and the
        // result is 0.
        AnswerNextBox(m.refused ? IDOK : IDYES);
        EXPECT_EQ(AskOutputSwitch(Host()), m.refused ? 0 : 1);
        ExpectLastBox("preview", m.refused ? "output_close_first" : "output_switch");
    }
    SetScreenMode(SCREEN_MODE_LIVE);
    // A forbidden switch with no dialog open shows nothing, as the test before checks. With a
    // dialog open the refusal box appears for both values, so the open screen is what decides.
    for (int forbidden : {0, 1}) {
        SCOPED_TRACE(forbidden);
        EnableDispSwitch(forbidden ? 0 : 1);
        // The boxes of the loop above are still listed, so the count is taken here and must grow
        // by exactly one.
        const size_t boxes = Boxes().size();
        AnswerNextBox(IDOK);
        // The second function runs while the dialog is open, and the dialog is also the parent
        // passed to the question.
        RunModal([&] { return OpenDialog(DefaultDialogProc, {100, 100, 400, 300}); },
                 [&](HWND dialog) { EXPECT_EQ(AskOutputSwitch(dialog), 0); });
        ASSERT_EQ(Boxes().size(), boxes + 1);
        ExpectLastBox("preview", "output_close_first");
    }
    EnableDispSwitch(1);
}

// ---- The playback rule ----

TEST_F(HintsTest, OverPlaybackOneNonBlockingBoxReplacesTheOther) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // In playback ShowHint returns the new box's window handle instead of a button id, and returns
    // while the box is still open. No answer is queued for it.
    const LRESULT first = ShowHint(Host(), "playback", "norecordhint");
    const HWND box1 = reinterpret_cast<HWND>(first);
    ASSERT_TRUE(IsWindow(box1));
    EXPECT_EQ(GetMsgBoxWindow(), box1);
    // The idle flag reads 0 while a non-blocking box is open on the output and 1 when there is
    // none.
    EXPECT_EQ(GetPlaybackBoxIdleEx(GetCurDispDev()), 0);
    EXPECT_EQ(BoxText(box1), Caption("playback", "norecordhint"));
    EXPECT_EQ(OpenBoxes().size(), 1u);

    const HWND box2 = reinterpret_cast<HWND>(ShowHint(Host(), "playback", "720prechint"));
    ASSERT_TRUE(IsWindow(box2));
    // Comparing with a list of one handle checks two things at once: the first box is gone, and
    // the second is the sole one open.
    EXPECT_EQ(OpenBoxes(), std::vector<HWND>{box2}) << "never two boxes on one output";
    EXPECT_EQ(GetMsgBoxWindow(), box2);
    EXPECT_EQ(GetPlaybackBoxIdleEx(GetCurDispDev()), 0);

    // A question answers -1 at once and replaces the box too.
    EXPECT_EQ(AskHint(Host(), "preview", "output_switch"), -1);
    // The AskHint box from the line before is replaced in its turn, so the text found below is the
    // shutdown question's. The -1 is neither IDYES nor IDNO: callers must treat it as not
    // answered.
    EXPECT_EQ(AskShutdown(Host()), -1);
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(BoxText(OpenBoxes()[0]), Caption("shutdown", "shutdownhint"));
    EXPECT_TRUE(Boxes().empty()) << "nothing modal";

    // The box closing by itself puts the flags back.
    SendMessage(OpenBoxes()[0], MSG_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(OpenBoxes().empty());
    // HWND_INVALID marks that no box is recorded. A handle left here would refer to a window that
    // no longer exists.
    EXPECT_EQ(GetMsgBoxWindow(), HWND_INVALID);
    EXPECT_EQ(GetPlaybackBoxIdleEx(GetCurDispDev()), 1);
}

TEST_F(HintsTest, PlaybackFailuresAreNonBlockingEvenOutsidePlaybackAndActive) {
    // The screen mode is not set to playback here, yet no answer is needed. The second hint
    // replaces the first one's box, so the count is 1 on both passes.
    for (int (*show)(HWND) : {ShowPreviewPbFailedHint, ShowPlaybackFailedHint}) {
        // Unlike ShowHint over playback, these return 0 and not the handle, so the box has to be
        // found through OpenBoxes() or GetMsgBoxWindow().
        EXPECT_EQ(show(Host()), 0);
        ASSERT_EQ(OpenBoxes().size(), 1u);
        EXPECT_EQ(GetActiveWindow(), OpenBoxes()[0]);
        EXPECT_EQ(GetMsgBoxWindow(), OpenBoxes()[0]);
    }
    // After the loop the box left open belongs to the last hint, ShowPlaybackFailedHint.
    EXPECT_EQ(BoxText(OpenBoxes()[0]), Caption("playback", "playbackfailed"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HintsTest, EachOutputKeepsItsOwnBoxState) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    ShowHint(Host(), "playback", "norecordhint");
    const HWND mainBox = GetMsgBoxWindow();
    UseOutput(DISP_DEV_CVBS);
    EXPECT_EQ(GetMsgBoxWindow(), HWND_INVALID);
    EXPECT_EQ(GetPlaybackBoxIdleEx(DISP_DEV_CVBS), 1);
    EXPECT_EQ(GetPlaybackBoxIdleEx(DISP_DEV_VGA), 0);
    // Not in playback on the second output: modal there.
    AnswerNextBox(IDOK);
    // The screen mode set above belongs to the first output. On the second one the same call is
    // modal and returns the button's id.
    EXPECT_EQ(ShowHint(Host(), "playback", "norecordhint"), IDOK);
    UseOutput(DISP_DEV_VGA);
    // Neither the switch of outputs nor the modal box on the other one disturbed the first
    // output's record.
    EXPECT_EQ(GetMsgBoxWindow(), mainBox);
}

TEST_F(HintsTest, KeepingTheNonBlockingBoxInFront) {
    // The result tells whether a box exists: 1 for none, 0 for one, including the case below where
    // it is not brought to the front.
    EXPECT_EQ(KeepMsgBoxActive(), 1) << "no box";
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    const HWND box = reinterpret_cast<HWND>(ShowHint(Host(), "playback", "norecordhint"));
    SetActiveWindow(Host());
    EXPECT_EQ(KeepMsgBoxActive(), 0);
    EXPECT_EQ(GetActiveWindow(), box);
    // Set by hand to stand for an open modal question. It is a global, so it is put back to 0 at
    // the end of the test.
    g_questionOpen = 1;
    SetActiveWindow(Host());
    EXPECT_EQ(KeepMsgBoxActive(), 0);
    EXPECT_EQ(GetActiveWindow(), Host()) << "the modal question keeps the focus";
    g_questionOpen = 0;
}

// ---- The question that forbids the output switch ----

TEST_F(HintsTest, AskHintNoSwitchOverPlaybackLeavesTheFlagsAsFound) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    const int out = GetCurDispDev();
    // The flags are raised just for as long as the question is open, so they can be checked from
    // this callback but not after the call.
    AnswerNextBox(IDYES, [&](HWND) {
        EXPECT_EQ(g_questionOpen, 1);
        EXPECT_EQ(GetPlaybackBoxIdleEx(out), 0);
        EXPECT_EQ(GetDispSwitchEnabled(), 0) << "no output switch while it is open";
    });
    // This question stays modal over playback and returns the real answer, where AskHint would
    // return -1.
    EXPECT_EQ(AskHintNoSwitch(Host(), "preview", "output_switch"), IDYES);
    EXPECT_EQ(g_questionOpen, 0);
    EXPECT_EQ(GetPlaybackBoxIdleEx(out), 1);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);

    // With a non-blocking box open it stays open and counted.
    const HWND box = reinterpret_cast<HWND>(ShowHint(Host(), "playback", "norecordhint"));
    AnswerNextBox(IDNO);
    EXPECT_EQ(AskHintNoSwitch(Host(), "preview", "output_switch"), IDNO);
    EXPECT_EQ(g_questionOpen, 0);
    // The flag goes back to the value found, not to a fixed 1: the non-blocking box was open
    // before the question and still is, so the output is not idle.
    EXPECT_EQ(GetPlaybackBoxIdleEx(out), 0);
    EXPECT_EQ(GetMsgBoxWindow(), box);

    // A missing text: the same flags, the switch never touched.
    SendMessage(box, MSG_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(AskHintNoSwitch(Host(), "preview", "nosuchkey"), IDNO);
    EXPECT_EQ(g_questionOpen, 0);
    EXPECT_EQ(GetPlaybackBoxIdleEx(out), 1);

    // A switch forbidden before stays forbidden after.
    EnableDispSwitch(0);
    AnswerNextBox(IDYES);
    AskHintNoSwitch(Host(), "preview", "output_switch");
    // The same rule for the switch: 0 before the question, 0 after it. Enabling it unconditionally
    // would undo the caller's ban.
    EXPECT_EQ(GetDispSwitchEnabled(), 0);
}

TEST_F(HintsTest, AskHintTextOverPlaybackCountsAsAnOpenBox) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    AnswerNextBox(IDNO, [&](HWND) {
        EXPECT_EQ(g_questionOpen, 1);
        EXPECT_EQ(GetDispSwitchEnabled(), 1) << "this one does not forbid the switch";
    });
    // Modal over playback as well, so the button's answer comes back instead of -1.
    EXPECT_EQ(AskHintText(Host(), "sure?"), IDNO);
    EXPECT_EQ(g_questionOpen, 0);
    EXPECT_EQ(GetPlaybackBoxIdleEx(GetCurDispDev()), 1);
}

// ---- The power-key flag ----

TEST_F(HintsTest, ThePowerKeyFlagAfterTheRebootQuestions) {
    struct Case {
        int answer;
        int result;
        // The power-key flag expected after the question: Yes leaves it raised, No lowers it.
        int flag;
    } cases[] = {{IDYES, 1, 1}, {IDNO, 0, 0}};
    for (const Case& c : cases) {
        SetPowerKeyDownFlag(0);
        AnswerNextBox(c.answer, [](HWND) { EXPECT_EQ(GetPowerKeyDownFlag(), 1) << "raised before the box"; });
        EXPECT_EQ(AskRebootHint(Host(), "displayset", "reboothint"), c.result);
        EXPECT_EQ(GetPowerKeyDownFlag(), c.flag);
        EXPECT_EQ(Boxes().back().caption, Attention());
    }
    for (const Case& c : cases) {
        SetPowerKeyDownFlag(0);
        // A value that neither notice uses: the reboot notice sets 1 and the shutdown notice 0, so
        // -1 afterwards means no notice was shown.
        g_shutdownNoticeKind = -1;
        AnswerNextBox(c.answer, [](HWND) { EXPECT_EQ(GetPowerKeyDownFlag(), 1); });
        // Queued for Yes alone, as No opens no notice. Firing the notice's close timer ends it
        // without waiting for real time to pass.
        if (c.answer == IDYES) OnNextDialog([&](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
        // The result is 0 for both answers, so the difference shows in the notice kind and not in
        // the return value.
        EXPECT_EQ(AskDisplayReboot(Host()), 0);
        EXPECT_EQ(GetPowerKeyDownFlag(), 0) << "no question, or the notice over: the key asks again";
        EXPECT_EQ(g_shutdownNoticeKind, c.answer == IDYES ? 1 : -1) << "the reboot notice on Yes";
    }
    ExpectLastBox("displayset", "reboothint");
    // The permission box after the power key lowers the flag.
    SetPowerKeyDownFlag(1);
    AnswerNextBox(IDOK);
    ShowPermissionHint(Host());
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    OnNextDialog([&](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
    EXPECT_EQ(RunShutdown(Host()), 1);
    EXPECT_EQ(g_shutdownNoticeKind, 0);
}

// ---- The PTZ window ----

TEST_F(HintsTest, ThePtzErrorBoxIsAnnouncedToThePtzWindow) {
    HWND ptz = OpenRecordingWindow({0, 0, 200, 100}, "ptz");
    ASSERT_NE(ptz, HWND_INVALID);
    SetPtzCtrlWindow(ptz);
    // Filled in from inside the box, so that the begin message can be told apart from the end
    // message, which may come only after the box is answered.
    std::vector<int> whileOpen;
    AnswerNextBox(IDOK, [&](HWND) {
        EXPECT_EQ(GetPtzHintFlag(), 1);
        whileOpen = Received(ptz);
    });
    EXPECT_EQ(ShowPtzErrorHint(Host()), 0);
    // Lets messages still in the queue reach the window before the list is compared.
    Pump();
    EXPECT_EQ(whileOpen, std::vector<int>{MSG_PTZ_HINT_BEGIN});
    EXPECT_EQ(Received(ptz), (std::vector<int>{MSG_PTZ_HINT_BEGIN, MSG_PTZ_HINT_END}));
    EXPECT_EQ(GetPtzHintFlag(), 0);
    // With the PTZ menu open: nothing at all.
    SetPtzMenuOpen(1);
    // The result 1 sets this case apart from the 0 of a box that was shown. No answer is queued,
    // and the message count stays at the two from before.
    EXPECT_EQ(ShowPtzErrorHint(Host()), 1);
    Pump();
    EXPECT_EQ(Received(ptz).size(), 2u);
}

// ---- Captions of any length, formats ----

TEST_F(HintsTest, ALongCaptionIsCutToTheBufferOnAWholeCharacter) {
    struct Case {
        const char* name;
        int language;
        std::string caption;
        // Expected length in bytes, without the terminator: at most 127, and less where the limit
        // would split a two-byte character.
        size_t length;
    } cases[] = {
        {"English", 1, std::string(300, 'A'), 127},
        {"GB2312", 2, [] {
             // The single leading byte moves the two-byte characters to odd offsets: 1 + 63 * 2 =
             // 127, so the cut falls between two characters and the full length is used.
             std::string s = "x";
             for (int i = 0; i < 150; ++i) s += "\xD7\xA2";
             return s;
         }(),
         127},
        {"GB2312 even", 2, [] {
             // Without the leading byte 63 characters take 126 bytes. Byte 127 would be the first
             // half of the next one, so it is dropped.
             std::string s;
             for (int i = 0; i < 150; ++i) s += "\xD7\xA2";
             return s;
         }(),
         126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        CaptionOverride attention("searchlog", "attention", c.caption);
        AnswerNextBox(IDOK);
        ShowHint(Host(), "searchrecord", "nochan_hint");
        EXPECT_EQ(std::strlen(HintCaptionBuffer), c.length);
        EXPECT_EQ(Boxes().back().caption, c.caption.substr(0, c.length));
        // The reboot question keeps its caption in 64 bytes.
        AnswerNextBox(IDNO);
        AskRebootHint(Host(), "displayset", "reboothint");
        // 64 bytes hold 63 and the terminator. The odd cases fill them (63 letters, or 1 + 31 *
        // 2), while the even one stops at 31 * 2 = 62. The parity of the longer cut is enough to
        // tell them apart.
        EXPECT_EQ(Boxes().back().caption, c.caption.substr(0, c.length % 2 ? 63 : 62));
    }
}

TEST_F(HintsTest, FormattedHintsTakeTheirArgumentsOrShowACaptionPlain) {
    // A checked format takes the caption of the field.
    {
        // Each override lives in its own block, so it has ended before the next one changes a
        // caption.
        CaptionOverride format("useroperation", "validwanted", "Check %s");
        AnswerNextBox(IDOK);
        EXPECT_EQ(ShowValidWantedHint(Host(), "netset", "ip"), 0);
        EXPECT_EQ(Boxes().back().text, "Check " + Caption("netset", "ip"));
    }
    // A stray conversion: shown as it stands, never formatted.
    {
        // The hint supplies one text, so %s alone would fit, but the extra %d has no argument. The
        // whole caption is then shown as it is, its %s included.
        CaptionOverride stray("useroperation", "validwanted", "Check %s at %d");
        AnswerNextBox(IDOK);
        ShowValidWantedHint(Host(), "netset", "ip");
        EXPECT_EQ(Boxes().back().text, "Check %s at %d");
    }
    {
        // In a printf call %n writes through a pointer argument and each %s reads one, so a
        // caption like this must not reach the formatter with the wrong arguments.
        CaptionOverride stray("preview", "exceed_range_hint", "%n%s%s");
        AnswerNextBox(IDOK);
        ShowIntRangeHint(Host(), "netset", "ip", 1, 9);
        EXPECT_EQ(Boxes().back().text, "%n%s%s");
    }
    // The texts are bounded like the caption.
    {
        CaptionOverride format("preview", "exceed_range_hint", "%s %s %s");
        const std::string longText(200, 'm');
        AnswerNextBox(IDOK);
        // The two limits alone make 400 characters, so the filled text is cut to 127.
        EXPECT_EQ(ShowRangeHint(Host(), "netset", "ip", longText.c_str(), longText.c_str()), 0);
        EXPECT_EQ(Boxes().back().text.size(), 127u);
        AnswerNextBox(IDOK);
        ShowIntRangeHint(Host(), "netset", "ip", -5, 40);
        // The numbers arrive as text: the same format of three %s takes -5 and 40, sign included.
        EXPECT_EQ(Boxes().back().text, Caption("netset", "ip") + " -5 40");
    }
    const size_t shown = Boxes().size();
    // The range 9 to 1 is refused with -1 before any box opens, so no answer is queued.
    EXPECT_EQ(ShowIntRangeHint(Host(), "netset", "ip", 9, 1), -1);
    EXPECT_EQ(Boxes().size(), shown) << "max below min shows nothing";
}

TEST_F(HintsTest, TheResourcesFormatsTakeTheirArguments) {
    AnswerNextBox(IDOK);
    ShowRecordOverloadHint(Host(), 2500000);
    const std::string record = Boxes().back().text;
    EXPECT_NE(record.find("2,500,000"), std::string::npos) << record;
    // The first and the last occurrence lie at different places only if the count appears at least
    // twice.
    EXPECT_NE(record.find("2,500,000"), record.rfind("2,500,000")) << "the count twice: " << record;
    AnswerNextBox(IDOK);
    ShowLogOverloadHint(Host(), 1200);
    EXPECT_NE(Boxes().back().text.find("1,200"), std::string::npos) << Boxes().back().text;

    AnswerNextBox(IDOK);
    ShowNoSourceHint(Host(), 7);
    EXPECT_NE(Boxes().back().text.find('7'), std::string::npos) << Boxes().back().text;
    EXPECT_EQ(Boxes().back().caption, Attention());
    AnswerNextBox(IDOK);
    ShowNoSourceHint(Host(), 0);
    char expected[128];
    // The expected text is built from the resource's own format, so the check holds whatever the
    // wording is. Channel 7 above uses the other caption.
    std::snprintf(expected, sizeof expected, GetCtrlFormat("playback", "nosourcehint2"), 0);
    EXPECT_EQ(Boxes().back().text, expected) << "channel 0 has its own text";

    AnswerNextBox(IDOK);
    EXPECT_EQ(ShowNameHint(Host(), "netset", "ip"), 0);
    EXPECT_NE(Boxes().back().text.find(Caption("netset", "ip")), std::string::npos);
    AnswerNextBox(IDOK);
    EXPECT_EQ(ShowIpcNoSourceHint(Host(), "Camera 3"), 0);
    EXPECT_NE(Boxes().back().text.find("Camera 3"), std::string::npos);
    for (const auto& [section, key] : std::vector<std::pair<const char*, const char*>>{
             {"useroperation", "name_hint"}, {"useroperation", "validwanted"}, {"preview", "exceed_range_hint"},
             {"searchrecord", "recordoverload"}, {"searchlog", "logoverload"}, {"playback", "nosourcehint"},
             {"playback", "nosourcehint2"}, {"ipcameraset", "nosourcehint"}})
        EXPECT_NE(GetCtrlFormat(section, key), nullptr) << section << " / " << key << " is a checked format";
}

// ---- Numbers with their words ----

// A hint caption with numbers for its conversions, as the screens fill it
// ("%%" a percent sign); "" for a caption that converts nothing.
std::string FilledWithNumbers(const char* caption) {
    std::string out;
    bool converts = false;
    for (const char* c = caption; *c; ++c) {
        // A percent sign at the very end has nothing after it to convert and is copied as it
        // stands.
        if (*c != '%' || !c[1]) {
            out += *c;
            continue;
        }
        ++c;
        // "%%" does not count as a conversion, so "100%%" alone gives "" and is left out of the
        // test.
        converts = converts || *c != '%';
        // The one character after the percent sign is taken as the whole conversion: %d becomes 12
        // and anything else 3. "Channel %d: 50%%" gives "Channel 12: 50%".
        out += *c == '%' ? "%" : *c == 'd' ? "12" : "3";
    }
    return converts ? out : "";
}

// Every caption of the language that converts something, its window's and
// key's names with it.
std::vector<std::pair<std::string, std::string>> FormatCaptions() {
    std::vector<std::pair<std::string, std::string>> out;
    const layout::Database& db = layout::Db();
    for (int w = 0; w < db.winCount; ++w)
        for (int r = 0; r < db.winInfos[w].controlnumber; ++r) {
            // The controls of all windows lie in one array, and ctrlFirst gives where each
            // window's run begins: with a first index of 40, the control r = 2 is entry 42.
            const CtrlInfo& info = db.ctrlInfos[db.ctrlFirst[w] + r];
            // A control may have no caption; it is then skipped like one that converts nothing.
            const std::string text = info.caption ? FilledWithNumbers(info.caption) : "";
            if (!text.empty()) out.emplace_back(std::string(db.winNames[w]) + " / " + info.name, text);
        }
    return out;
}

// Where the lines of a box break wrong: a line that starts with a number
// the line before leaves without its word ("(error" / "2)", "Channel" /
// "12"), or inside a parenthesised group.
std::string WrongBreaks(const std::vector<std::string>& lines) {
    std::string out;
    // The parentheses still open at the end of the lines read so far, carried from line to line.
    int depth = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t first = line.find_first_not_of(' ');
        const bool number = first != std::string::npos && line[first] >= '0' && line[first] <= '9';
        // The depth is tested before this line's own parentheses are counted. "(error" / "2)" is
        // reported, as the depth is 1 at the second line, while "Failed" / "(error 2)" passes. The
        // first line has nothing before it to be parted from.
        if (i > 0 && (depth > 0 || number))
            out += "    " + QuotedText(lines[i - 1]) + " / " + QuotedText(line) + "\n";
        for (char c : line) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        // A closing parenthesis without an opening one, as in "1) Check", would leave -1 and hide
        // the next group that is really open.
        depth = std::max(depth, 0);
    }
    return out;
}

// The lines a box's text control drew, top to bottom.
std::vector<std::string> BoxLines(const std::vector<DrawnText>& drawn, HWND box) {
    std::vector<std::string> lines;
    // Texts of the box itself and of its other controls, such as the button, are filtered out;
    // otherwise a label could be taken for a line of the message.
    for (const DrawnText& t : drawn)
        if (t.hwnd != box && IsControl(t.hwnd) && GetParent(t.hwnd) == box &&
            std::string(GetClassName(t.hwnd)) == "STATIC")
            lines.push_back(t.text);
    return lines;
}

class BoxLinesTest : public HintsTest, public ::testing::WithParamInterface<int> {};

// Every caption a hint formats, in every language and on both outputs,
// shown with numbers: the box breaks its text into lines without parting
// a number from the word before it or a parenthesised group (the e-mail
// test's "(error 2)" split in six languages).
TEST_P(BoxLinesTest, NoLineStartsWithANumberPartedFromItsWordOrInsideAGroup) {
    InterfaceLanguageScope language(GetParam());
    const auto captions = FormatCaptions();
    // With no captions the loops below would check nothing and the test would pass.
    ASSERT_FALSE(captions.empty());
    // Collected over all captions and both outputs and compared once at the end, so one run lists
    // every wrong break.
    std::string problems;
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        UseOutput(output);
        for (const auto& [name, text] : captions) {
            DrawnTexts drawn;
            std::string found;
            // The lines are taken while the box is open, because BoxLines asks the windows for
            // their parent and class, and they are gone after the answer.
            AnswerNextBox(IDOK, [&](HWND box) {
                const std::vector<std::string> lines = BoxLines(drawn.Take(), box);
                // A box that drew nothing has no wrong breaks either, so it is reported
                // separately.
                found = lines.empty() ? "    no line drawn\n" : WrongBreaks(lines);
            });
            ShowHintText(Host(), text.c_str());
            if (!found.empty()) problems += (output == DISP_DEV_VGA ? "main " : "second ") + name + ":\n" + found;
        }
    }
    UseOutput(DISP_DEV_VGA);
    EXPECT_EQ(problems, "");
}

// Range leaves out its end, so the languages run from 0 to LANG_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, BoxLinesTest, ::testing::Range(0, static_cast<int>(LANG_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // number is joined on without a space.
                             return "Language" + std::to_string(info.param);
                         });

TEST_F(HintsTest, NoSourceOverPlaybackIsNonBlocking) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // Over playback this hint also returns the box's handle. The box is not modal and so not in
    // Boxes(); its caption and text are read from the window itself.
    const HWND box = reinterpret_cast<HWND>(ShowNoSourceHint(Host(), 3));
    ASSERT_TRUE(IsWindow(box));
    EXPECT_EQ(GetWindowCaption(box), Attention());
    EXPECT_NE(BoxText(box).find('3'), std::string::npos);
}

}  // namespace
