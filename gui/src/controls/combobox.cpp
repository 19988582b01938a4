// The combo box: its registration, record, creation, layout, painting and
// focus common to every kind, and the simple and drop-down list kinds with
// their messages, keys and notifications. The spin kinds live in
// combobox_spin.cpp, the date kind in combobox_date.cpp.
//
// GUI thread only; the dialog code is shared by every combo box and only
// the one that has the focus changes it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "config.h"
#include "control.h"
#include "controls/combobox_internal.h"
#include "controls/control_classes.h"
#include "controls/listbox_internal.h"
#include "controls/month_calendar_internal.h"
#include "engine_port.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

int g_comboDlgCode = CB_DLGC_NORMAL;

namespace {

// Longest item text the selection lookups compare, terminator included.
constexpr int kMatchText = 128;
constexpr int kFindText = 50;

LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }

LRESULT ToList(ComboBoxData* d, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return d->list ? SendMessage(d->list, message, wParam, lParam) : LB_ERR_ARG;
}

bool FetchPictures() {
    bool all = true;
    for (const char* name : {"date", "downarrow", "updownarrow", "leftrightarrow"})
        if (!CbPicture(name)) all = false;
    if (!all) std::fputs("Load stock bitmap of Combobox Error!!\n", stdout);
    return all;
}

int PictureHeight(const char* name) {
    const Bitmap* b = CbPicture(name);
    return b ? static_cast<int>(b->h) : 0;
}
int PictureWidth(const char* name) {
    const Bitmap* b = CbPicture(name);
    return b ? static_cast<int>(b->w) : 0;
}

// ---- Creation ----

struct ChildStyles {
    uint32_t list;
    uint32_t edit;
    uint32_t calendar;
};

ChildStyles StylesFor(HWND hwnd) {
    const uint32_t s = hwnd->Style;
    ChildStyles c{};
    c.list = (s & CBS_GRIDLIST) ? 0x100001u : 0x180001u;
    if (s & CBS_SORT) c.list |= LBS_SORT;
    if (s & CBS_GRIDLIST) c.list |= LBS_GRID;
    if (s & CBS_LANGFONT) c.list |= LBS_LANGFONT;
    c.edit = (s & STYLE_DISABLED) ? 0x4C000800u : 0x48000800u;
    if (s & CBS_EDITUPPERCASE) c.edit |= 0x0008;
    if (s & CBS_EDITLOWERCASE) c.edit |= 0x0010;
    if (s & CBS_EDITREADONLY) c.edit |= 0x0800;
    // The dropped calendar keeps its skin: its chosen day carries the focus
    // picture as the playback panel's does (without it nothing shows which
    // day the field holds).
    c.calendar = STYLE_CHILD | MCS_NOTIFY | MCS_DROPDOWN | ((s & CBS_CALENDARNONE) ? MCS_NONE : 0);
    c.calendar += SystemInfo.language == 2 ? 1 : 3;
    return c;
}

HWND Child(HWND w) { return w != HWND_INVALID ? w : nullptr; }

// Today's date in the field once the calendar knows it (it reads the same
// clock), else from the system time.
void TodayIntoField(ComboBoxData* d) {
    int today[4] = {};
    if (d->calendar) {
        SendMessage(d->calendar, MCM_GETTODAY, 0, L(today));
    } else {
        time_t now = 0;
        GetTimeNow(&now);
        const struct tm* t = ConvertToLocalTime(&now);
        if (t) today[0] = t->tm_year + 1900, today[1] = t->tm_mon + 1, today[2] = t->tm_mday;
    }
    char text[CB_DATE_TEXT];
    FormatComboDate(text, today[0], today[1], today[2], TRUE);
    CbSetFieldText(d, text);
}

LRESULT Create(HWND hwnd) {
    const char* caption = GetWindowCaption(hwnd);
    std::unique_ptr<ComboBoxData> owned(new (std::nothrow) ComboBoxData{});
    if (!owned) {
        std::fputs("Create ComboBox control failure!\n", stderr);
        return -1;
    }
    ComboBoxData* d = owned.release();
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    g_comboDlgCode = CB_DLGC_NORMAL;
    FetchPictures();
    const int kind = CbKind(hwnd);
    if (kind == 1 || kind == 2) hwnd->Style |= CBS_AUTOWRAP;
    ChildStyles styles = StylesFor(hwnd);
    const int addData = static_cast<int>(hwnd->AddData);
    switch (kind) {
    case 0:
        styles.list |= STYLE_VISIBLE | STYLE_BORDER;
        d->listHeight = addData;
        break;
    case 1:
        d->spinMin = 0, d->spinMax = 100, d->spinStep = 1, d->spinFastStep = 5;
        d->listHeight = -1;
        break;
    case 2:
        d->listHeight = 0, d->spinStep = 1, d->spinFastStep = 5;
        styles.list |= 0x20;
        break;
    case 4:
        d->listHeight = -1;
        d->buttonBitmap = CbPicture("date");
        break;
    default:
        d->buttonBitmap = CbPicture("downarrow");
        d->listHeight = addData;
        break;
    }
    d->edit = Child(CreateWindowEx("sledit", kind == 4 ? "" : caption, styles.edit, 0, CB_ID_EDIT, 0, 0, 10, 10,
                                   hwnd, 0));
    if (kind == 1) {
        CbSpinInstallFilter(d);
        d->spinFormat = FixStrDup("%d");
    }
    if (d->listHeight >= 0)
        d->list = Child(CreateWindowEx("listbox", "listbox", styles.list, kind == 0 ? 0 : EXSTYLE_CTRLLAYER,
                                       CB_ID_LIST, 0, 0, 10, 10, hwnd, 0));
    if (kind == 4) {
        d->calendar = Child(CreateWindowEx("MonthCalendar", "", styles.calendar, EXSTYLE_CTRLLAYER, CB_ID_CALENDAR,
                                           0, 0, 10, 10, hwnd, 0));
        if (d->calendar) SendMessage(d->calendar, MCM_SETTODAY, 0, 0);
        TodayIntoField(d);
    }
    return 0;
}

