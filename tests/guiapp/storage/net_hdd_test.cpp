// The network disk dialog: the free entries, the type and the iSCSI search,
// the refusals with hint and focus, the calls of an add, and the address and
// path checks it shares with the HDD settings.
#include <gtest/gtest.h>

#include <string>

#include "net_hdd_address.h"
#include "net_hdd_dialog.h"
#include "storage_fixture.h"

namespace {

// These tests drive the network disk dialog through window messages while the engine's answers
// come from g_storage. A test sets the table, the mask of used entries or the search targets
// first, then opens the dialog and acts inside the callback, because the dialog reads that state
// while it runs. Results are read from the controls, from the message boxes and from the log of
// engine calls. The two tests at the end need no window and call the address and path functions
// directly.
class NetHddTest : public StorageTest {
protected:
    void Open(const std::function<void(HWND)>& steps) { RunModal([&] { return OpenNetHddDialog(Host()); }, steps); }
    static std::vector<std::string> Entries(HWND dialog) {
        HWND box = GetDlgItem(dialog, IDC_NETHDD_ENTRY);
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT is given no size, so the buffer has to be larger than the longest entry
            // caption.
            char text[64] = "";
            SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static void Fill(HWND dialog, const char* address, const char* path) {
        SetDlgItemText(dialog, IDC_NETHDD_ADDRESS, address);
        SetDlgItemText(dialog, IDC_NETHDD_PATH, path);
    }
    static void ChooseType(HWND dialog, int type) {
        SendDlgItemMessage(dialog, IDC_NETHDD_TYPE, CB_SETCURINDEX, static_cast<WPARAM>(type), 0);
        // The notification is sent by hand, control id in the low word and code in the high word,
        // so that the dialog reacts to the new type, for instance by showing the search button.
        SendMessage(dialog, MSG_COMMAND, IDC_NETHDD_TYPE | (CBN_SELCHANGE << 16), 0);
    }
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
    // Captions count from 1 while the engine's entries count from 0, so entry 0 reads as Num(1).
    static std::string Num(int n) { return Caption("netset", "nethdd_num") + " " + std::to_string(n); }
};

// The server's address typed as a user types it: the panel's Enter (the
// keypad's, which starts editing), then the numbers with their dots; or
// straight after a click on the field.
TEST_F(NetHddTest, TheServerTakesAnAddressTypedWithItsDots) {
    constexpr int kPanelEnter = 180;
    // Both ways of starting to type must leave the same text; a digit or dot lost to the first key
    // would show in only one of them.
    for (bool enterFirst : {true, false}) {
        SCOPED_TRACE(enterFirst ? "the panel's Enter first" : "typed after the click");
        Open([&](HWND dialog) {
            const Point first = CentreOf(GetDlgItem(GetDlgItem(dialog, IDC_NETHDD_ADDRESS), 100));
            Click(first.x, first.y);
            if (enterFirst) PressKey(kPanelEnter);
            Type("10.0.0.5");
            char text[32] = {};
            GetDlgItemText(dialog, IDC_NETHDD_ADDRESS, text, sizeof text);
            EXPECT_STREQ(text, "10.0.0.5");
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

TEST_F(NetHddTest, TheEntryBoxOffersTheFreeEntries) {
    Open([&](HWND dialog) {
        // The fixture resets the mask to 0, so all eight entries are free.
        EXPECT_EQ(Entries(dialog).size(), 8u);
        EXPECT_EQ(Entries(dialog)[0], Num(1));
    });
    g_storage.netMask = 0b101 | (1 << 12);  // entries 0 and 2; bit 12 names no entry
    Open([&](HWND dialog) {
        // Bits 0 and 2 take away Num(1) and Num(3); the stray bit 12 must neither remove nor add
        // an entry.
        EXPECT_EQ(Entries(dialog), (std::vector<std::string>{Num(2), Num(4), Num(5), Num(6), Num(7), Num(8)}));
        // 1 is the zero-based index of the entry shown as Num(2), the first free one, although it
        // stands at position 0 of the list.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_NETHDD_ENTRY, CB_GETCURINDEX, 0, 0), 1);
    });
}

TEST_F(NetHddTest, AddStoresTheTableThenAddsTheEntry) {
    struct Case {
        const char* name;
        int type;
        int port;
    } cases[] = {{"NAS keeps the port", NET_HDD_TYPE_NAS, 2049}, {"iSCSI", NET_HDD_TYPE_ISCSI, ISCSI_PORT}};
    // Both cases start from this stored port: a NAS entry must carry it through to the add, an
    // iSCSI entry must replace it with ISCSI_PORT.
    g_storage.net.entries[0].port = 2049;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCallLog log;
        Open([&](HWND dialog) {
            ChooseType(dialog, c.type);
            Fill(dialog, "192.168.0.20", "nvr/share");
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
            EXPECT_FALSE(IsWindow(dialog));
        });
        std::vector<std::string> ops;
        const auto all = log.Take();
        // Other engine calls are dropped, but the order of these three is kept, since the table
        // has to be set and saved before the entry is added.
        for (const auto& call : all)
            if (call.op == "EngineSetNetHddConfig" || call.op == "EngineSaveParams" || call.op == "EngineAddNetHdd")
                ops.push_back(call.op);
        EXPECT_EQ(ops, (std::vector<std::string>{"EngineSetNetHddConfig", "EngineSaveParams", "EngineAddNetHdd"}));
        const auto add = CallsOf(all, "EngineAddNetHdd");
        ASSERT_EQ(add.size(), 1u);
        // The mask is empty, so the add goes to the first free entry, index 0.
        EXPECT_EQ(add[0].args[1], "0");
        NetHddEntry entry{};
        const std::string& hex = add[0].args[2];
        // The log holds the entry as hex, two digits a byte: byte i comes from characters 2i and
        // 2i+1. Copying byte by byte restores the struct exactly as it lay in memory.
        for (size_t i = 0; i < sizeof entry; ++i)
            reinterpret_cast<unsigned char*>(&entry)[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        EXPECT_EQ(entry.address, 0xC0A80014u);
        EXPECT_EQ(entry.type, c.type);
        EXPECT_EQ(entry.port, c.port);
        EXPECT_STREQ(entry.path, "nvr/share");
    }
}

TEST_F(NetHddTest, RefusalsShowTheirHintWithTheFocusOnTheField) {
    g_storage.net.entries[3].address = 0x0A000001;
    std::strcpy(g_storage.net.entries[3].path, "dup");
    struct Case {
        const char* name;
        int netMask;
        const char* address;
        std::string path;
        std::string hint;
        int focus;  // 0: unchanged
    } cases[] = {
        {"no address", 0b1000, "", "p", Caption("netset", "nethdd_ip"), IDC_NETHDD_ADDRESS},
        {"empty path", 0b1000, "10.0.0.1", "", Caption("netset", "nethdd_dir"), IDC_NETHDD_PATH},
        {"a .. path", 0b1000, "10.0.0.1", "..", Caption("netset", "nethdd_dir"), IDC_NETHDD_PATH},
        {"existing disk", 0b1000, "10.0.0.1", "dup", Caption("netset", "nethdd_err_exist"), IDC_NETHDD_ADDRESS},
        {"no free entry", 0xFF, "10.0.0.1", "p", Caption("netset", "nethdd_err_fail"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_storage.netMask = c.netMask;
        EngineCallLog log;
        // The answer is queued before the dialog opens, because the refusal box comes up while the
        // command below is still being handled.
        AnswerNextBox(IDOK);
        Open([&](HWND dialog) {
            Fill(dialog, c.address, c.path.c_str());
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
            EXPECT_TRUE(IsWindow(dialog));
            if (c.focus) EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, c.focus));
        });
        // This has to stop the test when no box appeared, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_NE(Boxes().back().text.find(c.hint), std::string::npos) << Boxes().back().text;
        // A refusal must come before the engine is touched: neither the table nor the entry may be
        // sent.
        for (const auto& call : log.Take()) {
            EXPECT_NE(call.op, "EngineSetNetHddConfig");
            EXPECT_NE(call.op, "EngineAddNetHdd");
        }
    }
}

TEST_F(NetHddTest, TheIscsiSearchListsTargetsAndAClickFillsThePath) {
    Open([&](HWND dialog) {
        EXPECT_FALSE(Shown(dialog, IDC_NETHDD_SEARCH));
        ChooseType(dialog, NET_HDD_TYPE_ISCSI);
        EXPECT_TRUE(Shown(dialog, IDC_NETHDD_SEARCH));
        EXPECT_FALSE(Shown(dialog, IDC_NETHDD_TARGETS)) << "no list before a search found targets";
        // The fixture starts with no targets, so this search finds none and reports it in a box.
        AnswerNextBox(IDOK);
        SendMessage(dialog, MSG_COMMAND, IDC_NETHDD_SEARCH, 0);
        EXPECT_EQ(Boxes().back().text, Caption("netset", "nethdd_noiscsi"));
        EXPECT_FALSE(Shown(dialog, IDC_NETHDD_TARGETS));
        // Two targets, the second a full 128-byte name without an end.
        g_storage.targets = {"iqn.2026-01.disk:one", std::string(200, 'n')};
        SendMessage(dialog, MSG_COMMAND, IDC_NETHDD_SEARCH, 0);
        HWND list = GetDlgItem(dialog, IDC_NETHDD_TARGETS);
        ASSERT_TRUE(Shown(dialog, IDC_NETHDD_TARGETS));
        ASSERT_EQ(Rows(list), 2);
        EXPECT_EQ(Cell(list, 0, 1), "iqn.2026-01.disk:one");
        // The fake engine copies 200 letters cut to the field's length and so leaves no
        // terminator; the dialog must bound its read by ISCSI_TARGET_LEN. The first name is the
        // opposite case: it ends in a zero byte with filler behind it that must not show.
        EXPECT_EQ(Cell(list, 1, 1), std::string(ISCSI_TARGET_LEN, 'n'));
        // The row is selected before the notification goes out, so the handler finds row 0 when it
        // fills the path.
        SendMessage(list, LVM_SELECTITEM, 0, 0);
        SendMessage(dialog, MSG_COMMAND, IDC_NETHDD_TARGETS | (1 << 16), 0);
        char path[200] = "";
        GetDlgItemText(dialog, IDC_NETHDD_PATH, path, sizeof path);
        EXPECT_STREQ(path, "iqn.2026-01.disk:one");
        // Going back to NAS must hide the list as well, even though it still has targets from the
        // search.
        ChooseType(dialog, NET_HDD_TYPE_NAS);
        EXPECT_FALSE(Shown(dialog, IDC_NETHDD_SEARCH));
        EXPECT_FALSE(Shown(dialog, IDC_NETHDD_TARGETS));
    });
}

TEST(NetHddAddress, DottedTextAndTheFourByteAddress) {
    struct Case {
        const char* text;
        int ok;
        uint32_t word;
    } cases[] = {{"192.168.1.5", 1, 0xC0A80105},  {"0.0.0.1", 1, 1},       {"255.255.255.255", 1, 0xFFFFFFFF},
                 {"256.1.1.1", 0, 0},             {"1.2.3", 0, 0},         {"1.2.3.4.5.6", 0, 0},
                 {"1.2.3.4 ", 0, 0},              {"", 0, 0},              {"0001.2.3.4", 0, 0},
                 {"1..3.4", 0, 0}};
    for (const Case& c : cases) {
        // 7 is a marker: a refused text must leave the caller's word as it was, so a failed parse
        // cannot pass for an address.
        uint32_t word = 7;
        EXPECT_EQ(ParseNetHddAddress(c.text, &word), c.ok) << c.text;
        EXPECT_EQ(word, c.ok ? c.word : 7u) << c.text;
        // Accepted texts are formatted back and must match character for character.
        if (!c.ok) continue;
        char back[32];
        FormatNetHddAddress(word, back, sizeof back);
        EXPECT_STREQ(back, c.text);
    }
    // The buffer starts non-empty, so the empty result shows that the formatter wrote to it.
    char empty[32] = "x";
    FormatNetHddAddress(0, empty, sizeof empty);
    EXPECT_STREQ(empty, "") << "0.0.0.0 leaves the field empty";
}

TEST(NetHddAddress, PathsThatMayReachTheEngine) {
    // Two dots are refused only as a whole component, after either kind of slash, so "a..b" passes
    // and "a\\.." does not. The tab stands for control characters, and the length limit lies
    // between 127, accepted, and 128, refused.
    struct Case {
        std::string path;
        int ok;
    } cases[] = {{"share", 1},       {"a/b/c", 1},          {"a..b", 1},           {"", 0},
                 {"..", 0},          {"a/../b", 0},         {"a\\..", 0},          {"a\tb", 0},
                 {std::string(127, 'p'), 1}, {std::string(128, 'p'), 0}};
    for (const Case& c : cases) EXPECT_EQ(IsSafeNetHddPath(c.path.c_str()), c.ok) << c.path;
}

}  // namespace
