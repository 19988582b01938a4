// The restore-defaults dialog in the running window system: the focus, the
// pending resolution it clears, the administrator check, and what OK
// restores (the records the engine keeps, the main configuration file's
// written values from its shipped copy) before the interface starts again;
// Cancel changes nothing. From the live view, OK closes every window and
// runs the start again.
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "app_messages.h"
#include "app_startup.h"
#include "config.h"
#include "default_set_dialog.h"
#include "engine_fixture.h"
#include "factory_defaults.h"
#include "gui_state.h"
#include "guide_page_kit.h"
#include "lang_select_dialog.h"
#include "live_restart.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "preview_window.h"
#include "screen_harness.h"
#include "shutdown_notice.h"
#include "temp_dir.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

UserConfig g_users;
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

// The main configuration file the dialog writes, as a copy of the tests'
// file with its shipped copy beside it (factory/), and everything a restore
// starts put back after the test.
class ConfigCopy {
public:
    ConfigCopy() {
        std::snprintf(saved_, sizeof saved_, "%s", ETCFILEPATH);
        char factory[ETC_PATH_LEN];
        EXPECT_TRUE(FactoryEtcFilePath(ETCFILEPATH, factory, sizeof factory));
        shipped_ = TempDir::Read(factory);
        EXPECT_FALSE(shipped_.empty()) << "the build puts the shipped file at " << factory;
        const std::string copy = dir_.Write("main.cfg", TempDir::Read(saved_));
        dir_.Write("factory/main.cfg", shipped_);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", copy.c_str());
    }
    ~ConfigCopy() {
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved_);
        SetLangSwitching(0);
        SetLangSwitchState(0);
        SystemInfo.language = 1;
    }
    ConfigCopy(const ConfigCopy&) = delete;
    ConfigCopy& operator=(const ConfigCopy&) = delete;

    static std::string Language() {
        char text[32] = {};
        GetValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", text, sizeof text);
        return text;
    }
    std::string ShippedLanguage() const {
        char text[32] = {};
        GetValueFromEtcFile(dir_.File("factory/main.cfg").c_str(), "menuinfo", "language", text, sizeof text);
        return text;
    }
    static std::string Bytes() { return TempDir::Read(ETCFILEPATH); }

private:
    TempDir dir_;
    char saved_[ETC_PATH_LEN] = {};
    std::string shipped_;
};

// The records the engine keeps, as it gives them: the device and user
// configuration, the layout record of outputs 1 to 3, the name of channels
// 1 to 48.
struct KeptRecords {
    DeviceConfig device{};
    UserConfig users{};
    PreviewConfig layouts[3]{};
    char names[48][sizeof PictureConfig::name]{};
    static KeptRecords Read() {
        KeptRecords r;
        EngineGetDeviceConfig(&r.device);
        EngineGetUserConfig(&r.users);
        for (int output = 1; output <= 3; ++output) EngineGetPreviewConfig(output, &r.layouts[output - 1]);
        for (int channel = 1; channel <= 48; ++channel) {
            PictureConfig picture{};
            EngineGetPictureConfig(channel, &picture);
            std::memcpy(r.names[channel - 1], picture.name, sizeof picture.name);
        }
        return r;
    }
    bool operator==(const KeptRecords& o) const {
        return std::memcmp(&device, &o.device, sizeof device) == 0 && std::memcmp(&users, &o.users, sizeof users) == 0 &&
               std::memcmp(layouts, o.layouts, sizeof layouts) == 0 && std::memcmp(names, o.names, sizeof names) == 0;
    }
};

