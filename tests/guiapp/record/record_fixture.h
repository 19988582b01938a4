// What the record screens' tests share: an engine whose recording records
// live in the test (schedules, compression, eSATA, IP channels, users), with
// reads and writes that can be made to fail per channel, and small helpers
// that drive a page the way its controls notify it.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "control.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "screen_harness.h"
#include "window.h"

// Keeps the recording settings of a test engine as plain data in g_rec, which the functions in
// record_engine read and write. RecordScreenTest empties g_rec and routes the EngineOps entries to
// those functions for the length of one test, so a test fills g_rec after SetUp and before it
// opens a screen. Writes of schedules, compression and eSATA are logged as well as stored, and a
// refused write leaves neither trace. The static helpers change a control and then send its window
// the notification, because the page acts on the notification.
struct RecordEngine {
    // The schedule tests number channels from 1, so 65 places reach channel 64, and index 0 is
    // valid too.
    static constexpr int kChannels = 65;
    std::array<RecordSchedule, kChannels> schedules{};
    std::array<std::array<CompressConfig, kChannels>, 3> compress{};  // by stream kind value
    std::vector<int> scheduleWrites;                                   // channels, in order
    std::vector<std::pair<int, int>> compressWrites;                   // (kind, channel)
    // A channel in one of these sets gets -1 from the matching call. failCompressWrite holds for
    // the three stream kinds alike.
    std::set<int> failScheduleRead, failScheduleWrite, failCompressWrite;
    EsataConfig esata{};
    std::vector<EsataConfig> esataWrites;
    uint32_t ipMask = 0;
    int hasIp = 0;
    IpcCompressAbility ability{};
    int saves = 0;
};
// Inline, so that every source file including this header shares the one object.
inline RecordEngine g_rec;

namespace record_engine {
inline bool InRange(int c) { return c >= 0 && c < RecordEngine::kChannels; }
inline int GetSchedule(int c, RecordSchedule* r) {
    // Returns before *r is touched, so after a failed read the caller still has whatever its
    // record held before.
    if (!InRange(c) || g_rec.failScheduleRead.count(c)) return -1;
    *r = g_rec.schedules[c];
    return 0;
}
inline int SetSchedule(int, int c, const RecordSchedule* r) {
    // The refusal comes before the log entry, so scheduleWrites lists stored schedules and not
    // attempts.
    if (!InRange(c) || g_rec.failScheduleWrite.count(c)) return -1;
    g_rec.scheduleWrites.push_back(c);
    g_rec.schedules[c] = *r;
    return 0;
}
// Each Kind makes a separate plain function, so three engine entries of one signature share this
// body and still reach their own table.
template <int Kind>
int GetCompress(int c, CompressConfig* r) {
    if (!InRange(c)) return -1;
    *r = g_rec.compress[Kind][c];
    return 0;
}
template <int Kind>
int SetCompress(int, int c, const CompressConfig* r) {
    if (!InRange(c) || g_rec.failCompressWrite.count(c)) return -1;
    g_rec.compressWrites.emplace_back(Kind, c);
    g_rec.compress[Kind][c] = *r;
    return 0;
}
inline int GetEsata(EsataConfig* e) {
    *e = g_rec.esata;
    return 0;
}
inline int SetEsata(int, const EsataConfig* e) {
    g_rec.esataWrites.push_back(*e);
    g_rec.esata = *e;
    return 0;
}
inline int Save() {
    ++g_rec.saves;
    return 0;
}
inline int HasIp() { return g_rec.hasIp; }
inline int IpMask(uint32_t* m) {
    *m = g_rec.ipMask;
    return 0;
}
// The channel is ignored: every IP channel reports the same ability record.
inline int Ability(int, IpcCompressAbility* a) {
    *a = g_rec.ability;
    return 0;
}
}  // namespace record_engine

class RecordScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // g_rec outlives the fixture, so without this reset a test would inherit the records, logs
        // and failures of the one before.
        g_rec = RecordEngine{};
        using namespace record_engine;
        o1_.emplace(&EngineOps::GetRecordSchedule, GetSchedule);
        o2_.emplace(&EngineOps::SetRecordSchedule, SetSchedule);
        o3_.emplace(&EngineOps::GetRecordCompress, GetCompress<0>);
        o4_.emplace(&EngineOps::GetSubStreamCompress, GetCompress<1>);
        o5_.emplace(&EngineOps::GetEventCompress, GetCompress<2>);
        // The number given to each setter must match its getter's above, or a page would read back
        // another stream's record than it wrote.
        o6_.emplace(&EngineOps::SetRecordCompress, SetCompress<0>);
        o7_.emplace(&EngineOps::SetSubStreamCompress, SetCompress<1>);
        o8_.emplace(&EngineOps::SetEventCompress, SetCompress<2>);
        o9_.emplace(&EngineOps::GetEsataConfig, GetEsata);
        o10_.emplace(&EngineOps::SetEsataConfig, SetEsata);
        o11_.emplace(&EngineOps::SaveParams, Save);
        o12_.emplace(&EngineOps::HasIpChannels, HasIp);
        o13_.emplace(&EngineOps::GetIpChannelMask, IpMask);
        o14_.emplace(&EngineOps::GetIpChannelCompressAbility, Ability);
    }
    void TearDown() override {
        o1_.reset(), o2_.reset(), o3_.reset(), o4_.reset(), o5_.reset(), o6_.reset(), o7_.reset();
        o8_.reset(), o9_.reset(), o10_.reset(), o11_.reset(), o12_.reset(), o13_.reset(), o14_.reset();
        ScreenTest::TearDown();
    }

    // Chooses the item of that value in a combo box and tells its window
    // as the box does.
    static void Choose(HWND window, int id, int value) {
        // Selects by the item's value; ChooseRow below selects by position, which is needed where
        // items share a value, as in the schedule's day box.
        SendDlgItemMessage(window, id, CB_SETCURINDEX, value, 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static void ChooseRow(HWND window, int id, int row) {
        SendDlgItemMessage(window, id, CB_SETCURSEL, row, 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static void Notify(HWND window, int id, int code) {
        // The code goes into the high half and the id into the low 16 bits: code 1 from control
        // 4143 gives 0x1102F. An id above 0xFFFF would spill into the code.
        SendMessage(window, MSG_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    static void SetCheck(HWND window, int id, int on) {
        // The state is set before the notification, so a handler that reads the box finds the new
        // value.
        SendDlgItemMessage(window, id, BM_SETCHECK, on, 0);
        Notify(window, id, BN_CLICKED);
    }
    static int Value(HWND window, int id) {
        return static_cast<int>(SendDlgItemMessage(window, id, CB_GETCURINDEX, 0, 0));
    }
    static bool Exists(HWND window, int id) {
        HWND h = GetDlgItem(window, id);
        // Both a null and an invalid handle count as a missing control.
        return h && h != HWND_INVALID;
    }
    // Page index of the record settings sheet.
    static HWND Page(HWND sheetDialog, int index) {
        HWND sheet = GetDlgItem(sheetDialog, 4143);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }

private:
    // Optional, so that the overrides begin in SetUp and end in TearDown rather than with the
    // fixture object.
    template <class Fn>
    using O = std::optional<EngineOverride<Fn>>;
    O<decltype(EngineOps::GetRecordSchedule)> o1_;
    O<decltype(EngineOps::SetRecordSchedule)> o2_;
    O<decltype(EngineOps::GetRecordCompress)> o3_, o4_, o5_;
    O<decltype(EngineOps::SetRecordCompress)> o6_, o7_, o8_;
    O<decltype(EngineOps::GetEsataConfig)> o9_;
    O<decltype(EngineOps::SetEsataConfig)> o10_;
    O<decltype(EngineOps::SaveParams)> o11_;
    O<decltype(EngineOps::HasIpChannels)> o12_;
    O<decltype(EngineOps::GetIpChannelMask)> o13_;
    O<decltype(EngineOps::GetIpChannelCompressAbility)> o14_;
};
