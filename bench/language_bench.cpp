// A language change's reload of every window's caption and control records
// (ReloadWinCaptions, which the language page's change runs while the user
// waits for the screen): over a scratch copy of the build's res/, with the
// configuration files unloaded as the start leaves them; to the first
// language (whole records from the main configuration) and to one whose
// captions come from a caption file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "config.h"

namespace {

namespace fs = std::filesystem;

// Standard output and error go nowhere while the object lives.
class Silence {
public:
    Silence() {
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = dup(STDOUT_FILENO);
        err_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~Silence() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (out_ >= 0) dup2(out_, STDOUT_FILENO), close(out_);
        if (err_ >= 0) dup2(err_, STDERR_FILENO), close(err_);
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int out_ = -1;
    int err_ = -1;
};

fs::path g_scratch;

// The layout built once from <scratch>/bin over a copy of the build's res/,
// which stays for the reloads and goes at the exit.
bool EnsureLayout() {
    static const bool built = [] {
        char pattern[] = "/tmp/svt-language-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        const fs::path root = pattern;
        g_scratch = root;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(g_scratch, ignored);
        });
        std::error_code error;
        fs::copy(SVT_RES_DIR, root / "res", fs::copy_options::recursive, error);
        fs::create_directories(root / "bin", error);
        if (error) return false;
        fs::current_path(root / "bin", error);
        if (error) return false;
        const Silence quiet;
        const bool ok = InitEtcFiles() == 1 && InitWinInfo() == 1;
        UnloadGuiEtcFiles();
        return ok;
    }();
    return built;
}

// range(0): the language's index among the caption languages (1: the first
// language, whole records; 2: the first with a caption file).
void BM_LanguageReload(benchmark::State& state) {
    if (!EnsureLayout()) {
        state.SkipWithError("layout not built");
        return;
    }
    const int code = LangIndexToCode(static_cast<int>(state.range(0)));
    const int before = SystemInfo.language;
    for (auto _ : state) {
        SystemInfo.language = code;
        const Silence quiet;
        benchmark::DoNotOptimize(ReloadWinCaptions());
    }
    SystemInfo.language = before;
    state.SetLabel(state.range(0) <= 1 ? "whole records from the main configuration" : "captions from a caption file");
}
BENCHMARK(BM_LanguageReload)->ArgName("index")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
