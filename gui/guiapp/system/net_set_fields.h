// What the network and e-mail screens share: fields placed right of their
// layout label, labels and the hint band painted, check boxes, number and
// address fields read and written, and the end of a failed write. A missing
// control is skipped (reads as empty). GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "common.h"
#include "config.h"
#include "window_messages.h"

inline constexpr char NETSET_SECTION[] = "netset";
inline constexpr uint32_t NET_CHECK_STYLE = 0x48000003;
inline constexpr uint32_t NET_BUTTON_STYLE = 0x48020000;

// The record of "netset"/key on the current output; NULL when missing.
const CtrlInfo* NetRecord(const char* key);
// A control of class cls right of the label key: x = x + w + shift, y, the
// label's height, width w. The control, or HWND_INVALID without a label.
HWND CreateNetField(HWND parent, const char* key, const char* cls, uint32_t style, int id, int width, int shift = 0);
// The largest GetCtrlTextOverflow (record, 4) of the keys.
int NetLabelOverflow(std::span<const char* const> keys);
// Paints the labels of keys and the hint band; then extra (may be NULL).
void PaintNetLabels(HWND window, std::span<const char* const> keys, void (*extra)(HDC hdc) = nullptr);

HWND NetControl(HWND parent, int id);  // HWND_INVALID when missing
void SetNetText(HWND parent, int id, const char* text);
void SetNetNumber(HWND parent, int id, long value);
void EnableNetControl(HWND parent, int id, bool on);
bool IsNetChecked(HWND parent, int id);
void SetNetChecked(HWND parent, int id, bool on);

// A field of digits only (empty counts, as 0): true and its value, clamped
// to 999999999 so that a long text cannot overflow. false for any other
// character (or a missing field).
bool ReadNetDigits(HWND parent, int id, long* value);

// Address fields ("ipedit"): the dotted text, "" for 0.
void SetNetAddress(HWND parent, int id, uint32_t address);
// The field's text into out (size bytes); false when the field is missing.
bool ReadNetAddressText(HWND parent, int id, char* out, size_t size);
// "", "..." and the like: no octet typed.
bool IsEmptyAddressText(const char* text);
// The address word of a dotted quad (first octet high); 0 for an empty one.
uint32_t ParseNetAddress(const char* text);
// The first octet as the ipedit holds it; -1 when empty.
int NetAddressFirstOctet(HWND parent, int id);

// Runs proc as a modal dialog of the menu's size, centred, with caption (a
// ready text, or the caption of "netset"/captionKey when text is NULL).
int RunNetDialog(HWND host, WNDPROC proc, const char* text, const char* captionKey = nullptr);

// A write the engine refused: the set-parameter hint, and the power-key
// flag lowered, so that the screen stays open with what was typed.
void ShowNetWriteError(HWND parent);
