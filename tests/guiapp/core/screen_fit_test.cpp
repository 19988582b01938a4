// Nothing runs into its neighbour or off its window, in any language: every
// screen of the table is opened in each of the sixteen languages (the
// captions of its caption file, the language's own fonts, as the display
// settings change them), each page of its property sheets is shown in turn,
// and every text the screen draws as it opens and shows a page is taken
// where it was drawn (the text output's test seam) and, while it is still
// shown, measured against the windows around it:
//   - a text stays inside its own window, inside the client area of every
//     window it sits in (a list or a scrolled page hides what lies beyond
//     its edges by design) and inside the output's screen, and the screen's
//     window inside the screen;
//   - a label (a text the dialog, a page, a static control or a check box
//     draws) ends at least LABEL_FIELD_GAP pixels before the control to its
//     right on its line;
//   - a push button's caption keeps BUTTON_CAPTION_MARGIN pixels from both
//     of its button's sides;
//   - a list's cell is not cut by its column (the list ends such a text in
//     "..."), and two texts of one window on a line keep a blank of its
//     font apart (a calendar's day heads, a list's headings);
//   - a text says it in the language's own words: the languages that write
//     no Latin letters show no Latin word that none of their captions holds
//     (a text the code wrote in English), and Greek asks with ";".
// A new screen is a row of the table; the dialogs a screen opens from its
// buttons are rows of its own row. The second output's screens (704 x 576)
// are measured the same way over the live view there, with its popup menus
// (every menu and sub-menu inside the screen, every item's text inside its
// menu) and its message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "capture.h"
#include "channel_grid.h"
#include "config.h"
#include "control.h"
#include "control_button.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "every_record_file.h"
#include "drawn_texts.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "live_view_fixture.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "shared_screen_state.h"
#include "text.h"
#include "window.h"
#include "window_records.h"
#include "config/layout_internal.h"
#include "window/window_internal.h"

#include "alarm_exception_dialog.h"
#include "alarm_handle_sheet.h"
#include "alarm_out_chooser.h"
#include "alarm_output_dialog.h"
#include "alarm_settings_sheet.h"
#include "alarm_source_dialog.h"
#include "analog_group_dialog.h"
#include "atm_set_dialog.h"
#include "backup_progress_dialog.h"
#include "camera_source_dialog.h"
#include "channel_seq_dialog.h"
#include "default_set_dialog.h"
#include "device_file_dialog.h"
#include "disk_manager.h"
#include "display_set_sheet.h"
#include "email_set_dialog.h"
#include "event_channel_select.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "event_search_progress.h"
#include "exception_set_dialog.h"
#include "format_dialog.h"
#include "hdd_set_dialog.h"
#include "help_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "lang_select_dialog.h"
#include "log_detail_dialog.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "manual_record_dialog.h"
#include "name_entry_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "panel_open_dialog.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "playback_bar.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "preview_popups.h"
#include "preview_set_dialog.h"
#include "preview_window.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "ptz_set_dialog.h"
#include "record_schedule_page.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "resolution_confirm_dialog.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "search_result_dialog.h"
#include "select_chan_dialog.h"
#include "sensitivity_dialog.h"
#include "shutdown_dialog.h"
#include "shutdown_notice.h"
#include "start_guide.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "video_adjust_panel.h"