// A device the user has set up: named "Cam", numbered, another date format,
// a user added and the administrator's password changed, the main output's
// live view on four tiles in a sequence of 10 s, a camera and the last IP
// channel renamed, the interface in Russian (code 20) in the main
// configuration file.
void SetUpDevice() {
    DeviceConfig device{};
    EngineGetDeviceConfig(&device);
    std::strcpy(device.deviceName, "Cam");
    device.deviceNo = 7;
    device.dateFormat = 2;
    device.language = 20;
    EngineSetDeviceConfig(GetCurLoginId(), &device);
    UserConfig users{};
    EngineGetUserConfig(&users);
    std::strcpy(users.rows[0].password, "changed");
    std::strcpy(users.rows[1].name, "bob");
    std::strcpy(users.rows[1].password, "1234");
    EngineSetUserConfig(GetCurLoginId(), &users);
    PreviewConfig layout{};
    EngineGetPreviewConfig(3, &layout);
    layout.layout = PREVIEW_LAYOUT_4;
    layout.dwellTime = 2;
    EngineSetPreviewConfig(GetCurLoginId(), 3, &layout);
    for (int channel : {3, 48}) {
        PictureConfig picture{};
        EngineGetPictureConfig(channel, &picture);
        std::strcpy(picture.name, "Gate");
        EngineSetPictureConfig(GetCurLoginId(), channel, &picture);
    }
    SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", "20");
}

class DefaultSetTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        config_.emplace();
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        config_.reset();
    }
    std::optional<ConfigCopy> config_;

    // OK, expecting the restart notice, which its own timer closes.
    void ConfirmExpectingNotice(HWND dialog, Rect* noticeRect = nullptr) {
        OnNextDialog([this, noticeRect](HWND notice) {
            char text[128] = {};
            SendDlgItemMessage(notice, 0, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(std::string(text), Caption("shutdown", "rebooting"));
            if (noticeRect) GetWindowRect(notice, noticeRect);
            FireTimer(notice, TIMER_NOTICE_CLOSE);
        });
        ClickControl(dialog, IDOK);
    }
};

TEST_F(DefaultSetTest, CancelChangesNothingAndOkPutsBackTheStartValues) {
    const KeptRecords start = KeptRecords::Read();
    SetUpDevice();
    const KeptRecords edited = KeptRecords::Read();
    const std::string file = ConfigCopy::Bytes();
    ASSERT_FALSE(edited == start);
    EngineCallLog log;
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        char text[160] = {};
        SendDlgItemMessage(dialog, 0, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::string(text), Caption("defaultset", "continue"));
        ClickControl(dialog, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // Questions only: what the screens drawn meanwhile ask (a channel's
    // state) is no store.
    const auto asks = [](const std::string& op) {
        return op.rfind("EngineGet", 0) == 0 || op.rfind("EngineIs", 0) == 0 || op.rfind("EngineHas", 0) == 0;
    };
    for (const EngineCallRecord& r : log.Take())
        EXPECT_TRUE(asks(r.op) || r.op == "EngineRefreshDisplayRect") << r.op;
    EXPECT_TRUE(KeptRecords::Read() == edited) << "Cancel stores nothing";
    EXPECT_EQ(ConfigCopy::Bytes(), file) << "Cancel writes nothing";
    EXPECT_EQ(GetLangSwitching(), 0);

    g_shutdownNoticeKind = -1;
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        ConfirmExpectingNotice(dialog);
        EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
        Pump();
        EXPECT_FALSE(IsWindow(dialog)) << "every window closes for the restart";
    });
    // The engine gives what it gave at its start (the default administrator
    // with the default password, no other user, the default device name and
    // number), and the file holds the shipped language.
    EXPECT_TRUE(KeptRecords::Read() == start) << "the kept records are not back at their start values";
    EXPECT_EQ(ConfigCopy::Language(), config_->ShippedLanguage());
    EXPECT_EQ(ConfigCopy::Language(), "1");
    // What the application keeps was read again, as at the start.
    EXPECT_STREQ(GetDeviceConfig()->deviceName, "Ostrovel");
    EXPECT_EQ(GetDeviceConfig()->language, 1u);
    EXPECT_EQ(GetUserConfig()->rows[1].name[0], '\0');
    EXPECT_EQ(GetCurUserIndex(), 0);
    // The interface restarts as a language change does, then runs its start.
    EXPECT_EQ(GetLangSwitching(), 1);
    EXPECT_EQ(GetInterfaceRestartPending(), 1);
    EXPECT_EQ(SystemInfo.language, 1);
}

