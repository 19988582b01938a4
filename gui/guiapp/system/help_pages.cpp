// The help sheets' pages: pictures, the scrolled key texts and the close
// button (see help_dialog.h).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "control.h"
#include "gdi.h"
#include "help_dialog.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Implements every help page with one shared procedure driven by a table. Each exported page
// procedure passes its PageKind to PageProc, and that kind selects a kPages row (keys, pictures,
// pane) and a g_pictures slot. Initialisation creates the close button, loads the pictures and
// builds a scrolled pane whose label gets the text from BuildHelpText. Painting then uses only the
// pictures loaded earlier, and destroying the page empties its slot. The close button passes
// MSG_CLOSE up to the dialog that holds the sheet.
constexpr char kSection[] = "help";

namespace {

// ---- Key lists, in the order the pictures number the keys ----

constexpr const char* kPanelKeys[] = {
    "panel_exit",    "panel_record",   "panel_play",         "panel_zoom",        "panel_input",
    "panel_edit",    "panel_menu",     "panel_f1",           "panel_f2",          "panel_main",
    "panel_multi",   "panel_ptz",      "panel_enterkey",     "panel_backward",    "panel_forward",
    "panel_up",      "panel_down",     "panel_out_backward", "panel_out_forward", "panel_in_backward",
    "panel_in_forward"};
// A key's place here is its printed number, so inserting or moving an entry renumbers everything
// after it. "play_number" must stay last, since only the last entry can go without a number.
constexpr const char* kPlaybackKeys[] = {
    "play_exit",  "play_record",   "play_play",         "play_zoom",        "play_input",
    "play_edit",  "play_menu",     "play_f1",           "play_f2",          "play_main",
    "play_multi", "play_ptz",      "play_enter",        "play_backward",    "play_forward",
    "play_up",    "play_down",     "play_out_backward", "play_out_forward", "play_in_backward",
    "play_in_forward", "play_number"};
constexpr const char* kPtzKeys[] = {
    "ptz_exit",  "ptz_record", "ptz_play",         "ptz_zoom",        "ptz_input",       "ptz_edit",
    "ptz_menu",  "ptz_f1",     "ptz_f2",           "ptz_main",        "ptz_multi",       "ptz_ptz",
    "ptz_enter", "ptz_backward", "ptz_forward",    "ptz_up",          "ptz_down",        "ptz_out_backward",
    "ptz_out_forward", "ptz_in_backward", "ptz_in_forward"};
constexpr const char* kToolKeys[] = {"sound", "clip", "upend",  "framebackward", "play_backplay", "play",  "stop",
                                     "frameforward", "fast", "slow", "tofront", "exit", "hide", "down"};
// Holds the same captions as kPanelKeys in another order: "panel_exit" is number 1 there and 6
// here.
constexpr const char* k09PanelKeys[] = {
    "panel_enterkey", "panel_backward", "panel_forward", "panel_up",          "panel_down",
    "panel_exit",     "panel_menu",     "panel_input",   "panel_multi",       "panel_record",
    "panel_play",     "panel_f1",       "panel_f2",      "panel_zoom",        "panel_main",
    "panel_edit",     "panel_ptz",      "panel_out_forward", "panel_out_backward", "panel_in_backward",
    "panel_in_forward"};
constexpr const char* k09PlaybackKeys[] = {
    "play_enter", "play_backward", "play_forward", "play_up",         "play_down",        "play_exit",
    "play_menu",  "play_input",    "play_multi",   "play_record",     "play_play",        "play_f1",
    "play_f2",    "play_zoom",     "play_main",    "play_edit",       "play_ptz",         "play_in_forward",
    "play_in_backward", "play_out_forward", "play_out_backward", "play_number"};
constexpr const char* k09PtzKeys[] = {
    "ptz_enter", "ptz_backward", "ptz_forward", "ptz_up",          "ptz_down",         "ptz_exit",
    "ptz_menu",  "ptz_input",    "ptz_multi",   "ptz_record",      "ptz_play",         "ptz_f1",
    "ptz_f2",    "ptz_zoom",     "ptz_main",    "ptz_edit",        "ptz_ptz",          "ptz_out_forward",
    "ptz_out_backward", "ptz_in_backward", "ptz_in_forward"};

// ---- Pictures ----

inline constexpr int kMaxPictures = 3;
constexpr int kChineseLanguage = 2;

struct PictureRow {
    const char* positionKey;
    // Loading stops at the first nullptr, so names must be filled from the front without gaps.
    std::array<const char*, kMaxPictures> names;  // nullptr: none
    // The slot differs between the models: the panel picture comes first in the standard row (0)
    // and second in the other (1).
    int panelSlot;               // the slot of the language's panel, -1 none
    const char* chinesePanel;    // its picture for language code 2
};
constexpr PictureRow kStandardPictures{"ptz_panelbmp", {"epanel_bmp", "direction_bmp", "shuttle_bmp"}, 0,
                                       "cpanel_bmp"};
constexpr PictureRow kSecondPictures{"09panel_bmp_position",
                                     {"09panel_direction_bmp", "09panel_epanel_bmp", "09panel_shuttle_bmp"}, 1,
                                     "09panel_cpanel_bmp"};
constexpr PictureRow kToolPictures{"playback", {"playback_bmp", nullptr, nullptr}, -1, nullptr};

// ---- Pages ----

struct HelpPage {
    std::span<const char* const> keys;
    bool lastUnnumbered;  // "play_number" closes the playback lists without a number
    const PictureRow* pictures;
    const char* paneKey;
    int paneId;
    int staticLines;   // x GetGlobalDefine (3)
    int contentLines;
    WNDPROC container;
};

// The values index both kPages and g_pictures, so the order must match the rows of kPages.
// kPageKinds stays last because it gives the size of both arrays.
enum PageKind { kPanel, kPlayback, kTool, kPtz, k09Panel, k09Playback, k09Ptz, kPageKinds };

// The second model's rows reuse the pane ids of their standard counterparts. The tool row serves
// both sheets, with id offset 2 between playback and PTZ.
const HelpPage kPages[kPageKinds] = {
    {kPanelKeys, false, &kStandardPictures, "panel_exit", IDC_HELP_PANE_FIRST, 40, 20, HelpContainerProc},
    {kPlaybackKeys, true, &kStandardPictures, "panel_exit", IDC_HELP_PANE_FIRST + 1, 40, 18, HelpContainerProc},
    {kToolKeys, false, &kToolPictures, "panel_exit", IDC_HELP_PANE_FIRST + 2, 35, 12, HelpContainerProc},
    {kPtzKeys, false, &kStandardPictures, "panel_exit", IDC_HELP_PANE_FIRST + 3, 35, 16, HelpContainerProc},
    {k09PanelKeys, false, &kSecondPictures, "09panel_tip_position", IDC_HELP_PANE_FIRST, 40, 20,
     Help09ContainerProc},
    {k09PlaybackKeys, true, &kSecondPictures, "09panel_tip_position", IDC_HELP_PANE_FIRST + 1, 40, 18,
     Help09ContainerProc},
    {k09PtzKeys, false, &kSecondPictures, "09panel_tip_position", IDC_HELP_PANE_FIRST + 3, 35, 16,
     Help09ContainerProc},
};

// The pictures each page holds while it lives.
struct LoadedPictures {
    std::array<Bitmap, kMaxPictures> bitmaps{};
    int count = 0;
};
// One slot per kind, not per window, so it serves one open page of a kind at a time.
std::array<LoadedPictures, kPageKinds> g_pictures{};

void LoadPictures(PageKind kind) {
    const PictureRow& row = *kPages[kind].pictures;
    LoadedPictures& loaded = g_pictures[kind];
    loaded = LoadedPictures{};
    for (int i = 0; i < kMaxPictures && row.names[i]; ++i) {
        const char* name = row.names[i];
        if (i == row.panelSlot && SystemInfo.language == kChineseLanguage) name = row.chinesePanel;
        Bitmap bmp{};
        // A picture that fails to load still takes its place as an empty bitmap, which clears
        // anything the call may have left in bmp and lets drawing recognise it by its null bits.
        if (GetBmpInfo(kSection, name, &bmp) != 1) bmp = Bitmap{};
        loaded.bitmaps[loaded.count++] = bmp;
    }
}

void DrawPictures(HDC hdc, PageKind kind) {
    const CtrlInfo* at = FindOutputRecord(kSection, kPages[kind].pictures->positionKey);
    if (!at) return;
    int x = at->x;
    for (int i = 0; i < g_pictures[kind].count; ++i) {
        const Bitmap& bmp = g_pictures[kind].bitmaps[i];
        if (bmp.bits) FillBoxWithBitmap(hdc, x, at->y, static_cast<int>(bmp.w), static_cast<int>(bmp.h), &bmp);
        // Pictures run left to right with a gap of 10. Starting at x 50 with widths 200 and 100,
        // the second is drawn at 260 and a third at 370. An empty bitmap has width 0 and adds only
        // the gap.
        x += static_cast<int>(bmp.w) + 10;
    }
}

void CreatePane(HWND page, PageKind kind) {
    const HelpPage& p = kPages[kind];
    const CtrlInfo* r = FindOutputRecord(kSection, p.paneKey);
    if (!r) return;
    Rect rc{};
    GetClientRect(page, &rc);
    // The left margin is repeated on the right: with x 20 on a page 700 wide, the pane is 660
    // wide.
    const int width = rc.right - rc.left - 2 * r->x;
    // The smaller second output leaves less room above the band than the
    // layout's height: the pane ends above it.
    const int room = rc.bottom - OutputRecordHeight("manualrecord", "hint") - 4 - r->y;
    // The layout height is used only if it fits. With a page bottom of 576, a band of 40 and y
    // 300, room is 576 - 40 - 4 - 300 = 232, so a layout height of 260 becomes 232. The outer max
    // turns negative room into 0.
    const int height = std::max(0, std::min(r->h, room));
    HWND pane = CreateWindowEx("scrollwnd", "", 0x484C0000, 0, p.paneId, r->x, r->y, width, height, page, 0);
    if (pane == HWND_INVALID || !pane) return;
    SendMessage(pane, SVM_SETCONTAINERPROC, 0, reinterpret_cast<LPARAM>(p.container));
    const int line = GetGlobalDefine(3);
    // The label starts empty and is 20 narrower than the pane, the same width given to the scroll
    // range below. Its own height comes from staticLines, while the range uses contentLines, so
    // the two can be tuned separately.
    ControlTemplate text{"static", 0x48000000, 0, 0, width - 20, line * p.staticLines, 0, "", 0, 0};
    SendMessage(pane, SVM_ADDCTRLS, 1, reinterpret_cast<LPARAM>(&text));
    SendMessage(pane, SVM_SETCONTRANGE, static_cast<WPARAM>(width - 20), line * p.contentLines);
    std::array<char, HELP_TEXT_LEN + 1> body{};
    BuildHelpText(p.keys, p.lastUnnumbered, body.data(), body.size());
    // The label is created by the pane, not here, so its window has to be asked for by index
    // before the text can be set. It is the only control added, hence index 0.
    HWND label = reinterpret_cast<HWND>(SendMessage(pane, SVM_GETCTRL, 0, 0));
    if (label && label != HWND_INVALID) SetWindowText(label, body.data());
}

void InitPage(HWND page, PageKind kind) {
    // The sheet focuses a page's first control: the close button.
    CreateLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    // The pictures must be in the slot before the page paints, because DrawPictures loads nothing
    // itself and draws nothing while count is 0.
    LoadPictures(kind);
    CreatePane(page, kind);
}

void Paint(HWND page, PageKind kind) {
    HDC hdc = BeginPaint(page);
    DrawPictures(hdc, kind);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// The page sits two levels below the dialog: its parent is the sheet, and the sheet's parent is
// the dialog. Closing goes through the dialog's own MSG_CLOSE handler, which ends the modal run,
// and each level is checked before it is used.
void CloseSheet(HWND page) {
    HWND sheet = GetParent(page);
    HWND dialog = sheet != HWND_INVALID && sheet ? GetParent(sheet) : HWND_INVALID;
    if (dialog != HWND_INVALID && dialog) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

LRESULT PageProc(HWND page, int message, WPARAM wParam, LPARAM lParam, PageKind kind) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page, kind); return 0;
    case MSG_PAINT: Paint(page, kind); return 0;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) CloseSheet(page);
        return 0;
    case 298: return 1;
    case MSG_SHEETCMD: return 0;
    // Breaks out so that the default page procedure still sees the message after the slot is
    // emptied.
    case MSG_DESTROY: g_pictures[kind] = LoadedPictures{}; break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}