namespace {

// A screen as a user reaches it: what it needs handed over first, then its
// open function (modal); or a window that stays open beside the live view
// (create), closed again with MSG_CLOSE. Dialogs the screen opens from its
// buttons are reached by a click on the button (children: the sheet's page,
// -1 for the dialog itself, the button's id, and a control clicked first
// when the button needs a choice made).
struct FitChild {
    const char* name = nullptr;
    int page = -1;
    int id = 0;
    int first = 0;
};

struct FitScreen {
    const char* name;
    int (*open)(HWND host) = nullptr;
    HWND (*create)(HWND host) = nullptr;
    FitChild children[2] = {};
};

int FitRecordFiles(HWND host) {
    SetPlayFileCount(std::max(SearchEveryRecordFile(), 0));
    return OpenSearchResultDialog(host);
}

int FitLogEntries(HWND host) {
    EngineFindRecordFiles(0, 0, 0, INT32_MAX, GetLogSearchResult());
    return OpenLogResultDialog(host);
}

constexpr auto FitLogDetail = screen_openers::OpenLogEntry;

int FitDiskSettings(HWND host) {
    ReloadDiskTable();
    SetChosenDiskRow(0);
    const int result = OpenHddSetDialog(host);
    ResetDiskManagerState();
    return result;
}

constexpr auto FitFormat = screen_openers::OpenFirstDiskFormat;

template <int Mode>
constexpr auto FitDeviceFiles = screen_openers::OpenDeviceFiles<Mode>;

template <int Mode, int Row>
int FitUserEdit(HWND host) {
    SetEditUser(Mode, Row);
    return OpenUserEditDialog(host);
}

int FitRights(HWND host) {
    SetEditUser(USER_EDIT_EDIT, 0);
    return OpenRightSetDialog(host);
}

int FitChannelRights(HWND host) {
    SetEditUser(USER_EDIT_EDIT, 0);
    SetChanRightKind(0);
    return OpenChanRightDialog(host);
}

int FitPassword(HWND host) {
    SetEditUser(USER_EDIT_OWN_PASSWORD, 0);
    return OpenEditPasswordDialog(host);
}

int FitIpChannel(HWND host) {
    SetIpcEditChannel(1, GetDeviceAbility()->analogChanCount + 1);
    return OpenIpChannelEditDialog(host);
}

template <int Mode>
constexpr auto FitAlarmOutChooser = screen_openers::OpenOutputChooser<Mode>;

template <int Mode>
constexpr auto FitSensitivity = screen_openers::OpenSensitivity<Mode>;

template <int Mode>
constexpr auto FitKeyPoints = screen_openers::OpenKeyPoints<Mode>;

template <int Kind>
int FitShutdownNotice(HWND host) { return RunShutdownNotice(host, Kind); }

const FitScreen kFitScreens[] = {
    {"language page", OpenLangSelectDialog},
    {"wizard welcome", OpenStartGuideDialog},
    {"wizard password", OpenGuidePasswdDialog},
    {"wizard time", OpenGuideTimeDialog},
    {"wizard disks", OpenGuideDiskDialog},
    {"wizard record", OpenGuideRecordDialog},
    {"wizard network", OpenGuideNetDialog},
    {"wizard IP cameras", OpenGuideIpcDialog},
    {"main menu", OpenMainMenu},
    {"settings menu", OpenSystemMenu},
    {"maintenance menu", OpenMaintainMenu},
    {"login", OpenLoginDialog},
    {"shutdown", OpenShutdownDialog},
    {"shutdown notice", FitShutdownNotice<0>},
    {"restart notice", FitShutdownNotice<1>},
    {"front panel", OpenPanelOpenDialog},
    {"manual record", OpenManualRecordDialog},
    {"record search", OpenRecordSearchDialog, nullptr, {{"one-day bar", -1, IDC_RECORD_DETAIL, ChanBoxId(1)}}},
    {"record search results", FitRecordFiles},
    {"playback channels", OpenSelectChanDialog},
    {"event search", OpenEventSearchDialog},
    {"event search progress", OpenEventSearchProgress},
    {"event results", OpenEventResultDialog},
    {"event playback channels", OpenEventChannelSelect},
    {"log search", OpenLogSearchDialog},
    {"log results", FitLogEntries},
    {"log entry", FitLogDetail},
    {"configuration files", FitDeviceFiles<DEV_FILES_CONFIG>},
    {"upgrade file", FitDeviceFiles<DEV_FILES_UPGRADE>},
    {"log export", FitDeviceFiles<DEV_FILES_LOG_EXPORT>},
    {"backup", FitDeviceFiles<DEV_FILES_BACKUP>},
    {"backup name", OpenNameEntryDialog},
    {"backup progress", OpenBackupProgressDialog},
    {"alarm output", OpenAlarmOutputDialog},
    {"disk manager", OpenDiskManagerDialog},
    {"disk settings", FitDiskSettings},
    {"format", FitFormat},
    {"network disks", OpenNetHddDialog},
    {"help", OpenHelpDialog},
    {"display settings", OpenDisplaySetDialog},
    {"resolution confirmation", OpenResolutionConfirmDialog},
    {"picture settings", OpenPictureSetDialog},
    {"mask sensitivity", FitSensitivity<SCREEN_MODE_MASK_EDIT>},
    {"motion sensitivity", FitSensitivity<SCREEN_MODE_MOTION_EDIT>},
    {"image adjust", OpenVideoAdjustDialog},
    {"camera list", OpenCameraSourceDialog},
    {"network camera search", OpenIpcSearchDialog},
    {"IP channel", FitIpChannel},
    {"analog channel group", OpenAnalogGroupDialog},
    {"live-view output", OpenPreviewSetDialog},
    {"channel sequence", OpenChannelSeqDialog},
    {"record settings", OpenRecordSetDialog, nullptr,
     {{"record options", 0, IDC_STREAM_OPTIONS}, {"schedule", 2, IDC_SCHEDULE_EDIT}}},
    {"network settings", OpenNetSetDialog},
    {"NTP", OpenNtpDialog},
    {"host and ports", OpenHostDialog},
    {"DDNS", OpenDdnsDialog},
    {"PPPoE", OpenPppoeDialog},
    {"e-mail", OpenEmailSetDialog},
    {"alarm settings", OpenAlarmSourceDialog},
    {"alarm handling", OpenAlarmHandleDialog},
    {"alarm inputs", OpenAlarmSettingsSheet},
    {"alarm outputs of an input", FitAlarmOutChooser<ALARM_CHOOSER_ALARMIN>},
    {"alarm outputs of an exception", FitAlarmOutChooser<ALARM_CHOOSER_EXCEPTION>},
    {"alarm exceptions", OpenAlarmExceptionDialog},
    {"exception settings", OpenExceptionSetDialog},
    {"ATM", OpenAtmSetDialog},
    {"PTZ settings", OpenPtzSetDialog},
    {"serial port", OpenRs232SetDialog},
    {"user accounts", OpenUserSetDialog},
    {"new user", FitUserEdit<USER_EDIT_ADD, 1>},
    {"user edit", FitUserEdit<USER_EDIT_EDIT, 0>},
    {"user rights", FitRights},
    {"channel rights", FitChannelRights},
    {"password change", FitPassword},
    {"upgrade", screen_openers::OpenUpgrade},
    {"restore defaults", OpenDefaultSetDialog},
    {"system information", OpenSystemInfoDialog},
    {"playback bar", nullptr, CreatePlaybackBar},
    {"playback channels and date", nullptr, CreatePlaybackSelectPanel},
    {"PTZ control", nullptr, CreatePtzControlWindow},
    {"PTZ menu", nullptr, CreatePtzMenuWindow},
    {"PTZ key points of a preset", FitKeyPoints<0>},
    {"PTZ key points of a cruise", FitKeyPoints<1>},
};

// What the second output shows: its live view's PTZ panel and menu, and
// playback with its bar and its panel of channels and date (the settings
// screens are the main output's). Its menus and boxes: below.
const FitScreen kSecondOutputScreens[] = {
    {"PTZ control", nullptr, CreatePtzControlWindow},
    {"PTZ menu", nullptr, CreatePtzMenuWindow},
    {"PTZ key points of a preset", FitKeyPoints<0>},
    {"PTZ key points of a cruise", FitKeyPoints<1>},
    {"playback bar", nullptr, CreatePlaybackBar},
    {"playback channels and date", nullptr, CreatePlaybackSelectPanel},
};

// The second output's popup menus, each opened where a right click opens
// it: in the middle, and in the corner, where it must turn back into the
// output.
struct FitMenu {
    const char* name;
    HMENU (*build)();
};
const FitMenu kSecondOutputMenus[] = {
    {"live-view menu", BuildLivePopupCvbs},
    {"PTZ menu", BuildPtzPopupCvbs},
    {"playback menu", BuildPlaybackPopupCvbs},
};
constexpr Point kMenuPlaces[] = {{300, 200}, {700, 570}};

// The message boxes of the second output's screens: its output switch's
// question and the hints its live view, PTZ and playback give.
struct FitBox {
    const char* section;
    const char* key;
    bool question;
};
const FitBox kSecondOutputBoxes[] = {
    {"preview", "output_switch", true},
    {"playback", "playback_err_closeipc", true},
    {"ptzset", "chooseptzchan", false},
    {"ptzcontrol", "ptzerror", false},
    {"alarmset", "itemselect", false},
    {"preview", "chanhint_prevdisable", false},
    {"playback", "playbackfailed", false},
    {"playback", "playback_err_nochan", false},
    {"playback", "playback_err_noprev", false},
    {"playback", "playback_err_nonext", false},
    {"playback", "playback_err_nottriggerchan", false},
    {"playback", "norecordhint", false},
};

// ---- The controls on the screen ----

struct FitPlaced {
    HWND hwnd;
    Rect rc;  // on the screen
    std::string cls;
};

// A window's rectangle, or its client area, on the screen.
Rect FitScreenRect(HWND hwnd, bool client = false) {
    Rect rc{};
    int x = 0, y = 0;
    if (client) {
        GetClientRect(hwnd, &rc);
        ClientToScreen(hwnd, &x, &y);
    } else {
        GetWindowRect(hwnd, &rc);
        WindowToScreen(hwnd, &x, &y);
    }
    return {x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
}

std::string FitClass(HWND hwnd) {
    const char* name = GetClassName(hwnd);
    return name ? name : "";
}

void ListShownControls(HWND window, std::vector<FitPlaced>* out) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        if (!IsWindowVisible(child)) continue;
        out->push_back({child, FitScreenRect(child), FitClass(child)});
        ListShownControls(child, out);
    }
}

