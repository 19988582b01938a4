// The control-class registry: names, the built-in start-up, use counts,
// class information and the extension classes.
#include "../window/control_fixture.h"
#include "capture.h"

using ControlClasses = ControlTest;

TEST_F(ControlClasses, TheStartRegistersEveryBuiltInClass) {
    const char* builtIn[] = {"static",   "button",   "edit",    "sledit",    "progressbar", "listbox",
                             "toolbar",  "newtoolbar", "menubutton", "trackbar", "combobox", "ipedit",
                             "combine",  "propsheet", "scrollview", "scrollwnd", "container"};
    // Each lookup is an ASSERT because the lines after it read through the pointer. The use counts
    // are read before this test makes a control, so 0 is expected for every name.
    for (const char* name : builtIn) {
        ControlClassInfo* c = FindControlClass(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_NE(c->proc, nullptr) << name;
        EXPECT_EQ(c->useCount, 0) << name;
    }
    // The lookup ignores case, while the record keeps its name in capitals: asking for "Static"
    // leads to "STATIC".
    EXPECT_STREQ(FindControlClass("Static")->name, "STATIC");
    // Each class is usable as it stands: a control of it can be made.
    HWND main = Main({0, 0, 200, 200});
    HWND c = CreateWindowEx("scrollwnd", "", STYLE_VISIBLE, 0, 1, 0, 0, 20, 20, main, 0);
    EXPECT_NE(c, HWND_INVALID);
    EXPECT_TRUE(DestroyWindow(c));

    // After a stop the start registers the same classes again.
    TerminateControlClasses();
    ControlClassDesc desc{};
    desc.name = "button";
    desc.proc = DefaultControlProc;
    ASSERT_EQ(InitControlClasses(), 1);
    // The refusal is the proof that "button" is back. Had the second start left it out, the name
    // would be free and this add would return 0.
    EXPECT_EQ(AddNewControlClass(&desc), ERR_CLASS_NAME);
}

// The rows share one registry and run in order, so later rows depend on earlier ones. "ListView"
// is added by the first row; the next two collide with it and fail, yet are still found. The found
// column therefore tells whether the name resolves after the attempt, not whether that row's add
// succeeded.
TEST_F(ControlClasses, NamesAreCaseInsensitiveAndChecked) {
    struct Case {
        const char* name;
        int result;
        bool found;
    } cases[] = {
        {"ListView", 0, true},
        {"listview", ERR_CLASS_NAME, true},
        {"LISTVIEW", ERR_CLASS_NAME, true},
        {"abcdefghijklmno", 0, true},                      // 15 characters
        {"abcdefghijklmnop", ERR_CLASS_NAME_LONG, false},  // 16: refused and never found
        {"1abc", ERR_CLASS_NAME, false},
        {"_abc", ERR_CLASS_NAME, false},
        {"", ERR_CLASS_NAME, false},
        {nullptr, ERR_CLASS_NAME, false},
    };
    for (const Case& c : cases) {
        ControlClassDesc desc{};
        desc.name = c.name;
        desc.proc = TestControlProc;
        EXPECT_EQ(AddNewControlClass(&desc), c.result) << (c.name ? c.name : "NULL");
        EXPECT_EQ(FindControlClass(c.name) != nullptr, c.found) << (c.name ? c.name : "NULL");
    }
    // Comparing the pointers shows that both spellings reach one record, not two equal ones.
    EXPECT_EQ(FindControlClass("LiStViEw"), FindControlClass("listview"));
    // A longer name whose first 15 characters name a class is not that class.
    EXPECT_EQ(FindControlClass("abcdefghijklmnoXYZ"), nullptr);
    // The deletion has to compare the whole name too. If it cut the name to 15 characters it would
    // remove the real class here, and the next deletion would no longer return 0.
    EXPECT_EQ(DeleteControlClass("abcdefghijklmnoXYZ"), ERR_CLASS_NAME);
    EXPECT_EQ(DeleteControlClass("ABCDEFGHIJKLMNO"), 0);
    EXPECT_EQ(AddNewControlClass(nullptr), ERR_CLASS_NAME);
}

TEST_F(ControlClasses, AClassInUseCannotBeDeleted) {
    HWND main = Main({0, 0, 200, 200});
    HWND c = Ctl(main, {0, 0, 10, 10});
    // A class in use and an unknown name give the same error code, so the code alone does not tell
    // them apart. Making a second control shows that the class is still there.
    EXPECT_EQ(DeleteControlClass("testctl"), ERR_CLASS_NAME);
    HWND another = Ctl(main, {0, 0, 10, 10});
    EXPECT_NE(another, HWND_INVALID) << "the class stays usable";
    DestroyWindow(c);
    DestroyWindow(another);
    EXPECT_EQ(DeleteControlClass("TestCtl"), 0);
    EXPECT_EQ(FindControlClass("testctl"), nullptr);
    EXPECT_EQ(DeleteControlClass("testctl"), ERR_CLASS_NAME);
    EXPECT_EQ(DeleteControlClass(nullptr), ERR_CLASS_NAME);
}

TEST_F(ControlClasses, ClassInformationIsCopiedByMask) {
    ControlClassInfo* rec = FindControlClass("testctl");
    // The pointer is only a marker and is never followed. It is not null, so a copy that ignored
    // the mask would show up in the cursor check below.
    rec->cursor = reinterpret_cast<Cursor*>(0x1234);
    rec->addData = 77;
    ControlClassDesc desc{};
    desc.name = "testctl";
    desc.mask = CCI_MASK_STYLE;
    EXPECT_EQ(CopyControlClassInfo(&desc, CCI_GET), 0);
    // The one style mask bit covers both the style and the extended style.
    EXPECT_EQ(desc.style, 0x100u);
    EXPECT_EQ(desc.exStyle, 0x400u);
    EXPECT_EQ(desc.cursor, nullptr) << "only the masked fields";
    EXPECT_EQ(desc.proc, nullptr);
    EXPECT_EQ(desc.addData, 0u);

    desc.mask = CCI_MASK_BKCOLOR | CCI_MASK_PROC;
    desc.bkColor = 5;
    desc.proc = DefaultControlProc;
    // The zero differs from the record's 0x100, so a set that ignored the mask would be caught by
    // the style check on the record.
    desc.style = 0;
    EXPECT_EQ(CopyControlClassInfo(&desc, CCI_SET), 0);
    EXPECT_EQ(rec->bkColor, 5u);
    EXPECT_EQ(rec->proc, &DefaultControlProc);
    EXPECT_EQ(rec->style, 0x100u) << "unmasked fields stay";

    DWORD_PTR data = 0;
    EXPECT_EQ(GetClassAdditionalDataByName("TESTCTL", &data), 0);
    EXPECT_EQ(data, 77u);
    EXPECT_EQ(SetClassAdditionalDataByName("testctl", 78), 0);
    EXPECT_EQ(rec->addData, 78u);
    desc.name = "unknown";
    EXPECT_EQ(CopyControlClassInfo(&desc, CCI_GET), ERR_CLASS_NAME);
    EXPECT_EQ(GetClassAdditionalDataByName("unknown", &data), ERR_CLASS_NAME);
    EXPECT_EQ(SetClassAdditionalDataByName("unknown", 1), ERR_CLASS_NAME);
}

TEST_F(ControlClasses, ExtensionClassesAreCountedAcrossCalls) {
    EXPECT_EQ(InitExtendedControls(), 1);
    EXPECT_EQ(InitExtendedControls(), 1);
    // Two messages after two calls means one for each of the two classes, all from the first call.
    // A second registration would have made it four.
    EXPECT_EQ(SeenOf(__gui_hwnd_desktop, MSG_DT_REGISTERCLASS).size(), 2u) << "registered once";
    EXPECT_NE(FindControlClass("MonthCalendar"), nullptr);
    EXPECT_NE(FindControlClass("listview"), nullptr);
    TerminateExtendedControls();
    EXPECT_NE(FindControlClass("monthcalendar"), nullptr) << "one user is left";
    TerminateExtendedControls();
    EXPECT_EQ(FindControlClass("monthcalendar"), nullptr);
    EXPECT_EQ(FindControlClass("ListView"), nullptr);
    // Emptied so that anything recorded afterwards can only come from the extra call.
    g_wmSeen.clear();
    TerminateExtendedControls();
    EXPECT_TRUE(g_wmSeen.empty()) << "a further call does nothing";

    // A failed registration leaves the count alone: the next call tries again.
    ControlClassDesc taken{};
    taken.name = "ListView";
    taken.proc = TestControlProc;
    ASSERT_EQ(AddNewControlClass(&taken), 0);
    // The calendar is registered before the list view, whose name is already taken, so the call
    // returns 0 halfway through and does not undo the first class.
    EXPECT_EQ(InitExtendedControls(), 0);
    EXPECT_NE(FindControlClass("monthcalendar"), nullptr) << "registered before the failure";
    // Both names must be freed by hand, since either one left behind would make the next start
    // collide again.
    EXPECT_EQ(DeleteControlClass("ListView"), 0);
    EXPECT_EQ(DeleteControlClass("monthcalendar"), 0);
    EXPECT_EQ(InitExtendedControls(), 1);
    TerminateExtendedControls();
}

TEST_F(ControlClasses, TheDumpListsEveryChain) {
    OutputCapture out;
    DumpControlClasses();
    const std::string text = out.Out();
    EXPECT_NE(text.find("CCI Table Element: 0\n"), std::string::npos);
    // The line break in the searched text keeps a longer number that begins with 25 from matching.
    EXPECT_NE(text.find("CCI Table Element: 25\n"), std::string::npos);
    EXPECT_NE(text.find("\tClass Name:             TESTCTL\n"), std::string::npos);
    EXPECT_NE(text.find("\tClass Use Count:        0\n"), std::string::npos);
}

TEST_F(ControlClasses, ControlsAreFoundFromTheirHandles) {
    HWND main = Main({0, 0, 200, 200});
    HWND c = Ctl(main, {0, 0, 10, 10});
    EXPECT_EQ(GetControlFromHandle(c), c);
    // A main window is a valid handle but not a control, so it gives null like the two handles
    // that name no window. The cast is needed because a braced list in a loop must have a single
    // element type.
    for (HWND h : {main, static_cast<HWND>(nullptr), HWND_INVALID}) EXPECT_EQ(GetControlFromHandle(h), nullptr);
    EXPECT_STREQ(GetClassName(c), "TESTCTL");
}
