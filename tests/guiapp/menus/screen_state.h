// What a user sees of a screen and what it asks of the engine, for the
// tables that press its buttons: every control's kind, text, state, list
// cells and slider position in one text (two texts differ when anything a
// user can see changed), and whether an engine operation asks or acts.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "control.h"
#include "control_bar.h"
#include "control_button.h"
#include "control_listview.h"
#include "engine_port.h"
#include "list_rows.h"
#include "window.h"

namespace screen_state {

// A control's class name in lower case ("button", "listview").
inline std::string KindOf(HWND control) {
    const char* name = GetClassName(control);
    std::string kind = name ? name : "";
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    return kind;
}

// Every control of the window and of its controls, depth first.
template <class Fn>
void ForEachControl(HWND window, const Fn& each) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        each(child);
        ForEachControl(child, each);
    }
}

// The window's text (a control's caption or value), up to 255 bytes.
inline std::string TextOf(HWND window) {
    char text[256] = {};
    SendMessage(window, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    return text;
}

// A list's rows (up to 64, ten columns each), their ticks and its current row.
inline std::string ListCells(HWND list) {
    std::string cells;
    const int rows = std::min(static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)), 64);
    const int columns = std::min(static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0)), 10);
    for (int r = 0; r < rows; ++r) {
        cells += "|" + std::to_string(SendMessage(list, LVM_GETCHECK, r, 0));
        for (int c = 0; c < columns; ++c) cells += "," + ListCellText(list, r, c);
    }
    return std::to_string(rows) + cells + "@" + std::to_string(SendMessage(list, LVM_GETCURRENTITEM, 0, 0));
}

// Everything of a screen a user can see change: each control's kind, text,
// shown and enabled state, check, list cells and slider position.
inline std::string StateOf(HWND screen) {
    std::string state = TextOf(screen);
    ForEachControl(screen, [&](HWND c) {
        const std::string kind = KindOf(c);
        state += "\n" + kind + "#" + std::to_string(GetDlgCtrlID(c)) + (IsWindowVisible(c) ? " shown" : " hidden") +
                 (IsWindowEnabled(c) ? "" : " disabled") + " '" + TextOf(c) + "'";
        if (kind == "button") state += " check " + std::to_string(SendMessage(c, BM_GETCHECK, 0, 0));
        if (kind == "listview") state += " " + ListCells(c);
        if (kind == "trackbar") state += " at " + std::to_string(SendMessage(c, TBM_GETPOS, 0, 0));
    });
    return state;
}

// What the window system itself asks of the engine while it paints and
// routes input: no answer of a button.
#define SVT_PORT_OP_NAME(result, name, params, args) "Engine" #name,
inline const std::vector<std::string> kWindowSystemOps = {ENGINE_PORT_OPS(SVT_PORT_OP_NAME)};
#undef SVT_PORT_OP_NAME

// An engine operation that asks rather than acts. A search asks too: what
// it found, or that it found nothing, is the answer a user must see (the
// camera search's empty list said nothing).
inline bool IsQuestion(const std::string& op) {
    if (std::find(kWindowSystemOps.begin(), kWindowSystemOps.end(), op) != kWindowSystemOps.end()) return true;
    if (op.find("Search") != std::string::npos) return true;
    for (const char* prefix : {"EngineGet", "EngineIs", "EngineHas", "EngineCheck", "EnginePtzCan", "EnginePtzHas",
                               "EnginePtzPresetHolds", "EnginePtzNeeds", "EngineSupports"})
        if (op.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace screen_state
