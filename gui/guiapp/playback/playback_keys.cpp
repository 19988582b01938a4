// The keys of playback (see playback_keys.h).
#include "playback_keys.h"

#include <algorithm>

#include "caption_format.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "model_checks.h"
#include "playback_bar_buttons.h"
#include "playback_operations.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Turns key codes into playback actions. HandlePlaybackKey first settles a half-entered channel
// number, then dispatches to one handler per kind of key; the handlers check zoom, state and
// origin, call the engine for the current output, and update the shared state and the bar's
// buttons to match. Channel keys lead through ChannelOfDigit and ChannelKey to
// SwitchPlaybackChannel, which either restarts a one-channel playback with another channel or
// shows a tile of a split one. State changes generally follow the engine's answer, so that a
// refusal leaves buttons and state in step.
constexpr char kSection[] = "playback";

enum Key {
    PBKEY_ESC = 1,
    PBKEY_TAB = 15,
    PBKEY_ENTER = 28,
    PBKEY_UP = 103,
    PBKEY_LEFT = 105,
    PBKEY_RIGHT = 106,
    PBKEY_DOWN = 108,
    PBKEY_HIDE_BAR = 127,
    PBKEY_PANEL_OPEN = 128,
    PBKEY_CHANNEL_FIRST = 131,
    // Lies inside the channel key range: it is channel 10 where one key makes a number, and the
    // digit 0 in a two-key entry.
    PBKEY_DIGIT_ZERO = 140,
    PBKEY_CHANNEL_LAST = 146,
    PBKEY_CLIP = 147,
    PBKEY_AUDIO = 150,
    PBKEY_DIRECTION = 155,
    PBKEY_TILES = 156,
    PBKEY_FRAME_FORWARD = 178,
    PBKEY_FRAME_BACKWARD = 179,
};

int Output() { return GetCurDispDev(); }

bool IsChannelKey(int key) { return key >= PBKEY_CHANNEL_FIRST && key <= PBKEY_CHANNEL_LAST; }

// The PC keys playback takes (Esc, Tab, Enter, the arrows) and the
// recorder's.
bool IsPlaybackKey(int key) {
    switch (key) {
    case PBKEY_ESC: case PBKEY_TAB: case PBKEY_ENTER: case PBKEY_UP: case PBKEY_LEFT: case PBKEY_RIGHT:
    case PBKEY_DOWN: return true;
    // Every code from 127 up counts, even one without a handler, and so ends a two-key entry.
    default: return key >= PBKEY_HIDE_BAR;
    }
}

// Two keys make a channel number on a front panel without doubled digit keys
// of a device with more than 8 channels.
bool TwoKeyEntry() {
    return GetPanelDoubledDigit() == 0 && EngineGetIpChannelCount() + 16 > 8;
}

void ShowIfHandle(HWND hwnd, bool shown) {
    if (IsWindowHandle(hwnd)) ShowWindow(hwnd, shown ? SW_SHOW : SW_HIDE);
}

// Works in two stages: while zoomed it only leaves the zoom, and a further press closes the panel
// and then the bar.
void EscapeKey(HWND bar) {
    const HWND panel = GetPbSelectWindow();
    if (!IsPlaybackZoomed()) {
        if (IsWindowHandle(panel)) SendMessage(panel, MSG_CLOSE, 0, 0);
        if (IsWindowHandle(bar)) SendMessage(bar, MSG_CLOSE, 0, 0);
        return;
    }
    EnginePlaybackZoomOff(GetPlaybackZoomTile(), Output());
    const int w = GetCurScreenWidth();
    const int h = GetCurScreenHeight();
    // The lower right quarter of the screen with a small margin: at 1920 x 1080 it starts at 1432,
    // 808. The live view repaints that part after the zoom.
    const Rect inset = {w * 3 / 4 - 8, h * 3 / 4 - 2, w, h};
    const HWND preview = GetPreviewWindow();
    if (IsWindowHandle(preview)) PrevInvalidateRect(preview, &inset, TRUE);
    SetPlaybackZoomed(0);
    // The shown flags still hold what was visible before the zoom, so a bar or panel the user had
    // hidden stays hidden.
    if (GetPlaybackBarShownEx(Output()) == 1) ShowIfHandle(bar, true);
    if (GetPbSelectShownEx(Output()) == 1) {
        ShowIfHandle(panel, true);
        ShowPlaybackPanelButton(bar, 1);
    }
}

