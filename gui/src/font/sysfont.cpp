// The system fonts: the nine slots of g_SysLogFont made from [systemfont]
// and [extrafontsize] for the current language, the table that owns their
// fonts, the fifteen fonts of the language list, and the exported queries of
// their sizes and widths.
//
// A set of system fonts is built whole before it is put in the slots, so a
// language change that cannot make its fonts keeps the old ones. No locks:
// fonts are made and destroyed on the GUI thread during the start, a
// language change or the stop, while no other thread draws text.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "config.h"
#include "output_state.h"
#include "process_end.h"
#include "text.h"

LogFont* g_SysLogFont[SYS_LOGFONT_COUNT] = {};
LogFont* langbox_font[LANG_BOX_STRINGS] = {};

// The fonts of one language: the table that owns them (font_number fonts,
// then the extra fonts, then the size-16 font) and what each slot holds.
struct SysFontSet {
    LogFont* table[SYS_LOGFONT_COUNT] = {};
    int count = 0;
    LogFont* slots[SYS_LOGFONT_COUNT] = {};

    ~SysFontSet() {
        for (LogFont*& font : table) {
            DestroyLogFont(font);
            font = nullptr;
        }
    }
};

namespace {

constexpr int kFontNameLen = 80;   // names of at most 78 characters
constexpr int kTextFontSize = 16;  // the second output's text font
constexpr int kMaxExtraFonts = 2;  // slots 7 and 8
constexpr int kExtraSlot = 7;
constexpr int kCvbsSlot = 6;

SysFontSet* g_sysFontTable = nullptr;  // the set in the slots

// The sets language changes took out of the slots. A window made before a
// change that the change did not close (a message box over another
// output's screen, say) keeps the font it was given and draws with it at its
// next paint: the fonts stay until the stop, one set per change.
std::vector<std::unique_ptr<SysFontSet>>& g_retiredSets = NeverDestroyed<std::vector<std::unique_ptr<SysFontSet>>>();

struct FontName {
    char text[kFontNameLen] = "";
    char type[FONT_FIELD_LEN + 1] = "";
    char family[FONT_FIELD_LEN + 1] = "";
    char style[FONT_STYLE_LETTERS + 1] = "";
    char charset[FONT_FIELD_LEN + 1] = "";
    int height = -1;
};

bool ReadFontName(int i, FontName& name) {
    char key[16];
    std::snprintf(key, sizeof key, "font%d", i);
    if (GetGuiEtcValue("systemfont", key, name.text, sizeof name.text) != ETC_OK) name.text[0] = '\0';
    const bool ok = fontGetTypeNameFromName(name.text, name.type) == 1 &&
                    fontGetFamilyFromName(name.text, name.family) == 1 &&
                    fontGetStyleTextFromName(name.text, name.style) == 1 &&
                    fontGetCharsetFromName(name.text, name.charset) == 1 &&
                    (name.height = fontGetHeightFromName(name.text)) >= 0;
    if (!ok) std::fprintf(stderr, "GDI: Invalid system logical font name: %s.\n", name.text);
    return ok;
}

LogFont* CreateFromLetters(const char* type, const char* family, const char* charset,
                           const char* style, int size) {
    return CreateLogFont(type, family, charset, style[0], style[1], style[2], style[3], style[4],
                         style[5], size, 0);
}

// A font of the language font's type, family and charset with the style
// letters of its configured name, at another size.
LogFont* SizedLike(const LogFont* base, const char* style, int size) {
    return CreateFromLetters(base->type, base->family, base->charset, style, size);
}

struct Counts {
    int fonts;
    int extras;
};

// font_number (0 when missing or below 1) and extra_number (missing: 0).
// A sum above the nine places gives 8 and 0; the extra fonts have slots 7
// and 8 only.
Counts ReadCounts() {
    Counts c{0, 0};
    if (GetGuiEtcIntValue("systemfont", "font_number", &c.fonts) != ETC_OK || c.fonts < 1) c.fonts = 0;
    if (GetGuiEtcIntValue("extrafontsize", "extra_number", &c.extras) != ETC_OK || c.extras < 0)
        c.extras = 0;
    if (static_cast<long long>(c.fonts) + c.extras > SYS_LOGFONT_COUNT) c = {SYS_LOGFONT_COUNT - 1, 0};
    if (c.extras > kMaxExtraFonts) c.extras = kMaxExtraFonts;
    return c;
}

// The configured language: [menuinfo] language, else the device
// configuration's.
int ConfiguredLanguage() {
    int code = 0;
    if (GetGuiEtcIntValue("menuinfo", "language", &code) != ETC_OK || code < 1)
        code = static_cast<int>(GetDeviceConfig()->language);
    return code;
}

// Builds the set; font i > 0 is matched with the new font 0 in slot 0, as
// the start does, and the slot is given back afterwards.
class Builder {
public:
    explicit Builder(int code)
        : index_(LangCodeToIndex(code)), saved0_(g_SysLogFont[0]), set_(std::make_unique<SysFontSet>()) {
        GetLangCharsetName(index_, charset_);
    }
    ~Builder() { g_SysLogFont[0] = saved0_; }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    std::unique_ptr<SysFontSet> Build() {
        if (!BuildAll()) {
            std::fprintf(stderr, "GDI: Error in creating system logical fonts!\n");
            return nullptr;
        }
        return std::move(set_);
    }

private:
    bool BuildAll() {
        const Counts counts = ReadCounts();
        if (counts.fonts == 0) return false;
        set_->count = counts.fonts + counts.extras;
        int langFont = -1;
        for (int i = 0; i < counts.fonts; ++i)
            if (!BuildConfigured(i, langFont)) return false;
        if (langFont < 0) {
            std::printf("Find font id failed,set font0 default!\n");
            langFont = 0;
        }
        LogFont* lang = set_->table[langFont];
        for (int s = 1; s < SYS_LOGFONT_COUNT; ++s) set_->slots[s] = lang;
        FontName name;
        if ((lang->size != kTextFontSize || counts.extras > 0) && !ReadFontName(langFont, name)) return false;
        if (lang->size != kTextFontSize && !BuildSize16(lang, name.style)) return false;
        if (counts.extras == 0) {
            std::printf("Can't find extra seciton,use defaut extra logical font!\n");
            return true;
        }
        if (IsRbfLanguage(index_)) {
            set_->slots[kExtraSlot] = set_->slots[kCvbsSlot];
            return true;
        }
        for (int k = 0; k < counts.extras; ++k)
            if (!BuildExtra(lang, name.style, counts.fonts + k, k)) return false;
        return true;
    }

