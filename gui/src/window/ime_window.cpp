// The input method's window ("The IME Window"): a hidden topmost main window
// on a thread of its own that turns keys into GB2312 text for the focused
// edit: pinyin composition through the tables of ime_table.cpp, full-width
// characters, Chinese punctuation and the page of 31 symbols the soft
// keyboard's symbol key opens. Output reaches the target by posted MSG_CHAR
// messages only.
//
// Its state (ime_internal.h) belongs to its own thread; other threads talk
// to it by messages.
#include <semaphore.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/ime_internal.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

// ImeThread clears this as its last act, whether or not its window could be made.
std::atomic<int> g_imeThreadRunning;

// GB2312 texts; kind 2 gives its halves in turn.
ImePunctRow g_imePunct[IME_SYMBOL_ROWS] = {
    {0x2C, 0, 0, "\xa3\xac"},         {0x2E, 0, 0, "\xa1\xa3"},
    {0x3A, 0, 0, "\xa3\xba"},         {0x2D, 0, 0, "\xa3\xad"},
    {0x2F, 0, 0, "\xa1\xa2"},         {0x2B, 0, 0, "\xa3\xab"},
    {0x60, 0, 0, "\xa1\xa4"},         {0x7E, 0, 0, "\xa1\xab"},
    {0x21, 0, 0, "\xa3\xa1"},         {0x40, 0, 0, "\xa1\xe6"},
    {0x23, 0, 0, "\xa3\xa3"},         {0x24, 0, 0, "\xa3\xa4"},
    {0x25, 0, 0, "\xa3\xa5"},         {0x5E, 1, 0, "\xa1\xad\xa1\xad"},
    {0x26, 0, 0, "\xa1\xec"},         {0x2A, 0, 0, "\xa1\xc1"},
    {0x5F, 1, 0, "\xa1\xaa\xa1\xaa"}, {0x28, 2, 0, "\xa3\xa8\xa3\xa9"},
    {0x29, 2, 0, "\xa1\xb2\xa1\xb3"}, {0x7B, 2, 0, "\xa1\xb6\xa1\xb7"},
    {0x7D, 2, 0, "\xa1\xb4\xa1\xb5"}, {0x5B, 2, 0, "\xa1\xbc\xa1\xbd"},
    {0x5D, 2, 0, "\xa1\xbe\xa1\xbf"}, {0x5C, 0, 0, "\xa1\xc2"},
    {0x7C, 0, 0, "\xa1\xf9"},         {0x3B, 0, 0, "\xa3\xbb"},
    {0x27, 2, 0, "\xa1\xae\xa1\xaf"}, {0x22, 2, 0, "\xa1\xb0\xa1\xb1"},
    {0x3C, 2, 0, "\xa1\xb8\xa1\xb9"}, {0x3E, 2, 0, "\xa1\xba\xa1\xbb"},
    {0x3F, 0, 0, "\xa3\xbf"},
};

