// The language page in the running window system: the code each entry
// stores (device configuration, main configuration file, engine), the
// language in use and a missing selection storing nothing, cancel, the
// switch and back with the captions that follow it, every language in turn,
// a switch the layout refuses putting the previous language back
// everywhere, and the stored language coming back with the next start.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "config.h"
#include "config/layout_internal.h"
#include "control.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "live_restart.h"
#include "resource_world.h"
#include "screen_dialog.h"
#include "layout_buttons.h"
#include "screen_harness.h"
#include "temp_dir.h"

namespace {

// The captions of a language as its files on disk give them, independently
// of the layout's reader: English and Chinese from the window sections of
// the main file, every other language from its caption file, whose lines
// stand in the order of the windows and of each window's records.
class FileCaptions {
public:
    explicit FileCaptions(int index) : index_(index) {
        if (index < 2) return;
        std::ifstream file("../res/string/gui_value" + std::to_string(index) + ".cfg");
        std::string line, section;
        while (std::getline(file, line)) {
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line[first] == '[') {
                section = line.substr(first + 1, line.find(']') - first - 1);
                continue;
            }
            if (first != std::string::npos && (line[first] == '#' || line[first] == ';')) continue;
            if (!section.empty()) lines_[section].emplace_back(first == std::string::npos ? std::string_view() : layout::CaptionOfLine(line));
        }
    }
    std::string Window(const char* window) const {
        if (index_ < 2) return MainValue(window, "caption_lang" + std::to_string(index_));
        const layout::Database& db = layout::Db();
        for (int w = 0; w < db.winCount; ++w)
            if (std::strcmp(db.winNames[w], window) == 0) return Line("winsCaptions", w);
        return "(no window " + std::string(window) + ")";
    }
    std::string Control(const char* window, const char* control) const {
        if (index_ < 2) return MainValue(window, std::string(control) + "_cap" + std::to_string(index_));
        const layout::Database& db = layout::Db();
        for (int w = 0; w < db.winCount; ++w) {
            if (std::strcmp(db.winNames[w], window) != 0) continue;
            for (int r = 0; r < db.winInfos[w].controlnumber; ++r)
                if (std::strcmp(db.ctrlInfos[db.ctrlFirst[w] + r].name, control) == 0) return Line(window, r);
        }
        return "(no control " + std::string(control) + ")";
    }

private:
    static std::string MainValue(const char* section, const std::string& key) {
        char value[256] = {};
        if (GetValueFromEtcFile(ETCFILEPATH, section, key.c_str(), value, sizeof value) != ETC_OK)
            return "(no " + key + ")";
        return value;
    }
    std::string Line(const std::string& section, int place) const {
        const auto it = lines_.find(section);
        if (it == lines_.end() || place >= static_cast<int>(it->second.size()))
            return "(no line " + std::to_string(place) + " in [" + section + "])";
        return it->second[static_cast<size_t>(place)];
    }

    int index_;
    std::map<std::string, std::vector<std::string>> lines_;
};

constexpr int kChinese = 2;

class LangSelectTest : public LangPageTest {
protected:
    static int FileLanguage() {
        int code = -1;
        GetIntValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", &code);
        return code;
    }
    static int StoredLanguage() {
        DeviceConfig config{};
        EngineGetDeviceConfig(&config);
        return static_cast<int>(config.language);
    }
    static std::vector<std::string> Stores(EngineCallLog& log) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& r : log.Take())
            if (r.op == "EngineSetDeviceConfig" || r.op == "EngineSaveParams") ops.push_back(r.op);
        return ops;
    }
    // Opens the page, selects the entry tagged value (0: none) and confirms.
    void Choose(int value) {
        RunModal([&] { return OpenLangSelectDialog(Host()); }, [&](HWND page) {
            HWND box = GetDlgItem(page, IDC_LANG_LIST);
            ASSERT_NE(box, HWND_INVALID);
            if (value > 0) SendMessage(box, CB_SETCURINDEX, value, 0);
            else SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ClickControl(page, IDOK);
            EXPECT_FALSE(IsWindow(page));
        });
    }

};

