// The simulated engine's channel, service and device operations: what each
// returns and exactly which bytes of the caller's record it writes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_engine.h"

namespace {

// Runs engine operations on records prefilled with a marker byte, then compares the whole record
// with an expected image, so a byte too many shows up just like a byte too few. Tables of OpCase
// rows go through RunCases, which builds that image from the row's ByteWrite list; operations that
// only return a value take the same path without a record. The later tests bypass the runner and
// check mappings, defaults and null out pointers directly. Many expected offsets are plain byte
// numbers, so a change to a record's layout has to be followed here.
class EngineOperations : public EngineStateTest {};

// Every record starts filled with this byte, so that a byte the engine did
// not write is told from one it wrote.
constexpr uint8_t kFill = 0xA5;

// One contiguous run of bytes that an operation is expected to write. A case lists several of
// these when the writes have gaps between them, and the gaps are then checked as untouched.
struct ByteWrite {
    // Counted in bytes from the start of the whole record passed to the operation, not from the
    // start of a row or a nested field.
    size_t offset;
    // Held in memory order, so numbers wider than a byte have to be split low byte first before
    // they are stored here; U16 and U32 do that.
    std::vector<uint8_t> bytes;
};

// For single-byte fields and raw tables. The vector is taken by value and moved on, so a caller's
// temporary list is not copied a second time.
ByteWrite Bytes(size_t offset, std::vector<uint8_t> bytes) { return {offset, std::move(bytes)}; }
// Expecting zeros is different from expecting nothing: a zero run says the engine cleared those
// bytes, while leaving the run out says the marker byte must still be there.
ByteWrite Zero(size_t offset, size_t count) { return {offset, std::vector<uint8_t>(count, 0)}; }
// Splits the value by hand rather than copying its memory, which fixes the expected order as
// little-endian. U16(2, 5) expects byte 2 to be 05 and byte 3 to be 00.
ByteWrite U16(size_t offset, uint16_t v) {
    return {offset, {uint8_t(v), uint8_t(v >> 8)}};
}
ByteWrite U32(size_t offset, uint32_t v) {
    // The uint8_t casts drop the higher bits after each shift, so every element carries one byte.
    // For 0x10000000 this gives 00 00 00 10, and for 127 it gives 7f 00 00 00.
    return {offset, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}
// A text in a fixed field: the characters, then zeros to the field's end.
ByteWrite Text(size_t offset, const std::string& text, size_t field) {
    // Sized to the whole field, so the padding is part of the expectation. "Camera 03" in a
    // 32-byte field gives 9 characters and 23 zeros; at offset 4 it covers bytes 4 to 35, and byte
    // 36 must still hold the marker.
    std::vector<uint8_t> bytes(field, 0);
    // The text must not be longer than the field, as the copy takes its full length. A text that
    // fills the field exactly would leave no room for a closing zero.
    std::memcpy(bytes.data(), text.data(), text.size());
    return {offset, bytes};
}

// One row of a table: how to make the call, what it must return and what it must leave in memory.
// The rows are brace-initialized by position, so the order of these fields is part of how every
// row reads.
struct OpCase {
    const char* call;  // the call as written below, for failure messages
    size_t recordSize;  // bytes handed to the operation (0: none)
    // Gets the start of the marked record, or null when recordSize is 0. The lambda casts it to
    // the type the operation wants, and may split it into several out values or add local
    // arguments that are not checked.
    std::function<long long(void* record)> run;
    // Wide enough to take int results as well as the wider ones, which the rows cast explicitly.
    // Pointers do not convert to it, so such a row has to turn its result into a number first.
    long long result;
    std::vector<ByteWrite> writes = {};  // every other byte keeps kFill
};

// Views the raw byte buffer as the operation's parameter type. Nothing is constructed or cleared,
// so the operation sees the marker byte in every field, which is what lets a field it skips be
// recognized.
template <class T>
T* As(void* record) {
    return static_cast<T*>(record);
}

// Expects eight disk rows, matching the count of 8 that the operation returns. The caller's buffer
// has room for 33 rows, so rows 8 to 32 must keep the marker, as must the fields of the first
// eight rows that are not listed.
std::vector<ByteWrite> HddListWrites() {
    std::vector<ByteWrite> writes;
    for (uint16_t i = 0; i < 8; ++i) {
        // Row i starts i * sizeof(HddInfo) bytes into the buffer, and offsetof then finds the
        // field within it. Using both keeps padding and unlisted members out of the expected
        // writes.
        writes.push_back(U16(i * sizeof(HddInfo) + offsetof(HddInfo, number), i));
        writes.push_back(U32(i * sizeof(HddInfo) + offsetof(HddInfo, capacity), 0x10000000));
    }
    return writes;
}

// Expects the layout byte and the complete tile table, but not bytes 1 to 3 between them. Those
// have no entry, so the caller's values there have to survive the read.
std::vector<ByteWrite> PreviewConfigWrites() {
    std::vector<ByteWrite> writes{Bytes(0, {6})};
    // Starts with every tile empty and then fills the front, so tiles 0 to 15 show channels 0 to
    // 15 in order and tiles 16 to 31 stay empty.
    std::vector<uint8_t> row(32, PREVIEW_TILE_EMPTY);
    for (uint8_t t = 0; t < 16; ++t) row[t] = t;
    // Eight rows of 32 bytes follow each other from byte 4, all with the same contents. Row 0
    // covers bytes 4 to 35 and row 7 covers bytes 228 to 259.
    for (size_t r = 0; r < 8; ++r) writes.push_back(Bytes(4 + 32 * r, row));
    return writes;
}

// Turns a mismatch of whole records into a position that can be looked up in the struct. The loop
// is bounded by got alone, so want must be at least as long; RunCases makes both from the same
// recordSize. Equal records give an empty text.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "first difference at byte %zu: got 0x%02x, want 0x%02x",
                          i, got[i], want[i]);
            return text;
        }
    }
    return "";
}

