// The e-mail settings: the record shown without its password and stored
// field by field, the address checks, the test button's checks, receivers
// kept apart, port and SSL following the server, the interval index, and
// refused writes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control_edit.h"
#include "drawn_texts.h"
#include "glyph_ink.h"
#include "email_set_dialog.h"
#include "net_fixture.h"
#include "net_set_dialog.h"
#include "sheet_input.h"

namespace {

// These are the sheet's page indexes, as ShowPage and Page take them. Every test reaches a page
// through one of the two, so a change in the order of the sheet's pages has to be followed here.
constexpr int kBasic = 0, kAdvanced = 1;

class EmailSetTest : public NetScreenTest {
protected:
    // The base class sets up first and the record is filled after it, before a dialog opens. The
    // tests compare against these values, so a change here has to be carried into their
    // expectations.
    void SetUp() override {
        NetScreenTest::SetUp();
        EmailConfig& e = g_netEngine.email;
        e.authentication = 1;
        std::strcpy(e.user, "mailer");
        // The text is exactly 32 characters and memcpy leaves out its closing zero, so the field
        // is full and unterminated. Code that treats it as a C string would read on past it; that
        // is why the stored password is later compared with memcmp.
        std::memcpy(e.password, "a-32-byte-password-fills-it-all!", 32);
        std::strcpy(e.senderName, "Recorder");
        std::strcpy(e.senderAddress, "nvr@example.com");
        std::strcpy(e.smtpServer, "mail.example.com");
        std::strcpy(e.receivers[0].address, "one@example.com");
        std::strcpy(e.receivers[1].name, "Two");
        std::strcpy(e.receivers[1].address, "two@example.com");
        e.attachment = 1;
        e.interval = 2;
        // 587 is neither the 465 nor the 25 that a change of server brings, so a port that was
        // left alone can be told from one that was set.
        e.smtpPort = 587;
    }
    // Each call opens a new dialog, so the pages show the record as it stands at that moment, with
    // whatever an earlier call stored. The steps get the dialog for checks on whether it is still
    // open, and the page for its controls.
    void OnPage(int index, const std::function<void(HWND dialog, HWND page)>& steps) {
        InDialog([&] { return OpenEmailSetDialog(Host()); }, [&](HWND dialog) {
            ShowPage(dialog, index);
            steps(dialog, Page(dialog, index));
        });
    }
    // The rows of a window that hold ink (pixels other than its ground), as
    // bands of rows, each [top, bottom).
    static std::vector<std::pair<int, int>> InkBands(const Rect& rc, uint32_t ground) {
        // A row joins the last band when that band ends right at it, otherwise it starts a new
        // one. With ink on rows 10, 11, 12 and 14 the bands are [10, 13) and [14, 15).
        std::vector<std::pair<int, int>> bands;
        for (int y = rc.top; y < rc.bottom; ++y) {
            bool ink = false;
            // The scan of a row stops at its first inked pixel, since one is enough to count the
            // row.
            for (int x = rc.left; x < rc.right && !ink; ++x) ink = Pixel(x, y) != ground;
            if (!ink) continue;
            if (!bands.empty() && bands.back().second == y)
                bands.back().second = y + 1;
            else
                bands.emplace_back(y, y + 1);
        }
        return bands;
    }