TEST_F(LangSelectTest, TheListHoldsEveryNamedLanguageTaggedByIndexAndShowsTheOneInUse) {
    RunModal([&] { return OpenLangSelectDialog(Host()); }, [&](HWND page) {
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
        EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDOK));
        HWND box = GetDlgItem(page, IDC_LANG_LIST);
        ASSERT_NE(box, HWND_INVALID);
        int named = 0;
        for (int index = 0; index < LANG_BOX_STRINGS; ++index) {
            const char* name = nullptr;
            if (GetLangBoxString(index, &name) && name) ++named;
        }
        EXPECT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), named);
        EXPECT_EQ(SendMessage(box, CB_GETCURINDEX, 0, 0), 1) << "English, index 0, tag 1";
        // A language without a name leaves no entry and no gap: the next
        // named one keeps its own tag.
        EXPECT_EQ(SelectedLanguageCode(box), kEnglish);
        SendMessage(box, CB_SETCURINDEX, 2, 0);
        EXPECT_EQ(SelectedLanguageCode(box), kChinese);
        ClickControl(page, IDCANCEL);
    });
}

TEST_F(LangSelectTest, ChoosingChineseStoresItsCodeEverywhereAndSwitchesTheCaptions) {
    const std::string englishOk = Caption("commons", "OK");
    EngineCallLog log;
    Choose(2);
    EXPECT_EQ(FileLanguage(), kChinese);
    EXPECT_EQ(static_cast<int>(GetDeviceConfig()->language), kChinese);
    EXPECT_EQ(StoredLanguage(), kChinese);
    EXPECT_EQ(Stores(log), (std::vector<std::string>{"EngineSetDeviceConfig", "EngineSaveParams"}));
    EXPECT_EQ(SystemInfo.language, kChinese);
    EXPECT_EQ(GetLangSwitching(), 0) << "the page's close ends the switch";
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_EQ(Caption("commons", "OK"), "\xC8\xB7\xB6\xA8") << "the next screens speak Chinese (GB2312)";
    EXPECT_NE(Caption("commons", "OK"), englishOk);
    // And back: the page now offers English selected as Chinese.
    Choose(1);
    EXPECT_EQ(FileLanguage(), kEnglish);
    EXPECT_EQ(StoredLanguage(), kEnglish);
    EXPECT_EQ(SystemInfo.language, kEnglish);
    EXPECT_EQ(Caption("commons", "OK"), englishOk);
}

// Every language of the list chosen in turn on the page, then English again:
// nothing on standard error, the code stored everywhere, and the screens
// opened after the switch speak the language as its file on disk has it
// (the display settings' window caption, the page's own OK button).
TEST_F(LangSelectTest, EveryLanguageOfTheListInTurnAndBackToEnglish) {
    std::vector<int> indexes;
    for (int index = 1; index < LANG_BOX_STRINGS; ++index) indexes.push_back(index);
    indexes.push_back(0);
    for (int index : indexes) {
        const int code = LangIndexToCode(index);
        SCOPED_TRACE("index " + std::to_string(index) + ", code " + std::to_string(code));
        OutputCapture capture;
        Choose(index + 1);
        capture.Take();
        EXPECT_EQ(capture.Err(), "");
        EXPECT_EQ(FileLanguage(), code);
        EXPECT_EQ(StoredLanguage(), code);
        EXPECT_EQ(SystemInfo.language, code);
        EXPECT_EQ(GetLangSwitchState(), 0);

        const FileCaptions file(index);
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
            const char* caption = GetWindowCaption(sheet);
            EXPECT_EQ(std::string(caption ? caption : "(none)"), file.Window("displayset"));
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        RunModal([&] { return OpenLangSelectDialog(Host()); }, [&](HWND page) {
            HWND ok = GetDlgItem(page, IDOK);
            const char* caption = ok != HWND_INVALID ? GetWindowCaption(ok) : nullptr;
            EXPECT_EQ(std::string(caption ? caption : "(none)"), file.Control("commons", "OK"));
            EXPECT_EQ(SendMessage(GetDlgItem(page, IDC_LANG_LIST), CB_GETCURINDEX, 0, 0), index + 1)
                << "the list shows the language in use";
            ClickControl(page, IDCANCEL);
        });
        EXPECT_EQ(Caption("displayset", "language"), file.Control("displayset", "language"));
    }
}

