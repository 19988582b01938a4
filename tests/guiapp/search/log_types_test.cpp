// The log type tables: every table and variant, the minor combo after each
// major choice on each kind of recorder, and the texts of an entry's types
// with their fall-backs.
#include <string>
#include <vector>

#include "control.h"
#include "log_fixture.h"
#include "log_types.h"

namespace {

// Copies the keys into strings in table order, so that two lists compare by content and by order.
std::vector<std::string> Keys(LogTypeTable t) {
    std::vector<std::string> keys;
    for (const TypeTextRow& r : GetLogTypeTable(t)) keys.emplace_back(r.key);
    return keys;
}

bool Has(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(LogTypeTables, SizesVariantsAndTheAllRowFirst) {
    // The sizes fit together: the IPC variant of the exceptions has one row fewer than the full
    // 11, the URL variant two fewer, and the URL operations lack the six checked below, 58 - 6 =
    // 52. A row added to a full table usually changes its variants' numbers too.
    const struct {
        LogTypeTable table;
        size_t rows;
    } cases[] = {
        {LOG_TABLE_MAJOR, 5},      {LOG_TABLE_ALARM, 7},       {LOG_TABLE_EXCEPTION, 11},
        {LOG_TABLE_EXCEPTION_IPC, 10}, {LOG_TABLE_EXCEPTION_URL, 9}, {LOG_TABLE_OPERATION, 58},
        {LOG_TABLE_OPERATION_URL, 52}, {LOG_TABLE_INFORMATION, 7}, {LOG_TABLE_PARAMETER, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const auto rows = GetLogTypeTable(c.table);
        ASSERT_EQ(rows.size(), c.rows);
        // The parameter table is exempt from the check for a leading "all" row.
        if (c.table != LOG_TABLE_PARAMETER) {
            EXPECT_STREQ(rows[0].key, "recordall");
            EXPECT_EQ(rows[0].value, LOG_TYPE_ALL);
        }
    }
    // The sizes only tell how many rows a variant drops; these checks tell which ones.
    EXPECT_FALSE(Has(Keys(LOG_TABLE_EXCEPTION_IPC), "vierror"));
    EXPECT_FALSE(Has(Keys(LOG_TABLE_EXCEPTION_URL), "ipcdisconnect"));
    EXPECT_FALSE(Has(Keys(LOG_TABLE_EXCEPTION_URL), "except_ipcconflict"));
    EXPECT_TRUE(Has(Keys(LOG_TABLE_EXCEPTION_URL), "vierror"));
    for (const char* k : {"localipcadd", "localipcdel", "localipcset", "remoteipcadd", "remoteipcdel", "remoteipcset"})
        EXPECT_FALSE(Has(Keys(LOG_TABLE_OPERATION_URL), k)) << k;
    // The variant keeps the full list's order.
    std::vector<std::string> full = Keys(LOG_TABLE_OPERATION), url = Keys(LOG_TABLE_OPERATION_URL);
    // Removes the six local and remote keys by their common "ipc". A new operation key containing
    // those letters that stays in the variant would break this comparison.
    std::erase_if(full, [](const std::string& k) { return k.find("ipc") != std::string::npos; });
    EXPECT_EQ(full, url);
}

// The two values stand in for the recorder's answers. They are static because the overrides are
// lambdas without captures, turned into plain function pointers. They outlive a test, so each case
// sets both before filling the combo.
class LogTypesTest : public LogScreenTest {
protected:
    static inline int deviceType = 0;
    static inline int hasIp = 0;
};

// The values of a combo's entries, in order (each selected in turn); the
// selection is put back.
std::vector<int> ComboValues(HWND combo) {
    // CB_GETCURSEL and CB_SETCURSEL work with positions, CB_GETCURINDEX with the entry's value.
    // The position is saved here because the caller checks the selected value afterwards.
    const LRESULT selected = SendMessage(combo, CB_GETCURSEL, 0, 0);
    std::vector<int> values;
    const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        SendMessage(combo, CB_SETCURSEL, i, 0);
        values.push_back(static_cast<int>(SendMessage(combo, CB_GETCURINDEX, 0, 0)));
    }
    SendMessage(combo, CB_SETCURSEL, selected, 0);
    return values;
}

// The counterpart of ComboValues for a table, so the two can be compared directly.
std::vector<int> Values(LogTypeTable t) {
    std::vector<int> values;
    for (const TypeTextRow& r : GetLogTypeTable(t)) values.push_back(r.value);
    return values;
}

TEST_F(LogTypesTest, TheMinorComboFollowsTheMajorAndTheRecorder) {
    EngineOverride type(&EngineOps::GetDeviceType, +[] { return deviceType; });
    EngineOverride ip(&EngineOps::HasIpChannels, +[] { return hasIp; });
    // Exceptions depend on both answers: IP channels select the IPC variant, but device 0x40A0
    // gets the URL variant even with them. Operations depend on the device alone: 0x40C5 gets the
    // short table without IP channels, device 0 the full one with them. An "all" major ignores
    // both.
    const struct {
        int device, ip, major;
        LogTypeTable expect;  // LOG_TABLE_COUNT: the single "all" entry
    } cases[] = {
        {0, 0, 1, LOG_TABLE_ALARM},           {0, 0, 2, LOG_TABLE_EXCEPTION},
        {0, 1, 2, LOG_TABLE_EXCEPTION_IPC},   {0x40A0, 1, 2, LOG_TABLE_EXCEPTION_URL},
        {0, 1, 3, LOG_TABLE_OPERATION},       {0x40C5, 0, 3, LOG_TABLE_OPERATION_URL},
        {0, 0, 4, LOG_TABLE_INFORMATION},     {0, 0, LOG_TYPE_ALL, LOG_TABLE_COUNT},
        {0x40A0, 1, LOG_TYPE_ALL, LOG_TABLE_COUNT},
    };
    RunModal([&] { return OpenDialog(DefaultDialogProc, {112, 84, 912, 684}); }, [&](HWND dialog) {
        // FillMinorTypeCombo finds its target by this id, so a bare dialog with one such combo is
        // enough and the search dialog is not needed.
        HWND combo = CreateWindowEx("combobox", "", 0x48000003, 0, IDC_LOG_MINOR_TYPE, 100, 100, 200, 30, dialog, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.device) + " ip " + std::to_string(c.ip) + " major " + std::to_string(c.major));
            deviceType = c.device;
            hasIp = c.ip;
            // The same combo is refilled for each case, so entries left over from the case before
            // would show up as extra values.
            FillMinorTypeCombo(dialog, c.major);
            const std::vector<int> expect = c.expect == LOG_TABLE_COUNT ? std::vector<int>{LOG_TYPE_ALL} : Values(c.expect);
            EXPECT_EQ(ComboValues(combo), expect);
            EXPECT_EQ(SendMessage(combo, CB_GETCURINDEX, 0, 0), LOG_TYPE_ALL);
        }
        // "All" majors offer the record search's "all" caption.
        char text[64] = "";
        // Relies on the last case being an "all" major: its single entry is still in the combo at
        // position 0.
        SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(text, Caption("searchrecord", "recordall"));
        // No minor combo: nothing to fill, nothing breaks.
        FillMinorTypeCombo(Host(), 1);
    });
}

