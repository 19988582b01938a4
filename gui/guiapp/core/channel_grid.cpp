// The channel check-box grids: boxes, their labels and their ticks (see
// channel_grid.h). Positions come from the layout of the section below and
// the layout constants; the channels from the analog channel count and the
// engine's IP channel set, read afresh by every call.
#include "channel_grid.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Both grids look up their caption and position records in this one layout section, so a screen
// using the grid gets the same geometry whatever its own section is.
constexpr char kSection[] = "searchrecord";
// Also the width of the engine's IP mask word: the loops shift that 32-bit word by up to
// kIpChannelMax - 1, so a larger value would make the shift undefined.
constexpr int kIpChannelMax = 32;
constexpr int kMaskBits = 64;

// Layout constants 1, 2, 4 and 6, and the pitch of the boxes.
struct GridMetrics {
    int cell;       // box width
    int rowPitch;   // from one grid row to the next
    int boxOffset;  // first box from "state_static" x
    int allRoom;    // room of the "all" label, number line offset
    int pitch;      // from one box to the next
};

// Values come in the field order of GridMetrics, so reordering the struct silently swaps them.
// Read again on each call because the pitch depends on a measured text width.
GridMetrics Metrics() {
    return {GetGlobalDefine(1), GetGlobalDefine(2), GetGlobalDefine(4), GetGlobalDefine(6), ChanGridPitch()};
}

// Null for any result other than 1; callers test for it before reading a position.
const CtrlInfo* Record(const char* key) {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(kSection, key, &info) == 1 ? info : nullptr;
}

// The range test comes first because shifting a 32-bit word by 32 or more is undefined. Bit 35,
// for example, is read as bit 3 of the high word; bit 64 and above count as not set.
bool MaskHas(uint32_t lo, uint32_t hi, int bit) {
    if (bit < 0 || bit >= kMaskBits) return false;
    return bit < 32 ? (lo >> bit) & 1u : (hi >> (bit - 32)) & 1u;
}

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

// Starts from 0, so the set is empty if the engine writes nothing.
uint32_t ExistingIpChannels() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

// Channels in drawing order: analog channels of the mask, or existing IP
// channels (by their IP number) of the mask.
struct ChannelList {
    int number[kMaskBits];
    int count = 0;
    std::span<const int> Items() const { return {number, static_cast<size_t>(count)}; }
};

ChannelList AnalogChannelsIn(uint32_t lo, uint32_t hi) {
    ChannelList list;
    // The cap keeps the writes within number[kMaskBits], even with a larger analog count.
    const int last = std::min(AnalogCount(), kMaskBits);
    for (int c = 1; c <= last; ++c)
        if (MaskHas(lo, hi, c - 1)) list.number[list.count++] = c;
    return list;
}

// The two masks are indexed differently: the engine's by IP number, the caller's by overall
// channel. With 16 analog channels, IP channel 3 is bit 2 of the engine's mask and bit 18 of the
// caller's. With 40, IP channel 25 would need bit 64 and is left out.
ChannelList IpChannelsIn(uint32_t lo, uint32_t hi) {
    ChannelList list;
    const uint32_t existing = ExistingIpChannels();
    const int analog = AnalogCount();
    for (int n = 1; n <= kIpChannelMax; ++n)
        if (((existing >> (n - 1)) & 1u) && MaskHas(lo, hi, analog + n - 1))
            list.number[list.count++] = n;
    return list;
}

void CreateBox(HWND dialog, int id, int x, int y, int w, int h) {
    CreateWindowEx("button", "", CHAN_BOX_STYLE, 0, id, x, y, w, h, dialog, 0);
}

// A missing box is skipped, so callers need not know which boxes were created.
void HideBox(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    if (box) ShowWindow(box, SW_HIDE);
}

// Channels without a box, such as an analog channel past the sixteenth, pass through here
// harmlessly.
void Tick(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    if (box) SendMessage(box, BM_SETCHECK, 1, 0);
}

