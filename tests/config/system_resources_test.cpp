// The system resources of the configuration: the icons, cursors and
// bitmaps of res/, found through each configuration file and read by the
// window system's own readers, show exactly the pictures their generator
// drew; the window-element colours and metrics; the stock bitmap tables of
// both outputs; and the lines and refusals of configurations that name
// nothing usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../drawing/dc_fixture.h"
#include "config.h"
#include "bitmap_files.h"
#include "picture_kit.h"
#include "drawing/bitmap_expand.h"
#include "gdi.h"
#include "icon_files.h"
#include "temp_dir.h"

namespace {

using iconart::Picture;
using iconart::ResourceFile;

// The main configuration read from another file for the life of the object.
// (CvbsConfigAt: the second output's configuration.)
template <char* Path>
class ConfigAt {
public:
    // The old path is saved whole before the new one is written over it. Objects may be nested in
    // one scope: each restores what it found, and as locals are destroyed in reverse order, the
    // first path comes back last.
    explicit ConfigAt(const std::string& path) {
        std::memcpy(saved_, Path, sizeof saved_);
        std::snprintf(Path, ETC_PATH_LEN, "%s", path.c_str());
    }
    ~ConfigAt() { std::memcpy(Path, saved_, sizeof saved_); }
    // A copy would restore the saved path a second time, perhaps over a path set in the meantime.
    ConfigAt(const ConfigAt&) = delete;
    ConfigAt& operator=(const ConfigAt&) = delete;

private:
    char saved_[ETC_PATH_LEN];
};
using MainConfigAt = ConfigAt<ETCFILEPATH>;
using CvbsConfigAt = ConfigAt<CVBSETCFILEPATH>;

// The pitch is in bytes and a pixel takes four: with a pitch of 128, pixel (2, 1) starts at byte
// 128 + 8 = 136. Copying the bytes avoids reading a 32-bit value through a pointer that may not be
// aligned for it.
uint32_t PixelAtRow(const uint8_t* bits, uint32_t pitch, int x, int y) {
    uint32_t v;
    std::memcpy(&v, bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, 4);
    return v;
}

// The two images against the picture: a covered pixel shows its colour (mask
// 0), an uncovered one keeps the screen (mask all ones, image 0).
void ExpectPicture(const uint8_t* andBits, const uint8_t* xorBits, uint32_t pitch, const Picture& p) {
    // A failed ASSERT leaves only this function, so a wrong picture reports its first bad pixel
    // and the caller goes on. The loops run over the picture's size, so the caller must make sure
    // that the images are at least as large.
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const uint32_t mask = PixelAtRow(andBits, pitch, x, y), image = PixelAtRow(xorBits, pitch, x, y);
            if (p.Covered(x, y)) {
                const iconart::Rgb c = p.At(x, y);
                ASSERT_EQ(mask, 0u) << x << "," << y;
                ASSERT_EQ(image, RGB2Pixel(HDC_SCREEN, c.r, c.g, c.b)) << x << "," << y;
            } else {
                ASSERT_EQ(mask, 0xFFFFFFFFu) << x << "," << y;
                ASSERT_EQ(image, 0u) << x << "," << y;
            }
        }
    }
}

// The order of the generator's list is kept, and the tests depend on it: the position of a file in
// the result is the number in its key, such as icon2, or the number of its cursor. The files are
// moved out of the temporary list, not copied.
std::vector<ResourceFile> Folder(const char* prefix) {
    std::vector<ResourceFile> out;
    for (ResourceFile& f : iconart::BuildResourceFiles())
        if (f.path.starts_with(prefix)) out.push_back(std::move(f));
    return out;
}

class SystemResources : public DCTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemResources, EveryIconAndCursorLoadsAsItsGeneratorDrewIt) {
    // From here on the loaders read the file of the test's parameter, so the same icons and
    // cursors are checked through both configurations.
    MainConfigAt config(GetParam());
    const std::vector<ResourceFile> icons = Folder("icon/"), cursors = Folder("cursor/");
    ASSERT_EQ(icons.size(), 5u);
    ASSERT_EQ(cursors.size(), static_cast<size_t>(SYSTEM_CURSOR_COUNT));
    for (size_t i = 0; i < icons.size(); ++i) {
        // Each icon file holds two images in a fixed order: image 0 is 32 pixels wide, image 1 is
        // 16.
        for (int image = 0; image < 2; ++image) {
            SCOPED_TRACE(testing::Message() << icons[i].path << " image " << image);
            const std::string key = "icon" + std::to_string(i);
            HICON icon = LoadSystemIcon(key.c_str(), image);
            ASSERT_NE(icon, nullptr);
            const Picture& p = icons[i].images[static_cast<size_t>(image)];
            EXPECT_EQ(icon->w, image == 0 ? 32 : 16);
            // The sizes must agree before the pixels are compared, since ExpectPicture takes its
            // limits from the picture and its data from the icon.
            ASSERT_EQ(icon->w, p.w);
            ASSERT_EQ(icon->h, p.h);
            ExpectPicture(icon->andBits, icon->xorBits, icon->pitch, p);
            DestroyIcon(icon);
        }
    }
    for (int i = 0; i < SYSTEM_CURSOR_COUNT; ++i) {
        const ResourceFile& f = cursors[static_cast<size_t>(i)];
        SCOPED_TRACE(f.path);
        HCURSOR cursor = LoadSysCursorFromEtc(i);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->hotX, f.hotX);
        EXPECT_EQ(cursor->hotY, f.hotY);
        // A cursor has one fixed size, so its row length is worked out from CURSOR_SIZE at four
        // bytes a pixel, where an icon brings its own pitch.
        ExpectPicture(cursor->andBits, cursor->xorBits, CURSOR_SIZE * 4, f.images[0]);
        EXPECT_TRUE(DestroyCursor(cursor));
    }
    // And the cursor start takes all of them.
    ASSERT_TRUE(InitCursor());
    // The cursor with the highest number being there shows that the start reached the end of the
    // list.
    EXPECT_NE(GetSystemCursor(SYSTEM_CURSOR_COUNT - 1), nullptr);
    TerminateCursor();
}

