// The OSD page: refused and over-long names, channel switching with pending
// copies, copies that keep each channel's name, the store of all channels,
// the date formats per language, the channel-menu dirty flag, and refused
// writes that neither pass for success nor lose the other channels.
#include <functional>
#include <string>

#include "hints.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "picture_fixture.h"
#include "shared_screen_state.h"
#include "sheet_input.h"

namespace {

// Clicking this control on the page stores and closes the sheet, whereas IDC_PICTURE_APPLY stores
// and leaves it open.
constexpr int kOk = 4101;

class OsdPageTest : public PictureScreenTest {
protected:
    // Opens the sheet on the given channel at page 0, the OSD page, and passes on only the page,
    // as most tests have no use for the sheet around it.
    void OnOsd(int channel, const std::function<void(HWND page)>& steps) {
        OnPage(channel, 0, [&](HWND, HWND page) { steps(page); });
    }
    std::string SetParamError() { return Caption("recordset", "setparamerror"); }
};

// Gives channel 2 values other than zero, so a control left at its default or filled from another
// channel's record would show.
TEST_F(OsdPageTest, OpensOnTheHandedOverChannelAndShowsItsRecord) {
    g_picture.records[2].dateShown = 1;
    g_picture.records[2].weekShown = 1;
    g_picture.records[2].dateFormat = 2;
    g_picture.records[2].hourFormat = 1;
    g_picture.records[2].osdAttribute = 3;
    OnOsd(2, [&](HWND page) {
        EXPECT_EQ(GetPictureSetChannel(), 2);
        EXPECT_EQ(Value(page, IDC_OSD_CHANNEL), 2);
        EXPECT_EQ(Count(page, IDC_OSD_CHANNEL), 4);
        EXPECT_EQ(Count(page, IDC_OSD_COPY_TO), 5) << "\"all\" and the four channels";
        EXPECT_EQ(Text(page, IDC_OSD_NAME), "Cam 2");
        // The flag for the name was not set above, so it must stay off while its neighbours are
        // on.
        EXPECT_FALSE(Checked(page, IDC_OSD_SHOW_NAME));
        EXPECT_TRUE(Checked(page, IDC_OSD_SHOW_DATE));
        EXPECT_TRUE(Checked(page, IDC_OSD_SHOW_WEEK));
        // The week box can be used because the date is shown.
        EXPECT_TRUE(Enabled(page, IDC_OSD_SHOW_WEEK));
        EXPECT_EQ(Value(page, IDC_OSD_DATE_FORMAT), 2);
        EXPECT_EQ(Value(page, IDC_OSD_HOUR_FORMAT), 1);
        EXPECT_EQ(Value(page, IDC_OSD_ATTRIBUTE), 3);
        // Nothing has been changed yet, so there is nothing to apply; copying is possible at once.
        EXPECT_FALSE(Enabled(page, IDC_PICTURE_APPLY));
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_COPY));
    });
    EXPECT_TRUE(g_picture.writes.empty()) << "closing stores nothing";
    EXPECT_EQ(GetPictureSetWindow(), HWND_INVALID);
}

class PictureSheetOkTest : public SheetInputTest<OsdPageTest> {};

