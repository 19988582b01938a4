// The log result list (see log_result_dialog.h).
#include "log_result_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "app_messages.h"
#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_slices.h"
#include "log_detail_dialog.h"
#include "log_types.h"
#include "playback_bar.h"
#include "playback_state.h"
#include "process_end.h"
#include "screen_dialog.h"
#include "device_file_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "time_zones.h"
#include "user_rights.h"
#include "window.h"

// Shows the entries of the current log search as a list and leads from there to an entry's detail,
// to the log export or to playback. InitDialog copies the shared search result, builds the buttons
// and the list, and starts the fill; the rest of the rows follow in slices, one per MSG_LOG_FILL.
// An entry is known by its number in the engine's result, counted from 1: a row carries it as its
// index, SelectedRow gets it back, and SetSelectedLogIndex passes it on to the detail dialog. The
// window handle and the fill state live outside the dialog and are dropped at MSG_DESTROY.
constexpr char kSection[] = "searchlog";

// CompareLogTime gets rows but no window, so it finds the list through this handle; it has to be
// set before the list can be sorted.
HWND g_logResultWindow = HWND_INVALID;

namespace {

// Without the tree bit (0x4000), which would forbid the time sort.
constexpr uint32_t kListStyle = 0x484C0000;
constexpr const char* kPictureKeys[4] = {"log_alarm_bmp", "log_exception_bmp", "log_operation_bmp",
                                         "log_information_bmp"};

// The major types' pictures (their pixels belong to the layout database).
std::array<Bitmap, 4> g_pictures{};

void LoadPictures() {
    // A picture that fails to load is emptied, so that none is left over from an earlier opening
    // and PictureOf sees null bits.
    for (size_t i = 0; i < g_pictures.size(); ++i)
        if (GetBmpInfo(kSection, kPictureKeys[i], &g_pictures[i]) != 1) g_pictures[i] = Bitmap{};
}

// The picture of a major type; none outside 1..4 or when it did not load.
Bitmap* PictureOf(int major) {
    if (major < 1 || major > static_cast<int>(g_pictures.size())) return nullptr;
    Bitmap* picture = &g_pictures[major - 1];
    return picture->bits ? picture : nullptr;
}

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_LOG_LIST); }

void CreateList(HWND dialog) {
    Rect client{};
    GetClientRect(dialog, &client);
    // The strip left free at the bottom is the height of the "return" record plus 4: with a client
    // height of 576 and a record of 30 the list gets 542.
    const int h = client.bottom - OutputRecordHeight(kSection, "return") - 4;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_LOG_LIST, 0, 0, client.right, h, dialog, 0);
    if (list && list != HWND_INVALID) SetNotificationCallback(list, LogResultListNotify);
}