// One line of the text into out (HELP_LINE_LEN + 1 bytes): the caption cut
// so that the line with its "\n" stays within HELP_LINE_LEN bytes.
size_t FormatLine(char* out, int number, const char* caption) {
    char prefix[16] = "";
    if (number > 0) std::snprintf(prefix, sizeof prefix, "%d: ", number);
    // For number 12 the prefix "12: " takes 4 bytes, which leaves 127 - 1 - 4 = 122 for the
    // caption. The longest line is then 4 + 122 + 1 = 127 bytes, and its terminator fills the last
    // byte of the caller's 128.
    const size_t room = HELP_LINE_LEN - 1 - std::strlen(prefix);  // the "\n" last
    const size_t take = CutTextLength(caption, room);
    const size_t n = std::strlen(prefix);
    std::memcpy(out, prefix, n);
    std::memcpy(out + n, caption, take);
    out[n + take] = '\n';
    out[n + take + 1] = '\0';
    return n + take + 1;
}

}  // namespace

size_t BuildHelpText(std::span<const char* const> keys, bool lastUnnumbered, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    // One byte is kept for the terminator. With size 1 the limit is 0, the loop never runs and the
    // result is an empty text of length 0.
    const size_t limit = std::min(size - 1, HELP_TEXT_LEN);
    size_t used = 0;
    for (size_t i = 0; i < keys.size() && used < limit; ++i) {
        const CtrlInfo* r = FindMainRecord(kSection, keys[i]);
        // A key without a caption is left out but keeps its number, so the numbers still match the
        // picture: if the third key has none, the lines read 1, 2, 4.
        if (!r || !r->caption || !r->caption[0]) continue;
        // With the 22 playback keys, only i = 21 gives i + 1 == 22, and FormatLine gets 0, which
        // means no prefix.
        const bool numbered = !(lastUnnumbered && i + 1 == keys.size());
        char line[HELP_LINE_LEN + 1];
        const size_t n = FormatLine(line, numbered ? static_cast<int>(i + 1) : 0, r->caption);
        // used never exceeds limit, so the subtraction cannot wrap. With limit 2047 and used 2000,
        // a line of 60 bytes is cut to at most 47, and the cut may also drop its "\n".
        const size_t take = n <= limit - used ? n : CutTextLength(std::string_view(line, n), limit - used);
        std::memcpy(out + used, line, take);
        used += take;
        out[used] = '\0';
    }
    return used;
}

LRESULT HelpPanelPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, kPanel); }
LRESULT HelpPlaybackPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, kPlayback); }
LRESULT HelpToolPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, kTool); }
LRESULT HelpPtzPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, kPtz); }
LRESULT Help09PanelPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, k09Panel); }
LRESULT Help09PlaybackPageProc(HWND page, int m, WPARAM w, LPARAM l) {
    return PageProc(page, m, w, l, k09Playback);
}
LRESULT Help09PtzPageProc(HWND page, int m, WPARAM w, LPARAM l) { return PageProc(page, m, w, l, k09Ptz); }
