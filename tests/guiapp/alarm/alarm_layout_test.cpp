// Every layout record the alarm screens look up exists, with a caption, in
// both configuration files and every language; and where the time grid's
// boxes go on each output.
#include <string>
#include <vector>

#include "alarm_fixture.h"
#include "alarm_page_layout.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "time_grid.h"

namespace {

// Checks two things the alarm screens depend on: that their captions can be looked up, and that
// the time grid's boxes and separators are placed without overlap. The first test gathers section
// and key pairs into one list, partly written out here and partly taken from the screens' own
// tables, and hands it to a single check at the end. The grid tests compute rectangles from a
// control record and compare them with offsets built from the current output's metrics. Those
// metrics belong to the selected output, so they are read after it is chosen.
TEST(AlarmLayout, EveryKeyTheAlarmScreensLookUpIsThere) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"alarmsource", "alarmin", "alarmout", "alarmoutno", "samealarmno", "list_sequence", "list_alarmname",
          "list_ipaddr", "list_alarmtype", "list_delay", "settings", "handle_type", "preset_combobox",
          "cruise_combobox", "track_combobox", "copybutton_out", "itemselect", "ipcreboot"})
        lookups.push_back({"alarmset", key});
    // These keys come from the arrays the code under test defines, so an entry added there is
    // checked without editing this list.
    for (const char* key : kAlarmInLabelKeys) lookups.push_back({"alarmset", key});
    for (const char* key : kAlarmOutLabelKeys) lookups.push_back({"alarmset", key});
    for (const TypeTextRow& r : kAlarmContactTypes) lookups.push_back({"alarmset", r.key});
    // The delay texts are looked up under "commons", unlike the contact types above, which sit
    // under "alarmset".
    for (const TypeTextRow& r : kAlarmDelays) lookups.push_back({"commons", r.key});
    for (const char* key : {"channel", "handletype", "popscreen", "audioout", "uptocenter", "sendemail",
                            "triggeralarmout", "alarmoutset", "email_set"})
        lookups.push_back({"handle", key});
    for (const char* key : {"copy", "laytime", "settime", "timecopy", "samedate"}) lookups.push_back({"pictureset", key});
    for (const char* key : {"ok", "cancel", "apply", "cancel_ok", "mon", "tue", "wed", "thu", "fri", "sat", "sun",
                            "allweek"})
        lookups.push_back({"commons", key});
    for (const char* key : {"all_static", "channo_static", "hint"}) lookups.push_back({"manualrecord", key});
    lookups.push_back({"ptzset", "ipcamera"});
    lookups.push_back({"ipcameraset", "local"});
    lookups.push_back({"diskmanager", "hint"});
    lookups.push_back({"displayset", "reboothint"});
    for (const char* key : {"settimeerr", "settimeerr2"}) lookups.push_back({"recordset", key});
    // The manual alarm output, the exception settings, the status list and
    // the ATM form.
    for (const char* key : {"sequence", "alarmdevice", "ipaddr", "triggerstatus", "local", "clear_single",
                            "triggerall_hint", "trigger_single", "trigger_all", "clear_all", "hint"})
        lookups.push_back({"alarmoutput", key});
    // "sendemail", "alarmoutset" and "email_set" were already listed under "handle". A lookup is a
    // section plus a key, so finding them there says nothing about "alarmset".
    for (const char* key : {"exceptiontype", "audio", "exupload", "sendemail", "exalarmout", "alarmoutset",
                            "email_set"})
        lookups.push_back({"alarmset", key});
    for (const char* key : {"recordall", "hdfull", "hderror", "netbroken", "ipconflict", "illegalaccess",
                            "viexception", "vidismatch", "recerror"})
        lookups.push_back({"searchlog", key});
    for (const char* key : {"alarmexcep_event", "alarmexcep_chan", "alarmexcep_alarmin", "alarmexcep_hdd",
                            "alarmexcep_ip", "event_hdfull", "event_hderror", "event_netbroken", "event_ipconflict",
                            "event_illegalaccess", "event_viexception", "event_vidismatch", "event_loss",
                            "event_audioloss", "event_alarmin", "event_tamper", "event_motion", "event_record_except",
                            "event_ipcconflict", "event_ipcchanport", "hint"})
        lookups.push_back({"alarmexception", key});
    for (const char* key : {"input", "atmip", "atmtype", "symbol", "symbolstartpos", "symbollength", "symbolcontent",
                            "cardinfo", "cardstartpos", "cardlength", "business", "businessstartpos",
                            "businesslength", "default"})
        lookups.push_back({"atmset", key});
    lookups.push_back({"mainmenu", "hint"});
    lookups.push_back({"systemmenu", "exception"});
    lookups.push_back({"commons", "no"});
    lookups.push_back({"commons", "yes"});
    // One call checks the whole list, so a key must be pushed before this line to be covered.
    ExpectLayoutLookups(lookups);
}

// Adds nothing to the base fixture; it gives the grid tests a suite name of their own.
class TimeGridTest : public AlarmScreenTest {};

