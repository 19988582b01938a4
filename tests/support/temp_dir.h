// A fresh directory under the system's temporary directory, removed with
// everything in it when the object ends.
#pragma once

#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // The path of a file inside the directory.
    std::string File(std::string_view name) const;
    // Writes a file inside the directory and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // Reads a whole file; empty when it cannot be read.
    static std::string Read(const std::string& path);

private:
    std::string path_;
};
