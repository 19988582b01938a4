// The list pages of the system information sheet: channel, record and alarm
// states (refilled every 30 seconds on the main output) and the disks (see
// system_info_dialog.h). Each status record is filled from what the engine
// reports: the channel names, enable switches and detection switches of the
// picture settings, the current alarms of the output's status list, the
// record schedules, the manual recording and the record streams, the alarm
// input and output settings and the alarm outputs' states. What no engine
// operation reports (the current bit rate) stays zero.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>

#include "alarm_exception_dialog.h"
#include "app_messages.h"
#include "control.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "disk_manager.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "hdd_texts.h"
#include "layout_buttons.h"
#include "model_checks.h"
#include "output_state.h"
#include "record_stream_tables.h"
#include "screen_dialog.h"
#include "system_info_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

// Turns engine state into the rows of four list pages. The channel, record and alarm pages share
// ListPageProc, which a ListPage record tells which columns to add and which function fills the
// rows; a fill reads one status record per row, makes text cells of it and hands them to FillRow.
// Columns are added once when a page opens, while a timer deletes the rows and fills them again.
// The disk page is filled once and has no timer. CreateSysInfoList has to run first on a page,
// since it also makes the close button that the tips are measured against.
constexpr char kSection[] = "systeminform";

namespace {

constexpr uint32_t kListStyle = 0x484C4000;
constexpr uint32_t kStaticStyle = 0x48000000;
constexpr int kSheetQuery = 298;
// 300 * 100 ms is 30 seconds between two refills.
constexpr int kRefreshPeriod = 300;  // 100 ms units
constexpr int kCellLen = 128;
constexpr int kWhite = 15;
constexpr int kGrey = SYSINFO_GREY;

struct ChanStatus {
    // Copied as 32 raw bytes; the reader passes the size to CopyFieldText instead of counting on a
    // terminator.
    char name[32];
    uint8_t connected, motionOn, motionAlarm, tamperOn, tamperAlarm, lossOn, loss, exception;
};
struct RecordStatus {
    uint8_t recording, resolution, streamType, recordType;
    // Signed on purpose: a code with its top bit set reads as negative, which is how BitrateText
    // tells a typed rate from a table code.
    int32_t bitrateCode;
    uint32_t bitrate;
    int32_t frameRateCode;
    // 0 when the settings come from the normal stream, 1 when they come from the event stream.
    uint8_t compression, redundancy, reserved[2];
};
struct AlarmInStatus {
    char name[32];
    // type 0 is shown as normally open and any other value as normally closed; handling 0 puts '/'
    // in the state cell whatever active says.
    uint8_t type, handling, active, reserved[5];
    uint64_t channels;
};
struct AlarmOutStatus {
    char name[32];
    uint8_t active, reserved[3];
};
// The sums leave no hidden padding: 32 + 8 = 40 and five groups of 4 = 20. A new field changes a
// sum and stops the build here.
static_assert(sizeof(ChanStatus) == 40 && sizeof(RecordStatus) == 20);
static_assert(sizeof(AlarmInStatus) == 48 && sizeof(AlarmOutStatus) == 36);

const TypeTextRow kResolutionTexts[] = {
    {"resolution_UXGA", 17},      {"resolution_720P", 19},      {"resolution_VGA", 16},
    {"resolution_4CIF", 3},       {"resolution_DCIF", 8},       {"resolution_2CIF", 4},
    {"resolution_CIF", 1},        {"resolution_QCIF", 2},       {"resolution_QVGA", 6},
    {"resolution_640*360", 58},   {"resolution_320*180", 54},   {"resolution_HD920P", 22},
    {"resolution_SXGA", 20},      {"resolution_SVGA", 18},      {"resolution_D1", 15},
    {"resolution_NCIF", 6},       {"resolution_QQVGA", 7},      {"resolution_QQCIF", 5},
    {"resolution_1080P", 96},     {"resolution_160*90", 48},    {"resolution_240*135", 51},
    {"resolution_240*180", 52},   {"resolution_480*270", 56},   {"resolution_480*360", 57},
    {"resolution_1280*480", 82},  {"resolution_800*450", 59},   {"resolution_960*540", 80},
    {"resolution_160*112", 49},   {"resolution_2592*1944", 111}, {"resolution_1296*972", 95},
    {"resolution_2048*1536", 97}, {"resolution_1024*768", 83},  {"resolution_1024*1024", 84},
    {"resolution_176*144", 50},   {"resolution_2144*1944", 98}};
const TypeTextRow kRecordTypeTexts[] = {{"recordtype_time", 0},        {"recordtype_motion", 1},
                                        {"recordtype_alarm", 2},       {"recordtype_motionalarm", 3},
                                        {"recordtype_motion_alarm", 4}, {"recordtype_manual", 6},
                                        {"recordall", 255}};
const TypeTextRow kNoYes[] = {{"no", 0}, {"yes", 1}};
const TypeTextRow kDiskStates[] = {{"normal", 0},   {"unformatted", 1}, {"abnormal", 2}, {"smartfailed", 3},
                                   {"mismatch", 4}, {"idle", 5},        {"notOnline", 6}};

// A window that is missing can show up as null or as HWND_INVALID, so both are tested before a
// handle is used.
bool Exists(HWND h) { return h && h != HWND_INVALID; }
HWND List(HWND page) { return GetDlgItem(page, IDC_SYSINFO_LIST); }

// out must hold kCellLen bytes. It is emptied first, so a missing record or a record without a
// caption leaves an empty string and not old text.
void Caption(const char* section, const char* key, char* out) {
    out[0] = '\0';
    if (const CtrlInfo* r = FindMainRecord(section, key); r && r->caption) CopyTextCut(out, kCellLen, r->caption);
}

void AddColumn(HWND list, const char* section, const char* key, int width, uint32_t flags = 0) {
    char caption[kCellLen];
    Caption(section, key, caption);
    ListViewColumnInfo info{};
    // The new column's index is the present column count, so columns stand in the order of the
    // calls. The fill functions write their cells by that same order.
    info.index = static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0));
    info.width = width;
    info.text = caption;
    info.flags = flags;
    SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
}

