// The system icons and cursors named by [iconinfo] and [cursorinfo]: every
// one of our res/ files, found through each configuration file and read by
// the window system's own readers (LoadSystemIcon, LoadSysCursorFromEtc),
// shows exactly the picture its generator drew; and the lines and refusals
// of a configuration that names nothing usable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../drawing/dc_fixture.h"
#include "config.h"
#include "drawing/bitmap_expand.h"
#include "gdi.h"
#include "icon_files.h"
#include "temp_dir.h"

namespace {

using iconart::Picture;
using iconart::ResourceFile;

// The main configuration read from another file for the life of the object.
class MainConfigAt {
public:
    explicit MainConfigAt(const std::string& path) {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    }
    ~MainConfigAt() { std::memcpy(ETCFILEPATH, saved_, sizeof saved_); }
    MainConfigAt(const MainConfigAt&) = delete;
    MainConfigAt& operator=(const MainConfigAt&) = delete;

private:
    char saved_[ETC_PATH_LEN];
};

uint32_t PixelAtRow(const uint8_t* bits, uint32_t pitch, int x, int y) {
    uint32_t v;
    std::memcpy(&v, bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, 4);
    return v;
}

// The two images against the picture: a covered pixel shows its colour (mask
// 0), an uncovered one keeps the screen (mask all ones, image 0).
void ExpectPicture(const uint8_t* andBits, const uint8_t* xorBits, uint32_t pitch, const Picture& p) {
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

std::vector<ResourceFile> Folder(const char* prefix) {
    std::vector<ResourceFile> out;
    for (ResourceFile& f : iconart::BuildResourceFiles())
        if (f.path.starts_with(prefix)) out.push_back(std::move(f));
    return out;
}

class SystemResources : public DCTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemResources, EveryIconAndCursorLoadsAsItsGeneratorDrewIt) {
    MainConfigAt config(GetParam());
    const std::vector<ResourceFile> icons = Folder("icon/"), cursors = Folder("cursor/");
    ASSERT_EQ(icons.size(), 5u);
    ASSERT_EQ(cursors.size(), static_cast<size_t>(SYSTEM_CURSOR_COUNT));
    for (size_t i = 0; i < icons.size(); ++i) {
        for (int image = 0; image < 2; ++image) {
            SCOPED_TRACE(testing::Message() << icons[i].path << " image " << image);
            const std::string key = "icon" + std::to_string(i);
            HICON icon = LoadSystemIcon(key.c_str(), image);
            ASSERT_NE(icon, nullptr);
            const Picture& p = icons[i].images[static_cast<size_t>(image)];
            EXPECT_EQ(icon->w, image == 0 ? 32 : 16);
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
        ExpectPicture(cursor->andBits, cursor->xorBits, CURSOR_SIZE * 4, f.images[0]);
        EXPECT_TRUE(DestroyCursor(cursor));
    }
    // And the cursor start takes all of them.
    ASSERT_TRUE(InitCursor());
    EXPECT_NE(GetSystemCursor(SYSTEM_CURSOR_COUNT - 1), nullptr);
    TerminateCursor();
}

INSTANTIATE_TEST_SUITE_P(Res, SystemResources,
                         ::testing::Values("../res/conf/1024x768.cfg", "../res/conf/720x576.cfg"),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Cvbs"; });

// The generator's 4-bit cursors are drawn in the readers' default colours.
TEST(SystemResourcesPalette, TheGeneratorsDefaultColoursAreTheReaders) {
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

    MainConfigAt noPath(dir.Write("nopath.cfg", "[iconinfo]\nicon0=svtgui.ico\n[cursorinfo]\ncursor0=arrow.cur\n"));
    OutputCapture out;
    EXPECT_EQ(LoadSystemIcon("icon0", 0), nullptr);
    EXPECT_EQ(out.Err(), "LoadSystemIcon: Get icon path error!\n");
    EXPECT_EQ(LoadSysCursorFromEtc(0), nullptr);
}

}  // namespace
