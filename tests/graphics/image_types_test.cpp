// The table of image file types, the whole-picture and line-by-line loaders,
// the signature check and the row-size rule.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "capture.h"
#include "graphics/image_types.h"
#include "graphics.h"
#include "image_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace fixtures;

// A made-up format for registration tests: "TINY", then a width and a height
// byte; the rows hold x + 10 * y.
struct TinyCalls {
    // Each counter goes up at the start of the matching Tiny function, refused calls included, so
    // a test can tell which stages of a load ran.
    int init = 0;
    int load = 0;
    int cleanup = 0;
    uint32_t reportedWidth = 0;  // 0: the file's width
} g_tiny;

int g_tinyData;

// Reads the six header bytes and fills in depth, size and pitch, but no pixels; those come from
// TinyLoad once bits has a buffer. Null means refused, on a short read as well as on wrong
// letters.
void* TinyInit(ReadWriteStream* s, MyBitmap* bmp, RGBEntry*) {
    ++g_tiny.init;
    uint8_t head[6];
    if (s->read(s, head, 1, 6) != 6 || std::memcmp(head, "TINY", 4) != 0) return nullptr;
    bmp->depth = 8;
    bmp->w = g_tiny.reportedWidth ? g_tiny.reportedWidth : head[4];
    bmp->h = head[5];
    // TRUE rounds the row up to a multiple of four, so the three-pixel rows of kTiny get a pitch
    // of 4.
    ComputeImagePitch(8, bmp->w, &bmp->pitch, TRUE);
    return &g_tinyData;
}

int TinyLoad(ReadWriteStream*, void*, MyBitmap* bmp, CB_ONE_SCANLINE cb, void* ctx) {
    ++g_tiny.load;
    for (uint32_t y = 0; y < bmp->h; ++y) {
        // In line mode bits holds a single row that each pass overwrites, so the callback has to
        // use a row before it returns; otherwise rows lie pitch bytes apart.
        uint8_t* row = (bmp->flags & MYBMP_LOAD_ONE_LINE) ? bmp->bits : bmp->bits + y * bmp->pitch;
        for (uint32_t x = 0; x < bmp->w; ++x) row[x] = static_cast<uint8_t>(x + 10 * y);
        if (cb) cb(ctx, bmp, static_cast<int>(y));
    }
    return 0;
}

void TinyCleanup(void* data) {
    ++g_tiny.cleanup;
    EXPECT_EQ(data, &g_tinyData);
}

// The read moves the stream and nothing here moves it back, so keeping the position is up to the
// caller.
BOOL TinyCheck(ReadWriteStream* s) {
    uint8_t head[4];
    return s->read(s, head, 1, 4) == 4 && std::memcmp(head, "TINY", 4) == 0;
}

BOOL RegisterTiny(const char* ext) {
    return RegisterBitmapFileType(ext, TinyInit, TinyLoad, TinyCleanup, nullptr, TinyCheck);
}

const std::string kTiny = std::string("TINY\x03\x02", 6);

std::string SmallBmp() {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.pixels = StoreRows({"\x01\x02\x03\x04\x05\x06", "\x07\x08\x09\x0A\x0B\x0C"});
    return WriteBmp(layout);
}

std::string SmallJpeg() {
    JpegLayout layout;
    return CompressJpeg(layout, Quadrants(layout.width, layout.height));
}

// Every test starts from the built-in table and the 32-bit screen.
class ImageTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration writes into the global table, so the whole of it is copied here and put
        // back in TearDown; otherwise a row added by one test would show in the next.
        std::memcpy(saved_, g_imageFileTypes, sizeof(saved_));
        g_tiny = TinyCalls{};
    }
    void TearDown() override {
        std::memcpy(g_imageFileTypes, saved_, sizeof(saved_));
        g_imageScreenDepth = savedDepth_;
        g_imageScreenPalette = savedPalette_;
    }

private:
    ImageFileType saved_[kImageTypeRows];
    // These initializers run when the fixture is built, anew for each test and before SetUp, so
    // they hold the hooks from before the test body swaps them.
    int (*savedDepth_)() = g_imageScreenDepth;
    int (*savedPalette_)(RGBEntry*, int) = g_imageScreenPalette;
};

TEST_F(ImageTypes, BuiltInRows) {
    const char* exts[] = {"bmp", "gif", "jpg", "jpeg", "", "", "", "", ""};
    for (int i = 0; i < kImageTypeRows; ++i) EXPECT_STREQ(g_imageFileTypes[i].ext, exts[i]) << i;
    EXPECT_EQ(g_imageFileTypes[2].init, g_imageFileTypes[3].init);
    EXPECT_EQ(g_imageFileTypes[2].load, g_imageFileTypes[3].load);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_imageFileTypes[i].save, nullptr);
}