ListViewItem* AddRow(HWND list, int position) {
    ListViewItemInfo info{};
    info.index = position;
    info.height = GetSysCharHeight() + 6;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // The list answers -1 or 0 when no row was added; both become nullptr, and FillRow then skips
    // the row.
    return added == -1 || added == 0 ? nullptr : reinterpret_cast<ListViewItem*>(added);
}

// Adds one row and sets its cells from column 0 on, all in one text colour. The span may be
// shorter than the caller's array, which is how the channel page leaves out its status cell.
void FillRow(HWND list, int position, std::span<const std::array<char, kCellLen>> cells, int pixel) {
    ListViewItem* row = AddRow(list, position);
    if (!row) return;
    for (size_t c = 0; c < cells.size(); ++c) {
        ListViewSubItemInfo cell{};
        cell.column = static_cast<int>(c);
        // The cells are const, so each message carries a local copy, which lives only for this
        // pass of the loop.
        char copy[kCellLen];
        CopyTextCut(copy, sizeof copy, cells[c].data());
        cell.text = copy;
        cell.textPixel = SysPixelIndex[pixel];
        SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    }
}

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

int ClientWidth(HWND page) {
    Rect client{};
    GetClientRect(page, &client);
    return client.right;
}

// Numbers count from 1: mask 0x5 is true for 1 and 3. The range is tested before the shift because
// a shift by 64 or more, or by a negative count, is undefined; 0 and 65 simply give false.
bool Bit(uint64_t mask, int number) { return number >= 1 && number <= 64 && ((mask >> (number - 1)) & 1); }

// The alarms current on the output the user looks at.
struct CurrentAlarms {
    uint64_t motion = 0, tamper = 0, loss = 0, exception = 0;  // bit c - 1: channel c
    uint64_t inputs = 0;                                        // bit n - 1: local alarm input n
};

// Gathers the status list of the current output into one mask per kind of alarm, so a fill walks
// the list once and then asks by number through Bit.
CurrentAlarms ReadCurrentAlarms() {
    CurrentAlarms a;
    ForEachAlarmStatusEntry(GetCurDispDev(), [&a](const AlarmStatusEntry& e) {
        // A value outside 1..64 has no bit in the mask and would make the shift below undefined.
        // Value 3 sets 0x4.
        if (e.value < 1 || e.value > 64) return;
        const uint64_t bit = uint64_t{1} << (e.value - 1);
        switch (e.kind) {
        case EVENT_MOTION: a.motion |= bit; break;
        case EVENT_TAMPER: a.tamper |= bit; break;
        case EVENT_LOSS: a.loss |= bit; break;
        case EVENT_VIEXCEPTION: a.exception |= bit; break;
        case EVENT_ALARMIN: a.inputs |= bit; break;
        default: break;
        }
    });
    return a;
}

