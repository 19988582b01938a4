// Test helpers for the engine and the state store: a fixture that starts every
// test from the program's initial state, a scoped override of one engine
// operation, and a scoped call log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui_engine.h"
#include "gui_engine_seam.h"
#include "gui_state.h"

// The call log stopped and emptied, the operation table, the engine store
// and the state store as at start.
inline void ResetEngineAndState() {
    EngineCallLogStop();
    EngineCallLogTake();
    ResetEngineOps();
    ResetEngineStore();
    ResetStateStore();
}

// Resets the state store, the engine store and the operation table before and
// after each test.
class EngineStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() { ResetEngineAndState(); }
};

// Replaces one slot of g_engineOps for the life of the object.
template <class Fn>
class EngineOverride {
public:
    EngineOverride(Fn EngineOps::*slot, Fn fn) : slot_(slot), saved_(g_engineOps.*slot) {
        g_engineOps.*slot_ = fn;
    }
    ~EngineOverride() { g_engineOps.*slot_ = saved_; }
    EngineOverride(const EngineOverride&) = delete;
    EngineOverride& operator=(const EngineOverride&) = delete;

private:
    Fn EngineOps::*slot_;
    Fn saved_;
};

// Any number of EngineOverride, of any operations, held together: each is
// undone when the set goes (in the reverse order of Add).
class EngineOverrideSet {
public:
    template <class Fn>
    void Add(Fn EngineOps::*slot, Fn fn) {
        held_.push_back(std::make_unique<Held<Fn>>(slot, fn));
    }
    ~EngineOverrideSet() {
        while (!held_.empty()) held_.pop_back();
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class Fn>
    struct Held : Slot {
        EngineOverride<Fn> o;
        Held(Fn EngineOps::*s, Fn f) : o(s, f) {}
    };
    std::vector<std::unique_ptr<Slot>> held_;
};

// Records engine calls for the life of the object.
class EngineCallLog {
public:
    EngineCallLog() { EngineCallLogStart(); }
    ~EngineCallLog() {
        EngineCallLogStop();
        EngineCallLogTake();
    }
    std::vector<EngineCallRecord> Take() { return EngineCallLogTake(); }
    // The window system's refresh thread hands repainted rectangles to the
    // engine and reads the output settings for them on its own timer,
    // whatever the test does: a check that nothing was asked of the engine
    // leaves those calls out.
    std::vector<EngineCallRecord> TakeWithoutRefreshCalls() {
        std::vector<EngineCallRecord> calls = EngineCallLogTake();
        std::erase_if(calls, [](const EngineCallRecord& c) {
            return c.op == "EngineRefreshDisplayRect" || c.op == "EngineGetDeviceConfig";
        });
        return calls;
    }
};