// Starts from stop, resumes from pause, and otherwise pauses unless the bar stands at 100 percent.
void EnterKey(HWND bar) {
    const int state = GetPlaybackState();
    if (state == PLAYBACK_STOPPED) {
        StartPlaybackFromStop(bar, state);
    } else if (state == PLAYBACK_PAUSED) {
        // The same engine call pauses and resumes, so the state must be known before it is made.
        EnginePlaybackPause(Output());
        SetPlaybackState(PLAYBACK_PLAYING);
        IsPlaybackReverseEx(Output()) ? ShowBackwardPauseButton(bar) : ShowForwardPauseButton(bar);
    } else if (GetBarProgress(bar) != 100) {
        EnginePlaybackPause(Output());
        // At speed code 8 the state and the buttons stay as they were after the call.
        if (EnginePlaybackGetSpeed(Output()) != 8) {
            SetPlaybackState(PLAYBACK_PAUSED);
            ShowPlaybackPlayButtons(bar);
        }
    }
}

void SpeedStepKey(int key) {
    if (GetPlaybackState() == PLAYBACK_STOPPED) return;
    const int before = EnginePlaybackGetSpeed(Output());
    const int result = key == PBKEY_UP ? EnginePlaybackFaster(Output()) : EnginePlaybackSlower(Output());
    const int after = EnginePlaybackGetSpeed(Output());
    // Says nothing when the speed did not move, for example at the fastest or slowest step, or
    // when the engine reports an error.
    if (after != before && result == 0) ShowPlaybackSpeed(after);
}

void ArrowKey(HWND bar, int key) {
    // With this panel setting the arrows step to the next or previous item, even when stopped,
    // because the state check comes after it. Otherwise they step within the running playback.
    if (GetPanelShuttle() == 1) {
        PlaybackNextPrevious(bar, key == PBKEY_RIGHT ? 0 : 1);  // -11 and -12 need no word
        return;
    }
    if (GetPlaybackState() == PLAYBACK_STOPPED) return;
    key == PBKEY_RIGHT ? EnginePlaybackStepForward(Output()) : EnginePlaybackStepBackward(Output());
}

// A toggle on the bar's real visibility. Hiding takes the panel along; showing brings the panel
// back only where the bar's hide-panel item is shown. The stored flags and the panel button follow
// what was done, as EscapeKey relies on them later.
void HideBarKey(HWND bar) {
    if (IsPlaybackZoomed()) return;
    const HWND panel = GetPbSelectWindow();
    int panelShown = 0;
    if (IsWindowHandle(bar) && IsWindowVisible(bar)) {
        ShowIfHandle(bar, false);
        ShowIfHandle(panel, false);
        SetPlaybackBarShownEx(Output(), 0);
    } else {
        ShowIfHandle(bar, true);
        SetPlaybackBarShownEx(Output(), 1);
        panelShown = IsBarItemShown(bar, IDC_PB_HIDE_PANEL);
        if (panelShown) ShowIfHandle(panel, true);
    }
    SetPbSelectShownEx(Output(), panelShown);
    ShowPlaybackPanelButton(bar, panelShown);
}