// OK on the OSD page, once it may, stores the detection page first: the
// OSD page's own store keeps what that wrote into the channel's record.
TEST_F(PictureSheetOkTest, OkOnTheDetectionPageChecksTheOsdNameFirstAndThenBothPagesAreStored) {
    OnPage(1, 0, [&](HWND dialog, HWND osd) {
        HWND detection = Page(dialog, 1);
        // The slash is one of the characters a channel name may not contain.
        TypeInto(osd, IDC_OSD_NAME, "gate/1");
        // Moves on to the detection page, so OK is pressed while the faulty name is on the page
        // that is not shown.
        PressNextPageKey();
        SetCheck(detection, IDC_ADV_MASKS, 1);
        // The refusal must bring up page 0 with the focus on the name, though OK came from page 1.
        ExpectOkRefused(dialog, IDC_PICTURE_SHEET, 1, {0, IDC_OSD_NAME}, Caption("pictureset", "channelname"));
        // A fatal failure inside the helper returns only from the helper, so the steps have to be
        // left here by hand.
        if (HasFatalFailure()) return;
        EXPECT_TRUE(g_picture.writes.empty()) << "nothing is stored while one page refuses";
        TypeInto(osd, IDC_OSD_NAME, "gate 1");
        ClickControl(osd, kOk);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // Name and masks come from different pages but belong to one record; if either store wrote
    // back an old copy, one of these two checks would fail.
    EXPECT_STREQ(g_picture.records[1].name, "gate 1");
    EXPECT_EQ(g_picture.records[1].masksEnabled, 1u);
}

// Tries each forbidden character between two letters. The focus returns to the name and Apply
// stays on, so the user can correct the text and try again.
TEST_F(OsdPageTest, RefusedNameCharactersShowTheHintAndStoreNothing) {
    for (const char* bad : {"a\\b", "a\"b", "a'b", "a%b", "a/b", "a:b", "a*b", "a?b", "a<b", "a>b", "a|b"}) {
        SCOPED_TRACE(bad);
        g_picture.writes.clear();
        AnswerNextBox(IDOK);
        OnOsd(1, [&](HWND page) {
            SetText(page, IDC_OSD_NAME, bad);
            Click(page, IDC_PICTURE_APPLY);
            EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDC_OSD_NAME));
            EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
        });
        ASSERT_FALSE(Boxes().empty());
        EXPECT_NE(Boxes().back().text.find(Caption("pictureset", "channelname")), std::string::npos)
            << Boxes().back().text;
        EXPECT_TRUE(g_picture.writes.empty());
        // The count is not reset between the characters, so it must stay at 0 over the whole loop.
        EXPECT_EQ(g_picture.saves, 0);
    }
}

// The record holds 31 bytes of name and a terminator, so 40 letters are cut to 31. In language 2 a
// character may take two bytes: 30 letters and a pair make 32 bytes, and a cut after 31 would
// leave half a character, so the whole pair is dropped.
TEST_F(OsdPageTest, NamesAreKeptWithinTheRecordAndCutOnWholeCharacters) {
    struct Case {
        int language;
        std::string typed;
        std::string stored;
    };
    const std::string pair = "\xb0\xa1";  // one GB2312 character
    const Case cases[] = {
        {1, std::string(40, 'x'), std::string(31, 'x')},
        {1, std::string(31, 'y'), std::string(31, 'y')},
        {2, std::string(29, 'z') + pair, std::string(29, 'z') + pair},  // 31 bytes fit
        {2, std::string(30, 'z') + pair, std::string(30, 'z')},         // the pair is not split
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        // Has to live until the dialog has closed, since the name is cut according to the current
        // language.
        LanguageScope language(c.language);
        g_picture.writes.clear();
        OnOsd(1, [&](HWND page) {
            SetText(page, IDC_OSD_NAME, c.typed.c_str());
            Click(page, IDC_PICTURE_APPLY);
        });
        const PictureConfig* w = LastWrite(1);
        // LastWrite gives null if the channel was not written, so this must be checked before the
        // record is read.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::string(w->name, strnlen(w->name, sizeof w->name)), c.stored);
        EXPECT_EQ(w->name[sizeof w->name - 1], '\0') << "the record's name keeps its terminator";
    }
}

TEST_F(OsdPageTest, AnEngineNameWithoutTerminatorIsReadWithinItsField) {
    std::memset(g_picture.records[3].name, 'N', sizeof g_picture.records[3].name);
    // Each byte of this value is 0x4E, the letter N, so a read that runs on past the name would
    // show as a text longer than 31 characters.
    g_picture.records[3].dateShown = 0x4E4E4E4E;  // what follows the name is not text
    OnOsd(3, [&](HWND page) {
        EXPECT_EQ(Text(page, IDC_OSD_NAME), std::string(31, 'N')) << "the field holds 31 bytes";
        Click(page, IDC_PICTURE_APPLY);
    });
    const PictureConfig* w = LastWrite(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->name), std::string(31, 'N'));
}

