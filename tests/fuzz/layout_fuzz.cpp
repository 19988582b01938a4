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

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "layout_fuzz: %s\n", what);
    std::abort();
}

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
        char pattern[] = "/tmp/svt-layout-fuzz-XXXXXX";
        Check(mkdtemp(pattern) != nullptr, "mkdtemp");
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

void LookUpEverything() {
    const layout::Database& db = layout::Db();
    for (int w = 0; w < db.winCount; ++w) {
        const char* window = db.winNames[w];
        WinInfo info{};
        Check(GetWinInfo(window, &info) == 1, "a listed window is not found");
        const int first = layout::FindWindow(window);  // an earlier window may share the name
        const CtrlInfo* begin = db.ctrlInfos.data() + db.ctrlFirst[first];
        const CtrlInfo* end = begin + db.winInfos[first].controlnumber;
        for (int r = 0; r < db.winInfos[w].controlnumber; ++r) {
            const CtrlInfo& rec = db.ctrlInfos[db.ctrlFirst[w] + r];
            CtrlInfo* found = nullptr;
            if (GetCtrlInfo(window, rec.name, &found) == 1) {
                Check(std::strcmp(found->name, rec.name) == 0, "found record has another name");
                Check(found >= begin && found < end, "found record outside its window");
            } else {
                Check(found != nullptr, "failed lookup left no record");
            }
            CtrlInfo* cvbs = nullptr;
            GetCvbsCtrlInfo(window, rec.name, &cvbs);
        }
        CtrlInfo* none = nullptr;
        GetCtrlInfo(window, "no such control", &none);
        Check(none != nullptr, "failed lookup left no record");
        Bitmap bmp{};
        GetBmpInfo(window, "bmp", &bmp);
        GetCvbsBmpInfo(window, "bmp", &bmp);
    }
    Bitmap bmp{};
    GetBmpInfo("popupmenu", "bmp", &bmp);
    GetCvbsBmpInfo("startmenu", "bmp", &bmp);
    for (int i = -1; i < 260; i += 37) GetGlobalDefine(i);
}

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

// A crash happens inside the scratch tree, where its artifact would land:
// unless the command line names a place, it goes to the directory the fuzzer
// was started from.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> owned;
    static std::vector<char*> args;
    for (int i = 0; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return 0;
    owned.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, owned.back().data());
    args.push_back(nullptr);
    *argv = args.data();
    *argc += 1;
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
