// Keeps the runs of text drawn (see drawn_texts.h).
#include "drawn_texts.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "font/text_run_seam.h"
#include "window.h"

namespace {

// Guards g_drawn between the drawing thread, which appends in Keep, and the test's thread, which
// empties it in Take.
std::mutex g_drawnLock;
std::vector<DrawnText> g_drawn;

// On the drawing thread, inside the DC's output: it only keeps the run.
void Keep(HWND hwnd, const Rect& box, const char* text, int len) {
    std::lock_guard hold(g_drawnLock);
    // The bytes are copied. A negative len becomes an empty text, as the cast to size_t would
    // otherwise make it a huge length.
    g_drawn.push_back({hwnd, box, std::string(text, static_cast<size_t>(std::max(len, 0)))});
}

bool Inside(HWND window, HWND hwnd) {
    if (!window) return !hwnd;
    // The climb ends at a main window, so its runs are not counted for a window above it.
    for (HWND w = hwnd; w && w != HWND_INVALID; w = IsMainWindow(w) ? nullptr : GetParent(w))
        if (w == window) return true;
    return false;
}

}  // namespace

DrawnTexts::DrawnTexts() {
    Take();
    g_textRunObserver = Keep;
}

DrawnTexts::~DrawnTexts() {
    // The observer goes before the list is emptied: in the other order a run drawn in between
    // would stay behind.
    g_textRunObserver = nullptr;
    Take();
}

std::vector<DrawnText> DrawnTexts::Take() {
    std::vector<DrawnText> out;
    std::lock_guard hold(g_drawnLock);
    out.swap(g_drawn);
    return out;
}

std::vector<std::string> TextsOf(const std::vector<DrawnText>& drawn, HWND window) {
    std::vector<std::string> texts;
    for (const DrawnText& t : drawn)
        if (Inside(window, t.hwnd)) texts.push_back(t.text);
    return texts;
}

std::string QuotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, 0xB0 would be negative, pass the test below and go out unquoted.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    }
    return out + "\"";
}