    // Ink of a colour other than ground in columns [left, right) of the rows.
    static bool InkIn(uint32_t ground, int left, int right, std::pair<int, int> rows) {
        // Both ranges leave out their end, as the bands do, so a pair from InkBands can be passed
        // straight in. An empty range of rows or columns holds no ink.
        for (int y = rows.first; y < rows.second; ++y)
            for (int x = left; x < right; ++x)
                if (Pixel(x, y) != ground) return true;
        return false;
    }
};

TEST(EmailAddress, Checks) {
    const struct {
        const char* text;
        int valid;
    } cases[] = {{"", 1},     {"a@b", 1},      {"first.last-1_x@mail.example.org", 1},
                 {"@b", 0},   {"a@", 0},       {"ab", 0},
                 {"a b@c", 0}, {"a@b;c", 0}};
    // An empty address passes because this check is about form only. Whether an address is needed
    // at all is decided by the page, which asks for a sender and a receiver once a server is
    // named.
    for (const auto& c : cases) EXPECT_EQ(IsValidEmailAddress(c.text), c.valid) << c.text;
    // The server name is lower-cased within its field, terminated or not.
    char server[32];
    // The 15 bytes are 14 letters and dots plus the closing zero. The rest of the array is left
    // unset, so the answer has to rest on the text before the zero.
    std::memcpy(server, "SMTP.GMAIL.COM", 15);
    EXPECT_EQ(IsSslSmtpServer(server, sizeof server), 1);
    EXPECT_STREQ(server, "smtp.gmail.com");
    char full[32];
    // With no zero in the field, only the size passed can end the walk. The last byte, full[31],
    // turning to 'a' shows that the whole field was covered.
    std::memset(full, 'A', sizeof full);
    EXPECT_EQ(IsSslSmtpServer(full, sizeof full), 0);
    EXPECT_EQ(full[31], 'a');
    char empty[4] = {};
    EXPECT_EQ(IsSslSmtpServer(empty, sizeof empty), 0);
}

// The sheet's typing and OK helpers are laid over EmailSetTest, so the same record is in place
// when these tests start.
class EmailSheetOkTest : public SheetInputTest<EmailSetTest> {};

TEST_F(EmailSheetOkTest, OkOnTheAdvancedPageChecksTheBasicPageFirstAndThenStoresBoth) {
    InDialog([&] { return OpenEmailSetDialog(Host()); }, [&](HWND dialog) {
        HWND basic = Page(dialog, kBasic), advanced = Page(dialog, kAdvanced);
        // The address has no '@', so it fails its check. The mistake is left on the basic page
        // while OK is clicked on the advanced one.
        TypeInto(basic, IDC_EMAIL_SENDER_ADDR, "nvr.example.com");
        PressNextPageKey();
        TypeInto(advanced, IDC_EMAIL_PORT, "25");
        // OK is pressed on the advanced page, yet the refusal has to name the sender address and
        // lead to that field on the basic page.
        ExpectOkRefused(dialog, 4143, kAdvanced, {kBasic, IDC_EMAIL_SENDER_ADDR},
                        Caption("netset", "email_base_senderaddr"));
        // A fatal failure inside a helper returns from that helper only, so the steps have to
        // leave by themselves before they act on a dialog in an unknown state.
        if (HasFatalFailure()) return;
        EXPECT_TRUE(g_netEngine.emailWrites.empty()) << "nothing is stored while one page refuses";
        TypeInto(basic, IDC_EMAIL_SENDER_ADDR, "nvr@example.org");
        // The refusal led to the basic page, so the sheet has to be turned back before OK can be
        // clicked on the advanced one.
        PressNextPageKey();
        ClickControl(advanced, kSheetOk);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // The port was typed before the refusal and not again after it, so 25 in the record also shows
    // that the refused OK did not lose it.
    EXPECT_STREQ(g_netEngine.email.senderAddress, "nvr@example.org");
    EXPECT_EQ(g_netEngine.email.smtpPort, 25);
}

TEST_F(EmailSetTest, TheBasicPageShowsTheRecordWithoutThePassword) {
    OnPage(kBasic, [&](HWND dialog, HWND page) {
        EXPECT_EQ(GetWindowCaption(dialog), Caption("netset", "email"));
        EXPECT_TRUE(Checked(page, IDC_EMAIL_AUTH));
        EXPECT_EQ(Text(page, IDC_EMAIL_USER), "mailer");
        // A password is stored, but the field stays blank. Blank therefore means "unchanged" when
        // the page is saved, which the Apply test relies on.
        EXPECT_EQ(Text(page, IDC_EMAIL_PASSWORD), "");
        EXPECT_EQ(Text(page, IDC_EMAIL_SERVER), "mail.example.com");
        EXPECT_EQ(Text(page, IDC_EMAIL_SENDER_ADDR), "nvr@example.com");
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_ADDR), "one@example.com");
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_SEL), Caption("netset", "email_base_reciever") + " 1");
        // One byte of each 32- and 48-byte field stays for its end.
        for (int id : {IDC_EMAIL_USER, IDC_EMAIL_PASSWORD, IDC_EMAIL_SERVER, IDC_EMAIL_SENDER_NAME,
                       IDC_EMAIL_RECEIVER_NAME})
            EXPECT_EQ(SendDlgItemMessage(page, id, EM_GETLIMITTEXT, 0, 0), 31) << id;
        EXPECT_EQ(SendDlgItemMessage(page, IDC_EMAIL_RECEIVER_ADDR, EM_GETLIMITTEXT, 0, 0), 47);
    });
}

