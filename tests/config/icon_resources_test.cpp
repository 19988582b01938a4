// Our icon and cursor files (res/icon/, res/cursor/) against their generator
// (tools/gen_icons.cpp) and against the rules of the window system's .ico and
// .cur readers: every committed file is exactly what the generator writes,
// every header field a reader checks holds a value it accepts, every size
// and offset stays inside the file, the images read back by the readers'
// rules are the pictures drawn, and both configuration files name the files
// by the keys their readers look up.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "etc_fixture.h"
#include "icon_files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using iconart::Picture;
using iconart::ResourceFile;
using iconart::Rgb;

const char kRegenerate[] = "regenerate with tools/gen_icons (the command is at the top of tools/gen_icons.cpp)";

// The checkout's files, not the build tree's copy the program runs over.
std::string Committed(const std::string& path) { return TempDir::Read(SVT_SOURCE_DIR "/res/" + path); }

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Little-endian fields of a file; a read past its end is recorded, not made.
class FileBytes {
public:
    explicit FileBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    size_t Size() const { return bytes_.size(); }
    bool Overrun() const { return overrun_; }
    unsigned U8(size_t at) {
        if (at >= bytes_.size()) {
            overrun_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at]);
    }
    unsigned U16(size_t at) { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(size_t at) { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }

private:
    std::string bytes_;
    bool overrun_ = false;
};

// Row sizes as the readers compute them.
int XorRowBytes(int w, int bits) {
    return bits == 1 ? ((w >> 3) + 3) & ~3 : bits == 4 ? ((w >> 1) + 3) & ~3 : (w + 3) & ~3;
}
int AndRowBytes(int w) { return ((w >> 3) + 3) & ~3; }

// Reads an image the way the readers combine it with the screen: the XOR
// image from `xorAt`, the mask from `andAt`, rows bottom row first. An
// uncovered pixel must leave the screen alone, so its XOR value must be 0.
Picture ReadImage(FileBytes& f, int w, int h, int bits, const std::vector<Rgb>& palette, size_t xorAt,
                  size_t andAt) {
    Picture p(w, h);
    const int xorRow = XorRowBytes(w, bits), andRow = AndRowBytes(w);
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const int bit = x * bits;
            const unsigned v = (f.U8(xorAt + row * xorRow + (bit >> 3)) >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
            const bool clear = (f.U8(andAt + row * andRow + (x >> 3)) >> (7 - (x & 7))) & 1;
            if (clear)
                EXPECT_EQ(v, 0u) << "an uncovered pixel with an XOR value changes the screen at " << x << ", " << y;
            else
                p.Set(x, y, palette[v]);
        }
    }
    return p;
}

void ExpectSamePicture(const Picture& read, const Picture& drawn) {
    ASSERT_EQ(read.w, drawn.w);
    ASSERT_EQ(read.h, drawn.h);
    for (int y = 0; y < drawn.h; ++y) {
        for (int x = 0; x < drawn.w; ++x) {
            ASSERT_EQ(read.Covered(x, y), drawn.Covered(x, y)) << x << ", " << y;
            if (drawn.Covered(x, y)) {
                const Rgb a = read.At(x, y), b = drawn.At(x, y);
                ASSERT_TRUE(a == b) << x << ", " << y;
            }
        }
    }
}

std::vector<Rgb> ReadPalette(FileBytes& f, size_t at, int entries) {
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i) {
        const size_t e = at + 4 * static_cast<size_t>(i);
        palette.push_back(Rgb{static_cast<std::uint8_t>(f.U8(e + 2)), static_cast<std::uint8_t>(f.U8(e + 1)),
                              static_cast<std::uint8_t>(f.U8(e))});
    }
    return palette;
}

std::vector<ResourceFile> Files(const char* folder) {
    std::vector<ResourceFile> out;
    for (ResourceFile& f : iconart::BuildResourceFiles())
        if (f.path.starts_with(folder)) out.push_back(std::move(f));
    return out;
}

TEST(IconResources, CommittedFilesAreWhatTheGeneratorWrites) {
    TempDir dir;
    iconart::WriteResourceFiles(dir.Path());
    std::set<std::string> generated;
    for (const ResourceFile& f : iconart::BuildResourceFiles()) {
        SCOPED_TRACE(f.path);
        generated.insert(f.path);
        const std::string written = TempDir::Read(dir.File(f.path));
        EXPECT_EQ(written, AsString(f.bytes));
        EXPECT_EQ(Committed(f.path), written) << kRegenerate;
        EXPECT_FALSE(fs::exists(dir.File(f.path + ".tmp")));
    }
    // No file in the folders that the generator does not write.
    for (const char* folder : {"icon", "cursor", "bmp"})
        for (const auto& entry : fs::directory_iterator(fs::path(SVT_SOURCE_DIR) / "res" / folder))
            EXPECT_TRUE(generated.count(std::string(folder) + "/" + entry.path().filename().string()))
                << entry.path() << " is not generated";
}

