// The mouse cursor: the .cur reader, the system cursors of [cursorinfo], the
// cursor drawn over its save-under box and kept out of every drawing on the
// screen, the show count, the current and default cursor, the position read
// from a fake input engine, the clip rectangle, and a screen format with an
// alpha channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "draw_check.h"
#include "drawing/bitmap_expand.h"
#include "gdi.h"
#include "icon_fixture.h"
#include "temp_dir.h"
#include "window.h"

namespace {

using iconfix::CurFile;
using iconfix::Pattern;
using iconfix::Picture;

// The input engine's mouse as a test drives it.
struct FakeMouse {
    static inline int x = 0, y = 0, buttons = 0;
    static inline std::vector<Point> asked;
    static inline std::vector<Rect> ranges;
    static void Position(int* px, int* py) {
        *px = x;
        *py = y;
    }
    static void SetPosition(int px, int py) {
        asked.push_back({px, py});
        x = px;
        y = py;
    }
    static int Buttons() { return buttons; }
    static void Range(int l, int t, int r, int b) { ranges.push_back({l, t, r, b}); }
    static void Reset() {
        x = y = buttons = 0;
        asked.clear();
        ranges.clear();
    }
};

InputEngine MakeFakeEngine() {
    InputEngine engine{};
    engine.name = "fake";
    engine.mousePosition = FakeMouse::Position;
    engine.setMousePosition = FakeMouse::SetPosition;
    engine.mouseButtons = FakeMouse::Buttons;
    engine.setMouseRange = FakeMouse::Range;
    return engine;
}

InputEngine g_fakeEngine = MakeFakeEngine();

// A 1-bit cursor: black and white pixels, kept ones, and one that inverts.
Picture CursorPicture(int bits = 1) {
    Picture p = Pattern(CURSOR_SIZE, CURSOR_SIZE, bits);
    p.palette.clear();  // the file's colours are never used
    p.index[4 * 32 + 4] = 1;
    p.mask[4 * 32 + 4] = 1;
    return p;
}

HCURSOR Make(const Picture& p, int hotX, int hotY) {
    const std::string xorRows = iconfix::XorRows(p), andRows = iconfix::AndRows(p);
    return CreateCursor(hotX, hotY, CURSOR_SIZE, CURSOR_SIZE,
                        reinterpret_cast<const uint8_t*>(andRows.data()),
                        reinterpret_cast<const uint8_t*>(xorRows.data()), p.bits);
}

HCURSOR FromMem(const std::string& bytes) {
    return LoadCursorFromMem(bytes.data(), static_cast<int>(bytes.size()));
}

uint32_t BoxPixel(const uint8_t* bits, int x, int y) {
    uint32_t v;
    std::memcpy(&v, bits + static_cast<size_t>(y) * CURSOR_SIZE * 4 + static_cast<size_t>(x) * 4, 4);
    return v;
}

// Runs InitCursor over a configuration of its own.
class ScopedMainConfig {
public:
    explicit ScopedMainConfig(const std::string& path) {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    }
    ~ScopedMainConfig() { std::memcpy(ETCFILEPATH, saved_, sizeof saved_); }

private:
    char saved_[ETC_PATH_LEN];
};

class Cursors : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        FakeMouse::Reset();
        g_inputEngine = &g_fakeEngine;
        ASSERT_TRUE(InitCursor());
        // The module keeps the position across a stop and a start; every
        // test starts with the pointer at the corner.
        SetCursorPos(0, 0);
        FakeMouse::Reset();
        fake_.pushed.clear();
    }
    void TearDown() override {
        SetCursorEx(nullptr, TRUE);
        TerminateCursor();
        ClipCursor(nullptr);
        g_inputEngine = nullptr;
        g_mouseCalibrationHook = nullptr;
        EXPECT_TRUE(NoDrawingLockHeld());
        DrawTest::TearDown();
    }

    static uint32_t Beneath(int x, int y) { return (0x00030507u * static_cast<uint32_t>(x + 11 * y)) & 0x00FFFFFF; }
    static void PaintBeneath(uint32_t alpha = 0) {
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) SetPixelAt(g_screenSurface, x, y, alpha | Beneath(x, y));
    }

    // The screen under the cursor box at (left, top) shows the cursor over
    // `beneath`, and the screen reads give what lies beneath.
    static void ExpectCursorAt(HCURSOR c, int left, int top, uint32_t (*beneath)(int, int)) {
        for (int y = 0; y < CURSOR_SIZE; ++y) {
            for (int x = 0; x < CURSOR_SIZE; ++x) {
                const int sx = left + x, sy = top + y;
                if (sx < 0 || sy < 0 || sx >= 1024 || sy >= 768) continue;
                const uint32_t under = beneath(sx, sy);
                const uint32_t want = (under & BoxPixel(c->andBits, x, y)) ^ BoxPixel(c->xorBits, x, y);
                ASSERT_EQ(ScreenPixel(sx, sy), want) << x << "," << y;
                ASSERT_EQ(GetPixel(HDC_SCREEN, sx, sy), under) << x << "," << y;
            }
        }
    }
    static void ExpectScreen(int left, int top, int w, int h, uint32_t (*beneath)(int, int)) {
        for (int y = std::max(top, 0); y < std::min(top + h, 768); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + w, 1024); ++x) {
                ASSERT_EQ(ScreenPixel(x, y), beneath(x, y)) << x << "," << y;
            }
        }
    }
};

