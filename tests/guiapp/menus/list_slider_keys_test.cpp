// Lists and sliders driven by keys alone, as with a remote control, on every
// screen that has one: Tab brings the focus to it and the screen shows it
// (a list lights its header while no row is current, then its current row;
// a slider is outlined); the arrows along it are its own at once (Up and
// Down move a list's current row, Left and Right step a slider), the two
// across it move on to another field; Space ticks the check box of a list's
// current row, and the row chosen stays plain to see once the focus has
// gone on to a button beside the list. And by the mouse: what a double
// click on a row opens takes its first click, and sliders and a list follow
// drags (a slider's thumb, a heading's border, a scroll bar's thumb) and
// heading clicks however busy the screen. All through the input engine, as
// a user's keyboard and mouse, and checked in the frame buffer.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "alarm_exception_dialog.h"
#include "alarm_out_chooser.h"
#include "alarm_output_dialog.h"
#include "alarm_source_dialog.h"
#include "camera_source_dialog.h"
#include "contrast.h"
#include "control.h"
#include "device_file_dialog.h"
#include "disk_manager.h"
#include "drawn_texts.h"
#include "display_advance_page.h"
#include "display_base_page.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "event_condition.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "form_focus.h"
#include "graphics.h"
#include "help_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "ipc_search_dialog.h"
#include "list_rows.h"
#include "list_screens.h"
#include "log_result_dialog.h"
#include "picture_set_state.h"
#include "playback_panel.h"
#include "ptz_menu.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "video_adjust_panel.h"
#include "window/window_internal.h"

namespace {

constexpr int kKeyTab = 15, kKeyEnter = 28, kKeyUp = 103, kKeyDown = 108, kKeyLeft = 105,
              kKeyRight = 106, kKeyHome = 102, kKeyEnd = 107, kKeySpace = 57, kKeySelect = 147;

// Two disk errors for the alarm and exception status, two cameras found.
const AlarmStatusEntry kListedStatus[2] = {{{}, 1, 0, ""}, {{}, 1, 1, ""}};
int ServeListedStatus(int, const void** list) {
    *list = kListedStatus;
    return 2;
}
const IpcSearchEntry kListedCameras[2] = {{{}, "SN1", 0xC0A80140, {}, {255, 255, 255, 0}, {}, 8000, 0x1001, 1},
                                          {{}, "SN2", 0xC0A80141, {}, {255, 255, 255, 0}, {}, 8000, 0x1001, 1}};
int ServeListedCameras(IpcSearchResult* result) {
    result->list = kListedCameras;
    result->count = 2;
    return 0;
}
const void* ServeListedItem(const void* list, int n) {
    if (n < 1 || n > 2) return nullptr;
    if (list == kListedStatus) return &kListedStatus[n - 1];
    if (list == kListedCameras) return &kListedCameras[n - 1];
    return nullptr;
}
// A log of three operations.
void ServeListedLogCount(LogSearchResult* result) {
    if (result) result->count = 3;
}
void ServeListedLogEntry(LogEntry* entry, const LogSearchResult*, int index, int) {
    if (!entry) return;
    std::memset(entry, 0, sizeof *entry);
    entry->time = 1765785600 + 60 * index;
    entry->major = 3;
    entry->minor = 0x50;
}

// A second account beside the administrator's.
void AddListedUser() {
    UserConfig users{};
    EngineGetUserConfig(&users);
    users.rows[1] = UserRow{};
    std::strcpy(users.rows[1].name, "guest");
    std::strcpy(users.rows[1].password, "1");
    EngineSetUserConfig(GetCurLoginId(), &users);
    RefreshUserConfig();
}

// The first shown list view of the window, searched through its pages.
HWND ShownList(HWND window) {
    for (HWND c = GetNextChild(window, nullptr); c && c != HWND_INVALID; c = GetNextChild(window, c)) {
        if (!IsWindowVisible(c)) continue;
        if (strcasecmp(GetClassName(c), "ListView") == 0) return c;
        if (HWND inner = ShownList(c)) return inner;
    }
    return nullptr;
}

// The shown control of that id under the window, at any depth (a sheet's
// pages lie under the sheet); nullptr when there is none.
HWND ShownControl(HWND window, int id) {
    for (HWND c = GetNextChild(window, nullptr); c && c != HWND_INVALID; c = GetNextChild(window, c)) {
        if (!IsWindowVisible(c)) continue;
        if (c->ID == id) return c;
        if (HWND inner = ShownControl(c, id)) return inner;
    }
    return nullptr;
}

// The position of the current row, -1 for none.
int CurrentRow(HWND list) {
    const LRESULT current = SendMessage(list, LVM_GETCURRENTITEM, 0, 0);
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; current && i < rows; ++i)
        if (SendMessage(list, LVM_GETITEMBYINDEX, static_cast<WPARAM>(i), 0) == current) return i;
    return -1;
}