TEST_F(EmailSetTest, ApplyStoresTheFieldsAndKeepsAnUntypedPassword) {
    EngineCallLog log;
    OnPage(kBasic, [&](HWND, HWND page) {
        SetText(page, IDC_EMAIL_SENDER_NAME, "Front door");
        SetText(page, IDC_EMAIL_RECEIVER_NAME, "One");
        Press(page, IDC_NET_APPLY);
    });
    ASSERT_EQ(g_netEngine.emailWrites.size(), 1u);
    // The reference points into emailWrites, so it is read only until the next dialog writes. From
    // there on the checks take back(), the latest write.
    const EmailConfig& w = g_netEngine.emailWrites[0];
    EXPECT_STREQ(w.senderName, "Front door");
    EXPECT_STREQ(w.receivers[0].name, "One");
    EXPECT_STREQ(w.receivers[1].address, "two@example.com");
    EXPECT_EQ(std::memcmp(w.password, "a-32-byte-password-fills-it-all!", 32), 0);
    EXPECT_EQ(w.smtpPort, 587) << "the advanced page's fields stay";
    EXPECT_EQ(g_netEngine.saves, 1);
    for (const EngineCallRecord& r : log.Take())
        if (r.op == "EngineSetEmailConfig") EXPECT_EQ(r.args.at(1).find("612d33322d62797465"), std::string::npos);
    // A typed password replaces it; unticking authentication stores the
    // flag without reading user and password.
    OnPage(kBasic, [&](HWND, HWND page) {
        SetText(page, IDC_EMAIL_PASSWORD, "new");
        Press(page, IDC_NET_OK);
    });
    EXPECT_STREQ(g_netEngine.emailWrites.back().password, "new");
    OnPage(kBasic, [&](HWND, HWND page) {
        SetCheck(page, IDC_EMAIL_AUTH, false);
        EXPECT_FALSE(Enabled(page, IDC_EMAIL_USER));
        // The text is set although the field is disabled, so keeping "mailer" has to be the work
        // of the save, not of the disabled field.
        SetText(page, IDC_EMAIL_USER, "ignored");
        Press(page, IDC_NET_OK);
    });
    EXPECT_EQ(g_netEngine.emailWrites.back().authentication, 0);
    EXPECT_STREQ(g_netEngine.emailWrites.back().user, "mailer");
}

TEST_F(EmailSetTest, ReceiversAreKeptApart) {
    OnPage(kBasic, [&](HWND, HWND page) {
        // This address is not stored yet when the selection moves on. The page has to keep it for
        // receiver 0, show it again on return and write it with the others on OK.
        SetText(page, IDC_EMAIL_RECEIVER_ADDR, "first@example.com");
        Select(page, IDC_EMAIL_RECEIVER_SEL, 1);
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_NAME), "Two");
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_ADDR), "two@example.com");
        Select(page, IDC_EMAIL_RECEIVER_SEL, 2);
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_ADDR), "");
        // A bad address refuses the switch and stays as typed.
        SetText(page, IDC_EMAIL_RECEIVER_ADDR, "bad address@x");
        // The answer is queued before the step that raises the box, since the box opens inside
        // that step and has to be answered there.
        AnswerNextBox(IDOK);
        Select(page, IDC_EMAIL_RECEIVER_SEL, 0);
        // The combo box has to go back to the receiver whose address was refused. If it stayed at
        // 0, the bad text would stand under the wrong receiver.
        EXPECT_EQ(Selected(page, IDC_EMAIL_RECEIVER_SEL), 2);
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_ADDR), "bad address@x");
        SetText(page, IDC_EMAIL_RECEIVER_ADDR, "third@example.com");
        Select(page, IDC_EMAIL_RECEIVER_SEL, 0);
        EXPECT_EQ(Text(page, IDC_EMAIL_RECEIVER_ADDR), "first@example.com");
        Press(page, IDC_NET_OK);
    });
    // Only the bad address raised a box; the three accepted switches and the OK raised none.
    EXPECT_EQ(Boxes().size(), 1u);
    ASSERT_EQ(g_netEngine.emailWrites.size(), 1u);
    const EmailConfig& w = g_netEngine.emailWrites[0];
    EXPECT_STREQ(w.receivers[0].address, "first@example.com");
    EXPECT_STREQ(w.receivers[1].address, "two@example.com");
    EXPECT_STREQ(w.receivers[2].address, "third@example.com");
}

