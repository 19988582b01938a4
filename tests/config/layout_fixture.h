// Shared set-up of the layout database tests: a scratch tree holding
// res/conf/ and res/string/, entered from its bin/ folder so that the
// window system's "../res/..." paths are the scratch tree's; the engine and
// the state store as at program start; and small builders of configuration
// text.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture.h"
#include "config/layout_internal.h"
#include "engine_fixture.h"
#include "etc_fixture.h"
#include "gdi.h"
#include "graphics.h"

namespace layoutfix {

inline const char* const kChSkbKeys[] = {
    "char_escape", "char_1", "char_2", "char_3", "char_4", "char_5", "char_6",
    "char_7",      "char_8", "char_9", "char_0", "char_q", "char_w", "char_e",
    "char_r",      "char_t", "char_y", "char_u", "char_i", "char_o", "char_p",
    "char_punc",   "char_a", "char_s", "char_d", "char_f", "char_g", "char_h",
    "char_j",      "char_k", "char_l", "char_caps", "char_z", "char_x", "char_c",
    "char_v",      "char_b", "char_n", "char_m", "char_remove", "char_space", "char_enter",
};
inline const char* const kNuSkbKeys[] = {
    "char_1", "char_2", "char_3", "char_4",     "char_5",      "char_6",     "char_7",    "char_8",
    "char_9", "char_escape", "char_0", "char_comma", "char_remove", "char_space", "char_enter",
};
inline const char* const kDefineKeys[] = {
    "cv_edit_len", "cv_checkbox_len", "cv_checkbox_height", "cv_allline_yinterval",
    "cv_manualrecord_xinterval", "cv_manualrecord_yinterval", "cv_manualrecord_allandfirst",
    "cv_recordset_timeyinterval", "cv_recordset_timelen", "cv_recordset_typelen",
    "cv_recordset_typepos", "cv_recordset_paramlen", "cv_recordset_parampos",
    "cv_recordset_typestatic", "cv_recordset_paramstatic", "cv_diskmanager_checkbox",
    "cv_diskmanager_checkboxy", "cv_diskmanager_checkboxnexty", "cv_backupset_year",
    "cv_backupset_month", "cv_backupset_day", "cv_backupset_interval",
    "cv_playback_controlbutton", "cv_playback_trackbarlen", "cv_playback_sound",
    "cv_select_width", "cv_ptzcontrol_interval", "cv_ptzcontrol_lightx", "cv_onoff_height",
    "cv_manualrecord_ytxinterval",
};

// Key k of a keyboard gets the box (base + k, base + 100 + k, base + 200 + k).
inline std::string KeyBoxes(const char* section, const char* const* keys, int count, int base) {
    std::string s = std::string("[") + section + "]\nchar_number=" + std::to_string(count) +
                    "\nchar_h=" + std::to_string(base + 9) + "\n";
    for (int k = 0; k < count; ++k) {
        const std::string n = keys[k];
        s += n + "_x=" + std::to_string(base + k) + "\n" + n + "_y=" + std::to_string(base + 100 + k) +
             "\n" + n + "_w=" + std::to_string(base + 200 + k) + "\n";
    }
    return s;
}

// Everything the build reads before the windows; layout constant i is i + 1.
// base tells the outputs' key boxes apart.
inline std::string Head(int winNumber, const std::string& menuinfoExtra = "", int base = 0,
                        const std::string& sections = "") {
    std::string s = "[system]\ngal_engine=windib\n[menuinfo]\nwin_number=" +
                    std::to_string(winNumber) +
                    "\nwin_width=800\nwin_height=600\nwin_bkcolor=0x503C28\n"
                    "language_num=2\nmanufactor=7\nfirstin=1\n" +
                    menuinfoExtra;
    s += sections;
    s += KeyBoxes("chskb_metrics", kChSkbKeys, 42, base);
    s += KeyBoxes("nuskb_metrics", kNuSkbKeys, 15, base + 1000);
    s += "[global_defines]\n";
    for (int i = 0; i < 30; ++i) s += std::string(kDefineKeys[i]) + "=" + std::to_string(i + 1) + "\n";
    return s;
}

// The second output's file: its own key boxes (base 500) and a menu area
// that fits its screen.
inline std::string CvbsHead(int winNumber, const std::string& sections = "") {
    std::string s = Head(winNumber, "", 500, sections);
    const std::string area = "win_width=800\nwin_height=600\n";
    s.replace(s.find(area), area.size(), "win_width=640\nwin_height=448\n");
    return s;
}

// One control: caption lines for both languages, then the rectangle unless
// the kind is "hint".
inline std::string Ctrl(const std::string& name, const std::string& kind, int x = 1, int y = 2,
                        int w = 3, int h = 4) {
    std::string s = name + "=" + kind + "\n" + name + "_cap0=" + name + " en\n" + name +
                    "_cap1=" + name + " cn\n";
    if (kind != "hint")
        s += name + "_x=" + std::to_string(x) + "\n" + name + "_y=" + std::to_string(y) + "\n" +
             name + "_w=" + std::to_string(w) + "\n" + name + "_h=" + std::to_string(h) + "\n";
    return s;
}

// A window section with the given control lines.
inline std::string Win(const std::string& name, int controls, const std::string& body,
                       const std::string& bitmaps = "", int bmpCount = 0) {
    return "[" + name + "]\ncaption_lang0=" + name + " title\ncaption_lang1=" + name +
           " biaoti\ncontrolnumber=" + std::to_string(controls) + "\n" + body +
           "bmpnumber=" + std::to_string(bmpCount) + "\n" + bitmaps;
}

}  // namespace layoutfix