// Every screen with a list, as a user opens it; the engine answers of
// ListedAnswers fill the lists that need them.
std::vector<ListScreen> EveryListScreen() {
    return {
        {"camera list", [] {}, OpenCameraSourceDialog, nullptr, 0},
        {"alarm inputs", [] {}, OpenAlarmSourceDialog, nullptr, 0},
        {"alarm outputs", [] {}, OpenAlarmOutputDialog, nullptr, 0},
        {"alarm and exception status", [] {}, OpenAlarmExceptionDialog, nullptr, 0},
        {"alarm output chooser", [] { SetAlarmOutChooserMode(0); }, OpenAlarmOutChooser, nullptr, 0},
        {"disks", [] {}, OpenDiskManagerDialog, nullptr, 0},
        {"disks' S.M.A.R.T. (empty)", [] {}, OpenDiskManagerDialog, nullptr, 1, 0, true},
        {"users", AddListedUser, OpenUserSetDialog, nullptr, 0},
        {"system information, channels", [] {}, OpenSystemInfoDialog, nullptr, 1},
        {"system information, recording", [] {}, OpenSystemInfoDialog, nullptr, 2},
        {"system information, alarms", [] {}, OpenSystemInfoDialog, nullptr, 3},
        {"system information, network", [] {}, OpenSystemInfoDialog, nullptr, 4},
        {"system information, disks", [] {}, OpenSystemInfoDialog, nullptr, 5},
        {"camera search", [] {}, OpenIpcSearchDialog, nullptr, 0, IDC_IPCS_REFRESH},
        {"log search results", [] {}, OpenLogResultDialog, nullptr, 0},
        // Without a device the browser says so as it opens: answered.
        {"backup files (no device: empty)",
         [] {
             SetDevFilesMode(DEV_FILES_BACKUP);
             AnswerBoxOfOpening(IDOK);
         },
         OpenDeviceFileDialog, nullptr, 0, 0, true},
        {"configuration files (no device: empty)",
         [] {
             SetDevFilesMode(DEV_FILES_CONFIG);
             AnswerBoxOfOpening(IDOK);
         },
         OpenDeviceFileDialog, nullptr, 0, 0, true},
        {"upgrade files (no device: empty)", [] {}, screen_openers::OpenUpgrade, nullptr, 0, 0, true},
        {"record search results", [] { SetFoundFileCount(3); }, OpenSearchResultDialog, nullptr, 0},
        {"event search alarm inputs", [] {}, OpenEventSearchDialog, nullptr, 0},
        {"event search results", [] { GetEventSearchCondition()->type = EVENT_TYPE_MOTION; },
         OpenEventResultDialog, nullptr, 0},
        {"playback channels", [] { SetScreenMode(SCREEN_MODE_LIVE); }, nullptr, CreatePlaybackSelectPanel, 0},
        {"PTZ presets", [] { SetPtzMenuStartPage(1); }, nullptr, CreatePtzMenuWindow, 0},
        {"PTZ cruise presets", [] { SetPtzMenuStartPage(2); }, nullptr, CreatePtzMenuWindow, 0},
        {"PTZ tracks", [] { SetPtzMenuStartPage(3); }, nullptr, CreatePtzMenuWindow, 0},
    };
}

// The lists whose rows a double click opens (an alarm's settings, an
// account, a camera, a log entry's detail, a camera found), and the engine
// answers that fill them, for the life of the object.
std::vector<ListScreen> RowOpeningScreens() {
    return {
        {"alarm inputs", [] {}, OpenAlarmSourceDialog, nullptr, 0},
        {"alarm outputs", [] {}, OpenAlarmSourceDialog, nullptr, 1},
        {"camera list", [] {}, OpenCameraSourceDialog, nullptr, 0},
        {"users", AddListedUser, OpenUserSetDialog, nullptr, 0},
        {"log search results", [] {}, OpenLogResultDialog, nullptr, 0},
        {"camera search", [] {}, OpenIpcSearchDialog, nullptr, 0, IDC_IPCS_REFRESH},
    };
}
class RowOpeningAnswers {
public:
    RowOpeningAnswers()
        : items_(&EngineOps::GetListItem, ServeListedItem),
          cameras_(&EngineOps::SearchIpcs, ServeListedCameras),
          logCount_(&EngineOps::GetLogSearchResult, ServeListedLogCount),
          log_(&EngineOps::SearchLog, ServeListedLogEntry) {}

private:
    EngineOverride<decltype(EngineOps::GetListItem)> items_;
    EngineOverride<decltype(EngineOps::SearchIpcs)> cameras_;
    EngineOverride<decltype(EngineOps::GetLogSearchResult)> logCount_;
    EngineOverride<decltype(EngineOps::SearchLog)> log_;
};

// Every slider, on the screen that shows it.
struct SliderScreen {
    ListScreen screen;
    int id;
};
std::vector<SliderScreen> EverySlider() {
    static PictureConfig picture{};
    const auto adjust = [] {
        SetAreaSetupChannel(1);
        SetPicEditTarget(1, &picture);
    };
    return {
        {{"mouse speed", [] {}, OpenDisplaySetDialog, nullptr, 0}, IDC_DISPLAY_MOUSE},
        {{"menu brightness", [] {}, OpenDisplaySetDialog, nullptr, 2}, IDC_ADV_BRIGHTNESS},
        {{"image brightness", adjust, OpenVideoAdjustDialog, nullptr, 0}, IDC_ADJUST_BRIGHTNESS},
        {{"image contrast", adjust, OpenVideoAdjustDialog, nullptr, 0}, IDC_ADJUST_CONTRAST},
        {{"image saturation", adjust, OpenVideoAdjustDialog, nullptr, 0}, IDC_ADJUST_SATURATION},
        {{"image hue", adjust, OpenVideoAdjustDialog, nullptr, 0}, IDC_ADJUST_HUE},
    };
}

// The engine answers the screens of EveryListScreen need, for the life of
// the object.
class ListedAnswers {
public:
    ListedAnswers()
        : status_(&EngineOps::GetAlarmStatusList, ServeListedStatus),
          items_(&EngineOps::GetListItem, ServeListedItem),
          cameras_(&EngineOps::SearchIpcs, ServeListedCameras),
          logCount_(&EngineOps::GetLogSearchResult, ServeListedLogCount),
          log_(&EngineOps::SearchLog, ServeListedLogEntry) {
        SetCurPtzChannel(1);
    }
    ~ListedAnswers() { *GetEventSearchCondition() = condition_; }
    ListedAnswers(const ListedAnswers&) = delete;
    ListedAnswers& operator=(const ListedAnswers&) = delete;

private:
    const listed_rows::Served served_;
    EngineOverride<decltype(EngineOps::GetAlarmStatusList)> status_;
    EngineOverride<decltype(EngineOps::GetListItem)> items_;
    EngineOverride<decltype(EngineOps::SearchIpcs)> cameras_;
    EngineOverride<decltype(EngineOps::GetLogSearchResult)> logCount_;
    EngineOverride<decltype(EngineOps::SearchLog)> log_;
    const EventSearchCondition condition_ = *GetEventSearchCondition();
};

