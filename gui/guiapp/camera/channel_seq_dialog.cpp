// The channel sequence (see channel_seq_dialog.h).
#include "channel_seq_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "busy_cursor.h"
#include "control.h"
#include "gdi.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "preview_set_dialog.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Lets the user pick the channel for each tile and writes every pick straight into the shared edit
// copy, which is why cancel has to write back a snapshot taken at opening. InitDialog resets
// g_seq, places the area and creates sixteen tile controls; LayoutSequenceTiles and ShowPage then
// move, hide and refill those same controls for the current layout and page. A position table,
// recorded while the first tile is filled, turns a stored channel value into a list position for
// all tiles. OK closes the dialog only after CheckChannelSequence has returned 0.
constexpr char kSection[] = "previewset";

namespace {

constexpr int kLayouts = 6;
constexpr int kChannelValues = 48;  // values with a place in the position table
// Marks a channel value that the tiles do not offer. It cannot be 0, because 0 is the position of
// the first list entry.
constexpr uint8_t kNoChoice = 255;
constexpr uint32_t kTileStyle = 0x48000008;
constexpr uint32_t kLayoutBoxStyle = 0x4C00000B;
constexpr uint32_t kPrevStyle = 0x4C00060D;
constexpr uint32_t kNextStyle = 0x4C00070D;
// Indexed by layout, like kPages below. Tiles times pages must reach the 32 slots; 6 x 6 and 9 x 4
// give 36, so ShowPage hides the four tiles left over on the last page.
constexpr std::array<int, kLayouts> kTilesPerPage = {1, 4, 6, 8, 9, 16};
constexpr std::array<int, kLayouts> kPages = {32, 8, 6, 4, 4, 2};

struct SeqState {
    PreviewConfig saved{};  // the edit copy as it was at opening (cancel)
    int layout = 0;         // layout index 0..5
    int page = 1;
    // The preview area in client pixels. PlaceArea sets it, and LayoutSequenceTiles needs it
    // before it can place a tile.
    int x0 = 0, y0 = 0, wp = 0, hp = 0;
    // Counts each choice recorded from the first tile, D channels included, so it is also the list
    // position of the next entry.
    int analogChoices = 0;
    int emptyPosition = 0;  // the position of "X"
    std::array<uint8_t, kChannelValues> position{};
};
SeqState g_seq;

bool Exists(HWND h) { return h && h != HWND_INVALID; }
int Tiles() { return kTilesPerPage[g_seq.layout]; }
// The reference leads to the shared edit copy itself, so an assignment through it takes effect at
// once.
PreviewConfig& Edit() { return *GetPreviewSetEditCopy(); }

// The tile's rectangle (k from 0) in a preview area of w x h.
Rect TileRect(int layout, int k, int w, int h) {
    // Multiplying before dividing makes neighbours share their edges: with w = 100 and n = 3 the
    // edges fall at 0, 33, 66 and 100, leaving no gap and reaching the full width.
    auto grid = [&](int n) {
        return Rect{(k % n) * w / n, (k / n) * h / n, (k % n + 1) * w / n, (k / n + 1) * h / n};
    };
    auto cell = [](int x, int y, int cw, int ch) { return Rect{x, y, x + cw, y + ch}; };
    switch (layout) {
    case 1: return grid(2);
    // One large tile, two at its right, three below. In an area of 300 x 300 tile 0 covers 200 x
    // 200, tile 2 starts at (200, 100) and tile 4 at (100, 200).
    case 2:
        if (k == 0) return cell(0, 0, 2 * w / 3, 2 * h / 3);
        if (k <= 2) return cell(2 * w / 3, (k - 1) * h / 3, w / 3, h / 3);
        return cell((k - 3) * w / 3, 2 * h / 3, w / 3, h / 3);
    // The same pattern in quarters: in an area of 400 x 400 tile 0 covers 300 x 300, tile 3 starts
    // at (300, 200) and tile 4 opens the bottom row at (0, 300).
    case 3:
        if (k == 0) return cell(0, 0, 3 * w / 4, 3 * h / 4);
        if (k <= 3) return cell(3 * w / 4, (k - 1) * h / 4, w / 4, h / 4);
        return cell((k - 4) * w / 4, 3 * h / 4, w / 4, h / 4);
    case 4: return grid(3);
    case 5: return grid(4);
    default: return cell(0, 0, w, h);
    }
}

HWND Tile(HWND dialog, int k) { return GetDlgItem(dialog, IDC_SEQ_TILE_FIRST + k); }

// The value travels with the entry and is what ChangeTile reads back. Recording takes the running
// count as the entry's position, so entries have to be appended in list order.
void AddTileChoice(HWND tile, const char* text, int value, bool record) {
    const LRESULT at = SendMessage(tile, CMBM_ADDSTRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
    (void)at;
    if (!record) return;
    const int position = g_seq.analogChoices;
    // A value beyond the table gets no place in it but still raises the count, otherwise the
    // positions after it would be off by one.
    if (value >= 0 && value < kChannelValues) g_seq.position[value] = static_cast<uint8_t>(position);
    ++g_seq.analogChoices;
}

// The channels a tile offers; the first tile also builds the position table.
void FillTileChoices(HWND tile, bool first) {
    const int analog = GetDeviceAbility()->analogChanCount;
    char text[16];
    // The A entries appear only while the engine reports no IP channels.
    if (EngineHasIpChannels() == 0) {
        for (int i = 1; i <= analog; ++i) {
            if (!EngineIsAnalogChannelEnabled(i)) continue;
            std::snprintf(text, sizeof text, "A%d", i);
            AddTileChoice(tile, text, i - 1, first);
        }
    }
    uint32_t mask[2] = {};
    EngineGetIpChannelMask(mask);
    for (int n = 1; n <= 32; ++n) {
        if (!(mask[0] >> (n - 1) & 1)) continue;
        std::snprintf(text, sizeof text, "D%d", n);
        // Slot values number the analog channels first, from 0: with 16 analog channels D3 has the
        // value 16 + 3 - 1 = 18.
        AddTileChoice(tile, text, analog + n - 1, first);
    }
    // "X" is appended after the channels, so the count is its position: with five channels at 0..4
    // it stands at 5.
    if (first) g_seq.emptyPosition = g_seq.analogChoices;
    SendMessage(tile, CMBM_ADDSTRING, SEQ_EMPTY_CHOICE, reinterpret_cast<LPARAM>("X"));
}

// Shows the choice of a slot value; a channel without a choice keeps the
// tile's selection.
void SelectSlotValue(HWND tile, int value) {
    int position = -1;
    // The value 64 and anything above it show as "X". Values 48..63 lie outside the table and
    // leave position at -1, so no selection is sent.
    if (value >= SEQ_EMPTY_CHOICE)
        position = g_seq.emptyPosition;
    else if (value < kChannelValues && g_seq.position[value] != kNoChoice)
        position = g_seq.position[value];
    if (position >= 0) SendMessage(tile, CMBM_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void ShowPage(HWND dialog) {
    const int n = Tiles();
    // Layout index 0..5 uses rows 1..6; row 0 is neither read nor written in this dialog.
    const int row = g_seq.layout + 1;
    for (int k = 0; k < SEQ_TILES; ++k) {
        HWND tile = Tile(dialog, k);
        if (!Exists(tile)) continue;
        // Slots run on from page to page. On page 6 of the six-tile layout tiles 0 and 1 show
        // slots 30 and 31, and tile 2 would be slot 32, so it is hidden with the rest.
        const int slot = (g_seq.page - 1) * n + k;
        const bool shown = k < n && slot < SEQ_SLOTS;
        ShowWindow(tile, shown ? SW_SHOW : SW_HIDE);
        if (!shown) continue;
        char caption[12];
        std::snprintf(caption, sizeof caption, "%d", slot + 1);
        SendMessage(tile, CMBM_SETCAPTION, 0, reinterpret_cast<LPARAM>(caption));
        SelectSlotValue(tile, Edit().rows[row][slot]);
    }
}

void EnableButton(HWND dialog, int id, bool on) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) EnableWindow(h, on);
}

void FocusButton(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) SetFocusChild(h);
}

void StepPage(HWND dialog, int step) {
    // Output 0 has a single page, whatever its layout would allow.
    const int last = GetPreviewSetOutput() == 0 ? 1 : kPages[g_seq.layout];
    const int page = g_seq.page + step;
    if (page < 1 || page > last) return;
    // ShowPage works out its slots from g_seq.page, so the page has to be stored first.
    g_seq.page = page;
    ShowPage(dialog);
    EnableButton(dialog, IDC_SEQ_PREV, page > 1);
    EnableButton(dialog, IDC_SEQ_NEXT, page < last);
    // At either end the button just pressed has been disabled, so the focus moves to the opposite
    // one. With layout 0 the focus stays where it is.
    if (g_seq.layout > 0 && page == last && step > 0) FocusButton(dialog, IDC_SEQ_PREV);
    if (g_seq.layout > 0 && page == 1 && step < 0) FocusButton(dialog, IDC_SEQ_NEXT);
}

void ChangeTile(HWND dialog, int k) {
    const int slot = k + (g_seq.page - 1) * Tiles();
    if (slot < 0 || slot >= SEQ_SLOTS) return;
    // This yields the value given to AddTileChoice, not the list position, so it can be stored
    // directly.
    const LRESULT value = SendMessage(Tile(dialog, k), CMBM_GETCURINDEX, 0, 0);
    if (value < 0 || value > SEQ_EMPTY_CHOICE) return;
    const uint8_t stored = value == SEQ_EMPTY_CHOICE ? static_cast<uint8_t>(PREVIEW_TILE_EMPTY) : static_cast<uint8_t>(value);
    // The slot is written in each row from 1 up, so all layouts share one sequence: tile 2 on page
    // 2 of the four-tile layout changes slot 6 for the others too.
    for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) Edit().rows[row][slot] = stored;
}