class LayoutTest : public EtcTest {
protected:
    void SetUp() override {
        EtcTest::SetUp();
        // The named bitmaps load into the screen DC's format, as at start-up
        // (32 bits, 0xRRGGBB, like the host window's frame).
        screen_ = CreateSurface(0, 64, 64, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        ASSERT_NE(screen_, nullptr);
        ASSERT_TRUE(InitGDI(screen_));
        ResetEngineAndState();
        savedMain_ = SystemInfo;
        savedCvbs_ = CVBS_SysInfo;
        std::filesystem::create_directories(dir_.File("bin"));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
        ASSERT_EQ(chdir(dir_.File("bin").c_str()), 0);
    }
    void TearDown() override {
        FreeWinInfo();
        TermEtcFiles();
        layout::SetCaptionFormatTable({});
        ETCFILEPATH[0] = '\0';
        CVBSETCFILEPATH[0] = '\0';
        SystemInfo = savedMain_;
        CVBS_SysInfo = savedCvbs_;
        ResetEngineOps();
        ResetEngineStore();
        ResetStateStore();
        EXPECT_EQ(chdir(cwd_.c_str()), 0);
        TerminateGDI();
        FreeSurface(screen_);
        EtcTest::TearDown();
    }

    std::string Res(const std::string& name, const std::string& text) {
        return Write("res/" + name, text);
    }
    // Writes both configuration files and loads them as the start does.
    void Files(const std::string& main, const std::string& cvbs) {
        TermEtcFiles();
        Res("conf/1024x768.cfg", main);
        Res("conf/720x576.cfg", cvbs);
        ASSERT_EQ(InitEtcFiles(), 1);
    }
    // InitWinInfo with its output captured.
    int Build(std::string* out = nullptr, std::string* err = nullptr) {
        OutputCapture capture;
        const int rc = InitWinInfo();
        capture.Take();
        if (out != nullptr) *out = capture.Out();
        if (err != nullptr) *err = capture.Err();
        return rc;
    }
    // Both files and the build; the build must print only its language line.
    void Start(const std::string& main, const std::string& cvbs) {
        Files(main, cvbs);
        std::string out, err;
        ASSERT_EQ(Build(&out, &err), 1) << out << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(out, "s_language_type is " + std::to_string(SystemInfo.language) + "\n");
    }
    CtrlInfo* Find(const char* window, const char* control) {
        CtrlInfo* info = nullptr;
        OutputCapture quiet;
        return GetCtrlInfo(window, control, &info) == 1 ? info : nullptr;
    }
    std::string Caption(const char* window, const char* control) {
        CtrlInfo* info = Find(window, control);
        return info != nullptr && info->caption != nullptr ? info->caption : "(none)";
    }

    std::string cwd_;
    Surface* screen_ = nullptr;
    MenuInfo savedMain_{};
    MenuInfo savedCvbs_{};
};