TEST_F(Cursors, TheConfigurationGivesElevenSystemCursors) {
    for (int i = 0; i < SYSTEM_CURSOR_COUNT; ++i) {
        SCOPED_TRACE(i);
        const HCURSOR c = GetSystemCursor(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->w, 32);
        EXPECT_EQ(c->h, 32);
        EXPECT_TRUE(c->hotX >= 0 && c->hotX < 32 && c->hotY >= 0 && c->hotY < 32);
        for (int j = 0; j < i; ++j) EXPECT_NE(GetSystemCursor(j), c);
    }
    EXPECT_EQ(GetSystemCursor(11), nullptr);
    EXPECT_EQ(GetSystemCursor(-1), nullptr);
    EXPECT_EQ(GetCurrentCursor(), nullptr);
    EXPECT_EQ(GetCurrentCursorIdx(), -1);
}

// [cursorinfo] cursornumber: below 1 no cursors, above 10 all 11; a missing
// key or a cursor that does not load fails the start, with nothing kept.
TEST_F(Cursors, TheCursorNumberDecidesHowManyAreLoaded) {
    TerminateCursor();
    std::string names;
    const char* files[] = {"arrow", "textbeam", "move", "size_nwse", "size_nesw", "size_we",
                           "size_ns", "cross", "column", "busy", "noentry"};
    for (int i = 0; i < 11; ++i) names += "cursor" + std::to_string(i) + "=" + files[i] + ".cur\n";
    struct Case {
        const char* number;  // nullptr: no key
        const char* extra;
        bool ok;
        int loaded;
    } cases[] = {
        {"0", "", true, 0},      {"-2", "", true, 0},     {"3", "", true, 3},
        {"10", "", true, 10},    {"11", "", true, 11},    {"15", "", true, 11},
        {nullptr, "", false, 0}, {"5", "cursor2=gone.cur\n", false, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number ? c.number : "no key");
        std::string text = "[cursorinfo]\ncursorpath=../res/cursor/\n";
        if (c.number) text += std::string("cursornumber=") + c.number + "\n";
        text += c.extra + names;  // the first of two keys is the one read
        ScopedMainConfig config(dir.Write("main.cfg", text));
        EXPECT_EQ(InitCursor(), c.ok ? TRUE : FALSE);
        for (int i = 0; i < SYSTEM_CURSOR_COUNT; ++i) EXPECT_EQ(GetSystemCursor(i) != nullptr, i < c.loaded) << i;
        TerminateCursor();
    }
    ASSERT_TRUE(InitCursor());
}

