// The tool bar: buttons side by side from pictures our generator draws,
// the looks drawn at once on mouse events (checked in the frame buffer) and
// the notification of a press and release on one button.
#include <map>
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "bitmap_files.h"
#include "temp_dir.h"

namespace {

std::vector<int> g_ids;
void RecordId(HWND, int, int code, DWORD_PTR) { g_ids.push_back(code); }

LPARAM Pack(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

}  // namespace

class Toolbar : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_ids.clear();
        for (const iconart::ResourceFile& f : iconart::BuildToolbarPictures()) {
            const std::string name = f.path.substr(f.path.find('/') + 1);
            dir_.Write(name, std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()));
            pictures_[name] = f.images.front();
        }
        FillScreen(0);
        main_ = Main({0, 0, 400, 300});
    }

    // A tool bar at (10, 20) of w x 30 with 24 x 24 buttons.
    HWND Make(int w = 100) {
        HWND tb = CreateWindowEx("toolbar", "", STYLE_VISIBLE, 0, 3, 10, 20, w, 30, main_, 24 << 16 | 24);
        EXPECT_NE(tb, HWND_INVALID);
        SetNotificationCallback(tb, RecordId);
        return tb;
    }

    // Appends a button of a mark's pictures; an empty look name leaves that
    // look to the normal picture.
    void Append(HWND tb, int id, const std::string& mark, const char* hot = "hot", const char* pressed = "pressed") {
        ToolbarItemInfo info{};
        info.id = id;
        auto put = [&](char* out, const char* look) {
            const std::string path = look[0] ? dir_.File(mark + "_" + look + ".bmp") : std::string();
            std::snprintf(out, TOOLBAR_PATH_LEN, "%s", path.c_str());
        };
        put(info.NBmpPath, "normal");
        put(info.HBmpPath, hot);
        put(info.DBmpPath, pressed);
        SendMessage(tb, TLBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&info));
    }

    Pixel At(HWND tb, int x, int y) {
        ClientToScreen(tb, &x, &y);
        return ScreenPixel(x, y);
    }

    // Whether button `index` shows the picture "<mark>_<look>.bmp" whole.
    ::testing::AssertionResult Shows(HWND tb, int index, const std::string& mark, const std::string& look) {
        const iconart::Picture& p = pictures_.at(mark + "_" + look + ".bmp");
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const iconart::Rgb c = p.At(x, y);
                if (At(tb, index * 24 + x, y) != Rgb(c.r, c.g, c.b))
                    return ::testing::AssertionFailure() << "button " << index << " is not " << mark << "_" << look
                                                         << " at (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }

    void Paint(HWND tb) {
        Pump();
        FillScreen(0);
        InvalidateRect(tb, nullptr, FALSE);
        SendMessage(tb, MSG_PAINT, 0, 0);
    }

    static void Down(HWND tb, int x, int y) { SendMessage(tb, MSG_LBUTTONDOWN, 0, Pack(x, y)); }
    // Release and moves while the button is held come to the capture, in
    // screen coordinates, as the desktop sends them (`capture` its status
    // bits; 0 as the control's messages are documented).
    static void Up(HWND tb, int x, int y, WPARAM capture = KS_CAPTURED) {
        ClientToScreen(tb, &x, &y);
        SendMessage(tb, MSG_LBUTTONUP, capture, Pack(x, y));
    }
    static void Move(HWND tb, int x, int y, bool held = false, WPARAM capture = KS_CAPTURED | KS_LEFTBUTTON) {
        if (held) ClientToScreen(tb, &x, &y);
        SendMessage(tb, MSG_MOUSEMOVE, held ? capture : 0, Pack(x, y));
    }

    TempDir dir_;
    std::map<std::string, iconart::Picture> pictures_;
    HWND main_ = nullptr;
};

TEST_F(Toolbar, ButtonsSitSideBySideAndPaintTheirNormalPictures) {
    ControlClassInfo* c = FindControlClass("toolbar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[28]);
    EXPECT_EQ(c->proc, ToolbarControlProc);

    HWND tb = Make(60);
    Append(tb, 1, "play");
    Append(tb, 2, "stop");
    Append(tb, 3, "record");
    const auto* d = reinterpret_cast<const ToolbarData*>(tb->AddData2);
    ASSERT_EQ(d->count, 3);
    EXPECT_EQ(d->itemWidth, 24);
    EXPECT_EQ(d->itemHeight, 24);
    int i = 0;
    for (const ToolbarItem* item = d->first; item; item = item->next, ++i) {
        EXPECT_EQ(item->index, i);
        EXPECT_EQ(item->rc.left, 24 * i);
        EXPECT_EQ(item->rc.right, 24 * i + 24);
        EXPECT_EQ(item->rc.top, 0);
        EXPECT_EQ(item->rc.bottom, 24);
    }
    Paint(tb);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    EXPECT_TRUE(Shows(tb, 1, "stop", "normal"));
    // The third button reaches past the control's 60 pixels: cut there.
    const iconart::Rgb corner = pictures_.at("record_normal.bmp").At(0, 0);
    EXPECT_EQ(At(tb, 48, 0), Rgb(corner.r, corner.g, corner.b));
    for (int x = 60; x < 72; ++x) EXPECT_EQ(At(tb, x, 5), 0u) << x;
}

// The press draws the pressed picture and the release the highlighted one,
// both at once (nothing is pumped or painted in between); a press and
// release on one button notifies its id.
TEST_F(Toolbar, PressAndReleaseOnOneButtonNotifies) {
    HWND tb = Make();
    Append(tb, 11, "play");
    Append(tb, 12, "stop");
    Paint(tb);
    Down(tb, 30, 5);
    EXPECT_EQ(GetCapture(), tb);
    EXPECT_TRUE(Shows(tb, 1, "stop", "pressed"));
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    Up(tb, 40, 20);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Shows(tb, 1, "stop", "hot"));
    EXPECT_EQ(g_ids, (std::vector<int>{12}));
}