class ListSliderKeysTest : public ListScreenTest<ScreenTest> {
protected:
    // How many pixels of the client line y of the control (its client
    // coordinates) show the focus colour.
    static int FocusPixelsOnLine(HWND control, int y) {
        const Rect rc = ScreenRectOf(control);
        int n = 0;
        for (int x = rc.left; x < rc.right; ++x)
            if (Pixel(x, rc.top + y) == (WinElementColors[35] & 0xFFFFFF)) ++n;
        return n;
    }
    // The line counts as lit when the focus colour fills a third of it.
    static bool Lit(HWND control, int y) {
        const Rect rc = ScreenRectOf(control);
        return FocusPixelsOnLine(control, y) * 3 > rc.right - rc.left;
    }
    // The client y of the header's middle (the rows start below its margin).
    static int HeaderLine(HWND list) { return static_cast<int>(SendMessage(list, SVM_GETTOPMARGIN, 0, 0)) / 2; }
    // The client y of the middle of the row at a position.
    static int RowLine(HWND list, int position) { return ListRowPoint(list, position).y - ScreenRectOf(list).top; }
    static bool RowChecked(HWND list, int position) {
        const LRESULT row = SendMessage(list, LVM_GETITEMBYINDEX, static_cast<WPARAM>(position), 0);
        return SendMessage(list, LVM_GETCHECK, 0, row) == 1;
    }
    static bool RowTakesSpace(HWND list, int position) {
        const auto* item = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, position, 0));
        return item && item->enabled && (item->flags & LVIF_CHECKCLICK);
    }
    // The controls of the form a key can reach: shown, enabled, no label.
    static int FieldCount(HWND form) {
        int n = 0;
        for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
            n += (c->Style & STYLE_VISIBLE) && !(c->Style & STYLE_DISABLED) &&
                 !(SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_STATIC);
        return n;
    }
    // Tab until the control has its form's focus; false when a round never
    // reaches it.
    bool TabTo(HWND form, HWND control) {
        for (int i = 0; i < 60 && form_focus::Focused(form) != control; ++i) PressKey(kKeyTab);
        return form_focus::Focused(form) == control;
    }
    // The colour most of the row's middle line shows across the list's
    // columns: the row's fill, whatever text and pictures stand on it.
    static uint32_t RowFill(HWND list, int position) {
        const Rect rc = ScreenRectOf(list);
        int width = 0;
        const int columns = static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0));
        for (int c = 0; c < columns; ++c) width += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        const int y = ListRowPoint(list, position).y;
        std::map<uint32_t, int> seen;
        for (int x = rc.left; x < std::min(rc.right, rc.left + width); ++x) ++seen[Pixel(x, y)];
        if (seen.empty()) return 0;
        return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
    // The form's list still has the row at the position current, and marks
    // it (the pointer away from it).
    void ExpectRowStillChosen(HWND form, int position, const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(IsWindow(form));
        HWND list = ShownList(form);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(CurrentRow(list), position) << "the row chosen is current";
        MoveMouse(1, 1);
        ExpectRowMarked(list, position);
    }
    // The row's fill stands apart from both stripes (black and the list's
    // background): the row is marked, in the focus colour or without it.
    void ExpectRowMarked(HWND list, int position) {
        const uint32_t fill = RowFill(list, position);
        for (const uint32_t stripe : {0u, GetWindowBkColor(list) & 0xFFFFFF})
            EXPECT_GE(ColourDistance(fill, stripe), kColoursApart)
                << std::hex << "row " << position << "'s 0x" << fill << " beside the stripe 0x" << stripe;
    }
    // A row made current with the keys, then Tab on to the next field (the
    // button that acts on the row, often): the row stays plain to see, its
    // fill far from both stripes (black and the list's background) and from
    // the focus colour, which now marks the field that has the focus.
    void ExpectCurrentRowSeenWithoutTheFocus(HWND form, HWND list) {
        const int second = ChoosableRow(list, 1);
        ASSERT_TRUE(TabTo(form, list));
        PressKey(kKeyHome);
        PressKey(kKeyDown);
        ASSERT_EQ(CurrentRow(list), second);
        PressKey(kKeyTab);
        ASSERT_NE(form_focus::Focused(form), list) << "Tab moves on";
        ASSERT_EQ(CurrentRow(list), second) << "the row chosen stays current";
        const uint32_t fill = RowFill(list, second);
        const struct {
            const char* name;
            uint32_t colour;
        } apart[] = {
            {"the black stripe", 0},
            {"the list's own stripe", GetWindowBkColor(list) & 0xFFFFFF},
            {"the focus colour", WinElementColors[35] & 0xFFFFFF},
        };
        for (const auto& other : apart)
            EXPECT_GE(ColourDistance(fill, other.colour), kColoursApart)
                << std::hex << "the current row's 0x" << fill << " beside " << other.name << " 0x" << other.colour;
    }
    // How far apart (RGB) two fills lie to be told apart at a glance.
    static constexpr double kColoursApart = 64;

    static bool HeadingRow(HWND list, int position) {
        const auto* item = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, position, 0));
        return item && (item->flags & LVIF_HEADING);
    }
    // The position of the n-th row (from 0) that can become the current one:
    // headings are passed by.
    static int ChoosableRow(HWND list, int n) {
        const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < rows; ++r)
            if (!HeadingRow(list, r) && n-- == 0) return r;
        return -1;
    }
    // Right until the focus leaves the list (columns past its right edge
    // come first); the presses it took, -1 when it stayed.
    int RightUntilItMovesOn(HWND form, HWND list) {
        const int columns = static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0));
        for (int n = 1; n <= columns + 1; ++n) {
            PressKey(kKeyRight);
            if (form_focus::Focused(form) != list) return n;
        }
        return -1;
    }

    // Opens the screen and runs steps on the form on show of the page.
    void OnScreen(const ListScreen& s, const std::function<void(HWND form)>& steps) {
        OnListScreen(s, [&](HWND window) { steps(form_focus::FormOf(window)); });
    }
    // Runs steps on the list of every screen of RowOpeningScreens, each
    // opened as a user opens it.
    void OnEveryRowOpeningList(const std::function<void(HWND form, HWND list)>& steps) {
        const RowOpeningAnswers answers;
        for (const ListScreen& s : RowOpeningScreens()) {
            SCOPED_TRACE(s.name);
            OnScreen(s, [&](HWND form) {
                HWND list = ShownList(form);
                ASSERT_NE(list, nullptr);
                steps(form, list);
            });
        }
    }
    // Runs steps on the list of every screen of EveryListScreen, each
    // opened as a user opens it.
    void OnEveryList(const std::function<void(HWND form, HWND list)>& steps) {
        const ListedAnswers answers;
        for (const ListScreen& s : EveryListScreen()) {
            SCOPED_TRACE(s.name);
            OnScreen(s, [&](HWND form) {
                HWND list = ShownList(form);
                ASSERT_NE(list, nullptr);
                steps(form, list);
            });
        }
    }
};