bool Connected(int channel) { return EngineIsAnalogChannelEnabled(channel) != 0; }

// ---- Channel page ---------------------------------------------------------------

ChanStatus ReadChanStatus(int channel, const CurrentAlarms& alarms) {
    ChanStatus s{};
    // make_unique zeroes the record, so whatever the engine does not write reads as an empty name
    // and switches that are off.
    const auto picture = std::make_unique<PictureConfig>();
    EngineGetPictureConfig(channel, picture.get());
    std::memcpy(s.name, picture->name, sizeof s.name);
    s.connected = Connected(channel);
    s.motionOn = picture->motionEnabled != 0;
    s.motionAlarm = Bit(alarms.motion, channel);
    s.tamperOn = picture->tamperEnabled != 0;
    s.tamperAlarm = Bit(alarms.tamper, channel);
    s.lossOn = picture->videoLossEnabled != 0;
    s.loss = Bit(alarms.loss, channel);
    s.exception = Bit(alarms.exception, channel);
    return s;
}

// The order of the tests is the precedence of the marks: '-' for a channel not connected, then '/'
// for detection switched off, then '*' for an alarm and a space for none. A connected channel with
// the switch off shows '/' even when its alarm bit is set.
char StateMark(const ChanStatus& s, uint8_t on, uint8_t alarm) {
    if (!s.connected) return '-';
    if (!on) return '/';
    return alarm ? '*' : ' ';
}

void FillChannels(HWND list) {
    // A device with IP channels gets no rows on this page; the list keeps its columns only.
    if (EngineHasIpChannels()) return;
    const bool status = !IsUrlCameraModel();
    // Read once before the loop, so all rows of one fill describe the same set of alarms.
    const CurrentAlarms alarms = ReadCurrentAlarms();
    for (int ch = 1; ch <= AnalogCount(); ++ch) {
        const ChanStatus s = ReadChanStatus(ch, alarms);
        std::array<std::array<char, kCellLen>, 7> cells{};
        // c counts the cells really used: 7 with the status cell and 6 without. AddChannelColumns
        // makes the same IsUrlCameraModel test; if the two differed, every mark would slip by one
        // column.
        size_t c = 0;
        FormatTextCut(cells[c++].data(), kCellLen, "A%d", ch);
        CopyFieldText(cells[c++].data(), kCellLen, s.name, sizeof s.name);
        if (status) Caption("ipcameraset", s.connected ? "ipconnect" : "ipdisconnect", cells[c++].data());
        // The arrays start zeroed, so writing the first character alone leaves a terminated
        // one-character string.
        cells[c++][0] = StateMark(s, s.motionOn, s.motionAlarm);
        cells[c++][0] = StateMark(s, s.tamperOn, s.tamperAlarm);
        cells[c++][0] = StateMark(s, s.lossOn, s.loss);
        // An exception has no enable switch among the settings read, so this cell has no '/' case.
        cells[c++][0] = !s.connected ? '-' : s.exception ? '*' : ' ';
        FillRow(list, ch - 1, std::span(cells.data(), c), s.connected ? kWhite : kGrey);
    }
}

// The columns take 2 + 4 + 3 + 4 * 3 = 21 fifteenths of w: at w = 750 that is 1050, wider than the
// list itself. Without the status column it is 18 fifteenths.
void AddChannelColumns(HWND list, int w) {
    AddColumn(list, kSection, "channelno", w * 2 / 15);
    AddColumn(list, kSection, "channelname", w * 4 / 15);
    if (!IsUrlCameraModel()) AddColumn(list, kSection, "status", w * 3 / 15);
    for (const char* key : {"motion", "tampering", "videoloss", "videoexception"})
        AddColumn(list, kSection, key, w * 3 / 15, LVCF_CENTERALIGN);
}

// ---- Record page ----------------------------------------------------------------