TEST_F(ImageTypes, FileNameExtensionChoosesTheReader) {
    TempDir dir;
    const std::string bmp = SmallBmp();
    const std::string jpeg = SmallJpeg();
    dir.Write("a.bmp", bmp);
    dir.Write("a.BMP", bmp);
    dir.Write("noext", bmp);
    dir.Write("p.jpg", jpeg);
    dir.Write("p.jpeg", jpeg);
    // The directory stays empty during the loop, so the last case fails on opening; the file is
    // written afterwards and the same path then fails on its type.
    std::filesystem::create_directories(dir.File("pics.old"));

    struct Case {
        const char* name;
        int result;
        const char* stdoutText;
    } cases[] = {
        {"a.bmp", 0, ""},
        {"a.BMP", ERR_BMP_UNKNOWN_TYPE, ""},  // letter case matters
        {"noext", ERR_BMP_UNKNOWN_TYPE, ""},  // refused before opening (no "Couldn't open")
        {"p.jpg", 0, ""},
        {"p.jpeg", 0, ""},
        {"pics.old/logo", ERR_BMP_FILEIO, "Couldn't open "},  // extension "old/logo", no such file
    };
    for (const Case& c : cases) {
        Loaded l;
        // The temporary directory's name has no dot of its own.
        std::string path = dir.File(c.name);
        OutputCapture out;
        l.result = LoadMyBitmapFromFile(&l.bmp, l.pal, path.c_str());
        out.Take();
        EXPECT_EQ(l.result, c.result) << c.name;
        // Only the start of the text is compared. An empty expectation would match any output this
        // way, which is why that case is checked again in full below.
        EXPECT_EQ(out.Out().substr(0, std::strlen(c.stdoutText)), c.stdoutText) << c.name;
        if (!*c.stdoutText) {
            EXPECT_EQ(out.Out(), "") << c.name;
        }
        if (c.result == 0) {
            // The width shows which reader ran: 2 for the BMP names, which start with 'a', and 16
            // for the JPEG ones.
            EXPECT_EQ(l.bmp.w, std::string(c.name)[0] == 'a' ? 2u : 16u);
        }
    }

    // Once the file exists, its odd extension finds no type.
    dir.Write("pics.old/logo", bmp);
    Loaded l;
    l.result = LoadMyBitmapFromFile(&l.bmp, l.pal, dir.File("pics.old/logo").c_str());
    EXPECT_EQ(l.result, ERR_BMP_UNKNOWN_TYPE);
}

TEST_F(ImageTypes, RegistrationFillsFreeRowsReplacesKnownOnesAndStopsWhenFull) {
    ASSERT_TRUE(RegisterTiny("tiny"));
    EXPECT_STREQ(g_imageFileTypes[4].ext, "tiny");

    Loaded tiny;
    LoadFromMem(&tiny, kTiny, "tiny");
    ASSERT_EQ(tiny.result, 0);
    EXPECT_EQ(tiny.bmp.w, 3u);
    EXPECT_EQ(tiny.Row(1)[2], 12);
    EXPECT_EQ(g_tiny.cleanup, 1);

    // An existing extension is replaced in place.
    ASSERT_TRUE(RegisterTiny("bmp"));
    EXPECT_STREQ(g_imageFileTypes[0].ext, "bmp");
    EXPECT_EQ(g_imageFileTypes[0].init, TinyInit);
    EXPECT_STREQ(g_imageFileTypes[5].ext, "");
    Loaded viaBmp;
    LoadFromMem(&viaBmp, kTiny, "bmp");
    EXPECT_EQ(viaBmp.result, 0);

    // With "tiny" in row 4, these four fill rows 5 to 8, the last of the nine, so "t6" finds no
    // room.
    EXPECT_TRUE(RegisterTiny("t2"));
    EXPECT_TRUE(RegisterTiny("t3"));
    EXPECT_TRUE(RegisterTiny("t4"));
    EXPECT_TRUE(RegisterTiny("t5"));
    EXPECT_FALSE(RegisterTiny("t6"));
    for (const ImageFileType& row : g_imageFileTypes) EXPECT_STRNE(row.ext, "t6");
    EXPECT_TRUE(RegisterTiny("t5"));  // a known one is still replaced when full
}

