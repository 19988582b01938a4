// What the alarm screens' tests share: an engine whose alarm records, IP
// channels (alarm counts, addresses, online state) and PTZ counts live in
// the test, with every write and save recorded, and helpers that drive a
// page the way its controls notify it.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "list_rows.h"
#include "screen_harness.h"
#include "window.h"

// Stands in for the engine under the alarm screens: functions in alarm_engine answer from the one
// global g_alarm and log what is written to it. AlarmScreenTest's SetUp resets that state and
// hooks the functions into the engine's table, and its TearDown unhooks them. A test then fills
// g_alarm, opens a screen, drives it through the notification helpers and looks at the logs. A
// derived fixture has to call this SetUp first and make its own changes afterwards, or they are
// overwritten.
struct AlarmEngine {
    std::map<int, AlarmInConfig> ins;    // by engine index; missing: zeros
    std::map<int, AlarmOutConfig> outs;
    // The writes in order, repeats included; ins holds just the last record of an index, so order
    // and count can be checked only here.
    std::vector<std::pair<int, AlarmInConfig>> inWrites;
    std::vector<std::pair<int, AlarmOutConfig>> outWrites;
    std::vector<int> applies;
    int saves = 0;
    // Bit k - 1 stands for IP channel k: 0x30 is channels 5 and 6.
    uint32_t ipMask = 0;
    int hasIp = 0;
    std::set<int> online;                          // IP channels
    std::map<int, std::pair<int, int>> ipCounts;   // IP channel: inputs, outputs
    std::map<int, std::string> addresses;          // IP channel: address (up to 64 bytes)
    std::set<int> analogDisabled;
    std::map<int, int> presets, cruises, tracks;   // PTZ channel: count
    int analogChannels = 4;
};
// Inline, so that the test files including this header share one object.
inline AlarmEngine g_alarm;

namespace alarm_engine {
// An index without a record leaves *r untouched and still returns 0, so the caller sees whatever
// it had put there.
inline int GetIn(int i, AlarmInConfig* r) {
    if (auto it = g_alarm.ins.find(i); it != g_alarm.ins.end()) *r = it->second;
    return 0;
}
// Logs the write and also stores it, so that a later GetIn returns the new record.
inline int SetIn(int, int i, const AlarmInConfig* r) {
    g_alarm.inWrites.emplace_back(i, *r);
    g_alarm.ins[i] = *r;
    return 0;
}
// Keeps the index alone; the record passed in is not looked at.
inline int ApplyIn(int i, const AlarmInConfig*) {
    g_alarm.applies.push_back(i);
    return 0;
}
inline int GetOut(int i, AlarmOutConfig* r) {
    if (auto it = g_alarm.outs.find(i); it != g_alarm.outs.end()) *r = it->second;
    return 0;
}
inline int SetOut(int, int i, const AlarmOutConfig* r) {
    g_alarm.outWrites.emplace_back(i, *r);
    g_alarm.outs[i] = *r;
    return 0;
}
// The comma counts the save and then returns 0, as the other calls do.
inline int Save() { return ++g_alarm.saves, 0; }
inline int HasIp() { return g_alarm.hasIp; }
inline int IpMask(uint32_t* m) { return *m = g_alarm.ipMask, 0; }
inline int Online(int k) { return g_alarm.online.count(k) ? 1 : 0; }
// Either pointer may be null when the caller wants one count only.
inline int Counts(int k, int* in, int* out) {
    if (auto it = g_alarm.ipCounts.find(k); it != g_alarm.ipCounts.end()) {
        if (in) *in = it->second.first;
        if (out) *out = it->second.second;
    }
    return 0;  // writes nothing for a camera it does not know
}
// Copies the bytes without a terminator: an address that fills the field arrives unterminated, and
// behind a shorter one the caller's own bytes remain.
inline int IpConfig(int k, IpChannelConfig* c, int*) {
    if (auto it = g_alarm.addresses.find(k); it != g_alarm.addresses.end())
        std::memcpy(c->address, it->second.data(), std::min(it->second.size(), sizeof c->address));
    return 0;
}
// Channels count from 1. One outside 1 to analogChannels is off, and analogDisabled makes gaps
// within that range.
inline int AnalogEnabled(int c) { return c >= 1 && c <= g_alarm.analogChannels && !g_alarm.analogDisabled.count(c); }
// Looks up with find, since operator[] would add an entry and does not work on a const map; an
// unknown channel has 0.
inline int Count(const std::map<int, int>& m, int c) {
    auto it = m.find(c);
    return it == m.end() ? 0 : it->second;
}
inline int Presets(int c) { return Count(g_alarm.presets, c); }
inline int Cruises(int c) { return Count(g_alarm.cruises, c); }
inline int Tracks(int c) { return Count(g_alarm.tracks, c); }
// Copies the abilities at the time of the call, so a test may change GetDeviceAbility() after
// SetUp and still be heard.
inline int Ability(DeviceAbility* a) { return *a = *GetDeviceAbility(), 0; }
}  // namespace alarm_engine