TEST_F(Toolbar, ReleaseElsewhereDoesNotNotify) {
    HWND tb = Make();
    Append(tb, 11, "play");
    Append(tb, 12, "stop");
    Append(tb, 13, "record");
    Paint(tb);
    // Press on button 0, move to button 1 and release there.
    Down(tb, 5, 5);
    Move(tb, 30, 5, true);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal")) << "moving onto another button draws the normal ones";
    EXPECT_TRUE(Shows(tb, 1, "stop", "normal")) << "a held button shows pressed only on its own button";
    Up(tb, 30, 5);
    EXPECT_TRUE(Shows(tb, 1, "stop", "hot"));
    EXPECT_TRUE(g_ids.empty());
    // Release off every button (past the third, inside the control; then
    // outside it): every normal picture, nothing notified.
    Down(tb, 5, 5);
    EXPECT_TRUE(Shows(tb, 0, "play", "pressed"));
    Up(tb, 90, 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shows(tb, i, i == 0 ? "play" : i == 1 ? "stop" : "record", "normal"));
    Down(tb, 5, 5);
    Up(tb, 5, 200);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    EXPECT_TRUE(g_ids.empty());
    // A release without a press does nothing.
    Up(tb, 5, 5);
    EXPECT_TRUE(g_ids.empty());
}

// The release and the moves while a button is down are screen points as
// documented, whether or not they carry the desktop's capture flag.
TEST_F(Toolbar, TheReleaseAndHeldMovesAreScreenPointsWithOrWithoutTheCaptureFlag) {
    for (const WPARAM form : {WPARAM{0}, WPARAM{KS_CAPTURED}}) {
        SCOPED_TRACE(form);
        g_ids.clear();
        HWND tb = Make();
        Append(tb, 11, "play");
        Append(tb, 12, "stop");
        Paint(tb);
        Down(tb, 5, 5);
        Move(tb, 30, 5, true, form);
        EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
        Move(tb, 6, 6, true, form);
        EXPECT_TRUE(Shows(tb, 0, "play", "pressed"));
        Up(tb, 6, 6, form);
        EXPECT_EQ(GetCapture(), nullptr);
        Down(tb, 30, 5);
        Up(tb, 5, 5, form);
        EXPECT_EQ(g_ids, (std::vector<int>{11})) << "only the press and release on one button";
        DestroyWindow(tb);
    }
}

TEST_F(Toolbar, TheMouseHighlightsTheButtonUnderIt) {
    HWND tb = Make();
    Append(tb, 1, "play");
    Append(tb, 2, "stop");
    Paint(tb);
    Move(tb, 5, 5);
    EXPECT_TRUE(Shows(tb, 0, "play", "hot"));
    Move(tb, 30, 5);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    EXPECT_TRUE(Shows(tb, 1, "stop", "hot"));
    SendMessage(tb, MSG_MOUSEMOVEIN, 0, 0);  // the mouse leaves
    EXPECT_TRUE(Shows(tb, 1, "stop", "normal"));
    Move(tb, 30, 5);
    Move(tb, 70, 5);  // off the buttons
    EXPECT_TRUE(Shows(tb, 1, "stop", "normal"));
    // While held on a button, moving over it shows it pressed.
    Down(tb, 5, 5);
    Move(tb, 30, 5, true);
    Move(tb, 6, 6, true);
    EXPECT_TRUE(Shows(tb, 0, "play", "pressed"));
    Up(tb, 6, 6);
    EXPECT_EQ(g_ids, (std::vector<int>{1}));
}

// With only a normal picture every look is the normal one (and it is
// unloaded once: the sanitizer watches the destruction); a picture that
// does not load draws nothing.
TEST_F(Toolbar, MissingLooksUseTheNormalPicture) {
    HWND tb = Make();
    Append(tb, 1, "play", "", "");
    Append(tb, 2, "stop", "", "pressed");
    ToolbarItemInfo broken{};
    broken.id = 3;
    std::snprintf(broken.NBmpPath, sizeof broken.NBmpPath, "%s", dir_.File("none.bmp").c_str());
    std::memset(broken.HBmpPath, 'x', sizeof broken.HBmpPath);  // no terminator: read within the field
    SendMessage(tb, TLBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&broken));
    const auto* d = reinterpret_cast<const ToolbarData*>(tb->AddData2);
    ASSERT_EQ(d->count, 3);
    EXPECT_EQ(d->first->highlighted, d->first->normal);
    EXPECT_EQ(d->first->pressed, d->first->normal);
    Paint(tb);
    Down(tb, 5, 5);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    Up(tb, 5, 5);
    EXPECT_TRUE(Shows(tb, 0, "play", "normal"));
    Move(tb, 30, 5);
    EXPECT_TRUE(Shows(tb, 1, "stop", "normal"));
    Down(tb, 30, 5);
    EXPECT_TRUE(Shows(tb, 1, "stop", "pressed"));
    Up(tb, 30, 5);
    for (int y = 0; y < 24; ++y)
        for (int x = 48; x < 72; ++x) ASSERT_EQ(At(tb, x, y), 0u) << "nothing drawn for a picture that did not load";
    Down(tb, 50, 5);
    Up(tb, 50, 5);
    EXPECT_EQ(g_ids, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(DestroyWindow(tb));
}