// The bottom row's Apply has room at both ends of its caption in every
// language of the list (Russian's once filled it edge to edge).
TEST_F(LangSelectTest, EveryLanguagesApplyCaptionLeavesRoomInItsButton) {
    constexpr int kRoom = 6;
    for (int index = 1; index <= LANG_BOX_STRINGS; ++index) {
        const int shown = index % LANG_BOX_STRINGS;  // English last
        SCOPED_TRACE("index " + std::to_string(shown));
        Choose(shown + 1);
        ASSERT_EQ(SystemInfo.language, LangIndexToCode(shown));
        const CtrlInfo* apply = FindMainRecord("commons", "apply");
        ASSERT_NE(apply, nullptr);
        EXPECT_EQ(GetCtrlTextOverflow(apply, 2 * kRoom), 0) << apply->caption;
    }
}

// The language in use, a list without a selection and cancel store nothing
// and start no switch.
TEST_F(LangSelectTest, NothingChangedStoresNothing) {
    SetFileLanguage(7);  // a marker: the file is not touched
    for (int way = 0; way < 3; ++way) {
        EngineCallLog log;
        if (way == 0) Choose(1);
        else if (way == 1) Choose(0);
        else RunModal([&] { return OpenLangSelectDialog(Host()); }, [&](HWND page) {
                SendMessage(GetDlgItem(page, IDC_LANG_LIST), CB_SETCURINDEX, 2, 0);
                ClickControl(page, IDCANCEL);
            });
        EXPECT_EQ(FileLanguage(), 7) << way;
        EXPECT_TRUE(Stores(log).empty()) << way;
        EXPECT_EQ(SystemInfo.language, kEnglish) << way;
        EXPECT_EQ(static_cast<int>(GetDeviceConfig()->language), kEnglish) << way;
        EXPECT_EQ(GetLangSwitching(), 0) << way;
    }
}

// A language without a caption file of its own yet is taken by the layout,
// which shows the English captions for it; the code stays stored.
TEST_F(LangSelectTest, ALanguageWithoutCaptionsOfItsOwnShowsEnglish) {
    const std::string englishOk = Caption("commons", "OK");
    const std::string englishCancel = Caption("commons", "Cancel");
    constexpr int kNoCaptions = 21;  // caption index 3, its caption file left out
    {
        ResourceWorld world({"string/gui_value3.cfg"});
        ASSERT_TRUE(world.Entered());
        GetDeviceConfig()->language = kNoCaptions;
        BeginLangSwitch();
        Pump();
        OutputCapture quiet;
        EndLangSwitch(0);
    }
    EXPECT_EQ(SystemInfo.language, kNoCaptions);
    EXPECT_EQ(static_cast<int>(GetDeviceConfig()->language), kNoCaptions);
    EXPECT_EQ(Caption("commons", "OK"), englishOk);
    EXPECT_EQ(Caption("commons", "Cancel"), englishCancel);
    EXPECT_EQ(GetLangSwitching(), 0);
    EXPECT_EQ(GetLangSwitchState(), 0);
}

