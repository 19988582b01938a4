// Test helpers for the engine and the state store: a fixture that starts every
// test from the program's initial state, a scoped override of one engine
// operation, and a scoped call log.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui_engine.h"
#include "gui_engine_seam.h"
#include "gui_state.h"

// Resets the state store, the engine store and the operation table before and
// after each test.
class EngineStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        EngineCallLogStop();
        EngineCallLogTake();
        ResetEngineOps();
        ResetEngineStore();
        ResetStateStore();
    }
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

// Records engine calls for the life of the object.
class EngineCallLog {
public:
    EngineCallLog() { EngineCallLogStart(); }
    ~EngineCallLog() {
        EngineCallLogStop();
        EngineCallLogTake();
    }
    std::vector<EngineCallRecord> Take() { return EngineCallLogTake(); }
};