// Performs the call first and builds the expected image afterwards, from the same starting fill.
// The function has to return void because the ASSERT inside it leaves by a plain return.
void RunCases(const std::vector<OpCase>& cases) {
    for (const OpCase& c : cases) {
        // Made anew for every row, so bytes written by one operation can never be taken for writes
        // of the next.
        std::vector<uint8_t> record(c.recordSize, kFill);
        // An empty vector's data() need not be null, so the null for rows without a record is
        // passed explicitly.
        long long result = c.run(c.recordSize ? record.data() : nullptr);
        // A wrong result does not end the row: the bytes are still compared, and both failures
        // carry the call text that identifies the row.
        EXPECT_EQ(result, c.result) << c.call;
        // Starts as an untouched record, so everything the row does not list is expected to keep
        // the fill. With recordSize 0 both vectors are empty and the comparison below holds
        // trivially.
        std::vector<uint8_t> want(c.recordSize, kFill);
        for (const ByteWrite& w : c.writes) {
            // Guards the copy below from running past the end of want when a row lists a write
            // beyond its record. Such a row is an error in the table itself, so the remaining rows
            // are not run.
            ASSERT_LE(w.offset + w.bytes.size(), want.size()) << c.call;
            // Writes are laid down in list order; if two of them overlapped, the later one would
            // win.
            std::copy(w.bytes.begin(), w.bytes.end(), want.begin() + w.offset);
        }
        // Compares the entire record at once. FirstDifference is evaluated only when the
        // comparison fails, as part of the failure message.
        EXPECT_TRUE(record == want) << c.call << ": " << FirstDifference(record, want);
    }
}

