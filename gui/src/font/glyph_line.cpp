// The glyphs of one line of text: each character's glyph taken from the
// glyph cache (made on a miss: the driver's answer and the index mask of
// the bitmap it would draw, bold, slant, border and flips applied, with the
// inked runs of every row), placed from the pen, and put in batches, one
// drawing bracket a batch: the cursor is taken off once, the locks are
// taken once and the display gets one rectangle. Each glyph is still put
// within its own area, in order, so that what overlaps comes out as before.
//
// Masks go onto the frame through the span loops of the drawing layer;
// frames those loops do not serve take the text bitmap. A glyph that
// cannot be kept (a font that kerns, a shaped charset, a mask over the
// limit) is made for the moment and put in a batch of its own.
//
// Everything here runs under g_textOutLock: the batch, the scratch glyph
// and the cache are shared by all threads.
#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "drawing/dc_box.h"
#include "font/charset_internal.h"
#include "glyph_bitmap.h"
#include "process_end.h"
#include "text_render.h"

namespace {

// Placing without clamps: metrics and the pen within these bounds keep
// every sum well inside the clamps' range (INT_MAX / 2).
constexpr int kCompact = 1 << 20;
constexpr int kNearPen = 1 << 28;
// Masks larger than this are drawn as bitmaps, never kept.
constexpr int kMaxMaskSide = 4096;
constexpr size_t kMaxMaskBytes = size_t{4} << 20;

struct PlacedGlyph {
    const KeptGlyph* glyph;
    GlyphPlace place;
};

// How the glyphs of one kind meet this DC's frame, worked out on first use
// in a line.
struct LookSlot {
    uint32_t line = 0;     // the line it was worked out for
    bool painted = false;  // the span loops serve it
    GlyphLook look;
    // The painter and what it was made for: lines with the same look on
    // the same format use it again.
    bool prepared = false;
    bool loops = false;
    const PixelFormat* format = nullptr;
    PixelFormat formatCopy{};
    GlyphPainter painter;
};

bool SameLook(const GlyphLook& a, const GlyphLook& b) {
    return a.mode == b.mode && a.key == b.key && a.alphaFormat == b.alphaFormat &&
           std::equal(a.table, a.table + GLYPH_TABLE_SIZE, b.table);
}

bool SameFormat(const PixelFormat* f, const LookSlot& slot) {
    const PixelFormat& c = slot.formatCopy;
    return f == slot.format && f->bitsPerPixel == c.bitsPerPixel &&
           f->bytesPerPixel == c.bytesPerPixel && f->rMask == c.rMask && f->gMask == c.gMask &&
           f->bMask == c.bMask && f->aMask == c.aMask;
}

// A one-byte character's glyph as last found, while the cache's epoch holds.
struct Remembered {
    const LogFont* lf = nullptr;
    const DevFont* df = nullptr;
    uint8_t variant = 0;
    uint32_t epoch = 0;
    const KeptGlyph* glyph = nullptr;
};

struct LineState {
    std::vector<PlacedGlyph> batch;
    std::vector<uint8_t> mask;      // a mask being built
    std::vector<uint16_t> runs;     // its runs
    std::vector<uint32_t> rowRuns;  // where each row's runs start
    std::vector<uint8_t> mono;      // the 1-bit glyph a smoothed or bordered mask starts from
    KeptGlyph scratch;              // a glyph made for the moment
    // By kind, and the slanted plain kind: kept here rather than in each
    // line's frame, where clearing them would cost more than short texts.
    LookSlot looks[5];
    uint32_t line = 0;
    Remembered bytes[256];  // by the byte of one-byte characters
    bool byGlyph = false;  // every glyph through DrawGlyph
};

LineState& g_line = NeverDestroyed<LineState>();

// ---- Masks ---------------------------------------------------------------------------

constexpr Pixel kIdentity[GLYPH_TABLE_SIZE] = {0, 1, 2,  3,  4,  5,  6,  7, 8,
                                               9, 10, 11, 12, 13, 14, 15, 16};

// The mirrors FlipBitmapHorz and FlipBitmapVert make of the bitmap.
void FlipMask(uint8_t* mask, int w, int h, uint32_t style) {
    const auto row = [&](int r) { return mask + static_cast<size_t>(r) * w; };
    if (style & FS_FLIP_HORZ)
        for (int r = 0; r < h; ++r) std::reverse(row(r), row(r) + w);
    if (style & FS_FLIP_VERT)
        for (int r = 0; r < h / 2; ++r) std::swap_ranges(row(r), row(r) + w, row(h - 1 - r));
}

// The indices of the glyph's bitmap into g_line.mask (w x h as the bitmap).
void ExpandIndices(const DriverGlyph& d, GlyphKind kind, const GlyphShape& s, int w, int h) {
    std::vector<uint8_t>& m = g_line.mask;
    m.assign(static_cast<size_t>(w) * h, 0);
    const int width = s.Width();
    switch (kind) {
    case GlyphKind::Grey: ExpandGreyGlyph(d.bits, d.pitch, s, kIdentity, m.data(), w, 1); break;
    case GlyphKind::Plain: ExpandMonoGlyph(d.bits, s, m.data(), w, 1, 1, 0); break;
    case GlyphKind::Smooth: {
        std::vector<uint8_t>& mono = g_line.mono;
        mono.assign(static_cast<size_t>(w) * h, 0);
        ExpandMonoGlyph(d.bits, s, mono.data(), width, 1, 1, 0);
        SmoothMask(mono.data(), width, s.h, kIdentity, m.data(), w, 1);
        break;
    }
    case GlyphKind::Border: {
        // The glyph one pixel in from every edge of the grown box.
        std::vector<uint8_t>& mono = g_line.mono;
        mono.assign(static_cast<size_t>(w) * h, 0);
        ExpandMonoGlyph(d.bits, s, mono.data() + w + 1, w, 1, 1, 0);
        BorderMask(mono.data(), w, h, kIdentity, m.data(), w, 1);
        break;
    }
    }
}

// The inked runs of every row of g_line.mask.
void FindRuns(int w, int h) {
    g_line.runs.clear();
    g_line.rowRuns.assign(1, 0);
    const uint8_t* m = g_line.mask.data();
    for (int r = 0; r < h; ++r, m += w) {
        for (int x = 0; x < w;) {
            if (!m[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && m[x]) ++x;
            g_line.runs.push_back(static_cast<uint16_t>(start));
            g_line.runs.push_back(static_cast<uint16_t>(x - start));
        }
        g_line.rowRuns.push_back(static_cast<uint32_t>(g_line.runs.size() / 2));
    }
}

// Copies the built mask into the glyph's own storage: row starts, runs,
// indices.
// Throws std::bad_alloc without memory, as the builders' vectors do.
bool StoreMask(KeptGlyph* g, int w, int h, bool mono) {
    const size_t rowWords = g_line.rowRuns.size();
    const size_t runWords = (g_line.runs.size() + 1) / 2;
    const size_t indexWords = (g_line.mask.size() + 3) / 4;
    g->storage.assign(rowWords + runWords + indexWords, 0);
    uint32_t* words = g->storage.data();
    std::copy(g_line.rowRuns.begin(), g_line.rowRuns.end(), words);
    auto* runs = reinterpret_cast<uint16_t*>(words + rowWords);
    std::copy(g_line.runs.begin(), g_line.runs.end(), runs);
    auto* index = reinterpret_cast<uint8_t*>(words + rowWords + runWords);
    std::copy(g_line.mask.begin(), g_line.mask.end(), index);
    g->mask = GlyphMaskRef{w, h, index, words, runs, mono};
    return true;
}

// The glyph of one character as the text output keeps it.
void BuildKeptGlyph(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int height,
                    int ascent, uint8_t variant, KeptGlyph* g) {
    *g = KeptGlyph{};
    DriverGlyph d = AskDriver(lf, df, mchar, len, 0, 0, height, ascent,
                              (lf->style & FS_WEIGHT_BOOK) != 0);
    const GlyphShape shape = ShapeOf(lf, df, d);
    g->kind = KindOf(lf, d, variant);
    g->bold = shape.bold;
    g->slant = shape.slant;
    g->hasBitmap = shape.Width() > 0 && shape.h > 0 && d.bits;
    if (g->hasBitmap) {
        const int grow = g->kind == GlyphKind::Border ? 2 : 0;
        const int w = shape.Width() + grow, h = shape.h + grow;
        if (w <= kMaxMaskSide && h <= kMaxMaskSide &&
            static_cast<size_t>(w) * static_cast<size_t>(h) <= kMaxMaskBytes) {
            try {
                ExpandIndices(d, g->kind, shape, w, h);
                FlipMask(g_line.mask.data(), w, h, lf->style);
                FindRuns(w, h);
                g->masked = StoreMask(g, w, h, g->kind == GlyphKind::Plain);
            } catch (const std::bad_alloc&) {
                g->masked = false;  // drawn as a bitmap, as before glyphs were kept
            }
        }
    }
    d.bits = nullptr;  // the driver's buffer is not ours to keep
    g->driver = d;
    const auto small = [](int v) { return v >= -kCompact && v <= kCompact; };
    g->compact = small(d.dx) && small(d.dy) && small(d.w) && small(d.h) && small(d.ax) &&
                 small(d.ay) && small(shape.Width());
}

// PlaceGlyph for a compact glyph near the screen: the same sums without the
// clamps, which cannot act on them. False (the pen untouched) for others.
bool PlaceKeptGlyph(const DeviceContext* dc, const KeptGlyph& g, bool vflip, int ascent,
                    int height, int* px, int* py, GlyphPlace* place) {
    const int penX = *px, penY = *py;
    const auto near = [](int v) { return v >= -kNearPen && v <= kNearPen; };
    if (!g.compact || !near(penX) || !near(penY) || !near(ascent) || !near(height)) return false;
    const DriverGlyph& d = g.driver;
    const int bx = penX + d.dx, by = penY + d.dy;
    Rect cell{bx, by, bx + d.w, by + d.h};
    const int nx = penX + d.ax + g.bold;
    *px = nx;
    if (d.advanced) {
        *py = penY + d.ay;
        if (dc->attrs[DC_ATTR_BK_MODE] != BM_TRANSPARENT && *py == penY)
            cell = {std::min(penX, nx), penY - ascent, std::max(penX, nx), penY - ascent + height};
    }
    const int width = d.w + g.bold + g.slant;
    place->cell = cell;
    place->draws = false;
    const bool cellEmpty = cell.left >= cell.right || cell.top >= cell.bottom;
    if (width <= 0 && cell.left >= cell.right) return true;
    Rect box{bx, by, bx + width, by + d.h};
    if (g.kind == GlyphKind::Border) box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    if (vflip) {
        const int down = -2 * d.dy - d.h - ascent / 2;
        box.top += down;
        box.bottom += down;
    }
    place->box = box;
    const bool boxEmpty = box.left >= box.right || box.top >= box.bottom;
    Rect area = boxEmpty ? cell : box;
    if (!boxEmpty && !cellEmpty)
        area = {std::min(box.left, cell.left), std::min(box.top, cell.top),
                std::max(box.right, cell.right), std::max(box.bottom, cell.bottom)};
    place->draws = OverlapRect(&place->area, area, dc->rcOutput);
    return true;
}

// ---- Keys --------------------------------------------------------------------------

// Charsets whose characters change shape with their neighbours: a byte does
// not name one glyph.
bool ShapesByNeighbours(const DevFont* df) { return df->charset_ops == &charset::g_iso8859_6; }

bool KeyOf(const LogFont* lf, const DevFont* df, const unsigned char* mchar, int len,
           uint8_t variant, GlyphKey* key) {
    // A font that kerns places a glyph by the one before it.
    if (len < 1 || len > 4 || (lf->style & FS_OTHER_TTFKERN) || ShapesByNeighbours(df))
        return false;
    uint32_t code = 0;
    for (int i = 0; i < len; ++i) code |= uint32_t{mchar[i]} << (8 * i);
    *key = GlyphKey{lf, df, code, static_cast<uint8_t>(len), variant};
    return true;
}

// ---- A line --------------------------------------------------------------------------

class GlyphLine {
public:
    GlyphLine(DeviceContext* dc, LogFont* lf) : dc_(dc), lf_(lf), variant_(GlyphVariantOf(dc, lf)) {
        g_line.batch.clear();
        if (++g_line.line == 0) ++g_line.line;  // 0 marks a slot never worked out
        StartGlyphBatch();
    }
    ~GlyphLine() { Flush(); }
    GlyphLine(const GlyphLine&) = delete;
    GlyphLine& operator=(const GlyphLine&) = delete;

    // One character at the pen.
    void Add(DevFont* df, const unsigned char* mchar, int len, int* px, int* py) {
        int height = 0, ascent = 0;
        Metrics(df, &height, &ascent);
        bool alone = false;
        const KeptGlyph* g = Acquire(df, mchar, len, height, ascent, &alone);
        if (g->hasBitmap && !g->masked) {
            // Too large to keep as a mask: drawn as before, on its own.
            Flush();
            DrawGlyph(dc_, lf_, df, px, py, height, ascent, mchar, len);
            return;
        }
        GlyphPlace place{};
        if (!PlaceKeptGlyph(dc_, *g, (lf_->style & FS_FLIP_VERT) != 0, ascent, height, px, py,
                            &place)) {
            const GlyphShape shape{g->driver.w, g->driver.h, 1, g->bold, g->slant};
            place = PlaceGlyph(dc_, lf_, g->driver, shape, g->kind, ascent, height, px, py);
        }
        if (!place.draws) return;
        if (alone) Flush();
        g_line.batch.push_back({g, place});
        if (alone) Flush();
    }

    // Puts the batch in one drawing bracket.
    void Flush() {
        if (g_line.batch.empty()) return;
        const Rect saved = dc_->rcOutput;
        Rect bound = g_line.batch.front().place.area;
        for (const PlacedGlyph& p : g_line.batch) {
            const Rect& a = p.place.area;  // never empty
            bound = {std::min(bound.left, a.left), std::min(bound.top, a.top),
                     std::max(bound.right, a.right), std::max(bound.bottom, a.bottom)};
        }
        dc_->rcOutput = bound;
        dc_->step = 1;
        dc_->curClipRect = nullptr;
        if (EnterDCDrawing(dc_) == 0) {
            const Rect bracket = dc_->rcOutput;
            framed_ = GetGlyphFrame(dc_, &frame_);
            for (const PlacedGlyph& p : g_line.batch) Put(p, bracket);
            dc_->rcOutput = bracket;
            LeaveDCDrawing(dc_);
        }
        dc_->rcOutput = saved;
        g_line.batch.clear();
        StartGlyphBatch();
    }

private:
    // The glyph from the cache, or made now; *alone when it is the scratch
    // glyph, which only one batch entry may use.
    const KeptGlyph* Acquire(DevFont* df, const unsigned char* mchar, int len, int height,
                             int ascent, bool* alone) {
        Remembered* memo = len == 1 ? &g_line.bytes[mchar[0]] : nullptr;
        if (memo && memo->glyph && memo->epoch == GlyphCacheEpoch() && memo->lf == lf_ &&
            memo->df == df && memo->variant == variant_) {
            TouchKeptGlyph(memo->glyph);
            return memo->glyph;
        }
        GlyphKey key{};
        const bool keyed = KeyOf(lf_, df, mchar, len, variant_, &key);
        const KeptGlyph* g = keyed ? FindKeptGlyph(key) : nullptr;
        if (!g) {
            BuildKeptGlyph(lf_, df, mchar, len, height, ascent, variant_, &g_line.scratch);
            if (keyed) g = Keep(key);
        }
        if (!g) {
            *alone = true;
            return &g_line.scratch;
        }
        if (memo) *memo = Remembered{lf_, df, variant_, GlyphCacheEpoch(), g};
        return g;
    }

    // The scratch glyph moved into the cache; NULL when it cannot be.
    const KeptGlyph* Keep(const GlyphKey& key) {
        KeepResult result = KeepResult::Refused;
        const KeptGlyph* g = KeepGlyph(key, &g_line.scratch, &result);
        if (result == KeepResult::Pinned) {
            // The batch holds the room: put it, then try again.
            Flush();
            g = KeepGlyph(key, &g_line.scratch, &result);
        }
        return g;
    }

    LookSlot& Look(const KeptGlyph& g) {
        const bool keyedPlain = g.kind == GlyphKind::Plain && g.slant;
        LookSlot& slot = g_line.looks[keyedPlain ? 4 : static_cast<int>(g.kind)];
        if (slot.line == g_line.line) return slot;
        slot.line = g_line.line;
        const GlyphLook look = LookOf(dc_, g.kind, g.slant != 0);
        const PixelFormat* f = dc_->surface->format;
        if (!slot.prepared || !SameLook(look, slot.look) || !SameFormat(f, slot)) {
            slot.look = look;
            slot.format = f;
            slot.formatCopy = *f;
            slot.loops = PrepareGlyphPainter(f, look.mode, look.table, look.key, look.alphaFormat,
                                             &slot.painter);
            slot.prepared = true;
        }
        if (serves_ < 0) serves_ = GlyphSpansServe(dc_) ? 1 : 0;
        slot.painted = slot.loops && serves_ == 1;
        return slot;
    }

    // One glyph within its own area: the opaque cell, then its mask.
    void Put(const PlacedGlyph& p, const Rect& bracket) {
        if (!OverlapRect(&dc_->rcOutput, p.place.area, bracket)) return;
        if (dc_->attrs[DC_ATTR_BK_MODE] != BM_TRANSPARENT && p.place.cell.left < p.place.cell.right &&
            p.place.cell.top < p.place.cell.bottom) {
            dc_->curPixel = dc_->attrs[DC_ATTR_BK_COLOR];
            const Rect& c = p.place.cell;
            const SurfaceRect cell{c.left, c.top, c.right - c.left, c.bottom - c.top};
            FillDCBox(dc_, &cell);
        }
        const KeptGlyph& g = *p.glyph;
        if (!g.hasBitmap) return;
        LookSlot& slot = Look(g);
        if (slot.painted && framed_)
            PaintGlyphMask(dc_, frame_, slot.painter, g.mask, p.place.box.left, p.place.box.top);
        else
            PutGlyphMaskBitmap(dc_, g.mask, slot.look, p.place.box);
    }

    // The device font's height and ascent, asked once per font in a line.
    void Metrics(DevFont* df, int* height, int* ascent) {
        if (df != metricsFont_) {
            metricsFont_ = df;
            height_ = df->font_ops->get_font_height(lf_, df);
            ascent_ = df->font_ops->get_font_ascent(lf_, df);
        }
        *height = height_;
        *ascent = ascent_;
    }

    DeviceContext* dc_;
    LogFont* lf_;
    uint8_t variant_;
    GlyphFrame frame_;
    bool framed_ = false;
    int serves_ = -1;  // GlyphSpansServe, asked once
    DevFont* metricsFont_ = nullptr;
    int height_ = 0, ascent_ = 0;
};

bool IsLineControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

int DrawGlyphLine(DeviceContext* dc, LogFont* lf, const unsigned char* text, int len, int* px,
                  int* py, bool stopAtControls, bool* ended) {
    *ended = false;
    const int extra = static_cast<int>(dc->attrs[DC_ATTR_CHAR_EXTRA]);
    // Packed pixels have no span loops and text bitmaps of their own kind.
    const bool byGlyph = g_line.byGlyph || gal::IsPackedDepth(dc->surface->format->bitsPerPixel);
    GlyphLine line(dc, lf);
    int done = 0;
    while (done < len) {
        const unsigned char* t = text + done;
        if (stopAtControls && IsLineControl(*t)) break;
        DevFont* df = nullptr;
        const int n = NextTextChar(lf, t, len - done, &df);
        if (n <= 0) {
            *ended = true;
            break;
        }
        if (byGlyph)
            DrawGlyph(dc, lf, df, px, py, df->font_ops->get_font_height(lf, df),
                      df->font_ops->get_font_ascent(lf, df), t, n);
        else
            line.Add(df, t, n, px, py);
        *px = static_cast<int>(std::clamp<int64_t>(int64_t{*px} + extra, INT_MIN / 2, INT_MAX / 2));
        done += n;
    }
    return done;
}

void SetGlyphLineByGlyph(bool on) {
    pthread_mutex_lock(&g_textOutLock);
    g_line.byGlyph = on;
    pthread_mutex_unlock(&g_textOutLock);
}
