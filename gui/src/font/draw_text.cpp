// Text formatted into a rectangle: lines taken by words, characters or the
// whole text, aligned, clipped to the rectangle and drawn, or only measured
// into the rectangle they need. The window DC's clip-info mutex is held from
// the clip refresh to the last line.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "output_state.h"
#include "text_render.h"

namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

struct LineFormat {
    const DeviceContext* dc;
    LogFont* lf;
    uint32_t format;
    int tab;  // width of a tab with DT_EXPANDTABS
    int dispId;
};

int CharWidth(const LineFormat& f, const unsigned char* t, int n) {
    DevFont* df = nullptr;
    if (NextTextChar(f.lf, t, n, &df) <= 0) return 0;
    return GetCachedCharWidth(f.lf, df, t, n, 0, 0, f.dispId) +
           static_cast<int>(f.dc->attrs[DC_ATTR_CHAR_EXTRA]);
}

int Measure(const LineFormat& f, const char* text, int len) {
    SIZE size;
    MeasureText(f.dc, f.lf, text, len, &size, f.dispId);
    return size.cx;
}

// Characters from the start that fit `room` (at least one); their bytes and
// width.
int FitChars(const LineFormat& f, const char* text, int len, int room, int* width) {
    int taken = 0;
    int64_t w = 0;
    while (taken < len) {
        DevFont* df = nullptr;
        const auto* t = reinterpret_cast<const unsigned char*>(text + taken);
        const int n = NextTextChar(f.lf, t, len - taken, &df);
        if (n <= 0) break;
        const int cw = CharWidth(f, t, n);
        if (taken > 0 && w + cw > room) break;
        w += cw;
        taken += n;
    }
    *width = Clamp(w);
    return taken;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Trailing(char c) { return c != '\0' && std::strchr(".,;:!?", c) != nullptr; }

// The bytes of a number at the start of text ("2", "15.", "3?", "2)"): a
// digit and what follows it up to a blank or a character of another script
// ("3个"); 0 when the text starts with none, or with a digit in a word
// ("3rd").
int NumberAt(const char* text, int len) {
    if (len < 1 || !Digit(text[0])) return 0;
    int n = 0;
    while (n < len && !Blank(text[n]) && static_cast<unsigned char>(text[n]) < 0x80) {
        if (Letter(text[n])) return 0;
        ++n;
    }
    return n;
}

// A parenthesised group at the start of text ("(error 2)"), with the marks
// that stick to its end: its bytes, 0 when the text starts with none or the
// group does not close on this line. A ')' byte is never part of a
// multi-byte character in the charsets used.
int GroupAt(const char* text, int len) {
    if (len < 1 || text[0] != '(') return 0;
    int n = 1;
    while (n < len && text[n] != ')') {
        if (text[n] == '\n' || text[n] == '\r') return 0;
        ++n;
    }
    if (n == len) return 0;
    ++n;
    while (n < len && Trailing(text[n])) ++n;
    return n;
}

// What a word break must not split at the start of text: a parenthesised
// group, or a word with the numbers that follow it after one blank or none
// ("Channel 3", "错误2"): a number and the word it counts or names stay on
// one line. Its bytes; 0 when the text starts with a lone word.
int KeptTogether(const LineFormat& f, const char* text, int len) {
    if (const int group = GroupAt(text, len)) return group;
    WordInfo word{};
    GetFirstWord(f.lf, text, len, &word);
    if (word.len <= 0) return 0;
    int end = word.len;
    while (end < len) {
        const int gap = text[end] == ' ' ? 1 : 0;
        const int number = NumberAt(text + end + gap, len - end - gap);
        if (number == 0) break;
        end += gap + number;
    }
    return end > word.len ? end : 0;
}

// One line of at most `avail` pixels from the text: its bytes (0 when none
// could be taken) and width.
int TakeOneLine(const LineFormat& f, const char* text, int len, int avail, int* width) {
    if (f.format & DT_SINGLELINE) {
        SIZE size;
        if (f.format & DT_EXPANDTABS)
            MeasureTabbedText(f.dc, f.lf, f.tab, text, len, &size, nullptr);
        else
            MeasureText(f.dc, f.lf, text, len, &size, f.dispId);
        *width = size.cx;
        return len;
    }
    const bool wordBreak = f.format & DT_WORDBREAK;
    const bool charBreak = f.format & DT_CHARBREAK;
    int pos = 0;
    int64_t w = 0;
    while (pos < len) {
        const char* t = text + pos;
        const auto* ut = reinterpret_cast<const unsigned char*>(t);
        bool took = false;
        int kept = wordBreak && !charBreak ? KeptTogether(f, t, len - pos) : 0;
        const int keptWidth = kept > 0 ? Measure(f, t, kept) : 0;
        if (kept > 0 && keptWidth > avail) kept = 0;  // wider than a line: broken as words are
        if (kept > 0) {
            if (pos > 0 && w + keptWidth > avail) break;
            pos += kept;
            w += keptWidth;
            took = true;
        } else if (!charBreak) {
            WordInfo word{};
            GetFirstWord(f.lf, t, len - pos, &word);
            if (word.len > 0) {
                const int ww = Measure(f, t, word.len);
                if (wordBreak && ww > avail) {
                    int cw = 0;
                    const int cut = FitChars(f, t, word.len, Clamp(int64_t{avail} - w), &cw);
                    *width = Clamp(w + cw);
                    return pos + std::max(cut, 1);
                }
                if (wordBreak && pos > 0 && w + ww > avail) break;
                pos += word.len;
                w += ww;
                took = true;
            }
        }
        if (pos < len) {
            const unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c == '\t' || c == ' ') {
                w += c == '\t' && (f.format & DT_EXPANDTABS)
                         ? f.tab
                         : CharWidth(f, reinterpret_cast<const unsigned char*>(text + pos), 1);
                ++pos;
                took = true;
            } else if (c == '\n' || c == '\r') {
                ++pos;
                break;
            }
        }
        if (!took) {
            DevFont* df = nullptr;
            const int n = NextTextChar(f.lf, ut, len - pos, &df);
            if (n <= 0) break;
            const int cw = CharWidth(f, ut, n);
            if (charBreak && pos > 0 && w + cw > avail) break;
            pos += n;
            w += cw;
        }
        if (w > avail) break;
    }
    *width = Clamp(w);
    return pos;
}

