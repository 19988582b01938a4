// The seeds of the font fuzz targets, made by the fixtures of these tests.
// SVT_WRITE_FUZZ_SEEDS=1 writes them again instead of checking them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fuzz_corpus.h"
#include "temp_dir.h"
#include "ttf_builder.h"

namespace {

// Maps a reader's name, which is also its corpus folder, to file names and their bytes. The result
// has to be the same on every run, because the committed files are compared byte for byte.
std::map<std::string, std::map<std::string, std::string>> Seeds() {
    std::map<std::string, std::map<std::string, std::string>> seeds;
    ttf::Font kerned = ttf::TestFont();
    kerned.kerning = {{ttf::GlyphOf(kerned, 'A'), ttf::GlyphOf(kerned, 'V'), -200},
                      {ttf::GlyphOf(kerned, 'T'), ttf::GlyphOf(kerned, 'o'), -120}};
    ttf::Font unicode = ttf::TestFont();
    // The same font with its character map under another platform and encoding pair, so a reader
    // has to find it there.
    unicode.cmap_platform = 0;
    unicode.cmap_encoding = 0;
    seeds["ttf"]["rectangles.ttf"] = ttf::Build(ttf::TestFont());
    seeds["ttf"]["kerned.ttf"] = ttf::Build(kerned);
    seeds["ttf"]["unicode_map.ttf"] = ttf::Build(unicode);
    // Charset ISO8859-1, 8 x 1 cells: 256 one-byte glyphs.
    std::string latin("\x00\x07\x00", 3);
    // The header's length is given explicitly because its first byte is zero, which would
    // otherwise end the string at once. With the glyphs the file is 259 bytes.
    for (int i = 0; i < 256; ++i) latin += static_cast<char>(i);
    seeds["rawfont"]["latin_8x1.bin"] = latin;
    // 128 characters of 8 x 2 cells take two bytes each, hence 256.
    std::string named = "\x80rbf-f-rrnSnn-8-2-US-ASCII\n" + std::string(256, '\x5A');
    seeds["rawfont"]["named_ascii.bin"] = named;
    return seeds;
}

TEST(FontFuzzSeeds, CommittedSeedsAreWhatTheFixturesMake) {
    auto seeds = Seeds();
    // Writing does not skip the checks: the new files are read back and compared below. The
    // folders are cleared first so that old files do not upset the final count.
    if (fuzzcorpus::WriteRequested()) {
        fuzzcorpus::ClearFolders({"ttf", "rawfont"});
        for (const auto& [reader, files] : seeds)
            for (const auto& [name, bytes] : files) fuzzcorpus::Write(reader, name, bytes);
    }
    size_t total = 0;
    for (const auto& [reader, files] : seeds) {
        for (const auto& [name, bytes] : files) {
            EXPECT_EQ(TempDir::Read((fuzzcorpus::CorpusDir(reader) / name).string()), bytes)
                << reader << "/" << name;
            ++total;
        }
    }
    // Catches files left in the folders that Seeds no longer makes, which the loop above would not
    // notice.
    EXPECT_EQ(fuzzcorpus::CountFiles({"ttf", "rawfont"}), total);
}

}  // namespace