TEST_F(EngineOperations, RecordsWrittenByTheGetters) {
    // An empty write list is a real expectation: the operation returns its result and leaves the
    // caller's record alone. Picture reads write only the name, padding the channel number to at
    // least two digits (7 gives "Camera 07", 100 gives "Camera 100"), while the default effect
    // writes only the four bytes 40 to 43. The IP camera searches clear the record up to and
    // including its four-byte count and keep what follows.
    const std::vector<OpCase> cases = {
        // Live view and picture.
        {"EngineGetPreviewConfig(3, &config)", sizeof(PreviewConfig),
         [](void* r) { return EngineGetPreviewConfig(3, As<PreviewConfig>(r)); }, 0,
         PreviewConfigWrites()},
        {"EngineGetPreviewConfig(1, &config)", sizeof(PreviewConfig),
         [](void* r) { return EngineGetPreviewConfig(1, As<PreviewConfig>(r)); }, 0,
         PreviewConfigWrites()},
        {"EngineGetEventOutputConfig(3, &config)", sizeof(EventOutputConfig),
         [](void* r) { return EngineGetEventOutputConfig(3, As<EventOutputConfig>(r)); }, 0,
         {U16(0, 3), U16(2, 5), Zero(4, 4)}},
        {"EngineGetPictureConfig(3, &config)", sizeof(PictureConfig),
         [](void* r) { return EngineGetPictureConfig(3, As<PictureConfig>(r)); }, 0,
         {Text(4, "Camera 03", 32)}},
        {"EngineGetPictureConfig(7, &config)", sizeof(PictureConfig),
         [](void* r) { return EngineGetPictureConfig(7, As<PictureConfig>(r)); }, 0,
         {Text(4, "Camera 07", 32)}},
        {"EngineGetPictureConfig(12, &config)", sizeof(PictureConfig),
         [](void* r) { return EngineGetPictureConfig(12, As<PictureConfig>(r)); }, 0,
         {Text(4, "Camera 12", 32)}},
        {"EngineGetPictureConfig(100, &config)", sizeof(PictureConfig),
         [](void* r) { return EngineGetPictureConfig(100, As<PictureConfig>(r)); }, 0,
         {Text(4, "Camera 100", 32)}},
        {"EngineGetDefaultVideoEffect(1, &config)", sizeof(PictureConfig),
         [](void* r) { return EngineGetDefaultVideoEffect(1, As<PictureConfig>(r)); }, 0,
         {Bytes(40, {128, 128, 128, 128})}},

        // Alarms: the name and the type or delay are cleared, the rest kept.
        {"EngineGetAlarmInConfig(0, &config)", sizeof(AlarmInConfig),
         [](void* r) { return EngineGetAlarmInConfig(0, As<AlarmInConfig>(r)); }, 0,
         {Zero(0, 33)}},
        {"EngineGetAlarmInConfig(IpAlarmIndex(2, 1), &config)", sizeof(AlarmInConfig),
         [](void* r) { return EngineGetAlarmInConfig(IpAlarmIndex(2, 1), As<AlarmInConfig>(r)); },
         0, {Zero(0, 33)}},
        {"EngineGetAlarmOutConfig(3, &config)", sizeof(AlarmOutConfig),
         [](void* r) { return EngineGetAlarmOutConfig(3, As<AlarmOutConfig>(r)); }, 0,
         {Zero(0, 36)}},
        {"EngineGetExceptionConfig(&config)", sizeof(ExceptionConfig),
         [](void* r) { return EngineGetExceptionConfig(As<ExceptionConfig>(r)); }, 0, {}},
        {"EngineGetAlarmStatusList(3, &list)", sizeof(void*),
         [](void* r) { return EngineGetAlarmStatusList(3, As<const void*>(r)); }, 0,
         {Zero(0, sizeof(void*))}},

        // Disks.
        {"EngineGetHddList(rows[33])", 33 * sizeof(HddInfo),
         [](void* r) { return EngineGetHddList(As<HddInfo>(r)); }, 8, HddListWrites()},
        {"EngineGetHddGroupMask(&mask)", 4,
         [](void* r) { return EngineGetHddGroupMask(As<uint32_t>(r)); }, 15, {U32(0, 127)}},
        {"EngineGetHddGroupChannels(1, &mask)", 8,
         [](void* r) { return EngineGetHddGroupChannels(1, As<uint64_t>(r)); }, 0, {Zero(0, 8)}},
        {"EngineGetIscsiTarget(1, name)", ISCSI_TARGET_LEN,
         [](void* r) { return EngineGetIscsiTarget(1, As<char>(r)); }, 0,
         {Zero(0, ISCSI_TARGET_LEN)}},
        {"EngineGetNetHddConfig(&config)", sizeof(NetHddConfig),
         [](void* r) { return EngineGetNetHddConfig(As<NetHddConfig>(r)); }, 0, {}},
        {"EngineGetEsataConfig(&config)", sizeof(EsataConfig),
         [](void* r) { return EngineGetEsataConfig(As<EsataConfig>(r)); }, 0, {}},
        {"EngineGetSmartConfig(&config)", sizeof(SmartConfig),
         [](void* r) { return EngineGetSmartConfig(As<SmartConfig>(r)); }, 0, {}},

        // PTZ: only the protocol id of the decoder.
        {"EngineGetPtzDecoderConfig(1, &config)", sizeof(PtzDecoderConfig),
         [](void* r) { return EngineGetPtzDecoderConfig(1, As<PtzDecoderConfig>(r)); }, 0,
         {U16(12, 1)}},
        {"EngineGetPtzCopyConfig(&config)", sizeof(PtzDecoderConfig),
         [](void* r) { return EngineGetPtzCopyConfig(As<PtzDecoderConfig>(r)); }, 0, {}},

        // Recording and services: neither filled nor kept.
        {"EngineGetRecordCompress(1, &config)", sizeof(CompressConfig),
         [](void* r) { return EngineGetRecordCompress(1, As<CompressConfig>(r)); }, 0, {}},
        {"EngineGetEventCompress(1, &config)", sizeof(CompressConfig),
         [](void* r) { return EngineGetEventCompress(1, As<CompressConfig>(r)); }, 0, {}},
        {"EngineGetSubStreamCompress(1, &config)", sizeof(CompressConfig),
         [](void* r) { return EngineGetSubStreamCompress(1, As<CompressConfig>(r)); }, 0, {}},
        {"EngineGetRecordSchedule(1, &schedule)", sizeof(RecordSchedule),
         [](void* r) { return EngineGetRecordSchedule(1, As<RecordSchedule>(r)); }, 0, {}},
        {"EngineGetSerialConfig(&config)", sizeof(SerialConfig),
         [](void* r) { return EngineGetSerialConfig(As<SerialConfig>(r)); }, 0, {}},
        {"EngineGetNetServiceConfig(&config)", sizeof(NetServiceConfig),
         [](void* r) { return EngineGetNetServiceConfig(As<NetServiceConfig>(r)); }, 0, {}},
        {"EngineGetEmailConfig(&config)", sizeof(EmailConfig),
         [](void* r) { return EngineGetEmailConfig(As<EmailConfig>(r)); }, 0, {}},
        {"EngineGetSystemTime(&time)", sizeof(SystemTimeRecord),
         [](void* r) { return EngineGetSystemTime(As<SystemTimeRecord>(r)); }, 0, {}},

        // IP channels.
        {"EngineGetIpChannelMask(&mask)", 4,
         [](void* r) { return EngineGetIpChannelMask(As<uint32_t>(r)); }, 0, {Zero(0, 4)}},
        {"EngineGetIpChannelAlarmCount(1, &in, &out)", 2 * sizeof(int),
         [](void* r) {
             // The two counts share one record of two adjacent ints, so a single zero run over
             // both proves that each pointer was written.
             int* counts = As<int>(r);
             return EngineGetIpChannelAlarmCount(1, &counts[0], &counts[1]);
         },
         0, {Zero(0, 2 * sizeof(int))}},
        {"EngineGetIpChannelConfig(1, &config, 0)", sizeof(IpChannelConfig),
         [](void* r) { return EngineGetIpChannelConfig(1, As<IpChannelConfig>(r), nullptr); }, 0,
         {}},
        {"EngineGetIpChannelConfig(1, &config, &state): state", sizeof(int),
         [](void* r) {
             // Here the record under test is the state value alone. The config is a local the
             // operation needs as an argument; the row before this one checks that its bytes are
             // kept.
             IpChannelConfig config{};
             return EngineGetIpChannelConfig(1, &config, As<int>(r));
         },
         0, {Zero(0, sizeof(int))}},
        {"EngineGetIpChannelCompressAbility(1, &ability)", sizeof(IpcCompressAbility),
         [](void* r) { return EngineGetIpChannelCompressAbility(1, As<IpcCompressAbility>(r)); },
         0, {}},
        {"EngineSearchIpcs(&result)", sizeof(IpcSearchResult),
         [](void* r) { return EngineSearchIpcs(As<IpcSearchResult>(r)); }, 0,
         {Zero(0, offsetof(IpcSearchResult, count) + 4)}},
        {"EngineClearIpcSearch(&result)", sizeof(IpcSearchResult),
         [](void* r) { return EngineClearIpcSearch(As<IpcSearchResult>(r)); }, 0,
         {Zero(0, offsetof(IpcSearchResult, count) + 4)}},

        // Playback: the engine's own out values are 0; records and in/out
        // values stay the caller's.
        {"EnginePlaybackStartByFile(..., &handle, 1)", sizeof(int),
         [](void* r) {
             // Only the handle is the checked record. The channel array is an input with its first
             // entry set to 1 and the other 47 zero, and its contents are not compared afterwards.
             int32_t channels[48] = {1};
             return EnginePlaybackStartByFile(1, 1, channels, 1, 3, As<int>(r), 1);
         },
         0, {Zero(0, 4)}},
        {"EnginePlaybackStartByTime(..., &handle)", sizeof(int),
         [](void* r) {
             // As with the start by file, the array only feeds the call, and the expectation is
             // that the handle changes from the marker to 0.
             int32_t channels[48] = {1};
             return EnginePlaybackStartByTime(1, channels, 1, 0, 3600, 3, As<int>(r));
         },
         0, {Zero(0, 4)}},
        {"EnginePlaybackStartLocalFile(path, 3, &handle)", sizeof(int),
         [](void* r) { return EnginePlaybackStartLocalFile("/media/a.mp4", 3, As<int>(r)); }, 0,
         {Zero(0, 4)}},
        {"EnginePlaybackGetPosition(&pos, &end, 3)", 2 * sizeof(int),
         [](void* r) { return EnginePlaybackGetPosition(&As<int>(r)[0], &As<int>(r)[1], 3); }, 0,
         {Zero(0, 8)}},
        {"EngineGetPlaybackFileIndex(1, 3, &index, &count)", 2 * sizeof(int),
         [](void* r) { return EngineGetPlaybackFileIndex(1, 3, &As<int>(r)[0], &As<int>(r)[1]); },
         0, {Zero(0, 8)}},
        {"EnginePlaybackSetChannels(&request, 3, &tooMany)", sizeof(int),
         [](void* r) {
             // The checked record is the out value, which must become 0 while the operation
             // returns 1. The two have to be told apart: the result is not a copy of what was
             // written.
             PlaybackRequest request{};
             return EnginePlaybackSetChannels(&request, 3, As<int>(r));
         },
         1, {Zero(0, 4)}},
        {"EnginePlaybackGetFileInfo(&info, 1, 3)", sizeof(PlaybackFileInfo),
         [](void* r) { return EnginePlaybackGetFileInfo(As<PlaybackFileInfo>(r), 1, 3); }, 0, {}},
        {"EnginePlaybackShowSingleWindow(&tile, 1, 3)", sizeof(int),
         [](void* r) { return EnginePlaybackShowSingleWindow(As<int>(r), 1, 3); }, 0, {}},

        // Searches.
        {"EngineGetRecordFile(3, 1, &file)", sizeof(RecordFileInfo),
         [](void* r) { return EngineGetRecordFile(3, 1, As<RecordFileInfo>(r)); }, 0,
         {Bytes(0, {1})}},
        {"EngineGetRecordFileInfo(handle, &file)", sizeof(RecordFileInfo),
         [](void* r) { return EngineGetRecordFileInfo(nullptr, As<RecordFileInfo>(r)); }, 0,
         {Bytes(0, {1})}},
        {"EngineFindRecordInTime(results, &channel, 1, start, stop)", sizeof(int),
         [](void* r) {
             // The roles are turned round in this row: the record is the channel list the
             // operation reads, and it must come back unchanged. The results go to a local array
             // that is not inspected.
             int32_t results[8] = {};
             return EngineFindRecordInTime(results, As<int>(r), 1, 0, 86399);
         },
         0, {}},
        {"EngineGetSearchResult(3, 1, &result)", sizeof(EventSearchResult),
         [](void* r) { return EngineGetSearchResult(3, 1, As<EventSearchResult>(r)); }, 0, {}},
        {"EngineSearchLog(&entry, &result, 1, 0)", sizeof(LogEntry),
         [](void* r) {
             // The result record is a local, so this row checks only that the log entry passed in
             // keeps its bytes.
             LogSearchResult result{};
             EngineSearchLog(As<LogEntry>(r), &result, 1, 0);
             return 0LL;
         },
         0, {}},
        {"EngineGetLogSearchResult(&result)", sizeof(LogSearchResult),
         [](void* r) {
             // The lambda supplies the 0 itself, so the result column says nothing about this
             // operation; the row rests entirely on the record staying unchanged.
             EngineGetLogSearchResult(As<LogSearchResult>(r));
             return 0LL;
         },
         0, {}},

        // Backup: progress counts are the engine's, device records the browser's.
        {"EngineGetBackupProgress(&done, &total, 3)", 2 * sizeof(int),
         [](void* r) { return EngineGetBackupProgress(&As<int>(r)[0], &As<int>(r)[1], 3); }, 0,
         {Zero(0, 8)}},
        {"EngineGetBackupFormatProgress(&done, &total)", 2 * sizeof(int),
         [](void* r) { return EngineGetBackupFormatProgress(&As<int>(r)[0], &As<int>(r)[1]); }, 0,
         {Zero(0, 8)}},
        {"EngineGetBackupDeviceInfo(1, &info)", sizeof(BackupDeviceInfo),
         [](void* r) { return EngineGetBackupDeviceInfo(1, As<BackupDeviceInfo>(r)); }, 0, {}},
        {"EngineGetBackupPartitionInfo(1, 1, &info)", sizeof(BackupPartitionInfo),
         [](void* r) { return EngineGetBackupPartitionInfo(1, 1, As<BackupPartitionInfo>(r)); }, 0, {}},
        {"EngineGetBackupDeviceKind(1, text)", 128,
         [](void* r) { return EngineGetBackupDeviceKind(1, As<char>(r)); }, 0, {}},

        // The window system's event channel: nothing fetched, record cleared.
        {"EngineFetchEvent(&event)", sizeof(EngineEvent),
         [](void* r) { return EngineFetchEvent(As<EngineEvent>(r)); }, 0, {Zero(0, 32)}},
    };
    // An ASSERT failing inside the helper returns only from the helper, not from this test. That
    // is harmless as the last statement, but code added after it would still run.
    RunCases(cases);
}

