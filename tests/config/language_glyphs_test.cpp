// Every language shows: each caption of a language, as the window system
// holds it after a change to that language (the main file's captions for
// English and Chinese, the caption file's for the others, in the language's
// charset), has a real glyph for every character in the fonts that draw the
// text of both outputs (system font slots 4 and 6, made as a language change
// makes them). A TrueType face answers glyph index 0 for a character it
// lacks and draws its missing-glyph box; a raw bitmap font draws the default
// character for one outside its table and nothing for an empty cell.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "capture.h"
#include "config/layout_internal.h"
#include "engine_fixture.h"
#include "etc_fixture.h"
#include "font/raw_font_internal.h"
#include "font/truetype_internal.h"
#include "iconv_text.h"
#include "text.h"

namespace {

const char* const kLanguageNames[LANG_COUNT] = {
    "English", "Chinese", "Russian",   "Ukrainian", "Polish",   "Greek",   "French",     "Turkish",
    "Czech",   "Hungarian", "German",  "Romanian",  "Italian",  "Spanish", "Portuguese", "Dutch",
};

std::string Utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Hex(unsigned cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// Characters that draw nothing on purpose: an empty raw cell is their glyph.
bool IsBlank(unsigned cp) { return cp == 0x20 || cp == 0xA0 || cp == 0x3000; }

// Why the device font has no real glyph for the character, or "" when it has.
std::string MissingGlyph(const DevFont* df, const unsigned char* ch, int len, unsigned cp) {
    switch (fontGetTypeFromName(df->name)) {
        case FONT_TYPE_TTF: {
            const int glyph = TrueTypeGlyphIndex(df, ch, len);
            if (glyph < 0) return "not a TrueType instance";
            return glyph == 0 ? "glyph index 0 (the missing-glyph box)" : "";
        }
        case FONT_TYPE_RBF: {
            const std::span<const unsigned char> cell = RawFontGlyphCell(df, ch, len);
            if (cell.empty()) return "outside the raw glyph table (the default character)";
            const bool inked = std::any_of(cell.begin(), cell.end(), [](unsigned char b) { return b != 0; });
            return inked || IsBlank(cp) ? "" : "an empty raw glyph cell";
        }
        default:
            return "a device font of no known driver";
    }
}

std::string FontName(int slot) { return slot < 0 ? "list font" : "slot " + std::to_string(slot) + " font"; }

// Walks the text as the text output does (the multi-byte charset first, the
// single-byte one takes what it refuses) and adds a line for every
// character without a real glyph in the device font that draws it.
void CheckText(const LogFont* font, int slot, const std::string& where, const char* text,
               std::vector<std::string>* faults) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const int len = static_cast<int>(std::strlen(text));
    for (int pos = 0; pos < len;) {
        const DevFont* df = nullptr;
        int n = 0;
        if (font->mbc_devfont && (n = font->mbc_devfont->charset_ops->len_first_char(bytes + pos, len - pos)) > 0) {
            df = font->mbc_devfont;
        } else if ((n = font->sbc_devfont->charset_ops->len_first_char(bytes + pos, len - pos)) > 0) {
            df = font->sbc_devfont;
        } else {
            faults->push_back(where + ": byte " + std::to_string(bytes[pos]) + " at " + std::to_string(pos) +
                              " is no character of the " + FontName(slot) + "'s charsets");
            return;
        }
        const unsigned cp = df->charset_ops->to_unicode(bytes + pos, n);
        if (cp != '\t') {
            const std::string why = MissingGlyph(df, bytes + pos, n, cp);
            if (!why.empty())
                faults->push_back(where + ": character \"" + Utf8(cp) + "\" " + Hex(cp) + " in " +
                                  FontName(slot) + " " + df->name + " (" + df->charset_ops->name +
                                  "): " + why);
        }
        pos += n;
    }
}

// The layout built from the project's files in English, the device fonts
// loaded, the configuration files unloaded as after the start.
class LanguageFontsTest : public ProjectLayoutTest {
protected:
    void SetUp() override {
        ProjectLayoutTest::SetUp();
        ASSERT_EQ(InitEtcFiles(), 1);
        OutputCapture quiet;
        ASSERT_EQ(InitWinInfo(), 1);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        UnloadGuiEtcFiles();
    }
    void TearDown() override {
        DestroySysLogFonts();
        UnloadTrueTypeFonts();
        UnloadRawBitmapFonts();
        ResetDevFontLists();
        ProjectLayoutTest::TearDown();
    }
};

class LanguageGlyphsTest : public LanguageFontsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LanguageGlyphsTest, EveryCaptionHasARealGlyphInTheTextFonts) {
    const int index = GetParam();
    const int code = LangIndexToCode(index);
    const std::string language = std::string(kLanguageNames[index]) + " (index " + std::to_string(index) + ")";

