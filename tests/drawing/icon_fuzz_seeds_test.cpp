// The seed corpus of the .ico and .cur fuzz targets, tests/fuzz/corpus/{ico,cur}/,
// is made by the icon fixture. With SVT_WRITE_FUZZ_SEEDS=1 in the environment
// the test writes the seeds again; otherwise it checks that the committed
// seeds are byte for byte what the fixture makes and that every seed loads.
// (The fuzz run also starts from the icons and cursors of res/.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw_check.h"
#include "gdi.h"
#include "icon_fixture.h"
#include "temp_dir.h"

namespace {

using iconfix::CurFile;
using iconfix::IcoFile;
using iconfix::Pattern;

struct Seed {
    std::string dir;
    std::string name;
    std::string bytes;
};

std::vector<Seed> Seeds() {
    return {
        {"ico", "mono_16.ico", IcoFile({Pattern(16, 16, 1)})},
        {"ico", "four_bit_32.ico", IcoFile({Pattern(32, 32, 4)})},
        {"ico", "two_images.ico", IcoFile({Pattern(32, 32, 8), Pattern(16, 16, 4)})},
        {"ico", "wide_48x16.ico", IcoFile({Pattern(48, 16, 8)})},
        {"cur", "mono.cur", CurFile(Pattern(32, 32, 1), 5, 7)},
        {"cur", "four_bit.cur", CurFile(Pattern(32, 32, 4), 31, 0)},
    };
}

std::filesystem::path CorpusDir(const std::string& reader) {
    return std::filesystem::path(SVT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / reader;
}

bool Loads(const Seed& seed) {
    const int n = static_cast<int>(seed.bytes.size());
    if (seed.dir == "cur") {
        HCURSOR cursor = LoadCursorFromMem(seed.bytes.data(), n);
        DestroyCursor(cursor);
        return cursor != nullptr;
    }
    HICON icon = LoadIconFromMem(HDC_SCREEN, seed.bytes.data(), n, 0);
    DestroyIcon(icon);
    return icon != nullptr;
}

using IconFuzzSeeds = DrawTest;

TEST_F(IconFuzzSeeds, CommittedSeedsAreWhatTheFixtureMakesAndLoad) {
    const std::vector<Seed> seeds = Seeds();
    if (const char* write = std::getenv("SVT_WRITE_FUZZ_SEEDS"); write && *write == '1') {
        for (const char* reader : {"ico", "cur"}) {
            std::filesystem::remove_all(CorpusDir(reader));
            std::filesystem::create_directories(CorpusDir(reader));
        }
        for (const Seed& seed : seeds) {
            std::ofstream out(CorpusDir(seed.dir) / seed.name, std::ios::binary);
            out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        }
        GTEST_SKIP() << "seeds written";
    }

    size_t committed = 0;
    for (const char* reader : {"ico", "cur"}) {
        if (!std::filesystem::is_directory(CorpusDir(reader))) continue;
        for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(reader))) {
            (void)entry;
            ++committed;
        }
    }
    EXPECT_EQ(committed, seeds.size()) << "a seed without a fixture, or the other way round";

    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.dir + "/" + seed.name);
        EXPECT_EQ(TempDir::Read((CorpusDir(seed.dir) / seed.name).string()), seed.bytes);
        EXPECT_TRUE(Loads(seed));
    }
}

}  // namespace