    bool BuildConfigured(int i, int& langFont) {
        FontName name;
        if (!ReadFontName(i, name)) return false;
        if (i == 0) {
            std::snprintf(name.charset, sizeof name.charset, "%s", IsRbfLanguage(index_) ? "ISO8859-1" : charset_);
            const CharsetOps* ops = MatchCharsetOps(name.charset);
            if (ops && ops->bytes_maxlen_char >= 2) {
                std::fprintf(stderr, "GDI: First system font should be a single-byte charset. font_name: %s\n",
                             name.text);
                return false;
            }
        }
        if (langFont < 0 && std::strcmp(name.charset, charset_) == 0) langFont = i;
        LogFont* font = CreateFromLetters(name.type, name.family, name.charset, name.style, name.height);
        if (!font) {
            std::fprintf(stderr, "GDI: Error when creating system logical font.\n");
            return false;
        }
        set_->table[i] = font;
        if (i == 0) g_SysLogFont[0] = set_->slots[0] = font;
        return true;
    }

    // The second output's text font, in the place after all others.
    bool BuildSize16(const LogFont* lang, const char* style) {
        if (set_->count >= SYS_LOGFONT_COUNT) {
            std::fprintf(stderr, "GDI: No place left for the system font of size %d.\n", kTextFontSize);
            return false;
        }
        LogFont* font = SizedLike(lang, style, kTextFontSize);
        if (!font) {
            std::fprintf(stderr, "GDI: Error when creating system extra logical font.\n");
            return false;
        }
        set_->table[set_->count++] = font;
        set_->slots[kCvbsSlot] = font;
        return true;
    }

    bool BuildExtra(const LogFont* lang, const char* style, int place, int k) {
        char key[24];
        std::snprintf(key, sizeof key, "extra_font%d", k);
        int size = 0;
        if (GetGuiEtcIntValue("extrafontsize", key, &size) != ETC_OK) return false;
        LogFont* font = SizedLike(lang, style, size);
        if (!font) {
            std::fprintf(stderr, "GDI: Error when creating system extra logical font.\n");
            return false;
        }
        set_->table[place] = font;
        set_->slots[kExtraSlot + k] = font;
        return true;
    }

    int index_;
    char charset_[LANG_CHARSET_LEN] = "";
    LogFont* saved0_;
    std::unique_ptr<SysFontSet> set_;
};

bool InTable(const SysFontSet* set, const LogFont* font) {
    if (!set || !font) return false;
    for (const LogFont* f : set->table)
        if (f == font) return true;
    return false;
}

void DestroyLangBoxFonts() {
    for (LogFont*& font : langbox_font) {
        DestroyLogFont(font);
        font = nullptr;
    }
}

DevFont* SbcOf(int slot) {
    const LogFont* font = GetSysLogFontByIndex(slot);
    return font ? font->sbc_devfont : nullptr;
}

}  // namespace