TEST_F(EngineOperations, ResultsOfCommandsAndQuestions) {
    // With recordSize 0 and no writes, each row comes down to its result. Edge values sit side by
    // side on purpose: analog channels 1 and 16 are enabled while 0, 17 and -1 are not, yet
    // channel 40 still counts as an analog channel, so the two questions have different ranges.
    // Progress questions answer 100 even though no work was started, which lets a caller that
    // polls for completion finish at once.
    const std::vector<OpCase> cases = {
        // Live view.
        {"EngineStartPreview(3, 16, 1)", 0, [](void*) { return EngineStartPreview(3, 16, 1); }, 1},
        {"EngineStopPreview(1)", 0, [](void*) { return EngineStopPreview(1); }, 0},
        {"EnginePreviewNextPage(3, 1)", 0, [](void*) { return EnginePreviewNextPage(3, 1); }, 1},
        {"EnginePreviewPrevPage(3, 1)", 0, [](void*) { return EnginePreviewPrevPage(3, 1); }, 1},
        {"EngineShowSingleChannel(3, 5)", 0, [](void*) { return EngineShowSingleChannel(3, 5); }, 1},
        {"EngineShowSingleIpChannel(3, 2)", 0,
         [](void*) { return EngineShowSingleIpChannel(3, 2); }, 1},
        {"EnginePreviewSingleMode(5, 1)", 0, [](void*) { return EnginePreviewSingleMode(5, 1); }, 1},
        {"EngineSetPreviewWindows(3, 4, 1, 0)", 0,
         [](void*) { return EngineSetPreviewWindows(3, 4, 1, 0); }, 1},
        {"EngineAddPreviewChannel(3, 5)", 0, [](void*) { return EngineAddPreviewChannel(3, 5); }, 0},
        {"EngineGetPreviewBitrateLimit(1)", 0,
         [](void*) { return EngineGetPreviewBitrateLimit(1); }, 64},
        {"EngineGetPreviewChannelLimit(1)", 0,
         [](void*) { return EngineGetPreviewChannelLimit(1); }, 36},
        {"EngineGetIpCameraType(1)", 0, [](void*) { return EngineGetIpCameraType(1); }, 0},

        // PTZ capabilities at the channel edges.
        {"EngineGetPtzPresetCount(1)", 0, [](void*) { return EngineGetPtzPresetCount(1); }, 128},
        {"EngineGetPtzPresetCount(16)", 0, [](void*) { return EngineGetPtzPresetCount(16); }, 128},
        {"EngineGetPtzCruiseCount(1)", 0, [](void*) { return EngineGetPtzCruiseCount(1); }, 1},
        {"EngineGetPtzTrackCount(16)", 0, [](void*) { return EngineGetPtzTrackCount(16); }, 1},
        {"EngineGetPtzKeyPointCount(1)", 0, [](void*) { return EngineGetPtzKeyPointCount(1); }, 0},
        {"EngineGetPtzKeyPointCount(16)", 0,
         [](void*) { return EngineGetPtzKeyPointCount(16); }, 0},
        {"EngineGetPtzCruiseTimeMax(1)", 0, [](void*) { return EngineGetPtzCruiseTimeMax(1); }, 255},
        {"EngineGetPtzCruiseSpeedMin(1)", 0, [](void*) { return EngineGetPtzCruiseSpeedMin(1); }, 0},
        {"EngineGetPtzAddressMin(2)", 0, [](void*) { return EngineGetPtzAddressMin(2); }, 0},
        {"EngineGetPtzAddressMax(2)", 0, [](void*) { return EngineGetPtzAddressMax(2); }, 255},
        {"EnginePtzPresetHoldsTime(1)", 0, [](void*) { return EnginePtzPresetHoldsTime(1); }, 1},
        {"EnginePtzNeedsCruiseEdit(1)", 0, [](void*) { return EnginePtzNeedsCruiseEdit(1); }, 1},
        {"EnginePtzCanClearPreset(1)", 0, [](void*) { return EnginePtzCanClearPreset(1); }, 1},
        {"EnginePtzHasKeyPointTime(1)", 0, [](void*) { return EnginePtzHasKeyPointTime(1); }, 0},
        {"EngineGetPtzProtocolCount()", 0, [](void*) { return EngineGetPtzProtocolCount(); }, 3},

        // PTZ control.
        {"EnginePtzUp(1, 4, 1)", 0, [](void*) { return EnginePtzUp(1, 4, 1); }, 1},
        {"EnginePtzRightDown(1, 4, 0)", 0, [](void*) { return EnginePtzRightDown(1, 4, 0); }, 1},
        {"EnginePtzIrisClose(1, 1)", 0, [](void*) { return EnginePtzIrisClose(1, 1); }, 1},
        {"EnginePtzGotoPreset(1, 128)", 0, [](void*) { return EnginePtzGotoPreset(1, 128); }, 1},
        {"EnginePtzSetKeyPoint(1, 1, 0, 3, 5, 10)", 0,
         [](void*) { return EnginePtzSetKeyPoint(1, 1, 0, 3, 5, 10); }, 1},
        {"EnginePtzSetKeyPointSpeed(1, 1, 0, 3, 5)", 0,
         [](void*) { return EnginePtzSetKeyPointSpeed(1, 1, 0, 3, 5); }, 0},
        {"EnginePtzSetKeyPointTime(1, 1, 0, 3, 10)", 0,
         [](void*) { return EnginePtzSetKeyPointTime(1, 1, 0, 3, 10); }, 0},
        {"EnginePtzRunTrack(1, 1)", 0, [](void*) { return EnginePtzRunTrack(1, 1); }, 1},
        {"EnginePtzZoomToRect(0, 0, 0, 10, 10)", 0,
         [](void*) { return EnginePtzZoomToRect(0, 0, 0, 10, 10); }, 1},

        // Channels at the range edges.
        {"EngineIsAnalogChannelEnabled(0)", 0,
         [](void*) { return EngineIsAnalogChannelEnabled(0); }, 0},
        {"EngineIsAnalogChannelEnabled(1)", 0,
         [](void*) { return EngineIsAnalogChannelEnabled(1); }, 1},
        {"EngineIsAnalogChannelEnabled(16)", 0,
         [](void*) { return EngineIsAnalogChannelEnabled(16); }, 1},
        {"EngineIsAnalogChannelEnabled(17)", 0,
         [](void*) { return EngineIsAnalogChannelEnabled(17); }, 0},
        {"EngineIsAnalogChannelEnabled(-1)", 0,
         [](void*) { return EngineIsAnalogChannelEnabled(-1); }, 0},
        {"EngineIsAnalogChannel(40)", 0, [](void*) { return EngineIsAnalogChannel(40); }, 1},
        {"EngineHasIpChannels()", 0, [](void*) { return EngineHasIpChannels(); }, 0},
        {"EngineGetIpChannelCount()", 0, [](void*) { return EngineGetIpChannelCount(); }, 16},
        {"EngineIsIpChannelOnline(1)", 0, [](void*) { return EngineIsIpChannelOnline(1); }, 0},
        {"EngineHasAuxOutput()", 0, [](void*) { return EngineHasAuxOutput(); }, 0},
        {"EngineGetAuxOutputCount()", 0, [](void*) { return EngineGetAuxOutputCount(); }, 3},
        {"EngineTestIpc(...)", 0,
         [](void*) {
             // The operation takes the hardware address as a pointer to bytes, so it needs a named
             // array that lives through the call. The expected result is 0.
             const uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
             return EngineTestIpc(0, "pw", 0xC0A80001, 0xFFFFFF00, 8000, mac, 0, 0, 0, 0, 0, 1);
         },
         0},

        // Alarms and lists.
        {"EngineGetListItem(list, 1)", 0,
         [](void*) {
             // The operation returns a pointer, so it is reduced to 0 or 1 to fit the result
             // column; 0 means that a null item came back for this zeroed search record.
             IpcSearchResult result{};
             return static_cast<long long>(EngineGetListItem(&result, 1) != nullptr);
         },
         0},
        {"EngineGetAlarmOutState()", 0, [](void*) { return EngineGetAlarmOutState(); }, 0},
        {"EngineTriggerAllAlarmOut(1)", 0, [](void*) { return EngineTriggerAllAlarmOut(1); }, 0},
        {"EngineGetManualRecordMask()", 0,
         [](void*) { return static_cast<long long>(EngineGetManualRecordMask()); }, 0},

        // Playback, search, backup and disks.
        {"EnginePlaybackGetTotalTime(3)", 0, [](void*) { return EnginePlaybackGetTotalTime(3); }, 0},
        {"EnginePlaybackGetSpeed(3)", 0, [](void*) { return EnginePlaybackGetSpeed(3); }, 4},
        {"EnginePlaybackSetChannels(&request, 3, 0)", 0,
         [](void*) {
             // Leaves out the optional out value and still expects 1, the same result as with the
             // pointer given in the getters' table.
             PlaybackRequest request{};
             return EnginePlaybackSetChannels(&request, 3, nullptr);
         },
         1},
        {"EnginePlaybackGetClipSize(3)", 0,
         [](void*) { return static_cast<long long>(EnginePlaybackGetClipSize(3)); }, 0},
        {"EngineGetEventSearchProgress(1)", 0,
         [](void*) { return EngineGetEventSearchProgress(1); }, 100},
        {"EngineGetSearchResultCount(0, 3)", 0,
         [](void*) { return EngineGetSearchResultCount(0, 3); }, 0},
        {"EngineGetBackupDeviceCount()", 0, [](void*) { return EngineGetBackupDeviceCount(); }, 0},
        {"EngineCheckBackupDevice(1)", 0, [](void*) { return EngineCheckBackupDevice(1); }, 0},
        {"EngineGetHddFormatProgress(0, 0)", 0,
         [](void*) { return EngineGetHddFormatProgress(0, 0); }, 100},
        {"EngineIsFormatting()", 0, [](void*) { return EngineIsFormatting(); }, 0},
        {"EngineIscsiSearch(\"10.0.0.9\", 3260)", 0,
         [](void*) { return EngineIscsiSearch("10.0.0.9", ISCSI_PORT); }, 0},

        // The window system and device questions.
        {"EngineRefreshDisplayRect(3, &rect)", 0,
         [](void*) {
             // Passed from a local instead of the case's record, so only the result is checked
             // here and not whether the rectangle keeps its values.
             RefreshRect rect{0, 8, 2, 64, 32};
             return EngineRefreshDisplayRect(3, &rect);
         },
         0},
        {"EngineIsUpgrading()", 0, [](void*) { return EngineIsUpgrading(); }, 0},
        {"EngineIsWarmStart()", 0, [](void*) { return EngineIsWarmStart(); }, 0},
        {"EngineGetUpgradeProgress()", 0, [](void*) { return EngineGetUpgradeProgress(); }, 100},
        {"EngineSupportsHighResolution()", 0,
         [](void*) { return EngineSupportsHighResolution(); }, 1},
        {"EngineGetChannelMaxResolution(1)", 0,
         [](void*) { return EngineGetChannelMaxResolution(1); }, 2},
        {"EngineGetMaxBitrate(1, 1)", 0, [](void*) { return EngineGetMaxBitrate(1, 1); }, 6144},
        {"EngineGetGateway()", 0, [](void*) { return static_cast<long long>(EngineGetGateway()); },
         0},
    };
    RunCases(cases);
}

