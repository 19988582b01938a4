// The option lists an IP camera offers for its streams, taken out of the
// engine's 10304-byte capability record.
//
// The record's head (sixteen 32-bit words) gives, in words 2..8, the byte
// offsets of seven blocks counted from byte 64, and in words 9..15 their
// sizes. A block is a 40-byte head whose word at byte 36 counts its entries,
// then 52-byte entries (a 32-bit value and a 48-byte text).
//
// Everything in the record comes from the camera: a block is taken only when
// it lies wholly inside the record and fits the 1340 bytes (head and 25
// entries) a block may hold; its count is cut to the entries it really
// holds, and texts are read within their 48 bytes. A refused block is empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui_engine.h"

enum IpcAbilityBlockIndex : int {
    IPC_BLOCK_STREAM_KINDS = 0,
    IPC_BLOCK_RES_NORMAL = 1,
    IPC_BLOCK_RES_SUB = 2,
    IPC_BLOCK_RES_EVENT = 3,
    IPC_BLOCK_FRAME_RATES = 4,
    IPC_BLOCK_BITRATE_TYPES = 5,
    IPC_BLOCK_BITRATES = 6,
    IPC_BLOCK_COUNT = 7,
};

inline constexpr size_t IPC_BLOCK_MAX_SIZE = 1340;
inline constexpr size_t IPC_BLOCK_HEAD_SIZE = 40;
inline constexpr size_t IPC_ENTRY_SIZE = 52;
inline constexpr size_t IPC_ENTRY_TEXT_LEN = 48;
inline constexpr int IPC_BLOCK_MAX_ENTRIES = 25;
inline constexpr size_t IPC_ABILITY_DATA_START = 64;

struct IpcAbilityEntry {
    int32_t value;
    char text[IPC_ENTRY_TEXT_LEN + 1];  // always terminated
};

struct IpcAbilityBlock {
    int count;
    IpcAbilityEntry entries[IPC_BLOCK_MAX_ENTRIES];
};

struct IpcAbilityBlocks {
    IpcAbilityBlock block[IPC_BLOCK_COUNT];
};

// Fills out from the record (every block empty first); returns how many of
// the seven blocks were taken. A NULL argument takes nothing (-1).
int SplitIpcCompressAbility(const IpcCompressAbility* record, IpcAbilityBlocks* out);

// 1 when the block holds an entry of that value.
int IpcBlockHasValue(const IpcAbilityBlock& block, int32_t value);