// The icon reader: type 1; per directory entry a width and height that are
// multiples of 16, a colour count of 0, 2 or 16, planes 0 or 1 and at most
// 8 bits per pixel; at the image's offset an information header with planes
// 1 and the depth, the colour table, the XOR image and the AND mask.
TEST(IconResources, IconFilesKeepTheReadersRules) {
    for (const ResourceFile& icon : Files("icon/")) {
        SCOPED_TRACE(icon.path);
        FileBytes f(Committed(icon.path));
        ASSERT_GT(f.Size(), 6u) << kRegenerate;
        EXPECT_EQ(f.U16(0), 0u);
        EXPECT_EQ(f.U16(2), 1u) << "type";
        const unsigned count = f.U16(4);
        ASSERT_EQ(count, 2u) << "the large and the small icon";
        size_t end = 6 + 16 * count;
        for (unsigned n = 0; n < count; ++n) {
            SCOPED_TRACE(n == 0 ? "large icon, image 0" : "small icon, image 1");
            const size_t e = 6 + 16 * n;
            const int w = static_cast<int>(f.U8(e)), h = static_cast<int>(f.U8(e + 1));
            EXPECT_EQ(w, n == 0 ? 32 : 16);
            EXPECT_EQ(h, w);
            const unsigned colours = f.U8(e + 2);
            const unsigned planes = f.U16(e + 4);
            const int bits = static_cast<int>(f.U16(e + 6));
            ASSERT_TRUE(bits == 1 || bits == 4 || bits == 8) << bits;
            EXPECT_EQ(colours, bits == 8 ? 0u : 1u << bits);
            EXPECT_EQ(f.U8(e + 3), 0u);
            EXPECT_TRUE(planes == 0 || planes == 1);
            const std::uint32_t size = f.U32(e + 8);
            const std::uint32_t offset = f.U32(e + 12);
            EXPECT_EQ(offset, end) << "images follow each other";
            ASSERT_LE(size_t{offset} + size, f.Size());

            // The information header; its width and height are not used,
            // but stay what the format says (the height counts both images).
            EXPECT_EQ(f.U32(offset), 40u);
            EXPECT_EQ(f.U32(offset + 4), static_cast<std::uint32_t>(w));
            EXPECT_EQ(f.U32(offset + 8), static_cast<std::uint32_t>(2 * h));
            EXPECT_EQ(f.U16(offset + 12), 1u) << "planes";
            EXPECT_EQ(f.U16(offset + 14), static_cast<unsigned>(bits));
            EXPECT_EQ(f.U32(offset + 16), 0u) << "compression";
            const size_t table = offset + 40;
            const size_t data = table + 4 * (size_t{1} << bits);
            const size_t xorBytes = static_cast<size_t>(XorRowBytes(w, bits) * h);
            const size_t andBytes = static_cast<size_t>(AndRowBytes(w) * h);
            EXPECT_EQ(f.U32(offset + 20), xorBytes + andBytes) << "image size";
            EXPECT_EQ(data + xorBytes + andBytes, size_t{offset} + size) << "the mask ends the image";
            end = offset + size;

            const std::vector<Rgb> palette = ReadPalette(f, table, 1 << bits);
            const Picture read = ReadImage(f, w, h, bits, palette, data, data + xorBytes);
            ExpectSamePicture(read, icon.images[n]);
        }
        EXPECT_EQ(end, f.Size()) << "nothing after the last image";
        EXPECT_FALSE(f.Overrun());
    }
}