// A layout's tile count names the row of PreviewConfig numbered by the
// layout's stored code (row 0 serves no layout); every count, even one no
// layout has, gives a row inside the record.
TEST_F(EngineOperations, LayoutTypeNamesARowOfTheRecord) {
    // The expected rows follow one rule: take the smallest layout that holds the tiles. Five tiles
    // do not fit the layout of 4, so they get the layout of 6, which is row 3; 7 goes to 8 and 12
    // goes to 16. Counts below 1 use row 1 and counts above 16 stay at row 6.
    struct Case {
        int tiles;
        int row;
    } cases[] = {{1, 1}, {4, 2},  {6, 3}, {8, 4}, {9, 5},  {16, 6},  // 16: also the analog count
                 {0, 1}, {-3, 1}, {2, 2}, {5, 3}, {7, 4},  {12, 6}, {17, 6}, {64, 6}};
    for (const Case& c : cases) {
        // The exact row is checked first and the bounds after it. The bounds state the rule a
        // caller relies on when it uses the result as an index into the record without testing it.
        int row = EngineGetLayoutType(c.tiles);
        EXPECT_EQ(row, c.row) << c.tiles << " tiles";
        EXPECT_GE(row, 0);
        EXPECT_LT(row, PREVIEW_ROW_COUNT);
    }
    // The six layouts in code order read their own rows.
    static constexpr int kTilesOfCode[] = {1, 4, 6, 8, 9, 16};
    // Codes count from 1 and the array from 0, hence the minus one: code 4 reads entry 3, which is
    // 8 tiles, and must map back to 4. The loop needs the layout constants to be consecutive and
    // the array to have one entry per code, in code order.
    for (int code = PREVIEW_LAYOUT_1; code <= PREVIEW_LAYOUT_16; ++code)
        EXPECT_EQ(EngineGetLayoutType(kTilesOfCode[code - 1]), code);
}