// IP boxes of one or two rows starting at (x0, y0): 16 a row.
void CreateIpBoxes(HWND dialog, const ChannelList& ip, int x0, int y0, const GridMetrics& m, int h) {
    const int analog = AnalogCount();
    for (int k = 0; k < ip.count; ++k) {
        // For k = 20 this gives column 4 of row 1. The position follows the place in the list, not
        // the IP number, so gaps in the set close up.
        const int col = k % CHAN_GRID_ROW_BOXES, row = k / CHAN_GRID_ROW_BOXES;
        // The id uses the overall channel number: with 16 analog channels, IP channel 1 is channel
        // 17 and its box is 61466.
        CreateBox(dialog, ChanBoxId(analog + ip.number[k]), x0 + m.pitch * col, y0 + m.rowPitch * row, m.cell, h);
    }
}

// ---- Labels ----

class LabelWriter {
public:
    // Resetting the count here lets a label function return early and still hand back a valid,
    // empty list.
    LabelWriter(HDC hdc, ChanGridLabels* out) : hdc_(hdc), out_(out) { out_->count = 0; }

    void Caption(const CtrlInfo* record, int x, int y) {
        if (!record || !record->caption) return;
        ChanGridLabel* label = Next();
        // Only the pointer is kept, so the list must not outlive the layout record's caption.
        if (label) *label = {x, y, record->caption, {}};
    }
    // A caption at its own position, moved left by the half shift.
    void CaptionInPlace(const CtrlInfo* record, int halfShift) {
        if (record) Caption(record, record->x - halfShift, record->y);
    }
    // A number whose x is its centre when centred, else its left edge.
    void Number(int value, int x, int y, bool centred) {
        ChanGridLabel* label = Next();
        if (!label) return;
        *label = {x, y, nullptr, {}};
        std::snprintf(label->number, sizeof label->number, "%d", value);
        // Measured in the DC's font, so that font must already be selected. A 14 pixel wide number
        // centred on x = 110 starts at 103.
        if (centred) label->x -= Width(label->number) / 2;
    }

private:
    ChanGridLabel* Next() {
        // A full list drops further labels. The full grid needs at most 16 analog numbers, 32 IP
        // numbers and 6 captions, 54 of the 56 places; a new caption uses up that margin.
        return out_->count < CHAN_GRID_MAX_LABELS ? &out_->items[out_->count++] : nullptr;
    }
    int Width(const char* text) const {
        SIZE size{};
        GetTextExtentEx(hdc_, text, -1, &size, GetCurDispDev());
        return size.cx;
    }

    HDC hdc_;
    ChanGridLabels* out_;
};

void DrawLabels(HDC hdc, const ChanGridLabels& labels) {
    for (int i = 0; i < labels.count; ++i) {
        const ChanGridLabel& label = labels.items[i];
        TextOutLen(hdc, label.x, label.y, label.Text(), -1);
    }
}

}  // namespace

int ChanGridPitch() {
    // Two-digit numbers need room between them, or 10 to 16 read as one.
    constexpr int kNumberGap = 8;
    // If constant 1 is 30 and "88" with its gap measures 34, the boxes stand 34 apart but stay 30
    // wide.
    return std::max(GetGlobalDefine(1), MeasureTextWidth("88", kNumberGap));
}

int ChanGridNumberCentre(int boxX) { return boxX + GetGlobalDefine(1) / 3; }

// The "all" label and its box move left as far as the label needs to keep a
// label's gap from the first number ("Tous" ran into the "1" beside it).
void GetChanGridOrigin(int* outX, int* outHalfShift) {
    int x = 0, half = 0;
    if (const CtrlInfo* all = Record("all_static")) {
        // With a room of 40 and a label needing 52 with its gap, the shift is 12 and the half
        // shift 6. A label that fits gives 0, so nothing ever moves right.
        const int shift = std::max(0, MeasureTextWidth(all->caption, LABEL_FIELD_GAP) - GetGlobalDefine(6));
        x = all->x - shift;
        half = shift / 2;
    }
    if (outX) *outX = x;
    if (outHalfShift) *outHalfShift = half;
}

