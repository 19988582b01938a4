// What the camera list, IP camera, output settings and channel sequence
// tests share: an engine whose channels, IP channel records, found devices,
// output layouts and refusals live in the test, with every write recorded,
// and helpers that drive a dialog the way its controls notify it.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "control_listview.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "window.h"

// The whole state of the test engine. The functions in camera_engine read it and record calls in
// it; a test fills in what a screen should find and afterwards reads what the screen wrote.
struct CameraEngine {
    int analog = 16;
    std::set<int> disabled;  // analog channels switched off
    int hasIp = 0;
    // Mask, count, records and states are independent of one another. Nothing derives one from the
    // rest, so a test that adds an IP channel sets each one its screen reads.
    uint32_t ipMask = 0;
    int ipCount = 0;
    std::map<int, IpChannelConfig> ipRecords;  // by IP channel
    std::map<int, int> ipStates;
    std::set<int> unreadablePictures;
    std::map<int, std::string> names;
    std::array<PreviewConfig, 4> previews{};
    std::array<EventOutputConfig, 4> events{};
    // The result fields are what the matching calls return. Zero accepts the call; for the preview
    // and event writes another value also keeps the stored record unchanged.
    int previewSetResult = 0;
    int eventSetResult = 0;
    int addResult = 0;
    int setIpcResult = 0;
    int testResult = 0;
    // Filled by each call, refused ones included, so a test can check what was attempted as well
    // as what was accepted.
    std::vector<std::pair<int, IpChannelConfig>> added;  // IP channel, record
    std::vector<std::pair<int, IpChannelConfig>> setIpc;
    std::vector<IpcSearchEntry> found;
    int searches = 0;
    int saves = 0;
};
// The engine functions below get no context argument, so their state has to be global;
// CameraEngineScope resets it for each test.
inline CameraEngine g_camera;

namespace camera_engine {
// Channels count from 1 here: with 16 analog channels, 0 and 17 are off, as is a number listed in
// disabled.
inline int AnalogOn(int c) { return c >= 1 && c <= g_camera.analog && !g_camera.disabled.count(c); }
inline int HasIp() { return g_camera.hasIp; }
// The comma expression stores the mask first and then returns 0 for success.
inline int IpMask(uint32_t* m) { return *m = g_camera.ipMask, 0; }
inline int IpCount() { return g_camera.ipCount; }
// A channel without a record leaves the caller's record as it was and still reports success. A
// missing state reads as 0, and the state pointer may be null.
inline int GetIp(int n, IpChannelConfig* r, int* state) {
    if (auto it = g_camera.ipRecords.find(n); it != g_camera.ipRecords.end()) *r = it->second;
    if (state) *state = g_camera.ipStates.count(n) ? g_camera.ipStates[n] : 0;
    return 0;
}
// Fills in just the name, cut to the size of the field. A channel without a name succeeds with the
// record untouched; one in unreadablePictures fails with -1.
inline int Picture(int c, PictureConfig* r) {
    if (g_camera.unreadablePictures.count(c)) return -1;
    if (auto it = g_camera.names.find(c); it != g_camera.names.end())
        std::snprintf(r->name, sizeof r->name, "%s", it->second.c_str());
    return 0;
}
// An output outside 0 to 3 still returns 0 but leaves the caller's record unchanged.
inline int GetPreview(int out, PreviewConfig* r) {
    if (out >= 0 && out < 4) *r = g_camera.previews[out];
    return 0;
}
// Stores the record only when the preset result is 0, so after a refusal a new read gives the old
// layout, as a screen would find it.
inline int SetPreview(int, int out, const PreviewConfig* r) {
    if (g_camera.previewSetResult == 0 && out >= 0 && out < 4) g_camera.previews[out] = *r;
    return g_camera.previewSetResult;
}
inline int GetEvent(int out, EventOutputConfig* r) {
    if (out >= 0 && out < 4) *r = g_camera.events[out];
    return 0;
}
// Follows the same rule as SetPreview: a refused write leaves the stored event output as it was.
inline int SetEvent(int, int out, const EventOutputConfig* r) {
    if (g_camera.eventSetResult == 0 && out >= 0 && out < 4) g_camera.events[out] = *r;
    return g_camera.eventSetResult;
}
inline int Save() { return ++g_camera.saves, 0; }
// Notes the call before returning the preset result. It does not touch ipRecords or ipCount, so an
// added channel does not appear in later reads by itself.
inline int Add(int, int n, const IpChannelConfig* r, int) {
    g_camera.added.emplace_back(n, *r);
    return g_camera.addResult;
}
inline int SetIpc(int, int n, const IpChannelConfig* r, int) {
    g_camera.setIpc.emplace_back(n, *r);
    return g_camera.setIpcResult;
}
// Hands out the address of the found vector itself, which Item uses to recognise the list. The
// count is taken now, so devices added to found later need another search.
inline int Search(IpcSearchResult* r) {
    ++g_camera.searches;
    r->list = &g_camera.found;
    r->count = static_cast<int>(g_camera.found.size());
    return 0;
}
// Empties just the caller's result; found is kept, so the next search reports the same devices.
inline int Clear(IpcSearchResult* r) {
    r->list = nullptr;
    r->count = 0;
    return 0;
}
// Positions count from 1: with three devices, 1 gives the first, 3 the last, and 0 or 4 gives
// null. The pointer refers into the vector, so changing found can invalidate it.
inline const void* Item(const void* list, int n) {
    if (list != &g_camera.found || n < 1 || n > static_cast<int>(g_camera.found.size())) return nullptr;
    return &g_camera.found[static_cast<size_t>(n - 1)];
}
inline int TestIpc(int, const char*, uint32_t, uint32_t, int, const uint8_t*, int, int, uint32_t, uint32_t, uint32_t,
                   int) {
    return g_camera.testResult;
}
}  // namespace camera_engine

