// A log entry's compression parameters, named from the record settings'
// tables and bounded by the buffer given.
#include <cstring>
#include <string>

#include "compress_param_text.h"
#include "screen_harness.h"

namespace {

// Checks that FormatCompressParamText names the codes of a CompressConfig with the captions of the
// record settings and keeps within the size it is given, also for codes that have no table row. It
// runs on ScreenTest because the expected words come from Caption.
class CompressParamTextTest : public ScreenTest {};

TEST_F(CompressParamTextTest, EachFieldIsNamedFromItsTable) {
    char text[COMPRESS_PARAM_TEXT_LEN];
    const CompressConfig c{3, 1, 0, 2, 19, 5, {}};
    ASSERT_GT(FormatCompressParamText(text, sizeof text, c, 0), 0u);
    const std::string s = text;
    for (const auto& [section, key] : {std::pair{"recordset", "comstream"}, {"recordset", "resolution_CIF"},
                                       {"recordset", "bitrate_value_1024"}, {"recordset", "good"},
                                       {"recordset", "framerate_value_15"}})
        EXPECT_NE(s.find(Caption(section, key)), std::string::npos) << key << " in " << s;
    // The top bit marks a typed rate; beside it stands 700 << 10 = 716800, and the text must show
    // the 700 again.
    FormatCompressParamText(text, sizeof text, CompressConfig{1, 1, 0, 0, 0x80000000u + (700u << 10), 0, {}}, 1);
    EXPECT_NE(std::string(text).find("700"), std::string::npos) << "a typed bit rate as its number";
    EXPECT_NE(std::string(text), s) << "the local caption";
}

TEST_F(CompressParamTextTest, CodesOutsideTheTablesAndSmallBuffersStayWithinTheBuffer) {
    const CompressConfig odd{9, 200, 0, 250, 77, 99, {}};
    char big[COMPRESS_PARAM_TEXT_LEN];
    EXPECT_GT(FormatCompressParamText(big, sizeof big, odd, 0), 0u);
    // Each size is below 64, so small[size] is still inside the array. With size 1 there is room
    // for the terminator alone, so n must be 0.
    for (size_t size : {size_t{1}, size_t{7}, size_t{40}}) {
        char small[64];
        std::memset(small, 'Z', sizeof small);
        const size_t n = FormatCompressParamText(small, size, odd, 0);
        EXPECT_LT(n, size);
        EXPECT_EQ(small[n], '\0');
        EXPECT_EQ(small[size], 'Z') << "nothing written past the buffer";
    }
    EXPECT_EQ(FormatCompressParamText(nullptr, 10, odd, 0), 0u);
    // A translated caption that is not a format of five texts is shown as it stands.
    CaptionOverride broken("searchlog", "log_compressionpara", "rate %s %s %n");
    // Handed to a printf-style call, this caption would lack arguments and its %n would write
    // through a pointer nobody passed.
    FormatCompressParamText(big, sizeof big, odd, 0);
    EXPECT_EQ(std::string(big), "rate %s %s %n");
}

}  // namespace
