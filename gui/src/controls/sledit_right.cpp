// Right-aligned edits move the pixels an edit leaves in place instead of
// repainting the field: typing shifts the text before the caret to the left,
// deleting shifts one side of the removed bytes towards the other. What the
// move uncovers is painted at once. Whenever the text does not land where a
// plain shift puts it (the text starts or stops fitting, the scroll offset
// is clamped, overwriting changes the bytes after the caret, a password
// character other than '*'), the whole field is repainted instead.
#include <algorithm>

#include "controls/sledit_internal.h"

namespace sledit {

namespace {

// Client x where the text starts.
int Origin(const SleditData* d) { return d->textStartX - d->scrollX + d->leftMargin; }

}  // namespace

RightMove BeginRightMove(HWND hwnd, const SleditData* d, const char* bytes, int n) {
    RightMove m{};
    if (!(hwnd->Style & ES_RIGHT)) return m;
    // Widths of a password are those of '*'; another password character is
    // drawn at other places than they give.
    if ((hwnd->Style & ES_PASSWORD) && d->passwordChar != '*') return m;
    int a = d->caret, b = d->caret;
    if (bytes) {
        if (HasSel(d) || n <= 0) return m;
        if ((d->status & ST_OVERWRITE) && d->caret < d->buf.length) return m;
    } else if (HasSel(d)) {
        a = d->selStart;
        b = d->selEnd;
    } else if (n < 0) {
        a = b - std::min(-n, b);
        if (a == b) return m;
    } else {
        return m;
    }
    m.active = true;
    m.inserting = bytes != nullptr;
    m.origin = Origin(d);
    m.left = m.origin + PrefixWidth(hwnd, d, a);
    m.right = m.origin + PrefixWidth(hwnd, d, b);
    m.width = PrefixWidth(hwnd, d, d->buf.length);
    return m;
}

void EndRightMove(HWND hwnd, SleditData* d, const RightMove& m) {
    const int origin = Origin(d);
    const int gained = PrefixWidth(hwnd, d, d->buf.length) - m.width;
    const Rect& t = d->textRect;
    Rect area = t;
    int dx = 0;
    if (m.inserting && gained > 0 && origin == m.origin - gained) {
        // The text before the caret makes room for the typed bytes.
        area.right = std::min(m.left, t.right);
        dx = -gained;
    } else if (!m.inserting && gained < 0 && origin == m.origin - gained) {
        // The text before the removed bytes closes the gap.
        area.right = std::min(m.right, t.right);
        dx = -gained;
    } else if (!m.inserting && gained < 0 && origin == m.origin) {
        // The text after them does.
        area.left = std::max(m.left, t.left);
        dx = gained;
    }
    if (dx == 0) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (area.left < area.right) ScrollWindow(hwnd, dx, 0, &area, &area);
    SendMessage(hwnd, MSG_PAINT, 0, 0);
}

}  // namespace sledit