bool FitAncestorOrSelf(HWND maybe, HWND of) {
    for (HWND w = of; w && w != HWND_INVALID; w = IsMainWindow(w) ? nullptr : GetParent(w))
        if (w == maybe) return true;
    return false;
}

// A label says something: a letter of any script. Separators drawn between
// the parts of one value (":" of a time, "-" of a date) and numbers stand
// against their fields by design.
bool Wordless(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    });
}

std::string FitWhere(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d)-(%d, %d)", r.left, r.top, r.right, r.bottom);
    return buf;
}

// The control nearest right of a label's text, on its line: NULL for none.
const FitPlaced* RightNeighbour(const DrawnText& label, const std::vector<FitPlaced>& shown) {
    const FitPlaced* nearest = nullptr;
    const int h = label.box.bottom - label.box.top;
    for (const FitPlaced& c : shown) {
        if (FitAncestorOrSelf(c.hwnd, label.hwnd) || c.rc.left <= label.box.left) continue;
        const int overlap = std::min(label.box.bottom, c.rc.bottom) - std::max(label.box.top, c.rc.top);
        if (overlap <= 0 || overlap < std::min(h, c.rc.bottom - c.rc.top) / 2) continue;
        if (!nearest || c.rc.left < nearest->rc.left) nearest = &c;
    }
    return nearest;
}