void BitrateText(const RecordStatus& s, char* out) {
    char rate[kCellLen] = "";
    // The mask 0x1FFFF keeps 17 bits and drops the top bit with the rest: 0x80200000 >> 10 is
    // 0x200800, and masked it is 0x800, shown as 2048.
    if (s.bitrateCode < 0)  // top bit: a typed rate in bits 10..26
        FormatTextCut(rate, sizeof rate, "%d", (static_cast<uint32_t>(s.bitrateCode) >> 10) & 0x1FFFF);
    else
        LookupTypeText(kRecordSetSection, kBitrateCaptionRows, BITRATE_CAPTION_ROWS, s.bitrateCode, rate, sizeof rate);
    // Current rate, then the set rate. The current rate stays 0 here, so a set rate of 2048 reads
    // "0/2048".
    FormatTextCut(out, kCellLen, "%u/%s", s.bitrate, rate);
}

// The record type a schedule has in force at a moment of the week (day 0
// Monday, minute of the day); -1 when none.
int ScheduledRecordType(const RecordSchedule& schedule, int day, int minute) {
    if (day < 0 || day >= SCHEDULE_DAYS) return -1;
    // An all-day entry wins: the segments of that day are not looked at.
    if (schedule.allDay[day].allDay) return schedule.allDay[day].type;
    // The first segment that holds the minute decides. The start belongs to it and the stop does
    // not: 08:00-12:00 is 480 to 719, and a stop of 24:00 gives 1440, which takes in the day's
    // last minute, 1439.
    for (const RecordSegment& seg : schedule.segments[day]) {
        const int start = seg.time.startHour * 60 + seg.time.startMinute;
        const int stop = seg.time.stopHour * 60 + seg.time.stopMinute;
        if (minute >= start && minute < stop) return seg.type;  // 00:00-00:00 holds no minute
    }
    return -1;
}

// The moment of the week the device's clock shows, Monday first.
struct WeekMoment {
    int day;
    int minute;
};

WeekMoment Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_wday counts from Sunday = 0, the schedule from Monday = 0: Sunday becomes (0 + 6) % 7 = 6
    // and Monday (1 + 6) % 7 = 0.
    return {(local.tm_wday + 6) % 7, local.tm_hour * 60 + local.tm_min};
}

// A channel records when it records by hand (manual recording takes the
// normal stream) or its schedule has a record type in force now; a time
// record takes the normal stream, an event record the event stream.
RecordStatus ReadRecordStatus(int channel, uint64_t manualMask, WeekMoment now) {
    RecordStatus s{};
    RecordSchedule schedule{};
    EngineGetRecordSchedule(channel, &schedule);
    // Manual recording is tested first, so it wins over a schedule in force and also counts when
    // the schedule is disabled.
    const int type = Bit(manualMask, channel) ? RECORD_TYPE_MANUAL
                     : schedule.enabled       ? ScheduledRecordType(schedule, now.day, now.minute)
                                              : -1;
    s.recording = type >= 0;
    // -1 cast to a byte would be 255, the code of the "recordall" text, so an idle channel stores
    // 0. That is also the code of a time record: recording has to be tested before this field is
    // used.
    s.recordType = static_cast<uint8_t>(type >= 0 ? type : 0);
    // An idle channel shows the settings of the normal stream, as time and manual records do. Any
    // other type, such as 1 for motion, selects the event stream.
    s.compression = type < 0 || type == RECORD_TYPE_TIME || type == RECORD_TYPE_MANUAL ? 0 : 1;
    CompressConfig stream{};
    if (s.compression == 0) EngineGetRecordCompress(channel, &stream);
    else EngineGetEventCompress(channel, &stream);
    s.resolution = stream.resolution;
    s.streamType = stream.streamType;
    // The cast keeps the bits, so a rate with the top bit set turns negative for BitrateText.
    s.bitrateCode = static_cast<int32_t>(stream.bitrate);
    s.frameRateCode = static_cast<int32_t>(stream.frameRate);
    s.redundancy = schedule.redundancy;
    return s;
}