void ChangeLayout(HWND dialog) {
    // The list position is used directly as the layout index, so FillLayoutModeList has to fill
    // the box in the order of kTilesPerPage.
    const LRESULT at = SendDlgItemMessage(dialog, IDC_SEQ_LAYOUT, CB_GETCURSEL, 0, 0);
    if (at < 0 || at >= kLayouts) return;
    BusyCursor busy;
    LayoutSequenceTiles(dialog, static_cast<int>(at));
}

void CreateLayoutChoice(HWND dialog, int output) {
    const CtrlInfo* r = FindOutputRecord(kSection, "channelno");
    if (!r) return;
    // The overflow of the label moves the box right and is taken off its width, which keeps the
    // right edge in place until the width reaches 0.
    const int o = GetCtrlTextOverflow(r, 4);
    HWND box = CreateWindowEx("combobox", "", kLayoutBoxStyle, 0, IDC_SEQ_LAYOUT, r->x + r->w + o, r->y,
                              std::max(GetGlobalDefine(0) - o, 0), r->h, dialog, 0);
    if (!Exists(box)) return;
    FillLayoutModeList(dialog, IDC_SEQ_LAYOUT);
    const int code = Edit().layout;
    if (output != 0) {
        EnableWindow(box, TRUE);
        // Layout codes count from 1 and list positions from 0. Code 0 leaves the box without a
        // selection.
        if (code != 0) SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(code - 1), 0);
    } else {
        // Output 0 shows the first entry whatever code is stored; InitDialog picks layout 0 for it
        // in the same way.
        SendMessage(box, CB_SETCURSEL, 0, 0);
    }
}