SysFontSet* BuildSysFontSet(int code) {
    if (code < 1) code = static_cast<int>(GetDeviceConfig()->language);
    Builder builder(code);
    return builder.Build().release();
}

SysFontSet* SwapSysFontSet(SysFontSet* set) {
    SysFontSet* old = g_sysFontTable;
    for (int s = 0; s < SYS_LOGFONT_COUNT; ++s) g_SysLogFont[s] = set ? set->slots[s] : nullptr;
    g_sysFontTable = set;
    return old;
}

void DestroySysFontSet(SysFontSet* set) { std::unique_ptr<SysFontSet> owned(set); }

void RetireSysFontSet(SysFontSet* set) {
    if (set) g_retiredSets.emplace_back(set);
}

int CreateSysLogFonts() {
    SysFontSet* set = BuildSysFontSet(ConfiguredLanguage());
    if (!set) return 0;
    DestroySysFontSet(SwapSysFontSet(set));
    return 1;
}

int IsSysLogFontRepeated(int slot) {
    if (slot < 0 || slot >= SYS_LOGFONT_COUNT) return 0;
    for (int s = 0; s < slot; ++s)
        if (g_SysLogFont[s] == g_SysLogFont[slot]) return 1;
    return 0;
}

void DestroySysFontTable() {
    // The slots that hold fonts of the table are emptied with it; a slot set
    // from elsewhere is not ours to destroy.
    for (LogFont*& slot : g_SysLogFont)
        if (InTable(g_sysFontTable, slot)) slot = nullptr;
    DestroySysFontSet(g_sysFontTable);
    g_sysFontTable = nullptr;
}

void DestroySysLogFonts() {
    // Every font of the table is destroyed once, also those that no slot
    // holds (configured fonts other than font0 and the language font).
    DestroySysFontTable();
    g_retiredSets.clear();
    DestroyLangBoxFonts();
}

int InitLangBoxFont() {
    char name[kFontNameLen];
    if (GetGuiEtcValue("systemfont", "font0", name, sizeof name) != ETC_OK) {
        std::fprintf(stderr, "InitLangBoxFont:GetGuiEtcValue failed\n");
        return 0;
    }
    const int height = fontGetHeightFromName(name);
    if (height == -1) {
        std::fprintf(stderr, "InitLangBoxFont:fontGetHeightFromName failed\n");
        return 0;
    }
    DestroyLangBoxFonts();
    for (int i = 0; i < LANG_BOX_STRINGS; ++i) {
        char charset[LANG_CHARSET_LEN];
        GetLangCharsetName(i, charset);
        langbox_font[i] = CreateLogFont(IsRbfLanguage(i) ? "rbf" : "ttf", "times", charset, 'r', 'r', 'n',
                                        'c', 'n', 'n', height, 0);
        if (!langbox_font[i]) {
            std::printf("CreateLogFont %d Failed!\n", i);
            std::fprintf(stderr, "GDI: Error in creating system logical fonts!\n");
            DestroyLangBoxFonts();
            return 0;
        }
    }
    return 1;
}

LogFont* GetSysLogFontByIndex(int slot) {
    return slot >= 0 && slot < SYS_LOGFONT_COUNT ? g_SysLogFont[slot] : nullptr;
}

const char* GetSysCharset(BOOL mbc) {
    const LogFont* font = GetSysLogFontByIndex(mbc ? 1 : 0);
    const DevFont* df = font ? (mbc ? font->mbc_devfont : font->sbc_devfont) : nullptr;
    return df && df->charset_ops ? df->charset_ops->name : nullptr;
}

int GetSysFontAveWidth(int slot) {
    DevFont* df = SbcOf(slot);
    return df ? df->font_ops->get_ave_width(GetSysLogFontByIndex(slot), df) : 0;
}

int GetSysFontMaxWidth(int slot) {
    DevFont* df = SbcOf(slot);
    return df ? df->font_ops->get_max_width(GetSysLogFontByIndex(slot), df) : 0;
}

int GetSysFontHeight(int slot) {
    const LogFont* font = GetSysLogFontByIndex(slot);
    return font ? font->size : 0;
}

int GetSysCharWidth() { return GetSysFontAveWidth(0); }

int GetSysCCharWidth() {
    LogFont* font = GetSysLogFontByIndex(1);
    DevFont* mbc = font ? font->mbc_devfont : nullptr;
    return mbc ? mbc->font_ops->get_ave_width(font, mbc) : 2 * GetSysCharWidth();
}

int GetSysCharHeight() { return GetSysFontHeight(0); }