void Destroy(HWND hwnd, ComboBoxData* d) {
    for (HWND* child : {&d->calendar, &d->list, &d->edit}) {
        if (*child) DestroyWindow(*child);
        *child = nullptr;
    }
    FreeFixStr(d->spinFormat);
    hwnd->AddData2 = 0;
    std::unique_ptr<ComboBoxData> gone(d);
}

// ---- Layout ----

// The frame round a drop-down's rows, once its items have sized it: the
// list then stands as tall as its rows and this.
int RowsFrame(HWND hwnd, const ComboBoxData* d) {
    if (CbKind(hwnd) != 3 || d->itemCount == 0) return 0;
    return (hwnd->Style & CBS_GRIDLIST) ? 2 : 4;
}

void ListKindLayout(HWND hwnd, ComboBoxData* d, int w, int h) {
    const int bw = PictureWidth("downarrow"), bh = PictureHeight("downarrow");
    const Rect field = {0, 0, w - bw, bh};
    if (d->edit) MoveWindow(d->edit, field.left, field.top, field.right - field.left, field.bottom, TRUE);
    const int top = (h - bh) / 2;
    d->buttonB = {w - bw, top, w, top + bh};
    d->buttonA = {w - bw, 0, w, bh};
    const int listH = d->listHeight + RowsFrame(hwnd, d);
    d->listRect = {0, bh + 2, w, bh + 2 + listH};
    int x = d->listRect.right, y = d->listRect.bottom;
    ClientToScreen(hwnd, &x, &y);
    if (y > g_rcScr.bottom) d->listRect = {0, -listH, w, 0};
}

// A window that can show a vertical scroll bar is never lower than the
// whole bar (its two arrows and two thumbs of the least length), shown or
// not: a drop-down of one or two rows stood that high, an empty block under
// its rows. So a drop-down list has the bar's style only while it holds more
// rows than its height shows; a grid list never has it.
bool DropDownScrolls(const ComboBoxData* d, int height) {
    const ListboxData* rows = LbData(d->list);
    if (!rows || rows->itemHeight <= 0) return false;
    const int inner = height - 2 * GetWindowFrameWidth(d->list->Style);
    return rows->count > std::max(inner, 0) / rows->itemHeight;
}

// Moves the list to rc (combo box coordinates); a drop-down's takes or drops
// the scroll bar's style on the way, and counts its bar again when it takes it.
void MoveDropDownList(HWND hwnd, ComboBoxData* d, const Rect& rc, BOOL repaint) {
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (CbKind(hwnd) != 3 || (hwnd->Style & CBS_GRIDLIST)) {
        MoveWindow(d->list, rc.left, rc.top, w, h, repaint);
        return;
    }
    const bool scrolls = DropDownScrolls(d, h);
    const bool had = (d->list->Style & STYLE_VSCROLL) != 0;
    if (had && !scrolls) {
        ShowScrollBar(d->list, SB_VERT, FALSE);
        ExcludeWindowStyle(d->list, STYLE_VSCROLL);
    } else if (scrolls && !had) {
        IncludeWindowStyle(d->list, STYLE_VSCROLL);
    }
    MoveWindow(d->list, rc.left, rc.top, w, h, repaint);
    if (scrolls && !had) LbUpdateScrollBars(d->list, LbData(d->list), repaint);
}

void SimpleLayout(HWND hwnd, ComboBoxData* d, int w) {
    (void)hwnd;
    const int fieldH = GetSysFontHeight(5) + 6;
    const int iconx = WinMainMetrics[WMM_ICONX];
    if (d->edit) MoveWindow(d->edit, 0, 0, w, fieldH, TRUE);
    d->listRect = {iconx, fieldH + 2, w - 2, fieldH + 2 + d->listHeight};
}

// Where a drop-down of `size` pixels goes along one axis of its window
// (the combo box spans lo..hi of the window's first..last, screen
// coordinates): after the box when it fits there, else before it when it
// fits there, else on the side with more room. The offset from lo.
int DropOffset(int lo, int hi, int first, int last, int size, int gap) {
    if (hi + gap + size <= last) return hi - lo + gap;
    if (lo - gap - size >= first) return -gap - size;
    return last - hi >= lo - first ? hi - lo + gap : -gap - size;
}

// The calendar drops at least as large as its font and pictures need:
// the system font's rule alone gives rows closer than the text is high.
// It stands below the field where it fits inside the field's window, above
// it where below would leave the window, and starts at the field's left
// unless that would take it past the window's right edge.
void CalendarLayout(HWND hwnd, ComboBoxData* d, int w) {
    if (!d->calendar) return;
    int fitW = 0, fitH = 0;
    McFittingSize(d->calendar, &fitW, &fitH);
    const int cw = std::max({w, (2 * GetSysCharWidth() + 6) * 7, fitW});
    const int ch = std::max(8 * GetSysCharHeight() - 16, fitH);
    Rect window{};
    const HWND main = GetMainWindowHandle(hwnd);
    if (!main || !GetWindowRect(main, &window)) window = g_rcScr;
    int left = 0, top = 0;
    ClientToScreen(hwnd, &left, &top);
    const int field = d->edit ? d->edit->Rect.bottom : PictureHeight("downarrow");
    const int y = DropOffset(top, top + field, window.top, window.bottom, ch, 2);
    int x = 0;
    if (left + x + cw > window.right) x = std::max(window.right - cw, window.left) - left;
    MoveWindow(d->calendar, x, y, cw, ch, TRUE);
}

