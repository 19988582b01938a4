// The start-up wizard's pages in the running window system: the walk forward
// and back with what each step stores (engine call log), cancel answered no
// and yes, the old password's three tries, a new and an empty password, the
// date page storing zone, format and time (and staying when the engine
// refuses), the date box's dropped calendar on the frame buffer, each page's
// set button, and a URL-camera model's last page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app_startup.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "time_zones.h"

namespace {

using Steps = std::function<void(HWND)>;

SystemTimeRecord g_deviceTime;
SystemTimeRecord g_setTime;
int g_setTimeResult = 0;
int g_setTimeCalls = 0;
int g_deviceType = 0;

class StartGuideTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_deviceTime = SystemTimeRecord{2026, 3, 14, 10, 20, 30, 8, 0, 0};
        g_setTime = SystemTimeRecord{};
        g_setTimeResult = 0;
        g_setTimeCalls = 0;
        g_deviceType = 0;
        // Nothing starts real input helpers here: they would outlive the test.
        g_previewStartupOps.startIme = [](HWND) { return HWND_INVALID; };
        g_previewStartupOps.startSkb = [](HWND) { return HWND_INVALID; };
        SetAdminPassword("1234");
        DeviceConfig* config = GetDeviceConfig();
        config->dateFormat = 0;
        EngineSetDeviceConfig(GetCurLoginId(), config);
        SetScreenMode(SCREEN_MODE_GUIDE);
    }
    void TearDown() override {
        ResetPreviewStartupOps();
        SetScreenMode(SCREEN_MODE_LIVE);
        SetDateFormat(0);
        ScreenTest::TearDown();
    }

    static void SetAdminPassword(const char* text) {
        UserConfig users{};
        EngineGetUserConfig(&users);
        std::memset(users.rows[0].password, 0, sizeof users.rows[0].password);
        std::memcpy(users.rows[0].password, text, std::strlen(text));
        EngineSetUserConfig(GetCurLoginId(), &users);
    }
    static std::string AdminPassword() {
        UserConfig users{};
        EngineGetUserConfig(&users);
        return std::string(users.rows[0].password, strnlen(users.rows[0].password, USER_PASSWORD_LEN));
    }
    static void Type(HWND page, int id, const char* text) {
        SendDlgItemMessage(page, id, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    static bool Has(HWND page, int id) {
        HWND control = GetDlgItem(page, id);
        return control != HWND_INVALID && control != nullptr;
    }
    // Presses the page's next button; steps run on the page it opens.
    void Next(HWND page, Steps steps) {
        OnNextDialog(std::move(steps));
        ClickControl(page, IDC_GUIDE_NEXT);
    }
    void Walk(Steps welcome) {
        RunModal([&] { return OpenStartGuideDialog(Host()); }, std::move(welcome));
    }
    // Welcome, then the password page with the right old password.
    void ToTimePage(Steps time) {
        Walk([&](HWND welcome) {
            Next(welcome, [&](HWND passwd) {
                Type(passwd, IDC_GUIDE_OLD_PASSWORD, "1234");
                Next(passwd, time);
            });
        });
    }
    static std::vector<std::string> Ops(EngineCallLog& log, std::initializer_list<const char*> wanted) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& r : log.Take())
            for (const char* w : wanted)
                if (r.op == w) ops.push_back(r.op);
        return ops;
    }
    // Every page of the wizard is gone and the live view is back.
    void ExpectEnded() {
        Pump();
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_EQ(GetGuideWindow(), HWND_INVALID);
        EXPECT_EQ(GetGuidePasswdWindow(), HWND_INVALID);
        EXPECT_EQ(GetGuideTimeWindow(), HWND_INVALID);
    }
    void ServeTime() {
        g_engineOps.GetSystemTime = [](SystemTimeRecord* t) {
            *t = g_deviceTime;
            return 0;
        };
        g_engineOps.SetSystemTime = [](int, const SystemTimeRecord* t) {
            g_setTime = *t;
            ++g_setTimeCalls;
            return g_setTimeResult;
        };
    }
};