// Each field the reader checks, one wrong at a time.
TEST_F(Cursors, TheReaderRefusesWhatTheFormatDoesNotAllow) {
    struct Case {
        const char* what;
        int bits;
        void (*spoil)(Picture&);
        unsigned type;
        bool loads;
    } cases[] = {
        {"1 bit", 1, [](Picture&) {}, 2, true},
        {"4 bits", 4, [](Picture&) {}, 2, true},
        {"an icon file", 1, [](Picture&) {}, 1, false},
        {"48 x 48", 1, [](Picture& p) { p.entryW = p.entryH = 48; }, 2, false},
        {"32 x 16", 1, [](Picture& p) { p.entryH = 16; }, 2, false},
        {"planes 2", 1, [](Picture& p) { p.headerPlanes = 2; }, 2, false},
        {"0 bits", 1, [](Picture& p) { p.headerBits = 0; }, 2, false},
        {"2 bits", 1, [](Picture& p) { p.headerBits = 2; }, 2, false},
        {"3 bits", 1, [](Picture& p) { p.headerBits = 3; }, 2, false},
        {"8 bits", 1, [](Picture& p) { p.headerBits = 8; }, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = CursorPicture(c.bits);
        c.spoil(p);
        const HCURSOR cursor = FromMem(CurFile(p, 3, 5, c.type));
        EXPECT_EQ(cursor != nullptr, c.loads);
        EXPECT_TRUE(DestroyCursor(cursor));
    }
    const std::string file = CurFile(CursorPicture(), 3, 5);
    for (size_t cut = 0; cut < file.size(); ++cut) ASSERT_EQ(FromMem(file.substr(0, cut)), nullptr) << cut;
    std::string far = file;
    far[18 + 3] = 0x40;  // the image's offset
    EXPECT_EQ(FromMem(far), nullptr);
    EXPECT_EQ(LoadCursorFromMem(nullptr, 300), nullptr);

    TempDir dir;
    const HCURSOR fromFile = LoadCursorFromFile(dir.Write("c.cur", file).c_str());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->hotX, 3);
    EXPECT_EQ(fromFile->hotY, 5);
    EXPECT_TRUE(DestroyCursor(fromFile));
    EXPECT_EQ(LoadCursorFromFile(dir.Write("s.cur", file.substr(0, file.size() - 1)).c_str()), nullptr);
    EXPECT_EQ(LoadCursorFromFile(dir.File("none.cur").c_str()), nullptr);
}

// Common tools write only the XOR image's size into the image size field, or
// 0; the field does not decide what is read, so these cursors load and equal
// the ones whose field counts the mask too. A file without the bytes the
// cursor's size and depth need is still refused.
TEST_F(Cursors, TheImageSizeFieldDoesNotDecide) {
    for (int bits : {1, 4}) {
        const Picture full = CursorPicture(bits);
        const std::string reference = CurFile(full, 3, 5);
        const HCURSOR want = FromMem(reference);
        ASSERT_NE(want, nullptr);
        const int64_t xorBytes = iconfix::XorRow(CURSOR_SIZE, bits) * CURSOR_SIZE;
        for (int64_t field : {xorBytes, int64_t{0}, xorBytes + 127, int64_t{100}, int64_t{0xFFFFFFFF}}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, image size " << field);
            Picture p = full;
            p.imageBytes = field;
            const std::string file = CurFile(p, 3, 5);
            const HCURSOR got = FromMem(file);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->hotX, want->hotX);
            EXPECT_EQ(got->hotY, want->hotY);
            const size_t box = size_t{CURSOR_SIZE} * CURSOR_SIZE * 4;
            EXPECT_EQ(std::memcmp(got->andBits, want->andBits, box), 0);
            EXPECT_EQ(std::memcmp(got->xorBits, want->xorBits, box), 0);
            EXPECT_TRUE(DestroyCursor(got));
            EXPECT_EQ(FromMem(file.substr(0, file.size() - 1)), nullptr);
        }
        EXPECT_TRUE(DestroyCursor(want));
    }
}

// A 4-bit cursor shows the default 16 colours whatever its colour table
// holds; a 1-bit one black and white.
TEST_F(Cursors, ImagesAreMadeInTheScreensFormat) {
    for (int bits : {1, 4}) {
        SCOPED_TRACE(bits);
        Picture p = CursorPicture(bits);
        for (int i = 0; i < (1 << bits); ++i) p.palette.push_back(RGBEntry{255, 0, 255, 0});
        const HCURSOR c = FromMem(CurFile(p, 0, 0));
        ASSERT_NE(c, nullptr);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const RGBEntry colour = bits == 1 ? (p.IndexAt(x, y) ? RGBEntry{255, 255, 255, 0} : RGBEntry{})
                                                  : g_defaultPalette16[p.IndexAt(x, y)];
                ASSERT_EQ(BoxPixel(c->andBits, x, y), p.Keeps(x, y) ? 0xFFFFFFFFu : 0u) << x << "," << y;
                ASSERT_EQ(BoxPixel(c->xorBits, x, y), RGB2Pixel(HDC_SCREEN, colour.r, colour.g, colour.b))
                    << x << "," << y;
            }
        }
        EXPECT_TRUE(DestroyCursor(c));
    }
    EXPECT_EQ(CreateCursor(0, 0, 16, 32, nullptr, nullptr, 1), nullptr);
    // Hot spots are kept within the picture.
    const struct {
        int x, y, wantX, wantY;
    } hots[] = {{31, 0, 31, 0}, {32, -1, 31, 0}, {INT_MIN, INT_MAX, 0, 31}};
    for (const auto& h : hots) {
        HCURSOR c = Make(CursorPicture(), h.x, h.y);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->hotX, h.wantX);
        EXPECT_EQ(c->hotY, h.wantY);
        DestroyCursor(c);
    }
}