void Layout(HWND hwnd, ComboBoxData* d, const Rect* client) {
    if (!client) return;
    const int w = client->right - client->left, h = client->bottom - client->top;
    const int kind = CbKind(hwnd);
    if (kind == 0)
        SimpleLayout(hwnd, d, w);
    else if (kind == 1 || kind == 2)
        CbSpinLayout(hwnd, d, w, h);
    else
        ListKindLayout(hwnd, d, w, h);
    if (d->list) {
        const int lw = kind == 0 ? w - WinMainMetrics[WMM_ICONX] : w;
        const int lh = std::max(d->listHeight, 0) + RowsFrame(hwnd, d);
        MoveDropDownList(hwnd, d, {d->listRect.left, d->listRect.top, d->listRect.left + lw, d->listRect.top + lh},
                         TRUE);
    }
    if (kind == 4) CalendarLayout(hwnd, d, w);
}

// ---- Sizing the drop-down ----

int TextWidth(const char* text) {
    if (!text) return 0;
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, text, static_cast<int>(std::strlen(text)), &size, GetCurDispDev());
    return size.cx;
}

void WidenForText(HWND hwnd, ComboBoxData* d, const Rect& parent, int t) {
    Rect& r = d->listRect;
    if (t <= r.right - r.left) return;
    const int cw = hwnd->Rect.right - hwnd->Rect.left;
    r.left = 0;
    r.right = cw;
    if (hwnd->Rect.left + t > parent.right) {
        r.left = cw - t;
        if (hwnd->Rect.right - t <= 0) r.left = -hwnd->Rect.left;
    }
    r.right = r.left + t;
}

LRESULT AddWithSizing(HWND hwnd, ComboBoxData* d, int listMessage, WPARAM wParam, LPARAM lParam) {
    Rect parent{};
    GetClientRect(hwnd->Parent, &parent);
    if (d->itemCount == 0) {
        // The first item starts from a one-pixel list under the control's
        // own field, as wide as the control (as the layout places it).
        Rect own{};
        GetClientRect(hwnd, &own);
        d->listHeight = 1;
        const int top = own.top + PictureHeight("downarrow") + 2;
        d->listRect = {0, top, own.right - own.left, top + 1};
    }
    const LRESULT r = ToList(d, listMessage, wParam, lParam);
    if (r >= 0) ++d->itemCount;
    if (CbKind(hwnd) != 3) return r;
    const int t = TextWidth(reinterpret_cast<const char*>(lParam)) + 8 + WinMainMetrics[WMM_CXVSCROLL];
    const Rect& c = hwnd->Rect;
    const int room = std::max(parent.bottom - c.bottom - 2, c.top - parent.top - 2);
    const LogFont* font = GetWindowFont(hwnd);
    // A list of language names sizes its rows for the language fonts.
    const int row = (hwnd->Style & CBS_LANGFONT) ? static_cast<int>(ToList(d, LB_GETITEMHEIGHT))
                                                 : (font ? font->size : 0) + 2;
    Rect& lr = d->listRect;
    if (d->listHeight + row <= room) {
        if (hwnd->Style & CBS_GRIDLIST) {
            const int rows = d->itemCount % 6 ? d->itemCount / 6 + 2 : d->itemCount / 6 + 1;
            d->listHeight = row * rows;
            lr.bottom = lr.top + d->listHeight + 2;
            const int least = GetCurDispDev() == GetMainDispDev() ? 180 : 140;
            lr.right = std::max(lr.right, lr.left + least);
        } else {
            d->listHeight = row * d->itemCount;
            lr.bottom = lr.top + d->listHeight + 4;
        }
    }
    if (c.bottom + d->listHeight + 2 > parent.bottom) {
        const int height = lr.bottom - lr.top;
        lr.bottom = parent.top - 2;
        lr.top = lr.bottom - height;
    }
    WidenForText(hwnd, d, parent, t);
    if (d->list) MoveDropDownList(hwnd, d, lr, FALSE);
    return r;
}

// ---- The list's selection and the field ----

// The field shows the text of the list's selected item; -3 (and an empty
// field) when none is selected or it has no text.
LRESULT ShowSelected(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam) {
    const LRESULT sel = ToList(d, LB_GETCURSEL);
    const LRESULT len = sel >= 0 ? ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(sel)) : -1;
    if (len < 1) {
        CbSetFieldText(d, "");
        return LB_ERR_ARG;
    }
    char* copy = FixStrAlloc(static_cast<int>(len));
    if (!copy) return LB_ERR_SPACE;
    copy[0] = '\0';
    ToList(d, LB_GETTEXT, static_cast<WPARAM>(sel), L(copy));
    copy[len] = '\0';
    CbSetFieldText(d, copy);
    FreeFixStr(copy);
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

// Selects the first item whose text equals the field's; its index, or -1.
// Texts of kMatchText bytes or more never match: they cannot be read whole.
LRESULT SelectFieldMatch(ComboBoxData* d) {
    char field[kMatchText] = {};
    CbFieldText(d, field, kMatchText);
    const LRESULT n = ToList(d, LB_GETCOUNT);
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT len = ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(i));
        if (len < 0 || len >= kMatchText) continue;
        char item[kMatchText] = {};
        if (ToList(d, LB_GETTEXT, static_cast<WPARAM>(i), L(item)) < 0) continue;
        item[kMatchText - 1] = '\0';
        if (std::strcmp(field, item) != 0) continue;
        ToList(d, LB_SETCURSEL, static_cast<WPARAM>(i));
        return i;
    }
    return -1;
}