TEST_F(ImageTypes, LongExtensionsAreKeptAsTheirFirstSevenLetters) {
    ASSERT_TRUE(RegisterTiny("abcdefghi"));
    EXPECT_STREQ(g_imageFileTypes[4].ext, "abcdefg");
    // The table is searched with the name cut to seven letters; with the full name this call would
    // take row 5.
    ASSERT_TRUE(RegisterTiny("abcdefghi"));  // the same row again
    EXPECT_STREQ(g_imageFileTypes[5].ext, "");

    Loaded full;
    // Loading does not cut the name it looks up, so the nine letters do not match the stored
    // seven.
    LoadFromMem(&full, kTiny, "abcdefghi");
    EXPECT_EQ(full.result, ERR_BMP_UNKNOWN_TYPE);
    Loaded kept;
    LoadFromMem(&kept, kTiny, "abcdefg");
    EXPECT_EQ(kept.result, 0);
}

TEST_F(ImageTypes, RegistrationRefusesRowsThatCannotLoad) {
    EXPECT_FALSE(RegisterTiny(""));
    EXPECT_FALSE(RegisterTiny(nullptr));
    EXPECT_FALSE(RegisterBitmapFileType("x", nullptr, TinyLoad, TinyCleanup, nullptr, nullptr));
    EXPECT_STREQ(g_imageFileTypes[4].ext, "");
}

