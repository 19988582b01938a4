// A world of the tests' own resources for a test that changes them (a
// language the program writes into its configuration), leaves files out or
// runs the program from elsewhere: "res/" beside the working directory
// "run/", its configuration files (and their shipped copies) copied,
// everything else a link to the tests' own copy; entered for the life of the
// object.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

class ResourceWorld {
public:
    explicit ResourceWorld(const std::vector<std::string>& leftOut = {}) {
        namespace fs = std::filesystem;
        const fs::path from = SVT_TEST_RES_DIR;
        const fs::path res = fs::path(dir_.Path()) / "res";
        fs::create_directories(fs::path(dir_.Path()) / "run");
        for (const char* folder : {"conf", "string"}) fs::create_directories(res / folder);
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name != "conf" && name != "string") fs::create_directory_symlink(entry.path(), res / name);
        }
        for (const char* folder : {"conf", "string"})
            for (const auto& entry : fs::directory_iterator(from / folder)) {
                const std::string name = std::string(folder) + "/" + entry.path().filename().string();
                if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
                if (std::string(folder) == "conf") fs::copy(entry.path(), res / name, fs::copy_options::recursive);
                else fs::create_symlink(entry.path(), res / name);
            }
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr) saved_ = cwd;
        entered_ = chdir((fs::path(dir_.Path()) / "run").c_str()) == 0;
    }
    ~ResourceWorld() {
        if (entered_) {
            EXPECT_EQ(chdir(saved_.c_str()), 0);
        }
    }
    ResourceWorld(const ResourceWorld&) = delete;
    ResourceWorld& operator=(const ResourceWorld&) = delete;
    bool Entered() const { return entered_; }

private:
    TempDir dir_;
    std::string saved_;
    bool entered_ = false;
};