// The list item that starts with the field's text, selected; nothing for an
// empty field or no match.
void SelectFieldPrefix(ComboBoxData* d) {
    char text[kFindText] = {};
    CbFieldText(d, text, kFindText);
    if (!text[0]) return;
    const LRESULT i = ToList(d, LB_FINDSTRING, 0, L(text));
    if (i >= 0) ToList(d, LB_SETCURSEL, static_cast<WPARAM>(i));
}

LRESULT ListMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_GETEDITSEL: return d->edit ? SendMessage(d->edit, 0xF0B0, wParam, lParam) : -1;
    case CB_LIMITTEXT: return d->edit ? SendMessage(d->edit, EM_LIMITTEXT, wParam, lParam) : -1;
    case CB_SETEDITSEL: return d->edit ? SendMessage(d->edit, 0xF0B1, wParam, lParam) : -1;
    case CB_ADDSTRING: return AddWithSizing(hwnd, d, LB_ADDSTRING, wParam, lParam);
    case CB_ADDALLITEM: return AddWithSizing(hwnd, d, LB_ADDALLITEM, wParam, lParam);
    case CB_ADDALTSTRING: return AddWithSizing(hwnd, d, LB_ADDALTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const LRESULT r = ToList(d, LB_DELETESTRING, wParam);
        if (r == 0) {
            --d->itemCount;
            SendMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(std::min(static_cast<int>(wParam), d->itemCount - 1)),
                        0);
        }
        return r;
    }
    case CB_DIR: return ToList(d, 0xF18D, wParam, lParam);
    case CB_GETCOUNT: return ToList(d, LB_GETCOUNT);
    case CB_GETCURSEL: return SelectFieldMatch(d);
    case CB_GETLBTEXT: return ToList(d, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(d, LB_GETTEXTLEN, wParam);
    case CB_INSERTSTRING: {
        const LRESULT r = ToList(d, LB_INSERTSTRING, wParam, lParam);
        if (r >= 0) ++d->itemCount;
        return r;
    }
    case CB_RESETCONTENT:
        ToList(d, LB_RESETCONTENT);
        CbSetFieldText(d, "");
        d->itemCount = 0;  // the drop-down's height starts again from no items
        return 0;
    case CB_FINDSTRING: return ToList(d, LB_FINDSTRING, wParam, lParam);
    case CB_SELECTSTRING: {
        ToList(d, 0xF18C, wParam, lParam);
        const LRESULT len = ToList(d, LB_GETTEXTLEN, 0);
        if (len < 1) return LB_ERR_ARG;
        char* copy = FixStrAlloc(static_cast<int>(len));
        if (!copy) return LB_ERR_SPACE;
        copy[0] = '\0';
        ToList(d, LB_GETTEXT, 0, L(copy));
        copy[len] = '\0';
        CbSetFieldText(d, copy);
        FreeFixStr(copy);
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    case CB_SETCURSEL:
        if (ToList(d, LB_SETCURSEL, wParam) == LB_ERR_ARG) {
            CbSetFieldText(d, "");
            return LB_ERR_ARG;
        }
        return ShowSelected(hwnd, d, message, wParam, lParam);
    case CB_GETITEMDATA: return ToList(d, LB_GETITEMADDDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(d, LB_SETITEMADDDATA, wParam, lParam);
    case CB_GETDROPPEDCONTROLRECT:
        if (!d->list) return LB_ERR_ARG;
        if (lParam) *reinterpret_cast<Rect*>(lParam) = d->listRect;
        return 0;
    case CB_SETITEMHEIGHT: return ToList(d, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT: return ToList(d, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_GETDROPPEDSTATE: return (d->state & CB_STATE_DROPPED) ? 1 : 0;
    case CB_FINDSTRINGEXACT: return ToList(d, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SETSTRCMPFUNC: return ToList(d, LB_SETSTRCMPFUNC, wParam, lParam);
    case CB_GETCURINDEX:
        SelectFieldMatch(d);
        return ToList(d, LB_GETSELTAG);
    case CB_SETCURINDEX:
        ToList(d, LB_SELECTTAG, wParam);
        return ShowSelected(hwnd, d, message, wParam, lParam);
    case MSG_GETTEXTLENGTH:
    case MSG_GETTEXT:
    case MSG_SETTEXT: return d->edit ? SendMessage(d->edit, message, wParam, lParam) : -1;
    default: return DefaultControlProc(hwnd, message, wParam, lParam);
    }
}

LRESULT KindHandler(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (CbKind(hwnd)) {
    case 1: return CbSpinNumberMessage(hwnd, d, message, wParam, lParam);
    case 4: return CbDateMessage(hwnd, d, message, wParam, lParam);
    default: return ListMessage(hwnd, d, message, wParam, lParam);
    }
}

// ---- Drop-down list ----

void ShowList(ComboBoxData* d, bool show) {
    if (!d->list) return;
    if (show) CbFieldText(d, d->textAtDrop, static_cast<int>(sizeof d->textAtDrop));
    ShowWindow(d->list, show ? SW_SHOW : SW_HIDE);
}

// Esc on the open list: the arrows moved the field (and told the parent) as
// they went; the value shown before the list dropped comes back.
void PutBackSelectionAtDrop(HWND hwnd, ComboBoxData* d) {
    char now[sizeof d->textAtDrop] = {};
    CbFieldText(d, now, static_cast<int>(sizeof now));
    if (std::strcmp(now, d->textAtDrop) == 0) return;
    CbSetFieldText(d, d->textAtDrop);
    SelectFieldMatch(d);
    CbNotify(hwnd, CBN_SELCHANGE);
}

// The field of a drop-down that has the form's focus shows it with its
// whole text marked, as its focus gained marks it. A pick with the pointer
// leaves the field without the focus, a list opened by a click on the field
// leaves it with the focus but not marked (the click set the caret, the list
// held the keys): the form would show no focus at all once the list closes.
void MarkFocusedField(HWND hwnd, ComboBoxData* d) {
    if (!d->edit || !hwnd->Parent || GetFocusChild(hwnd->Parent) != hwnd) return;
    if (GetFocusChild(hwnd) != d->edit) SetFocusChild(d->edit);
    SendMessage(d->edit, MSG_SETFOCUS, 0, 0);  // nothing when it knows it has the focus
    SendMessage(d->edit, EM_SETCARETPOS, 0, 0);
    // The selection's end is a character index: the first from the byte
    // count down that the field holds (fewer in a double-byte charset).
    for (LRESULT n = SendMessage(d->edit, MSG_GETTEXTLENGTH, 0, 0); n > 0; --n)
        if (SendMessage(d->edit, EM_SETSEL, 0, n) >= 0) break;
}

void CloseList(HWND hwnd, ComboBoxData* d, int endCode) {
    ShowList(d, false);
    d->state &= ~CB_STATE_DROPPED;
    CbNotify(hwnd, endCode);
    CbNotify(hwnd, CBN_CLOSEUP);
}

void ToggleList(HWND hwnd, ComboBoxData* d) {
    if (d->state & CB_STATE_DROPPED) {
        d->state &= ~CB_STATE_DROPPED;  // the desktop has hidden it already
        return;
    }
    ShowList(d, true);
    SelectFieldPrefix(d);
    d->state |= CB_STATE_DROPPED;
    CbNotify(hwnd, CBN_DROPDOWN);
}

void Toggle(HWND hwnd, ComboBoxData* d) {
    if (CbKind(hwnd) == 4)
        CbDateToggle(hwnd, d);
    else
        ToggleList(hwnd, d);
}

// ---- Focus ----

// While its list or calendar is open the combo box takes every key, however
// it was opened: Esc and the arrows belong to the drop-down, not to the
// dialog (which would close or leave the screen under the open list).
LRESULT DlgCode(HWND hwnd, const ComboBoxData* d) {
    const int kind = CbKind(hwnd);
    if ((kind == 3 || kind == 4) && (d->state & CB_STATE_DROPPED)) return g_comboDlgCode | CB_DLGC_LIST;
    // A spin box steps with Up and Down whether or not Enter started editing.
    if (kind == 1 || kind == 2) return g_comboDlgCode | DLGC_WANTUPDOWN | DLGC_SPINFIELD;
    return g_comboDlgCode;
}

LRESULT KillFocus(HWND hwnd, ComboBoxData* d, WPARAM wParam, LPARAM lParam) {
    const int kind = CbKind(hwnd);
    if (d->state & CB_STATE_HOVERED) {
        // Only the look the pointer lent goes: the box the keys go to may
        // be in the middle of an editing.
        CbNotify(hwnd, CBN_KILLFOCUS);
        return KindHandler(hwnd, d, MSG_KILLFOCUS, wParam, lParam);
    }
    if (g_comboDlgCode & 0x4) RepaintEditedField(hwnd);
    g_comboDlgCode = CB_DLGC_NORMAL;
    if ((kind == 3 || kind == 4) && (d->state & CB_STATE_DROPPED)) {
        HWND shown = kind == 3 ? d->list : d->calendar;
        if (shown) ShowWindow(shown, SW_HIDE);
        d->state &= ~CB_STATE_DROPPED;
        CbNotify(hwnd, CBN_SELENDCANCEL);
        CbNotify(hwnd, CBN_CLOSEUP);
    }
    ResetInputHelperState();
    if (d->edit) d->edit->Style |= CB_EDIT_READONLY;
    if (kind == 1) CbSpinKeepInRange(hwnd, d);
    CbNotify(hwnd, CBN_KILLFOCUS);
    return KindHandler(hwnd, d, MSG_KILLFOCUS, wParam, lParam);
}

LRESULT LayerHidden(HWND hwnd, ComboBoxData* d, WPARAM wParam, LPARAM lParam) {
    if (d->state & CB_STATE_DROPPED) {
        d->state &= ~CB_STATE_DROPPED;
        CbNotifyAlways(hwnd, CBN_SELENDCANCEL);
        CbNotifyAlways(hwnd, CBN_CLOSEUP);
    }
    int x = LOSWORD(lParam), y = HISWORD(lParam);
    if (wParam == 1) ScreenToClient(hwnd, &x, &y);
    const int kind = CbKind(hwnd);
    const bool onButton = kind >= 2 && CbInRect(d->buttonA, x, y);
    const bool onField = (kind == 3 || kind == 4) && d->edit && CbInRect(d->edit->Rect, x, y);
    // The click arriving next then closes instead of opening again.
    if (onButton || onField) d->state |= CB_STATE_DROPPED;
    return KindHandler(hwnd, d, MSG_LAYERHIDDEN, wParam, lParam);
}

// ---- Pointer ----

LRESULT ButtonDown(HWND hwnd, ComboBoxData* d, WPARAM wParam, LPARAM lParam) {
    const int x = LOSWORD(lParam), y = HISWORD(lParam);
    ResetInputHelperState();
    if (d->edit) d->edit->Style |= CB_EDIT_READONLY;
    const bool onA = CbInRect(d->buttonA, x, y);
    const bool onB = !onA && CbInRect(d->buttonB, x, y);
    const bool onField = !onA && !onB && d->edit && CbInRect(d->edit->Rect, x, y);
    if (onField) {
        SetFocusChild(d->edit);
        CbNotify(hwnd, CBN_SETFOCUS);
    }
    const int kind = CbKind(hwnd);
    if (kind == 1 || kind == 2) {
        if (onA || onB) CbSpinButtonDown(hwnd, d, x, y);
        return 0;
    }
    if (kind != 3 && kind != 4) return 0;
    if (onA || onB || onField) {
        Toggle(hwnd, d);
        return 0;
    }
    return KindHandler(hwnd, d, MSG_LBUTTONDOWN, wParam, lParam);
}

void ListThirdButton(HWND hwnd, ComboBoxData* d, int message, int x, int y) {
    const bool forward = message == MSG_MBUTTONDOWN;
    if (d->edit && CbInRect(d->edit->Rect, x, y) && GetFocusChild(hwnd) == d->edit) {
        HideInputHelpers();
        const LRESULT i = SendMessage(hwnd, CB_GETCURSEL, 0, 0);
        const LRESULT n = ToList(d, LB_GETCOUNT);
        LRESULT next = -1;
        if (forward)
            next = (i >= 0 && i < n - 1) ? i + 1 : (i == n - 1 && i >= 0 ? 0 : -1);
        else
            next = i >= 1 ? i - 1 : (i == 0 ? n - 1 : -1);
        if (next >= 0) {
            SendMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(next), 0);
            CbNotifyAlways(hwnd, CBN_SELENDOK);
            CbNotifyAlways(hwnd, CBN_SELCHANGE);
        }
    } else if ((d->state & CB_STATE_DROPPED) && CbInRect(d->listRect, x, y)) {
        ToList(d, MSG_VSCROLL, forward ? 2 : 1, 0);
    }
    g_enginePort.DelayUs(40000);
}

// ---- Keys ----

// The keys a list moves its row with.
bool ListMovesWith(WPARAM scancode) {
    switch (scancode) {
    case CB_KEY_HOME:
    case CB_KEY_UP:
    case CB_KEY_PAGEUP:
    case CB_KEY_LEFT:
    case CB_KEY_RIGHT:
    case CB_KEY_END:
    case CB_KEY_DOWN:
    case CB_KEY_PAGEDOWN: return true;
    default: return false;
    }
}

LRESULT DropDownKey(HWND hwnd, ComboBoxData* d, WPARAM scancode, LPARAM lParam) {
    const bool dropped = d->state & CB_STATE_DROPPED;
    // A list opened with the mouse leaves the focus on the field, which
    // would take Home, End, Left and Right as caret keys: every key that
    // moves in a list goes to the open list, as when Enter opened it.
    if (dropped && ListMovesWith(scancode) && d->list && GetFocusChild(hwnd) != d->list) {
        SendMessage(d->list, MSG_KEYDOWN, scancode, lParam);
        return 0;
    }
    switch (scancode) {
    case CB_KEY_ESC:
        if (dropped) {
            ShowList(d, false);
            d->state &= ~CB_STATE_DROPPED;
            g_comboDlgCode = CB_DLGC_NORMAL;
            PutBackSelectionAtDrop(hwnd, d);
            CbNotify(hwnd, CBN_SELENDCANCEL);
            CbNotify(hwnd, CBN_CLOSEUP);
            if (d->edit) SetFocusChild(d->edit);
            // The field takes the Esc too (it drops its marking): marked after.
            const LRESULT r = KindHandler(hwnd, d, MSG_KEYDOWN, scancode, lParam);
            MarkFocusedField(hwnd, d);
            return r;
        }
        break;
    case CB_KEY_ENTER:
    case CB_KEY_PANELENTER:  // the keypad's and the front panel's Enter
        if (!dropped) {
            ShowList(d, true);
            SelectFieldMatch(d);
            g_comboDlgCode = CB_DLGC_LIST;
            if (d->list) SetFocusChild(d->list);
            d->state |= CB_STATE_DROPPED;
            CbNotify(hwnd, CBN_DROPDOWN);
        } else {
            ShowList(d, false);
            d->state &= ~CB_STATE_DROPPED;
            g_comboDlgCode = CB_DLGC_NORMAL;
            CbNotify(hwnd, CBN_SELENDOK);
            CbNotify(hwnd, CBN_CLOSEUP);
            if (d->edit) SetFocusChild(d->edit);
            MarkFocusedField(hwnd, d);
        }
        return 0;
    case CB_KEY_UP:
    case CB_KEY_PAGEUP:
    case CB_KEY_DOWN:
    case CB_KEY_PAGEDOWN:
        if (!dropped) {
            ShowList(d, true);
            if (d->list) SetFocusChild(d->list);
            d->state |= CB_STATE_DROPPED;
            CbNotify(hwnd, CBN_DROPDOWN);
        }
        break;
    default: break;
    }
    return KindHandler(hwnd, d, MSG_KEYDOWN, scancode, lParam);
}

LRESULT KeyDown(HWND hwnd, ComboBoxData* d, WPARAM scancode, LPARAM lParam) {
    switch (CbKind(hwnd)) {
    case 1:
    case 2:
        if (CbSpinKey(hwnd, d, static_cast<int>(scancode))) return 0;
        return KindHandler(hwnd, d, MSG_KEYDOWN, scancode, lParam);
    case 3: return DropDownKey(hwnd, d, scancode, lParam);
    case 4: return CbDateKey(hwnd, d, scancode, lParam);
    default:
        CbChildNotify(hwnd, d, static_cast<int>(scancode), 0);
        return KindHandler(hwnd, d, MSG_KEYDOWN, scancode, lParam);
    }
}

// ---- Child notifications ----

void FieldNotify(HWND hwnd, ComboBoxData* d, int code) {
    if (code == EN_DBLCLK) {
        CbNotify(hwnd, CBN_DBLCLK);
    } else if (code == EN_CLICKED) {
        CbNotifyAlways(hwnd, CBN_CLICKED);
    } else if (code == EN_CHANGE || code == 3) {
        if (GetFocusChild(hwnd) == d->edit && d->list) SelectFieldPrefix(d);
        if (code == 3) CbNotify(hwnd, CBN_EDITCHANGE);
    }
}

// True when the field holds the text of the list's selected item (or no
// item is selected).
bool FieldShowsSelection(ComboBoxData* d) {
    const LRESULT sel = ToList(d, LB_GETCURSEL);
    if (sel < 0) return true;
    char field[kMatchText] = {};
    char item[kMatchText] = {};
    CbFieldText(d, field, kMatchText);
    const LRESULT len = ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(sel));
    if (len < 0 || len >= kMatchText) return false;
    ToList(d, LB_GETTEXT, static_cast<WPARAM>(sel), L(item));
    item[kMatchText - 1] = '\0';
    return std::strcmp(field, item) == 0;
}

void ListNotify(HWND hwnd, ComboBoxData* d, int code) {
    if (CbKind(hwnd) == 3 && (code == LBN_CLICKED || code == LBN_KILLFOCUS)) {
        if (!(d->state & CB_STATE_DROPPED)) return;
        CloseList(hwnd, d, CBN_SELENDOK);
        // The pointer moving over the dropped list selects the row under it
        // already, so the click on that row is no change to the list: the
        // pick still reaches the field and the parent.
        if (code == LBN_CLICKED && !FieldShowsSelection(d)) {
            ShowSelected(hwnd, d, 0, 0, 0);
            CbNotify(hwnd, CBN_SELCHANGE);
        }
        MarkFocusedField(hwnd, d);
        return;
    }
    if (code == LBN_DBLCLK) {
        CbNotify(hwnd, CBN_DBLCLK);
    } else if (code == LBN_SELCHANGE) {
        // A pick with the mouse in a drop-down list was reported with its
        // click, which comes first.
        if (CbKind(hwnd) == 3 && FieldShowsSelection(d)) return;
        if (ToList(d, LB_GETCURSEL) >= 0) ShowSelected(hwnd, d, 0, 0, 0);
        CbNotify(hwnd, CBN_SELCHANGE);
    }
}

// ---- Painting ----

void Paint(HWND hwnd, ComboBoxData* d) {
    FetchPictures();
    const int kind = CbKind(hwnd);
    if (kind == 3 || kind >= 5) d->buttonBitmap = CbPicture("downarrow");
    if (kind == 4) d->buttonBitmap = CbPicture("date");
    HDC hdc = BeginPaint(hwnd);
    if (kind == 1 || kind == 2) {
        CbSpinPaint(hwnd, d, hdc);
    } else if (d->buttonBitmap) {
        const Bitmap* b = d->buttonBitmap;
        FillBoxWithBitmap(hdc, d->buttonA.left, d->buttonA.top, static_cast<int>(b->w), static_cast<int>(b->h), b);
    }
    EndPaint(hwnd, hdc);
}

LRESULT SetFocus(HWND hwnd, ComboBoxData* d, WPARAM wParam, LPARAM lParam) {
    if (d->edit) FocusControlPart(d->edit);
    CbNotify(hwnd, CBN_SETFOCUS);
    return KindHandler(hwnd, d, MSG_SETFOCUS, wParam, lParam);
}

}  // namespace

void CbHoverFocus(HWND hwnd, ComboBoxData* d, bool in) {
    // The box that has the form's focus keeps it whatever the pointer does:
    // the keys still go to it, and it shows so.
    if (hwnd->Parent && GetFocusChild(hwnd->Parent) == hwnd) {
        if (in) SendMessage(hwnd, MSG_SETFOCUS, 0, 0);
        return;
    }
    d->state |= CB_STATE_HOVERED;
    SendMessage(hwnd, in ? MSG_SETFOCUS : MSG_KILLFOCUS, 0, 0);
    d->state &= ~CB_STATE_HOVERED;
}

namespace {

LRESULT MouseInOut(HWND hwnd, ComboBoxData* d, WPARAM wParam, LPARAM lParam) {
    if (CbIsSpin(hwnd))
        CbSpinMouseInOut(hwnd, d, wParam);
    else
        CbHoverFocus(hwnd, d, wParam != 0);
    return KindHandler(hwnd, d, MSG_MOUSEMOVEIN, wParam, lParam);
}

LRESULT WindowMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    const int kind = CbKind(hwnd);
    *handled = true;
    switch (message) {
    case MSG_SIZECHANGING: {
        if (kind != 0) return KindHandler(hwnd, d, message, wParam, lParam);
        const Rect* proposed = reinterpret_cast<const Rect*>(wParam);
        Rect* result = reinterpret_cast<Rect*>(lParam);
        if (proposed && result) {
            *result = *proposed;
            result->bottom = result->top + GetSysFontHeight(5) + 6 + d->listHeight + 4;
        }
        return 0;
    }
    case MSG_CLIENTSIZECHANGING: Layout(hwnd, d, reinterpret_cast<const Rect*>(lParam)); return 0;
    case MSG_PAINT: Paint(hwnd, d); return 0;
    case MSG_SETFOCUS: return SetFocus(hwnd, d, wParam, lParam);
    case MSG_KILLFOCUS: return KillFocus(hwnd, d, wParam, lParam);
    case MSG_ENABLE:
        if (d->edit) SendMessage(d->edit, MSG_ENABLE, wParam, lParam);
        return KindHandler(hwnd, d, message, wParam, lParam);
    case MSG_FONTCHANGED:
        for (HWND child : {d->edit, d->list, d->calendar})
            if (child) SetWindowFont(child, GetWindowFont(hwnd));
        return 0;
    case MSG_GETDLGCODE: return DlgCode(hwnd, d);
    case MSG_MOUSEMOVEIN: return MouseInOut(hwnd, d, wParam, lParam);
    case MSG_WANTDBLCLK:
        // Only the simple kind's list and field have a double click of their
        // own: arrows, the drop-down button and a drop-down's field act on
        // every press.
        return kind == 0 ? DefaultControlProc(hwnd, message, wParam, lParam) : 0;
    case MSG_LAYERHIDDEN: return LayerHidden(hwnd, d, wParam, lParam);
    default: *handled = false; return 0;
    }
}

LRESULT InputMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    const int kind = CbKind(hwnd);
    const bool spin = kind == 1 || kind == 2;
    *handled = true;
    // A spin box holds the capture while an arrow is held: the desktop's
    // screen points (a move, or a quick second press on an arrow while the
    // first one's release is on its way) are read as the box's own.
    if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG && (wParam & KS_CAPTURED)) {
        lParam = ClientMousePoint(hwnd, wParam, lParam);
        wParam &= ~static_cast<WPARAM>(KS_CAPTURED);
    }
    switch (message) {
    case MSG_LBUTTONDOWN: return ButtonDown(hwnd, d, wParam, lParam);
    case MSG_LBUTTONUP:
        if (spin) CbSpinButtonUp(hwnd, d);
        CbNotifyAlways(hwnd, CBN_CLICKED);
        return KindHandler(hwnd, d, message, wParam, lParam);
    case MSG_MOUSEMOVE:
        if (spin) CbSpinMouseMove(hwnd, d, LOSWORD(lParam), HISWORD(lParam));
        return KindHandler(hwnd, d, message, wParam, lParam);
    case MSG_MBUTTONDOWN:
    case MSG_MBUTTONUP:
        if (kind == 3) ListThirdButton(hwnd, d, message, LOSWORD(lParam), HISWORD(lParam));
        if (spin) CbSpinThirdButton(hwnd, d, message, LOSWORD(lParam), HISWORD(lParam));
        return KindHandler(hwnd, d, message, wParam, lParam);
    case MSG_KEYDOWN: return KeyDown(hwnd, d, wParam, lParam);
    case MSG_COMMAND:
        CbChildNotify(hwnd, d, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return KindHandler(hwnd, d, message, wParam, lParam);
    case CB_GETCHILDREN:
        if (wParam) *reinterpret_cast<HWND*>(wParam) = d->edit;
        if (lParam) *reinterpret_cast<HWND*>(lParam) = d->list;
        return 0;
    case CB_SPIN:
    case CB_FASTSPIN:
        if (spin) return CbSpinStep(hwnd, d, message, wParam);
        return KindHandler(hwnd, d, message, wParam, lParam);
    default: *handled = false; return 0;
    }
}

}  // namespace

