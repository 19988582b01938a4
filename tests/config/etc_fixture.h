// Shared set-up of the configuration tests: the fixed-string heap that the
// configuration objects keep their strings in, and a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config.h"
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