// Draws one line in pieces between tabs: each piece starts a tab width after
// the end of the one before.
void DrawExpanded(DeviceContext* dc, int x, int y, const char* text, int len, int tab) {
    while (len > 0) {
        int tabs = 0;
        const int piece = substrlen(text, len, '\t', &tabs);
        if (piece > 0) x += DrawTextRun(dc, x, y, text, piece);
        for (int i = 0; i < tabs; ++i) x = Clamp(int64_t{x} + tab);
        text += piece + tabs;
        len -= piece + tabs;
    }
}

// The bytes of a line that are drawn: a line end taken with it is not.
int DrawnBytes(const char* text, int len) {
    while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r')) --len;
    return len;
}


// The first line's top: the rectangle's, or a single line centred or at
// the bottom.
int FirstLineY(const Rect& box, uint32_t format, int size) {
    if (!(format & DT_SINGLELINE)) return box.top;
    if (format & DT_BOTTOM) return box.bottom - size;
    if (format & DT_VCENTER) return box.top + (box.bottom - box.top - size) / 2;
    return box.top;
}

int AlignedX(const Rect& box, uint32_t format, int width, int indent) {
    int x = box.left;
    if (format & DT_RIGHT)
        x = box.right - width;
    else if (format & DT_CENTER)
        x = box.left + (box.right - box.left - width) / 2;
    return x + indent;
}

// Draws one taken line within its rectangle (and the formatting rectangle
// unless DT_NOCLIP).
void DrawLine(DeviceContext* dc, const LineFormat& f, const Rect& line, const Rect& box,
              const char* text, int taken) {
    Rect out = line;
    if (!(f.format & DT_NOCLIP) && !IntersectRect(&out, &line, &box)) return;
    dc->rcOutput = out;
    const int drawn = DrawnBytes(text, taken);
    if (f.format & DT_EXPANDTABS)
        DrawExpanded(dc, line.left, line.top, text, drawn, f.tab);
    else
        DrawTextRun(dc, line.left, line.top, text, drawn);
}