INSTANTIATE_TEST_SUITE_P(Res, SystemResources,
                         ::testing::Values("../res/conf/1024x768.cfg", "../res/conf/720x576.cfg"),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Cvbs"; });

// The generator's 4-bit cursors are drawn in the readers' default colours.
TEST(SystemResourcesPalette, TheGeneratorsDefaultColoursAreTheReaders) {
    // The pixel comparisons of this file take their expected colours from the generator. If the
    // two palettes differed, a cursor could be read correctly and still fail them.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(iconart::kDefaultPalette16[i].r, g_defaultPalette16[i].r) << i;
        EXPECT_EQ(iconart::kDefaultPalette16[i].g, g_defaultPalette16[i].g) << i;
        EXPECT_EQ(iconart::kDefaultPalette16[i].b, g_defaultPalette16[i].b) << i;
    }
}

class SystemResourceLines : public DCTest {};

TEST_F(SystemResourceLines, AnIconThatCannotBeFoundIsNamedInItsLine) {
    TempDir dir;
    MainConfigAt config(dir.Write("main.cfg",
                                  "[iconinfo]\niconpath=../res/icon/\nicon0=svtgui.ico\nicon1=none.ico\n"
                                  "[cursorinfo]\ncursorpath=../res/cursor/\ncursor0=arrow.cur\ncursor1=none.cur\n"));
    // The two failures have different lines: a file that cannot be loaded is named with its full
    // path, while a key that is missing or null gives only the general line.
    struct Case {
        const char* key;
        bool loads;
        const char* line;
    } cases[] = {
        {"icon0", true, ""},
        {"icon1", false, "LoadSystemIcon: Load icon error: ../res/icon/none.ico!\n"},
        {"icon2", false, "LoadSystemIcon: Get icon file name error!\n"},
        {nullptr, false, "LoadSystemIcon: Get icon file name error!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "no key");
        OutputCapture out;
        HICON icon = LoadSystemIcon(c.key, 1);
        EXPECT_EQ(icon != nullptr, c.loads);
        EXPECT_EQ(out.Err(), c.line);
        DestroyIcon(icon);
    }
    HCURSOR arrow = LoadSysCursorFromEtc(0);
    EXPECT_NE(arrow, nullptr);
    DestroyCursor(arrow);
    EXPECT_EQ(LoadSysCursorFromEtc(1), nullptr) << "no such file";
    EXPECT_EQ(LoadSysCursorFromEtc(2), nullptr) << "no key";

    // This object is made while the first one is still alive, so it replaces that path for the
    // rest of the test and hands it back when it is destroyed.
    MainConfigAt noPath(dir.Write("nopath.cfg", "[iconinfo]\nicon0=svtgui.ico\n[cursorinfo]\ncursor0=arrow.cur\n"));
    OutputCapture out;
    EXPECT_EQ(LoadSystemIcon("icon0", 0), nullptr);
    EXPECT_EQ(out.Err(), "LoadSystemIcon: Get icon path error!\n");
    // The cursor is asked for after the captured text was compared, so the check above covers the
    // icon's line alone.
    EXPECT_EQ(LoadSysCursorFromEtc(0), nullptr);
}

// ---------------------------------------------------------------------------
// Colours, metrics, stock and system bitmaps

// The generated picture of a configured file name ("bmp/<name>").
const Picture* GeneratedBitmap(const std::vector<ResourceFile>& files, const std::string& name) {
    // The result points into the caller's list, which must outlive it. It is null when the
    // generator draws no picture of that name, and the callers that take the name from a list of
    // their own check for that.
    for (const ResourceFile& f : files)
        if (f.path == "bmp/" + name) return &f.images[0];
    return nullptr;
}

void ExpectBitmapIs(const Bitmap& bmp, const Picture& p) {
    // Both sizes are checked first, as the loops below take their limits from the picture and read
    // the bitmap at the same places.
    ASSERT_EQ(bmp.w, static_cast<uint32_t>(p.w));
    ASSERT_EQ(bmp.h, static_cast<uint32_t>(p.h));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const iconart::Rgb c = p.At(x, y);
            ASSERT_EQ(GetPixelInBitmap(&bmp, x, y), RGB2Pixel(HDC_SCREEN, c.r, c.g, c.b)) << x << "," << y;
        }
}

