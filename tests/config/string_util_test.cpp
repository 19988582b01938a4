// The byte-string helpers of the exported interface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config.h"

namespace {

TEST(StringUtil, TrimAll) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a b  ", "a b"}, {"\t\n", ""},          {"", ""},          {"abc", "abc"},
        {" \v\f\rx\r\n", "x"}, {"\xA0x\xA0", "\xA0x\xA0"},  // bytes above 127 are text
        {"x ", "x"},        {" x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string buffer(c.in);
        // strtrimall needs a buffer it can write to, hence the copy in a std::string. The result
        // must be the start of that buffer, so leading blanks go by moving the text down, not by
        // returning a pointer into its middle.
        char* result = strtrimall(buffer.data());
        EXPECT_EQ(result, buffer.data());
        EXPECT_STREQ(result, c.out);
    }
    EXPECT_EQ(strtrimall(nullptr), nullptr);
}

TEST(StringUtil, SubstrLen) {
    const char text[] = "ab\t\t\tc";
    struct Case {
        int n;
        int offset;
        int run;
    } cases[] = {{6, 2, 3}, {2, 2, 0}, {3, 2, 1}, {4, 2, 2}, {0, 0, 0}, {-1, -1, 0}};
    // Only the first n bytes are searched: with n = 3 the text ends inside the tabs, so the offset
    // is 2 and the run is cut to 1. Without a match the offset is n itself, and a run of 0 must
    // replace the -1 put in beforehand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        int run = -1;
        EXPECT_EQ(substrlen(text, c.n, '\t', &run), c.offset);
        EXPECT_EQ(run, c.run);
    }
    int run = -1;
    EXPECT_EQ(substrlen(text, 6, 'z', &run), 6);
    EXPECT_EQ(run, 0);
}

TEST(StringUtil, StrNChr) {
    const char text[] = "ab\0cd";  // the scan goes past the zero byte
    EXPECT_EQ(strnchr(text, 5, 'c'), text + 3);
    EXPECT_EQ(strnchr(text, 3, 'c'), nullptr);
    EXPECT_EQ(strnchr(text, 0, 'a'), nullptr);
    EXPECT_EQ(strnchr(text, 1, 'a'), text);
    Ping();  // the system has no sound: nothing happens
}

}  // namespace