// The language the page writes into the main configuration file comes back
// with the next start of the window system, over a copy of the resources:
// the start reads the code again once the layout is built, every caption
// is the language's own, the language list is whole ("langboxstring cfg
// can't find !" never printed). Index 15, which the list does not offer,
// is reached through the file alone.
TEST(LanguageRestart, TheConfiguredLanguageComesBackWithTheNextStart) {
    StopScreenHarness();
    ResourceWorld world;
    ASSERT_TRUE(world.Entered());

    for (int index : {6, 5, 15, 1, 0}) {
        const int code = LangIndexToCode(index);
        SCOPED_TRACE("index " + std::to_string(index) + ", code " + std::to_string(code));
        // As the page stores it.
        ASSERT_EQ(SetValueToEtcFile("../res/conf/1024x768.cfg", "menuinfo", "language", std::to_string(code).c_str()),
                  ETC_OK);
        SetCurDispDev(DISP_DEV_VGA);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        OutputCapture capture;
        const int started = InitGUI(0, nullptr);
        capture.Take();
        ASSERT_EQ(started, 0) << capture.Err();
        std::istringstream lines(capture.Err());
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find("langboxstring"), std::string::npos) << line;
            EXPECT_EQ(line.find("CFGFILE"), std::string::npos) << line;
            EXPECT_EQ(line.find("file can not find"), std::string::npos) << line;
        }
        EXPECT_EQ(SystemInfo.language, code);
        EXPECT_EQ(static_cast<int>(GetDeviceConfig()->language), code);
        const FileCaptions file(index);
        WinInfo info{};
        ASSERT_EQ(GetWinInfo("displayset", &info), 1);
        EXPECT_EQ(std::string(info.caption), file.Window("displayset"));
        CtrlInfo* label = nullptr;
        ASSERT_EQ(GetCtrlInfo("commons", "Cancel", &label), 1);
        EXPECT_EQ(std::string(label->caption ? label->caption : "(none)"), file.Control("commons", "Cancel"));
        for (int entry = 0; entry < LANG_BOX_STRINGS; ++entry) {
            const char* name = nullptr;
            ASSERT_EQ(GetLangBoxString(entry, &name), 1) << entry;
            EXPECT_STRNE(name, "Default String") << entry;
        }
        OutputCapture quiet;
        TerminateGUI(0);
    }
}

TEST(LangSelectLayout, EveryLookedUpRecordExists) {
    ExpectLayoutLookups({{"startguide", "guidetitle"},
                         {"startguide", "guide_static"},
                         {"startguide", "guide_nextstep"},
                         {"startguide", "guide_cancel"},
                         {"startguide", "guide_hint"},
                         {"displayset", "language"},
                         {"commons", "OK"}});
}

}  // namespace

// A window the language change does not close (a message box over the
// other output's screen, say) keeps the system font it was made with: its
// button, pressed after two changes, draws its caption with that font as
// before them, not from the freed fonts of the old language.
TEST_F(LangSelectTest, AWindowOpenThroughTheChangeDrawsWithItsOwnFontAfterIt) {
    const HWND window = OpenWindow({100, 100, 500, 300});
    const HWND button = CreateWindowEx("button", "Press", STYLE_CHILD | STYLE_VISIBLE | BS_PUSHBUTTON, 0,
                                       500, 40, 40, 160, 40, window, 0);
    ASSERT_NE(button, HWND_INVALID);
    Pump();
    const Point centre = CentreOf(button);
    // The caption's ink: the pixels around the centre that differ from the
    // face colour (the commonest one), which the pressed look may change.
    const auto ink = [&] {
        std::map<uint32_t, int> colours;
        std::vector<uint32_t> pixels;
        for (int y = centre.y - 10; y <= centre.y + 10; ++y)
            for (int x = centre.x - 50; x <= centre.x + 50; ++x) {
                pixels.push_back(Pixel(x, y));
                ++colours[pixels.back()];
            }
        const uint32_t face =
            std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        return std::count_if(pixels.begin(), pixels.end(), [face](uint32_t p) { return p != face; });
    };
    const auto before = ink();
    ASSERT_GT(before, 20) << "the caption is drawn";
    const LogFont* font = GetWindowFont(button);
    Choose(2);
    Choose(1);
    ASSERT_TRUE(IsWindow(button)) << "the change closes the application's screens only";
    EXPECT_EQ(GetWindowFont(button), font);
    Click(centre.x, centre.y);
    MoveMouse(1016, 760);
    Pump();
    EXPECT_EQ(ink(), before) << "the caption drawn again with the same font";
}
