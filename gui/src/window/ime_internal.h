// What the input method's two modules share: the loaded tables and the
// method set (ime_table.cpp), the composition they fill, and the window's
// state that the lookup reads (ime_window.cpp). Everything here belongs to
// the input-method thread; no other thread touches it.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "window.h"

inline constexpr int IME_MAX_METHODS = 10;
inline constexpr int IME_MAX_KEYS = 15;       // typed keys kept
inline constexpr int IME_CANDIDATES = 16;     // slots
inline constexpr int IME_SLOT_SIZE = 20;      // bytes, terminator included
inline constexpr int IME_PER_PAGE = 5;
inline constexpr int IME_MAX_PHRASE = 128;    // bytes of one phrase
inline constexpr int IME_ASSOC_CHARS = 6769;  // range words before the lists
inline constexpr int IME_SYMBOL_ROWS = 31;
inline constexpr int IME_SYMBOL_KEY = 130;    // the soft keyboard's symbol key
inline constexpr size_t IME_PATH_LEN = 256;   // a table path and its companions

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

struct ImeTable {
    ImeTableHeader header{};
    std::vector<ImeKeyRecord> records;
    FilePtr phrases;  // both or neither
    FilePtr assoc;
};

struct ImeComposition {
    int keys[IME_MAX_KEYS];
    int count;
    int matched;
    uint32_t code1, code2;
    int rangeStart, rangeEnd;
    int startCache[IME_MAX_KEYS + 1];
    char cand[IME_CANDIDATES][IME_SLOT_SIZE];
    int candCount;
    int highlight;
    int curPage, nextPage, more;
    int noMatch, assocMode;
    struct {
        int rangeStart, rangeEnd, more, nextPage, curPage;
    } saved;
};

// The window's state items and the counters the lookup reads.
struct ImeState {
    int chinese;     // item 1
    int fullWidth;   // item 2
    int punct;       // item 3
    int shown;       // item 5
    int symbolPage;  // item 6
    int symbolsLeft;
    int leftCtrlAlone;
    int prevEnabled, nextEnabled;
    Rect candRects[IME_PER_PAGE];
};

extern ImeComposition g_imeComp;
extern ImeState g_imeState;
extern ImeTable* g_imeMethods[IME_MAX_METHODS];
extern int g_imeMethodCount;
extern int g_imeCurrentMethod;
extern ImeTable* g_imeCurrentTable;
extern int g_imeAssocEnabled;

// The 31 rows of Chinese punctuation and symbols.
struct ImePunctRow {
    char key;
    int kind;   // 0 one character, 1 two, 2 the two in turn
    int state;  // the half given next (kind 2)
    const char* text;
};
extern ImePunctRow g_imePunct[IME_SYMBOL_ROWS];

int StartInputMethods();
void ReleaseInputMethod(int index);
void ReleaseAllInputMethods();
void SelectInputMethod(int index);
void ResetComposition();
void FindKeyRange();
void FillCandidates(int a);
// The phrase's text into buf (IME_MAX_PHRASE + 1 bytes); its length.
int ReadPhraseText(const ImeTable* table, int p, char* buf);
void FindAssociationRange(int code);
void FillAssociations(int a);
void CommitCandidate(const char* text, DWORD status);
// Copies text into a candidate slot, cut at a character boundary.
void StoreCandidate(int slot, const char* text, int len);
// Posts text to the target (ime_window.cpp).
void SendImeText(const char* text);
// The [imeinfo] table path of a name: 0, or -1 for a name that leaves the
// folder or a path that would not fit with its companions.
int JoinImeTablePath(const char* folder, const char* name, char* out, size_t size);

// ---- The two windows (soft_keyboard.cpp, ime_window.cpp) ----
// Each makes its hidden window on the calling thread (its own thread's
// first step; tests call them on theirs); HWND_INVALID when it fails.
HWND CreateSoftKeyboardWindow();
HWND CreateImeWindow();
// Whether a window is one of the two helpers' own, told by its procedure so
// that the answer holds while the helper closes, after it has left the
// desktop's registry.
bool IsInputHelperWindow(HWND hwnd);
bool IsImeWindowRecord(HWND hwnd);
// Work that may touch a helper's window from another thread (the
// keyboard's messages, hiding the helpers) holds a HelperUse while it runs.
extern std::atomic<int> g_helperUsers;
class HelperUse {
public:
    HelperUse() { g_helperUsers.fetch_add(1); }
    ~HelperUse() { g_helperUsers.fetch_sub(1); }
    HelperUse(const HelperUse&) = delete;
    HelperUse& operator=(const HelperUse&) = delete;
};
// A helper thread's last step once its loop ended: answers what such work
// still sends its destroyed window until none is held, then frees it.
void EndHelperWindow(HWND hwnd);
// What a helper's thread tells its starter: it posts started once its
// window exists (HWND_INVALID when the window could not be made).
struct HelperStart {
    sem_t started;
    HWND window;
};
// Starts a helper's thread (given a HelperStart) unless the helper runs
// already, and waits for its window: 0 when it runs already, HWND_INVALID
// when the thread or its window could not be made.
HWND StartHelperThread(const std::atomic<HWND>& window, std::atomic<int>& running,
                       void* (*thread)(void*));
// 1 from the start of a helper's thread until it has cleaned up.
extern std::atomic<int> g_skbThreadRunning;
extern std::atomic<int> g_imeThreadRunning;
extern std::atomic<int> g_inputMode;
// MSG_SIZECHANGING of both helpers: the proposed rectangle (wParam) moved
// into the screen (lParam).
void KeepHelperOnScreen(WPARAM wParam, LPARAM lParam);
// One message of the input method's loop: keys are first translated for it
// or handed to the target, then every message is dispatched.
void ImeThreadStep(const Message& msg);
