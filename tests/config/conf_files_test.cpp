// The project's own configuration files, read with the project's readers:
// every value the window system reads at start is there and acceptable to
// its reader, and the files keep the authoring rules.
#include <cctype>
#include <sstream>
#include <string>

#include "etc_fixture.h"

namespace {

struct ConfFile {
    const char* path;
    int screenWidth;   // the smallest screen the menu area must fit
    int screenHeight;
};

const ConfFile kFiles[] = {
    {"../res/conf/1024x768.cfg", 1024, 768},
    {"../res/conf/720x576.cfg", 704, 480},  // the second output in NTSC
};

// A key line whose value is a number with a leading zero ("010" reads as 8).
bool ZeroPadded(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || std::string(";#[").find(line[start]) != std::string::npos)
        return false;
    const size_t eq = line.find_first_of("=;#", start);
    if (eq == std::string::npos || line[eq] != '=') return false;
    size_t v = line.find_first_not_of(" \t", eq + 1);
    if (v != std::string::npos && (line[v] == '-' || line[v] == '+')) ++v;
    return v + 1 < line.size() && line[v] == '0' && std::isdigit(static_cast<unsigned char>(line[v + 1]));
}

class ConfFilesTest : public EtcTest, public ::testing::WithParamInterface<ConfFile> {
protected:
    void SetUp() override {
        EtcTest::SetUp();
        etc_ = LoadEtcFile(GetParam().path);
        ASSERT_NE(etc_, nullptr) << GetParam().path;
    }
    void TearDown() override {
        if (etc_ != nullptr) UnloadEtcFile(etc_);
        EtcTest::TearDown();
    }
    // A string value that the reader's buffer of `len` bytes holds whole.
    std::string Text(const char* section, const char* key, int len) {
        std::string buf(static_cast<size_t>(len) + 1, '\0');
        EXPECT_EQ(GetValueFromEtc(etc_, section, key, buf.data(), len + 1), 0) << section << " " << key;
        const std::string value(buf.c_str());
        EXPECT_LT(value.size(), static_cast<size_t>(len)) << section << " " << key;
        EXPECT_FALSE(value.empty()) << section << " " << key;
        return value;
    }
    int Int(const char* section, const char* key) {
        int n = 0;
        EXPECT_EQ(GetIntValueFromEtc(etc_, section, key, &n), 0) << section << " " << key;
        return n;
    }

    EtcFile* etc_ = nullptr;
};

TEST_P(ConfFilesTest, StartUpValues) {
    // Read with the buffer sizes of their readers: 8 bytes for the check of
    // the main file, then 10, 16, 256 and 16.
    Text("system", "gal_engine", 8);
    Text("system", "ial_engine", 16);
    Text("system", "mdev", 256);
    Text("system", "mtype", 16);

    EXPECT_EQ(IsValidMouseParams(Int("mouse", "mou_scale"), Int("mouse", "mou_thresh")), 1);
    const int dblclick = std::stoi(Text("mouse", "dblclicktime", 10));
    EXPECT_GT(dblclick, 0);
    EXPECT_LT(dblclick, 1000);
    EXPECT_GE(std::stoi(Text("event", "repeatusec", 10)), 0);
    EXPECT_GT(std::stoi(Text("event", "timeoutusec", 10)), 0);

    const int windows = Int("menuinfo", "win_number");
    EXPECT_GE(windows, 0);
    EXPECT_LT(windows, 129);
    const int w = Int("menuinfo", "win_width");
    const int h = Int("menuinfo", "win_height");
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_LE(w, GetParam().screenWidth);
    EXPECT_LE(h, GetParam().screenHeight);
    const unsigned long colour = std::stoul(Text("menuinfo", "win_bkcolor", 11), nullptr, 0);
    EXPECT_LE(colour, 0xFFFFFFul);
    EXPECT_GE(Int("menuinfo", "language"), 1);
    EXPECT_GE(Int("menuinfo", "language_num"), 1);
    Int("menuinfo", "manufactor");
    Int("menuinfo", "firstin");
}

TEST_P(ConfFilesTest, AuthoringRules) {
    std::istringstream lines(TempDir::Read(GetParam().path));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        EXPECT_LT(line.size(), 1023u) << "line " << number;
        EXPECT_FALSE(ZeroPadded(line)) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ConfFilesTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Cvbs"; });

}  // namespace
