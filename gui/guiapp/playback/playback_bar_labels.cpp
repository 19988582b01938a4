// The playback bar's hint labels (see playback_bar_labels.h).
#include "playback_bar_labels.h"

#include <algorithm>
#include <iterator>

#include "gui_state.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window_paint.h"

namespace {

constexpr char kSection[] = "playback";

// Items with two captions: the one for the other state comes second.
constexpr const char* kLabelKeys[PLAYBACK_BAR_HINT_COUNT][2] = {
    {"prevfile", ""},          {"backwardframe", ""},    {"backwardplay", "backwardpause"},
    {"forwardplay", "forwardpause"}, {"stopplay", ""},   {"forwardframe", ""},
    {"speedup", ""},           {"speeddown", ""},        {"nextfile", ""},
    {"exithint", ""},          {"showselwin", "hideselwin"}, {"hidepanel", ""},
    {"openvoice", "closevoice"}, {"startclip", "endclip"},
};

// Anchors are held per layout, but the hint flags are shared by both outputs. The initialisers
// make a fresh object all zero, which ResetBarLabels relies on.
struct BarLabels {
    Rect anchors[2][PLAYBACK_BAR_HINT_COUNT] = {};  // VGA layout, second output's
    int hintFlags[PLAYBACK_BAR_HINT_COUNT] = {};
};
BarLabels g_barLabels;

// Never returns null: a missing key, record or caption becomes "", so the result can be measured
// directly.
const char* CaptionOf(const char* key) {
    if (!key || !*key) return "";
    const CtrlInfo* record = FindMainRecord(kSection, key);
    return record && record->caption ? record->caption : "";
}

// The items whose caption changes with the bar's state are measured by the
// wider of their two captions.
int LabelTextWidth(int item) {
    const int first = MeasureTextWidth(CaptionOf(kLabelKeys[item][0]), 0);
    if (!*kLabelKeys[item][1]) return first;
    return std::max(first, MeasureTextWidth(CaptionOf(kLabelKeys[item][1]), 0));
}

}  // namespace

const char* BarLabelKey(int item) {
    if (item < 0 || item >= PLAYBACK_BAR_HINT_COUNT) return "";
    int forward = 0;
    int backward = 0;
    // After ShowBackwardPauseButton the pair is (0, 1), so item 2 gives "backwardpause" while item
    // 3 stays "forwardplay".
    GetPauseButtonState(&forward, &backward);
    bool second = false;
    switch (item) {
    case 2: second = backward != 0; break;
    case 3: second = forward != 0; break;
    case BAR_LABEL_PANEL: second = IsPlaybackPanelShown() != 0; break;
    case BAR_LABEL_AUDIO: second = IsPlaybackAudioOn() != 0; break;
    case BAR_LABEL_CLIP: second = IsPlaybackClipping() != 0; break;
    default: break;
    }
    return kLabelKeys[item][second ? 1 : 0];
}

// The pointer leads into the shared table and is chosen by the current output, so fetch it again
// after the output changes.
Rect* GetBarLabelRects() { return g_barLabels.anchors[GetCurDispDev() == DISP_DEV_VGA ? 0 : 1]; }
int* GetBarHintFlags() { return g_barLabels.hintFlags; }

// The label sits above its anchor and overlaps it by 2: with anchor top 500 and text height 20 it
// spans 484 to 502. Ordinary items start at the anchor's left, and their right edge is rounded up
// to an even number, so left 100 and width 51 give 152, as width 52 does.
int GetBarLabelRect(int item, Rect* rect) {
    if (item < 0 || item >= PLAYBACK_BAR_HINT_COUNT || !rect) return -1;
    const int w = LabelTextWidth(item);
    // The height comes from the first caption alone, while the width allows for both.
    const int h = MeasureTextHeight(CaptionOf(kLabelKeys[item][0]), 0);
    const Rect* anchors = GetBarLabelRects();
    const Rect& a = anchors[item];
    // Aligned to the anchor's right edge, so a wider caption grows to the left, with 8 extra on
    // that side.
    if (item == BAR_LABEL_PANEL) {
        *rect = {a.right - w - 8, a.top - h + 4, a.right, a.top + 2};
    } else if (item == BAR_LABEL_HIDE_BAR) {
        // The vertical position comes from the exit button's anchor and only the right edge from
        // the item's own, which puts this label level with the exit label.
        const int top = anchors[BAR_LABEL_EXIT].top;
        *rect = {a.right - w, top - h + 4, a.right, top + 2};
    } else {
        *rect = {a.left, a.top - h + 4, (a.left + w + 1) & ~1, a.top + 2};
    }
    return 0;
}

void InvalidateBarLabel(HWND bar, int item) {
    Rect rect{};
    if (GetBarLabelRect(item, &rect) == 0) InvalidateRect(bar, &rect, FALSE);
}

void ClearPlaybackBarHints(HWND bar) {
    // Must be worked out before the fill below, which wipes the flags it tests.
    const bool any = std::any_of(std::begin(g_barLabels.hintFlags), std::end(g_barLabels.hintFlags),
                                 [](int flag) { return flag != 0; });
    std::fill(std::begin(g_barLabels.hintFlags), std::end(g_barLabels.hintFlags), 0);
    // The flags are cleared even without a usable bar; only the repaint is skipped.
    if (any && bar != 0 && bar != HWND_INVALID) InvalidateRect(bar, nullptr, TRUE);
}

// This drops the anchors of both layouts too, so they must be filled in again before label
// rectangles mean anything.
void ResetBarLabels() { g_barLabels = BarLabels{}; }