void PlaceArea(HWND dialog) {
    Rect client{};
    GetClientRect(dialog, &client);
    const CtrlInfo* r = FindOutputRecord(kSection, "channelno");
    const int y = r ? r->y : 0;
    // A client width of 1000 gives an area 800 wide starting at 100, which leaves a margin of 100
    // on both sides for the page buttons.
    g_seq.wp = client.right * 4 / 5;
    g_seq.x0 = g_seq.wp / 8;
    g_seq.y0 = GetGlobalDefine(3) + y;
    // The tiles end above the dark band, whatever the spacing constant is.
    const int room = client.bottom - OutputRecordHeight("diskmanager", "hint") - g_seq.y0;
    // The smaller height wins: with bottom 600, y 20, spacing 40 and a band of 50, y0 is 60, room
    // is 490 and the first term 500, so hp is 490. A tiny window gives 0, not a negative height.
    g_seq.hp = std::max(std::min(client.bottom - y - 2 * GetGlobalDefine(3), room), 0);
}

void CreateTiles(HWND dialog) {
    for (int k = 0; k < SEQ_TILES; ++k) {
        char caption[12];
        std::snprintf(caption, sizeof caption, "%d", k);
        // Each tile is created over the whole area with a provisional caption; LayoutSequenceTiles
        // and ShowPage give it its final place and number.
        HWND tile = CreateWindowEx("combine", caption, kTileStyle, 0, IDC_SEQ_TILE_FIRST + k, g_seq.x0, g_seq.y0,
                                   g_seq.wp, g_seq.hp, dialog, 0);
        // Only tile 0 records positions. Recording again for a later tile would continue the count
        // and shift the whole table.
        if (Exists(tile)) FillTileChoices(tile, k == 0);
    }
}