std::string ConfValue(const char* file, const char* section, const char* key) {
    // The buffer starts as an empty string, so there is a valid text to return even when the
    // lookup fails and writes nothing. The failure itself is recorded, and the test goes on.
    char buf[256] = "";
    EXPECT_EQ(GetValueFromEtcFile(file, section, key, buf, sizeof buf), 0) << section << " " << key;
    return buf;
}

// A bitmap file of one colour, written by the test.
std::string WriteBmp(const TempDir& dir, const std::string& name, int w, int h, iconart::Rgb c) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, c);
    // One pixel, at (1, 0), gets the key colour. A load that takes its colour key from that
    // position can then be told from one that takes none. The picture must therefore be at least
    // two pixels wide.
    p.Set(1, 0, iconart::kKeyColour);
    const std::vector<std::uint8_t> bytes = iconart::WriteBmp(p);
    return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

class WindowResources : public DCTest {
protected:
    // The stock and system tables are global and keep what they have loaded, so a picture left in
    // them would serve the next test in place of its own. They are emptied before the base fixture
    // takes down the drawing system.
    void TearDown() override {
        FreeStockBitmaps();
        FreeSystemBitmapsAndIcons();
        DCTest::TearDown();
    }
    // The second output drawn while the main output is the VGA output.
    static void DrawSecondOutput() {
        // The second tables serve only while the main output is the VGA output and the current one
        // is not, so the first half of that condition is checked here and the second half is set.
        ASSERT_EQ(GetMainDispDev(), GetVgaDispDevId());
        SetCurDispDev(GetCvbsDispDev());
    }
    TempDir dir_;
};

class ProjectResources : public WindowResources, public ::testing::WithParamInterface<int> {};