    // The change to the language: its captions, then its system fonts.
    SystemInfo.language = code;
    {
        OutputCapture capture;
        ASSERT_EQ(ReloadWinCaptions(), 1);
        capture.Take();
        ASSERT_EQ(capture.Out() + capture.Err(), "") << language;
    }
    SysFontSet* set = nullptr;
    {
        OutputCapture quiet;
        set = BuildSysFontSet(code);
    }
    ASSERT_NE(set, nullptr) << language;
    DestroySysFontSet(SwapSysFontSet(set));
    char charset[LANG_CHARSET_LEN];
    GetLangCharsetName(index, charset);
    const LogFont* text = g_SysLogFont[4];
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ((text->mbc_devfont ? text->mbc_devfont : text->sbc_devfont)->charset_ops->name, charset)
        << language << ": the main output's text font is in the language's charset";

    // A caption in the failure lines, read back in the language's charset.
    auto shown = [&](const char* caption) {
        return "\"" + ConvertText(caption, IconvCharset(charset).c_str(), "UTF-8").value_or(caption) + "\"";
    };
    std::vector<std::string> faults;
    int captions = 0;
    const layout::Database& db = layout::Db();
    for (int slot : {4, 6}) {
        const LogFont* font = g_SysLogFont[slot];
        ASSERT_NE(font, nullptr) << slot;
        for (int w = 0; w < db.winCount; ++w) {
            const std::string window = db.winNames[w];
            CheckText(font, slot, language + " window " + window + " caption " + shown(db.winInfos[w].caption),
                      db.winInfos[w].caption, &faults);
            ++captions;
            for (int r = 0; r < db.winInfos[w].controlnumber; ++r) {
                const CtrlInfo& rec = db.ctrlInfos[db.ctrlFirst[w] + r];
                if (rec.caption == nullptr) continue;
                CheckText(font, slot,
                          language + " window " + window + " control " + rec.name + " " + shown(rec.caption),
                          rec.caption, &faults);
                ++captions;
            }
        }
    }
    EXPECT_GT(captions, 1000) << language;
    std::string report;
    for (size_t i = 0; i < faults.size() && i < 40; ++i) report += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " characters without a glyph; the first:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageGlyphsTest, ::testing::Range(0, static_cast<int>(LANG_COUNT)),
                         [](const auto& info) { return std::string(kLanguageNames[info.param]); });

// The language list names each language in a font of the language's own
// charset (raw bitmap fonts for the raw-bitmap languages): every name has a
// real glyph for each of its characters there.
TEST_F(LanguageFontsTest, EveryLanguageListNameHasARealGlyphInItsListFont) {
    SysFontSet* set = nullptr;
    {
        OutputCapture quiet;
        set = BuildSysFontSet(LangIndexToCode(0));
        ASSERT_NE(set, nullptr);
        DestroySysFontSet(SwapSysFontSet(set));
        ASSERT_EQ(InitLangBoxFont(), 1);
        ASSERT_EQ(InitLangBoxStrings(), 1);
    }
    std::vector<std::string> faults;
    for (int index = 0; index < LANG_BOX_STRINGS; ++index) {
        const char* name = nullptr;
        ASSERT_EQ(GetLangBoxString(index, &name), 1) << index;
        ASSERT_NE(langbox_font[index], nullptr) << index;
        CheckText(langbox_font[index], -1, std::string(kLanguageNames[index]) + " list name", name, &faults);
    }
    std::string report;
    for (const std::string& fault : faults) report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