TEST_F(ListSliderKeysTest, EveryListShowsItsFocusAndTakesUpDownAndSpaceAtOnce) {
    const std::vector<ListScreen> screens = EveryListScreen();
    const ListedAnswers answers;
    for (const ListScreen& s : screens) {
        SCOPED_TRACE(s.name);
        OnScreen(s, [&](HWND form) {
            HWND list = ShownList(form);
            ASSERT_NE(list, nullptr);
            const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            ASSERT_TRUE(s.empty || rows >= 2) << rows << " rows";
            ASSERT_TRUE(TabTo(form, list));
            if (s.empty) {
                // An empty list shows its focus too, and keeps it.
                EXPECT_TRUE(Lit(list, HeaderLine(list)));
                PressKey(kKeyDown);
                EXPECT_EQ(form_focus::Focused(form), list);
                EXPECT_TRUE(Lit(list, HeaderLine(list)));
                EXPECT_GE(RightUntilItMovesOn(form, list), 1);
                EXPECT_FALSE(Lit(list, HeaderLine(list)));
                return;
            }
            // The rows the keys make current: headings are passed by.
            const int first = ChoosableRow(list, 0), second = ChoosableRow(list, 1);
            if (CurrentRow(list) < 0) {
                EXPECT_TRUE(Lit(list, HeaderLine(list))) << "no row current: the header shows the focus";
                PressKey(kKeyDown);
                ASSERT_EQ(CurrentRow(list), first) << "Down makes the first row current";
            } else {
                EXPECT_TRUE(Lit(list, RowLine(list, CurrentRow(list)))) << "the current row shows the focus";
                PressKey(kKeyHome);
                ASSERT_EQ(CurrentRow(list), first) << "Home goes to the first row";
            }
            EXPECT_EQ(form_focus::Focused(form), list);
            EXPECT_TRUE(Lit(list, RowLine(list, first)));
            EXPECT_FALSE(Lit(list, HeaderLine(list)));
            PressKey(kKeyDown);
            EXPECT_EQ(CurrentRow(list), second) << "Down steps";
            EXPECT_TRUE(Lit(list, RowLine(list, second)));
            EXPECT_FALSE(Lit(list, RowLine(list, first)));
            PressKey(kKeyUp);
            EXPECT_EQ(CurrentRow(list), first) << "Up steps back";
            EXPECT_EQ(form_focus::Focused(form), list) << "the arrows along the list stay in it";
            if (RowTakesSpace(list, first)) {
                const bool was = RowChecked(list, first);
                PressKey(kKeySpace);
                EXPECT_NE(RowChecked(list, first), was) << "Space ticks the current row's box";
                PressKey(kKeySpace);
                EXPECT_EQ(RowChecked(list, first), was) << "and clears it again";
            }
            // Across the list the arrows move on, as Tab does (where its form
            // has another field), once the columns past its edge are in view;
            // the row chosen stays, no longer in the focus colour.
            if (FieldCount(form) < 2) return;
            EXPECT_GE(RightUntilItMovesOn(form, list), 1) << "Right moves on";
            EXPECT_EQ(CurrentRow(list), first);
            EXPECT_FALSE(Lit(list, RowLine(list, first)));
            EXPECT_FALSE(Lit(list, HeaderLine(list)));
            ExpectCurrentRowSeenWithoutTheFocus(form, list);
        });
    }
}

