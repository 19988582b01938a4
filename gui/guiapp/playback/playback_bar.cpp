// The playback control bar: creation, commands and closing (see
// playback_bar.h); its painting is in playback_bar_paint.cpp.
#include "playback_bar.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "app_messages.h"
#include "config.h"
#include "control_bar.h"
#include "control_button.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_restart.h"
#include "playback_bar_buttons.h"
#include "playback_bar_labels.h"
#include "playback_bar_paint.h"
#include "playback_keys.h"
#include "playback_operations.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "playback_tiles.h"
#include "screen_return.h"
#include "shared_screen_state.h"
#include "text.h"
#include "window.h"

namespace {

// Builds the playback control bar of the current output, turns its commands into playback calls
// and takes playback down when it closes. CreatePlaybackBar enters playback mode and makes the
// window; MSG_CREATE then loads bitmaps, derives rectangles from their sizes, makes the controls
// and either starts live-view playback or takes over one begun elsewhere. Later presses go through
// Command, which keeps the engine, the shared playback state and the visible buttons in step.
// Bitmaps and rectangles live in static per-output tables picked by the current output at each
// access.
constexpr char kSection[] = "playback";

// The position in this list is the index used in the code: 0 to 3 are the side buttons and 9 to 12
// the same four highlighted. The Frame enum and the literal indexes depend on this order.
constexpr const char* kFrameNames[BAR_FRAME_BITMAPS] = {
    "pb_exit_bmp",          "pb_up_bmp",        "pb_down_bmp",      "pb_hide_bmp",     "pb_titleleft_bmp",
    "pb_titleright_bmp",    "pb_titlemiddle_bmp", "pb_titleinterval_bmp", "pb_title_bmp", "pb_exitSel_bmp",
    "pb_upSel_bmp",         "pb_downSel_bmp",   "pb_hideSel_bmp"};
// Entries 0 to 8 are the nine buttons from left to right, 9 and 10 the two pause pictures, and
// from 11 on the highlighted forms in the same order. The highlighted form of i is therefore i +
// 11: play is 3 and 14.
constexpr const char* kTransportNames[BAR_TRANSPORT_BITMAPS] = {
    "pb_tofront_bmp",     "pb_framebackward_bmp",   "pb_backplay_bmp",       "pb_play_bmp",
    "pb_stop_bmp",        "pb_frameforward_bmp",    "pb_fast_bmp",           "pb_fwdslow_bmp",
    "pb_toend_bmp",       "pb_pause_backplay_bmp",  "pb_pause_play_bmp",     "pb_tofrontSel_bmp",
    "pb_framebackwardSel_bmp", "pb_backplaySel_bmp", "pb_playSel_bmp",       "pb_stopSel_bmp",
    "pb_frameforwardSel_bmp", "pb_fastSel_bmp",     "pb_fwdslowSel_bmp",     "pb_toendSel_bmp",
    "pb_pauseSel_backplay_bmp", "pb_pauseSel_play_bmp"};
// The highlighted form of entry i is i + 4.
constexpr const char* kAudioClipNames[BAR_AUDIO_CLIP_BITMAPS] = {
    "pb_sound_bmp", "pb_nosound_bmp", "pb_clip_bmp", "pb_clipend_bmp",
    "pb_soundSel_bmp", "pb_nosoundSel_bmp", "pb_clipSel_bmp", "pb_clipendSel_bmp"};
// The Disabled enum names positions in this list, so an entry inserted here shifts its values.
constexpr const char* kDisabledNames[BAR_DISABLED_BITMAPS] = {
    "pb_dis_sound_bmp", "pb_dis_nosound_bmp", "pb_dis_clip_bmp", "pb_dis_clipend_bmp", "pb_dis_tofront_bmp",
    "pb_dis_framebackward_bmp", "pb_dis_backplay_bmp", "pb_dis_play_bmp", "pb_dis_stop_bmp",
    "pb_dis_frameforward_bmp", "pb_dis_fast_bmp", "pb_dis_fwdslow_bmp", "pb_dis_toend_bmp",
    "pb_dis_pause_backplay_bmp", "pb_dis_pause_play_bmp"};

enum Frame { F_EXIT, F_UP, F_DOWN, F_HIDE, F_TITLE_LEFT, F_TITLE_RIGHT };
enum AudioClip { AC_SOUND, AC_NO_SOUND, AC_CLIP, AC_CLIP_END };
enum Disabled { D_NO_SOUND = 1, D_TOFRONT = 4, D_BACKPLAY = 6, D_TOEND = 12 };
// Indexes into sideRects, not bitmap numbers.
enum Side { SIDE_EXIT, SIDE_SHOW_PANEL, SIDE_HIDE_PANEL, SIDE_HIDE_BAR };

// One output's bitmaps and the rectangles derived from them. The buttons are given addresses
// inside these arrays, so the tables are static and have to stay in place while a bar exists.
struct BarTables {
    Bitmap frame[BAR_FRAME_BITMAPS] = {};
    Bitmap transport[BAR_TRANSPORT_BITMAPS] = {};
    Bitmap audioClip[BAR_AUDIO_CLIP_BITMAPS] = {};
    Bitmap disabled[BAR_DISABLED_BITMAPS] = {};
    Rect audioClipRects[2] = {};
    Rect sideRects[4] = {};
};
BarTables g_barTables[2];                                  // main, second output
Rect g_transportRects[2][BAR_TRANSPORT_BUTTONS] = {};      // VGA layout, the second output's

int Output() { return GetCurDispDev(); }
BarTables& Tables() { return g_barTables[GetCurDispDev() == GetMainDispDev() ? 0 : 1]; }
bool OnVga() { return GetCurDispDev() == DISP_DEV_VGA; }

// Playback from record search, the log or a device file gets no previous-file and next-file
// buttons.
bool HasFileSteps(int kind) {
    return kind != PLAYBACK_FROM_RECORD_SEARCH && kind != PLAYBACK_FROM_LOG && kind != PLAYBACK_FROM_DEVICE_FILE;
}

// Fills table[i] from names[i]; both arrays need at least count entries. VGA and the other output
// have separate loaders.
void LoadSet(const char* const* names, Bitmap* table, int count) {
    for (int i = 0; i < count; ++i) {
        // Cleared first, so nothing from an earlier bar on this output is left in the entry.
        table[i] = {};
        if (OnVga()) {
            GetBmpInfo(kSection, names[i], &table[i]);
        } else {
            GetCvbsBmpInfo(kSection, names[i], &table[i]);
        }
    }
}

void LoadBitmaps() {
    BarTables& t = Tables();
    LoadSet(kFrameNames, t.frame, BAR_FRAME_BITMAPS);
    LoadSet(kTransportNames, t.transport, BAR_TRANSPORT_BITMAPS);
    LoadSet(kAudioClipNames, t.audioClip, BAR_AUDIO_CLIP_BITMAPS);
    LoadSet(kDisabledNames, t.disabled, BAR_DISABLED_BITMAPS);
}

// Sizes are turned into int, so that the position arithmetic below can work with signed values.
int W(const Bitmap& b) { return static_cast<int>(b.w); }
int H(const Bitmap& b) { return static_cast<int>(b.h); }
// Right and bottom are one past the picture: a 40 by 30 bitmap at 10, 5 gives 10, 5, 50, 35.
Rect At(int x, int y, const Bitmap& b) { return {x, y, x + W(b), y + H(b)}; }

// Needs the bitmaps loaded, as the positions add up their widths; an empty bitmap gives an empty
// rectangle.
void ComputeRects(HWND bar) {
    BarTables& t = Tables();
    const BarLayout l = ComputeBarLayout(bar);
    Rect* transport = GetBarTransportRects();
    int x = l.x0;
    // The buttons stand side by side without gaps: with x0 100 and pictures 40 wide, the third
    // starts at 180.
    for (int i = 0; i < BAR_TRANSPORT_BUTTONS; ++i) {
        transport[i] = At(x, l.y, t.transport[i]);
        x += W(t.transport[i]);
    }
    // Sound starts after the left title picture and one interval picture (frame 7); the clip
    // button starts at the right edge of sound.
    t.audioClipRects[0] = At(W(t.frame[F_TITLE_LEFT]) + W(t.frame[7]), l.y, t.audioClip[AC_SOUND]);
    t.audioClipRects[1] = At(t.audioClipRects[0].right, l.y, t.audioClip[AC_CLIP]);
    Rect client{};
    GetClientRect(bar, &client);
    const int right = W(t.frame[F_TITLE_RIGHT]);
    // Positions count back from the right edge. For a client width of 1024, a right title picture
    // of 60 and an exit picture of 40, exit starts at 924 and the panel buttons at 984.
    t.sideRects[SIDE_EXIT] = At(client.right - right - W(t.frame[F_EXIT]), l.y, t.frame[F_EXIT]);
    t.sideRects[SIDE_SHOW_PANEL] = At(client.right - right * 2 / 3, l.y, t.frame[F_UP]);
    // The same spot as the show button, since only one of the two is meant to be seen at a time.
    t.sideRects[SIDE_HIDE_PANEL] = At(client.right - right * 2 / 3, l.y, t.frame[F_DOWN]);
    t.sideRects[SIDE_HIDE_BAR] = At(client.right - right * 2 / 3, l.y + right / 2, t.frame[F_HIDE]);
}

// A bitmap button at a rectangle (moved down by `lower` pixels).
void AddButton(HWND bar, int id, uint32_t style, const Bitmap* normal, const Bitmap* highlighted, Rect rc,
               int lower = 0) {
    // The normal picture goes in as the creation parameter and the highlighted one as additional
    // data, both as addresses of table entries.
    const HWND button = CreateWindowEx("button", "", style, 0, id, rc.left, rc.top + lower, rc.right - rc.left,
                                       rc.bottom - rc.top, bar, reinterpret_cast<DWORD_PTR>(normal));
    if (IsWindowHandle(button)) SetWindowAdditionalData3(button, reinterpret_cast<DWORD_PTR>(highlighted));
}

constexpr uint32_t kShown = 0x4800000A;
// The same style without the 0x08000000 bit, for buttons that are made now and shown later.
constexpr uint32_t kHidden = 0x4000000A;

void CreateTransport(HWND bar, bool fileSteps) {
    BarTables& t = Tables();
    const Rect* r = GetBarTransportRects();
    for (int i = 0; i < BAR_TRANSPORT_BUTTONS; ++i) {
        // Places 0 and 8 are the file steps. Skipping them leaves the other ids and positions
        // unchanged, because both come from i.
        if (!fileSteps && (i == 0 || i == 8)) continue;
        AddButton(bar, IDC_PB_PREV_FILE + i, kShown, &t.transport[i], &t.transport[i + 11], r[i]);
    }
    // Each pause button shares the rectangle of its play button, 2 for backward and 3 for forward;
    // the later show calls decide which one is seen.
    AddButton(bar, IDC_PB_BACK_PAUSE, kShown, &t.transport[9], &t.transport[20], r[2]);
    AddButton(bar, IDC_PB_PAUSE, kShown, &t.transport[10], &t.transport[21], r[3]);
    if (fileSteps) {
        // A disabled button has one picture for both states and lies on the rectangle of the
        // button it replaces.
        AddButton(bar, IDC_PB_PREV_FILE_DISABLED, kHidden, &t.disabled[D_TOFRONT], &t.disabled[D_TOFRONT], r[0]);
        AddButton(bar, IDC_PB_NEXT_FILE_DISABLED, kHidden, &t.disabled[D_TOEND], &t.disabled[D_TOEND], r[8]);
    }
    AddButton(bar, IDC_PB_BACK_PLAY_DISABLED, kHidden, &t.disabled[D_BACKPLAY], &t.disabled[D_BACKPLAY], r[2]);
}

void CreateSideButtons(HWND bar, bool withClip) {
    BarTables& t = Tables();
    const Rect* ac = t.audioClipRects;
    AddButton(bar, IDC_PB_SOUND, kShown, &t.audioClip[AC_SOUND], &t.audioClip[4], ac[0]);
    // Sound and no-sound share a rectangle; no-sound is made and then hidden at once, so the bar
    // starts with sound showing.
    AddButton(bar, IDC_PB_NO_SOUND, kShown, &t.audioClip[AC_NO_SOUND], &t.audioClip[5], ac[0]);
    ShowBarItem(bar, IDC_PB_NO_SOUND, false);
    AddButton(bar, IDC_PB_NO_SOUND_DISABLED, kHidden, &t.disabled[D_NO_SOUND], &t.disabled[D_NO_SOUND], ac[0]);
    AddButton(bar, IDC_PB_START_CLIP, kShown, &t.audioClip[AC_CLIP], &t.audioClip[6], ac[1]);
    AddButton(bar, IDC_PB_END_CLIP, kShown, &t.audioClip[AC_CLIP_END], &t.audioClip[7], ac[1], 1);
    ShowBarItem(bar, IDC_PB_END_CLIP, false);
    // Without clipping the button is hidden but still exists, so code that looks it up by id finds
    // it.
    if (!withClip) ShowBarItem(bar, IDC_PB_START_CLIP, false);
    const Rect* s = t.sideRects;
    AddButton(bar, IDC_PB_EXIT, kShown, &t.frame[F_EXIT], &t.frame[9], s[SIDE_EXIT], 1);
    AddButton(bar, IDC_PB_SHOW_PANEL, kShown, &t.frame[F_UP], &t.frame[10], s[SIDE_SHOW_PANEL], 1);
    AddButton(bar, IDC_PB_HIDE_PANEL, kShown, &t.frame[F_DOWN], &t.frame[11], s[SIDE_HIDE_PANEL], 1);
    AddButton(bar, IDC_PB_HIDE_BAR, kShown, &t.frame[F_HIDE], &t.frame[12], s[SIDE_HIDE_BAR], 1);
}

void CreateProgress(HWND bar) {
    Rect client{};
    GetClientRect(bar, &client);
    // Room for four characters at the right end, kept free for the percentage and speed labels.
    const int chars = 4 * GetCurCharSize();
    const HWND track = CreateWindowEx("trackbar", "", 0x08000101, 0x20, IDC_PB_PROGRESS, 20, 10,
                                      GetGlobalDefine(23), 20, bar, 0);
    if (IsWindowHandle(track)) {
        // With a range of 0 to 100 the thumb position is itself the percentage.
        SendMessage(track, TBM_SETRANGE, 0, 100);
        // With a client width of 1000 and a character size of 16, chars is 64 and the track is 916
        // wide, from 10 to 926; the labels start at 930.
        MoveWindow(track, 10, OnVga() ? 0 : 8, client.right - chars - 20, 20, FALSE);
        ShowWindow(track, SW_SHOW);
    }
    CreateWindowEx("static", "0%", 0x4800000B, 0, IDC_PB_PERCENT, client.right - chars - 6, 4,
                   8 * GetSysCharWidth(), 30, bar, 0);
    // The speed chosen, under the percentage; empty at normal speed.
    CreateWindowEx("static", "", 0x4800000B, 0, IDC_PB_SPEED, client.right - chars - 6, 36, 8 * GetSysCharWidth(),
                   30, bar, 0);
}

void FillLabelAnchors(bool withClip) {
    Rect* anchors = GetBarLabelRects();
    const Rect* transport = GetBarTransportRects();
    // The first nine anchors use the transport indexes, so a button number is also its label
    // number.
    for (int i = 0; i < BAR_TRANSPORT_BUTTONS; ++i) anchors[i] = transport[i];
    const BarTables& t = Tables();
    anchors[BAR_LABEL_EXIT] = t.sideRects[SIDE_EXIT];
    // The hide button's rectangle serves for show as well, as both stand in the same place.
    anchors[BAR_LABEL_PANEL] = t.sideRects[SIDE_HIDE_PANEL];
    anchors[BAR_LABEL_HIDE_BAR] = t.sideRects[SIDE_HIDE_BAR];
    anchors[BAR_LABEL_AUDIO] = t.audioClipRects[0];
    // An empty rectangle marks a label whose button is not offered.
    anchors[BAR_LABEL_CLIP] = withClip ? t.audioClipRects[1] : Rect{};
}

void CreateControls(HWND bar) {
    const int kind = GetPlaybackOriginKind();
    const bool fileSteps = HasFileSteps(kind);
    // Clipping is offered on VGA only, and not for files played from a device.
    const bool withClip = kind != PLAYBACK_FROM_DEVICE_FILE && OnVga();
    Rect* transport = GetBarTransportRects();
    CreateTransport(bar, fileSteps);
    // Has to come before FillLabelAnchors, which copies these rectangles; otherwise the missing
    // file buttons would keep their label anchors.
    if (!fileSteps) transport[0] = transport[8] = Rect{};
    CreateSideButtons(bar, withClip);
    CreateProgress(bar);
    FillLabelAnchors(withClip);
}

// The playback date of live-view and record-search playback: today, or the
// day the kept time range starts (UTC).
void SetPlaybackDateFrom(std::time_t when) {
    std::tm day{};
    gmtime_r(&when, &day);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
    SetPlaybackYear(day.tm_year + 1900);
    SetPlaybackMonth(day.tm_mon + 1);
    SetPlaybackDay(day.tm_mday);
}

void StartLivePlayback(HWND bar) {
    int result = RestartTimePlayback();
    const bool retried = result == PLAYBACK_ERR_CLOSE_IPC;
    // Only this one error leads to a second try, with the same start function run again by the
    // helper.
    if (retried) result = RetryWithIpChannelsClosed(bar, RestartTimePlayback);
    if (result == 0) {
        SetPlaybackState(PLAYBACK_PLAYING);
        SetPlaybackAudioOn(1);
        ShowForwardPauseButton(bar);
        return;
    }
    // After a failed start the engine is brought back into line and the bar shows its play
    // buttons, so the user can try again.
    SyncPlaybackEngine(Output());
    ShowPlaybackPlayButtons(bar);
    // A declined question says nothing; the retry has shown its own failure.
    if (!retried) ShowPlaybackStartError(bar, result);
}

void StartOrAdopt(HWND bar, int kind) {
    // For these origins playback is already running, so the bar takes over its state, total time
    // and position reports and starts nothing.
    if (kind != PLAYBACK_FROM_LIVE) {
        ShowForwardPauseButton(bar);
        // The channel panel belongs to live-view playback, so both of its buttons go.
        ShowBarItem(bar, IDC_PB_SHOW_PANEL, false);
        ShowBarItem(bar, IDC_PB_HIDE_PANEL, false);
        SetPlaybackState(PLAYBACK_PLAYING);
        SetPlaybackTotal(static_cast<uint32_t>(EnginePlaybackGetTotalTime(Output())));
        EnginePlaybackSetPosCallback(PlaybackPositionCallback, Output());
        // Clears the anchor that CreateControls has just filled, so the hidden panel buttons keep
        // no label place.
        GetBarLabelRects()[BAR_LABEL_PANEL] = Rect{};
        return;
    }
    StartLivePlayback(bar);
}

void InitBar(HWND bar) {
    // Old state is reset before anything below sets values for this bar.
    ResetPlaybackForBar();
    ClearPlaybackBarHints(HWND_INVALID);
    // Registered before the controls and the start.
    SetPlaybackBarWindow(bar);
    SetPlaybackTileCount(GetSelectedPlaybackChannelCount());
    SetPlaybackSingleTile(1);
    SetPauseButtonState(0, 0);
    if (!GetPlaybackBoxIdleEx(Output())) KeepMsgBoxActive();
    // The order is fixed: rectangles need the bitmap sizes, and controls need the rectangles.
    LoadBitmaps();
    ComputeRects(bar);
    CreateControls(bar);
    const int kind = GetPlaybackOriginKind();
    // Only these two origins step through a list of files, and the index played decides which step
    // is disabled.
    if (kind == PLAYBACK_FROM_SEARCH_RESULT || kind == PLAYBACK_FROM_EVENT)
        DisablePlaybackFileButtons(GetPlayFileIndex(), true);
    if (kind == PLAYBACK_FROM_RECORD_SEARCH) {
        int start = 0;
        int stop = 0;
        GetPlaybackTimeRange(&start, &stop);
        SetPlaybackDateFrom(start);
    } else if (kind == PLAYBACK_FROM_LIVE) {
        SetPlaybackDateFrom(GetTimeNow(nullptr));
    }
    // Comes after the controls exist, since both ways of starting switch buttons on the bar.
    StartOrAdopt(bar, kind);
    SetPlaybackBarShownEx(Output(), 1);
    // Sent, so ShowPanelMessage has finished before the position is shown.
    SendMessage(bar, MSG_SHOW_PLAYBACK_PANEL, 0, 0);
    ShowReportedPlaybackPosition(bar);
}

void ShowPanelMessage(HWND bar) {
    // Assume no panel first; only live-view playback sets it again below.
    SetPlaybackPanelShown(0);
    if (!GetPlaybackBoxIdleEx(Output())) {
        // The output is marked as having a box, but the box's window is gone: the mark is set back
        // to idle. If the window still exists, it is brought back to attention instead.
        if (!IsWindowHandle(GetMsgBoxWindow())) {
            SetPlaybackBoxIdle(1, bar);
        } else {
            KeepMsgBoxActive();
        }
    }
    if (GetPlaybackOriginKind() != PLAYBACK_FROM_LIVE) return;
    SetPlaybackPanelShown(1);
    ShowPlaybackPanelButton(bar, 1);
    SetPbSelectShownEx(Output(), 1);
    CreatePlaybackSelectPanel(GetHosting(bar));
}

void ProgressMessage(HWND bar, int display) {
    // The report came from an output other than the current one, so the other one is flagged for
    // painting.
    if (display != Output()) SetOtherDispPaintFlag(1);
    ShowBarPercent(bar, GetBarProgress(bar));
}

// The user moved the thumb (a click on the track, a drag, a key): the
// label follows at once, and where the thumb comes to rest the playback
// goes on from that share of the played time range.
void ProgressCommand(HWND bar, int code) {
    if (code == TBN_CHANGE) ShowBarPercent(bar, GetBarProgress(bar));
    // Intermediate changes move only the label; seeking waits until the thumb is let go or a key
    // has moved it.
    if (code != TBN_STOPDRAG && code != TBN_KEYCHANGE) return;
    if (GetPlaybackState() == PLAYBACK_STOPPED) return;
    int start = 0;
    int stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    // An unset or empty range has no share to seek to.
    if (stop <= start) return;
    // The product is taken in 64 bits, because a range of about 249 days in seconds times 100 no
    // longer fits an int. Start 1000, stop 4600 and 25 percent give 1000 + 900 = 1900.
    const int64_t at = start + (int64_t{stop} - start) * GetBarProgress(bar) / 100;
    EnginePlaybackSeekTime(static_cast<int>(at), Output());
}

// Keeps the panel window, the show or hide button and both shown flags in step; changing one alone
// would make the guards in Command misjudge the next press.
void ShowPanel(HWND bar, bool shown) {
    const HWND panel = GetPbSelectWindow();
    if (IsWindowHandle(panel)) ShowWindow(panel, shown ? SW_SHOW : SW_HIDE);
    ShowPlaybackPanelButton(bar, shown);
    SetPbSelectShownEx(Output(), shown);
    SetPlaybackPanelShown(shown);
}

// Takes the panel away along with the bar. Playback is not stopped, and the bar window is only
// hidden, not destroyed.
void HideBar(HWND bar) {
    const HWND panel = GetPbSelectWindow();
    if (IsWindowHandle(panel) && IsWindowVisible(panel)) ShowWindow(panel, SW_HIDE);
    if (IsWindowVisible(bar)) ShowWindow(bar, SW_HIDE);
    SetPlaybackBarShownEx(Output(), 0);
    ShowPlaybackPanelButton(bar, 0);
    SetPbSelectShownEx(Output(), 0);
    ClearPlaybackBarHints(bar);
}

void PauseCommand(HWND bar) {
    // At 100 percent there is nothing left to pause, and a second pause is ignored.
    if (GetPlaybackState() == PLAYBACK_PAUSED || GetBarProgress(bar) == 100) return;
    // Read before the pause, so that the test below sees the speed playback had until then.
    const int speed = EnginePlaybackGetSpeed(Output());
    EnginePlaybackPause(Output());
    // At this speed the engine call is made, but the state stays as it was and the pause button
    // stays in view.
    if (speed == 8) return;
    SetPlaybackState(PLAYBACK_PAUSED);
    ShowPlaybackPlayButtons(bar);
}

void AudioCommand(HWND bar, int id) {
    // Sound cannot be switched while playback is stopped or runs backward.
    if (GetPlaybackState() == PLAYBACK_STOPPED || IsPlaybackReverseEx(Output())) return;
    // The button shows the present state, so pressing no-sound turns the sound on and pressing
    // sound turns it off.
    const int on = id == IDC_PB_NO_SOUND ? 1 : 0;
    EnginePlaybackSetAudio(on, Output());
    SetPlaybackAudioOn(on);
    ShowPlaybackAudioButton(bar, on);
}

void SpeedCommand(int id) {
    if (GetPlaybackState() == PLAYBACK_STOPPED) return;
    const int result = id == IDC_PB_FASTER ? EnginePlaybackFaster(Output()) : EnginePlaybackSlower(Output());
    // The label changes only when the engine accepted the step, and shows the speed it reports,
    // not one computed here.
    if (result == 0) ShowPlaybackSpeed(EnginePlaybackGetSpeed(Output()));
}

void Command(HWND bar, int id, int code) {
    // Taken before the command acts, so the frame steps judge the state the user saw.
    const bool stopped = GetPlaybackState() == PLAYBACK_STOPPED;
    switch (id) {
    case IDC_PB_PROGRESS: ProgressCommand(bar, code); break;
    case IDC_PB_PREV_FILE:
    case IDC_PB_NEXT_FILE:
        PlaybackNextPrevious(bar, id == IDC_PB_PREV_FILE ? 1 : 0);
        // Starting another file or direction cancels the mark that the stop button leaves.
        SetPlaybackStoppedByButton(0);
        break;
    case IDC_PB_FRAME_BACK:
        if (!stopped) EnginePlaybackStepBackward(Output());
        break;
    case IDC_PB_FRAME_FORWARD:
        if (!stopped) EnginePlaybackStepForward(Output());
        break;
    case IDC_PB_BACK_PLAY:
    case IDC_PB_PLAY:
        PlayInDirection(bar, id == IDC_PB_BACK_PLAY);
        SetPlaybackStoppedByButton(0);
        break;
    case IDC_PB_STOP:
        // Playback stops before the buttons, the pause state and the sound flag are set back; the
        // mark at the end records that the user stopped it.
        StopPlayback(bar);
        ShowPlaybackPlayButtons(bar);
        SetPauseButtonState(0, 0);
        SetPlaybackAudioOn(0);
        SetPlaybackStoppedByButton(1);
        break;
    case IDC_PB_FASTER:
    case IDC_PB_SLOWER: SpeedCommand(id); break;
    case IDC_PB_BACK_PAUSE:
    case IDC_PB_PAUSE: PauseCommand(bar); break;
    case IDC_PB_SOUND:
    case IDC_PB_NO_SOUND: AudioCommand(bar, id); break;
    // The clip buttons do what the clip key does: the engine cuts the clip
    // the bar shows, and either one ends a clip the other started.
    case IDC_PB_START_CLIP:
    case IDC_PB_END_CLIP: TogglePlaybackClip(bar); break;
    case IDC_PB_SHOW_PANEL:
        // A second press while the panel is already shown does nothing.
        if (!GetPbSelectShownEx(Output())) ShowPanel(bar, true);
        break;
    case IDC_PB_HIDE_PANEL:
        if (GetPbSelectShownEx(Output())) ShowPanel(bar, false);
        break;
    case IDC_PB_HIDE_BAR: HideBar(bar); break;
    case IDC_PB_EXIT: {
        const HWND panel = GetPbSelectWindow();
        // The panel closes first, while the bar still exists; closing the bar then ends playback.
        if (IsWindowHandle(panel)) SendMessage(panel, MSG_CLOSE, 0, 0);
        SendMessage(bar, MSG_CLOSE, 0, 0);
        break;
    }
    default: break;
    }
}

// Gives the keys back to the windows playback was entered from, shown
// again in their order, the first on top.
void ReturnToOrigin() {
    int kind = 0;
    HWND first = 0;
    HWND second = 0;
    GetPlaybackOrigin(&kind, &first, &second);
    const HWND live = GetPreviewWindow();
    const HWND menu = GetMainMenuWindow();
    switch (kind) {
    // Live-view playback has no screen to go back to; CloseBar tells the live view to resume.
    case PLAYBACK_FROM_LIVE: return;
    case PLAYBACK_FROM_RECORD_SEARCH: ReturnKeysToScreens(live, {menu, first}); break;
    case PLAYBACK_FROM_LOG: ReturnKeysToScreens(live, {menu, GetMaintainMenuWindow(), second, first}); break;
    case PLAYBACK_FROM_DEVICE_FILE: {
        const int source = GetDevFilesSource();
        // Sources 2 and 3 came through the event search, the rest through the record search; only
        // 3 also has an event result list to bring back.
        const HWND search = source == 2 || source == 3 ? GetEventSearchWindow() : GetRecordSearchWindow();
        const HWND results = source == 3 ? GetEventResultWindow() : HWND_INVALID;
        ReturnKeysToScreens(live, {menu, search, results, second, first});
        break;
    }
    default: ReturnKeysToScreens(live, {menu, second, first}); break;
    }
}

void CloseBar(HWND bar) {
    EngineShowOutputText(Output(), "X1/8", 0);
    // Zoom is switched off while playback still runs and its tile is known, before StopPlayback.
    if (IsPlaybackZoomed()) {
        EngineZoomOff(GetPlaybackZoomTile(), Output());
        SetPlaybackZoomed(0);
    }
    StopPlayback(bar);
    // Kept in a local, because it is used again after playback mode has been left and the bar
    // destroyed.
    const bool live = GetPlaybackOriginKind() == PLAYBACK_FROM_LIVE;
    ReturnToOrigin();
    LeavePlaybackMode();
    // The other output may still have a bar of its own, so the channels are released only when the
    // last one goes.
    if (!AnyPlaybackBar()) HideIpChannelsForPlayback(0);
    DestroyMainWindowIndirect(bar);
    // Comes last, so the live view resumes with playback mode left and the bar gone.
    if (live) NotifyLiveViewResume();
}

bool IsMouseButton(int message) { return message == 1 || message == 5 || message == 10; }

}  // namespace