void AddColumns(HWND list, int w) {
    struct Column {
        const char* key;
        int width;
        LVSORTCOMPARE compare;
    };
    // Each goes in at position 0: the list shows them in the reverse order.
    const Column columns[] = {
        {"paratype", w / 5 - w / 50, nullptr},
        {"vicetype", w / 4 + w / 50, nullptr},
        {"recordtime", w / 4 + w / 20 + w / 50, CompareLogTime},
        {"maintype", w / 5, nullptr},
    };
    for (const Column& c : columns) {
        char caption[LOG_TYPE_TEXT_LEN] = "";
        // Without a record the caption stays empty but the column still goes in, or the cell
        // numbers in AddRow would no longer fit.
        if (const CtrlInfo* r = FindMainRecord(kSection, c.key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        // The finished positions are 0 maintype, 1 recordtime, 2 vicetype and 3 paratype; AddRow
        // writes its cells by these numbers, so both must change together.
        info.index = 0;
        info.width = c.width;
        info.text = caption;  // the list copies it
        info.compare = c.compare;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text, Bitmap* picture) {
    ListViewSubItemInfo cell{};
    cell.flags = picture ? LVFLAG_BITMAP : 0;
    cell.column = column;
    cell.text = const_cast<char*>(text);  // the list copies it
    cell.textPixel = SysPixelIndex[15];
    cell.image = picture;
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// The type texts of one filling of the list. An entry's three type texts
// hang on its type numbers alone, each costs layout lookups, and the
// entries of a search repeat a few types: each text is made once.
class TypeTexts {
public:
    const char* Major(const LogEntry& e) {
        return Find({0, e.major, 0}, [&](char* out) { LogMajorTypeText(e.major, out); });
    }
    // The key must hold each field the text is made from: minor numbers are looked up in the table
    // of their major type, so the major belongs to it.
    const char* Minor(const LogEntry& e) {
        return Find({1, e.major, e.minor}, [&](char* out) { LogMinorTypeText(&e, out); });
    }
    const char* Param(const LogEntry& e) {
        return Find({2, e.paramType, e.extraType}, [&](char* out) { LogParamTypeText(&e, out); });
    }

private:
    struct Key {
        int kind, a, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            // Both halves pass through uint32_t so that a negative b cannot spread its sign over
            // a: a = 3 and b = 80 give 0x300000050.
            const uint64_t ab = uint64_t{static_cast<uint32_t>(k.a)} << 32 | static_cast<uint32_t>(k.b);
            return std::hash<uint64_t>{}(ab) ^ static_cast<size_t>(k.kind);
        }
    };
    // The pointer stays good while the TypeTexts lives: entries are never removed, and an
    // unordered_map keeps its elements in place when it grows.
    template <typename Make>
    const char* Find(const Key& key, Make make) {
        auto [at, added] = texts_.try_emplace(key);
        if (added) {
            char text[LOG_TYPE_TEXT_LEN] = "";
            make(text);
            at->second = text;
        }
        return at->second.c_str();
    }
    std::unordered_map<Key, std::string, KeyHash> texts_;
};

void AddRow(HWND list, int number, const LogEntry& entry, TypeTexts& types) {
    ListViewItemInfo info{};
    info.index = number;
    info.height = GetSysCharHeight() + 6;
    // The time is kept as its 32 bits without a sign, so -1 is stored as 0xFFFFFFFF;
    // CompareLogTime turns it back.
    info.itemData = static_cast<DWORD_PTR>(static_cast<uint32_t>(entry.time));
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    SetCell(list, row, 0, types.Major(entry), PictureOf(entry.major));
    char when[DATE_TIME_TEXT_LEN];
    FormatDateTimeText(&entry.time, 0, when);
    SetCell(list, row, 1, when, nullptr);
    SetCell(list, row, 2, types.Minor(entry), nullptr);
    SetCell(list, row, 3, types.Param(entry), nullptr);
}

// A long result opens with its first rows and fills in slices
// (list_slices.h).
constexpr int kRowsAtOpening = 2048;
// The longest list, 65535 rows, takes 2048 at opening and leaves 63487, which is 7 full slices and
// a shorter one.
constexpr int kRowsPerSlice = 8192;

// Holds its own copy of the search result, since later slices still read it while the shared one
// can be refreshed.
struct ListFill {
    ListSlices slices;  // of the entries, from 1
    LogSearchResult result{};
    TypeTexts types;
};
std::unique_ptr<ListFill>& g_fill = NeverDestroyed<std::unique_ptr<ListFill>>();

void StartFill(HWND dialog, HWND list, const LogSearchResult& result) {
    g_fill = std::make_unique<ListFill>();
    ListFill* fill = g_fill.get();
    fill->result = result;
    fill->slices.dialog = dialog;
    fill->slices.message = MSG_LOG_FILL;
    fill->slices.perSlice = kRowsPerSlice;
    // A negative count gives an empty list, and 70000 entries give 65535 rows.
    fill->slices.count = std::clamp(result.count, 0, LOG_RESULT_ROWS_MAX);
    // The function keeps a bare pointer to the ListFill that owns it, so both end together when
    // g_fill is reset or replaced.
    fill->slices.add = [fill](HWND l, int i) {
        DelayEveryTenth(i);
        LogEntry entry;
        std::memset(&entry, 0, sizeof entry);  // the engine may write nothing
        EngineSearchLog(&entry, &fill->result, i, 0);
        AddRow(l, i, entry, fill->types);
    };
    StartSlices(list, &fill->slices, kRowsAtOpening);
}

void FillMore(HWND dialog) {
    HWND list = List(dialog);
    if (g_fill && list) NextSlice(list, &g_fill->slices);
}

void InitDialog(HWND dialog) {
    const LogSearchResult result = *GetLogSearchResult();
    // Stays raised while the dialog is built and is lowered at the end, so a return added in
    // between would leave it up.
    SetPowerKeyDownFlag(1);
    g_logResultWindow = dialog;
    LoadPictures();
    CreateLayoutButton(dialog, kSection, "detail", IDC_LOG_DETAIL, 1);
    CreateLayoutButton(dialog, kSection, "play", IDC_LOG_PLAY, 1);
    CreateLayoutButton(dialog, kSection, "dumpout", IDC_LOG_DUMPOUT, 1);
    if (CreateLayoutButton(dialog, kSection, "return", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    CreateList(dialog);
    if (HWND list = List(dialog)) {
        Rect client{};
        GetClientRect(dialog, &client);
        AddColumns(list, client.right);
        StartFill(dialog, list, result);
    }
    SetWindowCursor(dialog, GetSystemCursor(0));
    SetPowerKeyDownFlag(0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

// The selected row's entry number, 0 when no row is selected.
int SelectedRow(HWND list) {
    // Entry numbers start at 1, which leaves 0 free for "no row".
    int number = 0;
    if (!list || !SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&number))) return 0;
    return number;
}

void OpenSelectedDetail(HWND list, HWND host) {
    const int number = SelectedRow(list);
    if (number == 0) {
        ShowHint(host, "alarmset", "itemselect");
        return;
    }
    // The detail dialog is handed only its host, so the entry number must be stored before it
    // opens.
    SetSelectedLogIndex(number);
    OpenLogDetailDialog(host);
}

void HideIfOpen(HWND hwnd) {
    if (hwnd && hwnd != HWND_INVALID && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

// Playback from the log: the result list, the search and the menus under it
// make way for the playback bar.
void Play(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_PLAYBACK, 0) != 0) return;
    SetPlaybackOrigin(PLAYBACK_FROM_LOG, dialog, GetLogSearchWindow());
    // Hiding does not end the dialog, so this list keeps its rows and its fill while playback
    // runs.
    HideIfOpen(dialog);
    HideIfOpen(GetLogSearchWindow());
    HideIfOpen(GetMaintainMenuWindow());
    HideIfOpen(GetMainMenuWindow());
    if (HWND live = GetPreviewWindow(); live && live != HWND_INVALID) EnableWindow(live, TRUE);
    SetPlaybackAudioOn(1);
    CreatePlaybackBar(dialog);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_LOG_DETAIL: OpenLogDetailDialog(dialog); break;
    case IDC_LOG_DUMPOUT:
        SetDevFilesMode(DEV_FILES_LOG_EXPORT);
        OpenDeviceFileDialog(dialog);
        break;
    case IDC_LOG_PLAY: Play(dialog); break;
    default: break;
    }
}

}  // namespace

void LogResultListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*addData*/) {
    if (code != LVN_ITEMDBCLK) return;
    const int number = SelectedRow(list);
    if (number == 0) return;
    SetSelectedLogIndex(number);
    OpenLogDetailDialog(GetParent(list));
}

int CompareLogTime(ListViewItem* a, ListViewItem* b, ListViewSortInfo* /*info*/) {
    HWND list = GetDlgItem(g_logResultWindow, IDC_LOG_LIST);
    if (!list) return 0;
    // The data words hold the times; compared wide so that far-apart times
    // cannot wrap.
    const auto timeOf = [&](ListViewItem* row) {
        // Back through 32 signed bits, so 0xFFFFFFFF is -1 again and sorts before 0.
        return static_cast<int64_t>(static_cast<int32_t>(
            static_cast<uint32_t>(SendMessage(list, LVM_GETITEMDATA, 0, reinterpret_cast<LPARAM>(row)))));
    };
    // 2000000000 less -2000000000 is 4000000000, beyond what an int holds.
    const int64_t d = timeOf(a) - timeOf(b);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int PlayLogEntry(HWND dialog) {
    const int number = SelectedRow(List(dialog));
    if (number == 0) return -50;
    LogEntry entry;
    // If the engine writes nothing, the channel stays 0 and the call ends with -1.
    std::memset(&entry, 0, sizeof entry);
    EngineSearchLog(&entry, GetLogSearchResult(), number, 0);
    SetSearchRecordType(PLAYBACK_FILTER_ALL);
    SetSearchFileStatus(PLAYBACK_FILTER_ALL);
    if (entry.channel == 0) return -1;
    if (entry.channel < 1 || entry.channel > PLAYBACK_CHANNEL_MAX) return -1;
    SetSelectedPlaybackChannelCount(1);
    ClearSelectedPlaybackChannels();
    GetSelectedPlaybackChannels()[0] = entry.channel;
    // An entry at 10:00:00 plays from 09:59:00 to 10:10:00; the sums are made in 64 bits and then
    // held to the range of int.
    const int64_t start = static_cast<int64_t>(entry.time) - 60, stop = static_cast<int64_t>(entry.time) + 600;
    const auto clampTime = [](int64_t t) { return static_cast<int>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)); };
    SetPlaybackTimeRange(clampTime(start), clampTime(stop));
    PlaybackRequest request;
    std::memset(&request, 0, sizeof request);
    // The request flags channels from index 0, while the selected list holds the channel number
    // itself: channel 5 sets channels[4] here and a 5 there.
    request.channels[entry.channel - 1] = 1;
    request.recordType = PLAYBACK_FILTER_ALL;
    request.fileStatus = PLAYBACK_FILTER_ALL;
    request.start = clampTime(start);
    request.end = clampTime(stop);
    return RunPlaybackRequest(&request, GetCurDispDev(), nullptr) < 0 ? -40 : 0;
}

LRESULT LogResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_KEYDOWN:
        // The last test matters when there is no list: a null list would equal a null focus child.
        if (OpensListRow(static_cast<int>(wParam)) && GetFocusChild(dialog) == List(dialog) && List(dialog)) {
            OpenSelectedDetail(List(dialog), dialog);
            return 0;
        }
        break;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {  // MSG_CLOSE ends the dialog with 0
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF));
        break;
    case MSG_CLOSE:
        GetLogSearchResult();  // refreshes the shared result
        EndDialog(dialog, 0);
        return 0;
    case MSG_LOG_FILL: FillMore(dialog); return 0;
    case MSG_DESTROY:
        if (g_logResultWindow == dialog) g_logResultWindow = HWND_INVALID;
        // The fill goes before the controls, so no slice can run against a destroyed list.
        g_fill.reset();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenLogResultDialog(HWND host) {
    return RunMenuScreen(host, LogResultDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