TEST_F(EmailSetTest, FieldChecksAndTheTestButton) {
    // The id names the field that gets the text and also the one that must hold the focus after
    // the refusal. The empty texts are tried with the test button, which needs a server, a user
    // and a sender.
    const struct {
        int id;
        const char* text;
        int button;
        const char* key;
    } cases[] = {
        {IDC_EMAIL_SENDER_ADDR, "@example.com", IDC_NET_OK, "email_base_senderaddr"},
        {IDC_EMAIL_RECEIVER_ADDR, "nobody", IDC_NET_OK, "email_base_recieveraddr"},
        {IDC_EMAIL_SERVER, "", IDC_EMAIL_TEST, "email_base_server"},
        {IDC_EMAIL_USER, "", IDC_EMAIL_TEST, "email_base_user"},
        {IDC_EMAIL_SENDER_ADDR, "", IDC_EMAIL_TEST, "email_base_senderaddr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        AnswerNextBox(IDOK);
        // Nothing is stored by a refused press, so each case starts again from the full record
        // with one field spoiled.
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            SetText(page, c.id, c.text);
            Press(page, c.button);
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, c.id));
        });
        EXPECT_NE(LastBox().find(Caption("netset", c.key)), std::string::npos) << LastBox();
    }
    // No receiver address at all: the test refuses, and so does the save
    // while a server is named (the mail would go to nobody); with no server
    // the mail is off and the save is taken.
    for (EmailReceiver& r : g_netEngine.email.receivers) r.address[0] = '\0';
    // Two answers are queued, one for the test button and one for the first OK.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    OnPage(kBasic, [&](HWND dialog, HWND page) {
        Press(page, IDC_EMAIL_TEST);
        Press(page, IDC_NET_OK);
        // A failed ASSERT here leaves only these steps; the checks after OnPage still run.
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDC_EMAIL_RECEIVER_ADDR));
        SetText(page, IDC_EMAIL_SERVER, "");
        SetText(page, IDC_EMAIL_SENDER_ADDR, "");
        Press(page, IDC_NET_OK);
    });
    // Boxes are counted over the whole test: five from the cases, then the two about the missing
    // receiver at indexes 5 and 6.
    ASSERT_EQ(Boxes().size(), 7u);
    for (size_t i : {5u, 6u})
        EXPECT_NE(Boxes()[i].text.find(Caption("netset", "email_base_recieveraddr")), std::string::npos) << i;
    ASSERT_EQ(g_netEngine.emailWrites.size(), 1u) << "only the save without a server wrote";
    EXPECT_STREQ(g_netEngine.emailWrites[0].smtpServer, "");
}

// The test button sends the mail as the page stands (nothing stored) and
// says what the engine answered: sent, or not sent with the engine's code.
// The simulated engine has no network and says it reached no server.
EmailConfig g_testMail{};
int g_testMailAnswer = 0;
// The seam takes a plain function, so the answer and the mail travel through globals, and a test
// sets the answer before it presses the button. The configuration is copied because it is looked
// at only after the dialog has gone.
int AnswerTestMail(int, const EmailConfig* config) {
    g_testMail = *config;
    return g_testMailAnswer;
}