// Both files: every colour and metric reads, every stock bitmap of both
// tables and every system bitmap is the picture our generator drew, and a
// "none" entry is an empty picture.
TEST_P(ProjectResources, EveryConfiguredResourceLoads) {
    // The parameter chooses the file used as main configuration. The second run puts the 720x576
    // file in that place, so its entries are also checked through the main table.
    const char* file = GetParam() == 0 ? "../res/conf/1024x768.cfg" : "../res/conf/720x576.cfg";
    MainConfigAt config(file);
    ASSERT_EQ(LoadWindowElementColors(), 1);
    for (int i : {0, 28, 42}) {
        // Base 0 accepts both decimal and 0x notation. The configured number holds red in its
        // lowest byte, then green, then blue: 65280 is 0xFF00 and so pure green.
        const unsigned long v = std::stoul(ConfValue(file, "windowelementcolors", GetWindowElementColorKey(i)), nullptr, 0);
        EXPECT_EQ(WinElementColors[i], RGB2Pixel(HDC_SCREEN, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF)) << i;
    }
    ASSERT_EQ(LoadMainWinMetrics(), 1);

    const std::vector<ResourceFile> files = iconart::BuildResourceFiles();
    OutputCapture out;
    // The argument picks the table to fill, so both can be loaded before the current output
    // changes. From then on GetStockBitmap chooses the table by the current output.
    ASSERT_EQ(PreloadStockBitmaps(0), 1);
    ASSERT_EQ(PreloadStockBitmaps(1), 1);
    for (int table = 0; table < 2; ++table) {
        if (table == 1) DrawSecondOutput();
        // The first table was read from the file of this run, but the second one comes from the
        // second output's own path. The expected names must be looked up in the same file as the
        // table.
        const char* conf = table == 0 ? file : CVBSETCFILEPATH;
        for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) {
            const char* name = GetStockBitmapName(i);
            SCOPED_TRACE(std::string(conf) + " " + name);
            const Bitmap* bmp = GetStockBitmap(name, -1, -1);
            ASSERT_NE(bmp, nullptr);
            const std::string picture = ConfValue(conf, "bitmapinfo", name);
            // A "none" entry still gives a record, not a null pointer, but with width 0 and no
            // pixels, so there is no picture to compare it with.
            if (picture == "none") {
                EXPECT_EQ(bmp->w, 0u);
                EXPECT_EQ(bmp->bits, nullptr);
                continue;
            }
            const Picture* p = GeneratedBitmap(files, picture);
            ASSERT_NE(p, nullptr) << picture << " is not generated";
            ExpectBitmapIs(*bmp, *p);
        }
        if (table == 0) {
            // The metric at index 5 is compared inside the first pass, while the current output is
            // still the main one and the caption picture comes from the main table.
            EXPECT_EQ(static_cast<uint32_t>(WinMainMetrics[5]), GetStockBitmap("caption_m", -1, -1)->h)
                << "captiony is the caption pictures' height";
        }
        // The same call fills a different array in each pass: SystemBitmap for the main output
        // and, after the switch, SystemCvbsBitmap.
        ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
        const Bitmap* sys = table == 0 ? SystemBitmap : SystemCvbsBitmap;
        for (int i = 0; i < 2; ++i)
            ExpectBitmapIs(sys[i], *GeneratedBitmap(files, ConfValue(conf, "bitmapinfo", ("bitmap" + std::to_string(i)).c_str())));
    }
    // The capture has been open since before the preloads, so an error line from loading or
    // looking up a picture in either table fails the test here.
    EXPECT_EQ(out.Err(), "");
    for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
        EXPECT_NE(LargeSystemIcon[i], nullptr);
        EXPECT_EQ(SmallSystemIcon[i]->w, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ProjectResources, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Main" : "Cvbs"; });

// The soft keyboard's faces hold the key boxes that the configuration gives
// the keyboard, and its caps picture covers the caps key.
TEST(BitmapResources, KeyboardFacesMatchTheConfiguredKeyBoxes) {
    for (bool cvbs : {false, true}) {
        const char* file = cvbs ? "../res/conf/720x576.cfg" : "../res/conf/1024x768.cfg";
        for (const iconart::KeyboardFace& face : {iconart::FullKeyboard(cvbs), iconart::NumericKeyboard(cvbs)}) {
            SCOPED_TRACE(std::string(file) + " " + face.section);
            int n = 0;
            ASSERT_EQ(GetIntValueFromEtcFile(file, face.section, "char_number", &n), 0);
            EXPECT_EQ(n, static_cast<int>(face.keys.size()));
            ASSERT_EQ(GetIntValueFromEtcFile(file, face.section, "char_h", &n), 0);
            EXPECT_EQ(n, face.keyH);
            for (const iconart::KeyBox& k : face.keys) {
                // Each key has three entries, named by its key text and a suffix, for its left
                // edge, top edge and width. The height is one value for the whole face, char_h,
                // checked above.
                for (auto [suffix, want] : {std::pair{"_x", k.x}, {"_y", k.y}, {"_w", k.w}}) {
                    ASSERT_EQ(GetIntValueFromEtcFile(file, face.section, (std::string(k.key) + suffix).c_str(), &n), 0);
                    EXPECT_EQ(n, want) << k.key << suffix;
                }
                // A box may touch the right or bottom edge of the face but not pass it: a box at x
                // = 90 with a width of 10 just fits a face 100 pixels wide.
                EXPECT_LE(k.x + k.w, face.w) << k.key;
                EXPECT_LE(k.y + face.keyH, face.h) << k.key;
            }
        }
    }
}

// The arrow button's painter reads the cell (0, row) for a left arrow, (1,
// row) for a right one, row 1 highlighted, and column 2 for disabled ones:
// right in row 0, left in row 1. A cell's arrow points to the side of its
// single-pixel tip; its base, the tallest column of ink, stands opposite.
TEST(BitmapResources, ArrowButtonCellsPointAsThePainterReadsThem) {
    const std::vector<ResourceFile> files = iconart::BuildBitmapFiles();
    const Picture* p = GeneratedBitmap(files, "button_arrow.bmp");
    ASSERT_NE(p, nullptr);
    // The picture is a grid of three columns and two rows of equal cells, so the cell (2, 1)
    // starts at pixel (2 * cw, ch).
    const int cw = p->w / 3, ch = p->h / 2;
    struct Cell {
        int col, row;
        bool left;
        iconart::Rgb ink;
    } cells[] = {{0, 0, true, iconart::kInk},     {0, 1, true, iconart::kInk},
                 {1, 0, false, iconart::kInk},    {1, 1, false, iconart::kInk},
                 {2, 0, false, iconart::kDimInk}, {2, 1, true, iconart::kDimInk}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        // The ink pixels are counted for each column of the cell. Disabled cells are searched for
        // the dim ink, so an arrow drawn in the wrong ink counts as no arrow.
        std::vector<int> column(cw, 0);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const iconart::Rgb v = p->At(c.col * cw + x, c.row * ch + y);
                if (v.r == c.ink.r && v.g == c.ink.g && v.b == c.ink.b) ++column[x];
            }
        int first = 0, last = cw - 1;
        while (first < cw && column[first] == 0) ++first;
        while (last >= 0 && column[last] == 0) --last;
        // In a cell without ink, first ends at cw and last at -1, both outside the vector. This
        // check stops the test before they are used as indexes, and it also refuses an arrow only
        // one column wide.
        ASSERT_LT(first, last) << "no arrow drawn";
        // With the counts 1, 3, 5 from left to right the tip is in the first column, so the arrow
        // points left. The counts 5, 3, 1 mean right.
        EXPECT_EQ(column[first] < column[last], c.left);
    }
}