int TabWidthOf(const DeviceContext* dc, LogFont* lf, uint32_t format) {
    if (!(format & DT_TABSTOP)) return TextTabWidth(dc, lf);
    DevFont* sbc = lf->sbc_devfont;
    return Clamp(int64_t{sbc->font_ops->get_ave_width(lf, sbc)} * (format >> 16));
}

}  // namespace

int DrawTextEx2(HDC hdc, const char* text, int len, Rect* rc, int indent, uint32_t format,
                DTFIRSTLINE* first_line) {
    if (!text || !rc) return -1;
    if (len < 0) len = static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX));
    if (len == 0 || rc->left == rc->right || rc->top == rc->bottom) return -1;
    DeviceContext* owner = HDCToDC(hdc);
    LogFont* lf = owner ? owner->font : nullptr;
    if (!lf) return -1;
    indent = std::max(indent, 0);

    const int lineHeight = TextLineHeight(owner, lf);
    const LineFormat f{owner, lf, format, TabWidthOf(owner, lf, format), GetCurDispDev()};
    Rect box = *rc;
    LogicalToScreen(owner, &box.left, &box.top);
    LogicalToScreen(owner, &box.right, &box.bottom);
    NormalizeRect(&box);

    const bool calc = format & DT_CALCRECT;
    DeviceContext* dc = nullptr;
    if (!calc && !first_line) dc = PrepareDCOutput(hdc);

    int y = FirstLineY(box, format, lf->size);
    const int boxWidth = box.right - box.left;
    Rect bound{};
    Point lastEnd = owner->textPos;
    bool haveEnd = false;
    int lines = 0;
    bool first = true;
    while (len > 0) {
        int avail = boxWidth;
        if (first) {
            avail = boxWidth - indent;
            if (avail < 1) {
                y = Clamp(int64_t{y} + lineHeight);
                indent = 0;
                first = false;
                continue;
            }
        }
        StartFontsOutput(lf);
        int width = 0;
        const int taken = TakeOneLine(f, text, len, avail, &width);
        if (taken <= 0) {
            std::fprintf(stderr, "txtGetOneLine error of DrawTextEx2!\n");
            break;
        }
        if ((format & DT_SINGLELINE) && (text[taken - 1] == '\n' || text[taken - 1] == '\r'))
            width += CharWidth(f, reinterpret_cast<const unsigned char*>(text + taken - 1), 1);
        const int x = AlignedX(box, format, width, indent);

        if (first_line) {
            first_line->nr_chars = taken;
            first_line->startx = x;
            first_line->starty = y;
            ScreenToLogical(owner, &first_line->startx, &first_line->starty);
            first_line->width = width;
            first_line->height = lineHeight;
            return 0;
        }
        const Rect line = {x, y, Clamp(int64_t{x} + width), Clamp(int64_t{y} + lineHeight)};
        if (calc) {
            if (lines == 0)
                bound = line;
            else
                GetBoundRect(&bound, &bound, &line);
        }
        if (dc && width > 0) DrawLine(dc, f, line, box, text, taken);
        if (!calc && width > 0) {
            lastEnd = {line.right, y};
            haveEnd = true;
        }
        y = Clamp(int64_t{y} + lineHeight);
        ++lines;
        first = false;
        indent = 0;
        text += taken;
        len -= taken;
    }
    if (dc) UnlockDCOutput(dc);
    if (calc) {
        ScreenToLogical(owner, &bound.left, &bound.top);
        ScreenToLogical(owner, &bound.right, &bound.bottom);
        *rc = bound;
    } else if (haveEnd) {
        ScreenToLogical(owner, &lastEnd.x, &lastEnd.y);
        owner->textPos = lastEnd;
    }
    return lineHeight * lines;
}
