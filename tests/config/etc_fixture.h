// Shared set-up of the configuration tests: the fixed-string heap that the
// configuration objects keep their strings in, and a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config.h"
#include "engine_fixture.h"
#include "temp_dir.h"
#include "window.h"

class EtcTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitFixStr()); }
    void TearDown() override { TermFixStr(); }

    // Writes a file into the scratch directory and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) {
        return dir_.Write(name, bytes);
    }
    std::string Read(const std::string& path) { return TempDir::Read(path); }

    TempDir dir_;
};

// The project's own configuration files as the start loads them: the engine
// and the state store reset, the outputs' SystemInfo records kept, and the
// layout database and the configuration files released after each test.
// A test's SetUp loads what it needs (InitEtcFiles, InitWinInfo).
class ProjectLayoutTest : public EtcTest {
protected:
    void SetUp() override {
        EtcTest::SetUp();
        ResetEngineAndState();
        savedMain_ = SystemInfo;
        savedCvbs_ = CVBS_SysInfo;
    }
    void TearDown() override {
        FreeWinInfo();
        TermEtcFiles();
        ETCFILEPATH[0] = '\0';
        CVBSETCFILEPATH[0] = '\0';
        SystemInfo = savedMain_;
        CVBS_SysInfo = savedCvbs_;
        ResetEngineAndState();
        EtcTest::TearDown();
    }

    MenuInfo savedMain_{};
    MenuInfo savedCvbs_{};
};

// An EtcFile released at the end of the scope.
class LoadedEtc {
public:
    explicit LoadedEtc(EtcFile* etc) : etc_(etc) {}
    explicit LoadedEtc(const std::string& path) : etc_(LoadEtcFile(path.c_str())) {}
    ~LoadedEtc() {
        if (etc_ != nullptr) UnloadEtcFile(etc_);
    }
    LoadedEtc(const LoadedEtc&) = delete;
    LoadedEtc& operator=(const LoadedEtc&) = delete;
    EtcFile* get() const { return etc_; }
    EtcFile* operator->() const { return etc_; }

private:
    EtcFile* etc_;
};
