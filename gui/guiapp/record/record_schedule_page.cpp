// The weekly record schedule page (see record_schedule_page.h).
#include "record_schedule_page.h"

#include <algorithm>
#include <cstring>

#include "control.h"
#include "copy_button.h"
#include "graphics.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "record_page.h"
#include "record_channel_list.h"
#include "schedule_edit_dialog.h"
#include "screen_dialog.h"
#include "picture_set_state.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Shows one channel's weekly recording times as a bar per day and writes them to that channel or
// to others. g_editCopy is the state that painting and writing share: choosing a channel replaces
// it, PaintBars draws it, and WriteScheduleTo merges it into a target's record. Other code gets at
// it through GetScheduleEditCopy. Writes take whatever the copy holds, so the wanted channel must
// be loaded before a save or copy. The copy and the page handle are single globals, which allows
// for one schedule page at a time.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kChannelComboStyle = 0x4800004b;

struct Rgb {
    uint8_t r, g, b;
};
// Indexed by record type code. The bound 5 in SetRecordTypeBrush has to follow the length of this
// table.
constexpr Rgb kTypeColours[] = {{101, 119, 253}, {215, 254, 135}, {232, 63, 66}, {0, 0, 0}, {185, 226, 255}};
constexpr Rgb kNoRecord{196, 196, 196};
constexpr Rgb kMotionAlarm{185, 226, 255};
constexpr const char* kDayKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

RecordSchedule g_editCopy{};
// Set by InitPage and reset by ForgetPage; HWND_INVALID while no page exists.
HWND g_schedulePage = HWND_INVALID;

void SetBrush(HDC hdc, Rgb c) { SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, c.r, c.g, c.b)); }

int BoxValue(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }

// Reads target, puts the edit copy's schedule into it and writes it: 0, -1
// for a failed read, 1 for a failed write.
int WriteScheduleTo(int target) {
    // Read, merge, write: only the times come from the edit copy, so the target keeps its own
    // other fields, such as preRecord and expiryDays.
    RecordSchedule record{};
    if (EngineGetRecordSchedule(target, &record) != 0) return -1;
    CopyScheduleTimes(&g_editCopy, &record);
    return EngineSetRecordSchedule(GetCurLoginId(), target, &record) != 0 ? 1 : 0;
}

void ReloadEditCopy(int channel) {
    g_editCopy = RecordSchedule{};
    EngineGetRecordSchedule(channel, &g_editCopy);
}

HWND CreateBottomButton(HWND page, const char* section, const char* key, int id) {
    const CtrlInfo* info = FindOutputRecord(section, key);
    if (!info) return HWND_INVALID;
    Rect rc{};
    GetClientRect(page, &rc);
    // The button sits at the page's bottom edge whatever y the layout gives. With bottom 400 and h
    // 40 it starts at 361, is 38 high and ends at 399.
    return CreateWindowEx("button", info->caption ? info->caption : "", kButtonStyle, 0, id, info->x,
                          rc.bottom - info->h + 1, info->w, info->h - 2, page, 0);
}

HWND CreateChannelBox(HWND page, const char* key, int id) {
    const CtrlInfo* info = FindOutputRecord(kSection, key);
    if (!info) return HWND_INVALID;
    return CreateWindowEx("combobox", "", kChannelComboStyle, 0, id, info->x + info->w, info->y, GetGlobalDefine(0),
                          info->h, page, 0);
}

