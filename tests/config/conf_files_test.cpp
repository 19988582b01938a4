// The project's own configuration files, read with the project's readers:
// every value the window system reads at start is there and acceptable to
// its reader, the files keep the authoring rules, the layout database builds
// from them without a diagnostic line, and every layout lookup that a screen
// makes is answered (screens add theirs to kScreenLookups).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "contrast.h"
#include "config/etc_grammar.h"
#include "config/layout_internal.h"
#include "engine_fixture.h"
#include "etc_fixture.h"
#include "iconv_text.h"
#include "text.h"

namespace {

struct ConfFile {
    const char* path;
    int screenWidth;   // the smallest screen the menu area must fit
    int screenHeight;
};
void PrintTo(const ConfFile& f, std::ostream* os) {
    *os << f.path << " (" << f.screenWidth << " x " << f.screenHeight << ")";
}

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
    // A window-element colour, as 0xRRGGBB.
    uint32_t Colour(const char* key) {
        return RgbOfBgr(static_cast<uint32_t>(std::stoul(Text("windowelementcolors", key, 16), nullptr, 0)));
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

// Text on the backgrounds it is drawn on reads at a contrast of 4.5 or
// more: the rows of a list (on the list's background, the 3D light face),
// controls and dialogs.
TEST_P(ConfFilesTest, TextColoursContrastWithTheirBackgrounds) {
    const uint32_t text = Colour("fgc_control_normal");
    for (const char* back : {"wec_3dbox_light", "bkc_control_def", "bkc_dialog"})
        EXPECT_GE(Contrast(text, Colour(back)), 4.5) << back;
    EXPECT_GE(Contrast(Colour("fgc_menuitem_normal"), Colour("bkc_menuitem_normal")), 4.5);
    // A light face stays lighter than the normal one, so 3D boxes keep
    // their light upper-left edges.
    EXPECT_GT(Luminance(Colour("wec_3dbox_light")), Luminance(Colour("wec_3dbox_normal")));
}

// A list's current row while another field has the focus: told apart at a
// glance from the rows' stripes (black, and the list's background: the 3D
// light face, or the dialog's face behind the system information's lists)
// and from the focus colour, with its white text (and the controls' text
// colour) reading on it.
TEST_P(ConfFilesTest, AListsCurrentRowWithoutTheFocusStandsApart) {
    const uint32_t row = Colour("bkc_hilight_lostfocus_lv");
    for (const char* other : {"wec_3dbox_light", "bkc_dialog", "bkc_hilight_normal"})
        EXPECT_GE(ColourDistance(row, Colour(other)), 64.0) << other;
    EXPECT_GE(ColourDistance(row, 0x000000), 64.0) << "black";
    EXPECT_GE(Contrast(row, 0xFFFFFF), 4.5);
    EXPECT_GE(Contrast(row, Colour("fgc_control_normal")), 4.5);
}

// The system fonts' names and sizes within what their reader takes: names of
// at most 78 characters that split into their six fields, at most two extra
// sizes, and a first font in a single-byte charset.
TEST_P(ConfFilesTest, SystemFontNames) {
    const int fonts = Int("systemfont", "font_number");
    const int extras = Int("extrafontsize", "extra_number");
    EXPECT_GE(fonts, 1);
    EXPECT_LE(extras, 2);
    EXPECT_LE(fonts + extras, 9);
    for (int i = 0; i < fonts; ++i) {
        const std::string name = Text("systemfont", ("font" + std::to_string(i)).c_str(), 79);
        char field[32];
        EXPECT_EQ(fontGetTypeNameFromName(name.c_str(), field), 1) << name;
        EXPECT_EQ(fontGetStyleTextFromName(name.c_str(), field), 1) << name;
        EXPECT_GT(fontGetHeightFromName(name.c_str()), 0) << name;
        EXPECT_EQ(fontGetCharsetFromName(name.c_str(), field), 1) << name;
        if (i == 0) {
            ASSERT_NE(MatchCharsetOps(field), nullptr) << name;
            EXPECT_EQ(MatchCharsetOps(field)->bytes_maxlen_char, 1) << name;
        }
    }
    for (int k = 0; k < extras; ++k) EXPECT_GT(Int("extrafontsize", ("extra_font" + std::to_string(k)).c_str()), 0);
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

// Window sections: names, captions and counts within the readers' limits,
// captions that a caption file could hold too, and bytes that read as GB2312.
TEST_P(ConfFilesTest, WindowSections) {
    int windows = 0;
    bool after = false;
    for (int i = 0; i < etc_->section_count; ++i) {
        const EtcSection& sec = etc_->sections[i];
        if (!after) {
            after = std::string(sec.name) == "global_defines";
            continue;
        }
        ++windows;
        const std::string window = sec.name;
        EXPECT_LE(window.size(), 15u) << window;
        for (int k = 0; k < sec.key_count; ++k) {
            const std::string key = sec.keys[k];
            const std::string value = sec.values[k];
            const bool caption = key.starts_with("caption_lang") || key.find("_cap") != std::string::npos;
            if (caption) {
                EXPECT_EQ(value.find_first_of("=;#"), std::string::npos) << window << " " << key;
                EXPECT_EQ(value.find_last_not_of(" \t") + 1, value.size()) << window << " " << key;
                EXPECT_TRUE(ConvertText(value, "GB2312", "UTF-8")) << window << " " << key;
            }
            if (key.starts_with("caption_lang")) {
                EXPECT_LT(value.size(), 32u) << window << " " << key;
            }
        }
    }
    EXPECT_EQ(windows, Int("menuinfo", "win_number"));
}

TEST_P(ConfFilesTest, ChineseCaptionsAreGb2312) {
    const std::string bytes = TempDir::Read(GetParam().path);
    EXPECT_TRUE(ConvertText(bytes, "GB2312", "UTF-8")) << "the whole file reads as GB2312";
    char name[64];
    ASSERT_EQ(GetValueFromEtc(etc_, "displayset", "lang_simp_cn_cap1", name, sizeof name), 0);
    EXPECT_EQ(ConvertText(name, "GB2312", "UTF-8"), std::string("\u7b80\u4f53\u4e2d\u6587"));
    ASSERT_EQ(GetValueFromEtc(etc_, "displayset", "lang_simp_cn_cap0", name, sizeof name), 0);
    EXPECT_EQ(ConvertText(name, "GB2312", "UTF-8"), std::string("\u7b80\u4f53\u4e2d\u6587"));
}

INSTANTIATE_TEST_SUITE_P(Res, ConfFilesTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Cvbs"; });

// Every (window, control) a screen looks up with GetCtrlInfo.
struct Lookup {
    const char* window;
    const char* control;
};
const Lookup kScreenLookups[] = {
    // The language list and the language page.
    {"displayset", "lang_english"},
    {"displayset", "lang_simp_cn"},
    {"displayset", "language"},
    // The confirmation after a change of resolution.
    {"displayset", "resolution"},
    {"displayset", "resolution_hint"},
    {"displayset", "resolution_restore"},
    {"displayset", "resolution_ok"},
    {"displayset", "resolution_cancel"},
    // The month calendar: month and week-day names, the none label.
    {"commons", "Jan"}, {"commons", "Feb"}, {"commons", "Mar"}, {"commons", "Apr"},
    {"commons", "May"}, {"commons", "June"}, {"commons", "July"}, {"commons", "Aug"},
    {"commons", "Sep"}, {"commons", "Oct"}, {"commons", "Nov"}, {"commons", "Dec"},
    {"commons", "Sunday"}, {"commons", "Monday"}, {"commons", "Tuesday"}, {"commons", "Wednesday"},
    {"commons", "Thursday"}, {"commons", "Friday"}, {"commons", "Saturday"},
    {"preview", "mc_none_static"},
    // The message boxes' buttons.
    {"commons", "OK"}, {"commons", "Cancel"}, {"commons", "Previous"}, {"commons", "Yes"},
    {"commons", "No"}, {"commons", "Abort"}, {"commons", "Retry"}, {"commons", "Ignore"},
    // The range message of numeric edits.
    {"preview", "error"},
    {"preview", "errorip"},
};

// The database built from the project's files as the start builds it, on the
// main output and with the second output current (its file then serves as
// the main one).
class ResLayoutTest : public ProjectLayoutTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProjectLayoutTest::SetUp();
        SetCurDispDev(GetParam());
        ASSERT_EQ(InitEtcFiles(), 1);
    }
    void Build() {
        OutputCapture capture;
        ASSERT_EQ(InitWinInfo(), 1);
        capture.Take();
        EXPECT_EQ(capture.Out(), "s_language_type is 1\n");
        EXPECT_EQ(capture.Err(), "");
    }
    // Every lookup answered, without a line; every listed format caption
    // takes its caller's arguments.
    void ExpectLookups(const char* language) {
        OutputCapture capture;
        for (const Lookup& l : kScreenLookups) {
            CtrlInfo* info = nullptr;
            EXPECT_EQ(GetCtrlInfo(l.window, l.control, &info), 1) << language << " " << l.window << " " << l.control;
            ASSERT_NE(info, nullptr);
            EXPECT_NE(info->caption, nullptr) << language << " " << l.control;
            if (info->caption != nullptr) {
                EXPECT_STRNE(info->caption, "") << language << " " << l.control;
            }
        }
        const layout::Database& db = layout::Db();
        for (int w = 0; w < db.winCount; ++w) {
            EXPECT_STRNE(db.winInfos[w].caption, "") << language << " " << db.winNames[w];
            for (int r = 0; r < db.winInfos[w].controlnumber; ++r) {
                const CtrlInfo& rec = db.ctrlInfos[db.ctrlFirst[w] + r];
                EXPECT_STRNE(rec.name, "") << language << " " << db.winNames[w] << " " << r;
                EXPECT_TRUE(rec.caption != nullptr && rec.caption[0] != '\0')
                    << language << " " << db.winNames[w] << " " << rec.name;
            }
        }
        capture.Take();
        EXPECT_EQ(capture.Out() + capture.Err(), "") << language;
        EXPECT_NE(GetCtrlFormat("displayset", "resolution_restore"), nullptr) << language;
    }

};

TEST_P(ResLayoutTest, BuildsWithoutADiagnosticLine) {
    Build();
    ExpectLookups("start");
    EXPECT_EQ(g_chSkb_num, 42);
    EXPECT_EQ(g_nuSkb_num, 15);
    for (const SkbKeyPos* boxes : {g_chSkb_Pos, g_cvbs_chSkb_Pos})
        for (int k = 0; k < 42; ++k) EXPECT_GT(boxes[k].w, 0) << k;
    for (const SkbKeyPos* boxes : {g_nuSkb_Pos, g_cvbs_nuSkb_Pos})
        for (int k = 0; k < 15; ++k) EXPECT_GT(boxes[k].w, 0) << k;
    for (int i = 0; i < 30; ++i) EXPECT_GT(GetGlobalDefine(i), 0) << i;
    EXPECT_GE(SystemInfo.x, 0);
    EXPECT_GE(CVBS_SysInfo.y, 0);
}

// After the start every language reads its captions from disk: the first
// two from the window sections, the others from their caption files, whose
// lines must match the windows' records one for one. Every language of the
// table, and English again at the end.
TEST_P(ResLayoutTest, EveryLanguageReloadsWithoutALine) {
    Build();
    UnloadGuiEtcFiles();
    std::vector<int> indexes;
    for (int index = 1; index < LANG_COUNT; ++index) indexes.push_back(index);
    indexes.push_back(0);
    for (int index : indexes) {
        const int code = LangIndexToCode(index);
        const std::string language = "index " + std::to_string(index) + " (code " + std::to_string(code) + ")";
        SCOPED_TRACE(language);
        SystemInfo.language = code;
        OutputCapture capture;
        ASSERT_EQ(ReloadWinCaptions(), 1);
        capture.Take();
        EXPECT_EQ(capture.Out() + capture.Err(), "");
        char path[ETC_PATH_LEN];
        if (index > 1) {
            EXPECT_EQ(std::string(GetLayoutFilePath(path, 0)),
                      "../res/string/gui_value" + std::to_string(index) + ".cfg");
        }
        ExpectLookups(language.c_str());
    }
}

// The language list names every language of the list in its own script: the
// bytes read back in the language's charset give its own name, and no
// caption file is missing ("langboxstring cfg can't find !").
TEST_P(ResLayoutTest, LanguageList) {
    Build();
    UnloadGuiEtcFiles();
    OutputCapture capture;
    ASSERT_EQ(InitLangBoxStrings(), 1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "");
    EXPECT_EQ(capture.Out(), "");
    const char* const names[LANG_BOX_STRINGS] = {
        "English",  "\u7b80\u4f53\u4e2d\u6587", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
        "\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430", "Polski",
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "Fran\u00e7ais", "T\u00fcrk\u00e7e",
        "\u010ce\u0161tina", "Magyar", "Deutsch", "Rom\u00e2n\u0103", "Italiano", "Espa\u00f1ol",
        "Portugu\u00eas"};
    for (int index = 0; index < LANG_BOX_STRINGS; ++index) {
        char charset[LANG_CHARSET_LEN];
        GetLangCharsetName(index, charset);
        const char* text = nullptr;
        ASSERT_EQ(GetLangBoxString(index, &text), 1) << index;
        EXPECT_EQ(ConvertText(text, IconvCharset(charset).c_str(), "UTF-8"), std::string(names[index]))
            << "index " << index << " in " << charset;
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ResLayoutTest, ::testing::Values(3, 1),
                         [](const auto& info) { return info.param == 3 ? "MainOutput" : "SecondOutput"; });

// A caption file gives one line per window of the main configuration and one
// per control record of each window (empty lines count, comments do not).
TEST(CaptionFiles, MatchTheWindowsOfTheMainFile) {
    LoadedEtc main("../res/conf/1024x768.cfg");
    ASSERT_NE(main.get(), nullptr);
    std::vector<std::pair<std::string, int>> windows;
    bool after = false;
    for (int i = 0; i < main->section_count; ++i) {
        const EtcSection& sec = main->sections[i];
        if (!after) {
            after = std::string(sec.name) == "global_defines";
            continue;
        }
        int controls = 0;
        GetIntValueFromEtcSec(const_cast<EtcSection*>(&sec), "controlnumber", &controls);
        windows.emplace_back(sec.name, controls);
    }
    for (int index = 2; index < LANG_COUNT; ++index) {
        char path[64];
        std::snprintf(path, sizeof path, "../res/string/gui_value%d.cfg", index);
        const std::string bytes = TempDir::Read(path);
        if (bytes.empty()) continue;
        SCOPED_TRACE(path);
        // Captions per section, empty lines at a section's end not counted.
        std::vector<std::pair<std::string, int>> sections;
        int trailingBlanks = 0;
        etc::LineCursor cursor(bytes);
        std::string_view text, raw;
        while (cursor.Next(text, raw)) {
            const etc::Line line = etc::ParseLine(text);
            if (line.kind == etc::LineKind::Header) {
                if (!sections.empty()) sections.back().second -= trailingBlanks;
                sections.emplace_back(std::string(line.name), 0);
                trailingBlanks = 0;
            } else if (!sections.empty() && line.kind != etc::LineKind::Comment) {
                ++sections.back().second;
                trailingBlanks = line.kind == etc::LineKind::Blank ? trailingBlanks + 1 : 0;
            }
        }
        if (!sections.empty()) sections.back().second -= trailingBlanks;
        auto count = [&](const std::string& name) {
            for (const auto& [section, n] : sections)
                if (section == name) return n;
            return -1;
        };
        EXPECT_EQ(count("winsCaptions"), static_cast<int>(windows.size()));
        for (const auto& [window, controls] : windows) EXPECT_EQ(count(window), controls) << window;
    }
}

}  // namespace

namespace {

// Started on either output, a change to the first two languages reads the
// records again from the file the tables were built from: every rectangle
// stays that output's.
TEST_P(ResLayoutTest, AReloadKeepsTheRectanglesOfTheStartFile) {
    Build();
    const layout::Database& db = layout::Db();
    std::vector<std::array<int, 4>> before;
    for (const CtrlInfo& r : db.ctrlInfos) before.push_back({r.x, r.y, r.w, r.h});
    UnloadGuiEtcFiles();
    for (int code : {2, 1}) {
        SystemInfo.language = code;
        OutputCapture quiet;
        ASSERT_EQ(ReloadWinCaptions(), 1);
        quiet.Take();
        for (size_t i = 0; i < db.ctrlInfos.size(); ++i) {
            const CtrlInfo& r = db.ctrlInfos[i];
            ASSERT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), before[i])
                << r.name << " from " << ETCFILEPATH << " in language " << code;
        }
    }
}

}  // namespace