// A list whose columns pass its edge (the system information's record
// page: "Resolution" cut at the right, "Record type" and the rest beyond it)
// takes Left and Right while there are columns to bring into view: each
// press shows the next column whole, its header drawn whole in the list;
// past the last column Right moves on to the next field, past the first
// Left to the one before, as in a list whose columns all fit.
TEST_F(ListSliderKeysTest, EveryListReachesTheColumnsPastItsEdgesByLeftAndRight) {
    int wide = 0;
    OnEveryList([&](HWND form, HWND list) {
        const int columns = static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0));
        std::vector<int> left(static_cast<size_t>(columns) + 1, 0);  // each column's content x, then the end
        for (int c = 0; c < columns; ++c)
            left[c + 1] = left[c] + static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        const int visible = static_cast<int>(SendMessage(list, SVM_GETVISIBLEWIDTH, 0, 0));
        const int content = static_cast<int>(SendMessage(list, SVM_GETCONTWIDTH, 0, 0));
        const auto origin = [&] { return static_cast<int>(SendMessage(list, SVM_GETCONTENTX, 0, 0)); };
        ASSERT_TRUE(TabTo(form, list));
        // What can be scrolled to (a vertical bar may take the last
        // pixels of the last column, past the content's end).
        if (content <= visible) {
            if (FieldCount(form) < 2) return;
            PressKey(kKeyRight);
            EXPECT_NE(form_focus::Focused(form), list) << "every column fits: Right moves on at once";
            return;
        }
        ++wide;
        std::vector<bool> seen(static_cast<size_t>(columns), false);
        const auto look = [&] {
            for (int c = 0; c < columns; ++c)
                if (left[c] >= origin() && std::min(left[c + 1], content) <= origin() + visible) seen[c] = true;
        };
        DrawnTexts drawn;
        look();
        int presses = 0;
        for (int before = origin(); presses <= columns; before = origin()) {
            PressKey(kKeyRight);
            ++presses;
            if (form_focus::Focused(form) != list) break;
            EXPECT_GT(origin(), before) << "Right " << presses << " stays in the list and shows more";
            look();
        }
        EXPECT_NE(form_focus::Focused(form), list) << "past the last column Right moves on";
        EXPECT_EQ(origin() + visible, content) << "the last column whole in view";
        for (int c = 0; c < columns; ++c) EXPECT_TRUE(seen[c]) << "column " << c << " never whole in view";
        // Back into the list: Left brings the first columns back, then
        // moves on.
        ASSERT_TRUE(TabTo(form, list));
        for (presses = 0; presses <= columns && form_focus::Focused(form) == list; ++presses) PressKey(kKeyLeft);
        EXPECT_NE(form_focus::Focused(form), list) << "past the first column Left moves on";
        EXPECT_EQ(origin(), 0);
        // Each header caption was drawn whole inside the list on the way.
        const Rect box = ScreenRectOf(list);
        const std::vector<DrawnText> runs = drawn.Take();
        for (int c = 0; c < columns; ++c) {
            char caption[64] = {};
            ListViewColumnInfo info{};
            info.text = caption;
            info.textMax = sizeof caption;
            SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&info));
            if (caption[0] == '\0') continue;
            const bool whole = std::any_of(runs.begin(), runs.end(), [&](const DrawnText& t) {
                return t.hwnd == list && t.text == caption && t.box.left >= box.left && t.box.right <= box.right;
            });
            EXPECT_TRUE(whole) << "the header \"" << caption << "\" is never drawn whole";
        }
    });
    EXPECT_GE(wide, 1) << "no list passes its edge: the table checks nothing";
}

// A heading row (the system information's network page: "Basic", "DDNS",
// "DHCP", ...) names the rows below it: the keys pass it by and a click
// leaves the current row as it was, so no heading ever shows in the focus
// colour that its grey text could not be read on.
TEST_F(ListSliderKeysTest, NoHeadingRowBecomesTheCurrentRow) {
    int withHeadings = 0;
    OnEveryList([&](HWND form, HWND list) {
        const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        std::vector<int> headings;
        for (int r = 0; r < rows; ++r)
            if (HeadingRow(list, r)) headings.push_back(r);
        if (headings.empty()) return;
        ++withHeadings;
        ASSERT_TRUE(TabTo(form, list));
        PressKey(kKeyHome);
        // Down round the whole list and Up back: every row but the
        // headings, each once.
        std::vector<int> down, up;
        for (int i = 0; i < rows; ++i) {
            PressKey(kKeyDown);
            down.push_back(CurrentRow(list));
        }
        for (int i = 0; i < rows; ++i) {
            PressKey(kKeyUp);
            up.push_back(CurrentRow(list));
        }
        for (int r : headings) {
            EXPECT_EQ(std::count(down.begin(), down.end(), r), 0) << "Down made heading " << r << " current";
            EXPECT_EQ(std::count(up.begin(), up.end(), r), 0) << "Up made heading " << r << " current";
            // From the row above a heading, Down goes on to the row below.
            if (r == 0 || r + 1 >= rows || HeadingRow(list, r - 1) || HeadingRow(list, r + 1)) continue;
            SendMessage(list, LVM_SELECTITEM, static_cast<WPARAM>(r - 1), 0);
            PressKey(kKeyDown);
            EXPECT_EQ(CurrentRow(list), r + 1) << "Down over heading " << r;
        }
        // A click on a heading (in view) leaves the current row.
        const int chosen = CurrentRow(list);
        for (int r : headings) {
            const Point p = ListRowPoint(list, r);
            const Rect rc = ScreenRectOf(list);
            if (p.y <= rc.top + static_cast<int>(SendMessage(list, SVM_GETTOPMARGIN, 0, 0)) || p.y >= rc.bottom) continue;
            Click(p.x, p.y);
            EXPECT_EQ(CurrentRow(list), chosen) << "a click on heading " << r;
            EXPECT_FALSE(Lit(list, RowLine(list, r))) << "heading " << r << " in the focus colour";
        }
    });
    EXPECT_GE(withHeadings, 1) << "no list has a heading: the table checks nothing";
}