void InitPage(HWND page) {
    g_schedulePage = page;
    CreateBottomButton(page, kSection, "eidt", IDC_SCHEDULE_EDIT);
    CreateBottomButton(page, "commons", "cancel_ok", IDCANCEL);
    CreateChannelBox(page, "channelsel", IDC_SCHEDULE_CHANNEL);
    // Analog channels are listed here only when EngineHasIpChannels returns 0, while the copy box
    // below lists both kinds. SaveScheduleOfChannel uses the same condition for its list.
    AddRecordChannelItems(page, IDC_SCHEDULE_CHANNEL, EngineHasIpChannels() == 0, 1);
    // Selects the first row by position, so that the next line can read which channel number it
    // carries.
    SendDlgItemMessage(page, IDC_SCHEDULE_CHANNEL, CB_SETCURSEL, 0, 0);
    const int first = BoxValue(page, IDC_SCHEDULE_CHANNEL);
    // The picture settings' channel is taken over only when the origin is 1 and that channel is
    // not negative. A 0 there is no single channel and falls back to the first one listed.
    int start = GetRecordSetOrigin() == 1 && GetPictureSetChannel() >= 0 ? GetPictureSetChannel() : first;
    if (start == 0) start = first;
    SendDlgItemMessage(page, IDC_SCHEDULE_CHANNEL, CB_SETCURINDEX, start, 0);
    g_editCopy = RecordSchedule{};
    if (EngineGetRecordSchedule(start, &g_editCopy) != 0) ShowIpcRecordHint(page);
    if (CreateChannelBox(page, "copy", IDC_SCHEDULE_COPY_TO) != HWND_INVALID) {
        const CtrlInfo* all = FindMainRecord("manualrecord", "all_static");
        // The value 0 of this row is what CopyScheduleToChannels takes as all listed channels
        // except the source.
        SendDlgItemMessage(page, IDC_SCHEDULE_COPY_TO, CB_ADDALLITEM, 0,
                           reinterpret_cast<LPARAM>(all && all->caption ? all->caption : ""));
        AddRecordChannelItems(page, IDC_SCHEDULE_COPY_TO, 1, 1);
        SendDlgItemMessage(page, IDC_SCHEDULE_COPY_TO, CB_SETCURSEL, 0, 0);
    }
    if (const CtrlInfo* copy = FindOutputRecord(kSection, "copybutton"))
        CreateCopyButton(page, copy, copy->y, kButtonStyle);
}

// ---- Painting -------------------------------------------------------------------

struct BarGeometry {
    int x0, y0, w, h, pitch, xl;
};

void PaintBars(HDC hdc, const BarGeometry& g) {
    for (int d = 0; d < SCHEDULE_DAYS; ++d) {
        if (const CtrlInfo* day = FindMainRecord("commons", kDayKeys[d]); day && day->caption)
            TextOutLen(hdc, g.xl, g.y0 + g.pitch * d + g.h / 8, day->caption, -1);
        const int y = g.y0 + g.pitch * d + g.h / 4;
        const int bh = g.h / 2;
        // The cases go from strong to weak: a disabled schedule greys the day whatever else is
        // set, an all-day entry hides the day's segments, and only then are the segments drawn.
        if (g_editCopy.enabled == 0) {
            SetBrush(hdc, kNoRecord);
            FillBox(hdc, g.x0, y, g.w, bh);
            continue;
        }
        if (g_editCopy.allDay[d].allDay != 0) {
            FillRecordTypeBar(hdc, g_editCopy.allDay[d].type, g.x0, y, g.w, bh);
            continue;
        }
        // The grey ground goes first and the segments on top, so uncovered time reads as not
        // recorded. Where segments overlap, the later one in the array shows.
        SetBrush(hdc, kNoRecord);
        FillBox(hdc, g.x0, y, g.w, bh);
        for (const RecordSegment& s : g_editCopy.segments[d]) {
            const int start = s.time.startHour * 60 + s.time.startMinute;
            const int m = s.time.stopHour * 60 + s.time.stopMinute - start;
            // Empty slots and segments that end before they start are skipped: 22:00 to 02:00
            // gives m = 120 - 1320 = -1200.
            if (m <= 0 || start < 0 || start > 1440) continue;
            int x = g.x0 + start * g.w / 1440;
            // Minutes are scaled to the bar width. With x0 100 and g.w 480, 06:00 to 18:00 gives x
            // = 100 + 360 * 480 / 1440 = 220 and w = 240 + 2 = 242. The next two lines then make x
            // and w even.
            int w = std::min(m, 1440 - start) * g.w / 1440 + 2;
            x += x & 1;
            w &= ~1;
            // The clip keeps the two added pixels inside the bar: with the same numbers, 18:00 to
            // 24:00 starts at 460 with w 122 and is cut to 120, ending at 580.
            FillRecordTypeBar(hdc, s.type, x, y, std::min(w, g.x0 + g.w - x), bh);
        }
    }
}

