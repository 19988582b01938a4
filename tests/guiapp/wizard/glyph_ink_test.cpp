// What the system fonts draw reaches the screen whole, in every language.
//
// Every printable ASCII character, in every system font of every language
// (the fonts a change to the language builds), is found in the frame buffer
// as the font draws it whole, in a label exactly one line high, in a list row
// and in a message box: a glyph that reaches past the font's cell (DejaVu
// Sans's underscore lies one row below it) was cut off by the line's clip.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "capture.h"
#include "control.h"
#include "control_listview.h"
#include "glyph_ink.h"
#include "screen_harness.h"

namespace {

// The printable ASCII characters in pieces of at most `length`: a label or a
// list row takes half of them on one line, a message box a quarter.
std::vector<std::string> AsciiPieces(size_t length) {
    std::vector<std::string> pieces(1);
    for (char c = '!'; c <= '~'; ++c) {
        if (pieces.back().size() == length) pieces.emplace_back();
        pieces.back() += c;
    }
    return pieces;
}

constexpr size_t kLinePiece = 47;
constexpr size_t kBoxPiece = 24;

// Fonts that draw alike: the same device fonts at the same size.
std::string FontKey(const LogFont* font) {
    std::string key = std::string(font->sbc_devfont->name) + "/" + font->sbc_devfont->charset_ops->name;
    if (font->mbc_devfont) key += std::string("+") + font->mbc_devfont->name;
    return key + "@" + std::to_string(font->size) + "#" + std::to_string(font->style);
}

class GlyphInkTest : public ScreenTest {
protected:
    static int WidestPiece(LogFont* font) {
        int widest = 0;
        LogFont* old = SelectFont(HDC_SCREEN, font);
        for (const std::string& piece : AsciiPieces(kLinePiece)) {
            SIZE size{};
            GetTextExtentEx(HDC_SCREEN, piece.c_str(), -1, &size, GetCurDispDev());
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        SelectFont(HDC_SCREEN, old);
        return widest;
    }

    // Adds a failure naming the language, the container and the font unless
    // the window shows the piece as the font draws it.
    void ExpectWhole(HWND window, LogFont* font, const std::string& piece, const std::string& where) {
        Pump();
        const InkArt shown = ScreenInk(ScreenRectOf(window));
        const InkArt whole = TextInk(font, piece);
        EXPECT_TRUE(HoldsInk(shown, whole)) << where << " (" << FontKey(font) << ") does not show \"" << piece
                                            << "\" whole; the font draws\n"
                                            << InkText(whole) << "the screen shows\n"
                                            << InkText(shown);
    }

    // A label as high as one line of the font.
    void InLabel(HWND host, LogFont* font, const std::string& where) {
        const int h = (font->size + 1) & ~1;
        HWND label = CreateWindowEx("static", "", STYLE_VISIBLE | SS_LEFT, 0, 100, 20, 60,
                                    WidestPiece(font) + 2 * font->size, h, host, 0);
        ASSERT_TRUE(label && label != HWND_INVALID) << where;
        SetWindowFont(label, font);
        for (const std::string& piece : AsciiPieces(kLinePiece)) {
            SetWindowText(label, piece.c_str());
            ExpectWhole(label, font, piece, where + ", label");
        }
        DestroyWindow(label);
    }

    // A row of a list view, of the height the list gives its rows.
    void InListRow(HWND host, LogFont* font, const std::string& where) {
        const int w = WidestPiece(font) + 4 * font->size;
        HWND list = CreateWindowEx("listview", "", STYLE_VISIBLE, 0, 101, 20, 200, w, 120, host, 0);
        ASSERT_TRUE(list && list != HWND_INVALID) << where;
        ListViewColumnInfo column{};
        column.width = w - 20;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        ListViewItemInfo row{};
        auto* item = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&row)));
        ASSERT_NE(item, nullptr) << where;
        for (const std::string& piece : AsciiPieces(kLinePiece)) {
            ListViewSubItemInfo cell{};
            cell.text = const_cast<char*>(piece.c_str());
            cell.textPixel = RGB2Pixel(HDC_SCREEN, 250, 250, 250);
            SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
            InvalidateRect(list, nullptr, TRUE);
            ExpectWhole(list, font, piece, where + ", list row");
        }
        DestroyWindow(list);
    }

    void InMessageBox(HWND host, LogFont* font, const std::string& where) {
        for (const std::string& piece : AsciiPieces(kBoxPiece)) {
            AnswerNextBox(IDOK, [&](HWND box) { ExpectWhole(box, font, piece, where + ", message box"); });
            MessageBox(host, piece.c_str(), "ink", MB_OK);
        }
    }
};

TEST_F(GlyphInkTest, EveryPrintableCharacterShowsWholeInEverySystemFontOfEveryLanguage) {
    const char* const names[LANG_COUNT] = {"English", "Chinese", "Russian", "Ukrainian", "Polish",  "Greek",
                                           "French",  "Turkish", "Czech",   "Hungarian", "German",  "Romanian",
                                           "Italian", "Spanish", "Portuguese", "Dutch"};
    MoveMouse(1016, 760);
    HWND host = OpenWindow({0, 0, 1024, 768});
    std::set<std::string> labels, rows, boxes;
    for (int index = 0; index < LANG_COUNT; ++index) {
        const int code = LangIndexToCode(index);
        LanguageScope charset(code);
        SysFontSet* fonts = nullptr;
        {
            OutputCapture quiet;
            fonts = BuildSysFontSet(code);
        }
        ASSERT_NE(fonts, nullptr) << names[index];
        SysFontSet* before = SwapSysFontSet(fonts);
        for (int slot = 0; slot < SYS_LOGFONT_COUNT; ++slot) {
            LogFont* font = g_SysLogFont[slot];
            if (font && labels.insert(FontKey(font)).second)
                InLabel(host, font, std::string(names[index]) + ", system font " + std::to_string(slot));
        }
        // The list view draws with slot 3, a message box with slot 5.
        if (rows.insert(FontKey(g_SysLogFont[3])).second) InListRow(host, g_SysLogFont[3], names[index]);
        if (boxes.insert(FontKey(g_SysLogFont[5])).second) InMessageBox(host, g_SysLogFont[5], names[index]);
        DestroySysFontSet(SwapSysFontSet(before));
    }
}

}  // namespace