// Copies wait in the page until a store. Channel 2 therefore shows the copied settings when it is
// chosen, while channel 3, which got no copy, shows its own record.
TEST_F(OsdPageTest, SwitchingChannelsKeepsPendingCopiesAndLoadsTheRest) {
    OnOsd(1, [&](HWND page) {
        SetCheck(page, IDC_OSD_SHOW_NAME, 1);
        Choose(page, IDC_OSD_DATE_FORMAT, 2);
        // Entry 0 is "all", so the entry number is also the channel number.
        Choose(page, IDC_OSD_COPY_TO, 2);
        Click(page, IDC_PICTURE_COPY);
        // The copy is done and cannot be repeated as it stands, but it now waits to be applied.
        EXPECT_FALSE(Enabled(page, IDC_PICTURE_COPY));
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
        Choose(page, IDC_OSD_CHANNEL, 2);
        EXPECT_EQ(GetPictureSetChannel(), 2);
        EXPECT_EQ(Text(page, IDC_OSD_NAME), "Cam 2") << "the copy keeps the target's name";
        EXPECT_TRUE(Checked(page, IDC_OSD_SHOW_NAME));
        EXPECT_EQ(Value(page, IDC_OSD_DATE_FORMAT), 2);
        Choose(page, IDC_OSD_CHANNEL, 3);
        EXPECT_FALSE(Checked(page, IDC_OSD_SHOW_NAME)) << "channel 3 comes from the engine";
        EXPECT_EQ(Value(page, IDC_OSD_DATE_FORMAT), 0);
    });
    EXPECT_TRUE(g_picture.writes.empty()) << "copies reach the engine only with a store";
}

TEST_F(OsdPageTest, CopyToAllThenApplyWritesEveryChannelWithItsOwnName) {
    // A position that differs from the one on the page, to show below that the copy overwrites it.
    g_picture.records[3].nameX = 99;
    OnOsd(1, [&](HWND page) {
        SetText(page, IDC_OSD_NAME, "Gate");
        SetCheck(page, IDC_OSD_SHOW_NAME, 1);
        Choose(page, IDC_OSD_ATTRIBUTE, 4);
        // Entry 0 copies to all channels at once.
        Choose(page, IDC_OSD_COPY_TO, 0);
        Click(page, IDC_PICTURE_COPY);
        Click(page, IDC_PICTURE_APPLY);
        EXPECT_FALSE(Enabled(page, IDC_PICTURE_APPLY));
    });
    // One Apply writes the shown channel and the three waiting copies, and the records are then
    // saved once, not once per channel.
    EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g_picture.saves, 1);
    // Only the shown channel is renamed; the other three take the settings and keep their names.
    const char* names[] = {"Gate", "Cam 2", "Cam 3", "Cam 4"};
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        const PictureConfig* w = LastWrite(c);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->name, names[c - 1]);
        EXPECT_EQ(w->nameShown, 1u);
        EXPECT_EQ(w->osdAttribute, 4);
        EXPECT_EQ(w->nameX, 0) << "the page's positions go with the copy";
    }
}