void PaintSeparators(HDC hdc, const BarGeometry& g) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, static_cast<uint32_t>(SystemInfo.background));
    for (int k = 0; k < 24; ++k) {
        // One line at the start of each hour, 20 pixels apart on a bar 480 wide. They have to be
        // drawn after PaintBars, whose fills would cover them.
        MoveTo(hdc, g.x0 + g.w * k / 24, g.y0);
        LineTo(hdc, g.x0 + g.w * k / 24, g.y0 + 7 * g.pitch);
    }
}

void PaintLegendBox(HDC hdc, const char* key, const char* captionKey, int x, int type) {
    const CtrlInfo* info = FindOutputRecord(kSection, key);
    if (!info) return;
    // Box and caption both scale with the same layout size: for 36 the box is 24 wide and the
    // caption starts at 28, leaving a gap of 4.
    const int side = 2 * GetGlobalDefine(1) / 3;
    if (type >= 0)
        FillRecordTypeBar(hdc, type, x, info->y, side, side);
    else {
        SetBrush(hdc, type == -1 ? kNoRecord : kMotionAlarm);
        FillBox(hdc, x, info->y, side, side);
    }
    if (const CtrlInfo* cap = FindOutputRecord(kSection, captionKey); cap && cap->caption)
        TextOutLen(hdc, x + 7 * GetGlobalDefine(1) / 9, info->y, cap->caption, -1);
}

void PaintLegend(HDC hdc, const BarGeometry& g, int right) {
    // The page is split into three equal columns from the label edge: xl 20 and right 620 give a
    // step of 200.
    const int step = (right - g.xl) / 3;
    int x = 0;
    bool first = true;
    struct Box {
        const char* key;
        const char* caption;
        int type;
    };
    const Box row1[] = {{"normal_color", "recordnormal", RECORD_TYPE_TIME},
                        {"motion_color", "recordmotion", RECORD_TYPE_MOTION},
                        {"alarm_color", "recordalarm", RECORD_TYPE_ALARM}};
    for (const Box& b : row1) {
        const CtrlInfo* info = FindOutputRecord(kSection, b.key);
        if (!info) continue;
        // The first box found keeps its layout x and each later one follows a step after the last
        // drawn, so a key left out of the layout leaves no hole.
        x = first ? info->x : x + step;
        first = false;
        PaintLegendBox(hdc, b.key, b.caption, x, b.type);
    }
    if (const CtrlInfo* ma = FindOutputRecord(kSection, "motionalarm_color")) {
        // Negative types are legend colours without a record type: -2 selects kMotionAlarm and -1
        // kNoRecord. Both boxes hang on the one layout record, with the second a step to the
        // right.
        PaintLegendBox(hdc, "motionalarm_color", "recordmotionalarm", ma->x, -2);
        PaintLegendBox(hdc, "none_color", "norecord", ma->x + step, -1);
    }
}

