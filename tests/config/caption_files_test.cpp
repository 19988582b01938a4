// The caption files in res/string/ are written by tools/gen_captions.sh from
// their UTF-8 sources in tools/captions/: each file must hold its source's
// text in the charset that the language table gives its language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config.h"
#include "iconv_text.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

int CaptionIndex(const fs::path& file) {
    const std::string stem = file.stem().string();  // gui_value<index>
    return std::stoi(stem.substr(std::string("gui_value").size()));
}

TEST(CaptionFileSources, GeneratedFilesAgreeWithTheirSources) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator("../tools/captions")) {
        const fs::path source = entry.path();
        SCOPED_TRACE(source.string());
        const int index = CaptionIndex(source);
        ASSERT_GE(index, 2);
        ASSERT_LT(index, LANG_COUNT);
        char charset[LANG_CHARSET_LEN];
        GetLangCharsetName(index, charset);
        const auto expected = ConvertText(TempDir::Read(source.string()), "UTF-8",
                                          IconvCharset(charset).c_str());
        ASSERT_TRUE(expected) << "the source holds text outside " << charset;
        EXPECT_EQ(TempDir::Read("../res/string/" + source.filename().string()), *expected)
            << "run tools/gen_captions.sh";
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // No caption file without its source.
    for (const auto& entry : fs::directory_iterator("../res/string"))
        EXPECT_TRUE(fs::exists("../tools/captions" / entry.path().filename())) << entry.path();
}

}  // namespace