TEST_F(OsdPageTest, CopyOntoTheShownChannelIsRefused) {
    // Must be queued before the copy, which waits in the message box until it is answered.
    AnswerNextBox(IDOK);
    OnOsd(2, [&](HWND page) {
        Choose(page, IDC_OSD_COPY_TO, 2);
        Click(page, IDC_PICTURE_COPY);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("pictureset", "samechan"));
}

// Channel 0 stands for all channels. The page then has no single name to show, and Apply changes
// the settings of each channel without touching the names.
TEST_F(OsdPageTest, ChannelZeroEmptiesTheNameAndApplyWritesEveryListedChannel) {
    g_picture.hasIp = 1;
    // Bits 0 and 2 are set. IP channels follow the four analog ones, so they are 4 + 1 = 5 and 4 +
    // 3 = 7.
    g_picture.ipMask = 0x5;  // IP channels 1 and 3: channels 5 and 7
    g_picture.records[5] = NamedPicture("Ip 1");
    g_picture.records[7] = NamedPicture("Ip 3");
    OnOsd(5, [&](HWND page) {
        EXPECT_EQ(Count(page, IDC_OSD_CHANNEL), 2) << "with IP channels only they are listed";
    });
    // The box offers no entry for "all": the camera dialogs hand channel 0 over.
    OnOsd(0, [&](HWND page) {
        EXPECT_EQ(GetPictureSetChannel(), 0);
        EXPECT_EQ(Text(page, IDC_OSD_NAME), "");
        SetCheck(page, IDC_OSD_SHOW_DATE, 1);
        Click(page, IDC_PICTURE_APPLY);
    });
    // The analog channels are written too, although the channel box lists only the IP ones.
    // Channel 6 is left out because its bit in the mask is clear.
    EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    for (const auto& [c, w] : g_picture.writes) {
        SCOPED_TRACE(c);
        EXPECT_EQ(w.dateShown, 1u);
        EXPECT_STREQ(w.name, g_picture.records[c].name) << "names stay";
    }
    EXPECT_EQ(g_picture.saves, 1);
}

// Language 2 offers six date formats, the other two languages tested offer three.
TEST_F(OsdPageTest, DateFormatsFollowTheLanguage) {
    struct Case {
        int language;
        int count;
    };
    for (const Case c : {Case{2, 6}, Case{1, 3}, Case{20, 3}}) {
        SCOPED_TRACE(c.language);
        LanguageScope language(c.language);
        // Format 4 exists only in the list of six, so the selected entry is checked for that
        // language alone.
        g_picture.records[1].dateFormat = 4;
        OnOsd(1, [&](HWND page) {
            EXPECT_EQ(Count(page, IDC_OSD_DATE_FORMAT), c.count);
            if (c.count == 6) EXPECT_EQ(Value(page, IDC_OSD_DATE_FORMAT), 4);
        });
    }
}

// Switching the date off only disables the week box. Its tick is kept and is there again when the
// date comes back.
TEST_F(OsdPageTest, TheWeekBoxFollowsTheDateAndRemembersItsFlag) {
    g_picture.records[1].dateShown = 1;
    g_picture.records[1].weekShown = 1;
    OnOsd(1, [&](HWND page) {
        SetCheck(page, IDC_OSD_SHOW_DATE, 0);
        EXPECT_FALSE(Enabled(page, IDC_OSD_SHOW_WEEK));
        SetCheck(page, IDC_OSD_SHOW_DATE, 1);
        EXPECT_TRUE(Enabled(page, IDC_OSD_SHOW_WEEK));
        EXPECT_TRUE(Checked(page, IDC_OSD_SHOW_WEEK));
    });
}

TEST_F(OsdPageTest, ARenamedChannelMarksTheChannelMenusDirty) {
    // The order matters: "Cam 1" is the name the record already has, so storing it is no change.
    // After "Hall" has been stored it would be one.
    for (const char* name : {"Cam 1", "Hall"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so the flag read below comes from this pass alone.
        SetChanMenuDirty(0);
        OnOsd(1, [&](HWND page) {
            SetText(page, IDC_OSD_NAME, name);
            Click(page, kOk);
        });
        EXPECT_EQ(GetChanMenuDirty(), std::string(name) == "Hall" ? 1 : 0);
        EXPECT_EQ(GetPictureSetWindow(), HWND_INVALID) << "OK closes the sheet";
    }
}

// One refused channel must not stop the ones after it: channel 4 is still written and the save
// still takes place, yet the user is told of the failure. The refused channel stays pending for
// the next Apply. This must hold both for copies made from one channel and for the page showing
// all channels.
TEST_F(OsdPageTest, ARefusedChannelFailsTheStoreButTheOthersAreWrittenAndSaved) {
    struct Case {
        const char* name;
        int shown;  // the page channel
    };
    for (const Case c : {Case{"one channel shown", 1}, Case{"all channels", 0}}) {
        SCOPED_TRACE(c.name);
        g_picture.writes.clear();
        g_picture.saves = 0;
        g_picture.refused = {3};
        AnswerNextBox(IDOK);
        OnOsd(c.shown, [&](HWND page) {
            SetCheck(page, IDC_OSD_SHOW_NAME, 1);
            // With channel 0 the page already stands for all channels, so only a single shown
            // channel needs the copy.
            if (c.shown) {
                Choose(page, IDC_OSD_COPY_TO, 0);
                Click(page, IDC_PICTURE_COPY);
            }
            Click(page, IDC_PICTURE_APPLY);
            EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY)) << "a failed store leaves Apply on";
            // The list includes channel 3: an attempt counts here even if the engine refuses it.
            EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4}));
            EXPECT_EQ(g_picture.saves, 1);
            ASSERT_FALSE(Boxes().empty());
            EXPECT_EQ(Boxes().back().text, SetParamError());
            // The engine takes the channel again: the next Apply writes it.
            g_picture.refused.clear();
            // Emptied so that the write found for channel 3 can only come from the second Apply.
            g_picture.writes.clear();
            Click(page, IDC_PICTURE_APPLY);
            const PictureConfig* w = LastWrite(3);
            ASSERT_NE(w, nullptr) << "the refused channel stayed pending";
            EXPECT_EQ(w->nameShown, 1u);
            // The retry carries the copied setting but still the channel's own name.
            EXPECT_STREQ(w->name, "Cam 3");
        });
    }
}