// The bars start right of the longest day name with a label's gap, where
// the layout's column is too narrow for a language's full day names
// ("Понедельник").
int BarsLeft(HDC hdc, int layoutLeft, int labelLeft) {
    int widest = 0;
    for (const char* key : kDayKeys) {
        const CtrlInfo* day = FindMainRecord("commons", key);
        if (!day || !day->caption) continue;
        SIZE size{};
        GetTextExtentEx(hdc, day->caption, -1, &size, GetCurDispDev());
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // The layout's position wins as long as the longest name fits in front of it; the bars only
    // ever move right.
    return std::max(layoutLeft, labelLeft + widest + LABEL_FIELD_GAP);
}

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    Rect rc{};
    GetClientRect(page, &rc);
    const CtrlInfo* pos = FindOutputRecord(kSection, "schedulepos");
    const CtrlInfo* chan = FindOutputRecord(kSection, "channelsel");
    if (pos && chan) {
        int h = GetGlobalDefine(3);
        if (GetCurDispDev() == 1) h = h * 8 / 9;
        const int x0 = BarsLeft(hdc, pos->x, chan->x);
        // The pitch is smaller than h, but a bar takes only half of h. With h 40 the rows are 35
        // apart and the bars 20 high, starting 10 below the row's top, which leaves 15 between two
        // bars.
        const BarGeometry g{x0, pos->y + 3 * h / 4, rc.right - x0 - pos->x / 2, h, 7 * h / 8, chan->x};
        static const char* const kHours[] = {"00", "06", "12", "18", "24"};
        for (int k = 0; k <= 4; ++k) TextOutLen(hdc, g.x0 + g.w * k / 4, pos->y, kHours[k], -1);
        PaintBars(hdc, g);
        PaintSeparators(hdc, g);
        PaintLegend(hdc, g, rc.right);
    }
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    for (const char* key : {"channelsel", "copy"})
        if (const CtrlInfo* info = FindOutputRecord(kSection, key); info && info->caption)
            TextOutLen(hdc, info->x, info->y, info->caption, -1);
    FillBottomBand(page, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(page, hdc);
}

// ---- Commands --------------------------------------------------------------------

void CopyCommand(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    const int s = BoxValue(page, IDC_SCHEDULE_CHANNEL);
    // The source channel is saved too, since the edit copy may hold changes that it does not have
    // yet. Choosing the same channel twice also gets here, because CopyScheduleToChannels returns
    // 0 for it after its hint.
    if (s != 0 && CopyScheduleToChannels(page, s, BoxValue(page, IDC_SCHEDULE_COPY_TO)) == 0)
        SaveScheduleOfChannel(page);
    // The button is enabled again by the next channel choice or by an edit dialog that returns 0.
    SendDlgItemMessage(page, IDC_COPY_BUTTON, MSG_ENABLE, 0, 0);
}

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_SCHEDULE_CHANNEL: {
        if (code != CBN_SELCHANGE) return;
        const int v = BoxValue(page, IDC_SCHEDULE_CHANNEL);
        if (v == 0) {
            SendDlgItemMessage(page, IDC_COPY_BUTTON, MSG_ENABLE, 0, 0);
            return;
        }
        LoadScheduleOfChannel(page, v);
        EnableCopyButton(page, IDC_SCHEDULE_CHANNEL, 1);
        return;
    }
    case IDC_SCHEDULE_COPY_TO:
        if (code == CBN_SELCHANGE) EnableCopyButton(page, IDC_SCHEDULE_CHANNEL, 1);
        return;
    case IDC_SCHEDULE_EDIT:
        if (OpenScheduleEditDialog(page) == 0) EnableCopyButton(page, IDC_SCHEDULE_CHANNEL, 1);
        // Repainted whatever the dialog returned, as the bars are drawn from the edit copy.
        InvalidateRect(page, nullptr, TRUE);
        return;
    case IDC_COPY_BUTTON: CopyCommand(page); return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

}  // namespace

RecordSchedule* GetScheduleEditCopy() { return &g_editCopy; }
HWND GetRecordSchedulePage() { return g_schedulePage; }

void CopyScheduleTimes(const RecordSchedule* source, RecordSchedule* target) {
    // Nulls are ignored, and source equal to target leaves early because memcpy must not be given
    // overlapping blocks.
    if (!source || !target || source == target) return;
    target->enabled = source->enabled;
    std::memcpy(target->allDay, source->allDay, sizeof target->allDay);
    std::memcpy(target->segments, source->segments, sizeof target->segments);
}

