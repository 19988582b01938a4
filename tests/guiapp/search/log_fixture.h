// What the log screens' tests share: an engine that holds a log (entries
// 1..n of its current search result, served by EngineSearchLog and counted
// by EngineGetLogSearchResult) given through the engine override seam, and
// entries of each kind to fill it with.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_harness.h"

struct LogEngine {
    static inline std::vector<LogEntry> entries;
    static inline int reportedCount = -1;  // -1: the number of entries
    static inline int searchResult = 0;    // what EngineFindRecordFiles answers
    static inline bool writeNothing = false;
    static inline std::vector<int> readIndexes;

    static int Count() { return reportedCount >= 0 ? reportedCount : static_cast<int>(entries.size()); }
    static void Result(LogSearchResult* r) {
        if (r) r->count = Count();
    }
    static void Read(LogEntry* entry, const LogSearchResult* /*result*/, int index, int /*zero*/) {
        readIndexes.push_back(index);
        if (writeNothing || !entry) return;
        if (index >= 1 && index <= static_cast<int>(entries.size())) *entry = entries[index - 1];
    }
    static int Find(int, int, int, int, void* handle) {
        if (handle) static_cast<LogSearchResult*>(handle)->count = Count();
        return searchResult;
    }
    static void Reset() {
        entries.clear();
        reportedCount = -1;
        searchResult = 0;
        writeNothing = false;
        readIndexes.clear();
    }
};

class LogScreenTest : public ScreenTest {
protected:
    // The engine serves LogEngine's log (the harness puts the simulated
    // engine back before the next test).
    void SetUp() override {
        ScreenTest::SetUp();
        LogEngine::Reset();
        g_engineOps.SearchLog = LogEngine::Read;
        g_engineOps.GetLogSearchResult = LogEngine::Result;
        g_engineOps.FindRecordFiles = LogEngine::Find;
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ResetEngineOps();
        LogEngine::Reset();
    }
};

inline LogEntry MakeEntry(int time, int major, int minor) {
    LogEntry e;
    std::memset(&e, 0, sizeof e);
    e.time = time;
    e.major = major;
    e.minor = minor;
    return e;
}

inline void PutText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
}