// The record starts zeroed and strncpy leaves the last byte alone, so the name stays terminated;
// one that is too long is cut.
inline AlarmInConfig NamedIn(const char* name, int type = 0) {
    AlarmInConfig r{};
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.type = static_cast<uint8_t>(type);
    return r;
}
inline AlarmOutConfig NamedOut(const char* name, int delay = 0) {
    AlarmOutConfig r{};
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.delay = static_cast<uint32_t>(delay);
    return r;
}

// One entry of the engine's alarm status list.
inline AlarmStatusEntry StatusEntry(int kind, int value, const char* address = "") {
    AlarmStatusEntry e{};
    e.kind = kind;
    e.value = value;
    std::strncpy(e.address, address, sizeof e.address - 1);
    return e;
}

// The alarm lists: a cell's text, the rows, a row's data word and check.
inline std::string Cell(HWND list, int row, int column) { return ListCellText(list, row, column); }
inline int Rows(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
inline int RowNumber(HWND list, int row) { return static_cast<int>(SendMessage(list, LVM_GETITEMDATA, row, 0)); }
inline int RowChecked(HWND list, int row) { return static_cast<int>(SendMessage(list, LVM_GETCHECK, row, 0)); }

// The overrides live in o_ for the length of one test; the static helpers below work on any window
// with the control ids given.
class AlarmScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_alarm = AlarmEngine{};
        DeviceAbility* a = GetDeviceAbility();
        a->alarmInCount = 4;
        a->alarmOutCount = 2;
        a->analogChanCount = 4;
        a->firstChannel = 1;
        using namespace alarm_engine;
        // The hooks go in after g_alarm has been reset, so none of them answers with an earlier
        // test's state.
        o_.emplace_back(Hold(&EngineOps::GetAlarmInConfig, GetIn));
        o_.emplace_back(Hold(&EngineOps::SetAlarmInConfig, SetIn));
        o_.emplace_back(Hold(&EngineOps::ApplyAlarmInConfig, ApplyIn));
        o_.emplace_back(Hold(&EngineOps::GetAlarmOutConfig, GetOut));
        o_.emplace_back(Hold(&EngineOps::SetAlarmOutConfig, SetOut));
        o_.emplace_back(Hold(&EngineOps::SaveParams, Save));
        o_.emplace_back(Hold(&EngineOps::HasIpChannels, HasIp));
        o_.emplace_back(Hold(&EngineOps::GetIpChannelMask, IpMask));
        o_.emplace_back(Hold(&EngineOps::IsIpChannelOnline, Online));
        o_.emplace_back(Hold(&EngineOps::GetIpChannelAlarmCount, Counts));
        o_.emplace_back(Hold(&EngineOps::GetIpChannelConfig, IpConfig));
        o_.emplace_back(Hold(&EngineOps::IsAnalogChannelEnabled, AnalogEnabled));
        o_.emplace_back(Hold(&EngineOps::GetPtzPresetCount, Presets));
        o_.emplace_back(Hold(&EngineOps::GetPtzCruiseCount, Cruises));
        o_.emplace_back(Hold(&EngineOps::GetPtzTrackCount, Tracks));
        o_.emplace_back(Hold(&EngineOps::GetAbility, Ability));
    }
    void TearDown() override {
        // Drops the overrides while the base fixture is still up, in the reverse order of SetUp.
        o_.clear();
        ScreenTest::TearDown();
    }

    // Packs the notification as a control sends it: code in the high 16 bits, id in the low ones,
    // the control's window as LPARAM. Code 1 from id 0x1059 makes 0x11059.
    static void Notify(HWND window, int id, int code) {
        SendMessage(window, MSG_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Sets the value first and notifies second, because a page that handles the notification reads
    // the control then. SetCheck and SetText keep the same order.
    static void Choose(HWND window, int id, int value) {
        SendDlgItemMessage(window, id, CB_SETCURINDEX, value, 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static void SetCheck(HWND window, int id, int on) {
        SendDlgItemMessage(window, id, BM_SETCHECK, on, 0);
        Notify(window, id, BN_CLICKED);
    }
    static int Spin(HWND window, int id) { return static_cast<int>(SendDlgItemMessage(window, id, CB_GETSPINVALUE, 0, 0)); }
    static void SetText(HWND window, int id, const char* text) {
        SetDlgItemText(window, id, text);
        Notify(window, id, EN_CHANGE);
    }
    // Pages count from 0; the sheet control returns the page's window as the message's result.
    static HWND Page(HWND sheetDialog, int index) {
        HWND sheet = GetDlgItem(sheetDialog, 4143);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }
    static int PageCount(HWND sheetDialog) {
        return static_cast<int>(SendDlgItemMessage(sheetDialog, 4143, PSM_GETPAGECOUNT, 0, 0));
    }

private:
    // A common base for overrides of different function types, so that one vector can own them;
    // the virtual destructor makes sure the derived part, with its override, is destroyed.
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class Fn>
    struct Held : Slot {
        EngineOverride<Fn> o;
        Held(Fn EngineOps::*s, Fn f) : o(s, f) {}
    };
    // Fn is deduced from the table's member and from the function alike, so a function whose
    // signature does not fit its slot fails to compile.
    template <class Fn>
    static std::unique_ptr<Slot> Hold(Fn EngineOps::*slot, Fn fn) {
        return std::make_unique<Held<Fn>>(slot, fn);
    }
    std::vector<std::unique_ptr<Slot>> o_;
};