void InitDialog(HWND dialog) {
    g_seq = SeqState{};
    // Has to precede CreateTiles: the zeros left by the reset would send each unlisted channel to
    // the first entry.
    g_seq.position.fill(kNoChoice);
    // Taken before any control exists, so no user change can reach the snapshot.
    g_seq.saved = Edit();
    const int output = GetPreviewSetOutput();
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    CreateLayoutChoice(dialog, output);
    // The page buttons and the tiles take their coordinates from the area, so it is computed
    // before they are created.
    PlaceArea(dialog);
    const int c1 = GetGlobalDefine(1);
    CreateWindowEx("button", "", kPrevStyle, 0, IDC_SEQ_PREV, c1, g_seq.y0 + g_seq.hp / 2, c1, c1, dialog, 0);
    CreateTiles(dialog);
    const int code = Edit().layout;
    // Codes 1..6 become 0..5. Output 0, and a code outside that range, fall back to the
    // single-tile layout.
    const int layout = output != 0 && code >= 1 && code <= kLayouts ? code - 1 : 0;
    CreateWindowEx("button", "", kNextStyle, 0, IDC_SEQ_NEXT, g_seq.wp / 8 + g_seq.wp + c1, g_seq.y0 + g_seq.hp / 2,
                   c1, c1, dialog, 0);
    LayoutSequenceTiles(dialog, layout);
    // LayoutSequenceTiles has just enabled the button, so the state for an output with one page is
    // set after it.
    EnableButton(dialog, IDC_SEQ_NEXT, output != 0 && kPages[layout] > 1);
    FocusButton(dialog, IDCANCEL);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "channelno");
    // The band has the height that PlaceArea kept free below the tiles.
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

// OK keeps only a sequence the live view can show: each channel in one
// slot, and no more IP channels at once than the device decodes. 0, or the
// refusal after its hint.
int CheckShownSequence(HWND dialog) {
    // Only the row of the current layout is searched for duplicates; index 6, which would
    // overwrite rows, cannot occur here.
    const int r = CheckChannelSequence(Edit(), g_seq.layout, GetPreviewSetOutput());
    if (r == -1) ShowHint(dialog, kSection, "seq_twice_hint");
    if (r == -2) ShowHint(dialog, kSection, "seq_ipchan_hint");
    return r;
}