TEST_F(EmailSetTest, TheTestButtonSaysWhatTheEngineAnswered) {
    const struct {
        const char* name;
        bool simulated;  // the simulated engine's own answer, else the seam's
        int answer;
        const char* key;
    } cases[] = {
        {"sent", false, 0, "email_test_sent"},
        {"refused by the server", false, 7, "email_test_failed"},
        {"the simulated engine", true, ENGINE_MAIL_SERVER_UNREACHABLE, "email_test_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_testMail = EmailConfig{};
        g_testMailAnswer = c.answer;
        // The optional lives for one pass, so the override ends with it and the last case meets
        // the simulated engine's own function.
        std::optional<EngineOverride<decltype(EngineOps::SendTestEmail)>> seam;
        if (!c.simulated) seam.emplace(&EngineOps::SendTestEmail, AnswerTestMail);
        const size_t before = Boxes().size();
        AnswerNextBox(IDOK);
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            // This differs from the server in the record, so finding it in the mail shows that the
            // page's text was sent and not the stored one.
            SetText(page, IDC_EMAIL_SERVER, "smtp.example.net");
            ClickControl(page, IDC_EMAIL_TEST);
            EXPECT_TRUE(IsWindow(dialog));
        });
        ASSERT_EQ(Boxes().size(), before + 1) << "the test said nothing";
        char expected[160];
        // The caption serves as the format. A text without a number simply leaves the extra
        // argument unused, which printf allows, so one call fits both captions.
        std::snprintf(expected, sizeof expected, Caption("netset", c.key).c_str(), c.answer);
        EXPECT_EQ(LastBox(), expected);
        if (!c.simulated) EXPECT_STREQ(g_testMail.smtpServer, "smtp.example.net") << "the page's server";
        EXPECT_TRUE(g_netEngine.emailWrites.empty()) << "a test stores nothing";
    }
    // Without "%d" in the caption the comparison above would still pass, with no code shown on
    // either side.
    EXPECT_NE(Caption("netset", "email_test_failed").find("%d"), std::string::npos);
}

// The failed test's "(error 2)" in every language stands on one line of its
// box: it split after "(error" in Polish, Ukrainian, Portuguese, Czech,
// Romanian and Spanish. Read as the lines the box's text drew and in the
// frame: one band of ink per line, the group's opening and closing marks
// both inked on the band of its line.
TEST_F(EmailSetTest, TheFailedTestsErrorNumberStaysOnOneLineInEveryLanguage) {
    EngineOverride<decltype(EngineOps::SendTestEmail)> seam(&EngineOps::SendTestEmail, AnswerTestMail);
    g_testMailAnswer = 2;
    for (int index = 0; index < LANG_COUNT; ++index) {
        SCOPED_TRACE("language " + std::to_string(index));
        InterfaceLanguageScope language(index);
        char text[160];
        std::snprintf(text, sizeof text, Caption("netset", "email_test_failed").c_str(), 2);
        const std::string shown = text;
        // The last "(" and the first ")" after it bound the group, such as "(error 2)". If there
        // is no "(", the second search starts past the end and finds nothing either, so the check
        // below covers both.
        const size_t open = shown.rfind('('), close = shown.find(')', open);
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << QuotedText(shown);
        const std::string group = shown.substr(open, close + 1 - open);
        // Recording starts before the box opens, so the lines its label draws are caught.
        DrawnTexts drawn;
        // These steps run later, while the test button's box is up. They hold the pass's locals by
        // reference, so they must be used up before the pass ends.
        AnswerNextBox(IDOK, [&](HWND box) {
            std::vector<DrawnText> lines;
            HWND label = nullptr;
            for (const DrawnText& t : drawn.Take())
                if (IsControl(t.hwnd) && GetParent(t.hwnd) == box && std::string(GetClassName(t.hwnd)) == "STATIC") {
                    // A line painted again takes its own place.
                    std::erase_if(lines, [&](const DrawnText& o) { return o.box.top == t.box.top; });
                    lines.push_back(t);
                    label = t.hwnd;
                }
            ASSERT_FALSE(lines.empty());
            // A line is accepted only if it holds the group whole. A group broken over two lines
            // is found in neither.
            const auto at = std::find_if(lines.begin(), lines.end(),
                                         [&](const DrawnText& t) { return t.text.find(group) != std::string::npos; });
            ASSERT_NE(at, lines.end()) << QuotedText(group) << " split across the lines of " << QuotedText(shown);
            const Rect rc = ScreenRectOf(label);
            // The label's top left pixel is taken as its ground colour, so it must be one that no
            // letter touches.
            const uint32_t ground = Pixel(rc.left, rc.top);
            const auto bands = InkBands(rc, ground);
            // The line's place in the list picks its band below, so the counts must agree and both
            // must run from top to bottom.
            ASSERT_EQ(bands.size(), lines.size()) << "bands of ink against lines drawn";
            const std::pair<int, int> band = bands[static_cast<size_t>(at - lines.begin())];
            // The columns of the group's first and last character on its line.
            HDC hdc = GetClientDC(label);
            // Text is measured in the font selected into the DC, so the label's own font has to go
            // in first or the columns would not match the drawn ones.
            SelectFont(hdc, GetWindowFont(label));
            // This gives the screen column after the first so many bytes of the line. It counts
            // bytes because find returns byte offsets, and letters of several bytes may stand
            // before the group.
            const auto x = [&](size_t bytes) {
                SIZE size{};
                GetTextExtentEx(hdc, at->text.c_str(), static_cast<int>(bytes), &size, GetCurDispDev());
                return at->box.left + static_cast<int>(size.cx);
            };
            const size_t from = at->text.find(group), end = from + group.size();
            // Each mark is one byte wide. In "x (error 2)" the group starts at 2 and ends at 11,
            // so "(" spans x(2) to x(3) and ")" spans x(10) to x(11).
            const int openLeft = x(from), openRight = x(from + 1), closeLeft = x(end - 1), closeRight = x(end);
            ReleaseDC(hdc);
            EXPECT_TRUE(InkIn(ground, openLeft, openRight, band)) << "no \"(\" on the line of " << QuotedText(group);
            EXPECT_TRUE(InkIn(ground, closeLeft, closeRight, band)) << "no \")\" on the line of " << QuotedText(group);
        });
        OnPage(kBasic, [&](HWND, HWND page) {
            SetText(page, IDC_EMAIL_SERVER, "smtp.example.net");
            ClickControl(page, IDC_EMAIL_TEST);
        });
        ASSERT_EQ(LastBox(), shown);
    }
}

