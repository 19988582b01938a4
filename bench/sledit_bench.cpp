// The single-line edit: a keystroke in a 200-byte text (120 ASCII bytes
// and 40 GB2312 characters), typed in its middle and taken back with
// Backspace so the text keeps its length. Each key measures the text again,
// places the caret and invalidates the field; with the argument 1 the field
// is also drawn after every key. The edit is a record of our own under a
// hidden main window with no message queue, drawn into a screen-sized memory
// DC, with the raw bitmap fonts the build writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_fonts.h"
#include "bench_screen.h"
#include "config.h"
#include "control.h"
#include "controls/sledit_internal.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

constexpr const char* kRawChinese = SVT_RES_DIR "/font/song-16x16-gb2312.bin";
constexpr const char* kRawLatin = SVT_RES_DIR "/font/fixed-8x16-iso8859-1.bin";

// The raw fonts as system fonts 0 (Latin) and 3 (the text font, GB2312),
// loaded once for the program.
bool LoadFonts() {
    static const bool loaded = [] {
        const bool ok = LoadBenchFonts(std::string("[rawbitmapfonts]\nfont_number=2\n"
                                                   "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=") +
                                           kRawLatin + "\nname1=rbf-song-rrncnn-16-16-GB2312-0\nfontfile1=" +
                                           kRawChinese + "\n[truetypefonts]\nfont_number=0\n",
                                       [] { return LoadRawBitmapFonts() && LoadTrueTypeFonts(); });
        return ok;
    }();
    return loaded;
}

class EditWorld {
public:
    EditWorld() {
        InitBlockDataHeap(&g_invalidRgnHeap, sizeof(ClipRect), 128);
        // The multi-byte font takes its single-byte half from system font 0.
        latin_ = CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1");
        g_SysLogFont[0] = latin_;
        song_ = CreateLogFontByName("rbf-song-rrncnn-0-16-GB2312-0");
        g_SysLogFont[3] = song_;
        RegisterSleditClass();
        main_.DataType = WINDOW_DATA_LIVE;
        main_.WinType = WINDOW_TYPE_MAIN;
        main_.MainWin = &main_;
        main_.Style = STYLE_VISIBLE;
        InitInvalidRegionInfo(&main_);
        RegisterWindowHandle(&main_);
        const Rect mrc = {0, 0, 1024, 768};
        RecalcClientArea(&main_, &mrc, nullptr);
        edit_.DataType = WINDOW_DATA_LIVE;
        edit_.WinType = WINDOW_TYPE_CONTROL;
        edit_.Style = STYLE_CHILD | STYLE_VISIBLE;
        edit_.MainWin = &main_;
        edit_.Parent = &main_;
        edit_.GlobalClip = main_.GlobalClip;
        edit_.WinProc = FindControlClass("sledit")->proc;
        main_.FirstChild = &edit_;
        InitInvalidRegionInfo(&edit_);
        RegisterWindowHandle(&edit_);
        const Rect erc = {10, 10, 1010, 36};  // wide enough for the whole text
        RecalcClientArea(&edit_, &erc, nullptr);
        edit_.WinProc(&edit_, MSG_CREATE, 0, 0);
    }
    ~EditWorld() {
        edit_.WinProc(&edit_, MSG_DESTROY, 0, 0);
        UnregisterWindowHandle(&edit_);
        UnregisterWindowHandle(&main_);
        EmptyClipRgn(&edit_.InvRgn.rgn);
        EmptyClipRgn(&main_.InvRgn.rgn);
        DestroyBlockDataHeap(&g_invalidRgnHeap);
        TerminateControlClasses();
        g_SysLogFont[0] = g_SysLogFont[3] = nullptr;
        DestroyLogFont(song_);
        DestroyLogFont(latin_);
    }
    EditWorld(const EditWorld&) = delete;
    EditWorld& operator=(const EditWorld&) = delete;

    bool ready() const { return latin_ && song_; }
    HWND edit() { return &edit_; }
    LRESULT Send(int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return edit_.WinProc(&edit_, message, wParam, lParam);
    }

private:
    LogFont* latin_ = nullptr;
    LogFont* song_ = nullptr;
    MainWindowRecord main_{};
    ControlRecord edit_{};
};

std::string Text200() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "abc";
        text += static_cast<char>(0xB0 + i % 16);
        text += static_cast<char>(0xA1 + i % 64);
    }
    return text;  // 40 x (3 + 2) = 200 bytes
}

void BM_SleditKeystroke(benchmark::State& state) {
    BenchMemoryDC mem(32);
    if (!LoadFonts()) return state.SkipWithError("the raw fonts did not load (build the rawfonts target)");
    EditWorld world;
    if (!world.ready()) return state.SkipWithError("the fonts could not be made");
    const std::string text = Text200();
    world.Send(MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    world.Send(EM_SETCARETPOS, 0, 80);  // in the middle, on a character boundary
    const bool paint = state.range(0) != 0;
    HWND edit = world.edit();
    for (auto _ : state) {
        world.Send(MSG_CHAR, 'x');
        if (paint) sledit::DrawField(edit, sledit::Data(edit), mem.dc());
        world.Send(MSG_CHAR, 8);
        if (paint) sledit::DrawField(edit, sledit::Data(edit), mem.dc());
    }
    if (world.Send(MSG_GETTEXTLENGTH) != 200) state.SkipWithError("the text changed its length");
    state.SetItemsProcessed(state.iterations() * 2);
}
// Editing only, and editing with the field repainted.
BENCHMARK(BM_SleditKeystroke)->Arg(0)->Arg(1);

}  // namespace