TEST_F(StartGuideTest, TheWalkForwardStoresWhatEachStepSaysAndTheLastPageEndsIt) {
    EngineCallLog log;
    int depth = 0;
    Walk([&](HWND welcome) {
        EXPECT_EQ(GetGuideWindow(), welcome);
        EXPECT_FALSE(Has(welcome, IDC_GUIDE_PREV));
        SetScreenMode(SCREEN_MODE_LIVE);
        Next(welcome, [&](HWND passwd) {
            EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
            EXPECT_EQ(GetGuidePasswdWindow(), passwd);
            EXPECT_EQ(Ops(log, {"EngineSaveParams"}), std::vector<std::string>{"EngineSaveParams"});
            EXPECT_FALSE(Has(passwd, IDCANCEL));
            Type(passwd, IDC_GUIDE_OLD_PASSWORD, "1234");
            Next(passwd, [&](HWND time) {
                EXPECT_EQ(GetGuideTimeWindow(), time);
                Next(time, [&](HWND disk) {
                    Next(disk, [&](HWND record) {
                        Next(record, [&](HWND net) {
                            EXPECT_TRUE(Has(net, IDC_GUIDE_NEXT));
                            Next(net, [&](HWND ipc) {
                                depth = 7;
                                EXPECT_FALSE(Has(ipc, IDC_GUIDE_NEXT));
                                EXPECT_TRUE(Has(ipc, IDC_GUIDE_SET));
                                log.Take();
                                ClickControl(ipc, IDC_GUIDE_FINISH);  // no question here
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(depth, 7);
    EXPECT_TRUE(Boxes().empty());
    ExpectEnded();
    EXPECT_EQ(AdminPassword(), "1234");
}

TEST_F(StartGuideTest, PreviousUncoversThePageBelowAsItWasLeft) {
    int disks = 0;
    ToTimePage([&](HWND time) {
        SendDlgItemMessage(time, IDC_GUIDE_DATE_FORMAT, CB_SETCURINDEX, 2, 0);
        Next(time, [&](HWND disk) {
            ++disks;
            ClickControl(disk, IDC_GUIDE_PREV);
        });
        EXPECT_TRUE(IsWindow(time));
        EXPECT_EQ(GetGuideTimeWindow(), time);
        EXPECT_EQ(SendDlgItemMessage(time, IDC_GUIDE_DATE_FORMAT, CB_GETCURINDEX, 0, 0), 2);
        Next(time, [&](HWND disk) {
            ++disks;
            EXPECT_TRUE(Has(disk, IDC_GUIDE_SET));
            ClickControl(disk, IDC_GUIDE_PREV);
        });
        ClickControl(time, IDC_GUIDE_PREV);
        EXPECT_FALSE(IsWindow(time));
    });
    EXPECT_EQ(disks, 2);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);  // closed one by one: not ended
}

TEST_F(StartGuideTest, CancelAnsweredNoKeepsThePageAndYesEndsTheWizard) {
    // The pages that ask, by how deep they are: welcome, date, disks, record,
    // network, IP cameras (the last page asks as the others do).
    for (int depth : {1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(depth);
        SetScreenMode(SCREEN_MODE_GUIDE);
        EngineCallLog log;
        std::function<void(HWND, int)> at = [&](HWND page, int level) {
            if (level == 2) Type(page, IDC_GUIDE_OLD_PASSWORD, "1234");
            if (level < depth) {
                Next(page, [&, level](HWND next) { at(next, level + 1); });
                return;
            }
            if (level == 3) SendDlgItemMessage(page, IDC_GUIDE_DATE_FORMAT, CB_SETCURINDEX, 1, 0);
            log.Take();
            AnswerNextBox(IDNO);
            ClickControl(page, IDCANCEL);
            EXPECT_TRUE(IsWindow(page));
            if (level == 3) {
                EXPECT_EQ(SendDlgItemMessage(page, IDC_GUIDE_DATE_FORMAT, CB_GETCURINDEX, 0, 0), 1);
            }
            EXPECT_TRUE(Ops(log, {"EngineSaveParams", "EngineSetDeviceConfig"}).empty());
            AnswerNextBox(IDYES);
            ClickControl(page, IDCANCEL);
            // Only the welcome page saves before it ends the wizard.
            EXPECT_EQ(Ops(log, {"EngineSaveParams"}).size(), depth == 1 ? 1u : 0u);
        };
        Walk([&](HWND welcome) { at(welcome, 1); });
        ExpectEnded();
    }
    ASSERT_EQ(Boxes().size(), 12u);
    for (const HarnessBox& box : Boxes()) EXPECT_EQ(box.text, Caption("startguide", "guideexit"));
}

TEST_F(StartGuideTest, ThreeWrongPasswordsInARowEndTheWizardAndARightOneResetsTheCount) {
    Walk([&](HWND welcome) {
        Next(welcome, [&](HWND passwd) {
            for (const char* wrong : {"1", "12345"}) {
                Type(passwd, IDC_GUIDE_OLD_PASSWORD, wrong);
                AnswerNextBox(IDOK);
                ClickControl(passwd, IDC_GUIDE_NEXT);
            }
            EXPECT_EQ(GetGuidePasswdFailures(), 2);
            char left[8] = "x";
            GetDlgItemText(passwd, IDC_GUIDE_OLD_PASSWORD, left, sizeof left);
            EXPECT_STREQ(left, "");  // emptied after each wrong one
            Type(passwd, IDC_GUIDE_OLD_PASSWORD, "1234");
            Next(passwd, [&](HWND time) {
                EXPECT_EQ(GetGuidePasswdFailures(), 0);
                ClickControl(time, IDC_GUIDE_PREV);
            });
            // One more wrong one after the reset does not end it.
            Type(passwd, IDC_GUIDE_OLD_PASSWORD, "x");
            AnswerNextBox(IDOK);
            ClickControl(passwd, IDC_GUIDE_NEXT);
            EXPECT_TRUE(IsWindow(passwd));
            EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
            for (int i = 0; i < 2; ++i) {
                AnswerNextBox(IDOK);
                ClickControl(passwd, IDC_GUIDE_NEXT);
            }
        });
    });
    ASSERT_EQ(Boxes().size(), 5u);
    EXPECT_EQ(Boxes()[0].text, Caption("setpasswd", "setpasswd_clue2"));
    ExpectEnded();
}

TEST_F(StartGuideTest, EscapeDoesNotLeaveThePasswordPage) {
    Walk([&](HWND welcome) {
        Next(welcome, [&](HWND passwd) {
            PressKey(KEY_ESC);
            EXPECT_TRUE(IsWindow(passwd));
            ClickControl(passwd, IDC_GUIDE_PREV);
        });
    });
}

TEST_F(StartGuideTest, ANewPasswordTypedTwiceIsStoredAndTwoDifferentOnesOrAnEmptyOneAreNot) {
    struct Case {
        const char* typed;
        const char* again;
        const char* stored;  // the administrator's password afterwards
        const char* hint;    // nullptr: on to the date page
    } cases[] = {
        {"9876", "9876", "9876", nullptr},
        {"", "", "1234", "setpasswd_empty"},  // would open the recorder to anyone
        {"", "9876", "1234", "setpasswd_empty"},
        {"9876", "9875", "1234", "setpasswd_clue"},
        {"0123456789abcdef", "0123456789abcdef", "0123456789abcdef", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetAdminPassword("1234");
        EngineCallLog log;
        bool onward = false;
        Walk([&](HWND welcome) {
            Next(welcome, [&](HWND passwd) {
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(passwd, IDC_GUIDE_NEW_PASSWORD)));
                ClickControl(passwd, IDC_GUIDE_NEW_CHECK);
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(passwd, IDC_GUIDE_NEW_PASSWORD)));
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(passwd, IDC_GUIDE_CONFIRM_PASSWORD)));
                Type(passwd, IDC_GUIDE_OLD_PASSWORD, "1234");
                Type(passwd, IDC_GUIDE_NEW_PASSWORD, c.typed);
                Type(passwd, IDC_GUIDE_CONFIRM_PASSWORD, c.again);
                log.Take();
                if (!c.hint) {
                    Next(passwd, [&](HWND) { onward = true; });
                    return;
                }
                AnswerNextBox(IDOK);
                ExpectNoScreen([&] { ClickControl(passwd, IDC_GUIDE_NEXT); });
                EXPECT_TRUE(IsWindow(passwd));
                ASSERT_FALSE(Boxes().empty());
                EXPECT_EQ(Boxes().back().text, Caption("setpasswd", c.hint));
                for (int id : {IDC_GUIDE_NEW_PASSWORD, IDC_GUIDE_CONFIRM_PASSWORD}) {
                    char left[20] = "x";
                    GetDlgItemText(passwd, id, left, sizeof left);
                    EXPECT_STREQ(left, "") << id;
                }
                EXPECT_EQ(GetFocusChild(passwd), GetDlgItem(passwd, IDC_GUIDE_NEW_PASSWORD));
                ClickControl(passwd, IDC_GUIDE_PREV);
            });
        });
        EXPECT_EQ(onward, c.hint == nullptr);
        EXPECT_EQ(AdminPassword(), c.stored);
        const auto ops = Ops(log, {"EngineSetUserConfig", "EngineSaveParams"});
        const std::vector<std::string> stored{"EngineSetUserConfig", "EngineSaveParams"};
        EXPECT_EQ(ops, c.hint ? std::vector<std::string>{} : stored);
    }
}

// As a user meets it: Enter on the welcome page, the old password typed,
// "Set a new password" ticked and the new fields left empty, Next.
TEST_F(StartGuideTest, AnEmptyNewPasswordTypedAtTheKeysIsRefusedAndTheOldOneStillLogsIn) {
    SetAdminPassword("80716");
    EngineCallLog log;
    Walk([&](HWND welcome) {
        OnNextDialog([&](HWND passwd) {
            ClickControl(passwd, IDC_GUIDE_OLD_PASSWORD);
            ScreenTest::Type("80716");
            ClickControl(passwd, IDC_GUIDE_NEW_CHECK);
            AnswerNextBox(IDOK);
            log.Take();
            ExpectNoScreen([&] { ClickControl(passwd, IDC_GUIDE_NEXT); });
            EXPECT_TRUE(IsWindow(passwd));
            EXPECT_TRUE(Ops(log, {"EngineSetUserConfig", "EngineSaveParams"}).empty());
            ClickControl(passwd, IDC_GUIDE_PREV);
        });
        SetFocusChild(GetDlgItem(welcome, IDC_GUIDE_NEXT));
        PressKey(KEY_ENTER);
        AnswerNextBox(IDYES);
        ClickControl(welcome, IDCANCEL);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("setpasswd", "setpasswd_empty"));
    EXPECT_EQ(AdminPassword(), "80716");
    int id = 0;
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &id, 0), 0);
    EXPECT_NE(EngineLogin("admin", "", 0, 0, 0, &id, 0), 0);
}

TEST_F(StartGuideTest, OnTheSecondOutputThePasswordPageTakesItsOwnLayout) {
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
        SCOPED_TRACE(output);
        UseOutput(output);
        CtrlInfo* own = nullptr;
        if (output == GetMainDispDev()) GetCtrlInfo("setpasswd", "setpasswd_check", &own);
        else GetCvbsCtrlInfo("setpasswd", "setpasswd_check", &own);
        ASSERT_NE(own, nullptr);
        Walk([&](HWND welcome) {
            Next(welcome, [&](HWND passwd) {
                Rect rc{};
                GetWindowRect(GetDlgItem(passwd, IDC_GUIDE_CONFIRM_PASSWORD), &rc);
                EXPECT_EQ(rc.top, own->y);
                EXPECT_EQ(rc.bottom - rc.top, own->h);
                ClickControl(passwd, IDC_GUIDE_PREV);
            });
        });
    }
}

TEST_F(StartGuideTest, ARefusedUserRecordKeepsThePasswordPageOpen) {
    for (bool refuseRead : {true, false}) {
        SCOPED_TRACE(refuseRead);
        EngineOverride get(&EngineOps::GetUserConfig,
                           refuseRead ? +[](UserConfig*) { return -1; } : g_engineOps.GetUserConfig);
        EngineOverride set(&EngineOps::SetUserConfig, +[](int, const UserConfig*) { return -1; });
        Walk([&](HWND welcome) {
            Next(welcome, [&](HWND passwd) {
                ClickControl(passwd, IDC_GUIDE_NEW_CHECK);
                Type(passwd, IDC_GUIDE_OLD_PASSWORD, "1234");
                Type(passwd, IDC_GUIDE_NEW_PASSWORD, "1");
                Type(passwd, IDC_GUIDE_CONFIRM_PASSWORD, "1");
                ClickControl(passwd, IDC_GUIDE_NEXT);
                EXPECT_TRUE(IsWindow(passwd));
                EXPECT_EQ(GetGuidePasswdFailures(), 0);
                ClickControl(passwd, IDC_GUIDE_PREV);
            });
        });
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(StartGuideTest, TheDatePageStoresZoneFormatAndTimeOnNextAndStaysWhenTheEngineRefuses) {
    ServeTime();
    EngineCallLog log;
    ToTimePage([&](HWND time) {
        // What the page shows of the device: its zone, its time, the format.
        EXPECT_EQ(SendDlgItemMessage(time, IDC_GUIDE_ZONE, CB_GETCURSEL, 0, 0), 27);
        EXPECT_EQ(SendDlgItemMessage(time, IDC_GUIDE_HOUR, CB_GETSPINVALUE, 0, 0), 10);
        EXPECT_EQ(SendDlgItemMessage(time, IDC_GUIDE_DATE, CB_GETDAY, 0, 0), 14);
        // Nothing changed: next stores nothing.
        log.Take();
        Next(time, [&](HWND disk) { ClickControl(disk, IDC_GUIDE_PREV); });
        EXPECT_TRUE(Ops(log, {"EngineSetSystemTime", "EngineSetDeviceConfig", "EngineSaveParams"}).empty());
        // A refused time: the set-parameter hint, and the page stays.
        SendDlgItemMessage(time, IDC_GUIDE_ZONE, CB_SETCURSEL, 12, 0);  // -01:00 ...
        SendDlgItemMessage(time, IDC_GUIDE_MINUTE, CB_SETSPINVALUE, 45, 0);
        SendDlgItemMessage(time, IDC_GUIDE_DATE_FORMAT, CB_SETCURINDEX, 2, 0);
        g_setTimeResult = -1;
        AnswerNextBox(IDOK);
        ClickControl(time, IDC_GUIDE_NEXT);
        EXPECT_TRUE(IsWindow(time));
        EXPECT_EQ(Ops(log, {"EngineSetDeviceConfig", "EngineSaveParams"}), std::vector<std::string>{});
        // Accepted: zone, time and format stored, then the disk page.
        g_setTimeResult = 0;
        bool disk = false;
        Next(time, [&](HWND page) {
            disk = true;
            ClickControl(page, IDC_GUIDE_PREV);
        });
        EXPECT_TRUE(disk);
        EXPECT_EQ(Ops(log, {"EngineSetSystemTime", "EngineSetDeviceConfig", "EngineSaveParams"}),
                  (std::vector<std::string>{"EngineSetSystemTime", "EngineSetDeviceConfig", "EngineSaveParams"}));
        ClickControl(time, IDC_GUIDE_PREV);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("recordset", "setparamerror"));
    EXPECT_EQ(g_setTimeCalls, 2);
    EXPECT_EQ(g_setTime.minute, 45);
    EXPECT_EQ(g_setTime.hour, 10);
    EXPECT_EQ(g_setTime.day, 14);
    EXPECT_EQ(g_setTime.zoneHours, TimeZoneTable[12].hours);
    EXPECT_EQ(GetTimeZoneIndex(), 12);
    DeviceConfig stored{};
    EngineGetDeviceConfig(&stored);
    EXPECT_EQ(stored.dateFormat, 2);
    EXPECT_EQ(GetDateFormat(), 2);
}

// The simulated engine answers no date: the page shows the host's date
// and time of day together, and Next stores nothing the user left alone.
TEST_F(StartGuideTest, ADeviceWithoutAClockShowsTheHostsTimeBesideItsDate) {
    g_engineOps.GetSystemTime = [](SystemTimeRecord*) { return 0; };
    g_engineOps.SetSystemTime = [](int, const SystemTimeRecord*) { return ++g_setTimeCalls, 0; };
    const std::time_t opened = std::time(nullptr);
    ToTimePage([&](HWND time) {
        const std::time_t now = std::time(nullptr);
        std::tm before{}, local{};
        localtime_r(&opened, &before);
        localtime_r(&now, &local);
        auto spin = [&](int id) { return static_cast<int>(SendDlgItemMessage(time, id, CB_GETSPINVALUE, 0, 0)); };
        const int day = static_cast<int>(SendDlgItemMessage(time, IDC_GUIDE_DATE, CB_GETDAY, 0, 0));
        EXPECT_TRUE(day == before.tm_mday || day == local.tm_mday) << day;
        const int shown = spin(IDC_GUIDE_HOUR) * 3600 + spin(IDC_GUIDE_MINUTE) * 60 + spin(IDC_GUIDE_SECOND);
        const int host = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        EXPECT_LE((host - shown + 86400) % 86400, now - opened + 2) << "the time of day, not 0:0:0";
        char text[8] = {};
        GetDlgItemText(time, IDC_GUIDE_HOUR, text, sizeof text);
        EXPECT_EQ(std::atoi(text), spin(IDC_GUIDE_HOUR)) << "the hour box shows its value";
        Next(time, [&](HWND disk) { ClickControl(disk, IDC_GUIDE_PREV); });
        EXPECT_EQ(g_setTimeCalls, 0) << "nothing changed, nothing stored";
    });
}

// ---- The dropped calendar on the frame buffer ----

// Runs of numbers (rows or columns) where a predicate holds, as first and
// last; runs closer than `join` apart count as one.
std::vector<std::pair<int, int>> Runs(int from, int to, const std::function<bool(int)>& lit, int join) {
    std::vector<std::pair<int, int>> runs;
    for (int i = from; i < to; ++i) {
        if (!lit(i)) continue;
        if (!runs.empty() && i - runs.back().second <= join)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

TEST_F(StartGuideTest, TheDroppedCalendarSpacesItsRowsAndNamesAndMarksTheDay) {
    ServeTime();  // 14 March 2026: a month of five weeks from a Sunday
    ToTimePage([&](HWND time) {
        HWND combo = GetDlgItem(time, IDC_GUIDE_DATE);
        ASSERT_TRUE(combo && combo != HWND_INVALID);
        // The date button at the field's right end, as a user clicks it.
        Rect box{};
        GetWindowRect(combo, &box);
        int bx = box.right - 6, by = box.top + 8;
        ClientToScreen(time, &bx, &by);
        Click(bx, by);
        HWND calendar = GetDlgItem(combo, 102);
        ASSERT_TRUE(calendar && calendar != HWND_INVALID);
        ASSERT_TRUE(IsWindowVisible(calendar));
        Rect rc{};
        GetWindowRect(calendar, &rc);
        int x = rc.left, y = rc.top;
        ClientToScreen(combo, &x, &y);
        const Rect cal{x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
        // The calendar's texts (title, week-day names, day numbers) are
        // white; so is the pointer, which stays on the calendar's corner
        // (leaving the date box would close it).
        MoveMouse(cal.right - 2, cal.top + 1);
        const auto WhiteIn = [&](const Rect& r, int x0, int x1, int y0, int y1) {
            for (int py = std::max(y0, r.top); py < std::min(y1, r.bottom); ++py)
                for (int px = std::max(x0, r.left); px < std::min(x1, r.right); ++px) {
                    const bool pointer = px >= cal.right - 4 && py < cal.top + 24;
                    if (!pointer && Pixel(px, py) == 0xFFFFFF) return true;
                }
            return false;
        };

        // Title, names and five weeks: seven bands of text, apart.
        const auto rows = Runs(cal.top, cal.bottom, [&](int row) { return WhiteIn(cal, cal.left, cal.right, row, row + 1); }, 1);
        ASSERT_EQ(rows.size(), 7u) << "title, names, five weeks";
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_GE(rows[i].first - rows[i - 1].second, 5) << "rows " << i - 1 << " and " << i << " touch";
        // The seven names stand apart: four blank columns or more between
        // two names, where a name's own letters have three at most.
        const auto names = Runs(cal.left, cal.right, [&](int col) {
            return WhiteIn(cal, col, col + 1, rows[1].first, rows[1].second + 1);
        }, 5);
        EXPECT_EQ(names.size(), 7u) << "the week-day names run together";

        // The chosen day carries the focus picture, as in the panel's
        // calendar: its top-left pixel's colour shows inside the calendar.
        const Bitmap* focus = GetStockBitmap("calendar_focus", -1, -1);
        ASSERT_NE(focus, nullptr);
        const uint32_t mark = GetPixelInBitmap(focus, 0, 0) & 0xFFFFFF;
        int marked = 0;
        for (int py = cal.top; py < cal.bottom; ++py)
            for (int px = cal.left; px < cal.right; ++px) marked += Pixel(px, py) == mark;
        EXPECT_GE(marked, static_cast<int>(focus->w)) << "the day is not marked";
        ClickControl(time, IDC_GUIDE_PREV);
    });
}

TEST_F(StartGuideTest, AnotherDateFormatRewritesTheDateAtOnce) {
    ServeTime();
    ToTimePage([&](HWND time) {
        SendDlgItemMessage(time, IDC_GUIDE_DATE_FORMAT, CB_SETCURINDEX, 1, 0);
        SendMessage(time, MSG_COMMAND, (1u << 16) | IDC_GUIDE_DATE_FORMAT, 0);
        char text[32] = {};
        GetDlgItemText(time, IDC_GUIDE_DATE, text, sizeof text);
        EXPECT_STREQ(text, "03-14-2026");
        EXPECT_EQ(GetDateFormat(), 1);
        ClickControl(time, IDC_GUIDE_PREV);
    });
}

TEST_F(StartGuideTest, EachSetButtonOpensItsScreen) {
    SetRecordSetOrigin(0);
    SetCamSourceEditable(1);
    std::vector<std::string> opened;
    ToTimePage([&](HWND time) {
        Next(time, [&](HWND disk) {
            OnNextDialog([&](HWND screen) {
                opened.push_back("disk manager");
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            ClickControl(disk, IDC_GUIDE_SET);
            Next(disk, [&](HWND record) {
                OnNextDialog([&](HWND screen) {
                    opened.push_back("record settings from " + std::to_string(GetRecordSetOrigin()));
                    SendMessage(screen, MSG_CLOSE, 0, 0);
                });
                ClickControl(record, IDC_GUIDE_SET);
                Next(record, [&](HWND net) {
                    OnNextDialog([&](HWND screen) {
                        opened.push_back("network settings");
                        SendMessage(screen, MSG_CLOSE, 0, 0);
                    });
                    ClickControl(net, IDC_GUIDE_SET);
                    Next(net, [&](HWND ipc) {
                        OnNextDialog([&](HWND screen) {
                            opened.push_back("camera source");
                            SendMessage(screen, MSG_CLOSE, 0, 0);
                        });
                        ClickControl(ipc, IDC_GUIDE_SET);
                        EXPECT_EQ(GetCamSourceEditable(), 0);
                        EXPECT_TRUE(IsWindow(ipc));
                        ClickControl(ipc, IDC_GUIDE_FINISH);
                    });
                });
            });
        });
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"disk manager", "record settings from 2", "network settings",
                                                "camera source"}));
    ExpectEnded();
}

// The last page (the IP-camera page; on a URL-camera model the network
// page): previous, finish in the gap and cancel; finish ends the wizard at
// once, cancel asks as on every other page.
TEST_F(StartGuideTest, TheLastPageFinishesTheWizardAndItsCancelAsks) {
    for (bool urlModel : {false, true}) {
        SCOPED_TRACE(urlModel ? "network page of a URL-camera model" : "IP-camera page");
        EngineOverride type(&EngineOps::GetDeviceType,
                            urlModel ? +[] { return 0x40A5; } : g_engineOps.GetDeviceType);
        for (bool finish : {false, true}) {
            SetScreenMode(SCREEN_MODE_GUIDE);
            const size_t boxes = Boxes().size();
            std::function<void(HWND, int)> at = [&](HWND page, int level) {
                if (level == 2) Type(page, IDC_GUIDE_OLD_PASSWORD, "1234");
                if (level < (urlModel ? 6 : 7)) {
                    Next(page, [&, level](HWND next) { at(next, level + 1); });
                    return;
                }
                EXPECT_FALSE(Has(page, IDC_GUIDE_NEXT));
                EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDC_GUIDE_FINISH));
                Rect prev{}, done{}, cancel{};
                GetWindowRect(GetDlgItem(page, IDC_GUIDE_PREV), &prev);
                GetWindowRect(GetDlgItem(page, IDC_GUIDE_FINISH), &done);
                GetWindowRect(GetDlgItem(page, IDCANCEL), &cancel);
                EXPECT_LT(prev.right, done.left);
                EXPECT_LT(done.right, cancel.left);
                EXPECT_EQ(done.top, cancel.top);
                if (finish) {
                    ClickControl(page, IDC_GUIDE_FINISH);
                    return;
                }
                AnswerNextBox(IDNO);
                ClickControl(page, IDCANCEL);
                EXPECT_TRUE(IsWindow(page));
                EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
                AnswerNextBox(IDYES);
                ClickControl(page, IDCANCEL);
            };
            Walk([&](HWND welcome) { at(welcome, 1); });
            EXPECT_EQ(Boxes().size() - boxes, finish ? 0u : 2u);
            for (size_t i = boxes; i < Boxes().size(); ++i)
                EXPECT_EQ(Boxes()[i].text, Caption("startguide", "guideexit"));
            ExpectEnded();
        }
    }
}

TEST_F(StartGuideTest, TheWelcomeSwitchShowsAndStoresTheStartWizardFlag) {
    static WizardConfig stored;
    stored = WizardConfig{};
    EngineOverride get(&EngineOps::GetWizardConfig, +[](WizardConfig* w) {
        *w = stored;
        return 0;
    });
    EngineOverride set(&EngineOps::SetWizardConfig, +[](const WizardConfig* w) {
        stored = *w;
        return 0;
    });
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        stored.startWizard = flag;
        SetGuiReady(0);
        EngineCallLog log;
        Walk([&](HWND welcome) {
            EXPECT_EQ(IsDlgButtonChecked(welcome, IDC_GUIDE_WIZARD_CHECK) == BST_CHECKED, flag == 1);
            EXPECT_EQ(GetGuiReady(), flag);
            ClickControl(welcome, IDC_GUIDE_WIZARD_CHECK);
            EXPECT_EQ(stored.startWizard, 1 - flag);
            // Stored at once, without a save.
            EXPECT_TRUE(Ops(log, {"EngineSaveParams"}).empty());
            SendMessage(welcome, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(GetGuideWindow(), HWND_INVALID);
    }
}

TEST(StartGuideLayout, EveryLookedUpRecordExists) {
    std::vector<LayoutLookup> lookups = {
        {"startguide", "guidetitle"}, {"startguide", "guideexit"}, {"startguide", "guide_static"},
        {"startguide", "guide_static_checkbox"}, {"startguide", "guide_nextstep"}, {"startguide", "guide_prevstep"},
        {"startguide", "guide_cancel"}, {"startguide", "guide_hint"}, {"startguide", "set"},
        {"startguide", "ipc_static"}, {"setpasswd", "setpasswd_old"}, {"setpasswd", "setpasswd_static"},
        {"setpasswd", "setpasswd_input"}, {"setpasswd", "setpasswd_check"}, {"setpasswd", "setpasswd_prevstep"},
        {"setpasswd", "setpasswd_nextstep"}, {"setpasswd", "setpasswd_hint"}, {"setpasswd", "setpasswd_clue"},
        {"setpasswd", "setpasswd_clue2"}, {"starttime", "starttime_zone"}, {"starttime", "starttime_dateformat"},
        {"starttime", "starttime_time"}, {"starttime", "starttime_hourminsec"}, {"pictureset", "osdype0"},
        {"pictureset", "osdype1"}, {"pictureset", "osdype2"}, {"recordset", "setparamerror"},
        {"startdisk", "disk_static"}, {"startdisk", "set"}, {"startdisk", "disk_prevstep"},
        {"startdisk", "disk_nextstep"}, {"startdisk", "disk_cancel"}, {"startdisk", "disk_hint"},
        {"startrecord", "record_static"}, {"startrecord", "prevstep"}, {"startrecord", "nextstep"},
        {"startrecord", "cancel"}, {"startrecord", "hint"}, {"startnet", "net_static"}, {"startnet", "prevstep"},
        {"startnet", "nextstep"}, {"startnet", "cancel"}, {"startnet", "finish"}, {"startnet", "hint"},
        {"setpasswd", "setpasswd_empty"},
    };
    static std::vector<std::string> zones;
    for (int i = 1; i <= TIME_ZONE_COUNT; ++i) zones.push_back("timezone" + std::to_string(i));
    for (const std::string& key : zones) lookups.push_back({"displayset", key.c_str()});
    ExpectLayoutLookups(lookups);
}

}  // namespace
