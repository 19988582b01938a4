// Fuzz target of the layout database. The input holds the main
// configuration, the second output's configuration and a caption file; for
// every input the database is built from the loaded copies, every window and
// control is looked up, every window is read again from the file on disk, the
// captions are reloaded in a further language and back, and the language list
// is made. It checks that
// - a successful lookup returns a record of that name within the records of
//   the first window of that name;
// - a failed GetCtrlInfo still leaves a record to read;
// - reading a window from disk never writes beyond the records it is given.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config.h"
#include "config/layout_internal.h"
#include "layout_checks.h"

namespace {

using layoutfuzz::Check;
using layoutfuzz::LookUpEverything;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path g_origin;
std::filesystem::path g_scratch;

// Each input runs in a scratch tree, entered from its bin/ folder so that
// "../res/" is its own and the project's files are never written; between
// inputs the fuzzer is back where it started (its corpus paths may be
// relative). The tree is removed at a normal exit.
void EnterScratchTree() {
    if (g_scratch.empty()) {
        // Every input is written out: a memory file system keeps that cheap.
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/svt-layout-fuzz-XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        g_scratch = pattern;
        std::filesystem::create_directories(g_scratch / "res/conf");
        std::filesystem::create_directories(g_scratch / "res/string");
        std::filesystem::create_directories(g_scratch / "bin");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_scratch, ignored);
        });
    }
    g_origin = std::filesystem::current_path();
    std::filesystem::current_path(g_scratch / "bin");
}

void LeaveScratchTree() { std::filesystem::current_path(g_origin); }

// Each window read from the file on disk into records of exactly its count,
// with a guard record behind them that must stay untouched.
void ReadEveryWindowFromDisk() {
    const layout::Database& db = layout::Db();
    for (int w = 0; w < db.winCount; ++w) {
        const int count = db.winInfos[w].controlnumber;
        std::vector<CtrlInfo> recs(static_cast<size_t>(count) + 1);
        std::memset(recs.back().name, 'G', sizeof recs.back().name);
        LoadCtrlInfosOfWindow(db.winNames[w], count, recs.data());
        Check(recs.back().name[0] == 'G' && recs.back().caption == nullptr, "wrote past the records");
        layout::FreeCtrlCaptions(recs);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    layoutfuzz::KeepArtifactsWhereStarted(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchTree();
    FuzzedDataProvider input(data, size);
    const std::string cvbs = input.ConsumeRandomLengthString(4096);
    const std::string captions = input.ConsumeRandomLengthString(4096);
    const std::string main = input.ConsumeRemainingBytesAsString();
    WriteFile("../res/conf/1024x768.cfg", main);
    WriteFile("../res/conf/720x576.cfg", cvbs);
    WriteFile("../res/string/gui_value2.cfg", captions);

    TermEtcFiles();
    if (InitEtcFiles() == 1 && InitWinInfo() == 1) {
        LookUpEverything();
        UnloadGuiEtcFiles();
        ReadEveryWindowFromDisk();
        for (int language : {20, 2, 1}) {
            SystemInfo.language = language;
            ReloadWinCaptions();
            LookUpEverything();
        }
        InitLangBoxStrings();
    }
    FreeWinInfo();
    TermEtcFiles();
    LeaveScratchTree();
    return 0;
}