// The cursor stands over its save-under box: the screen shows it, reading the
// screen gives what lies beneath, and hiding it gives the screen back;
// likewise at the screen's edges, where the box is cut.
TEST_F(Cursors, TheSaveUnderBoxHoldsWhatLiesBeneath) {
    PaintBeneath();
    SetCursorPos(100, 120);
    ASSERT_EQ(SetCursorIdxEx(0, FALSE), nullptr);
    const HCURSOR c = GetSystemCursor(0);
    ExpectCursorAt(c, 100 - c->hotX, 120 - c->hotY, Beneath);
    ASSERT_FALSE(fake_.pushed.empty());
    EXPECT_EQ(fake_.pushed.back(), (SurfaceRect{100 - c->hotX, 120 - c->hotY, 32, 32}));

    for (Point at : {Point{1023, 767}, Point{0, 0}, Point{1010, 3}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        SetCursorPos(at.x, at.y);
        ExpectScreen(100 - c->hotX, 120 - c->hotY, 32, 32, Beneath);
        ExpectCursorAt(c, at.x - c->hotX, at.y - c->hotY, Beneath);
    }
    EXPECT_EQ(ShowCursor(FALSE), -1);
    ExpectScreen(1010 - c->hotX, 3 - c->hotY, 32, 32, Beneath);
    EXPECT_EQ(GetPixel(HDC_SCREEN, 1010, 3), Beneath(1010, 3));
}

// Drawing where the cursor stands takes it off first and puts it back over
// the new picture; drawing elsewhere leaves it alone.
TEST_F(Cursors, DrawingStepsAroundTheCursor) {
    PaintBeneath();
    SetCursorPos(200, 200);
    SetCursorIdxEx(0, FALSE);
    const HCURSOR c = GetSystemCursor(0);
    const int left = 200 - c->hotX, top = 200 - c->hotY;
    SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, 0x00C01020);
    fake_.pushed.clear();
    FillBox(HDC_SCREEN, left - 10, top + 8, 60, 10);
    static auto filled = +[](int x, int y) -> uint32_t {
        return (y >= 200 - GetSystemCursor(0)->hotY + 8 && y < 200 - GetSystemCursor(0)->hotY + 18) ? 0x00C01020u
                                                                                                    : Beneath(x, y);
    };
    ExpectCursorAt(c, left, top, filled);
    ExpectScreen(left - 10, top + 8, 10, 10, filled);
    // The cursor's box and the fill reached the display.
    EXPECT_NE(std::find(fake_.pushed.begin(), fake_.pushed.end(), SurfaceRect{left - 10, top + 8, 60, 10}),
              fake_.pushed.end());

    fake_.pushed.clear();
    FillBox(HDC_SCREEN, 600, 600, 5, 5);
    ASSERT_EQ(fake_.pushed.size(), 1u) << "the cursor was not touched";
    EXPECT_EQ(fake_.pushed[0], (SurfaceRect{600, 600, 5, 5}));

    SetCursorPos(700, 100);
    ExpectScreen(left, top, 32, 32, filled);
}

TEST_F(Cursors, TheShowCountDecidesWhetherTheCursorIsOnTheScreen) {
    PaintBeneath();
    SetCursorPos(300, 300);
    SetCursorIdxEx(1, FALSE);
    const HCURSOR c = GetSystemCursor(1);
    const int left = 300 - c->hotX, top = 300 - c->hotY;
    EXPECT_EQ(ShowCursor(FALSE), -1);
    ExpectScreen(left, top, 32, 32, Beneath);
    fake_.pushed.clear();
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_TRUE(fake_.pushed.empty()) << "hiding a hidden cursor touches nothing";
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_TRUE(fake_.pushed.empty());
    ExpectScreen(left, top, 32, 32, Beneath);
    // Moving while hidden moves nothing on the screen.
    SetCursorPos(310, 300);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    ExpectCursorAt(c, 310 - c->hotX, top, Beneath);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    ExpectCursorAt(c, 310 - c->hotX, top, Beneath);
}