// The lists whose rows a double click opens (an alarm's settings, an
// account, a camera, a log entry's detail, a camera found): Enter on the
// current row opens it the same, as the remote's Select does, so that a
// keyboard reaches what the row holds without going round by a button.
TEST_F(ListSliderKeysTest, EnterOnTheCurrentRowOpensItAsADoubleClickDoes) {
    const RowOpeningAnswers answers;
    for (const ListScreen& s : RowOpeningScreens()) {
        SCOPED_TRACE(s.name);
        for (const int key : {kKeyEnter, kKeySelect}) {
            SCOPED_TRACE(key);
            Reactions byClicks, byKey;
            OnScreen(s, [&](HWND form) {
                HWND list = ShownList(form);
                ASSERT_NE(list, nullptr);
                ASSERT_GE(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
                const Point row = ListRowPoint(list, 1);
                byClicks = CatchReactions([&] { ClicksInARow(row.x, row.y, 2); });
                ASSERT_TRUE(IsWindow(form));
                ASSERT_TRUE(TabTo(form, list));
                PressKey(kKeyHome);
                PressKey(kKeyDown);
                ASSERT_EQ(CurrentRow(list), 1);
                byKey = CatchReactions([&] { PressKey(key); });
            });
            ASSERT_FALSE(byClicks.screens.empty()) << "the double click opens the row";
            EXPECT_EQ(byKey.screens, byClicks.screens);
            EXPECT_EQ(byKey.boxes.size(), byClicks.boxes.size());
        }
    }
}

// The row a user chose stays chosen and marked once what was opened for it
// closes again: after a double click on it, and after Enter on it (the
// keys back on the list). The camera list and the users' list lost the
// marked row, and their buttons had no row to act on.
TEST_F(ListSliderKeysTest, TheRowChosenStaysMarkedWhenWhatItOpenedCloses) {
    OnEveryRowOpeningList([&](HWND form, HWND list) {
        ASSERT_GE(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
        const Point row = ListRowPoint(list, 1);
        Reactions met = CatchReactions([&] { ClicksInARow(row.x, row.y, 2); });
        ASSERT_FALSE(met.screens.empty()) << "the double click opens the row";
        ExpectRowStillChosen(form, 1, "a double click");
        ASSERT_TRUE(TabTo(form, ShownList(form)));
        met = CatchReactions([&] { PressKey(kKeyEnter); });
        ASSERT_FALSE(met.screens.empty()) << "Enter opens the row";
        ExpectRowStillChosen(form, 1, "Enter");
        EXPECT_EQ(form_focus::Focused(form), ShownList(form)) << "the keys are back on the list";
    });
}

// The same for every screen with a list and every button beside it that
// opens a screen for the chosen row (the camera list's Picture and IP
// Channel, the users' Edit, the disks' Set up, the PTZ menu's key points):
// once that screen closes the row is still chosen and marked. The camera
// list lost it with the picture settings' Cancel, the focus left on
// Picture with no row to act on.
TEST_F(ListSliderKeysTest, TheRowChosenStaysMarkedWhenAScreenItsButtonOpenedCloses) {
    const ListedAnswers answers;
    int opened = 0;
    for (const ListScreen& s : EveryListScreen()) {
        if (s.empty) continue;
        SCOPED_TRACE(s.name);
        OnScreen(s, [&](HWND form) {
            HWND list = ShownList(form);
            ASSERT_NE(list, nullptr);
            if (SendMessage(list, LVM_GETITEMCOUNT, 0, 0) < 2 || HeadingRow(list, 1)) return;
            std::vector<int> ids;
            for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
                if (IsWindowVisible(c) && IsWindowEnabled(c) && c->ID != IDOK && c->ID != IDCANCEL &&
                    (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_PUSHBUTTON))
                    ids.push_back(c->ID);
            for (const int id : ids) {
                const HWND button = GetDlgItem(form, id);
                list = ShownList(form);
                if (!button || button == HWND_INVALID || !IsWindowVisible(button) || !list) continue;
                const Point row = ListRowPoint(list, 1);
                CatchReactions([&] { Click(row.x, row.y); });
                if (CurrentRow(list) != 1) continue;  // a row a click does not choose
                const Point at = CentreOf(button);
                const Reactions met = CatchReactions([&] { Click(at.x, at.y); });
                if (met.screens.empty() || !IsWindow(form)) continue;
                ++opened;
                ExpectRowStillChosen(form, 1, GetWindowCaption(button));
            }
        });
    }
    EXPECT_GE(opened, 4) << "the camera list's Picture and IP Channel, the users' Edit, ...";
}

// What a double click on a row opens takes the first click made in it: the
// hand lets go of the double click before it clicks again, and the click
// on the opened screen's Cancel closes it.
TEST_F(ListSliderKeysTest, WhatADoubleClickOnARowOpensTakesItsFirstClick) {
    OnEveryRowOpeningList([&](HWND form, HWND list) {
        const Point row = ListRowPoint(list, 1);
        bool opened = false, closedByTheClick = false;
        OnNextDialog([&](HWND opener) {
            opened = true;
            HWND cancel = ShownControl(opener, IDCANCEL);
            ASSERT_NE(cancel, nullptr) << GetWindowCaption(opener) << " has no Cancel";
            const Point at = CentreOf(cancel);
            Click(at.x, at.y);
            closedByTheClick = !IsWindow(opener);
        });
        ClicksInARow(row.x, row.y, 2);
        ASSERT_TRUE(opened) << "the double click opens the row";
        EXPECT_TRUE(closedByTheClick) << "the first click on Cancel closes what it opened";
        EXPECT_TRUE(IsWindow(form));
    });
}

// The help's scrolled key texts, on each of its pages: Tab brings the focus
// to the text, and Down and Up scroll it at once, as a list takes them, with
// no Enter first (Down did nothing, and what the pane cut off stayed out of
// reach); the arrows across it move on.
TEST_F(ListSliderKeysTest, TheHelpsScrolledTextsScrollWithDownAndUpAtOnce) {
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        OnScreen({"help", [] {}, OpenHelpDialog, nullptr, page}, [&](HWND form) {
            HWND pane = GetDlgItem(form, IDC_HELP_PANE_FIRST + page);
            ASSERT_TRUE(pane && pane != HWND_INVALID);
            const auto top = [&] { return static_cast<int>(SendMessage(pane, SVM_GETCONTENTY, 0, 0)); };
            const int room = static_cast<int>(SendMessage(pane, SVM_GETCONTHEIGHT, 0, 0)) -
                             static_cast<int>(SendMessage(pane, SVM_GETVISIBLEHEIGHT, 0, 0));
            ASSERT_TRUE(TabTo(form, pane));
            ASSERT_EQ(top(), 0);
            PressKey(kKeyDown);
            EXPECT_EQ(form_focus::Focused(form), pane) << "Down stays in the text";
            if (room > 0) EXPECT_GT(top(), 0) << "and scrolls it";
            PressKey(kKeyUp);
            EXPECT_EQ(top(), 0) << "Up scrolls back";
            EXPECT_EQ(form_focus::Focused(form), pane);
            PressKey(kKeyRight);
            EXPECT_NE(form_focus::Focused(form), pane) << "Right moves on";
        });
    }
}

// On the second output, its PTZ menu's lists (each beside the buttons that
// act on its current row) keep the row chosen plain to see the same way.
TEST_F(ListSliderKeysTest, OnTheSecondOutputTheCurrentRowStaysPlainToSeeWithoutTheFocus) {
    const listed_rows::Served served;
    SetCurPtzChannel(1);
    UseOutput(GetCvbsDispDev());
    for (const int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        OnScreen({"PTZ menu", [page] { SetPtzMenuStartPage(page); }, nullptr, CreatePtzMenuWindow, 0},
                 [&](HWND form) {
                     HWND list = ShownList(form);
                     ASSERT_NE(list, nullptr);
                     ExpectCurrentRowSeenWithoutTheFocus(form, list);
                 });
    }
}

// Every slider: Tab outlines it; Left and Right step it at once (Home and
// End to its ends), the thumb moving on the screen; Up and Down move on to
// the fields above and below it; Enter starts no mode.
TEST_F(ListSliderKeysTest, EverySliderShowsItsFocusAndStepsWithLeftAndRightAtOnce) {
    for (const SliderScreen& c : EverySlider()) {
        SCOPED_TRACE(c.screen.name);
        OnScreen(c.screen, [&](HWND form) {
            HWND slider = GetDlgItem(form, c.id);
            ASSERT_TRUE(slider && slider != HWND_INVALID);
            const Rect rc = ScreenRectOf(slider);
            const auto outlined = [&] { return Pixel(rc.left, rc.top) == (SysPixelIndex[15] & 0xFFFFFF); };
            // The slider's middle line, to see the thumb move.
            const auto line = [&] {
                std::vector<uint32_t> pixels;
                for (int x = rc.left; x < rc.right; ++x) pixels.push_back(Pixel(x, (rc.top + rc.bottom) / 2));
                return pixels;
            };
            const auto pos = [&] { return static_cast<int>(SendMessage(slider, TBM_GETPOS, 0, 0)); };
            const int min = static_cast<int>(SendMessage(slider, TBM_GETMIN, 0, 0));
            const int max = static_cast<int>(SendMessage(slider, TBM_GETMAX, 0, 0));
            EXPECT_FALSE(outlined()) << "no outline before the focus";
            ASSERT_TRUE(TabTo(form, slider));
            EXPECT_TRUE(outlined()) << "the focus outlines it";
            PressKey(kKeyHome);
            EXPECT_EQ(pos(), min);
            const std::vector<uint32_t> atMin = line();
            PressKey(kKeyRight);
            EXPECT_EQ(pos(), min + 1) << "Right steps it";
            EXPECT_NE(line(), atMin) << "and the thumb moves";
            PressKey(kKeyEnter);
            PressKey(kKeyRight);
            EXPECT_EQ(pos(), min + 2) << "Enter changed nothing";
            PressKey(kKeyLeft);
            EXPECT_EQ(pos(), min + 1) << "Left steps back";
            PressKey(kKeyEnd);
            EXPECT_EQ(pos(), max);
            EXPECT_EQ(form_focus::Focused(form), slider);
            for (const int across : {kKeyUp, kKeyDown}) {
                ASSERT_TRUE(TabTo(form, slider));
                PressKey(across);
                EXPECT_NE(form_focus::Focused(form), slider) << across << " moves on";
                EXPECT_EQ(pos(), max) << across << " leaves the value";
                EXPECT_FALSE(outlined()) << "the outline goes with the focus";
            }
        });
    }
}

}  // namespace