// A layout record of every output: rows 1..7 with channels 0..15 in the
// first slots, empty after.
inline PreviewConfig AnalogLayout(int code, int dwell) {
    PreviewConfig r{};
    r.layout = static_cast<uint8_t>(code);
    r.dwellTime = static_cast<uint16_t>(dwell);
    // Tiles hold channel numbers from 0, so channel 1 is stored as 0 and channel 16 as 15, unlike
    // AnalogOn, which counts from 1.
    for (auto& row : r.rows)
        for (int s = 0; s < PREVIEW_ROW_TILES; ++s) row[s] = s < 16 ? static_cast<uint8_t>(s) : static_cast<uint8_t>(PREVIEW_TILE_EMPTY);
    return r;
}

// The engine of CameraEngine in every slot the camera screens use, for the
// life of the object; g_camera starts again with 16 analog channels, every
// output on four tiles of channels 1..16 and no IP channel.
class CameraEngineScope {
public:
    CameraEngineScope() {
        // State left by an earlier test goes first, before the functions that read it are put in
        // their slots.
        g_camera = CameraEngine{};
        for (auto& p : g_camera.previews) p = AnalogLayout(PREVIEW_LAYOUT_4, 0);
        for (auto& e : g_camera.events) e = EventOutputConfig{1, 1, {}};
        DeviceAbility* a = GetDeviceAbility();
        // Agrees with the 16 analog channels of g_camera; the two are separate values, and
        // AnalogOn looks only at g_camera.
        a->analogChanCount = 16;
        a->chanCapacity = 0;
        using namespace camera_engine;
        o_.Add(&EngineOps::IsAnalogChannelEnabled, AnalogOn);
        o_.Add(&EngineOps::HasIpChannels, HasIp);
        o_.Add(&EngineOps::GetIpChannelMask, IpMask);
        o_.Add(&EngineOps::GetIpChannelCount, IpCount);
        o_.Add(&EngineOps::GetIpChannelConfig, GetIp);
        o_.Add(&EngineOps::GetPictureConfig, Picture);
        o_.Add(&EngineOps::GetPreviewConfig, GetPreview);
        o_.Add(&EngineOps::SetPreviewConfig, SetPreview);
        o_.Add(&EngineOps::GetEventOutputConfig, GetEvent);
        o_.Add(&EngineOps::SetEventOutputConfig, SetEvent);
        o_.Add(&EngineOps::SaveParams, Save);
        o_.Add(&EngineOps::AddIpChannel, Add);
        o_.Add(&EngineOps::SetIpChannelConfig, SetIpc);
        o_.Add(&EngineOps::SearchIpcs, Search);
        o_.Add(&EngineOps::ClearIpcSearch, Clear);
        o_.Add(&EngineOps::GetListItem, Item);
        o_.Add(&EngineOps::TestIpc, TestIpc);
    }

private:
    EngineOverrideSet o_;
};