// These accessors return the arrays of the output that is current at the call, so a pointer kept
// across an output switch still refers to the earlier output.
Bitmap* GetBarFrameBitmaps() { return Tables().frame; }
Bitmap* GetBarTransportBitmaps() { return Tables().transport; }
Bitmap* GetBarAudioClipBitmaps() { return Tables().audioClip; }
Bitmap* GetBarDisabledBitmaps() { return Tables().disabled; }
Rect* GetBarAudioClipRects() { return Tables().audioClipRects; }
Rect* GetBarSideRects() { return Tables().sideRects; }
// Chosen by whether the output is VGA, while Tables goes by the main output.
Rect* GetBarTransportRects() { return g_transportRects[GetCurDispDev() == DISP_DEV_VGA ? 0 : 1]; }

LogFont* GetSystemLogFont(int index) {
    // An index out of range gives null, so callers have to check the result.
    if (index < 0 || index >= SYS_LOGFONT_COUNT) return nullptr;
    return g_SysLogFont[index];
}

LRESULT PlaybackBarProc(HWND bar, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_CREATE: InitBar(bar); return 0;
    case MSG_SHOW_PLAYBACK_PANEL: ShowPanelMessage(bar); return 0;
    case MSG_PLAYBACK_PROGRESS: ProgressMessage(bar, static_cast<int>(wParam)); return 0;
    case MSG_COMMAND:
        // A result of 0 drops the command, so the bar's buttons do nothing while a message box
        // needs an answer.
        if (KeepMsgBoxActive() == 0) return 0;
        Command(bar, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_KEYDOWN:
        // Playback opens with the bar as the active window: its keys are
        // playback's, as they are on the live view and the channel panel
        // (Esc leaves at once, without a click on the video first).
        if (KeepMsgBoxActive() == 1 && GetScreenMode() == SCREEN_MODE_PLAYBACK)
            HandlePlaybackKey(bar, MSG_KEYDOWN, wParam, lParam);
        return 0;
    case MSG_KEYUP: return 0;
    case MSG_KILLFOCUS: {
        // The trackbar is told as well when the bar loses the focus; the default handling still
        // follows.
        const HWND track = GetDlgItem(bar, IDC_PB_PROGRESS);
        if (IsWindowHandle(track)) SendMessage(track, MSG_KILLFOCUS, wParam, lParam);
        break;
    }
    case MSG_PAINT: PaintPlaybackBar(bar); return 0;
    case MSG_DESTROY: DestroyAllControls(bar); return 0;
    case MSG_CLOSE: CloseBar(bar); return 0;
    default: break;
    }
    // Mouse buttons are held to the message box too; other messages still reach the default
    // procedure.
    if (IsMouseButton(message) && KeepMsgBoxActive() != 1) return 0;
    return DefaultWindowProc(bar, message, wParam, lParam);
}