TEST_F(EngineOperations, PtzDragDirection) {
    // The code depends only on the signs of the two differences. Codes 1 to 4 are the diagonals, 5
    // to 8 the moves along a single axis, and 0 means that start and end are the same point. A
    // difference of one is enough: (0,0) to (-1,-1) is already diagonal 1, and (-5,7) to (-5,8) is
    // 8. Negative coordinates follow the same rule.
    struct Case {
        int x0, y0, x1, y1;
        int direction;
    } cases[] = {
        {100, 100, 50, 50, 1},   {100, 100, 150, 50, 2}, {100, 100, 50, 150, 3},
        {100, 100, 150, 150, 4}, {100, 100, 50, 100, 5}, {100, 100, 100, 50, 6},
        {100, 100, 150, 100, 7}, {100, 100, 100, 150, 8}, {100, 100, 100, 100, 0},
        {0, 0, -1, -1, 1},       {-5, 7, -5, 8, 8},
    };
    // The message prints both points, since the rows have no name and a bare pair of direction
    // numbers would not show which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(EnginePtzGetDirection(c.x0, c.y0, c.x1, c.y1), c.direction)
            << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ")";
}

// The decoder read names the maker's protocol in row 0 of the engine's
// protocol list, without filling the other rows or the count.
TEST_F(EngineOperations, DecoderReadNamesTheMakerProtocol) {
    // This pointer is read again after the decoder call and has to show the new name, so it must
    // refer to the engine's own list and not to a snapshot.
    const PtzProtocolList* list = GetPtzProtocolList();
    // An ASSERT, because a name already present before the call would make the later check of row
    // 0 prove nothing.
    ASSERT_EQ(list->rows[0].name[0], '\0');
    PtzDecoderConfig config{};
    // Address and baud rate get distinct nonzero values so that a read which overwrote or
    // defaulted them would be noticed.
    config.address = 7;
    config.baudRate = 9;
    EXPECT_EQ(EngineGetPtzDecoderConfig(4, &config), 0);
    // The protocol is the one field of this config that changes, from 0 to 1.
    EXPECT_EQ(config.protocol, 1);
    EXPECT_EQ(config.address, 7);
    EXPECT_EQ(config.baudRate, 9u);
    EXPECT_STREQ(list->rows[0].name, "SELVANTOR");
    EXPECT_EQ(list->rows[1].name[0], '\0');
    // The count stays 0 although row 0 now has a name, so it cannot be used to tell whether that
    // row is filled.
    EXPECT_EQ(list->count, 0);

    // A line never set up runs at 9600 baud with 8 data bits; one set up at
    // 50 baud keeps its bits.
    PtzDecoderConfig fresh{};
    EngineGetPtzDecoderConfig(4, &fresh);
    EXPECT_EQ(fresh.baudRate, SERIAL_BAUD_9600);
    EXPECT_EQ(fresh.dataBits, SERIAL_DATA_BITS_8);
    // The baud rate is 0 here as well, but the data bits are not. A zero rate alone therefore must
    // not trigger the defaults, or a line set to that rate would silently change speed.
    PtzDecoderConfig slow{};
    slow.dataBits = 1;
    EngineGetPtzDecoderConfig(4, &slow);
    EXPECT_EQ(slow.baudRate, 0u);
    EXPECT_EQ(slow.dataBits, 1);
}

