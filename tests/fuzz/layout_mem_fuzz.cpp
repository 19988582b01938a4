// Fuzz target of the layout database built from loaded configuration
// objects, over memory: the input's main and second-output files are parsed
// from the input and never written, so it runs thousands of inputs a second
// (layout_fuzz covers the files on disk, the caption files and the language
// changes). The input has the layout of layout_fuzz's (its strings taken as
// FuzzedDataProvider takes them), so the two share seeds and findings. It checks what layout_fuzz checks of every lookup.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config.h"
#include "config/etc_file_internal.h"
#include "config/layout_internal.h"
#include "input_strings.h"
#include "layout_checks.h"

namespace {

std::filesystem::path g_origin;
std::filesystem::path g_scratch;

// The builder still opens "../res/..." for pictures and caption files: each
// input runs from an empty scratch folder, so those reads find nothing and
// never depend on where the fuzzer was started.
void EnterScratch() {
    if (g_scratch.empty()) {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/svt-layout-mem-fuzz-XXXXXX";
        layoutfuzz::Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        g_scratch = pattern;
        std::filesystem::create_directories(g_scratch / "bin");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_scratch, ignored);
        });
    }
    g_origin = std::filesystem::current_path();
    std::filesystem::current_path(g_scratch / "bin");
}

// With -close_fd_mask covering standard error the builder's diagnostic lines
// (dozens for a broken input) go nowhere: buffered, they cost no write each.
// libFuzzer writes its own lines elsewhere by then, and sanitizer reports do
// not go through the stream.
void BufferDiscardedErrors(int argc, char** argv) {
    constexpr char kFlag[] = "-close_fd_mask=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0 && (std::atoi(argv[i] + sizeof kFlag - 1) & 2))
            std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    BufferDiscardedErrors(*argc, *argv);  // before anything is written to it
    layoutfuzz::KeepArtifactsWhereStarted(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::InputStrings input(data, size);
    const std::string cvbs = input.Take(4096);
    input.Take(4096);  // layout_fuzz's caption file
    const std::string main = input.Rest();

    EnterScratch();
    TermEtcFiles();
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", "../res/conf/1024x768.cfg");
    std::snprintf(CVBSETCFILEPATH, sizeof CVBSETCFILEPATH, "%s", "../res/conf/720x576.cfg");
    hGuiEtc = etc::LoadFromBuffer(main);
    hCvbsGuiEtc = etc::LoadFromBuffer(cvbs);
    layoutfuzz::Check(hGuiEtc != nullptr && hCvbsGuiEtc != nullptr, "load failed");
    if (InitWinInfo() == 1) layoutfuzz::LookUpEverything();
    FreeWinInfo();
    TermEtcFiles();
    std::filesystem::current_path(g_origin);
    return 0;
}
