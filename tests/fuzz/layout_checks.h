// The checks both layout targets make of a built database.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config.h"
#include "config/layout_internal.h"
#include "fuzz_flags.h"

namespace layoutfuzz {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "layout fuzz: %s\n", what);
    std::abort();
}

// Every window and control looked up: a successful lookup returns a record
// of that name within the records of the first window of that name, and a
// failed GetCtrlInfo still leaves a record to read.
inline void LookUpEverything() {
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

// A crash happens inside the scratch folder, where its artifact would land:
// unless the command line names a place, it goes to the directory the fuzzer
// was started from. Called from LLVMFuzzerInitialize.
inline void KeepArtifactsWhereStarted(int* argc, char*** argv) {
    fuzzflags::AddDefault(argc, argv,
                          "-artifact_prefix=" + std::filesystem::current_path().string() + "/");
}

}  // namespace layoutfuzz