bool PushButton(HWND hwnd) {
    const uint32_t style = GetWindowStyle(hwnd);
    const uint32_t kind = style & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
}

// The blanks a line of wrapped text ends with take no ink: they are measured
// in the window's font and left out.
Rect InkedBox(const DrawnText& t) {
    Rect box = t.box;
    const size_t inked = t.text.find_last_not_of(" \t\r\n") + 1;
    if (inked == t.text.size()) return box;
    HDC hdc = GetClientDC(t.hwnd);
    SelectFont(hdc, GetWindowFont(t.hwnd));
    SIZE blanks{};
    GetTextExtentEx(hdc, t.text.c_str() + inked, static_cast<int>(t.text.size() - inked), &blanks, GetCurDispDev());
    ReleaseDC(hdc);
    box.right -= blanks.cx;
    return box;
}

// What one text drawn in the dialog runs into; "" for nothing.
std::string FitProblem(const DrawnText& drawn, const std::vector<FitPlaced>& shown) {
    DrawnText t = drawn;
    t.box = InkedBox(drawn);
    const std::string cls = FitClass(t.hwnd);
    const bool control = !IsMainWindow(t.hwnd);
    const Rect own = FitScreenRect(t.hwnd);
    const std::string what = QuotedText(t.text) + " " + FitWhere(t.box);
    if (control && cls == "BUTTON" && PushButton(t.hwnd)) {
        const int left = t.box.left - own.left, right = own.right - t.box.right;
        if (left >= BUTTON_CAPTION_MARGIN && right >= BUTTON_CAPTION_MARGIN) return "";
        return "button " + what + " in " + FitWhere(own) + ": margins " + std::to_string(left) + " and " +
               std::to_string(right);
    }
    // Labels: the dialog's and pages' own texts, static texts, and the
    // captions beside check boxes and radio buttons.
    if (control && cls != "STATIC" && cls != "BUTTON") return "";
    const FitPlaced* next = RightNeighbour(t, shown);
    if (!next || next->rc.left - t.box.right >= LABEL_FIELD_GAP) return "";
    return "label " + what + " " + std::to_string(next->rc.left - t.box.right) + " px from " + next->cls + " " +
           FitWhere(next->rc);
}