TEST_F(LogTypesTest, TypeTextsAndTheirFallBacks) {
    char text[LOG_TYPE_TEXT_LEN];
    LogMajorTypeText(3, text);
    EXPECT_EQ(text, Caption("searchlog", "majoroperation"));
    // 0 and 5 are the values just outside the known majors 1 to 4.
    LogMajorTypeText(0, text);
    EXPECT_STREQ(text, "Unknown Type Value: 0");
    LogMajorTypeText(5, text);
    EXPECT_STREQ(text, "Unknown Type Value: 5");

    // An unknown minor under a known major gives the text with its number, while an unknown major
    // gives an empty text whatever the minor is. LOG_TYPE_ALL gives the "all" caption even for
    // minor 999.
    const struct {
        int major, minor;
        const char* key;      // the caption expected, or
        const char* literal;  // this text
    } minors[] = {
        {1, 3, "minormotdectstart", nullptr},   {2, 42, "vierror", nullptr},
        {3, 138, "remoteipcadd", nullptr},      {4, 162, "inform_hddsmart", nullptr},
        {LOG_TYPE_ALL, 999, "recordall", nullptr}, {3, 999, nullptr, "Unknown Type Value: 999"},
        {0, 3, nullptr, ""},                    {5, 3, nullptr, ""},
        {-7, 1, nullptr, ""},
    };
    for (const auto& m : minors) {
        SCOPED_TRACE(std::to_string(m.major) + "/" + std::to_string(m.minor));
        const LogEntry e = MakeEntry(0, m.major, m.minor);
        LogMinorTypeText(&e, text);
        EXPECT_EQ(text, m.key ? Caption("searchlog", m.key) : std::string(m.literal));
    }

    // The text depends on the pair: the extra value 5 goes with param_device under 65536 but with
    // param_hddcycle under 3. With parameter type 0 the extra values 4, 9 and 0x11000009 give
    // param_recplan, and 0 gives N/A.
    const struct {
        int param, extra;
        const char* key;
        const char* literal;
    } params[] = {
        {8, 0, "param_network", nullptr},  {65536, 5, "param_device", nullptr}, {3, 5, "param_hddcycle", nullptr},
        {0, 4, "param_recplan", nullptr},  {0, 9, "param_recplan", nullptr},    {0, 0x11000009, "param_recplan", nullptr},
        {0, 0, nullptr, "N/A"},            {-1, 100, nullptr, "N/A"},
    };
    for (const auto& p : params) {
        SCOPED_TRACE(std::to_string(p.param) + "/" + std::to_string(p.extra));
        // Major and minor stay the same throughout, so only the two fields set below can change
        // the text.
        LogEntry e = MakeEntry(0, 3, 82);
        e.paramType = p.param;
        e.extraType = p.extra;
        LogParamTypeText(&e, text);
        EXPECT_EQ(text, p.key ? Caption("searchlog", p.key) : std::string(p.literal));
    }
    // The buffer still holds the "N/A" of the last case, so an empty text shows that a null entry
    // clears it.
    LogMinorTypeText(nullptr, text);
    EXPECT_STREQ(text, "");
}

}  // namespace