// Operations whose record or out value is optional accept none.
TEST_F(EngineOperations, OptionalRecordsMayBeNull) {
    // These calls pass their own null pointers, so run takes no record and there are no bytes to
    // compare. What is tested is that the call returns at all, and with the right value.
    struct Case {
        const char* call;
        std::function<long long()> run;
        // Leaving out the record must not change the answer: the disk list still returns 8 and the
        // group mask still returns 15, exactly as when they have somewhere to write.
        long long result;
    } cases[] = {
        {"EngineGetIpChannelMask(0)", [] { return EngineGetIpChannelMask(nullptr); }, 0},
        {"EngineGetIpChannelConfig(1, &config, 0)",
         [] {
             // Only the state pointer is null in this row; the config itself is still supplied.
             IpChannelConfig config{};
             return EngineGetIpChannelConfig(1, &config, nullptr);
         },
         0},
        {"EnginePlaybackSetChannels(&request, 3, 0)",
         [] {
             // The request is still supplied, and only the out value after it is left out.
             PlaybackRequest request{};
             return EnginePlaybackSetChannels(&request, 3, nullptr);
         },
         1},
        {"EngineSetMotionTestCallback(0)", [] { return EngineSetMotionTestCallback(nullptr); }, 0},
        {"EngineGetNetConfig(0)", [] { return EngineGetNetConfig(nullptr); }, 0},
        // Out records the engine writes: none given, nothing written.
        {"EngineGetHddList(0)", [] { return EngineGetHddList(nullptr); }, 8},
        {"EngineGetHddGroupMask(0)", [] { return EngineGetHddGroupMask(nullptr); }, 15},
        {"EngineGetHddGroupChannels(1, 0)", [] { return EngineGetHddGroupChannels(1, nullptr); }, 0},
        {"EngineGetPreviewConfig(3, 0)", [] { return EngineGetPreviewConfig(3, nullptr); }, 0},
        {"EngineGetEventOutputConfig(3, 0)", [] { return EngineGetEventOutputConfig(3, nullptr); },
         0},
        {"EngineGetPictureConfig(1, 0)", [] { return EngineGetPictureConfig(1, nullptr); }, 0},
        {"EngineGetAlarmInConfig(0, 0)", [] { return EngineGetAlarmInConfig(0, nullptr); }, 0},
        {"EngineGetAlarmOutConfig(0, 0)", [] { return EngineGetAlarmOutConfig(0, nullptr); }, 0},
        {"EngineGetPtzDecoderConfig(1, 0)", [] { return EngineGetPtzDecoderConfig(1, nullptr); }, 0},
        {"EngineGetRecordFile(3, 1, 0)", [] { return EngineGetRecordFile(3, 1, nullptr); }, 0},
        {"EngineGetAlarmStatusList(3, 0)", [] { return EngineGetAlarmStatusList(3, nullptr); }, 0},
        {"EngineGetIpChannelAlarmCount(1, 0, 0)",
         [] { return EngineGetIpChannelAlarmCount(1, nullptr, nullptr); }, 0},
        {"EngineSearchIpcs(0)", [] { return EngineSearchIpcs(nullptr); }, 0},
        {"EnginePlaybackGetPosition(0, 0, 3)",
         [] { return EnginePlaybackGetPosition(nullptr, nullptr, 3); }, 0},
        {"EnginePlaybackStartLocalFile(0, 3, 0)",
         [] { return EnginePlaybackStartLocalFile(nullptr, 3, nullptr); }, 0},
        {"EngineGetPlaybackFileIndex(1, 3, 0, 0)",
         [] { return EngineGetPlaybackFileIndex(1, 3, nullptr, nullptr); }, 0},
        {"EngineGetBackupProgress(0, 0, 3)",
         [] { return EngineGetBackupProgress(nullptr, nullptr, 3); }, 0},
        {"EngineGetIscsiTarget(1, 0)", [] { return EngineGetIscsiTarget(1, nullptr); }, 0},
        {"EngineFetchEvent(0)", [] { return EngineFetchEvent(nullptr); }, 0},
    };
    // An operation that wrote through its null pointer would normally end the whole test program
    // here, so no failure message would name the row.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.result) << c.call;
}

}  // namespace