// Opens on a readable channel and then switches to the unreadable one, whose controls must not
// keep the values of channel 1.
TEST_F(OsdPageTest, AnUnreadableRecordShowsTheHintAndZeros) {
    g_picture.unreadable = {2};
    AnswerNextBox(IDOK);  // the OSD page
    AnswerNextBox(IDOK);  // the advanced page follows it
    OnOsd(1, [&](HWND page) {
        Choose(page, IDC_OSD_CHANNEL, 2);
        EXPECT_EQ(Text(page, IDC_OSD_NAME), "");
        EXPECT_FALSE(Checked(page, IDC_OSD_SHOW_DATE));
    });
    // Both pages of the sheet follow the channel and each reports the failed read, which makes two
    // boxes for one switch.
    ASSERT_EQ(Boxes().size(), 2u);
    for (const HarnessBox& box : Boxes()) EXPECT_EQ(box.text, Caption("recordset", "ipcamerahint"));
}

// The page opens and takes the change as usual; the missing right shows as a hint, and the engine
// receives no write.
TEST_F(OsdPageTest, WithoutTheRightNothingIsStored) {
    SetCurUserLogin(1, 7);  // a user without rights
    AnswerNextBox(IDOK);
    OnOsd(1, [&](HWND page) {
        SetCheck(page, IDC_OSD_SHOW_NAME, 1);
        Click(page, IDC_PICTURE_APPLY);
    });
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_TRUE(g_picture.writes.empty());
}

// On both pages the "Copy to" box stands in line with the channel box above
// it, and the Copy button beside it does not cover it.
TEST_F(OsdPageTest, TheCopyToBoxLinesUpWithTheFieldsAboveAndClearsTheCopyButton) {
    struct Case {
        int page, channelBox, copyBox;
    };
    for (const Case& c : {Case{0, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO}, Case{1, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO}}) {
        SCOPED_TRACE(c.page);
        // Goes through OnPage, because OnOsd can open only page 0.
        OnPage(1, c.page, [&](HWND, HWND page) {
            Rect channel{}, copyTo{}, copy{};
            ASSERT_TRUE(GetWindowRect(GetDlgItem(page, c.channelBox), &channel));
            ASSERT_TRUE(GetWindowRect(GetDlgItem(page, c.copyBox), &copyTo));
            ASSERT_TRUE(GetWindowRect(GetDlgItem(page, IDC_PICTURE_COPY), &copy));
            // Both edges are compared, so the two boxes must have the same width as well as the
            // same start.
            EXPECT_EQ(copyTo.left, channel.left);
            EXPECT_EQ(copyTo.right, channel.right);
            // Equal values pass: the box may reach up to the button but not under it.
            EXPECT_LE(copyTo.right, copy.left);
        });
    }
}

}  // namespace