// A window that drew a text earlier and still shows it: alive, and shown
// with every window it sits in (a page left for another is hidden).
bool StillShown(HWND hwnd) {
    for (HWND w = hwnd; w && w != HWND_INVALID; w = IsMainWindow(w) ? nullptr : GetParent(w))
        if (!IsLiveWindowHandle(w) || !IsWindowVisible(w)) return false;
    return hwnd != nullptr;
}

bool FitInside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A line of text is as high as its font's line, whose last rows hold no ink
// (the gap to the next line): it may reach that far below its window.
constexpr int kLineGap = 2;

bool TextInside(const Rect& text, const Rect& room) {
    return FitInside({text.left, text.top, text.right, text.bottom - kLineGap}, room);
}

// A window that shows part of what it holds and scrolls to the rest (rows
// and columns of a list, a long page): what lies beyond its edges is hidden
// by design.
bool Scrolls(HWND hwnd) {
    const std::string cls = FitClass(hwnd);
    return cls == "SCROLLWND" || cls == "SCROLLVIEW" || cls == "LISTVIEW" || cls == "LISTBOX";
}

bool EndsInDots(const std::string& text) { return text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0; }

// What the output cuts off a text: the edge of a window it sits in (its own
// window, the client area of each window around it up to its main window or
// a scrolled area) or of the output's screen (the second output's 704 x
// 576), or, in a list, its column, which ends a cell's text in "..." where
// it does not fit. "" for nothing.
std::string CutText(const DrawnText& t) {
    if (Scrolls(t.hwnd)) {
        if (!EndsInDots(t.text)) return "";
        return "list cell " + QuotedText(t.text) + " " + FitWhere(t.box) + " cut by its column";
    }
    const Rect screen{0, 0, GetCurScreenWidth(), GetCurScreenHeight()};
    const std::string what = QuotedText(t.text) + " " + FitWhere(t.box);
    if (!TextInside(t.box, screen)) return "text " + what + " beyond the screen " + FitWhere(screen);
    const Rect own = FitScreenRect(t.hwnd);
    if (!TextInside(t.box, own)) return "text " + what + " cut by its " + FitClass(t.hwnd) + " " + FitWhere(own);
    for (HWND w = t.hwnd; !IsMainWindow(w);) {
        w = GetParent(w);
        if (!w || w == HWND_INVALID || Scrolls(w)) break;
        const Rect room = FitScreenRect(w, true);
        if (!TextInside(t.box, room)) return "text " + what + " cut by its " + FitClass(w) + " at " + FitWhere(room);
    }
    return "";
}

// A window beyond the output's screen: cut off there.
std::string BeyondTheScreen(HWND window) {
    const Rect screen{0, 0, GetCurScreenWidth(), GetCurScreenHeight()};
    const Rect own = FitScreenRect(window);
    return FitInside(own, screen) ? "" : "    window " + FitWhere(own) + " beyond the screen " + FitWhere(screen) + "\n";
}

// The width of a blank in the window's font: two words drawn closer than
// that read as one.
int BlankWidth(HWND hwnd) {
    HDC hdc = GetClientDC(hwnd);
    SelectFont(hdc, GetWindowFont(hwnd));
    SIZE blank{};
    GetTextExtentEx(hdc, " ", 1, &blank, GetCurDispDev());
    ReleaseDC(hdc);
    return static_cast<int>(blank.cx);
}

bool OnOneLine(const Rect& a, const Rect& b) {
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return overlap > std::min(a.bottom - a.top, b.bottom - b.top) / 2;
}

// Two texts one window draws side by side on a line (the heads of a
// calendar's days, a legend's entries) that come closer than a blank of
// its font run together into one word. A text drawn again where another
// stood (a value that changed, a repaint), or the same text drawn over itself
// a pixel aside (a button's caption pressed and let go), takes its place.
std::string TouchingTexts(const std::vector<DrawnText>& drawn) {
    std::vector<DrawnText> last;
    for (const DrawnText& t : drawn) {
        std::erase_if(last, [&](const DrawnText& o) {
            if (o.hwnd != t.hwnd) return false;
            if (o.box.left == t.box.left && o.box.top == t.box.top) return true;
            const bool overlap = o.box.left < t.box.right && t.box.left < o.box.right &&
                                 o.box.top < t.box.bottom && t.box.top < o.box.bottom;
            return overlap && o.text == t.text;
        });
        last.push_back(DrawnText{t.hwnd, InkedBox(t), t.text});
    }
    std::string out;
    for (const DrawnText& a : last) {
        for (const DrawnText& b : last) {
            if (a.hwnd != b.hwnd || b.box.left <= a.box.left || !OnOneLine(a.box, b.box)) continue;
            const int gap = b.box.left - a.box.right;
            if (gap >= BlankWidth(a.hwnd) || a.box.right > b.box.right) continue;
            const std::string problem = "texts " + QuotedText(a.text) + " " + FitWhere(a.box) + " and " +
                                        QuotedText(b.text) + " " + FitWhere(b.box) + " run together (" +
                                        std::to_string(gap) + " px apart)";
            if (out.find(problem) == std::string::npos) out += "    " + problem + "\n";
        }
    }
    return out;
}

