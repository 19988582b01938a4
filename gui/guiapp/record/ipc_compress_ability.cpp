// Splitting an IP camera's capability record (see ipc_compress_ability.h).
#include "ipc_compress_ability.h"

#include <cstring>

#include "text_helpers.h"

namespace {

// The copy allows any alignment, which matters because block offsets come from the record. Nothing
// is checked here: the caller makes sure that four bytes lie at that place.
uint32_t ReadWord(const uint8_t* bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes + at, sizeof v);
    return v;
}

// The block at offset/size (from byte 64) when it is one we may read.
bool BlockFits(uint32_t offset, uint32_t size) {
    // The sum is made in 64 bits: in 32 bits an offset of 0xFFFFFFF0 plus 64 would wrap to 48 and
    // pass the test below.
    const uint64_t start = IPC_ABILITY_DATA_START + static_cast<uint64_t>(offset);
    // The lower bound also protects TakeBlock, which reads the word at byte 36 and subtracts the
    // head size without a check.
    if (size < IPC_BLOCK_HEAD_SIZE || size > IPC_BLOCK_MAX_SIZE) return false;
    return start + size <= IPC_COMPRESS_ABILITY_SIZE;
}

// Call only after BlockFits. A size of 100 leaves 60 bytes after the head, so one entry is held
// and 8 bytes are ignored, even if the head claims 30.
void TakeBlock(const uint8_t* block, uint32_t size, IpcAbilityBlock* out) {
    const uint32_t claimed = ReadWord(block, 36);
    const uint32_t held = static_cast<uint32_t>((size - IPC_BLOCK_HEAD_SIZE) / IPC_ENTRY_SIZE);
    uint32_t count = claimed < held ? claimed : held;
    if (count > static_cast<uint32_t>(IPC_BLOCK_MAX_ENTRIES)) count = IPC_BLOCK_MAX_ENTRIES;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = block + IPC_BLOCK_HEAD_SIZE + i * IPC_ENTRY_SIZE;
        IpcAbilityEntry& e = out->entries[i];
        e.value = static_cast<int32_t>(ReadWord(entry, 0));
        // The source text may fill all 48 bytes without a terminator; the target has one byte
        // more.
        CopyFieldText(e.text, sizeof e.text, reinterpret_cast<const char*>(entry + 4), IPC_ENTRY_TEXT_LEN);
    }
    out->count = static_cast<int>(count);
}

}  // namespace

int SplitIpcCompressAbility(const IpcCompressAbility* record, IpcAbilityBlocks* out) {
    if (!record || !out) return -1;
    std::memset(out, 0, sizeof *out);
    int taken = 0;
    for (int b = 0; b < IPC_BLOCK_COUNT; ++b) {
        const uint32_t offset = ReadWord(record->bytes, 4u * (2 + b));
        const uint32_t size = ReadWord(record->bytes, 4u * (9 + b));
        // A refused block keeps its zero count and the remaining blocks are still tried.
        if (!BlockFits(offset, size)) continue;
        TakeBlock(record->bytes + IPC_ABILITY_DATA_START + offset, size, &out->block[b]);
        ++taken;
    }
    return taken;
}

int IpcBlockHasValue(const IpcAbilityBlock& block, int32_t value) {
    // The second bound keeps the loop inside the array whatever count holds.
    for (int i = 0; i < block.count && i < IPC_BLOCK_MAX_ENTRIES; ++i)
        if (block.entries[i].value == value) return 1;
    return 0;
}
