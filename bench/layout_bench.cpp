// GetCtrlInfo, which about three hundred screens call for every control they
// create: a database of 128 windows whose last window is the largest section
// (320 controls), looked up control by control, and the best and worst single
// lookups. The configuration is written to a scratch directory, built once,
// and the directory removed again.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config.h"

namespace {

constexpr int kWindows = 128;
constexpr int kLargest = 320;

std::string ControlLines(const std::string& name) {
    return name + "=static\n" + name + "_cap0=" + name + "\n" + name + "_cap1=" + name + "\n" +
           name + "_x=10\n" + name + "_y=20\n" + name + "_w=120\n" + name + "_h=28\n";
}

std::string MainConfig() {
    std::string s =
        "[system]\ngal_engine=windib\n[menuinfo]\nwin_number=" + std::to_string(kWindows) +
        "\nwin_width=800\nwin_height=600\nwin_bkcolor=0x503C28\nlanguage=1\nlanguage_num=2\n"
        "manufactor=0\nfirstin=1\n[global_defines]\n";
    for (int w = 0; w < kWindows; ++w) {
        const int controls = w == kWindows - 1 ? kLargest : 12;
        s += "[window" + std::to_string(w) + "]\ncaption_lang0=W\ncaption_lang1=W\ncontrolnumber=" +
             std::to_string(controls) + "\n";
        for (int c = 0; c < controls; ++c) s += ControlLines("control_" + std::to_string(c));
        s += "bmpnumber=0\n";
    }
    return s;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds the database once, from <scratch>/bin so that "../res/" is the
// scratch tree; its diagnostic lines go nowhere.
bool EnsureDatabase() {
    static const bool built = [] {
        char pattern[] = "/tmp/svt-layout-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        const std::filesystem::path root = pattern;
        WriteFile(root / "res/conf/1024x768.cfg", MainConfig());
        WriteFile(root / "res/conf/720x576.cfg",
                  "[system]\ngal_engine=windib\n[menuinfo]\nwin_width=640\nwin_height=448\n");
        std::filesystem::create_directories(root / "bin");
        const std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(root / "bin");
        std::fflush(stdout);
        std::fflush(stderr);
        const int savedOut = dup(STDOUT_FILENO);
        const int savedErr = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const bool ok = InitEtcFiles() == 1 && InitWinInfo() == 1;
        UnloadGuiEtcFiles();
        std::fflush(stdout);
        std::fflush(stderr);
        if (savedOut >= 0) dup2(savedOut, STDOUT_FILENO);
        if (savedErr >= 0) dup2(savedErr, STDERR_FILENO);
        for (int fd : {null, savedOut, savedErr})
            if (fd >= 0) close(fd);
        std::filesystem::current_path(cwd);
        std::filesystem::remove_all(root);
        return ok;
    }();
    return built;
}

const std::vector<std::string>& ControlNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int c = 0; c < kLargest; ++c) v.push_back("control_" + std::to_string(c));
        return v;
    }();
    return names;
}

// Every control of the largest window in turn, as a screen creating it does.
void BM_GetCtrlInfo_LargestWindow(benchmark::State& state) {
    if (!EnsureDatabase()) {
        state.SkipWithError("layout database not built");
        return;
    }
    const std::vector<std::string>& names = ControlNames();
    const std::string window = "window" + std::to_string(kWindows - 1);
    for (auto _ : state) {
        for (const std::string& name : names) {
            CtrlInfo* info = nullptr;
            benchmark::DoNotOptimize(GetCtrlInfo(window.c_str(), name.c_str(), &info));
            benchmark::DoNotOptimize(info);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_GetCtrlInfo_LargestWindow);

// One lookup: the first control of the first window, or the last control of
// the last (largest) window.
void BM_GetCtrlInfo_One(benchmark::State& state) {
    if (!EnsureDatabase()) {
        state.SkipWithError("layout database not built");
        return;
    }
    const bool worst = state.range(0) != 0;
    const std::string window = worst ? "window" + std::to_string(kWindows - 1) : "window0";
    const std::string control = worst ? ControlNames().back() : "control_0";
    for (auto _ : state) {
        CtrlInfo* info = nullptr;
        benchmark::DoNotOptimize(GetCtrlInfo(window.c_str(), control.c_str(), &info));
        benchmark::DoNotOptimize(info);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(worst ? "last window, last control" : "first window, first control");
}
BENCHMARK(BM_GetCtrlInfo_One)->Arg(0)->Arg(1);

}  // namespace