TEST_F(DefaultSetTest, APreparedResolutionChangeIsForgottenSoTheNoticeFitsTheCurrentOutput) {
    PendingDeviceConfig* pending = GetPendingDeviceConfig();
    std::memset(pending, 0x5A, sizeof *pending);
    pending->valid = 1;
    Rect rc{};
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(pending->valid, 0);
        const auto* bytes = reinterpret_cast<const unsigned char*>(pending);
        for (size_t i = 0; i < sizeof *pending; ++i) ASSERT_EQ(bytes[i], 0) << i;
        ConfirmExpectingNotice(dialog, &rc);
    });
    // The notice is centred on the screen the output shows now.
    EXPECT_EQ((rc.left + rc.right) / 2, GetCurScreenWidth() / 2);
    EXPECT_EQ((rc.top + rc.bottom) / 2, GetCurScreenHeight() / 2);
}

TEST_F(DefaultSetTest, OnlyTheAdministratorMayConfirm) {
    g_users = UserConfig{};
    std::strcpy(g_users.rows[0].name, "admin");
    std::strcpy(g_users.rows[1].name, "operator");
    g_users.rows[1].rights = ~0u;  // every right, but not the administrator
    EngineOverride users(&EngineOps::GetUserConfig, ServeUsers);
    SetCurUserLogin(1, 2);
    g_shutdownNoticeKind = -1;
    const std::string file = ConfigCopy::Bytes();
    EngineCallLog log;
    AnswerNextBox(IDOK);
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        ClickControl(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        PressKey(KEY_ESC);  // Escape closes it as cancel does
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    EXPECT_EQ(g_shutdownNoticeKind, -1);
    for (const EngineCallRecord& r : log.Take()) EXPECT_EQ(r.op.rfind("EngineSet", 0), std::string::npos) << r.op;
    EXPECT_EQ(ConfigCopy::Bytes(), file);
}

// From the live view, as a user goes: the menu key, Maintenance, Defaults,
// OK. Every window closes and the live view starts again, which opens the
// language page and the start-up wizard as at the first start.
class DefaultRestartTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        config_.emplace();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        LiveViewTest::TearDown();
        config_.reset();
    }
    std::optional<ConfigCopy> config_;
};

TEST_F(DefaultRestartTest, OkFromTheMenusClosesEveryWindowAndRunsTheStartAgain) {
    const KeptRecords start = KeptRecords::Read();
    SetUpDevice();
    HWND menu = HWND_INVALID, maintenance = HWND_INVALID, dialog = HWND_INVALID;
    bool languagePage = false, wizard = false;
    // The start's screens: the language page (left as it is), then the
    // wizard (left).
    auto startScreens = [&] {
        OnNextDialog([&](HWND page) {
            languagePage = true;
            EXPECT_NE(GetDlgItem(page, IDC_LANG_LIST), HWND_INVALID);
            EXPECT_FALSE(IsWindow(menu) || IsWindow(maintenance) || IsWindow(dialog)) << "closed before the start";
            EXPECT_EQ(GetLangSwitching(), 0) << "the language switch ended before the start";
            OnNextDialog([&](HWND) {
                wizard = true;
                EndStartGuide();
            });
            ClickControl(page, IDCANCEL);
        });
    };
    OnNextDialog([&](HWND opened) {
        menu = opened;
        OnNextDialog([&](HWND opened2) {
            maintenance = opened2;
            OnNextDialog([&](HWND opened3) {
                dialog = opened3;
                OnNextDialog([&](HWND notice) {
                    startScreens();
                    FireTimer(notice, TIMER_NOTICE_CLOSE);
                });
                ClickControl(dialog, IDOK);
            });
            ClickControl(maintenance, IDC_MAINTAIN_DEFAULT);
        });
        ClickControl(menu, IDC_MAIN_MAINTENANCE);
    });
    PressKey(127);  // the menu key
    WaitForStartup();
    EXPECT_TRUE(languagePage);
    EXPECT_TRUE(wizard);
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
    EXPECT_EQ(GetInterfaceRestartPending(), 0);
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_TRUE(KeptRecords::Read() == start) << "the kept records are not back at their start values";
    EXPECT_EQ(ConfigCopy::Language(), config_->ShippedLanguage());
    EXPECT_EQ(SystemInfo.language, 1);
}