// A word a language writes in its own script drawn in English letters (a
// text the code holds in English, a caption left untranslated): only seen
// in the languages that write no Latin letters of their own.
constexpr int kLatinlessLanguages[] = {1, 2, 3, 5};  // Chinese, Russian, Ukrainian, Greek
constexpr int kGreek = 5;

bool Latinless(int index) { return std::ranges::find(kLatinlessLanguages, index) != std::end(kLatinlessLanguages); }

// Names the engine and the device give, drawn as they are in every
// language: channel names ("Camera 01"), the default user, the device's
// name, model and versions.
constexpr const char* kEngineNames[] = {"Camera", "admin", "Ostrovel", "SvtGUI", "Build"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The Latin words of a text: runs of letters.
std::vector<std::string> LatinWords(const std::string& text) {
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        if (!IsLetter(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsLetter(text[end])) ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// The Latin words the current language's captions hold (a unit, a name, a
// key's label: "kbps", "IPServer", "Enter"): its caption sources weigh
// those (tools/layout/languages/english.txt); a word of no caption was
// written in the code.
const std::set<std::string>& CaptionWords() {
    static int language = -1;
    static std::set<std::string> words;
    if (language == SystemInfo.language) return words;
    language = SystemInfo.language;
    words.clear();
    const layout::Database& db = layout::Db();
    const auto add = [&](const char* caption) {
        if (caption == nullptr) return;
        for (std::string& w : LatinWords(caption)) words.insert(std::move(w));
    };
    for (int w = 0; w < db.winCount; ++w) {
        add(db.winInfos[w].caption);
        for (int r = 0; r < db.winInfos[w].controlnumber; ++r) add(db.ctrlInfos[db.ctrlFirst[w] + r].caption);
    }
    return words;
}

// A word of two small letters or more ("Attribute name", not "PTZ" or
// "IP") that neither a caption of the language nor the engine gives.
bool HoldsEnglishWord(const std::string& text) {
    for (const std::string& word : LatinWords(text)) {
        const bool worded = std::ranges::adjacent_find(word, [](char a, char b) {
            return a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z';
        }) != word.end();
        if (!worded || CaptionWords().count(word) || std::ranges::find(kEngineNames, word) != std::end(kEngineNames))
            continue;
        return true;
    }
    return false;
}

// What a text says wrong for its language: an English word where the
// language writes none, a Latin "?" where Greek asks with ";".
std::string WrongScript(const DrawnText& t) {
    const int index = LangCodeToIndex(SystemInfo.language);
    const std::string what = QuotedText(t.text) + " " + FitWhere(t.box);
    if (index == kGreek && t.text.find('?') != std::string::npos) return "text " + what + " asks with a Latin \"?\"";
    if (Latinless(index) && HoldsEnglishWord(t.text)) return "text " + what + " left in English";
    return "";
}

std::string FitProblems(HWND dialog, const std::vector<DrawnText>& drawn) {
    std::vector<FitPlaced> shown;
    ListShownControls(dialog, &shown);
    std::string out = BeyondTheScreen(dialog);
    std::vector<DrawnText> worded;
    for (const DrawnText& t : drawn) {
        if (!FitAncestorOrSelf(dialog, t.hwnd)) continue;
        // A number is cut as a word is ("12" of a speed of 127).
        std::string problem = CutText(DrawnText{t.hwnd, InkedBox(t), t.text});
        if (Wordless(t.text)) {
            if (!problem.empty() && out.find(problem) == std::string::npos) out += "    " + problem + "\n";
            continue;
        }
        worded.push_back(t);
        if (problem.empty()) problem = FitProblem(t, shown);
        if (problem.empty()) problem = WrongScript(t);
        if (!problem.empty() && out.find(problem) == std::string::npos) out += "    " + problem + "\n";
    }
    return out + TouchingTexts(worded);
}

void FindSheets(HWND window, std::vector<HWND>* out) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        if (FitClass(child) == "PROPSHEET") out->push_back(child);
        else FindSheets(child, out);
    }
}

// The interface in another language, as the display settings change it
// (fonts, widths and captions made again). A change costs as much as the
// measuring of every screen, so the languages follow one another and the
// one the suite met is put back once, after the suite.
class InterfaceLanguage {
public:
    static bool Use(int index) {
        if (!saved_) saved_ = SystemInfo.language;
        return Apply(LangIndexToCode(index));
    }
    static void PutBack() {
        if (saved_) Apply(*saved_);
        saved_.reset();
    }

private:
    static bool Apply(int code) {
        if (code == SystemInfo.language) return true;
        OutputCapture quiet;
        GetDeviceConfig()->language = static_cast<uint32_t>(code);
        return SetValueToGuiEtc("menuinfo", "language", std::to_string(code).c_str()) == 0;
    }
    static inline std::optional<int> saved_;
};

// Measures screens as they open: on the harness's host (ScreenTest), or over
// the real live view (LiveViewTest) for the screens it opens itself.
template <class Base>
class FitFixture : public Base, public ::testing::WithParamInterface<int> {
public:
    static void TearDownTestSuite() { InterfaceLanguage::PutBack(); }

protected:
    // What was drawn since the last look and is still on the screen, in the
    // window, measured. The screens are measured as they paint themselves
    // when they open and when a page is shown: a second paint of each would
    // cost as much again.
    std::string DrawnProblems(HWND window) {
        this->Pump();
        std::vector<DrawnText> drawn = drawn_.Take();
        std::erase_if(drawn, [](const DrawnText& t) { return !StillShown(t.hwnd); });
        return FitProblems(window, drawn);
    }

    // Every page of the window's sheets in turn (the window alone without a
    // sheet), then the dialogs its buttons open.
    std::string Measure(HWND window, const FitScreen& screen) {
        std::vector<HWND> sheets;
        FindSheets(window, &sheets);
        std::string out;
        if (sheets.empty()) out = DrawnProblems(window);
        for (HWND sheet : sheets) {
            const int count = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
            for (int page = 0; page < count; ++page) {
                SendMessage(sheet, PSM_SETACTIVEINDEX, page, 0);
                const std::string found = DrawnProblems(window);
                if (!found.empty()) out += "  page " + std::to_string(page) + ":\n" + found;
            }
        }
        for (const FitChild& child : screen.children) {
            if (!child.name) continue;
            HWND from = window;
            if (child.page >= 0 && !sheets.empty()) {
                SendMessage(sheets[0], PSM_SETACTIVEINDEX, child.page, 0);
                from = reinterpret_cast<HWND>(SendMessage(sheets[0], PSM_GETPAGE, child.page, 0));
            }
            this->OnNextDialog([&](HWND dialog) {
                const std::string found = Measure(dialog, FitScreen{child.name});
                if (!found.empty()) out += " " + std::string(child.name) + ":\n" + found;
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
            if (child.first) this->ClickControl(from, child.first);
            this->ClickControl(from, child.id);
        }
        return out;
    }

    std::string MeasureScreen(const FitScreen& screen) {
        drawn_.Take();
        std::string found;
        if (screen.create) {
            const HWND window = screen.create(this->Host());
            EXPECT_TRUE(window && window != HWND_INVALID) << screen.name;
            if (!window || window == HWND_INVALID) return "";
            this->Pump();
            found = Measure(window, screen);
            SendMessage(window, MSG_CLOSE, 0, 0);
            this->Pump();
        } else {
            this->RunModal([&] { return screen.open(this->Host()); }, [&](HWND dialog) {
                found = Measure(dialog, screen);
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        }
        return found.empty() ? "" : std::string(screen.name) + ":\n" + found;
    }

    DrawnTexts drawn_;
};

using ScreenFitTest = FitFixture<ScreenTest>;

TEST_P(ScreenFitTest, LabelsClearTheirFieldsAndButtonsFitTheirCaptions) {
    ASSERT_TRUE(InterfaceLanguage::Use(GetParam()));
    const int language = SystemInfo.language;
    std::string problems;
    for (const FitScreen& screen : kFitScreens) {
        SCOPED_TRACE(screen.name);
        problems += MeasureScreen(screen);
        // A look at a screen leaves the language alone: the screens after
        // it would be measured in another.
        ASSERT_EQ(SystemInfo.language, language) << "the screen changed the interface's language";
    }
    EXPECT_EQ(problems, "");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenFitTest, ::testing::Range(0, static_cast<int>(LANG_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Language" + std::to_string(info.param);
                         });

// ---- The second output ----

// The menus tracked now: each inside the output's screen, and every text
// drawn on the screen (where menus draw) inside one of them.
std::string MenuProblems(const std::vector<DrawnText>& drawn) {
    const Rect screen{0, 0, GetCurScreenWidth(), GetCurScreenHeight()};
    std::vector<Rect> menus;
    std::string out;
    for (TrackingMenu* t = g_trackedPopupMenu; t; t = t->next) {
        menus.push_back(t->rc);
        if (!FitInside(t->rc, screen)) out += "    menu " + FitWhere(t->rc) + " beyond the screen " + FitWhere(screen) + "\n";
    }
    for (const DrawnText& t : drawn) {
        if (t.hwnd || Wordless(t.text)) continue;
        if (std::none_of(menus.begin(), menus.end(), [&](const Rect& m) { return TextInside(t.box, m); }))
            out += "    text " + QuotedText(t.text) + " " + FitWhere(t.box) + " outside its menu\n";
    }
    return out;
}

void AddOnce(std::string* out, const std::string& problems) {
    size_t at = 0;
    while (at < problems.size()) {
        const size_t end = problems.find('\n', at) + 1;
        const std::string line = problems.substr(at, end - at);
        if (out->find(line) == std::string::npos) *out += line;
        at = end;
    }
}

// The second output's screens, menus and boxes over its live view, in the
// language of the parameter: the same measures, and everything inside the
// output's 704 x 576.
class SecondOutputFitTest : public FitFixture<LiveViewTest> {
protected:
    void SetUp() override {
        FitFixture<LiveViewTest>::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(InterfaceLanguage::Use(GetParam()));
        // The live view's own menus follow a language change.
        RebuildPreviewPopups();
        UseOutput(GetCvbsDispDev());
    }

    // A menu tracked at a point, then each item's sub-menu opened in turn
    // with the keys (Down to the item, Right opens, Esc closes).
    std::string MeasureMenu(const FitMenu& m, Point at) {
        const HMENU menu = m.build();
        if (!menu) return std::string(m.name) + ": not made\n";
        drawn_.Take();
        TrackPopupMenu(menu, 0, at.x, at.y, Host());
        Pump();
        std::string out;
        if (!g_trackedPopupMenu) {
            out = "    not shown\n";
        } else {
            AddOnce(&out, MenuProblems(drawn_.Take()));
            for (int i = GetMenuItemCount(menu); i > 0; --i) {
                PressKey(KEY_DOWN);
                PressKey(KEY_RIGHT);
                if (g_trackedPopupMenu && g_trackedPopupMenu->next) {
                    AddOnce(&out, MenuProblems(drawn_.Take()));
                    PressKey(KEY_ESC);
                }
                drawn_.Take();
            }
            PressKey(KEY_ESC);
        }
        DestroyMenu(menu);
        return out.empty() ? "" : std::string(m.name) + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + "):\n" + out;
    }

    // A box measured as it shows itself, answered No or OK.
    std::string MeasureBox(const FitBox& b) {
        std::string out;
        drawn_.Take();
        AnswerNextBox(b.question ? IDNO : IDOK, [&](HWND box) {
            std::vector<DrawnText> drawn = drawn_.Take();
            std::erase_if(drawn, [](const DrawnText& t) { return !StillShown(t.hwnd); });
            out = FitProblems(box, drawn);
        });
        if (b.question) {
            AskHint(Host(), b.section, b.key);
        } else {
            ShowHint(Host(), b.section, b.key);
        }
        return out.empty() ? "" : std::string(b.section) + " / " + b.key + ":\n" + out;
    }
};

TEST_P(SecondOutputFitTest, EveryScreenMenuAndBoxFitsTheOutput) {
    std::string problems;
    for (const FitScreen& screen : kSecondOutputScreens) {
        SCOPED_TRACE(screen.name);
        problems += MeasureScreen(screen);
    }
    for (const FitMenu& menu : kSecondOutputMenus)
        for (Point at : kMenuPlaces) problems += MeasureMenu(menu, at);
    for (const FitBox& box : kSecondOutputBoxes) problems += MeasureBox(box);
    EXPECT_EQ(problems, "");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SecondOutputFitTest, ::testing::Range(0, static_cast<int>(LANG_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Language" + std::to_string(info.param);
                         });

}  // namespace