void FillRecords(HWND list) {
    // The manual mask and the clock are read once, so a minute that turns during the fill cannot
    // split the rows between two moments.
    const uint64_t manual = EngineGetManualRecordMask();
    const WeekMoment now = Now();
    for (int ch = 1; ch <= AnalogCount(); ++ch) {
        const RecordStatus s = ReadRecordStatus(ch, manual, now);
        // Nine cells for the nine columns of AddRecordColumns, in the same order; a change to one
        // needs the same change to the other.
        std::array<std::array<char, kCellLen>, 9> cells{};
        FormatTextCut(cells[0].data(), kCellLen, "A%d", ch);
        Caption(kSection, s.recording ? "recordon" : "recordoff", cells[1].data());
        LookupTypeText(kRecordSetSection, kStreamTypeRows, 2, s.streamType, cells[2].data(), kCellLen);
        LookupTypeText(kRecordSetSection, kFrameRateRows, FRAME_RATE_ROWS, s.frameRateCode, cells[3].data(), kCellLen);
        BitrateText(s, cells[4].data());
        LookupTypeText(kRecordSetSection, kResolutionTexts, static_cast<int>(std::size(kResolutionTexts)),
                       s.resolution, cells[5].data(), kCellLen);
        // An idle channel leaves this cell empty, since its stored type 0 would otherwise be shown
        // as a time record.
        if (s.recording)
            LookupTypeText("searchrecord", kRecordTypeTexts, static_cast<int>(std::size(kRecordTypeTexts)),
                           s.recordType, cells[6].data(), kCellLen);
        Caption(kSection, s.compression == 0 ? "rec_compress_time" : "rec_compress_event", cells[7].data());
        if (cells[7][0] == '\0') Caption(kSection, "rec_compress_event", cells[7].data());
        LookupTypeText("commons", kNoYes, 2, s.redundancy, cells[8].data(), kCellLen);
        // A channel not connected still has its settings read and shown; only the colour of its
        // row tells the difference.
        FillRow(list, ch - 1, cells, Connected(ch) ? kWhite : kGrey);
    }
}

void AddRecordColumns(HWND list, int w) {
    AddColumn(list, "ipcameraset", "channelno", w * 2 / 15);
    AddColumn(list, kSection, "recordstatus", w / 6);
    AddColumn(list, kRecordSetSection, "streamtype", w / 5);
    AddColumn(list, kRecordSetSection, "framerate", w / 5);
    AddColumn(list, kSection, "bitrate", w / 5);
    for (const char* key : {"resolution", "recordtype", "compressparam", "redundancy"}) AddColumn(list, kSection, key, w / 6);
}

// ---- Alarm page -----------------------------------------------------------------

AlarmInStatus ReadAlarmInStatus(int number, const CurrentAlarms& alarms) {
    AlarmInStatus s{};
    const auto config = std::make_unique<AlarmInConfig>();
    // The engine counts alarm inputs from 0 and the page from 1: input 1 is read at index 0. The
    // alarm bits go by the page's number, so Bit takes it unchanged.
    EngineGetAlarmInConfig(number - 1, config.get());
    std::memcpy(s.name, config->name, sizeof s.name);
    s.type = config->type;
    s.handling = config->handling;
    s.active = Bit(alarms.inputs, number);
    s.channels = config->recordChannels;
    return s;
}

AlarmOutStatus ReadAlarmOutStatus(int number, uint32_t states) {
    AlarmOutStatus s{};
    AlarmOutConfig config{};
    EngineGetAlarmOutConfig(number - 1, &config);
    std::memcpy(s.name, config.name, sizeof s.name);
    // The states are 32 bits wide. The test of number comes first, as a shift by 32 or more is
    // undefined; output 33 and above read as inactive. number must be at least 1, which the loop
    // in FillAlarms ensures.
    s.active = number <= 32 && ((states >> (number - 1)) & 1);
    return s;
}

void FillAlarms(HWND list) {
    const DeviceAbility& a = *GetDeviceAbility();
    const CurrentAlarms alarms = ReadCurrentAlarms();
    const auto outputStates = static_cast<uint32_t>(EngineGetAlarmOutState());
    // Runs on through both loops, so the outputs follow the inputs: with 4 inputs the first output
    // is row 4.
    int position = 0;
    for (int n = 1; n <= a.alarmInCount; ++n) {
        const AlarmInStatus s = ReadAlarmInStatus(n, alarms);
        std::array<std::array<char, kCellLen>, 5> cells{};
        FormatTextCut(cells[0].data(), kCellLen, "A<-%d", n);
        CopyFieldText(cells[1].data(), kCellLen, s.name, sizeof s.name);
        Caption("alarmset", s.type == 0 ? "normallyopen" : "normallyclose", cells[2].data());
        // '/' stands for an input without handling and hides its alarm, in the same precedence as
        // StateMark.
        cells[3][0] = !s.handling ? '/' : s.active ? '*' : ' ';
        FormatChanRangeText(cells[4].data(), kCellLen, s.channels, a.analogChanCount);
        FillRow(list, position++, cells, kWhite);
    }
    for (int n = 1; n <= a.alarmOutCount; ++n) {
        const AlarmOutStatus s = ReadAlarmOutStatus(n, outputStates);
        std::array<std::array<char, kCellLen>, 5> cells{};
        FormatTextCut(cells[0].data(), kCellLen, "A->%d", n);
        CopyFieldText(cells[1].data(), kCellLen, s.name, sizeof s.name);
        // An output has neither a contact type nor channels to record, so those two columns show
        // '-'.
        cells[2][0] = '-';
        cells[3][0] = s.active ? '*' : ' ';
        cells[4][0] = '-';
        FillRow(list, position++, cells, kWhite);
    }
}

