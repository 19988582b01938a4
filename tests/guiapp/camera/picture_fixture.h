// What the picture settings' tests share: an engine whose picture records,
// channels, refusals and image defaults live in the test, with every write,
// save and video effect recorded, and helpers that drive a page the way its
// controls notify it.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "screen_harness.h"
#include "window.h"

// Keeps a picture engine in memory and operates the picture dialogs against it. SetUp resets
// g_picture and points the engine's entries at the picture_engine functions, which answer from
// g_picture and log what they are asked to do. An accepted write goes back into records, so a
// later read returns it. Tests therefore change g_picture after SetUp, run their steps through
// OnPage, and compare the logs afterwards.
struct PictureEngine {
    std::map<int, PictureConfig> records;  // missing: the caller's record stays as it was
    // Holds attempts in call order, refused ones included, so a channel can appear several times.
    std::vector<std::pair<int, PictureConfig>> writes;
    std::set<int> refused;       // channels whose writes fail
    std::set<int> unreadable;    // channels whose reads fail
    std::vector<int> effectChannels;
    std::vector<VideoEffect> effects;
    PictureConfig defaults{};
    int saves = 0;
    int hasIp = 0;
    uint32_t ipMask = 0;
    // Channels 1 up to this number count as enabled.
    int analogChannels = 4;
    std::vector<std::pair<int, int>> shown;  // output, channel (single channel)
    std::vector<std::pair<int, int>> shownIp;
};
// The engine entries take plain functions, which cannot capture a fixture, so their state is
// global. Being inline, it is one object for every source file that includes this header.
inline PictureEngine g_picture;

namespace picture_engine {
// A channel without a record still reads successfully and leaves the caller's data alone, while an
// unreadable one returns -1.
inline int Get(int c, PictureConfig* r) {
    if (g_picture.unreadable.count(c)) return -1;
    if (auto it = g_picture.records.find(c); it != g_picture.records.end()) *r = it->second;
    return 0;
}
inline int Set(int, int c, const PictureConfig* r) {
    // Logging comes before the refusal check, so tests can see a refused attempt while records
    // keeps the old value.
    g_picture.writes.emplace_back(c, *r);
    if (g_picture.refused.count(c)) return -1;
    g_picture.records[c] = *r;
    return 0;
}
// The comma operator does the work first and then yields 0, the success result. The one-line
// functions below use the same form.
inline int Save() { return ++g_picture.saves, 0; }
inline int Defaults(int, PictureConfig* r) { return *r = g_picture.defaults, 0; }
inline int Effect(int c, const VideoEffect* v) {
    g_picture.effectChannels.push_back(c);
    g_picture.effects.push_back(*v);
    return 0;
}
inline int HasIp() { return g_picture.hasIp; }
inline int IpMask(uint32_t* m) { return *m = g_picture.ipMask, 0; }
// With the usual 4, channels 1 to 4 are enabled and 0 and 5 are not.
inline int AnalogEnabled(int c) { return c >= 1 && c <= g_picture.analogChannels; }
inline int ShowOne(int out, int c) { return g_picture.shown.emplace_back(out, c), 0; }
inline int ShowOneIp(int out, int c) { return g_picture.shownIp.emplace_back(out, c), 0; }
}  // namespace picture_engine

inline PictureConfig NamedPicture(const char* name) {
    PictureConfig r{};
    // The record starts zeroed and the last byte is not copied into, so the name stays terminated
    // even when it is cut.
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.osdAttribute = 1;
    return r;
}

class PictureScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A fresh object clears records, refusals and logs, so nothing from the previous test is
        // counted in this one.
        g_picture = PictureEngine{};
        DeviceAbility* a = GetDeviceAbility();
        a->analogChanCount = 4;
        a->firstChannel = 1;
        using namespace picture_engine;
        // An override lasts as long as its entry in o_, which is why the returned objects are
        // kept.
        o_.emplace_back(Hold(&EngineOps::GetPictureConfig, Get));
        o_.emplace_back(Hold(&EngineOps::SetPictureConfig, Set));
        o_.emplace_back(Hold(&EngineOps::SaveParams, Save));
        o_.emplace_back(Hold(&EngineOps::GetDefaultVideoEffect, Defaults));
        o_.emplace_back(Hold(&EngineOps::SetVideoEffect, Effect));
        o_.emplace_back(Hold(&EngineOps::HasIpChannels, HasIp));
        o_.emplace_back(Hold(&EngineOps::GetIpChannelMask, IpMask));
        o_.emplace_back(Hold(&EngineOps::IsAnalogChannelEnabled, AnalogEnabled));
        o_.emplace_back(Hold(&EngineOps::ShowSingleChannel, ShowOne));
        o_.emplace_back(Hold(&EngineOps::ShowSingleIpChannel, ShowOneIp));
        for (int c = 1; c <= 4; ++c) {
            char name[16];
            std::snprintf(name, sizeof name, "Cam %d", c);
            g_picture.records[c] = NamedPicture(name);
        }
    }
    void TearDown() override {
        // The overrides go before the base class is torn down, in the reverse order of SetUp.
        o_.clear();
        ScreenTest::TearDown();
    }

    // Runs steps on page index (0 OSD, 1 advanced) of the sheet, opened on
    // the channel the camera dialogs hand over; the sheet is closed after.
    void OnPage(int channel, int index, const std::function<void(HWND dialog, HWND page)>& steps) {
        // The channel has to be set before the dialog opens, because the sheet takes it over while
        // opening.
        SetIpcEditChannel(1, channel);
        RunModal([&] { return OpenPictureSetDialog(Host()); }, [&](HWND dialog) {
            HWND sheet = GetDlgItem(dialog, IDC_PICTURE_SHEET);
            SendMessage(sheet, PSM_SETACTIVEINDEX, index, 0);
            steps(dialog, Page(dialog, index));
            // Steps that press OK may already have closed the dialog. One that is still open is
            // closed here so that the modal loop can end.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, IDC_PICTURE_SHEET);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }
    static void Notify(HWND window, int id, int code) {
        // The notification code sits in the upper 16 bits and the control id in the lower ones:
        // code 1 with id 5 gives 0x10005. The control's handle goes along as the last parameter.
        SendMessage(window, MSG_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    static void Click(HWND window, int id) { Notify(window, id, BN_CLICKED); }
    static void Choose(HWND window, int id, int value) {
        // The selection is set before the notification, so the handler already reads the new
        // value.
        SendDlgItemMessage(window, id, CB_SETCURINDEX, value, 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static int Count(HWND window, int id) { return static_cast<int>(SendDlgItemMessage(window, id, CB_GETCOUNT, 0, 0)); }
    static void SetCheck(HWND window, int id, int on) {
        SendDlgItemMessage(window, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        Notify(window, id, BN_CLICKED);
    }
    static void SetText(HWND window, int id, const char* text) {
        SetDlgItemText(window, id, text);
        Notify(window, id, EN_EDITED);  // as the field tells a user's edit
    }
    static std::vector<int> Written() {
        std::vector<int> v;
        for (const auto& w : g_picture.writes) v.push_back(w.first);
        return v;
    }
    // Returns null for a channel that was not written. The pointer leads into g_picture.writes, so
    // it must not be used after another write or a clear.
    static const PictureConfig* LastWrite(int channel) {
        const PictureConfig* last = nullptr;
        for (const auto& w : g_picture.writes)
            if (w.first == channel) last = &w.second;
        return last;
    }

private:
    // The overrides have different function types. This common base lets one vector own them, and
    // its virtual destructor makes sure the right one is destroyed.
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class Fn>
    struct Held : Slot {
        EngineOverride<Fn> o;
        Held(Fn EngineOps::*s, Fn f) : o(s, f) {}
    };
    // Fn is deduced from both arguments, so a function whose signature differs from its engine
    // entry does not compile.
    template <class Fn>
    static std::unique_ptr<Slot> Hold(Fn EngineOps::*slot, Fn fn) {
        return std::make_unique<Held<Fn>>(slot, fn);
    }
    std::vector<std::unique_ptr<Slot>> o_;
};
