// The seed corpus of the .ico and .cur fuzz targets, tests/fuzz/corpus/{ico,cur}/,
// is made by the icon fixture. With SVT_WRITE_FUZZ_SEEDS=1 in the environment
// the test writes the seeds again; otherwise it checks that the committed
// seeds are byte for byte what the fixture makes and that every seed loads.
// (The fuzz run also starts from the icons and cursors of res/.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_check.h"
#include "fuzz_corpus.h"
#include "gdi.h"
#include "icon_fixture.h"
#include "temp_dir.h"

namespace {

using iconfix::CurFile;
using iconfix::IcoFile;
using iconfix::Pattern;
using iconfix::Picture;

struct Seed {
    std::string dir;
    std::string name;
    std::string bytes;
};

Picture WithImageBytes(Picture p, int64_t bytes) {
    p.imageBytes = bytes;
    return p;
}

std::vector<Seed> Seeds() {
    return {
        {"ico", "mono_16.ico", IcoFile({Pattern(16, 16, 1)})},
        {"ico", "four_bit_32.ico", IcoFile({Pattern(32, 32, 4)})},
        {"ico", "two_images.ico", IcoFile({Pattern(32, 32, 8), Pattern(16, 16, 4)})},
        {"ico", "wide_48x16.ico", IcoFile({Pattern(48, 16, 8)})},
        {"cur", "mono.cur", CurFile(Pattern(32, 32, 1), 5, 7)},
        {"cur", "four_bit.cur", CurFile(Pattern(32, 32, 4), 31, 0)},
        // Image size fields as common tools write them: the XOR image's alone, or 0.
        {"cur", "xor_size_only.cur", CurFile(WithImageBytes(Pattern(32, 32, 1), 128), 2, 3)},
        {"cur", "zero_size.cur", CurFile(WithImageBytes(Pattern(32, 32, 4), 0), 9, 9)},
    };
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
    if (fuzzcorpus::WriteRequested()) {
        fuzzcorpus::ClearFolders({"ico", "cur"});
        for (const Seed& seed : seeds) fuzzcorpus::Write(seed.dir, seed.name, seed.bytes);
        GTEST_SKIP() << "seeds written";
    }
    EXPECT_EQ(fuzzcorpus::CountFiles({"ico", "cur"}), seeds.size())
        << "a seed without a fixture, or the other way round";

    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.dir + "/" + seed.name);
        EXPECT_EQ(TempDir::Read((fuzzcorpus::CorpusDir(seed.dir) / seed.name).string()), seed.bytes);
        EXPECT_TRUE(Loads(seed));
    }
}

}  // namespace