// A server named puts the mail on: the server must be a name or address the
// recorder can reach, and the mail needs a sender and a receiver.
TEST_F(EmailSetTest, ANamedServerNeedsAReachableNameASenderAndAReceiver) {
    // 31 characters is the most the 32-byte field holds beside its closing zero, and a name
    // without a dot is still accepted.
    const std::string longName(31, 'm');
    // With sender and receiver both empty the refusal names the sender, so the sender is checked
    // first. The focus is read only for refused cases.
    const struct {
        const char* server;
        const char* sender;
        const char* receiver;
        const char* refusedKey;  // nullptr: stored
        int focus;
    } cases[] = {
        {"smtp..example.com", "nvr@example.com", "one@example.com", "email_base_server", IDC_EMAIL_SERVER},
        {"smtp example", "nvr@example.com", "one@example.com", "email_base_server", IDC_EMAIL_SERVER},
        {"mail.example.com", "", "one@example.com", "email_base_senderaddr", IDC_EMAIL_SENDER_ADDR},
        {"mail.example.com", "", "", "email_base_senderaddr", IDC_EMAIL_SENDER_ADDR},
        {"10.0.0.25", "nvr@example.com", "one@example.com", nullptr, 0},
        {longName.c_str(), "nvr@example.com", "one@example.com", nullptr, 0},
        {"", "", "", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " / " + c.sender + " / " + c.receiver);
        g_netEngine.emailWrites.clear();
        // All receivers are emptied, since an address left on another one could stand in for the
        // one the case leaves out.
        for (EmailReceiver& r : g_netEngine.email.receivers) r.address[0] = '\0';
        if (c.refusedKey) AnswerNextBox(IDOK);
        const size_t boxes = Boxes().size();
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            SetText(page, IDC_EMAIL_SERVER, c.server);
            SetText(page, IDC_EMAIL_SENDER_ADDR, c.sender);
            SetText(page, IDC_EMAIL_RECEIVER_ADDR, c.receiver);
            Press(page, IDC_NET_OK);
            EXPECT_EQ(IsWindow(dialog), c.refusedKey != nullptr);
            if (c.refusedKey) EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, c.focus));
        });
        if (c.refusedKey) {
            EXPECT_TRUE(g_netEngine.emailWrites.empty());
            EXPECT_NE(LastBox().find(Caption("netset", c.refusedKey)), std::string::npos) << LastBox();
        } else {
            EXPECT_EQ(Boxes().size(), boxes);
            ASSERT_EQ(g_netEngine.emailWrites.size(), 1u);
            EXPECT_STREQ(g_netEngine.emailWrites[0].smtpServer, c.server);
        }
    }
}