// The panel's open key, and Tab as it moves to the next field of a screen:
// the keys go into the channel and date panel of a playback from the live
// view, the bar and the panel shown first where hidden.
void PanelOpenKey(HWND bar) {
    if (GetPlaybackOriginKind() != PLAYBACK_FROM_LIVE) {
        ShowHint(bar, kSection, "panel_none");
        return;
    }
    if (IsPlaybackZoomed()) {
        ShowHint(bar, kSection, "leavezoom");
        return;
    }
    // HideBarKey toggles, so it may be called only while the bar is hidden; a visible bar would
    // vanish.
    if (IsWindowHandle(bar) && !IsWindowVisible(bar)) HideBarKey(bar);
    // Read after the bar is back, since HideBarKey may just have shown the panel too.
    if (!GetPbSelectShownEx(Output())) SendMessage(bar, MSG_COMMAND, IDC_PB_SHOW_PANEL, 0);
    EnterPlaybackPanel();
}

void AudioKey(HWND bar) {
    if (IsPlaybackZoomed() || GetPlaybackState() == PLAYBACK_STOPPED) return;
    // Audio cannot be switched in reverse, so the stored setting stays as it was for the return to
    // forward play.
    if (IsPlaybackReverseEx(Output())) {
        ShowHint(bar, kSection, "playback_err_voice");
        return;
    }
    const int on = IsPlaybackAudioOn() ? 0 : 1;
    EnginePlaybackSetAudio(on, Output());
    SetPlaybackAudioOn(on);
    ShowPlaybackAudioButton(bar, on);
}

void DirectionKey(HWND bar) {
    if (GetPlaybackState() != PLAYBACK_PLAYING) return;
    if (IsPlaybackReverseEx(Output())) {
        // A refused change returns before any button is touched, so the bar goes on showing the
        // real direction.
        if (SetPlaybackDirection(bar, 0) != 0) return;
        ShowForwardPauseButton(bar);
        ShowPlaybackAudioButton(bar, IsPlaybackAudioOn());
    } else {
        if (SetPlaybackDirection(bar, 1) != 0) return;
        ShowBackwardPauseButton(bar);
        // Only the button shows audio as off. The stored setting is kept, and the forward branch
        // reads it to restore the button.
        ShowPlaybackAudioButton(bar, 0);
    }
}

void TilesKey() {
    if (IsPlaybackZoomed() || GetSelectedPlaybackChannelCount() == 1) return;
    // One past the last tile is passed on purpose: ShowPlaybackTile turns it into the split view.
    // With 4 tiles the key goes split, 1, 2, 3, 4, split.
    const int tile = GetPlaybackTileCount() == 1 ? GetPlaybackSingleTile() + 1 : 1;
    ShowPlaybackTile(tile, 1);
}

void SpeedKey(int key) {
    // Stricter than SpeedStepKey, which also acts while paused or at the end.
    if (GetPlaybackState() != PLAYBACK_PLAYING) return;
    const int code = SpeedKeyToCode(key);
    EnginePlaybackSetSpeed(code, Output());
    ShowPlaybackSpeed(code);
}

void FrameKey(int key) {
    if (GetPlaybackState() == PLAYBACK_STOPPED) return;
    key == PBKEY_FRAME_FORWARD ? EnginePlaybackStepForward(Output()) : EnginePlaybackStepBackward(Output());
}

// The channel a digit key completes; 0 while the first of two digits waits
// or when the entry is dropped.
int ChannelOfDigit(int key) {
    // Key 131 gives 1 and key 146 gives 16, which is already the channel where one key is enough.
    const int d = key - 130;
    if (!TwoKeyEntry()) return d;
    int pending = 0;
    if (!GetPendingChannelDigit(&pending)) {
        // A leading 0 is stored as well; that an entry waits is told by the getter's result, not
        // by the digit's value.
        SetPendingChannelDigit(key == PBKEY_DIGIT_ZERO ? 0 : d);
        return 0;
    }
    ClearPendingChannelDigit();
    // Keys 131 and 132 give 1 * 10 + 2 = 12. After a leading 0 the second digit stands alone, so 0
    // and 5 give 5.
    if (pending != 0) return pending * 10 + (key == PBKEY_DIGIT_ZERO ? 0 : d);
    return key == PBKEY_DIGIT_ZERO ? 0 : d;
}