// Where the desktop routed Left Shift (a key nothing acts on) last, while it
// lives (its key hook, which hands every key on to the hook before it).
class ShiftTarget {
public:
    ShiftTarget() {
        g_target = nullptr;
        g_kept = RegisterKeyMsgHook(__gui_hwnd_desktop, See);
    }
    ~ShiftTarget() { RegisterKeyMsgHook(__gui_hwnd_desktop, g_kept.load()); }
    ShiftTarget(const ShiftTarget&) = delete;
    ShiftTarget& operator=(const ShiftTarget&) = delete;
    static HWND Get() { return g_target.load(); }
    static constexpr int kShift = 42;

private:
    static int See(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
        if (message == MSG_KEYDOWN && wParam == static_cast<WPARAM>(kShift)) g_target = target;
        const MSGHOOK kept = g_kept.load();
        return kept ? kept(hookWindow, target, message, wParam, lParam) : 0;
    }
    static inline std::atomic<HWND> g_target{nullptr};
    static inline std::atomic<MSGHOOK> g_kept{nullptr};
};

// A restart asked for outside the menus (the reboot notice of a screen the
// start-up wizard opened) waits for the main menu's close. The Esc that
// closes the menu then starts the interface again, and a key typed at once
// reaches the language page that the start opens, as it does a second
// later. It reached the live view under the page first (its menu key opened
// a second main menu, which the page then came over). The start-up thread
// is held as a loaded machine holds it, until the keys have gone where they
// go without it.
TEST_F(DefaultRestartTest, TheKeyAfterTheEscThatRestartsReachesTheLanguagePage) {
    g_previewStartupOps.sendMessage = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((DesktopHeldInput() > 0 || DesktopInputOwed()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return SendMessage(hwnd, message, wParam, lParam);
    };
    BeginInterfaceRestart();
    Pump();
    ASSERT_EQ(GetInterfaceRestartPending(), 1);
    const ShiftTarget shift;
    HWND page = HWND_INVALID, shiftTarget = nullptr;
    bool languagePage = false;
    ExpectNoScreen([&] {
        OnNextDialog([&](HWND) {
            OnNextDialog([&](HWND next) {
                page = next;
                const HWND list = GetDlgItem(next, IDC_LANG_LIST);
                languagePage = list && list != HWND_INVALID;
                OnNextDialog([](HWND) { EndStartGuide(); });
                HandleInputMade();
                shiftTarget = ShiftTarget::Get();
                SendMessage(next, MSG_CLOSE, 0, 0);
            });
            WhileScreenBusy([&] {
                PressKey(KEY_ESC);
                PressKey(ShiftTarget::kShift);
            });
        });
        PressKey(127);  // the menu key
        WaitForStartup();
        Pump();
    });
    ResetPreviewStartupOps();
    ASSERT_NE(page, HWND_INVALID) << "no start after the menu's close";
    EXPECT_TRUE(languagePage);
    EXPECT_EQ(shiftTarget, page) << "the key after the Esc went to the live view under the language page";
    EXPECT_EQ(GetInterfaceRestartPending(), 0);
}

// The language page leads to the wizard whatever the user does on it, at a
// start and after the restart of Defaults: keeps the language (Cancel, or
// OK on it), or chooses another, which the wizard then speaks. The choice
// closes every window and puts the output back in the live view's mode, as
// a language change does; the wizard still follows, and runs as the wizard
// (the idle timeout leaves it alone).
TEST_F(DefaultRestartTest, TheWizardFollowsTheLanguagePageWhateverLanguageIsChosen) {
    const struct Case {
        const char* name;
        bool defaults;  // else a start of the live view
        int index;      // caption index chosen; -1: Cancel
    } cases[] = {{"start, cancel", false, -1},      {"start, Russian", false, 2},
                 {"defaults, cancel", true, -1},    {"defaults, English kept", true, 0},
                 {"defaults, Russian", true, 2},    {"defaults, Chinese", true, 1},
                 {"defaults, Greek", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wizardTitle;
        int wizardMode = -1, idleCloses = -1;
        const auto languagePage = [&] {
            OnNextDialog([&](HWND page) {
                ASSERT_NE(GetDlgItem(page, IDC_LANG_LIST), HWND_INVALID);
                OnNextDialog([&](HWND guide) {
                    wizardTitle = GetWindowCaption(guide);
                    wizardMode = GetScreenMode();
                    idleCloses = IsIdleTimeoutAllowed(GetCurDispDev());
                    EndStartGuide();
                });
                if (c.index < 0) {
                    ClickControl(page, IDCANCEL);
                    return;
                }
                SendMessage(GetDlgItem(page, IDC_LANG_LIST), CB_SETCURINDEX, c.index + 1, 0);
                ClickControl(page, IDOK);
            });
        };
        if (c.defaults) {
            OnNextDialog([&](HWND menu) {
                OnNextDialog([&](HWND maintenance) {
                    OnNextDialog([&](HWND dialog) {
                        OnNextDialog([&](HWND notice) {
                            languagePage();
                            FireTimer(notice, TIMER_NOTICE_CLOSE);
                        });
                        ClickControl(dialog, IDOK);
                    });
                    ClickControl(maintenance, IDC_MAINTAIN_DEFAULT);
                });
                ClickControl(menu, IDC_MAIN_MAINTENANCE);
            });
            PressKey(127);  // the menu key
        } else {
            languagePage();
            OnPreviewCreate(View(), 0);
        }
        WaitForStartup();
        Pump();
        // The wizard's pages are titled in the language the page left.
        EXPECT_EQ(wizardTitle, Caption("startguide", "guidetitle")) << "no wizard after the language page";
        EXPECT_FALSE(wizardTitle.empty());
        EXPECT_EQ(wizardMode, SCREEN_MODE_GUIDE) << "the wizard runs in the live view's mode";
        EXPECT_EQ(idleCloses, 0) << "the idle timeout would close the wizard";
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_EQ(GetLangSwitching(), 0);
        const int code = c.index < 0 ? 1 : LangIndexToCode(c.index);
        EXPECT_EQ(SystemInfo.language, code);
        // Back to English for the next row, as the file ships.
        if (SystemInfo.language != 1) {
            GetDeviceConfig()->language = 1;
            SetValueToGuiEtc("menuinfo", "language", "1");
            SystemInfo.language = 1;
        }
    }
}

// The build puts the checkout's configuration files, as they stand, beside
// the copies the program and the tests run over.
TEST(FactoryFiles, TheShippedFilesStandBesideTheirCopies) {
    for (const char* name : {"1024x768.cfg", "720x576.cfg"}) {
        const std::string copy = std::string(SVT_TEST_RES_DIR) + "/conf/" + name;
        char factory[ETC_PATH_LEN];
        ASSERT_TRUE(FactoryEtcFilePath(copy.c_str(), factory, sizeof factory));
        EXPECT_EQ(std::string(factory), std::string(SVT_TEST_RES_DIR) + "/conf/factory/" + name);
        const std::string shipped = TempDir::Read(std::string(SVT_SOURCE_DIR) + "/res/conf/" + name);
        ASSERT_FALSE(shipped.empty()) << name;
        EXPECT_TRUE(TempDir::Read(factory) == shipped) << name;
    }
}

TEST(FactoryFiles, ThePathOfTheShippedCopy) {
    const struct {
        const char* path;
        size_t size;
        const char* out;  // nullptr: refused
    } cases[] = {
        {"../res/conf/1024x768.cfg", ETC_PATH_LEN, "../res/conf/factory/1024x768.cfg"},
        {"main.cfg", ETC_PATH_LEN, "factory/main.cfg"},
        {"/etc/", ETC_PATH_LEN, nullptr},
        {"", ETC_PATH_LEN, nullptr},
        {"a/b.cfg", 15, "a/factory/b.cfg"},  // 15 bytes and the terminator do not fit
        {"a/b.cfg", 16, "a/factory/b.cfg"},
    };
    for (const auto& c : cases) {
        char out[ETC_PATH_LEN] = "x";
        const bool ok = FactoryEtcFilePath(c.path, out, c.size);
        const bool fits = c.out && std::strlen(c.out) < c.size;
        EXPECT_EQ(ok, fits) << c.path << " " << c.size;
        EXPECT_STREQ(out, fits ? c.out : "") << c.path << " " << c.size;
    }
    EXPECT_FALSE(FactoryEtcFilePath(nullptr, nullptr, 0));
}

TEST(DefaultSetLayout, EveryLookupIsAnswered) {
    ExpectLayoutLookups({{"defaultset", "continue"}, {"commons", "ok"}, {"commons", "cancel"}, {"netset", "hint"}});
}

}  // namespace