TEST_F(EmailSetTest, PortAndSslFollowTheServer) {
    // The port moves only when the server changes between SSL and plain: to 465 for the one, to 25
    // for the other. Between two plain servers the 587 stays. The mixed-case name shows that case
    // does not matter.
    const struct {
        const char* from;
        const char* to;
        int port;
        int ssl;
    } cases[] = {
        {"mail.example.com", "SMTP.Gmail.com", 465, 1},
        {"smtp.gmail.com", "mail.example.com", 25, 0},
        {"mail.example.com", "other.example.com", 587, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::strcpy(g_netEngine.email.smtpServer, c.from);
        g_netEngine.email.smtpPort = 587;
        g_netEngine.email.ssl = 0;
        // The advanced page is shown first, so it already holds port 587 when the server changes.
        // Its fields have to be refreshed by the Apply on the basic page.
        OnPage(kAdvanced, [&](HWND dialog, HWND) {
            ShowPage(dialog, kBasic);
            HWND page = Page(dialog, kBasic);
            SetText(page, IDC_EMAIL_SERVER, c.to);
            Press(page, IDC_NET_APPLY);
            HWND advanced = Page(dialog, kAdvanced);
            EXPECT_EQ(Text(advanced, IDC_EMAIL_PORT), std::to_string(c.port));
            EXPECT_EQ(Checked(advanced, IDC_EMAIL_SSL), c.ssl == 1);
        });
        const EmailConfig& w = g_netEngine.emailWrites.back();
        EXPECT_EQ(w.smtpPort, c.port);
        EXPECT_EQ(w.ssl, c.ssl);
    }
    EXPECT_STREQ(g_netEngine.email.smtpServer, "other.example.com");
}

TEST_F(EmailSetTest, TheAdvancedPageStoresTheIntervalIndexAndChecksThePort) {
    OnPage(kAdvanced, [&](HWND, HWND page) {
        EXPECT_TRUE(Checked(page, IDC_EMAIL_ATTACH));
        EXPECT_EQ(Selected(page, IDC_EMAIL_INTERVAL), 2);
        // The record holds the position in the list, not the number in the caption's key: index 2
        // shows "capture_interval_4".
        EXPECT_EQ(Text(page, IDC_EMAIL_INTERVAL), Caption("netset", "capture_interval_4"));
        EXPECT_EQ(Text(page, IDC_EMAIL_PORT), "587");
        Press(page, IDC_NET_APPLY);
    });
    ASSERT_EQ(g_netEngine.emailWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.emailWrites[0].interval, 2) << "unchanged";
    OnPage(kAdvanced, [&](HWND, HWND page) {
        Select(page, IDC_EMAIL_INTERVAL, 3);
        SetCheck(page, IDC_EMAIL_SSL, true);
        // The leading digits are taken and the rest is dropped, so this stores 2525.
        SetText(page, IDC_EMAIL_PORT, "2525abc");
        Press(page, IDC_NET_OK);
    });
    ASSERT_EQ(g_netEngine.emailWrites.size(), 2u);
    EXPECT_EQ(g_netEngine.emailWrites[1].interval, 3);
    EXPECT_EQ(g_netEngine.emailWrites[1].ssl, 1);
    EXPECT_EQ(g_netEngine.emailWrites[1].smtpPort, 2525);
    // These lie just outside 1 to 65535 on either side, and the empty text has no digits at all.
    // Each keeps the dialog open, and the count after the loop shows that none was written.
    for (const char* port : {"0", "65536", ""}) {
        AnswerNextBox(IDOK);
        OnPage(kAdvanced, [&](HWND dialog, HWND page) {
            SetText(page, IDC_EMAIL_PORT, port);
            Press(page, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
        });
        EXPECT_NE(LastBox().find(Caption("netset", "email_adv_smtpport")), std::string::npos) << port;
    }
    EXPECT_EQ(g_netEngine.emailWrites.size(), 2u);
}

TEST_F(EmailSetTest, ARefusedWriteKeepsThePagesOpen) {
    for (int result : {-6, -1}) {
        // The result stays set for both pages. Either value must lead to the same message and
        // leave the dialog open.
        g_netEngine.setResult = result;
        for (int index : {kBasic, kAdvanced}) {
            SCOPED_TRACE(std::to_string(result) + " page " + std::to_string(index));
            AnswerNextBox(IDOK);
            OnPage(index, [&](HWND dialog, HWND page) {
                Press(page, IDC_NET_OK);
                EXPECT_TRUE(IsWindow(dialog));
            });
            EXPECT_EQ(LastBox(), Caption("recordset", "setparamerror"));
        }
    }
    // A refused write must not be followed by a save, on either page.
    EXPECT_EQ(g_netEngine.saves, 0);
}

}  // namespace