void AddAlarmColumns(HWND list, int w) {
    AddColumn(list, "userset", "sequence", w / 6);
    AddColumn(list, "alarmset", "alarmdevice", w / 5);
    AddColumn(list, "alarmset", "alarmtype", w / 6);
    AddColumn(list, kSection, "alarminoutstatus", w / 6, LVCF_CENTERALIGN);
    AddColumn(list, kSection, "trigrecordchan", w / 2);
}

// ---- Refreshing pages -------------------------------------------------------------

struct ListPage {
    // The section whose "hint" height sets where the list ends.
    const char* hintSection;
    void (*columns)(HWND list, int w);
    // Runs at opening and again at each refill, so it must only add rows and must match the order
    // of columns.
    void (*fill)(HWND list);
    const char* tip1;  // NULL: no picture and tips
    const char* tip2;
};
// The records differ in data only; a further refreshing page needs one such record and a procedure
// that passes it to ListPageProc.
constexpr ListPage kChannelPage{kSection, AddChannelColumns, FillChannels, "tip_info1", "tip_info2"};
constexpr ListPage kRecordPage{"diskmanager", AddRecordColumns, FillRecords, nullptr, nullptr};
constexpr ListPage kAlarmPage{kSection, AddAlarmColumns, FillAlarms, "tip_info1_alarm", "tip_info2_alarm"};

// The layout's picture, looked up at every use: its bits belong to the
// layout, which a stop of the window system frees and the next start loads
// again elsewhere.
Bitmap g_hintPicture{};

int PictureWidth() {
    // A failed lookup clears the whole record, so no pointer from an earlier load is left to be
    // drawn. The width returned is then 0.
    if (GetBmpInfo(kSection, "systeminfo_hintbmp", &g_hintPicture) != 1) g_hintPicture = Bitmap{};
    return g_hintPicture.bits ? static_cast<int>(g_hintPicture.w) : 0;
}

void CreateTips(HWND page, const ListPage& p) {
    // One character's width, the picture and a gap of 2; without a picture the tips start at the
    // character's width plus 2.
    const int left = GetCurCharSize() + PictureWidth() + 2;
    int right = ClientWidth(page) - 2;
    // The tips share the hint area with the close button: they end before it.
    Rect close{};
    if (HWND button = GetDlgItem(page, IDCANCEL); Exists(button) && GetWindowRect(button, &close))
        right = std::min(right, close.left - 2);
    int id = IDC_SYSINFO_TIP1;
    for (const char* key : {p.tip1, p.tip2}) {
        if (const CtrlInfo* r = FindMainRecord(kSection, key))
            CreateWindowEx("static", r->caption ? r->caption : "", kStaticStyle, 0, id, left, r->y, right - left, r->h,
                           page, 0);
        // Counted even when a record is missing, so the second tip has the id IDC_SYSINFO_TIP2 in
        // either case.
        ++id;
    }
}

void Refill(HWND page, const ListPage& p) {
    HWND list = List(page);
    if (!Exists(list)) return;
    // Only the rows go; the columns stay. Without this step each refill would add a second set of
    // rows below the first.
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    p.fill(list);
}

void InitListPage(HWND page, const ListPage& p) {
    HWND list = CreateSysInfoList(page, p.hintSection);
    if (Exists(list)) {
        p.columns(list, ClientWidth(page));
        p.fill(list);
    }
    // After CreateSysInfoList, because CreateTips looks for the close button made there and would
    // otherwise run the tips to the page's edge.
    if (p.tip1) CreateTips(page, p);
    SetTimer(page, TIMER_REFRESH, kRefreshPeriod);
}