void CbMarkFocusedField(HWND hwnd, ComboBoxData* d) { MarkFocusedField(hwnd, d); }

// ---- Shared with the kind modules ----

const Bitmap* CbPicture(const char* name) {
    const Bitmap* b = GetStockBitmap(name, -1, -1);
    return b && b->w > 0 && b->h > 0 ? b : nullptr;
}

bool CbInRect(const Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

void CbNotifyAlways(HWND hwnd, int code) { NotifyParentEx(hwnd, hwnd->ID, code, 0); }

void CbNotify(HWND hwnd, int code) {
    if (hwnd->Style & CBS_NOTIFY) CbNotifyAlways(hwnd, code);
}

int CbFieldText(ComboBoxData* d, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!d->edit) return 0;
    const LRESULT n = SendMessage(d->edit, MSG_GETTEXT, static_cast<WPARAM>(size), L(buffer));
    buffer[size - 1] = '\0';
    return n > 0 ? static_cast<int>(std::min<LRESULT>(n, size - 1)) : 0;
}

void CbSetFieldText(ComboBoxData* d, const char* text) {
    if (d->edit) SendMessage(d->edit, MSG_SETTEXT, 0, L(text ? text : ""));
}

void CbChildNotify(HWND hwnd, ComboBoxData* d, int id, int code) {
    switch (id) {
    case CB_ID_EDIT: FieldNotify(hwnd, d, code); break;
    case CB_ID_LIST: ListNotify(hwnd, d, code); break;
    case CB_ID_CALENDAR: CbDateCalendarNotify(hwnd, d, code); break;
    default: break;
    }
}

// ---- The procedure and the registration ----

LRESULT ComboBoxControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) return Create(hwnd);
    ComboBoxData* d = CbData(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    if (message == MSG_DESTROY) {
        Destroy(hwnd, d);
        return 0;
    }
    bool handled = false;
    LRESULT r = WindowMessage(hwnd, d, message, wParam, lParam, &handled);
    if (handled) return r;
    r = InputMessage(hwnd, d, message, wParam, lParam, &handled);
    if (handled) return r;
    return KindHandler(hwnd, d, message, wParam, lParam);
}

int RegisterComboboxControl() {
    FetchPictures();
    ControlClassDesc desc{};
    desc.name = "combobox";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[28];  // bkc_control_def
    desc.proc = ComboBoxControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