// A disabled push button keeps its normal skin and draws its caption in
// fgc_control_disabled (an inactive tab of a property sheet in the same
// colour on bkc_hilight_lostfocus). That caption reads on every row of the
// skin where its glyphs stand, the middle half, at a contrast of 3 or more,
// and stands apart as much from the white of an enabled caption, so it is
// seen to be disabled.
TEST(BitmapResources, DisabledCaptionsReadOnTheSkinTheyAreDrawnOn) {
    // This is the relative luminance of an sRGB colour: each channel is made linear first, then
    // weighted. Black gives 0 and white gives 1.
    auto luminance = [](iconart::Rgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and black against white gives 1.05 / 0.05 = 21.
    auto contrast = [&](iconart::Rgb a, iconart::Rgb b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    const std::vector<ResourceFile> files = iconart::BuildBitmapFiles();
    for (bool cvbs : {false, true}) {
        const char* file = cvbs ? "../res/conf/720x576.cfg" : "../res/conf/1024x768.cfg";
        SCOPED_TRACE(file);
        auto colour = [&](const char* key) {
            char text[16] = "";
            EXPECT_EQ(GetValueFromEtcFile(file, "windowelementcolors", key, text, sizeof text), 0) << key;
            // The number is taken apart from its lowest byte upwards as red, green and blue, the
            // order in which the configuration stores colours.
            const unsigned long bgr = std::strtoul(text, nullptr, 0);
            return iconart::Rgb{static_cast<uint8_t>(bgr & 0xFF), static_cast<uint8_t>((bgr >> 8) & 0xFF),
                                static_cast<uint8_t>((bgr >> 16) & 0xFF)};
        };
        const iconart::Rgb disabled = colour("fgc_control_disabled");
        EXPECT_GE(contrast(disabled, colour("wec_3dbox_reverse")), 3.0) << "too close to an enabled caption";
        EXPECT_GE(contrast(disabled, colour("bkc_hilight_lostfocus")), 3.0) << "on an inactive tab";
        const Picture* skin = GeneratedBitmap(files, cvbs ? "pushbutton_m_cvbs.bmp" : "pushbutton_m.bmp");
        ASSERT_NE(skin, nullptr);
        // A quarter of the height is left out at the top and at the bottom: for a skin 24 rows
        // high the rows 6 to 17 are checked. One pixel in the middle column stands for each row.
        for (int y = skin->h / 4; y < skin->h - skin->h / 4; ++y)
            EXPECT_GE(contrast(disabled, skin->At(skin->w / 2, y)), 3.0) << "skin row " << y;
    }
}

TEST_F(WindowResources, ColoursAreCheckedKeyByKey) {
    std::string all;
    // Each key gets its own index as its value, which makes the file complete and lets a loaded
    // colour be traced to its key: entry 42 must come out as red 42 with no green or blue.
    for (int i = 0; i < WEC_COUNT; ++i) all += std::string(GetWindowElementColorKey(i)) + "=" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        const char* replace;  // the line for bkc_caption_normal; "" drops it
        int result;
    } cases[] = {
        {"green", "65280", 1},     {"blue", "16711680", 1}, {"hex", "0xFFFFFF", 1},  {"too big", "0x1000000", 0},
        {"negative", "-1", 0},     {"no number", "red", 0}, {"missing", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = all;
        const std::string first = "bkc_caption_normal=0\n";
        // The text searched for is the line of the key with index 0, exactly as the loop above
        // wrote it. If that key moved in the table, find would fail and replace would throw.
        text.replace(text.find(first), first.size(), *c.replace ? std::string("bkc_caption_normal=") + c.replace + "\n" : "");
        MainConfigAt config(dir_.Write("colours.cfg", "[windowelementcolors]\n" + text));
        // A colour has 24 bits, so 0xFFFFFF is the largest accepted value and 0x1000000 is
        // refused. One bad or missing key is enough to fail the load.
        EXPECT_EQ(LoadWindowElementColors(), c.result);
    }
    // The first two lines are replaced by hand and the rest of the list is kept from
    // bkc_caption_actived on, so the file still holds all the keys that the load asks for.
    // 16711680 is 0xFF0000, which is blue.
    MainConfigAt green(dir_.Write("g2.cfg", "[windowelementcolors]\nbkc_caption_normal=65280\nfgc_caption_normal=16711680\n" +
                                              all.substr(all.find("bkc_caption_actived"))));
    ASSERT_EQ(LoadWindowElementColors(), 1);
    EXPECT_EQ(WinElementColors[0], RGB2Pixel(HDC_SCREEN, 0, 255, 0));
    EXPECT_EQ(WinElementColors[1], RGB2Pixel(HDC_SCREEN, 0, 0, 255));
    EXPECT_EQ(WinElementColors[42], RGB2Pixel(HDC_SCREEN, 42, 0, 0));
}

TEST_F(WindowResources, MetricsCombineWithTheSystemFontSizes) {
    LogFont small{}, text{};
    small.size = 12;
    text.size = 12;
    g_SysLogFont[3] = &small;
    g_SysLogFont[4] = &text;
    std::string all;
    for (int i = 0; i < WMM_COUNT; ++i) all += std::string(GetMainWinMetricKey(i)) + "=" + std::to_string(i) + "\n";
    // A value that starts with an operator is applied to a font size, here 12: +4 gives 16, *3
    // gives 36, and both /5 and %5 give 2. A plain number stands for itself, and "12abc" is read
    // up to its first letter.
    struct Case {
        const char* key;
        const char* value;
        int index;
        int metric;
    } cases[] = {
        {"menubary", "+4", 8, 16},    {"captiony", "-2", 5, 10},   {"captiony", "7", 5, 7},
        {"minwidth", "*3", 0, 36},    {"defbarlen", "/5", 30, 2},  {"defbarlen", "%5", 30, 2},
        {"border", "-0", 2, 12},      {"sb_width", "12abc", 23, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Metrics with an index below 8 use the font in slot 3, the others the one in slot 4. The
        // font that should not be used gets size 99, so taking the wrong one would show: +4 would
        // give 103, not 16.
        text.size = c.index < 8 ? 99 : 12;
        small.size = c.index < 8 ? 12 : 99;
        // The tested line stands before the full list, which contains the same key again with its
        // index as value. The check therefore also needs the first of two equal keys to win.
        MainConfigAt config(dir_.Write("m.cfg", "[mainwinmetrics]\n" + std::string(c.key) + "=" + c.value + "\n" + all));
        ASSERT_EQ(LoadMainWinMetrics(), 1);
        EXPECT_EQ(WinMainMetrics[c.index], c.metric);
        // A neighbouring metric keeps the plain value from the list, which shows that the operator
        // acted on its own key alone.
        EXPECT_EQ(WinMainMetrics[c.index == 0 ? 1 : 0], c.index == 0 ? 1 : 0);
    }
    // A remainder or quotient by 0 has no value: the key is refused.
    for (const char* bad : {"/0", "%0", "%", "/x"}) {
        SCOPED_TRACE(bad);
        MainConfigAt config(dir_.Write("z.cfg", "[mainwinmetrics]\nsb_height=" + std::string(bad) + "\n" + all));
        OutputCapture out;
        EXPECT_EQ(LoadMainWinMetrics(), 0);
        EXPECT_EQ(out.Err(), "LoadMainWinMetrics: sb_height=" + std::string(bad) + " divides by zero!\n");
    }
    // With only one key in the file the load fails: a missing metric is an error, not a default.
    MainConfigAt missing(dir_.Write("x.cfg", "[mainwinmetrics]\nminwidth=1\n"));
    EXPECT_EQ(LoadMainWinMetrics(), 0);
}

// [bitmapinfo] of a scratch configuration: every stock name on one picture
// but "checkbox", which is configured per case.
std::string BitmapInfo(const std::string& path, const std::string& checkbox, const std::string& extra = "") {
    // The extra lines go in right after the path, so they still belong to [bitmapinfo]. That is
    // how the callers add bitmapnumber and bitmap0.
    std::string s = "[bitmapinfo]\nbitmappath=" + path + "\n" + extra;
    for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) {
        const std::string name = GetStockBitmapName(i);
        if (name == "checkbox") {
            if (!checkbox.empty()) s += "checkbox=" + checkbox + "\n";
        } else {
            s += name + "=red.bmp\n";
        }
    }
    return s;
}

TEST_F(WindowResources, StockBitmapsLoadOnFirstUseAndNoneIsAskedAgain) {
    // The two pictures have different sizes, so a width of 4 means red and a width of 5 means
    // blue. The tests use this to tell which file a bitmap came from.
    WriteBmp(dir_, "red.bmp", 4, 3, {200, 0, 0});
    WriteBmp(dir_, "blue.bmp", 5, 2, {0, 0, 200});
    const std::string path = dir_.Path() + "/";
    {
        OutputCapture out;
        EXPECT_EQ(GetStockBitmap(nullptr, -1, -1), nullptr);
        EXPECT_EQ(GetStockBitmap("", -1, -1), nullptr);
        EXPECT_EQ(GetStockBitmap("nosuchbitmap", -1, -1), nullptr);
        EXPECT_EQ(out.Err(), "") << "the configuration is not read for a name not in the table";
    }
    // A preload that fails stops at that picture...
    MainConfigAt broken(dir_.Write("broken.cfg", BitmapInfo(path, "missing.bmp")));
    {
        OutputCapture out;
        EXPECT_EQ(PreloadStockBitmaps(0), 0);
        EXPECT_EQ(out.Err(), "LoadSystemBitmapEx: Load bitmap error: " + path + "missing.bmp!\n");
    }
    // ... and the picture loads on its first use, with the colour key of
    // that call.
    MainConfigAt fixed(dir_.Write("fixed.cfg", BitmapInfo(path, "blue.bmp")));
    // Position (1, 0) holds the key colour that WriteBmp put there, so the record must carry it as
    // its colour key. The failed preload left this entry unloaded, so it is read now, from the
    // corrected configuration.
    const Bitmap* box = GetStockBitmap("checkbox", 1, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->w, 5u);
    EXPECT_EQ(box->type, BITMAP_COLOR_KEY);
    EXPECT_EQ(box->colorKey, RGB2Pixel(HDC_SCREEN, 255, 0, 255));
    // The same record comes back although this call asks for no colour key: the position counts
    // only in the call that loads the picture.
    EXPECT_EQ(GetStockBitmap("checkbox", -1, -1), box) << "loaded once";
    const Bitmap* plain = GetStockBitmap("onoff", 9, 9);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->type, 0) << "a colour-key position outside the picture takes no key";

    // "none": an empty picture, looked up in the configuration on every call.
    MainConfigAt none(dir_.Write("none.cfg", BitmapInfo(path, "none")));
    // The loaded blue picture has to be dropped first. As long as it is in the table, the new
    // configuration would not be read for it.
    FreeStockBitmaps();
    const Bitmap* empty = GetStockBitmap("checkbox", -1, -1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->w, 0u);
    // The tables are not freed here. The entry that was "none" a moment ago gives the blue picture
    // as soon as the configuration names one, because an empty picture does not count as loaded.
    MainConfigAt later(dir_.Write("later.cfg", BitmapInfo(path, "blue.bmp")));
    ASSERT_NE(GetStockBitmap("checkbox", -1, -1), nullptr);
    EXPECT_EQ(GetStockBitmap("checkbox", -1, -1)->w, 5u);
}

TEST_F(WindowResources, TheSecondOutputsTablesServeWhileItIsDrawn) {
    WriteBmp(dir_, "red.bmp", 4, 3, {200, 0, 0});
    WriteBmp(dir_, "blue.bmp", 5, 2, {0, 0, 200});
    const std::string path = dir_.Path() + "/";
    // The main file names the red picture and the second file the blue one, so the width tells
    // which table has answered: 4 for the main table, 5 for the second.
    MainConfigAt main(dir_.Write("main.cfg", BitmapInfo(path, "red.bmp", "bitmapnumber=1\nbitmap0=red.bmp\n")));
    CvbsConfigAt cvbs(dir_.Write("cvbs.cfg", BitmapInfo(path, "blue.bmp", "bitmapnumber=1\nbitmap0=blue.bmp\n")));
    ASSERT_EQ(PreloadStockBitmaps(0), 1);
    ASSERT_EQ(PreloadStockBitmaps(1), 1);
    ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
    EXPECT_EQ(GetStockBitmap("checkbox", -1, -1)->w, 4u);
    EXPECT_EQ(SystemBitmap[0].w, 4u);

    DrawSecondOutput();
    EXPECT_EQ(GetStockBitmap("checkbox", -1, -1)->w, 5u);
    ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
    EXPECT_EQ(SystemCvbsBitmap[0].w, 5u);
    // Loading for the second output must leave the main output's array as it was.
    EXPECT_EQ(SystemBitmap[0].w, 4u);
    Bitmap own{};
    // This loader also follows the output being drawn: the same key gives the blue picture, from
    // the second file. The bitmap belongs to the caller and is released with UnloadBitmap.
    ASSERT_TRUE(LoadSystemBitmapEx(&own, "bitmap0", -1, -1));
    EXPECT_EQ(own.w, 5u);
    UnloadBitmap(&own);
    {
        OutputCapture out;
        // Neither file has a key bitmap3. The line names the key while the second configuration is
        // read; further down, with the main configuration, the same failure gives a line without
        // it.
        EXPECT_FALSE(LoadSystemBitmapEx(&own, "bitmap3", -1, -1));
        EXPECT_EQ(out.Err(), "LoadSystemBitmapEx: Get bitmap file name error bitmap3!\n");
    }

    // With the second output as the main output, its own file is the main
    // configuration and the main table serves.
    SetMainDispDev(GetCvbsDispDev());
    // The current output is still the second one, but it is now the main output too. Being drawn
    // is thus not enough to select the second table; the two outputs must differ.
    EXPECT_EQ(GetStockBitmap("checkbox", -1, -1)->w, 4u);
    OutputCapture out;
    EXPECT_FALSE(LoadSystemBitmapEx(&own, "bitmap3", -1, -1));
    EXPECT_EQ(out.Err(), "LoadSystemBitmapEx: Get bitmap file name error!\n");
}

TEST_F(WindowResources, SystemBitmapCountsAndIconsLoadedOnce) {
    WriteBmp(dir_, "red.bmp", 4, 3, {200, 0, 0});
    std::string bitmaps;
    for (int i = 0; i < 9; ++i) bitmaps += "bitmap" + std::to_string(i) + "=red.bmp\n";
    const std::string icons = "[iconinfo]\niconpath=../res/icon/\nicon0=svtgui.ico\nicon1=error.ico\n";
    // A bitmap count of 9 loads six pictures. A count that is 0 or missing fails the call, and no
    // icons are loaded either. An icon count that is 0, negative or missing is accepted and means
    // no icons. When an icon fails, the bitmaps stay but the icon table is left empty.
    struct Case {
        const char* counts;  // bitmapnumber, then the [iconinfo] count line
        int result;
        int bitmaps;
        int icons;
    } cases[] = {
        {"bitmapnumber=9\n|iconnumber=2\n", 1, 6, 2},
        {"bitmapnumber=0\n|iconnumber=2\n", 0, 0, 0},
        {"|iconnumber=2\n", 0, 0, 0},
        {"bitmapnumber=2\n|iconnumber=0\n", 1, 2, 0},
        {"bitmapnumber=2\n|iconnumber=-4\n", 1, 2, 0},
        {"bitmapnumber=2\n|", 1, 2, 0},
        {"bitmapnumber=2\n|iconnumber=3\n", 0, 2, 0},  // icon2 has no key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        const std::string counts = c.counts;
        // The text before the bar goes into [bitmapinfo] and the text after it to the end of
        // [iconinfo]. The case that ends with the bar has an empty second part, so its file has no
        // iconnumber.
        const size_t bar = counts.find('|');
        MainConfigAt config(dir_.Write("c.cfg", "[bitmapinfo]\nbitmappath=" + dir_.Path() + "/\n" +
                                                    counts.substr(0, bar) + bitmaps + icons + counts.substr(bar + 1)));
        OutputCapture quiet;
        EXPECT_EQ(LoadSystemBitmapsAndIcons(), c.result);
        for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i) EXPECT_EQ(SystemBitmap[i].w != 0, i < c.bitmaps) << i;
        for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) EXPECT_EQ(LargeSystemIcon[i] != nullptr, i < c.icons) << i;
        // Icons that are already loaded are not loaded again, so without this the next case would
        // find those of the previous one.
        FreeSystemBitmapsAndIcons();
    }

    // The second run (the other output) loads no second set of icons.
    MainConfigAt config(dir_.Write("ok.cfg", "[bitmapinfo]\nbitmappath=" + dir_.Path() + "/\nbitmapnumber=1\n" +
                                                 bitmaps + icons + "iconnumber=2\n"));
    // This file has neither a bitmapnumber nor an [iconinfo] section, and the load for the second
    // output must still succeed and fill its first bitmap.
    CvbsConfigAt cvbs(dir_.Write("ok2.cfg", "[bitmapinfo]\nbitmappath=" + dir_.Path() + "/\nbitmap0=red.bmp\n"));
    ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
    const HICON first = LargeSystemIcon[1];
    DrawSecondOutput();
    ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
    // The handle itself is compared, so a second load of the same icon would be noticed even
    // though the pictures are equal.
    EXPECT_EQ(LargeSystemIcon[1], first);
    EXPECT_EQ(SystemCvbsBitmap[0].w, 4u);
}