TEST_F(ImageTypes, CheckBitmapTypeKeepsThePosition) {
    const std::string gif = WriteGif(GifLayout{});
    const std::string data = "junk" + gif;
    ReadWriteStream s;
    VURO_InitMemRW(&s, const_cast<char*>(data.data()), static_cast<int>(data.size()));

    // The signature is looked for at the current position, so "junk" at the start hides the GIF
    // until the seek to offset 4, just past it.
    EXPECT_EQ(CheckBitmapType(&s), nullptr);
    EXPECT_EQ(s.seek(&s, 0, SEEK_CUR), 0);

    s.seek(&s, 4, SEEK_SET);
    EXPECT_STREQ(CheckBitmapType(&s), "gif");
    EXPECT_EQ(s.seek(&s, 0, SEEK_CUR), 4);

    struct Case {
        std::string data;
        const char* ext;
    } cases[] = {{SmallBmp(), "bmp"}, {SmallJpeg(), "jpg"}, {gif, "gif"}, {"", nullptr}};
    for (const Case& c : cases) {
        VURO_InitMemRW(&s, const_cast<char*>(c.data.data()), static_cast<int>(c.data.size()));
        const char* found = CheckBitmapType(&s);
        if (c.ext) {
            EXPECT_STREQ(found, c.ext);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST_F(ImageTypes, LineLoadingRefusesBadHandles) {
    MyBitmap bmp{};
    uint8_t row[4] = {};
    // bits points at a local array, not at a heap buffer, so the cleanup must neither free nor
    // clear it when the handle is bad.
    bmp.bits = row;
    ReadWriteStream s;
    VURO_InitMemRW(&s, row, 4);
    EXPECT_EQ(LoadMyBitmapSL(&s, nullptr, &bmp, nullptr, nullptr), ERR_BMP_LOAD_SL);
    EXPECT_EQ(CleanupMyBitmapSL(&bmp, nullptr), ERR_BMP_LOAD_SL);
    ImageLoadHandle rowless{nullptr, nullptr};
    EXPECT_EQ(LoadMyBitmapSL(&s, &rowless, &bmp, nullptr, nullptr), ERR_BMP_LOAD_SL);
    EXPECT_EQ(CleanupMyBitmapSL(&bmp, &rowless), ERR_BMP_LOAD_SL);
    EXPECT_EQ(bmp.bits, row);  // untouched
}

TEST_F(ImageTypes, RefusedHeadersAndUnknownTypes) {
    OutputCapture out;
    Loaded garbage;
    LoadFromMem(&garbage, "this is not a picture", "bmp");
    EXPECT_EQ(garbage.result, ERR_BMP_CANT_READ);
    EXPECT_EQ(garbage.bmp.bits, nullptr);

    Loaded unknown;
    LoadFromMem(&unknown, SmallBmp(), "png");
    EXPECT_EQ(unknown.result, ERR_BMP_UNKNOWN_TYPE);

    LineLoad lines;
    LoadLines(&lines, "this is not a picture", "gif");
    EXPECT_FALSE(lines.started);
    LoadLines(&lines, SmallBmp(), "tga");
    EXPECT_FALSE(lines.started);
}

TEST_F(ImageTypes, LineLoadingHandsEveryRowToTheCallback) {
    ASSERT_TRUE(RegisterTiny("tiny"));
    LineLoad lines;
    LoadLines(&lines, kTiny, "tiny");
    ASSERT_TRUE(lines.started);
    EXPECT_EQ(lines.result, 0);
    EXPECT_EQ(lines.bmp.flags & MYBMP_LOAD_ONE_LINE, static_cast<uint32_t>(MYBMP_LOAD_ONE_LINE));
    EXPECT_EQ(lines.order, (std::vector<int>{0, 1}));
    // The pitch is 4 for three pixels, so the padding byte is left out of the comparison; 10, 11
    // and 12 are 0x0A to 0x0C.
    EXPECT_EQ(lines.rows[1].substr(0, 3), "\x0A\x0B\x0C");
    EXPECT_EQ(lines.bmp.bits, nullptr);  // freed by the cleanup
    EXPECT_EQ(g_tiny.cleanup, 1);
}

TEST_F(ImageTypes, OversizedPicturesOfARegisteredTypeAreNotAllocated) {
    ASSERT_TRUE(RegisterTiny("tiny"));
    // The width is already a multiple of four, so the pitch equals it and two rows come to
    // 4294967264 bytes.
    g_tiny.reportedWidth = 0x7FFFFFF0;  // pitch x height passes the limit
    Loaded whole;
    LoadFromMem(&whole, kTiny, "tiny");
    EXPECT_EQ(whole.result, ERR_BMP_MEM);
    EXPECT_EQ(whole.bmp.bits, nullptr);
    // The reader accepted the header before the size was refused, so its data must be released
    // although no rows were ever loaded.
    EXPECT_EQ(g_tiny.load, 0);
    EXPECT_EQ(g_tiny.cleanup, 1);

    LineLoad lines;
    LoadLines(&lines, kTiny, "tiny");
    EXPECT_FALSE(lines.started);
    EXPECT_EQ(g_tiny.cleanup, 2);
}

TEST_F(ImageTypes, PalettizedScreensLendTheirPaletteAndDepth) {
    // Being static lets the captureless lambda below write to it; a lambda with captures would not
    // convert to the function pointer that registration takes.
    static int depthSeen;
    g_imageScreenDepth = [] { return 8; };
    g_imageScreenPalette = [](RGBEntry* colours, int count) {
        for (int i = 0; i < count; ++i) colours[i] = RGBEntry{7, 8, 9, 0};
        return count;
    };
    ASSERT_TRUE(RegisterBitmapFileType(
        "probe",
        [](ReadWriteStream* s, MyBitmap* bmp, RGBEntry* pal) -> void* {
            // These checks run inside init, so they show that depth, flags and palette are set up
            // before the reader is called; the caller's flags of all ones must be gone by then.
            depthSeen = bmp->depth;
            EXPECT_EQ(bmp->flags, 0u);
            EXPECT_EQ(pal[255].b, 9);
            return TinyInit(s, bmp, pal);
        },
        TinyLoad, TinyCleanup, nullptr, nullptr));
    Loaded l;
    l.bmp.flags = 0xFFFFFFFF;
    LoadFromMem(&l, kTiny, "probe");
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(depthSeen, 8);

    // On the 32-bit screen the palette array is left to the reader.
    g_imageScreenDepth = [] { return 32; };
    Loaded deep;
    deep.pal[255] = RGBEntry{1, 2, 3, 4};
    LoadFromMem(&deep, SmallBmp(), "bmp");
    EXPECT_EQ(deep.result, 0);
    EXPECT_EQ(deep.pal[255].r, 1);
}

// Nine one-bit pixels need two bytes, or four when aligned. At depth 2 three pixels take two
// bytes, as at depth 4, not the one that six bits would fill; depth 15 counts as two bytes a
// pixel. In the last row 0x40000000 * 4 is 2^32, which would wrap to 0, so the pitch becomes
// UINT32_MAX.
TEST(ImagePitch, RowBytesByDepth) {
    struct Case {
        int depth;
        uint32_t width;
        BOOL align;
        uint32_t pitch;
        int bpp;
    } cases[] = {
        {1, 9, FALSE, 2, 1},   {1, 9, TRUE, 4, 1},    {4, 3, FALSE, 2, 1},  {2, 3, FALSE, 2, 1},
        {8, 5, FALSE, 5, 1},   {8, 5, TRUE, 8, 1},    {16, 3, FALSE, 6, 2}, {16, 3, TRUE, 8, 2},
        {24, 3, FALSE, 9, 3},  {24, 3, TRUE, 12, 3},  {32, 3, TRUE, 12, 4}, {15, 1, FALSE, 2, 2},
        {32, 0x40000000u, FALSE, UINT32_MAX, 4},  // a row that does not fit 32 bits
    };
    for (const Case& c : cases) {
        uint32_t pitch = 0;
        EXPECT_EQ(ComputeImagePitch(c.depth, c.width, &pitch, c.align), c.bpp) << c.depth;
        EXPECT_EQ(pitch, c.pitch) << c.depth << " x " << c.width;
    }
}

}  // namespace