// A channel key that cannot act says why, with the channel where there is
// one.
void SayWhy(HWND bar, const char* key, int channel = 0) {
    if (channel == 0) {
        ShowHint(bar, kSection, key);
        return;
    }
    char text[128] = {};
    FormatLayoutCaption(text, sizeof text, kSection, key, channel);
    ShowHintText(bar, text);
}

// As the live view's channel keys: one channel of a one-channel playback
// replaced by another, in a split playback the channel's tile shown alone.
void ChannelKey(HWND bar, int key) {
    const int kind = GetPlaybackOriginKind();
    // One file of a device or the log holds no other channel to go to, and a zoomed tile must be
    // left first. The waiting digit is dropped, or it would join a later, unrelated key.
    if (kind == PLAYBACK_FROM_DEVICE_FILE || kind == PLAYBACK_FROM_LOG || IsPlaybackZoomed()) {
        ClearPendingChannelDigit();
        SayWhy(bar, IsPlaybackZoomed() ? "leavezoom" : "chan_onefile");
        return;
    }
    const int channel = ChannelOfDigit(key);
    if (channel < 1) return;  // the first of two digits, or "0 0"
    if (channel > GetDeviceAbility()->analogChanCount) {
        SayWhy(bar, "chan_none", channel);
        return;
    }
    const bool split = GetSelectedPlaybackChannelCount() > 1;
    // Only a playback from a search result limits the channels to those searched.
    const bool searched = kind != PLAYBACK_FROM_SEARCH_RESULT || IsRecordSearchChannel(channel);
    if ((split && FindPlaybackTile(channel) == 0) || !searched) {
        SayWhy(bar, "chan_notplayed", channel);
        return;
    }
    if (!split && channel == GetSelectedPlaybackChannels()[0]) return;
    // The right is asked for only where a new channel would start; in a split playback the tile is
    // already playing.
    if (!split && CheckUserRight(bar, USER_RIGHT_LOCAL_PLAYBACK, channel) != 0) return;
    const int result = SwitchPlaybackChannel(bar, channel);
    if (result != 0) ShowPlaybackError(bar, result);
}

// Needed beside SpeedKeyToCode, which answers 4 for an unknown key and so cannot tell one from a
// normal-speed key. Keys 162 and 163 rely on that default.
bool IsSpeedKey(int key) {
    switch (key) {
    case 162: case 163: case 164: case 166: case 168: case 169: case 171: case 173: case 175: case 177:
        return true;
    default: return false;
    }
}

// One channel of a one-channel playback replaced by another.
int ReplaceChannel(HWND bar, int channel) {
    // Returns 0 also when nothing had to change or when the error has been shown here, so that the
    // caller does not show it twice.
    const int kind = GetPlaybackOriginKind();
    if ((kind == PLAYBACK_FROM_SEARCH_RESULT || kind == PLAYBACK_FROM_DEVICE_FILE || kind == PLAYBACK_FROM_LOG) &&
        !IsRecordSearchChannel(channel))
        return 0;
    int* selected = GetSelectedPlaybackChannels();
    const int old = selected[0];
    if (channel == old) return 0;
    // The mask holds one bit for each of 64 channels, channel 3 in bit 2. The range test comes
    // first because a shift by 64 or more is undefined.
    if (kind == PLAYBACK_FROM_EVENT && (channel > 64 || !(GetPlaybackChannelMask() >> (channel - 1) & 1)))
        return PLAYBACK_ERR_NOT_TRIGGER;
    // RestartTimePlayback plays whatever the shared selection holds, so the new channel goes in
    // first and each later failure must put the old one back.
    selected[0] = channel;
    if (kind == PLAYBACK_FROM_LIVE || kind == PLAYBACK_FROM_RECORD_SEARCH || kind == PLAYBACK_FROM_EVENT) {
        PlaybackRequest request{};
        if (channel <= PLAYBACK_CHANNEL_MAX) request.channels[channel - 1] = 1;
        request.recordType = PLAYBACK_FILTER_ALL;
        request.fileStatus = PLAYBACK_FILTER_ALL;
        RunPlaybackRequest(&request, Output(), nullptr);
    }
    int start = 0;
    int stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    int time = EnginePlaybackGetCurrentTime(Output());
    // Without a current time from the engine the new channel starts at the beginning of the range.
    if (time == 0) time = start;
    SetChannelSwitchTime(time);
    // Asked before the restart, so a channel without a record at this moment leaves the running
    // playback untouched. The stored skip channel lets the error hint name it.
    if (EnginePlaybackCheckRecord(channel, start, stop, time, Output()) != 0) {
        SetPlaybackSkipChannel(channel);
        selected[0] = old;
        return PLAYBACK_ERR_SKIP;
    }
    const int result = RestartTimePlayback();
    if (result != 0) {
        ShowPlaybackPlayButtons(bar);
        selected[0] = old;
        ShowPlaybackError(bar, result);
        return 0;
    }
    ShowForwardPauseButton(bar);
    if (GetPbSelectShownEx(Output())) {
        ShowIfHandle(GetPbSelectWindow(), false);
        ShowPlaybackPanelButton(bar, 0);
        SetPbSelectShownEx(Output(), 0);
    }
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackAudioOn(1);
    // The restart begins at the start of the range; this returns to the moment at which the
    // channels were switched.
    EnginePlaybackSeekTime(GetChannelSwitchTime(), Output());
    TickPanelChannel(channel);
    return 0;
}

}  // namespace

