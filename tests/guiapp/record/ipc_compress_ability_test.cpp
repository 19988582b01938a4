// The IP camera's capability record is outside data: blocks that do not lie
// within the record, are too large, claim more entries than they hold or
// carry unterminated texts must be cut or refused, never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ipc_compress_ability.h"
#include "record_stream_page.h"

namespace {

void PutWord(IpcCompressAbility& r, size_t at, uint32_t v) { std::memcpy(r.bytes + at, &v, sizeof v); }

// Block b at offset (from byte 64) and size, with count entries claimed and
// `real` entries written (value 100 + i, text "e<i>").
void PutBlock(IpcCompressAbility& r, int b, uint32_t offset, uint32_t size, uint32_t count, int real) {
    PutWord(r, 4u * (2 + b), offset);
    PutWord(r, 4u * (9 + b), size);
    const size_t base = IPC_ABILITY_DATA_START + offset;
    if (base + 40 > sizeof r.bytes) return;
    PutWord(r, base + 36, count);
    for (int i = 0; i < real; ++i) {
        const size_t e = base + 40 + 52u * i;
        if (e + 52 > sizeof r.bytes) break;
        PutWord(r, e, 100 + i);
        const std::string text = "e" + std::to_string(i);
        std::memcpy(r.bytes + e + 4, text.c_str(), text.size());
    }
}

TEST(IpcCompressAbility, BlocksAreTakenOnlyWithinTheRecordAndTheirOwnSize) {
    struct Case {
        const char* what;
        uint32_t offset, size, count;
        int real;
        int expectCount;
    } cases[] = {
        {"valid block", 0, 40 + 3 * 52, 3, 3, 3},
        {"count above what the block holds", 0, 40 + 2 * 52, 9, 2, 2},
        {"count above 25 in a full block", 0, 1340, 1000, 25, 25},
        {"size above 1340", 0, 1400, 3, 3, 0},
        {"block past the record's end", 10304 - 64 - 100, 200, 1, 1, 0},
        {"offset wrapping round", 0xFFFFFFF0u, 200, 1, 0, 0},
        {"size below the head", 0, 20, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IpcCompressAbility r{};
        PutBlock(r, IPC_BLOCK_BITRATES, c.offset, c.size, c.count, c.real);
        IpcAbilityBlocks out{};
        SplitIpcCompressAbility(&r, &out);
        EXPECT_EQ(out.block[IPC_BLOCK_BITRATES].count, c.expectCount);
        if (c.expectCount > 0) {
            EXPECT_EQ(out.block[IPC_BLOCK_BITRATES].entries[0].value, 100);
            EXPECT_STREQ(out.block[IPC_BLOCK_BITRATES].entries[0].text, "e0");
        }
    }
}

TEST(IpcCompressAbility, AnUnterminatedTextIsReadWithinItsFortyEightBytes) {
    IpcCompressAbility r{};
    PutBlock(r, IPC_BLOCK_RES_NORMAL, 0, 40 + 2 * 52, 2, 0);
    std::memset(r.bytes + 64 + 40 + 4, 'X', 48);  // entry 0's text, no terminator
    PutWord(r, 64 + 40 + 52, 7);                 // entry 1's value follows at once
    IpcAbilityBlocks out{};
    EXPECT_EQ(SplitIpcCompressAbility(&r, &out), 1);  // blocks of size 0 are empty
    EXPECT_EQ(std::string(out.block[IPC_BLOCK_RES_NORMAL].entries[0].text), std::string(48, 'X'));
    EXPECT_EQ(out.block[IPC_BLOCK_RES_NORMAL].entries[1].value, 7);
    EXPECT_EQ(SplitIpcCompressAbility(nullptr, &out), -1);
}

TEST(StreamFailureText, FortyEightFailedChannelsWriteOnlyWholeNames) {
    char text[STREAM_FAILURE_TEXT_LEN] = {};
    int written = 0;
    for (int c = 1; c <= 48; ++c) written += AppendFailedChannel(text, sizeof text, c);
    const std::string s(text);
    EXPECT_LT(s.size(), sizeof text);
    EXPECT_EQ(s.rfind("A1 ", 0), 0u);
    EXPECT_EQ(s.back(), ' ') << "the text ends after a whole name";
    EXPECT_GT(written, 10);
    EXPECT_LT(written, 48);
}

TEST(StreamFrameRates, TheEnginesFirstRowIsUsedOnlyWithinTheAnalogRows) {
    const struct {
        int engine, expected;
    } cases[] = {{0, 0}, {5, 5}, {16, 16}, {17, 0}, {20, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) EXPECT_EQ(AnalogFrameRateStart(c.engine), c.expected) << c.engine;
}

}  // namespace