TEST_F(Cursors, SettingTheCursorGivesThePreviousOneAndRecordsItsIndex) {
    const HCURSOR a = GetSystemCursor(2), b = GetSystemCursor(10);
    EXPECT_EQ(SetCursorIdxEx(2, TRUE), nullptr) << "no default before";
    EXPECT_EQ(GetDefaultCursor(), a);
    EXPECT_EQ(GetCurrentCursor(), a);
    EXPECT_EQ(GetCurrentCursorIdx(), 2);
    EXPECT_EQ(SetCursorEx(b, FALSE), a);
    EXPECT_EQ(GetCurrentCursorIdx(), 10);
    EXPECT_EQ(GetDefaultCursor(), a);
    fake_.pushed.clear();
    EXPECT_EQ(SetCursorEx(b, FALSE), b);
    EXPECT_TRUE(fake_.pushed.empty()) << "already current: nothing drawn";
    EXPECT_EQ(SetCursorEx(b, TRUE), a);

    // A cursor of the caller's own is shown, with index -1 and a line.
    const HCURSOR own = Make(CursorPicture(), 4, 4);
    ASSERT_NE(own, nullptr);
    PaintBeneath();
    SetCursorPos(50, 60);
    {
        OutputCapture out;
        EXPECT_EQ(SetCursorEx(own, FALSE), b);
        EXPECT_EQ(out.Err(), "Wrong Cursor!!!\n");
    }
    EXPECT_EQ(GetCurrentCursorIdx(), -1);
    ExpectCursorAt(own, 46, 56, Beneath);
    EXPECT_EQ(ScreenPixel(50, 60), Beneath(50, 60) ^ 0x00FFFFFF) << "the inverting pixel";
    EXPECT_FALSE(DestroyCursor(own)) << "current";
    SetCursorIdxEx(0, FALSE);
    EXPECT_TRUE(DestroyCursor(own));
    EXPECT_FALSE(DestroyCursor(GetSystemCursor(3)));
    EXPECT_TRUE(DestroyCursor(nullptr));
    EXPECT_EQ(SetCursorIdxEx(12, FALSE), GetSystemCursor(0));
    EXPECT_EQ(GetCurrentCursor(), nullptr);
}

// Positions come from the engine, through the calibration, kept on the
// screen; without an engine the position asked for is kept on the screen.
TEST_F(Cursors, PositionsAreReadFromTheEngineAndKeptOnTheScreen) {
    Point pt;
    SetCursorPos(-5, 2000);
    GetCursorPos(&pt);
    EXPECT_EQ(pt, (Point{0, 767}));
    ASSERT_EQ(FakeMouse::asked.size(), 1u);
    EXPECT_EQ(FakeMouse::asked[0], (Point{-5, 2000}));

    // An engine that cannot be told keeps its own position.
    InputEngine fixed = g_fakeEngine;
    fixed.setMousePosition = nullptr;
    g_inputEngine = &fixed;
    FakeMouse::x = 40;
    FakeMouse::y = 30;
    SetCursorPos(500, 500);
    GetCursorPos(&pt);
    EXPECT_EQ(pt, (Point{40, 30}));

    g_mouseCalibrationHook = +[](int* x, int* y) {
        *x *= 2;
        *y += 1000;
    };
    int x = -1, y = -1, buttons = -1;
    FakeMouse::buttons = 4;
    FakeMouse::x = 600;
    EXPECT_TRUE(UpdateMouseCursor(&x, &y, &buttons));
    EXPECT_EQ(x, 1023);
    EXPECT_EQ(y, 767);
    EXPECT_EQ(buttons, 4);
    EXPECT_FALSE(UpdateMouseCursor(&x, &y, &buttons)) << "the same position";
    g_mouseCalibrationHook = nullptr;

    g_inputEngine = nullptr;
    SetCursorPos(2000, -1);
    GetCursorPos(&pt);
    EXPECT_EQ(pt, (Point{1023, 0}));
    EXPECT_FALSE(UpdateMouseCursor(&x, &y, &buttons));
    EXPECT_EQ(x, 1023);
    EXPECT_EQ(buttons, 0);
}

