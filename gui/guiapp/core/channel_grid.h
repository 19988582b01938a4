// The grid of channel check boxes that the record and event searches, the
// disk groups, the linkage and the channel-rights pages share.
//
// Channels: analog channels 1..A (A = the analog channel count of
// DeviceAbility), IP channel n (1..32) is channel A + n. A channel set is a
// 64-bit mask passed as two words, low word first; bit c - 1 stands for
// channel c (channels past 64 have no bit). The IP channels that exist are
// the set bits of EngineGetIpChannelMask (bit n - 1 for IP channel n).
//
// The grid, from the layout of section "searchrecord" and the layout
// constants 1 (box width, and the least box pitch: ChanGridPitch), 2 (pitch of a grid row: its number
// line above its box line), 4 (first box's offset from "state_static" x) and
// 6 (room of the "all" label, and the number line's offset from it):
//
//     Channel   All  1  2  3 ...16      <- "channo_static", "all_static" y
//     Select    [ ] [ ][ ][ ]...[ ]     <- "state_static" y: 4105, then the
//     IP Camera All  1  2 ...               first 16 analog channels of the mask
//     Select    [ ] [ ][ ]...           <- 4173, then IP channels 1..16 of the set,
//                   17 18 ...               IP channels 17..32 one grid row lower
//                   [ ][ ]...
//
// An "all" box whose row got no channel box is hidden. Boxes are "button"
// check boxes (CHAN_BOX_STYLE, empty caption) with the ids below; screens
// read them with BM_GETCHECK. A typical screen:
//
//     case MSG_INITDIALOG:
//         CreateChanCheckBoxes(hDlg, 0xFFFFFFFF, 0xFFFFFFFF);  // every channel
//         SetChanCheckBoxes(hDlg, cfg.maskLo, cfg.maskHi, 1);
//         ...
//     case MSG_PAINT: {
//         HDC hdc = BeginPaint(hDlg);   // white text on the menu background
//         DrawChanCheckBoxLabels(hdc, 0xFFFFFFFF, 0xFFFFFFFF);
//         EndPaint(hDlg, hdc);
//
// The same mask must reach the creating and the painting call. The IP-only
// grid (recorders with IP channels alone) has its own three functions.
//
// A missing "state_static" record leaves the boxes out; a missing
// "all_static" record leaves the numbers out; a missing caption record
// leaves that caption out. GUI thread only; nothing here keeps state.
#pragma once

#include <cstdint>

#include "common.h"

// ---- Identifiers and style ----------------------------------------------------
inline constexpr int IDC_CHAN_BOX_FIRST = 61450;  // channel c: IDC_CHAN_BOX_FIRST + c - 1
inline constexpr int IDC_CHAN_ALL_ANALOG = 4105;
inline constexpr int IDC_CHAN_ALL_IP = 4173;
inline constexpr uint32_t CHAN_BOX_STYLE = 0x48000003;  // visible child auto check box
inline constexpr int CHAN_GRID_ROW_BOXES = 16;

// The box id of channel c.
inline constexpr int ChanBoxId(int channel) { return IDC_CHAN_BOX_FIRST + channel - 1; }

// ---- Pitch ----------------------------------------------------------------------
// From one box of a row to the next (the grids of the screens that draw
// their own follow it too): layout constant 1, or more where the font's
// two-digit numbers and a gap between them need more.
int ChanGridPitch();

// Where a channel number stands centred over a box whose cell starts at
// boxX: the box picture sits at the left of its cell, a third of the cell
// in is its middle.
int ChanGridNumberCentre(int boxX);

// ---- Origin ---------------------------------------------------------------------
// Where the "all" column starts: "all_static" x, moved left by how much the
// "all_static" caption with a label's gap (MeasureTextWidth, padding
// LABEL_FIELD_GAP) is wider than layout constant 6; the half shift is half that move, by which the row captions
// move left too. Both 0 when "all_static" is missing. Either pointer may be
// NULL.
void GetChanGridOrigin(int* outX, int* outHalfShift);

// ---- The full grid -------------------------------------------------------------
// The analog row (at most 16 boxes: channels after the 16th of the mask get
// none) and up to two IP rows for the channels of the mask.
void CreateChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi);
// Paints the grid's numbers and captions in the DC's font and colours.
void DrawChanCheckBoxLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi);
// Ticks (BM_SETCHECK 1) the boxes of the channels in the mask; nothing is
// unticked. With checkValid non-zero an analog channel the engine reports
// disabled (EngineIsAnalogChannelEnabled) is left out and its box disabled.
// An "all" box is ticked when every channel counted in its row is in the
// mask (also when the row counts none).
void SetChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi, int checkValid);

// ---- The IP-only grid ---------------------------------------------------------
// One row of IP channels (a second one from the 17th) with the "all" box
// just left of the first box, on the "state_static" line.
void CreateIpChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi);
// Numbers (not centred) and the "nvr_state_static" and "nvr_ipcamera"
// captions.
void DrawIpChanCheckBoxLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi);
// The IP part of SetChanCheckBoxes.
void SetIpChanCheckBoxes(HWND dialog, uint32_t maskLo, uint32_t maskHi);

// ---- What the painters draw ------------------------------------------------------
// The labels a painter draws, in drawing order, each at (x, y) as passed to
// TextOutLen: a channel number, or a layout caption (owned by the layout
// database). The painters draw exactly this list; screens that put
// something beside the grid can ask where the labels go.
inline constexpr int CHAN_GRID_MAX_LABELS = 56;
struct ChanGridLabel {
    int x;
    int y;
    const char* caption;  // NULL for a number
    char number[4];       // the channel number when caption is NULL
    const char* Text() const { return caption ? caption : number; }
};
struct ChanGridLabels {
    ChanGridLabel items[CHAN_GRID_MAX_LABELS];
    int count;
};
// hdc gives the font the numbers are centred in.
void GetChanGridLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi, ChanGridLabels* out);
void GetIpChanGridLabels(HDC hdc, uint32_t maskLo, uint32_t maskHi, ChanGridLabels* out);