// Rows and boxes count from 0, so row 7, box 3 is the last box of the grid. Each expected value is
// the anchor's x = 40 or y = 100 plus metrics and fixed gaps.
TEST_F(TimeGridTest, BoxesFormOneColumnOnTheMainOutputAndTwoOnTheSecond) {
    const CtrlInfo anchor{};
    CtrlInfo k = anchor;
    k.x = 40;
    k.y = 100;
    k.h = 28;
    const int t = GetGlobalDefine(7);
    const int w = GetGlobalDefine(8);
    const int c = GetCurCharSize();
    // Main output: the schedule page's rows start a row lower than the output page's.
    EXPECT_EQ(TimeGridBoxRect(k, TIME_GRID_SCHEDULE_PAGE, 0, 0).top, 100 + 2 * t);
    EXPECT_EQ(TimeGridBoxRect(k, TIME_GRID_OUTPUT_PAGE, 0, 0).top, 100 + t + 10);
    // Row 7 lies seven row steps below row 0: 100 + t + 10 becomes 100 + 8 * t + 10, which shows
    // that all eight rows share one column here.
    EXPECT_EQ(TimeGridBoxRect(k, TIME_GRID_OUTPUT_PAGE, 7, 0).top, 100 + 8 * t + 10);
    EXPECT_EQ(TimeGridBoxRect(k, TIME_GRID_OUTPUT_PAGE, 7, 3).left, 40 + t + 3 * w + 2 * c + 10);
    // Compares the pairs 0-1, 1-2 and 2-3 in each row. Equal edges pass, so boxes may touch but
    // not overlap.
    for (int s = 0; s < 8; ++s)
        for (int j = 0; j + 1 < 4; ++j)
            EXPECT_LE(TimeGridBoxRect(k, TIME_GRID_OUTPUT_PAGE, s, j).right,
                      TimeGridBoxRect(k, TIME_GRID_OUTPUT_PAGE, s, j + 1).left)
                << "boxes of a row do not overlap";
    UseOutput(DISP_DEV_CVBS);
    // Read again after the switch; the values taken for the main output need not hold for this
    // one.
    const int t2 = GetGlobalDefine(7);
    const int w2 = GetGlobalDefine(8);
    const int c2 = GetCurCharSize();
    // Both layouts must give the same positions here, although their first rows differ on the main
    // output.
    for (const int layout : {TIME_GRID_SCHEDULE_PAGE, TIME_GRID_OUTPUT_PAGE}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(TimeGridBoxRect(k, layout, 0, 0).top, 100 + t2 + 10);
        EXPECT_EQ(TimeGridBoxRect(k, layout, 4, 0).top, 100 + t2 + 10) << "row 5 heads the second column";
        // 48 is the anchor's 40 plus 8. Row 3 is the last row of the first column, so it still
        // starts at that column's left edge.
        EXPECT_EQ(TimeGridBoxRect(k, layout, 3, 0).left, 48);
        EXPECT_EQ(TimeGridBoxRect(k, layout, 3, 3).left, 40 + 3 * w2 + c2 + 28);
        const int second = TimeGridBoxRect(k, layout, 4, 0).left;
        EXPECT_GE(second, 40 + 238);
        EXPECT_GT(second, TimeGridBoxRect(k, layout, 0, 3).right) << "the columns do not overlap";
        // Box 3 keeps the same distance from box 0 in both columns: (40 + 3 * w2 + c2 + 28) - 48
        // leaves 3 * w2 + c2 + 20.
        EXPECT_EQ(TimeGridBoxRect(k, layout, 7, 3).left, second + 3 * w2 + c2 + 20);
        EXPECT_LE(TimeGridBoxRect(k, layout, 7, 3).right, CVBS_SysInfo.win_width) << "within the second output's menu";
    }
}


// The ":" and "--" of each row stand in the gaps between the boxes, not over
// either box's arrows.
TEST_F(TimeGridTest, TheSeparatorsOfARowClearTheBoxesBesideThem) {
    CtrlInfo k{};
    k.x = 40;
    k.y = 100;
    k.h = 28;
    // Indexed by the box on the left: a colon inside the start time, dashes between start and
    // stop, a colon inside the stop time.
    const char* const texts[3] = {":", "--", ":"};
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        UseOutput(output);
        for (const int layout : {TIME_GRID_SCHEDULE_PAGE, TIME_GRID_OUTPUT_PAGE})
            for (int s = 0; s < 8; ++s)
                for (int j = 0; j < 3; ++j) {
                    SCOPED_TRACE(testing::Message() << "output " << output << " layout " << layout << " row " << s + 1
                                                    << " after box " << j);
                    const int x = TimeGridSeparatorX(k, layout, s, j);
                    EXPECT_GE(x, TimeGridBoxRect(k, layout, s, j).right);
                    EXPECT_LE(x + MeasureTextWidth(texts[j], 0), TimeGridBoxRect(k, layout, s, j + 1).left);
                }
    }
}

}  // namespace