int SetRecordTypeBrush(HDC hdc, int code) {
    // This code has no single colour. The -1 tells FillRecordTypeBar to draw two halves instead.
    if (code == RECORD_TYPE_MOTION_OR_ALARM) return -1;
    // A code outside the table leaves the brush as it was and still returns 0, so the caller fills
    // with the colour set before.
    if (code >= 0 && code < 5) SetBrush(hdc, kTypeColours[code]);
    return 0;
}

void FillRecordTypeBar(HDC hdc, int type, int x, int y, int w, int h) {
    if (SetRecordTypeBrush(hdc, type) == 0) {
        FillBox(hdc, x, y, w, h);
        return;
    }
    SetBrush(hdc, kTypeColours[RECORD_TYPE_MOTION]);
    FillBox(hdc, x, y, w, h / 2);
    SetBrush(hdc, kTypeColours[RECORD_TYPE_ALARM]);
    // The lower half takes the rest of an odd height: h 15 splits into 7 and 8 with no line left
    // unfilled.
    FillBox(hdc, x, y + h / 2, w, h - h / 2);
}

int LoadScheduleOfChannel(HWND page, int channel) {
    // Cleared before the read, so that a failed one does not leave the former channel's times to
    // be copied on.
    g_editCopy = RecordSchedule{};
    if (EngineGetRecordSchedule(channel, &g_editCopy) != 0) {
        ShowIpcRecordHint(page);
        return -1;
    }
    InvalidateRect(page, nullptr, TRUE);
    return 0;
}

int SaveScheduleOfChannel(HWND page) {
    const int c = BoxValue(page, IDC_SCHEDULE_CHANNEL);
    if (c != 0) {
        const int r = WriteScheduleTo(c);
        if (r < 0) return -1;
        if (r > 0) {
            // After a refused write the copy is read back, so that it again matches what the
            // engine holds for this channel.
            ReloadEditCopy(c);
            return -1;
        }
        EngineSaveParams();
        return 0;
    }
    int failed = 0;
    const RecordChannelList list = ListRecordChannels(EngineHasIpChannels() == 0, 1, 0);
    for (int i = 0; i < list.count; ++i) {
        const int r = WriteScheduleTo(list.channels[i]);
        if (r != 0) failed = 1;
        // A failed read ends the loop, while a failed write only marks the result and goes on with
        // the next channel.
        if (r < 0) break;
    }
    if (failed) {
        ReloadEditCopy(0);
        return -1;
    }
    EngineSaveParams();
    return 0;
}

int CopyScheduleToChannels(HWND page, int source, int target) {
    if (source == target) {
        ShowHint(page, "pictureset", "samechan");
        return 0;
    }
    int failed = 0;
    if (target != 0) {
        const int r = WriteScheduleTo(target);
        if (r < 0) return -1;
        failed = r;
    } else {
        // Both kinds of channels are taken here, as in the copy box, and the source is left out;
        // CopyCommand saves it separately.
        const RecordChannelList list = ListRecordChannels(1, 1, source);
        for (int i = 0; i < list.count; ++i) {
            const int r = WriteScheduleTo(list.channels[i]);
            if (r < 0) return -1;
            if (r > 0) failed = 1;
        }
    }
    // Saved before the failure is reported, because other channels in the list may have been
    // written successfully.
    EngineSaveParams();
    if (failed) {
        ShowSetParamErrorHint(page);
        return -1;
    }
    return 0;
}

static void ForgetPage(HWND page) {
    // The handle is cleared only by the page that owns it; a late destroy of an older page must
    // not wipe out a newer one.
    if (g_schedulePage == page) g_schedulePage = HWND_INVALID;
}

LRESULT RecordSchedulePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    // With the sheet part left empty, DispatchRecordPage hands commands to OnCommand without
    // asking SheetRefusesOk.
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, ForgetPage, {}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