// The cursor reader: type 2; the first image, 32 x 32, with its hot spot; at
// its offset planes 1 and 1 or 4 bits per pixel; the image size counts the
// XOR image and the 128-byte AND mask, which are the last bytes of the data.
TEST(IconResources, CursorFilesKeepTheReadersRules) {
    for (const ResourceFile& cursor : Files("cursor/")) {
        SCOPED_TRACE(cursor.path);
        FileBytes f(Committed(cursor.path));
        ASSERT_GT(f.Size(), 22u) << kRegenerate;
        EXPECT_EQ(f.U16(0), 0u);
        EXPECT_EQ(f.U16(2), 2u) << "type";
        EXPECT_EQ(f.U16(4), 1u);
        EXPECT_EQ(f.U8(6), 32u);
        EXPECT_EQ(f.U8(7), 32u);
        const int hotX = static_cast<int>(f.U16(10)), hotY = static_cast<int>(f.U16(12));
        EXPECT_EQ(hotX, cursor.hotX);
        EXPECT_EQ(hotY, cursor.hotY);
        const std::uint32_t size = f.U32(14);
        const std::uint32_t offset = f.U32(18);
        EXPECT_EQ(offset, 22u);
        ASSERT_EQ(size_t{offset} + size, f.Size());

        EXPECT_EQ(f.U32(offset), 40u);
        EXPECT_EQ(f.U32(offset + 4), 32u);
        EXPECT_EQ(f.U32(offset + 8), 64u);
        EXPECT_EQ(f.U16(offset + 12), 1u) << "planes";
        const int bits = static_cast<int>(f.U16(offset + 14));
        ASSERT_TRUE(bits == 1 || bits == 4) << bits;
        EXPECT_EQ(f.U8(8), 1u << bits) << "colour count";
        EXPECT_EQ(f.U32(offset + 16), 0u) << "compression";
        const std::uint32_t imageSize = f.U32(offset + 20);
        const size_t xorBytes = static_cast<size_t>(XorRowBytes(32, bits) * 32);
        EXPECT_EQ(xorBytes, bits == 1 ? 128u : 512u);
        ASSERT_EQ(imageSize, xorBytes + 128);
        const size_t data = offset + 40 + 4 * (size_t{1} << bits);
        ASSERT_EQ(data + imageSize, f.Size()) << "the data end the file";

        // The readers never use the colour table; it holds the colours the
        // cursor is shown in, for any other reader of the file.
        std::vector<Rgb> palette = ReadPalette(f, offset + 40, 1 << bits);
        if (bits == 1) {
            EXPECT_TRUE(palette[0] == (Rgb{0, 0, 0}) && palette[1] == (Rgb{255, 255, 255}));
        } else {
            for (int i = 0; i < 16; ++i) EXPECT_TRUE(palette[static_cast<size_t>(i)] == iconart::kDefaultPalette16[i]) << i;
        }
        const Picture read = ReadImage(f, 32, 32, bits, palette, data, data + imageSize - 128);
        ExpectSamePicture(read, cursor.images[0]);
        EXPECT_TRUE(read.Covered(hotX, hotY)) << "the hot spot lies on the picture";
        EXPECT_FALSE(f.Overrun());
    }
}

// Both configuration files: [iconinfo] and [cursorinfo] name the generated
// files in the generator's order, within the lengths the readers take.
class IconResourceKeysTest : public EtcTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IconResourceKeysTest, ConfigurationNamesTheFiles) {
    LoadedEtc etc(GetParam());
    ASSERT_NE(etc.get(), nullptr);
    auto text = [&](const char* section, const std::string& key, size_t limit) {
        char buf[512] = {};
        EXPECT_EQ(GetValueFromEtc(etc.get(), section, key.c_str(), buf, sizeof buf), 0) << section << " " << key;
        const std::string value(buf);
        EXPECT_LE(value.size(), limit) << section << " " << key;
        return value;
    };
    auto number = [&](const char* section, const char* key) {
        int n = -1;
        EXPECT_EQ(GetIntValueFromEtc(etc.get(), section, key, &n), 0) << section << " " << key;
        return n;
    };
    struct Kind {
        const char* section;
        const char* folder;
        const char* pathKey;
        const char* countKey;
        const char* key;
        int count;
    };
    const Kind kinds[] = {
        {"iconinfo", "icon/", "iconpath", "iconnumber", "icon", 5},
        {"cursorinfo", "cursor/", "cursorpath", "cursornumber", "cursor", 11},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.section);
        const std::vector<ResourceFile> files = Files(kind.folder);
        ASSERT_EQ(static_cast<int>(files.size()), kind.count);
        EXPECT_EQ(number(kind.section, kind.countKey), kind.count);
        // cursornumber is read into 10 characters, file names into 63 and
        // paths into 255; the path is joined to a name without a separator.
        EXPECT_LE(text(kind.section, kind.countKey, 10).size(), 10u);
        const std::string path = text(kind.section, kind.pathKey, 255);
        EXPECT_EQ(path, std::string("../res/") + kind.folder);
        for (int i = 0; i < kind.count; ++i) {
            const std::string name = text(kind.section, kind.key + std::to_string(i), 63);
            EXPECT_EQ(kind.folder + name, files[static_cast<size_t>(i)].path) << kind.key << i;
            EXPECT_TRUE(fs::is_regular_file(path + name)) << path + name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Res, IconResourceKeysTest,
                         ::testing::Values("../res/conf/1024x768.cfg", "../res/conf/720x576.cfg"),
                         [](const auto& info) { return info.index == 0 ? "Main" : "Cvbs"; });

}  // namespace