// The codes run in two directions: keys 164 to 169 count down from 3 to 0, and keys 171 to 177
// count up from 5 to 8.
int SpeedKeyToCode(int key) {
    switch (key) {
    case 164: return 3;
    case 166: return 2;
    case 168: return 1;
    case 169: return 0;
    case 171: return 5;
    case 173: return 6;
    case 175: return 7;
    case 177: return 8;
    default: return 4;
    }
}

int FindPlaybackTile(int channel) {
    // A stored count outside the list's size must not lead the loop past the array.
    const int count = std::clamp(GetSelectedPlaybackChannelCount(), 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
    const int* selected = GetSelectedPlaybackChannels();
    for (int i = 0; i < count; ++i)
        if (selected[i] == channel) return i + 1;
    return 0;
}

namespace {

// The split view of all n tiles; false when the engine refuses it.
bool ShowAllTiles(int n) {
    // Count and tile are stored only after the engine has agreed; a single tile of 0 stands for
    // the split view.
    if (EnginePlaybackShowAllWindows(Output()) == -1) return false;
    SetPlaybackTileCount(n);
    SetPlaybackSingleTile(0);
    return true;
}

bool ShowSingleTile(int* tile) {
    if (EnginePlaybackShowSingleWindow(tile, 1, Output()) == -1) return false;
    SetPlaybackTileCount(1);
    // Read back from the caller's variable, so a number the engine writes there is the one that is
    // stored.
    SetPlaybackSingleTile(*tile);
    return true;
}

// Cycling from a refused tile: the next tiles in turn, then the split view.
// A refused split view at the last tile gives up (-1), the view unchanged,
// where trying again would loop for ever.
int CycleFromRefusedTile(int tile, int n) {
    while (true) {
        // With tile 2 of 4 refused, tiles 3 and 4 are tried, then the split view.
        if (tile >= n) return ShowAllTiles(n) ? 0 : -1;
        ++tile;
        // A fresh copy, since the engine gets its address and a value written there must not
        // disturb the count.
        int asked = tile;
        if (ShowSingleTile(&asked)) return 0;
    }
}

}  // namespace

int ShowPlaybackTile(int tile, int cycle) {
    if (tile == 0) return -1;
    // At the end of playback the view stays as it is, and this counts as success.
    if (GetPlaybackState() == PLAYBACK_AT_END) return 0;
    const int n = GetSelectedPlaybackChannelCount();
    if (n == 1) return -1;
    if (GetPlaybackTileCount() == 1) {
        // Only from a single tile does a number past the last one mean the split view.
        if (tile > n) return ShowAllTiles(n) ? 0 : -1;
        int asked = tile;
        if (ShowSingleTile(&asked)) return 0;
        return cycle ? CycleFromRefusedTile(tile, n) : -1;
    }
    int asked = tile;
    return ShowSingleTile(&asked) ? 0 : -1;
}

int SwitchPlaybackChannel(HWND bar, int channel) {
    if (GetSelectedPlaybackChannelCount() == 1) {
        if (GetPlaybackState() == PLAYBACK_AT_END) return 0;
        const int result = ReplaceChannel(bar, channel);
        if (result != 0) return result;
    } else {
        const int tile = FindPlaybackTile(channel);
        // An absent channel, or a tile already alone, is no error and changes nothing.
        if (tile == 0 || (GetPlaybackTileCount() == 1 && GetPlaybackSingleTile() == tile)) return 0;
        ShowPlaybackTile(tile, 0);
    }
    // After a switch the direction is marked as forward, and the repaint brings the bar into line.
    SetPlaybackReverseEx(Output(), 0);
    if (IsWindowHandle(bar)) InvalidateRect(bar, nullptr, TRUE);
    return 0;
}

void TogglePlaybackClip(HWND bar) {
    if (IsPlaybackZoomed() || GetPlaybackState() == PLAYBACK_STOPPED) return;
    if (EnginePlaybackIsClipFull(Output()) != 0) {
        char text[128] = {};
        FormatLayoutCaption(text, sizeof text, kSection, "maxclip", 30);
        ShowHintText(bar, text);
        return;
    }
    if (Output() != DISP_DEV_VGA || GetPlaybackOriginKind() == PLAYBACK_FROM_DEVICE_FILE) return;
    // The flag and the two buttons change together, so one of start and end is offered at a time.
    // A start refused with -1 leaves them as they were.
    if (IsPlaybackClipping()) {
        EnginePlaybackStopClip(Output());
        SetPlaybackClipping(0);
        ShowBarItem(bar, IDC_PB_END_CLIP, false);
        ShowBarItem(bar, IDC_PB_START_CLIP, true);
    } else if (StartPlaybackClip(bar) != -1) {
        SetPlaybackClipping(1);
        ShowBarItem(bar, IDC_PB_START_CLIP, false);
        ShowBarItem(bar, IDC_PB_END_CLIP, true);
    }
}

int HandlePlaybackKey(HWND bar, int /*message*/, WPARAM wParam, LPARAM /*status*/) {
    const int key = static_cast<int>(wParam);
    // A key of the table other than a digit ends a two-key entry; a key
    // playback ignores (a lock or modifier key of a PC keyboard among them)
    // leaves it, as it leaves the live view's.
    if (TwoKeyEntry() && IsPlaybackKey(key) && !IsChannelKey(key)) ClearPendingChannelDigit();
    switch (key) {
    case PBKEY_ESC: EscapeKey(bar); break;
    case PBKEY_ENTER: EnterKey(bar); break;
    case PBKEY_UP:
    case PBKEY_DOWN: SpeedStepKey(key); break;
    case PBKEY_LEFT:
    case PBKEY_RIGHT: ArrowKey(bar, key); break;
    case PBKEY_HIDE_BAR: HideBarKey(bar); break;
    case PBKEY_TAB:
    case PBKEY_PANEL_OPEN: PanelOpenKey(bar); break;
    case PBKEY_CLIP: TogglePlaybackClip(bar); break;
    case PBKEY_AUDIO: AudioKey(bar); break;
    case PBKEY_DIRECTION: DirectionKey(bar); break;
    case PBKEY_TILES: TilesKey(); break;
    case PBKEY_FRAME_FORWARD:
    case PBKEY_FRAME_BACKWARD: FrameKey(key); break;
    default:
        // Key ranges are tested here, after the single codes; a key that matches nothing is
        // ignored and still answers 0.
        if (IsChannelKey(key)) {
            ChannelKey(bar, key);
        } else if (IsSpeedKey(key)) {
            SpeedKey(key);
        }
        break;
    }
    return 0;
}
