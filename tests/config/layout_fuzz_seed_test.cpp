// The seed of the layout fuzz target, tests/fuzz/corpus/layout/, is made by
// the fixture below: the second output's configuration, a caption file and
// the main configuration, each of the first two ended by a backslash and a
// line feed (the target splits its input so). With SVT_WRITE_FUZZ_SEEDS=1 in
// the environment the test writes the seed again; otherwise it checks that
// the committed seed is what the fixture makes and that it builds a database.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout_fixture.h"

using namespace layoutfix;

namespace {

const std::string kSeedCvbs = CvbsHead(1, "[popupmenu]\nmenu_a=../res/bmp/a.bmp\n") +
                          Win("preview", 2, Ctrl("p1", "static", 11) + Ctrl("p2", "hint"),
                              "one=../res/bmp/one.bmp\n", 1);
const std::string kCaptions =
    "Russkij\n[winsCaptions]\nEkran\nProsmotr\n[displayset]\nA\nB\n\n[preview]\nP1\nP2\n";
const std::string kMain =
    Head(2, "language=1\n", 0, "[popupmenu]\nmenu_a=../res/bmp/a.bmp\n[startmenu]\nstart=../res/bmp/s.bmp\n") +
    Win("displayset", 3, Ctrl("lang_english", "hint") + Ctrl("lang_simp_cn", "hint") + Ctrl("label", "static")) +
    Win("preview", 2, Ctrl("p1", "static", 1) + Ctrl("p2", "hint"), "one=../res/bmp/one.bmp\n", 1);

std::string Seed() { return kSeedCvbs + "\\\n" + kCaptions + "\\\n" + kMain; }

class LayoutFuzzSeed : public LayoutTest {};

TEST_F(LayoutFuzzSeed, CommittedSeedIsTheFixture) {
    const std::filesystem::path path =
        std::filesystem::path(SVT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "layout" / "two_windows.cfg";
    if (const char* write = std::getenv("SVT_WRITE_FUZZ_SEEDS"); write && *write == '1') {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Seed();
    }
    EXPECT_EQ(TempDir::Read(path.string()), Seed()) << "SVT_WRITE_FUZZ_SEEDS=1 writes it again";
    Res("string/gui_value2.cfg", kCaptions);
    Files(kMain, kSeedCvbs);
    ASSERT_EQ(Build(), 1);
    EXPECT_EQ(Caption("preview", "p2"), "p2 en");
}

}  // namespace