// ---- The full grid ----

void CreateChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi) {
    const CtrlInfo* s = Record("state_static");
    if (!s) return;
    const GridMetrics m = Metrics();
    int originX = 0;
    GetChanGridOrigin(&originX, nullptr);

    CreateBox(dialog, IDC_CHAN_ALL_ANALOG, originX, s->y, m.cell, s->h);
    const ChannelList analog = AnalogChannelsIn(maskLo, maskHi);
    // The next grid row belongs to the IP channels, so the analog row cannot wrap.
    const int shown = std::min(analog.count, CHAN_GRID_ROW_BOXES);
    for (int i = 0; i < shown; ++i)
        CreateBox(dialog, ChanBoxId(analog.number[i]), m.boxOffset + s->x + m.pitch * i, s->y, m.cell, s->h);
    // The "all" box is hidden rather than never created, so its id still resolves and
    // SetChanCheckBoxes may tick it unseen.
    if (analog.count == 0) HideBox(dialog, IDC_CHAN_ALL_ANALOG);

    CreateBox(dialog, IDC_CHAN_ALL_IP, originX, s->y + m.rowPitch, m.cell, s->h);
    const ChannelList ip = IpChannelsIn(maskLo, maskHi);
    CreateIpBoxes(dialog, ip, m.boxOffset + s->x, s->y + m.rowPitch, m, s->h);
    if (ip.count == 0) HideBox(dialog, IDC_CHAN_ALL_IP);
}

void GetChanGridLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi, ChanGridLabels* out) {
    if (!out) return;
    // Must precede the record check below: the painter passes an uninitialised list and reads its
    // count afterwards.
    LabelWriter labels(hdc, out);
    const CtrlInfo* all = Record("all_static");
    if (!all) return;
    const CtrlInfo* s = Record("state_static");
    const GridMetrics m = Metrics();
    int originX = 0, half = 0;
    GetChanGridOrigin(&originX, &half);
    // Uses the unshifted x, so the numbers stay over their boxes when the "all" label moves left.
    const int numbersX = m.allRoom + all->x;

    const ChannelList analog = AnalogChannelsIn(maskLo, maskHi);
    const int shown = std::min(analog.count, CHAN_GRID_ROW_BOXES);
    for (int i = 0; i < shown; ++i)
        labels.Number(analog.number[i], ChanGridNumberCentre(numbersX + m.pitch * i), all->y, true);
    if (shown > 0) {
        labels.CaptionInPlace(s, half);
        labels.CaptionInPlace(Record("channo_static"), half);
        labels.Caption(all, originX, all->y);
    }

    const ChannelList ip = IpChannelsIn(maskLo, maskHi);
    // The second IP line has its numbers at the cell's left edge instead of centred. IP entry k =
    // 16 lands in column 0, two row pitches below the analog numbers.
    for (int k = 0; k < ip.count; ++k) {
        if (k < CHAN_GRID_ROW_BOXES)
            labels.Number(ip.number[k], ChanGridNumberCentre(numbersX + m.pitch * k), all->y + m.rowPitch, true);
        else
            labels.Number(ip.number[k], numbersX + m.pitch * (k - CHAN_GRID_ROW_BOXES),
                          all->y + 2 * m.rowPitch, false);
    }
    if (ip.count > 0) {
        // The IP row reuses the analog row's caption, one row pitch lower, in line with its boxes.
        if (s) labels.Caption(s, s->x - half, s->y + m.rowPitch);
        labels.CaptionInPlace(Record("ipcamera"), half);
        labels.Caption(all, originX, all->y + m.rowPitch);
    }
}

void DrawChanCheckBoxLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi) {
    ChanGridLabels labels;
    GetChanGridLabels(hdc, maskLo, maskHi, &labels);
    DrawLabels(hdc, labels);
}

void SetChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi, int checkValid) {
    const int analog = AnalogCount();
    bool allTicked = true;
    for (int c = 1; c <= analog; ++c) {
        if (checkValid && !EngineIsAnalogChannelEnabled(c)) {
            HWND box = GetDlgItem(dialog, ChanBoxId(c));
            if (box) SendMessage(box, MSG_ENABLE, 0, 0);
            // Skipping before allTicked is touched keeps a disabled channel from holding back the
            // "all" box: with 4 channels, channel 3 disabled and mask 0xB, "all" is ticked.
            continue;
        }
        if (MaskHas(maskLo, maskHi, c - 1))
            Tick(dialog, ChanBoxId(c));
        else
            allTicked = false;
    }
    if (allTicked) Tick(dialog, IDC_CHAN_ALL_ANALOG);
    SetIpChanCheckBoxes(dialog, maskLo, maskHi);
}

// ---- The IP-only grid ----

void CreateIpChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi) {
    const CtrlInfo* s = Record("state_static");
    if (!s) return;
    const GridMetrics m = Metrics();
    const int firstX = m.boxOffset + s->x;
    int originX = 0;
    GetChanGridOrigin(&originX, nullptr);
    // This grid has no analog row, so its boxes start on the "state_static" line itself, one pitch
    // higher than in the full grid.
    CreateBox(dialog, IDC_CHAN_ALL_IP, originX, s->y, m.cell, s->h);  // under its label, as in the full grid
    const ChannelList ip = IpChannelsIn(maskLo, maskHi);
    CreateIpBoxes(dialog, ip, firstX, s->y, m, s->h);
    if (ip.count == 0) HideBox(dialog, IDC_CHAN_ALL_IP);
}

void GetIpChanGridLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi, ChanGridLabels* out) {
    if (!out) return;
    LabelWriter labels(hdc, out);
    const CtrlInfo* all = Record("all_static");
    if (!all) return;
    const GridMetrics m = Metrics();
    int originX = 0, half = 0;
    GetChanGridOrigin(&originX, &half);
    const int numbersX = m.allRoom + all->x;

    const ChannelList ip = IpChannelsIn(maskLo, maskHi);
    for (int k = 0; k < ip.count; ++k) {
        const int col = k % CHAN_GRID_ROW_BOXES, row = k / CHAN_GRID_ROW_BOXES;
        // Row 1 is one pitch below row 0, matching the steps of CreateIpBoxes.
        labels.Number(ip.number[k], numbersX + m.pitch * col, all->y + m.rowPitch * row, false);
    }
    if (ip.count > 0) {
        labels.CaptionInPlace(Record("nvr_state_static"), half);
        labels.CaptionInPlace(Record("nvr_ipcamera"), half);
        labels.Caption(all, originX, all->y);
    }
}

void DrawIpChanCheckBoxLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi) {
    ChanGridLabels labels;
    GetIpChanGridLabels(hdc, maskLo, maskHi, &labels);
    DrawLabels(hdc, labels);
}

void SetIpChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi) {
    const uint32_t existing = ExistingIpChannels();
    const int analog = AnalogCount();
    bool allTicked = true;
    for (int n = 1; n <= kIpChannelMax; ++n) {
        // A channel that does not exist neither gets a tick nor clears allTicked, so the mask need
        // only cover the existing ones.
        if (!((existing >> (n - 1)) & 1u)) continue;
        if (MaskHas(maskLo, maskHi, analog + n - 1))
            Tick(dialog, ChanBoxId(analog + n));
        else
            allTicked = false;
    }
    if (allTicked) Tick(dialog, IDC_CHAN_ALL_IP);
}