// A directory and a file name that together pass the 255 characters of a
// path are refused with a line; nothing is cut or written past its end.
TEST_F(WindowResources, OverlongJoinedPathsAreRefused) {
    // The directory has 251 characters and fits by itself; only joining passes the limit. With
    // icon.ico, the shortest of the three names, it comes to 259 characters.
    const std::string longDir = std::string(250, 'd') + "/";
    MainConfigAt config(dir_.Write("long.cfg", "[bitmapinfo]\nbitmappath=" + longDir + "\nbitmap0=picture.bmp\n"
                                               "[iconinfo]\niconpath=" + longDir + "\nicon0=icon.ico\n"
                                               "[cursorinfo]\ncursorpath=" + longDir + "\ncursor0=arrow.cur\n"));
    OutputCapture out;
    Bitmap bmp{};
    EXPECT_FALSE(LoadSystemBitmapEx(&bmp, "bitmap0", -1, -1));
    EXPECT_EQ(LoadSystemIcon("icon0", 0), nullptr);
    EXPECT_EQ(LoadSysCursorFromEtc(0), nullptr);
    // One capture covers the three calls, so their lines must come in the order of the calls, each
    // with the full path that was refused.
    EXPECT_EQ(out.Err(), "LoadSystemBitmapEx: Bitmap path too long: " + longDir + "picture.bmp!\n"
                         "LoadSystemIcon: Icon path too long: " + longDir + "icon.ico!\n"
                         "LoadSysCursorFromEtc: Cursor path too long: " + longDir + "arrow.cur!\n");
}

}  // namespace
