// Captures what the code under test writes to standard output and standard
// error, for tests of the system's diagnostic lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

class OutputCapture {
public:
    OutputCapture() {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    ~OutputCapture() {
        if (!taken_) Take();
    }
    // Ends the capture and keeps both texts.
    void Take() {
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = ::testing::internal::GetCapturedStdout();
        err_ = ::testing::internal::GetCapturedStderr();
        taken_ = true;
    }
    const std::string& Out() {
        if (!taken_) Take();
        return out_;
    }
    const std::string& Err() {
        if (!taken_) Take();
        return err_;
    }

private:
    bool taken_ = false;
    std::string out_;
    std::string err_;
};