// Base for the camera dialog tests: each test gets a fresh CameraEngineScope, and the static
// helpers change a control and then send the notification its dialog reacts to.
class CameraScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The scope starts after the base set-up and ends before the base tear-down, so the two
        // nest. It resets g_camera, so a test's own values must be set after this point.
        engine_.emplace();
    }
    void TearDown() override {
        engine_.reset();
        ScreenTest::TearDown();
    }

    static void Notify(HWND window, int id, int code) {
        // The notification code goes in the upper 16 bits and the control id in the lower ones:
        // code 2 from control 5 gives 0x20005. The control's window travels as the second
        // parameter.
        SendMessage(window, MSG_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    static void Press(HWND window, int id) { Notify(window, id, BN_CLICKED); }
    static void Choose(HWND window, int id, int value) {
        // The index is set first, because the dialog's handler for the change may read the new
        // choice from the control.
        SendDlgItemMessage(window, id, CB_SETCURINDEX, value, 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static int Count(HWND window, int id) { return static_cast<int>(SendDlgItemMessage(window, id, CB_GETCOUNT, 0, 0)); }
    static bool Visible(HWND window, int id) {
        HWND h = GetDlgItem(window, id);
        // A lookup can yield null or HWND_INVALID; both count as not visible, so a control that
        // does not exist reads the same as a hidden one.
        return h && h != HWND_INVALID && IsWindowVisible(h);
    }
    static void SetText(HWND window, int id, const char* text) {
        SetDlgItemText(window, id, text);
        Notify(window, id, EN_EDITED);
    }
    static std::vector<std::string> BoxTexts(const std::vector<HarnessBox>& boxes) {
        std::vector<std::string> texts;
        for (const HarnessBox& b : boxes) texts.push_back(b.text);
        return texts;
    }
    // ---- A list view (id) of a dialog, by row position ----
    static ListViewItem* Row(HWND dialog, int list, int position) {
        // The list returns the item pointer as the message result, and Highlight and Cell pass it
        // back to name the row.
        return reinterpret_cast<ListViewItem*>(SendDlgItemMessage(dialog, list, LVM_GETITEMBYINDEX, position, 0));
    }
    // Highlights the row and tells the list's parent as a click does.
    static void Highlight(HWND dialog, int list, int position) {
        SendDlgItemMessage(dialog, list, LVM_SELECTITEM, 0, reinterpret_cast<LPARAM>(Row(dialog, list, position)));
    }
    static std::string Cell(HWND dialog, int list, int position, int column) {
        // Starts empty, so if the list writes nothing the cell reads as an empty string; textMax
        // keeps the list within the 160 bytes.
        char text[160] = "";
        ListViewSubItemInfo info{};
        info.column = column;
        info.text = text;
        info.textMax = sizeof text;
        SendDlgItemMessage(dialog, list, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(Row(dialog, list, position)),
                           reinterpret_cast<LPARAM>(&info));
        return text;
    }
    static int RowCount(HWND dialog, int list) {
        return static_cast<int>(SendDlgItemMessage(dialog, list, LVM_GETITEMCOUNT, 0, 0));
    }
    static bool Focused(HWND dialog, int id) { return GetFocusChild(dialog) == GetDlgItem(dialog, id); }
    // The calls of one operation in the log, by name.
    static std::vector<EngineCallRecord> Calls(const std::vector<EngineCallRecord>& log, const std::string& op) {
        std::vector<EngineCallRecord> out;
        // Keeps the order of the log, so a test can check the sequence of calls as well as their
        // number.
        for (const EngineCallRecord& r : log)
            if (r.op == op) out.push_back(r);
        return out;
    }

private:
    // Optional, so that the scope begins in SetUp and ends in TearDown instead of living as long
    // as the test object.
    std::optional<CameraEngineScope> engine_;
};