void PaintListPage(HWND page, const ListPage& p) {
    HDC hdc = BeginPaint(page);
    // The call does more than test: it loads g_hintPicture afresh, and the drawing below uses that
    // record.
    if (p.tip1 && PictureWidth() > 0) {
        Rect client{};
        GetClientRect(page, &client);
        // The picture's top is the top of the hint area: in a page 480 high with a hint height of
        // 60 it is drawn at y = 420.
        FillBoxWithBitmap(hdc, GetCurCharSize(), client.bottom - OutputRecordHeight(kSection, "hint"),
                          static_cast<int>(g_hintPicture.w), static_cast<int>(g_hintPicture.h), &g_hintPicture);
    }
    FillBottomBand(page, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(page, hdc);
}

LRESULT ListPageProc(const ListPage& p, HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitListPage(page, p); return 0;
    case MSG_PAINT: PaintListPage(page, p); return 0;
    case MSG_TIMER:
        // The lists refill only while the main output shows the interface.
        if (static_cast<int>(wParam) == TIMER_REFRESH && GetCurDispDev() == GetMainDispDev()) Refill(page, p);
        return 0;
    case MSG_CLOSE: KillTimer(page, TIMER_REFRESH); break;
    case MSG_DESTROY: KillTimer(page, TIMER_REFRESH); break;
    case kSheetQuery: return 1;
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            // The timer ends before the dialog is told to close, so no refill starts from it while
            // the sheet comes down. The close and destroy cases cover the other ways a page can
            // end.
            KillTimer(page, TIMER_REFRESH);
            // The page keeps its dialog's handle as additional data. MSG_CLOSE goes to that
            // dialog, so the button closes the whole sheet and not just this page.
            const auto dialog = reinterpret_cast<HWND>(GetWindowAdditionalData(page));
            if (Exists(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}

// ---- Disk page --------------------------------------------------------------------

void InitDiskPage(HWND page) {
    std::array<HddInfo, DISK_TABLE_ROWS> table{};
    const int count = ReadDiskList(table.data());
    // The sums are 64 bits wide, so the capacities of several large disks can be added without
    // overflow.
    int64_t total = 0;
    int64_t free = 0;
    for (int i = 0; i < count; ++i) {
        total += table[static_cast<size_t>(i)].capacity;
        free += table[static_cast<size_t>(i)].freeSpace;
    }
    HWND list = CreateSysInfoList(page, kSection);
    // Makes the list known outside this page. The handle is withdrawn with HWND_INVALID on
    // MSG_DESTROY, so it does not outlive the window.
    SetSysInfoHddListWindow(list);
    const int w = ClientWidth(page);
    if (Exists(list)) {
        // Widths and keys run in parallel: entry i of each makes column i, and the cells filled
        // further down follow the same order.
        const int widths[] = {w / 7, w / 7, w / 4, w / 4, w / 6, w / 7, w / 7};
        const char* keys[] = {"diskname", "status", "size", "leftsize", "diskattr", "type", "group"};
        for (size_t i = 0; i < std::size(keys); ++i) AddColumn(list, "diskmanager", keys[i], widths[i]);
    }
    const struct {
        const char* key;
        int id;
        int64_t size;
    } totals[] = {{"hdisk_capacity_total", IDC_SYSINFO_TOTAL, total}, {"hdisk_capacity_freespace", IDC_SYSINFO_FREE, free}};
    for (const auto& t : totals) {
        const CtrlInfo* r = FindMainRecord(kSection, t.key);
        if (!r) continue;
        // The caption has id 0 and the figure beside it its own id, so the figure can be found
        // again. The figure starts where the caption's record ends, at x + w.
        CreateWindowEx("static", r->caption ? r->caption : "", kStaticStyle, 0, 0, r->x, r->y, r->w, r->h - 2, page, 0);
        char text[SIZE_TEXT_LEN];
        FormatSizeText(text, t.size, "MB");
        CreateWindowEx("static", text, kStaticStyle, 0, t.id, r->x + r->w, r->y, r->w, r->h - 2, page, 0);
    }
    // Tested only now, so the two totals appear even when the list could not be created.
    if (!Exists(list)) return;
    for (int i = 0; i < count; ++i) {
        const HddInfo& d = table[static_cast<size_t>(i)];
        std::array<std::array<char, kCellLen>, 7> cells{};
        // Numbers the disks from 1 with two places for each bus: bus 0, number 0 is 1, and bus 1,
        // number 0 is 3.
        FormatTextCut(cells[0].data(), kCellLen, "%d", 2 * d.bus + d.number + 1);
        // A state above 0x7FFFFFFF would not fit an int, so it is held at that value, which no row
        // of the table has.
        LookupTypeText("diskmanager", kDiskStates, 7, static_cast<int>(std::min<uint32_t>(d.state, 0x7FFFFFFF)),
                       cells[1].data(), kCellLen);
        FormatSizeText(cells[2].data(), d.capacity, "MB");
        FormatSizeText(cells[3].data(), d.freeSpace, "MB");
        FormatHddPropertyText(cells[4].data(), kCellLen, d);
        FormatHddTypeText(cells[5].data(), kCellLen, d);
        FormatTextCut(cells[6].data(), kCellLen, "%d", d.group);
        FillRow(list, i, cells, kWhite);
    }
}

}  // namespace

HWND CreateSysInfoList(HWND page, const char* hintSection) {
    Rect client{};
    GetClientRect(page, &client);
    // The list stops 2 above the hint area: a page 400 high with a hint height of 60 gives a list
    // of 338.
    const int h = client.bottom - OutputRecordHeight(hintSection, "hint") - 2;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_SYSINFO_LIST, 0, 0, client.right, h, page, 0);
    if (Exists(list)) SetWindowBkColor(list, GetWindowBkColor(page));
    // Made even when the list failed, so the page can still be closed.
    CreateLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    return list;
}

// Walks the mask from bit 0 and writes one name per run of set bits. Mask 0x20017 with 16 analog
// channels has bits 0 to 2, 4 and 17 set and gives "A1~A3 A5 D2 ".
void FormatChanRangeText(char* out, size_t size, uint64_t mask, int analogCount) {
    if (!out || size == 0) return;
    out[0] = '\0';
    // A count outside 0..64 is brought into range, so groupEnd below cannot pass the last bit.
    const int analog = std::clamp(analogCount, 0, 64);
    size_t used = 0;
    // Runs never cross from the analog to the IP channels.
    for (int start = 0; start < 64;) {
        if (!((mask >> start) & 1)) {
            ++start;
            continue;
        }
        const int groupEnd = start < analog ? analog : 64;
        int end = start;
        while (end + 1 < groupEnd && ((mask >> (end + 1)) & 1)) ++end;
        const char letter = start < analog ? 'A' : 'D';
        // Makes numbers of bits: with 16 analog channels bit 0 is 0 + 1 = A1, and bit 17 is 17 + 1
        // - 16 = D2.
        const int base = start < analog ? 1 : 1 - analog;
        char name[32];
        const int n = end > start ? std::snprintf(name, sizeof name, "%c%d~%c%d ", letter, start + base, letter, end + base)
                                  : std::snprintf(name, sizeof name, "%c%d ", letter, start + base);
        // n leaves out the terminator, so >= keeps a byte for it. With size 8, "A1~A3 " takes 6
        // and "A5 " would make 9: the text ends after the first run.
        if (n <= 0 || used + static_cast<size_t>(n) >= size) return;  // whole names only
        // The extra byte is the terminator, so out is a complete string after each run and at the
        // early return.
        std::memcpy(out + used, name, static_cast<size_t>(n) + 1);
        used += static_cast<size_t>(n);
        start = end + 1;
    }
}


LRESULT ChanStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return ListPageProc(kChannelPage, page, message, wParam, lParam);
}
LRESULT RecordStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return ListPageProc(kRecordPage, page, message, wParam, lParam);
}
LRESULT AlarmStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return ListPageProc(kAlarmPage, page, message, wParam, lParam);
}

LRESULT DiskStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitDiskPage(page); return 0;
    case MSG_PAINT: {
        HDC hdc = BeginPaint(page);
        FillBottomBand(page, hdc, OutputRecordHeight("diskmanager", "hint"));
        EndPaint(page, hdc);
        return 0;
    }
    // Breaks instead of returning, so the default procedure still gets the message.
    case MSG_DESTROY: SetSysInfoHddListWindow(HWND_INVALID); break;
    case kSheetQuery: return 1;
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            const auto dialog = reinterpret_cast<HWND>(GetWindowAdditionalData(page));
            if (Exists(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