namespace {

// A typed character is looked up in rows 0 to 28 only. Rows 29 and 30, '>' and '?', lie past this
// limit, so the order of g_imePunct matters and a new row shifts what can be typed.
enum { TYPED_PUNCT_ROWS = 29 };
enum : DWORD { KS_CTRL = 0x30 };
enum {
    SC_TAB = 15,
    SC_BACKSPACE = 14,
    SC_ENTER = 28,
    SC_LEFTCTRL = 29,
    SC_LEFTSHIFT = 42,
    SC_FULLSTOP = 52,
    SC_SPACE = 57,
    SC_CAPSLOCK = 58,
    SC_ESCAPE = 1,
    SC_UP = 103,
    SC_PAGEUP = 104,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_DOWN = 108,
    SC_PAGEDOWN = 109,
};
// Control codes in the character range, so that a paging command can travel as MSG_CHAR and go
// through ProcessImeChar like a typed character.
enum { CH_PREVCAND = 19, CH_NEXTCAND = 20, CH_PREVPAGE = 21, CH_NEXTPAGE = 22 };
enum : uint32_t { WEC_BKC_CONTROL_DEF = 28, WEC_BKC_HILIGHT_NORMAL = 35 };

// HWND_INVALID while no field is set. The field can be destroyed while it is remembered here, so
// HasTarget asks again before each post.
HWND g_imeTarget = HWND_INVALID;
// Set when a press hit neither an arrow nor a candidate; only then does the button's release give
// the capture back.
bool g_captured;

bool IsWindowHandle(HWND w) { return w && w != HWND_INVALID && IsLiveWindowHandle(w); }
bool HasTarget() { return IsWindowHandle(g_imeTarget); }
// Characters the symbol page lets through to the composition switch. Any other one is taken as a
// choice from the page or passed on, Backspace and Escape included.
bool IsNavChar(int c) { return (c >= 19 && c <= 22) || c == 32 || c == IME_SYMBOL_KEY; }

void PostChar(WPARAM w) {
    if (HasTarget()) PostMessage(g_imeTarget, MSG_CHAR, w, 0);
}

// Hands a key the composition has no use for to the target. Backspace, Tab and Escape go as a
// press and a release marked KS_FROM_IME, since a field acts on those as keys; the rest go as
// characters.
void PassImeKey(int c) {
    if (!HasTarget()) return;
    int scancode = 0;
    if (c == 8 || c == 127) scancode = SC_BACKSPACE;
    else if (c == 9) scancode = SC_TAB;
    else if (c == 27) scancode = SC_ESCAPE;
    if (scancode) {
        PostMessage(g_imeTarget, MSG_KEYDOWN, static_cast<WPARAM>(scancode), KS_FROM_IME);
        PostMessage(g_imeTarget, MSG_KEYUP, static_cast<WPARAM>(scancode), KS_FROM_IME);
        return;
    }
    PostChar(static_cast<WPARAM>(c & 0xFF));
}

// One message carries both bytes, the lead byte in the low half: A3 AC is posted as 0xACA3. Two
// messages would be read as two characters.
void SendPair(unsigned char b1, unsigned char b2) { PostChar(b1 | static_cast<WPARAM>(b2) << 8); }

// GB2312 row A3 follows ASCII, so 'A' (65) becomes A3 and 0xA0 + 33 = C1. The characters in
// kSpecial take their shape from another row. Needs 32 < c <= 127, which ProcessImeChar checks: a
// space would give the trail byte A0, below the valid range.
void SendFullWidth(int c) {
    struct Special {
        int c;
        unsigned char b1, b2;
    };
    static constexpr Special kSpecial[] = {{0x22, 0xA1, 0xB1}, {0x24, 0xA1, 0xE7}, {0x27, 0xA1, 0xAF},
                                           {0x5B, 0xA1, 0xB2}, {0x5D, 0xA1, 0xB3}, {0x5F, 0xA1, 0xF5},
                                           {0x60, 0xA1, 0xAE}, {0x7E, 0xA1, 0xAB}};
    // The formula would give the trail byte FF here, past the last valid one, FE.
    if (c == 0x7F) {
        PostChar(' ');
        PostChar(' ');
        return;
    }
    for (const Special& s : kSpecial)
        if (s.c == c) return SendPair(s.b1, s.b2);
    SendPair(0xA3, static_cast<unsigned char>(0xA0 + (c - 32)));
}

// For kind 2, text holds two characters of two bytes and state says which is next: the first '"'
// sends A1 B0, the second A1 B1, the third A1 B0 again. Other kinds send the whole text, so '^'
// gives its character twice.
void SendPunct(ImePunctRow& row) {
    if (row.kind == 2) {
        const char* half = row.text + 2 * row.state;
        row.state ^= 1;
        SendPair(static_cast<unsigned char>(half[0]), static_cast<unsigned char>(half[1]));
        return;
    }
    SendImeText(row.text);
}

int TypedPunctRow(int c) {
    for (int i = 0; i < TYPED_PUNCT_ROWS; ++i)
        if (g_imePunct[i].key == c) return i;
    return -1;
}

// Closes the symbol page by hiding the whole window: symbolPage is cleared in Hide, when the
// message arrives. The target is told the same input mode as is set here.
void LeaveSymbols(HWND hwnd) {
    SendNotifyMessage(hwnd, MSG_IME_HIDE, 0, 0);
    SetInputMode(0x10);
    if (HasTarget()) SendNotifyMessage(g_imeTarget, MSG_SETINPUTMODE, 0x10, 0);
}

// A digit on the symbol page chooses one of the page's rows; only digits
// below the page's count name a row (the last page has one).
void ChooseSymbol(HWND hwnd, int c, bool hideOnOther) {
    // '1' is the first row of the page: with curPage 10, '3' gives i = 2 and row 12. '0' gives -1
    // and falls through to PassImeKey.
    const int i = c - '1';
    if (i >= 0 && i < std::min(g_imeComp.candCount, IME_PER_PAGE) &&
        g_imeComp.curPage + i < IME_SYMBOL_ROWS) {
        ImePunctRow& row = g_imePunct[g_imeComp.curPage + i];
        // The whole text goes out, so a row of kind 2 gives both halves at once, as a pair of
        // brackets, and its state does not move.
        if (g_imeState.punct) SendImeText(row.text);
        else PassImeKey(row.key);
        LeaveSymbols(hwnd);
        return;
    }
    PassImeKey(c);
    if (hideOnOther) LeaveSymbols(hwnd);
}

int PerPage() { return g_imeCurrentTable ? g_imeCurrentTable->header.perPage : IME_PER_PAGE; }

int ProcessImeChar(HWND hwnd, int c);

// With a single page the character goes to the target instead. Otherwise the page is refilled from
// the source that made the list: associations or candidates.
int PreviousPage(int c) {
    ImeComposition& cp = g_imeComp;
    if (!cp.more) {
        PassImeKey(c);
        return 1;
    }
    cp.highlight = 0;
    // Steps back one page but not before the start of the range: with rangeStart 100 and 10 to a
    // page, 105 gives 95, which is raised to 100.
    cp.curPage = cp.curPage > cp.rangeStart ? std::max(cp.curPage - PerPage(), cp.rangeStart) : cp.rangeStart;
    if (cp.assocMode) {
        FillAssociations(cp.curPage);
        return 1;
    }
    if (g_imeState.symbolPage) {
        int& left = g_imeState.symbolsLeft;
        if (left > 0 && left < IME_SYMBOL_ROWS) left += cp.candCount;
        else if (left > IME_SYMBOL_ROWS) left = cp.candCount;
    }
    FillCandidates(cp.curPage);
    return 1;
}

int NextPage(int c) {
    ImeComposition& cp = g_imeComp;
    if (!cp.more) {
        PassImeKey(c);
        return 1;
    }
    cp.highlight = 0;
    // When nextPage equals rangeStart this goes round to the first page. PaintArrows shows the
    // arrow hollow in that case and ButtonDown ignores it, but the key still works.
    cp.curPage = cp.nextPage;
    if (cp.assocMode) {
        FillAssociations(cp.curPage);
        return 1;
    }
    if (g_imeState.symbolPage && g_imeState.symbolsLeft > 0) g_imeState.symbolsLeft -= cp.candCount;
    FillCandidates(cp.curPage);
    return 1;
}

// Takes back the last typed key. With nothing typed, Backspace belongs to the field and is passed
// on.
int Erase(int c) {
    ImeComposition& cp = g_imeComp;
    cp.noMatch = 0;
    if (cp.count == 0) {
        PassImeKey(c);
        return 1;
    }
    --cp.count;
    if (cp.count == 0) {
        // Searches again only when fewer keys are left than cp.matched. Otherwise the range and
        // the candidates on show stay as they are.
        ResetComposition();
    } else if (cp.count < cp.matched) {
        FindKeyRange();
        cp.more = 0;
        cp.curPage = cp.rangeStart;
        FillCandidates(cp.rangeStart);
    }
    return 1;
}

// Commits the highlighted candidate, or sends the highlighted symbol and closes the page. With no
// candidates the space itself goes to the field.
int Space(HWND hwnd) {
    ImeComposition& cp = g_imeComp;
    if (g_imeState.symbolPage) {
        const int row = cp.curPage + cp.highlight;
        // The symbol is sent as if its key had been typed: curPage 10 and highlight 2 give row 12,
        // '%'. No row has a space as its key, so the call cannot come back here.
        if (row >= 0 && row < IME_SYMBOL_ROWS) ProcessImeChar(hwnd, g_imePunct[row].key);
        LeaveSymbols(hwnd);
        return 0;
    }
    // Keys that match nothing hold the space back, so that it does not slip into the field in the
    // middle of a composition.
    if (g_imeState.chinese && cp.noMatch) return 1;
    if (cp.candCount == 0) {
        PassImeKey(' ');
        return 1;
    }
    const int h = std::clamp(cp.highlight, 0, IME_CANDIDATES - 1);
    if (cp.cand[h][0]) CommitCandidate(cp.cand[h], 0);
    return 1;
}

int SelectKeyIndex(int c) {
    if (!g_imeCurrentTable || c <= 0 || c > 127) return -1;
    const char* keys = g_imeCurrentTable->header.selectKeys;
    // The length is bounded by the array, as the keys may fill it without a terminator. In a table
    // whose keys begin "123", '3' gives slot 2.
    const void* at = memchr(keys, c, strnlen(keys, sizeof g_imeCurrentTable->header.selectKeys));
    return at ? static_cast<int>(static_cast<const char*>(at) - keys) : -1;
}

// Decides between three uses of a character, in this order: it picks a candidate whose slot has
// text, it extends the composition, or it ends the composition and goes to the field. A character
// that is both a select key and a composing key therefore picks while its slot is filled.
int OtherChar(int c) {
    ImeComposition& cp = g_imeComp;
    if (!g_imeState.symbolPage && g_imeState.chinese && cp.noMatch && c >= '1' && c <= '5') return 1;
    const ImeTable* t = g_imeCurrentTable;
    int k = 0;
    if (c == IME_SYMBOL_KEY) k = IME_SYMBOL_KEY;
    else if (t && c > 0 && c < 128) k = t->header.keyMap[c];
    const int p = SelectKeyIndex(c);
    const bool slotHasText = p >= 0 && p < IME_CANDIDATES && cp.candCount > 0 && cp.cand[p][0];
    // A key code of 0 means the table does not compose with this character.
    if (!k && !slotHasText) {
        cp.assocMode = 0;
        ResetComposition();
        PassImeKey(c);
        return 1;
    }
    if (slotHasText) {
        CommitCandidate(cp.cand[p], 0);
        return 1;
    }
    cp.assocMode = 0;
    // The symbol page has no typed keys behind it, so the range is emptied and the list filled
    // from row 0.
    if (c == IME_SYMBOL_KEY) {
        cp.rangeStart = cp.rangeEnd = cp.curPage = cp.more = 0;
        FillCandidates(0);
        return 1;
    }
    // With IME_MAX_KEYS keys typed a further key is dropped, and the search below runs again on
    // the same keys.
    if (cp.count < IME_MAX_KEYS) cp.keys[cp.count++] = k;
    FindKeyRange();
    cp.curPage = cp.rangeStart;
    cp.more = 0;
    FillCandidates(cp.rangeStart);
    // Commits without a select key only if the table asks for it and nothing is left to choose:
    // the code has its full length and exactly one candidate matches.
    if (t && cp.count >= t->header.maxCodeLength && cp.candCount == 1 && !cp.noMatch &&
        t->header.autoCommit)
        CommitCandidate(cp.cand[0], 0);
    return 1;
}

// Runs a character through the modes in a fixed order: punctuation, full width, symbol page, then
// composition. Punctuation comes first, so with both modes on ',' gives its row of g_imePunct and
// not the full-width formula. Returns nonzero when the caller has to repaint the window.
int ProcessImeChar(HWND hwnd, int c) {
    ImeState& st = g_imeState;
    if (st.chinese) {
        if (st.punct) {
            const int row = TypedPunctRow(c);
            if (row >= 0) {
                SendPunct(g_imePunct[row]);
                if (st.symbolPage && !IsNavChar(c)) return 0;
                // Keys typed so far are dropped, not committed, when punctuation is typed after
                // them.
                ResetComposition();
                return 1;
            }
        }
        // Printable characters end here in full-width mode, so letters do not reach the pinyin
        // tables while it is on.
        if (st.fullWidth && c > 32 && c <= 127) {
            SendFullWidth(c);
            return 0;
        }
        if (st.symbolPage && !IsNavChar(c)) {
            ChooseSymbol(hwnd, c, false);
            return 0;
        }
    } else if (st.symbolPage && !IsNavChar(c)) {
        // Outside Chinese mode any character that is not a choice also closes the page.
        ChooseSymbol(hwnd, c, true);
        return 0;
    }
    ImeComposition& cp = g_imeComp;
    switch (c) {
    case 8:
    case 127: return Erase(c);
    case 27:
        // The first Escape clears the typed keys; with none typed it goes to the field.
        if (cp.count > 0) ResetComposition();
        else PassImeKey(c);
        return 1;
    case CH_PREVPAGE: return PreviousPage(c);
    case CH_NEXTPAGE: return NextPage(c);
    case CH_PREVCAND:
        if (cp.highlight > 0) {
            --cp.highlight;
            return 1;
        }
        // The step round to the last candidate stands only when there is a single page; the
        // character then goes to the target too. With more pages PreviousPage sets highlight back
        // to 0, so the earlier page opens on its first candidate.
        cp.highlight = std::max(cp.candCount - 1, 0);
        return PreviousPage(c);
    case CH_NEXTCAND:
        if (cp.highlight < cp.candCount - 1) {
            ++cp.highlight;
            return 1;
        }
        cp.highlight = 0;
        return NextPage(c);
    case ' ': return Space(hwnd);
    default: return OtherChar(c);
    }
}

// ---- Keys ----

void SetChinese(int on) {
    if (!!on == !!g_imeState.chinese) return;
    // Without a loaded table in the current slot the mode stays as it is, in either direction.
    if (!g_imeMethods[g_imeCurrentMethod]) return;
    g_imeState.chinese = on ? 1 : 0;
    g_imeCurrentTable = g_imeMethods[g_imeCurrentMethod];
    ResetComposition();
}

void NextMethod() {
    // Goes round: with 3 methods, 2 is followed by 0. The test also keeps the remainder from
    // dividing by zero.
    if (g_imeMethodCount > 0) SelectInputMethod((g_imeCurrentMethod + 1) % g_imeMethodCount);
}

// Marked as the input method's, so that the field hands Tab and Enter on to
// its form (they never reach the form while the input method is shown).
void ForwardKey(int message, int k, LPARAM s) {
    const ImeState& st = g_imeState;
    // A recorder digit is a character here, as the main row's digits are:
    // it reaches the field through the composition, never as a key too.
    if (IsPanelDigitKey(k)) return;
    // Codes up to 59 other than Tab and Enter are not forwarded. In Chinese mode ImeThreadStep has
    // them translated, and they arrive as MSG_CHAR instead.
    if (HasTarget() && (st.chinese || st.fullWidth || st.punct) && (k == SC_TAB || k == SC_ENTER || k > 59))
        PostMessage(g_imeTarget, message, static_cast<WPARAM>(k), s | KS_FROM_IME);
}

// The PC keys that page the candidates on show, as the characters the
// composition pages with (Ctrl+U, Ctrl+V, Ctrl+S and Ctrl+T give them too):
// Page Up and Page Down the previous and next page, Up or Left and Down or
// Right the previous and next candidate, on to the next page past the last.
// The arrows only while keys are typed (or the symbol page is on): with
// nothing typed they move in the field. 0 for any other key.
int PagingChar(int k) {
    const ImeComposition& cp = g_imeComp;
    const bool composing = cp.candCount > 0 && (cp.count > 0 || g_imeState.symbolPage);
    const bool listing = cp.candCount > 0 && (composing || cp.assocMode);
    switch (k) {
    case SC_PAGEUP: return listing ? CH_PREVPAGE : 0;
    case SC_PAGEDOWN: return listing ? CH_NEXTPAGE : 0;
    case SC_UP:
    case SC_LEFT: return composing ? CH_PREVCAND : 0;
    case SC_DOWN:
    case SC_RIGHT: return composing ? CH_NEXTCAND : 0;
    default: return 0;
    }
}

// Tries a key as a paging key, then as a Ctrl chord, then as the symbol key, and forwards what is
// left. Paging keys and chords return early, so the field does not see their press.
void KeyDown(HWND hwnd, int k, LPARAM s) {
    ImeState& st = g_imeState;
    // Recorded before the test for shown and overwritten by each press, so any key pressed while
    // left Ctrl is held clears it. KeyUp then switches Chinese only for a Ctrl pressed and
    // released by itself.
    st.leftCtrlAlone = k == SC_LEFTCTRL;
    if (!st.shown) return;
    if (const int c = (st.chinese || st.symbolPage) ? PagingChar(k) : 0) {
        if (ProcessImeChar(hwnd, c)) InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    // True if either bit of the mask is set.
    const bool ctrl = s & KS_CTRL;
    if (ctrl && (k == SC_SPACE || k == SC_FULLSTOP || k == SC_LEFTSHIFT)) {
        st.symbolPage = 0;
        if (k == SC_SPACE) st.fullWidth ^= 1;
        else if (k == SC_FULLSTOP) st.punct ^= 1;
        if (k == SC_LEFTSHIFT) NextMethod();
        else ResetComposition();
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (k == IME_SYMBOL_KEY) {
        // Only prepares the page. Its rows are filled when the same value arrives as a character
        // and reaches OtherChar.
        st.symbolPage = 1;
        st.symbolsLeft = IME_SYMBOL_ROWS;
    } else if (k == SC_CAPSLOCK) {
        st.symbolPage = 0;
    }
    ForwardKey(MSG_KEYDOWN, k, s);
}

void KeyUp(HWND hwnd, int k, LPARAM s) {
    ImeState& st = g_imeState;
    if (!st.shown) return;
    // The release of a key that paged stays here as its press did.
    if ((st.chinese || st.symbolPage) && PagingChar(k)) return;
    if (k == SC_LEFTCTRL && st.leftCtrlAlone) {
        SetChinese(!st.chinese);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    ForwardKey(MSG_KEYUP, k, s);
}

// The item numbers are shared with GetState. A mode is compared before it is set, so setting the
// value it already has does not throw away keys being typed.
void SetState(WPARAM item, LPARAM value) {
    ImeState& st = g_imeState;
    const int on = value != 0;
    switch (item) {
    case 1: SetChinese(on); break;
    case 2:
        if (on != st.fullWidth) {
            st.fullWidth = on;
            ResetComposition();
        }
        break;
    case 3:
        if (on != st.punct) {
            st.punct = on;
            ResetComposition();
        }
        break;
    case 4:
        // A negative value means the next method, and one past the end means the last: with 3
        // methods, 9 selects 2. The current method is not selected again.
        if (value < 0) NextMethod();
        else if (std::min<LPARAM>(value, g_imeMethodCount - 1) != g_imeCurrentMethod)
            SelectInputMethod(static_cast<int>(std::min<LPARAM>(value, g_imeMethodCount - 1)));
        break;
    case 5:
        // Changes the flag only; Show and Hide are what change the window on the screen.
        st.shown = static_cast<int>(value);
        if (!value) st.symbolPage = 0;
        break;
    case 6: st.symbolPage = static_cast<int>(value); break;
    default: break;
    }
}

LRESULT GetState(WPARAM item) {
    const ImeState& st = g_imeState;
    switch (item) {
    case 1: return st.chinese;
    case 2: return st.fullWidth;
    case 3: return st.punct;
    case 4: return g_imeCurrentMethod;
    case 5: return st.shown;
    case 6: return st.symbolPage;
    default: return 0;
    }
}

// ---- Mouse ----

int ClientWidth(HWND hwnd) { return hwnd->Client.right - hwnd->Client.left; }

// Left and top edges belong to the rectangle, right and bottom do not. The empty rectangles
// PaintCandidates leaves in unused slots contain no point.
bool InRect(const Rect& rc, int x, int y) {
    return rc.left < rc.right && rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
}

// Turns a click into the character a key would give and posts it to this window, so mouse and keys
// share ProcessImeChar; a symbol goes straight to the target. It relies on the last paint for the
// arrows' flags and the candidates' rectangles. Returns false when nothing was hit.
bool ButtonDown(HWND hwnd, int x, int y) {
    const ImeState& st = g_imeState;
    if (!st.chinese && !st.symbolPage) return false;
    const int cw = ClientWidth(hwnd);
    // These bounds follow the places where PaintArrows draws: in a client area 200 wide, x from
    // 163 to 179 is the previous arrow and 181 to 197 the next.
    if (cw - 38 < x && x < cw - 20 && 2 < y && y < 22 && st.prevEnabled) {
        PostMessage(hwnd, MSG_CHAR, CH_PREVPAGE, 0);
        return true;
    }
    if (cw - 20 < x && x < cw - 2 && 2 < y && y < 22 && st.nextEnabled) {
        PostMessage(hwnd, MSG_CHAR, CH_NEXTPAGE, 0);
        return true;
    }
    for (int i = 0; i < IME_PER_PAGE; ++i) {
        if (!InRect(st.candRects[i], x, y)) continue;
        if (st.symbolPage) {
            const int row = std::min(g_imeComp.curPage + i, IME_SYMBOL_ROWS - 1);
            PostChar(static_cast<WPARAM>(g_imePunct[row].key));
            LeaveSymbols(hwnd);
        } else {
            PostMessage(hwnd, MSG_CHAR, static_cast<WPARAM>('1' + i), 0);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    }
    return false;
}

// ---- Painting ----

// The page arrows: 18 x 20 triangles pointing left or right.
void DrawArrow(HDC hdc, int x0, int y0, bool right, bool filled) {
    const Pixel white = SysPixelIndex[15];
    for (int y = 0; y < 20; ++y) {
        const int half = y < 10 ? y : 19 - y;  // 0..9
        // Rows grow towards the middle and shrink again: row 4 gives 4 * 16 / 9 = 7, rows 9 and 10
        // give 16.
        const int span = half * 16 / 9;        // width of the row, 0..16
        for (int i = 0; i <= span; ++i) {
            // Rows 9 and 10 are drawn in full even in a hollow arrow.
            const bool edge = i == 0 || i == span || half == 0 || y == 9 || y == 10;
            if (!filled && !edge) continue;
            // i counts from the upright side: column 1 with the tip at 17 for a right arrow,
            // column 16 with the tip at 0 for a left one.
            const int x = right ? 1 + i : 16 - i;
            SetPixel(hdc, x0 + x, y0 + y, white);
        }
    }
}

// The input method's texts are GB2312 whatever the UI's language: a
// system font that cannot draw them (the English UI's) gives way to the
// language list's font for simplified Chinese.
LogFont* ImeFont(int slot) {
    LogFont* font = GetSysLogFontByIndex(slot);
    const DevFont* mbc = font ? font->mbc_devfont : nullptr;
    // Only the first six characters are compared, so a longer name that begins with GB2312 counts
    // too.
    if (mbc && mbc->charset_ops && std::strncmp(mbc->charset_ops->name, "GB2312", 6) == 0) return font;
    constexpr int kSimplifiedChinese = 2;
    const int index = LangCodeToIndex(kSimplifiedChinese);
    LogFont* chinese = index >= 0 && index < LANG_BOX_STRINGS ? langbox_font[index] : nullptr;
    // A system font that does not suit is still better than none; the result is null only when
    // both are missing.
    return chinese ? chinese : font;
}

int TextWidth(HDC hdc, const char* text) {
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    return size.cx;
}

void PaintFirstLine(HDC hdc) {
    ImeState& st = g_imeState;
    const ImeComposition& cp = g_imeComp;
    char line[96];
    if (st.chinese && g_imeCurrentTable) {
        int n = snprintf(line, sizeof line, "%s", g_imeCurrentTable->header.label);
        for (int i = 0; i < IME_CANDIDATES && n < static_cast<int>(sizeof line) - 1; ++i) {
            // Places without a typed key are filled with blanks, so the line keeps its length
            // while keys come and go.
            const int k = i < cp.count ? cp.keys[i] : 0;
            const char name = (!st.symbolPage && k > 0 && k < 64) ? g_imeCurrentTable->header.keyNames[k] : ' ';
            line[n++] = name ? name : ' ';
        }
        line[n] = '\0';
    } else {
        snprintf(line, sizeof line, "[ En ]");
        // Painting changes state here: without Chinese input, punctuation is switched off.
        // PaintCandidates runs afterwards and so labels the symbol page with the plain ASCII keys.
        st.punct = 0;
    }
    TextOutLen(hdc, 2, 2, line, -1);
}

// Lays the candidates out from left to right and records the rectangle of each for ButtonDown. All
// rectangles are emptied first, even when nothing is drawn, so that a click cannot hit a candidate
// that has gone.
void PaintCandidates(HWND hwnd, HDC hdc) {
    ImeState& st = g_imeState;
    const ImeComposition& cp = g_imeComp;
    for (Rect& rc : st.candRects) rc = {};
    if (!st.chinese && !st.symbolPage) return;
    SelectFont(hdc, ImeFont(4));
    const int y = GetFontHeight(hdc) + 4;
    const int space = TextWidth(hdc, " ");
    int x = 2 + 2 * space + 2;
    for (int i = 0; i < std::min(cp.candCount, IME_PER_PAGE); ++i) {
        char label[48];
        if (st.symbolPage) {
            const int row = std::min(cp.curPage + i, IME_SYMBOL_ROWS - 1);
            if (st.punct) snprintf(label, sizeof label, "%d%s", i + 1, g_imePunct[row].text);
            else snprintf(label, sizeof label, "%d%c", i + 1, g_imePunct[row].key);
        } else {
            const char key = g_imeCurrentTable ? g_imeCurrentTable->header.selectKeys[i] : '1';
            snprintf(label, sizeof label, "%c%s", key, cp.cand[i]);
        }
        const int w = TextWidth(hdc, label);
        st.candRects[i] = {x, y, x + w, y + GetSysCharHeight()};
        // The bar has to be filled before the label is drawn, or it would cover the text.
        if (i == cp.highlight) {
            SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetWindowElementColorEx(hwnd, WEC_BKC_HILIGHT_NORMAL));
            FillBox(hdc, x, y, w, GetSysCharHeight());
        }
        TextOutLen(hdc, x, y, label, -1);
        const int gap = st.symbolPage ? (st.punct ? 2 : 3) : 1;
        x += w + gap * space;
    }
}

void PaintArrows(HWND hwnd, HDC hdc) {
    ImeState& st = g_imeState;
    const ImeComposition& cp = g_imeComp;
    // Both flags are kept in the state because ButtonDown takes a click on an arrow only while it
    // is enabled.
    st.prevEnabled = cp.more && cp.curPage != cp.rangeStart;
    st.nextEnabled = cp.more && cp.nextPage != cp.rangeStart;
    if (st.chinese && !st.symbolPage && cp.noMatch) st.prevEnabled = st.nextEnabled = 0;
    const int cw = ClientWidth(hwnd);
    DrawArrow(hdc, cw - 38, 2, false, st.prevEnabled);
    DrawArrow(hdc, cw - 20, 2, true, st.nextEnabled);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, GetWindowElementColorEx(hwnd, WEC_BKC_CONTROL_DEF));
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    const bool main = GetCurDispDev() == GetMainDispDev();
    SelectFont(hdc, ImeFont(main ? 1 : 6));
    PaintFirstLine(hdc);
    // The same font slot as the first line's, so the rule follows that line's height on either
    // display.
    const int lineY = GetSysFontHeight(main ? 1 : 6) + 2;
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[15]);
    MoveTo(hdc, 0, lineY);
    LineTo(hdc, ClientWidth(hwnd), lineY);
    PaintCandidates(hwnd, hdc);
    PaintArrows(hwnd, hdc);
    EndPaint(hwnd, hdc);
}

// A second request to show leaves the window alone, so keys already typed are not lost.
void Show(HWND hwnd) {
    if (g_imeState.shown) return;
    ShowWindow(hwnd, SW_SHOW);
    g_imeComp.highlight = 0;
    g_imeState.shown = 1;
    ResetComposition();
}

// Also ends the symbol page, which LeaveSymbols counts on.
void Hide(HWND hwnd) {
    if (!g_imeState.shown) return;
    ShowWindow(hwnd, SW_HIDE);
    g_imeState.shown = 0;
    ResetComposition();
    g_imeState.symbolPage = 0;
}

LRESULT ImeWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const int x = LOSWORD(static_cast<uintptr_t>(lParam)), y = HISWORD(static_cast<uintptr_t>(lParam));
    switch (message) {
    case MSG_IME_SHOW: Show(hwnd); break;
    case MSG_IME_HIDE: Hide(hwnd); break;
    case MSG_IME_SETSTATE: SetState(wParam, lParam); break;
    case MSG_IME_GETSTATE: return GetState(wParam);
    case MSG_IME_SETTARGET: {
        // A composition belongs to the field it was typed for.
        HWND target = reinterpret_cast<HWND>(wParam);
        if (target != g_imeTarget) ResetComposition();
        g_imeTarget = target;
        break;
    }
    case MSG_IME_GETTARGET: return reinterpret_cast<LRESULT>(g_imeTarget);
    case MSG_IME_RESET: ResetComposition(); break;
    case MSG_PAINT: Paint(hwnd); break;
    case MSG_KEYDOWN: KeyDown(hwnd, static_cast<int>(wParam), lParam); return 0;
    case MSG_KEYUP: KeyUp(hwnd, static_cast<int>(wParam), lParam); return 0;
    case MSG_CHAR: {
        const int c = static_cast<int>(wParam & 0xFF);
        // Tab and Enter are left out as characters because ForwardKey hands them on as keys.
        if (g_imeState.shown && c != 9 && c != 10 && c != 13 && ProcessImeChar(hwnd, c))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case MSG_LBUTTONDOWN:
        if (ButtonDown(hwnd, x, y)) return 0;
        SetCapture(hwnd);
        g_captured = true;
        break;
    case MSG_LBUTTONUP:
        if (g_captured) {
            ReleaseCapture();
            g_captured = false;
        }
        break;
    case MSG_SIZECHANGING: KeepHelperOnScreen(wParam, lParam); return 0;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS: return 0;
    case MSG_NCCREATE:
        // Refuses the window when the input methods cannot start, before the desktop has been told
        // of it.
        if (!StartInputMethods()) return -1;
        SendMessage(__gui_hwnd_desktop, MSG_ADD_IME_WINDOW, reinterpret_cast<WPARAM>(hwnd), 0);
        break;
    case MSG_CLOSE:
        // The desktop is told first, while the window and its tables still exist. The quit message
        // then ends the loop in ImeThread, which finishes the window's cleanup.
        SendMessage(__gui_hwnd_desktop, MSG_REMOVE_IME_WINDOW, reinterpret_cast<WPARAM>(hwnd), 0);
        ReleaseAllInputMethods();
        DestroyMainWindow(hwnd);
        PostQuitMessage(hwnd);
        return 0;
    default: break;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

// Makes the window on the thread that will read its messages, then runs its loop until it is
// closed.
void* ImeThread(void* arg) {
    auto* start = static_cast<HelperStart*>(arg);
    HWND hwnd = CreateImeWindow();
    // The handle has to be stored before the semaphore is posted, as the starter may read it at
    // once. HWND_INVALID is reported the same way, so a failure does not leave the starter
    // waiting. start is not touched after the post.
    start->window = hwnd;
    sem_post(&start->started);
    if (hwnd != HWND_INVALID) {
        Message msg;
        while (GetMessage(&msg, hwnd)) ImeThreadStep(msg);
        EndHelperWindow(hwnd);
    }
    g_imeThreadRunning = 0;
    return nullptr;
}

}  // namespace

// Reads the record itself and does not ask whether the window is still live, so hwnd must point to
// readable memory.
bool IsImeWindowRecord(HWND hwnd) { return hwnd && hwnd != HWND_INVALID && hwnd->WinProc == ImeWinProc; }

void SendImeText(const char* text) {
    if (!HasTarget() || !text) return;
    for (size_t i = 0; text[i];) {
        const auto b1 = static_cast<unsigned char>(text[i]);
        const auto b2 = static_cast<unsigned char>(text[i + 1]);
        // A byte from 0x80 up takes the next one with it as a pair. A lone one before the
        // terminator is posted by itself, which keeps i from stepping past the end.
        if (b1 >= 0x80 && b2) {
            SendPair(b1, b2);
            i += 2;
        } else {
            PostChar(b1);
            ++i;
        }
    }
}

// Sends a key down one of two ways before the window sees it: translated into a character for this
// window, or posted unchanged to the target with the KS_FROM_IME mark. The target gets it when the
// window is hidden or not in Chinese mode, except that the symbol page needs characters for its
// choices and gives up only Backspace and Enter.
void ImeThreadStep(const Message& msg) {
    if (msg.message == MSG_KEYDOWN || msg.message == MSG_KEYUP) {
        const int k = static_cast<int>(msg.wParam);
        if (g_imeState.shown && g_imeState.chinese) {
            TranslateMessage(&msg);
        } else if (HasTarget()) {
            if (g_imeState.symbolPage && k != SC_BACKSPACE && k != SC_ENTER)
                TranslateMessage(&msg);
            else
                PostMessage(g_imeTarget, msg.message, msg.wParam, msg.lParam | KS_FROM_IME);
        }
    }
    // Runs for posted keys as well, so that KeyDown and KeyUp can see left Ctrl and the chords
    // outside Chinese mode.
    DispatchMessage(&msg);
}

HWND CreateImeWindow() {
    // The state outlives a closed window, so a new one starts from defaults, with no target and
    // with each paired punctuation mark at its opening half.
    g_imeState = ImeState{};
    g_imeTarget = HWND_INVALID;
    g_captured = false;
    for (ImePunctRow& row : g_imePunct) row.state = 0;
    int size[2] = {g_rcScr.right - g_rcScr.left, g_rcScr.bottom - g_rcScr.top};
    GetScreenExtentEx(GetCurDispDev(), size);
    MainWindowCreateInfo info{};
    info.Style = 0x80400000;
    info.ExStyle = EXSTYLE_TOPMOST;
    info.Caption = "The IME Window";
    info.WinProc = ImeWinProc;
    // A box 440 wide, 100 from the right edge and 20 above the bottom. On a 1024 x 768 screen with
    // characters 16 high it spans 484 to 924 across and 702 to 748 down.
    info.Left = size[0] - 540;
    info.Top = size[1] - 2 * GetSysCharHeight() - 34;
    info.Right = size[0] - 100;
    info.Bottom = size[1] - 20;
    info.BkColor = WinElementColors[WEC_BKC_CONTROL_DEF];
    HWND hwnd = CreateMainWindow(&info);
    // Stays hidden until MSG_IME_SHOW arrives.
    if (hwnd != HWND_INVALID) ShowWindow(hwnd, SW_HIDE);
    return hwnd;
}

// The window argument is ignored.
HWND GBIMEWindow(HWND) { return StartHelperThread(g_imeWindow, g_imeThreadRunning, ImeThread); }