HWND CreatePlaybackBar(HWND owner) {
    // Entered before the window is made, because MSG_CREATE already starts or takes over playback
    // inside the creation call.
    EnterPlaybackMode();
    const int sw = GetCurScreenWidth();
    const int sh = GetCurScreenHeight();
    DialogTemplate bar{};
    bar.style = 0x08400000;
    bar.exStyle = 0x20000000 | EXSTYLE_PANELKEYS;  // its digits are channel keys
    bar.caption = "";
    if (OnVga()) {
        // On VGA the bar fills the width of the bottom sixth: a window height of 768 gives 128, so
        // on a screen of 768 it starts at 640.
        const int h = SystemInfo.win_height / 6;
        bar.x = 0;
        bar.y = sh - h;
        bar.w = sw;
        bar.h = h;
    } else {
        // On the other output the bar keeps 40 pixels from the left, right and bottom edges. For
        // 720 by 576 it is 640 wide and 115 + 20 = 135 high, and starts at 576 - 135 - 40 = 401.
        const int h = CVBS_SysInfo.win_height / 5 + 20;
        bar.x = 40;
        bar.y = sh - h - 40;
        bar.w = sw - 80;
        bar.h = h;
    }
    return CreateMainWindowIndirectParam(&bar, owner, PlaybackBarProc, 0);
}