void OnCommand(HWND dialog, int id, int code) {
    if (id >= IDC_SEQ_TILE_FIRST && id < IDC_SEQ_TILE_FIRST + SEQ_TILES) {
        if (code == CMBN_CHANGED) ChangeTile(dialog, id - IDC_SEQ_TILE_FIRST);
        return;
    }
    switch (id) {
    case IDC_SEQ_LAYOUT: ChangeLayout(dialog); break;
    case IDC_SEQ_NEXT: StepPage(dialog, 1); break;
    case IDC_SEQ_PREV: StepPage(dialog, -1); break;
    case IDOK:
        if (CheckShownSequence(dialog) == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL:
        // Tile changes are already in the edit copy, so the whole snapshot goes back before the
        // dialog closes.
        Edit() = g_seq.saved;
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    default: break;
    }
}

}  // namespace

void LayoutSequenceTiles(HWND dialog, int layoutIndex) {
    if (!IsWindow(dialog) || layoutIndex < 0 || layoutIndex >= kLayouts) return;
    g_seq.layout = layoutIndex;
    g_seq.page = 1;
    // Tiles beyond the layout keep their old rectangles, which do not show because ShowPage hides
    // them.
    for (int k = 0; k < kTilesPerPage[layoutIndex]; ++k) {
        const Rect r = TileRect(layoutIndex, k, g_seq.wp, g_seq.hp);
        HWND tile = Tile(dialog, k);
        if (Exists(tile))
            MoveWindow(tile, g_seq.x0 + r.left, g_seq.y0 + r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    ShowPage(dialog);
    EnableButton(dialog, IDC_SEQ_PREV, false);
    // Each layout has at least two pages in kPages, so page 1 has a successor. InitDialog corrects
    // this for output 0.
    EnableButton(dialog, IDC_SEQ_NEXT, true);
}

int CheckChannelSequence(PreviewConfig& record, int layoutIndex, int output) {
    if (layoutIndex < 0 || layoutIndex > kLayouts) return 0;
    if (layoutIndex == kLayouts) {
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row)
            for (int s = 0; s < SEQ_SLOTS; ++s) {
                // Row 1 is rewritten as well, so a stored 64 becomes the empty mark there too. The
                // search below then reads row 7, which equals row 1.
                const uint8_t v = record.rows[1][s];
                record.rows[row][s] = v == SEQ_EMPTY_CHOICE ? static_cast<uint8_t>(PREVIEW_TILE_EMPTY) : v;
            }
    }
    const auto& slots = record.rows[layoutIndex + 1];
    for (int a = 0; a < SEQ_SLOTS; ++a) {
        // Empty slots may repeat. A channel may not, even on different pages: the same value in
        // slots 2 and 30 gives -1.
        if (slots[a] == PREVIEW_TILE_EMPTY) continue;
        for (int b = a + 1; b < SEQ_SLOTS; ++b)
            if (slots[b] == slots[a]) return -1;
    }
    // The other outputs share the capacity: 6 IP channels here and 4 elsewhere against a capacity
    // of 8 give -2.
    const int shown = MaxIpChansShown(record) + CountIpChansOtherOutputs(output);
    return shown > GetDeviceAbility()->chanCapacity ? -2 : 0;
}

LRESULT ChannelSeqDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Initialisation goes on to the default procedure, while the messages handled below end here
    // with 0.
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenChannelSeqDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    char caption[32] = "";
    // Without a record or a caption text the dialog opens with an empty title.
    if (const CtrlInfo* r = FindMainRecord(kSection, "channelseq"); r && r->caption)
        CopyTextCut(caption, sizeof caption, r->caption);
    return RunScreenDialog(owner, ChannelSeqDlgProc, {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