// ---- The mouse: drags come where the pointer went, however busy the screen ----

namespace {

// Drags made by a hand (press, move, release), handled as they come, or
// routed by the desktop while the screen is busy and handled only after
// the release: the moves and the release then wait behind the press that
// takes the capture.
const struct {
    const char* name;
    bool busy;
} kDragPace[] = {{"handled as they come", false}, {"the screen busy", true}};

// A log of 60 operations whose times are not in the list's order.
void ServeLongLogCount(LogSearchResult* result) {
    if (result) result->count = 60;
}
void ServeLongLogEntry(LogEntry* entry, const LogSearchResult*, int index, int) {
    if (!entry) return;
    std::memset(entry, 0, sizeof *entry);
    entry->time = 1765785600 + 60 * ((index * 37) % 60);
    entry->major = 3;
    entry->minor = 0x50;
}

}  // namespace

// A slider follows a drag to where it is let go, end to end either way; a
// drag on past its end and let go over the screen beside it still ends
// there, and the slider gives the pointer back: the next click lands. The
// moves and the release the desktop routed before the press took the
// capture were read as screen points (the thumb jumped to the start) or
// went to whatever lay under the pointer (the slider kept the capture and
// swallowed the next click).
TEST_F(ListSliderKeysTest, EverySliderFollowsADragToWhereItIsLetGo) {
    for (const SliderScreen& c : EverySlider()) {
        SCOPED_TRACE(c.screen.name);
        for (const auto& pace : kDragPace) {
            SCOPED_TRACE(pace.name);
            OnScreen(c.screen, [&](HWND form) {
                HWND slider = GetDlgItem(form, c.id);
                ASSERT_TRUE(slider && slider != HWND_INVALID);
                const Rect rc = ScreenRectOf(slider);
                const int y = (rc.top + rc.bottom) / 2;
                const Point start{rc.left + 1, y}, end{rc.right - 2, y}, beyond{rc.right + 40, y};
                const auto pos = [&] { return static_cast<int>(SendMessage(slider, TBM_GETPOS, 0, 0)); };
                const int min = static_cast<int>(SendMessage(slider, TBM_GETMIN, 0, 0));
                const int max = static_cast<int>(SendMessage(slider, TBM_GETMAX, 0, 0));
                const auto drag = [&](Point from, Point to) {
                    const auto hand = [&] {
                        Press(from.x, from.y);
                        MoveMouse(to.x, to.y);
                        Release(to.x, to.y);
                    };
                    if (pace.busy)
                        WhileScreenBusy(hand);
                    else
                        hand();
                };
                drag(start, end);
                EXPECT_EQ(pos(), max) << "dragged to the end";
                drag(end, start);
                EXPECT_EQ(pos(), min) << "dragged back to the start";
                drag(start, beyond);
                EXPECT_EQ(pos(), max) << "dragged past the end";
                Click(start.x, start.y);
                EXPECT_EQ(pos(), min) << "the click after the drag lands";
            });
        }
    }
}