TEST_F(Cursors, UpdatingFromTheEngineMovesTheDrawnCursor) {
    PaintBeneath();
    SetCursorIdxEx(0, FALSE);
    const HCURSOR c = GetSystemCursor(0);
    FakeMouse::x = 400;
    FakeMouse::y = 300;
    int x, y, buttons;
    EXPECT_TRUE(UpdateMouseCursor(&x, &y, &buttons));
    ExpectCursorAt(c, 400 - c->hotX, 300 - c->hotY, Beneath);
    FakeMouse::x = 420;
    EXPECT_TRUE(UpdateMouseCursor(&x, &y, &buttons));
    ExpectCursorAt(c, 420 - c->hotX, 300 - c->hotY, Beneath);
    ExpectScreen(400 - c->hotX, 300 - c->hotY, 20, 32, Beneath);
}

// The clip narrows within itself and goes to the engine's range; NULL gives
// the whole screen back.
TEST_F(Cursors, ClipRectanglesNarrowAndNullGivesTheWholeScreen) {
    SetCursorPos(5, 6);
    const Rect inverted = {900, 700, 100, 50};
    ClipCursor(&inverted);
    Rect rc;
    GetClipCursor(&rc);
    EXPECT_EQ(rc, (Rect{100, 50, 900, 700}));
    const Rect second = {0, 0, 200, 200};
    ClipCursor(&second);
    GetClipCursor(&rc);
    EXPECT_EQ(rc, (Rect{100, 50, 200, 200}));
    const Rect offScreen = {2000, 2000, 3000, 3000};
    ClipCursor(&offScreen);
    GetClipCursor(&rc);
    EXPECT_EQ(rc, (Rect{100, 50, 200, 200})) << "a rectangle outside the limit changes nothing";
    ClipCursor(nullptr);
    GetClipCursor(&rc);
    EXPECT_EQ(rc, (Rect{0, 0, 1023, 767}));
    ASSERT_EQ(FakeMouse::ranges.size(), 4u);
    EXPECT_EQ(FakeMouse::ranges[0], (Rect{100, 50, 900, 700}));
    EXPECT_EQ(FakeMouse::ranges[1], (Rect{100, 50, 200, 200}));
    EXPECT_EQ(FakeMouse::ranges[2], (Rect{100, 50, 200, 200}));
    EXPECT_EQ(FakeMouse::ranges[3], (Rect{0, 0, 1023, 767}));
    Point pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt, (Point{5, 6})) << "the cursor is not moved";
}

TEST_F(Cursors, TerminatingFreesTheCursorsAndStopsDrawing) {
    PaintBeneath();
    SetCursorIdxEx(0, TRUE);
    TerminateCursor();
    EXPECT_EQ(GetSystemCursor(0), nullptr);
    EXPECT_EQ(GetCurrentCursor(), nullptr);
    EXPECT_EQ(GetDefaultCursor(), nullptr);
    EXPECT_EQ(GetCurrentCursorIdx(), -1);
    SetCursorPos(10, 10);
    FillBox(HDC_SCREEN, 0, 0, 50, 50);
    EXPECT_EQ(GetPixel(HDC_SCREEN, 70, 70), Beneath(70, 70));
    ASSERT_TRUE(InitCursor());
    EXPECT_NE(GetSystemCursor(10), nullptr);
}

// A screen format with an alpha field: where the cursor is transparent every
// bit beneath stays, its own pixels are opaque, and the inverting pixel
// keeps the alpha beneath.
TEST_F(Cursors, OnAScreenWithAlphaTheCursorKeepsTheAlphaBeneath) {
    TerminateCursor();
    ASSERT_EQ(ReplaceSurfaceFormat(g_screenSurface, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), 0);
    ASSERT_TRUE(InitCursor());
    const Picture p = CursorPicture();
    const HCURSOR own = Make(p, 0, 0);
    ASSERT_NE(own, nullptr);
    PaintBeneath(0x80000000);
    SetCursorPos(64, 64);
    {
        OutputCapture quiet;
        SetCursorEx(own, FALSE);
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t under = 0x80000000 | Beneath(64 + x, 64 + y);
            const uint32_t got = ScreenPixel(64 + x, 64 + y);
            if (x == 4 && y == 4)
                ASSERT_EQ(got, 0x80000000 | (~under & 0x00FFFFFF));
            else if (p.Keeps(x, y))
                ASSERT_EQ(got, under) << x << "," << y;
            else
                ASSERT_EQ(got, p.IndexAt(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            ASSERT_EQ(GetPixel(HDC_SCREEN, 64 + x, 64 + y), under);
        }
    }
    SetCursorEx(nullptr, FALSE);
    EXPECT_TRUE(DestroyCursor(own));
    EXPECT_EQ(ScreenPixel(68, 68), 0x80000000 | Beneath(68, 68));
}

}  // namespace
