// How a disk of the engine's list reads on the screens: its property and its
// type as captions of the "diskmanager" layout section, its state, and its id
// (2 x bus + number). The disk manager's list and the system information's
// disk page show disks the same way through these. No state; GUI thread.
#pragma once

#include <cstddef>

#include "gui_engine_records.h"

// Room for a disk text (a caption or "Unknown Type Value: <code>").
inline constexpr size_t HDD_TEXT_LEN = 64;

// A disk's id: 2 x its bus word + its number word. 0..7 local disks, 8..15
// eSATA disks, 16..23 network disks (entry id - 16 of NetHddConfig).
int HddIdOf(const HddInfo& row);

// "redundancy" when the redundancy flag is set, else "readonly" when the
// read-only flag is set, else "readwrite". out (size bytes) stays empty when
// the caption is missing.
void FormatHddPropertyText(char* out, size_t size, HddInfo row);

// "type_esata" for the eSATA disks (numbers 9..16, ids 8..15), else the
// caption of the type code: 0 "type_local", 4 "type_nfs", 5 "type_iscsi";
// any other code "Unknown Type Value: <code>".
void FormatHddTypeText(char* out, size_t size, HddInfo row);

// The caption of a disk state: 0 "normal" .. 6 "notOnline"; any other code
// "Unknown Type Value: <code>".
void FormatHddStateText(char* out, size_t size, HddInfo row);