// A list follows the mouse however busy the screen: a click on a sorting
// column's heading sorts the rows, a drag of a heading's right border
// widens the column by as far as it went, and a drag of the scroll bar's
// thumb to the bottom brings the last rows into view. The press takes the
// capture (the list's own, or its window's for the scroll bar); what the
// desktop routed before it took hold was read as screen points or reached
// another control.
TEST_F(ListSliderKeysTest, TheLogListFollowsClicksAndDragsOnItsHeadingsAndScrollBar) {
    EngineOverride logCount(&EngineOps::GetLogSearchResult, ServeLongLogCount);
    EngineOverride log(&EngineOps::SearchLog, ServeLongLogEntry);
    for (const auto& pace : kDragPace) {
        SCOPED_TRACE(pace.name);
        const auto asAHand = [&](const std::function<void()>& hand) {
            if (pace.busy)
                WhileScreenBusy(hand);
            else
                hand();
        };
        OnScreen({"log search results", [] {}, OpenLogResultDialog, nullptr, 0}, [&](HWND form) {
            HWND list = ShownList(form);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 60);
            const Rect rc = ScreenRectOf(list);
            const int headY = rc.top + HeaderLine(list);
            // The columns begin after the list's left margin.
            const int left = rc.left + static_cast<int>(SendMessage(list, SVM_GETLEFTMARGIN, 0, 0));
            const int firstWidth = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
            const int timeWidth = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
            const auto times = [&] {
                std::vector<int> t;
                for (int p = 0; p < 60; ++p)
                    t.push_back(static_cast<int>(reinterpret_cast<const ListViewItem*>(
                                                     SendMessage(list, LVM_GETITEMBYINDEX, p, 0))
                                                     ->itemData));
                return t;
            };
            ASSERT_FALSE(std::is_sorted(times().begin(), times().end())) << "the rows come in the log's order";

            // The time column's heading.
            asAHand([&] { Click(left + firstWidth + timeWidth / 2, headY); });
            const std::vector<int> after = times();
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end()) || std::is_sorted(after.rbegin(), after.rend()))
                << "the heading's click sorts the rows";

            // The first column's right border, 40 pixels to the right.
            asAHand([&] {
                Press(left + firstWidth - 1, headY);
                MoveMouse(left + firstWidth + 39, headY);
                Release(left + firstWidth + 39, headY);
            });
            EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), firstWidth + 40) << "the border follows the drag";

            // The scroll bar's thumb, to the bottom of its trough.
            Rect bar{};
            VScrollBarRect(list, &bar);
            const int arrow = WinMainMetrics[WMM_CYVSCROLL];
            int x = (bar.left + bar.right) / 2, top = bar.top + arrow + list->VScroll.barStart + list->VScroll.barLen / 2;
            int bottom = bar.bottom - arrow - 1;
            ClientToScreen(GetParent(list), &x, &top);
            int ignored = 0;
            ClientToScreen(GetParent(list), &ignored, &bottom);
            const auto contentY = [&] { return static_cast<int>(SendMessage(list, SVM_GETCONTENTY, 0, 0)); };
            const int lastY = static_cast<int>(SendMessage(list, SVM_GETCONTHEIGHT, 0, 0)) -
                              static_cast<int>(SendMessage(list, SVM_GETVISIBLEHEIGHT, 0, 0));
            ASSERT_GT(lastY, 0) << "the rows pass the list's height";
            ASSERT_EQ(contentY(), 0);
            asAHand([&] {
                Press(x, top);
                MoveMouse(x, bottom);
                Release(x, bottom);
            });
            EXPECT_EQ(contentY(), lastY) << "the thumb dragged to the bottom shows the last rows";
            Click(left + firstWidth + 40 + timeWidth / 2, headY);
            const std::vector<int> again = times();
            EXPECT_NE(again, after) << "the click after the drags lands";
        });
    }
}
