// Defaults a fuzz target gives libFuzzer's flags from LLVMFuzzerInitialize,
// where the command line names none: the line is rebuilt with the flag
// added, so an explicit flag always wins.
#pragma once

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace fuzzflags {

// flag is "-name=value".
inline void AddDefault(int* argc, char*** argv, const std::string& flag) {
    static std::deque<std::string> owned;  // stable addresses for argv
    static std::vector<char*> args;
    const std::string name = flag.substr(0, flag.find('=') + 1);
    for (int i = 0; i < *argc; ++i)
        if (std::strncmp((*argv)[i], name.c_str(), name.size()) == 0) return;
    owned.push_back(flag);
    std::vector<char*> next(*argv, *argv + *argc);
    next.insert(next.begin() + 1, owned.back().data());
    next.push_back(nullptr);
    args = std::move(next);
    *argv = args.data();
    *argc += 1;
}

}  // namespace fuzzflags
