// The TrueType font driver over FreeType 2: the faces listed in
// [truetypefonts], one instance per logical font (each with a size object of
// its own, so instances of one face never share a scale), glyph boxes,
// advances, kerning, rotation, and 1-bit and 5-level grey rasterising into
// one driver-wide glyph buffer.
//
// Faces are opened at font start and closed at the stop. Glyph calls share
// the faces and the glyph buffer: callers serialise them (text output holds
// g_textOutLock while it draws a run); instances are made and deleted on the
// GUI thread.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "config.h"
#include "process_end.h"
#include "text.h"
#include "truetype_internal.h"

namespace {

constexpr const char* kSection = "truetypefonts";
constexpr int kFilePathLen = 255;
constexpr int kWidthTableSize = 256;
// A glyph box wider or taller than this is treated as a failed glyph: no
// real text glyph at 256 pixels comes near, and the glyph buffer stays small.
constexpr int kMaxGlyphSide = 2048;
// Scaled and hinted by the font's own instructions; a face without any is
// scaled only, never reshaped by the auto-hinter, except at small sizes:
// there an unhinted ideograph's strokes run together (a 12-pixel 通 reads
// as 证), and FreeType's auto-hinter keeps them apart.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT;
constexpr FT_Int32 kSmallLoadFlags = FT_LOAD_NO_BITMAP;
constexpr FT_UShort kLargestHintedPixels = 14;

// The load flags for the face's active size.
FT_Int32 LoadFlags(FT_Face face) {
    return face->size && face->size->metrics.y_ppem <= kLargestHintedPixels ? kSmallLoadFlags : kLoadFlags;
}
constexpr unsigned char kGreyLevels[5] = {0x00, 0x20, 0x40, 0x80, 0xFF};

// The five levels of the grey palette by coverage byte, the nearest quarter
// of coverage choosing.
constexpr auto kGreyOfCoverage = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = kGreyLevels[(c * 4 + 127) / 255];
    return table;
}();
static_assert(kGreyOfCoverage[0] == 0x00 && kGreyOfCoverage[31] == 0x00 && kGreyOfCoverage[32] == 0x20 && kGreyOfCoverage[223] == 0x80 &&
              kGreyOfCoverage[224] == 0xFF);

// A loop over every pixel of glyphs up to 2048 x 2048 with no branch of its
// own: coverage tracing of its bound would cost the fuzz targets more than
// the whole rest of the driver.
#if defined(__clang__)
#define SVT_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define SVT_NO_COVERAGE
#endif
// Most of a glyph box is background, which keeps level 0: eight bytes of it
// are passed over at once.
SVT_NO_COVERAGE void MapGreyLevels(unsigned char* p, size_t n) {
    const unsigned char* grey = kGreyOfCoverage.data();  // a plain index: no checked operator in the loop
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word == 0) continue;
        for (size_t k = i; k < i + 8; ++k) p[k] = grey[p[k]];
    }
    for (; i < n; ++i) p[i] = grey[p[i]];
}

enum class Kind : uint32_t { kFace = 0x54544646, kInstance = 0x54544649 };

struct TtfFace {
    Kind kind = Kind::kFace;
    FT_Face face = nullptr;
    int max_measured = 0;  // highest glyph index of the width tables
    bool kerning = false;
    // The average width of each pixel size an instance was made at: one
    // glyph's width, but the first glyph loaded at a new size runs the
    // face's hinting programs, and the start makes many instances of one
    // face at one size (the language list's fonts).
    std::vector<std::pair<int, int>> ave_widths;
};

// A copy of the current glyph's outline, so another instance loading a glyph
// of the same face between a box and a rasterisation changes nothing here.
// The vectors keep their capacity: steady drawing allocates nothing.
struct OutlineCopy {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    FT_Outline outline{};

    void Assign(const FT_Outline& src) {
        points.assign(src.points, src.points + src.n_points);
        tags.assign(src.tags, src.tags + src.n_points);
        contours.assign(src.contours, src.contours + src.n_contours);
        outline = src;
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = contours.data();
        outline.flags &= ~FT_OUTLINE_OWNER;
    }
};

struct TtfInstance {
    Kind kind = Kind::kInstance;
    TtfFace* face = nullptr;  // NULL once the driver unloaded under a live font
    FT_Size size = nullptr;
    DevFont devfont{};
    int rotation = 0;
    FT_Matrix matrix{};
    int max_width = 0, height = 0, ascent = 0, descent = 0;
    int ave_width = 0;
    uint16_t widths[kWidthTableSize] = {};
    std::bitset<kWidthTableSize> measured;  // which of widths[] hold a width
    FT_UInt glyph = 0;
    bool glyph_ok = false;
    OutlineCopy outline;
    FT_Pos left = 0, bottom = 0;  // floored box corner, 26.6
    int box_left = 0, box_top = 0;  // whole pixels from the pen: floor(xMin), ceil(yMax)
    int w = 0, h = 0;
    FT_Pos advance = 0;  // 26.6
    long prev_glyph = -1;
    TtfInstance* next = nullptr;
    TtfInstance* prev = nullptr;
};

FT_Library g_ftLib = nullptr;
std::vector<std::unique_ptr<TtfFace>>& g_faces = NeverDestroyed<std::vector<std::unique_ptr<TtfFace>>>();
std::vector<std::unique_ptr<DevFont>>& g_ttfDevFonts = NeverDestroyed<std::vector<std::unique_ptr<DevFont>>>();
std::vector<unsigned char>& g_glyphBuffer = NeverDestroyed<std::vector<unsigned char>>();
TtfInstance* g_liveInstances = nullptr;

TtfInstance* InstanceOf(const DevFont* df) {
    if (!df || !df->data) return nullptr;
    auto* inst = static_cast<TtfInstance*>(df->data);
    if (inst->kind != Kind::kInstance || !inst->face) return nullptr;
    return inst;
}

TtfFace* FaceOf(const DevFont* df) {
    if (!df || !df->data) return nullptr;
    if (*static_cast<const Kind*>(df->data) == Kind::kFace) return static_cast<TtfFace*>(df->data);
    TtfInstance* inst = InstanceOf(df);
    return inst ? inst->face : nullptr;
}

FT_UInt GlyphIndex(const TtfInstance* inst, const DevFont* df, const unsigned char* mchar,
                   int len) {
    return FT_Get_Char_Index(inst->face->face, df->charset_ops->to_unicode(mchar, len));
}

// The box of an outline in whole pixels: ceil of the maxima less floor of
// the minima.
void PixelBox(const FT_Outline& outline, FT_BBox* box, long* w, long* h) {
    FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), box);
    *w = ((box->xMax + 63) >> 6) - (box->xMin >> 6);
    *h = ((box->yMax + 63) >> 6) - (box->yMin >> 6);
}

// Width of glyph `index` at the active size: the glyph 0 when it does not
// load, 0 when that fails too.
int MeasuredWidth(FT_Face face, FT_UInt index) {
    if (FT_Load_Glyph(face, index, LoadFlags(face)) != 0 &&
        FT_Load_Glyph(face, 0, LoadFlags(face)) != 0)
        return 0;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
    FT_BBox box;
    long w, h;
    PixelBox(face->glyph->outline, &box, &w, &h);
    return static_cast<int>(std::clamp(w, 0L, 65535L));
}

// The pair value in 26.6 pixels, rounded to whole pixels; 0 without kerning.
FT_Pos Kerning(const LogFont* lf, const TtfInstance* inst) {
    if (!(lf->style & FS_OTHER_TTFKERN) || !inst->face->kerning || inst->prev_glyph < 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(inst->face->face, static_cast<FT_UInt>(inst->prev_glyph), inst->glyph,
                       FT_KERNING_UNFITTED, &delta) != 0)
        return 0;
    return (delta.x + 32) & ~63;
}

// Loads the glyph as the instance's current one; false (and no current
// glyph) when it does not load or is implausibly large.
bool LoadCurrent(TtfInstance* inst, FT_UInt index) {
    inst->glyph_ok = false;
    inst->advance = 0;
    inst->w = inst->h = 0;
    inst->glyph = index;
    FT_Face face = inst->face->face;
    FT_Activate_Size(inst->size);
    if (FT_Load_Glyph(face, index, LoadFlags(face)) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    inst->outline.Assign(face->glyph->outline);
    if (inst->rotation != 0) FT_Outline_Transform(&inst->outline.outline, &inst->matrix);
    FT_BBox box;
    long w, h;
    PixelBox(inst->outline.outline, &box, &w, &h);
    if (w > kMaxGlyphSide || h > kMaxGlyphSide) return false;
    inst->advance = face->glyph->advance.x;
    inst->left = box.xMin & ~63;
    inst->bottom = box.yMin & ~63;
    inst->box_left = static_cast<int>(box.xMin >> 6);
    inst->box_top = static_cast<int>((box.yMax + 63) >> 6);
    inst->w = static_cast<int>(w);
    inst->h = static_cast<int>(h);
    inst->glyph_ok = true;
    return true;
}

// The top of the current glyph's box for a pen on the base line at y, kept
// inside the font's cell (ascent above the base line, descent below): a
// glyph reaching past the cell is drawn as far inside it. DejaVu Sans's
// underscore lies on the face's descender, which the cell rounds one row
// short of, and a clip to the line (a list row, a label) cut it off. Rotated
// text has no such cell.
int TopInsideCell(const TtfInstance* inst, int y) {
    int top = y - inst->box_top;
    if (inst->rotation != 0) return top;
    const int cellTop = y - inst->ascent, cellBottom = y - inst->descent;
    if (top + inst->h > cellBottom) top = cellBottom - inst->h;
    return std::max(top, cellTop);
}

int BBox(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int* px, int* py,
         int* pwidth, int* pheight) {
    if (pwidth) *pwidth = 0;
    if (pheight) *pheight = 0;
    TtfInstance* inst = InstanceOf(df);
    if (!inst || !LoadCurrent(inst, GlyphIndex(inst, df, mchar, len))) return 0;
    int x = px ? *px : 0;
    int y = py ? *py : 0;
    FT_Pos kern = Kerning(lf, inst);
    if (inst->rotation != 0) {
        FT_Vector v = {kern, 0};
        FT_Vector_Transform(&v, &inst->matrix);
        x += static_cast<int>(v.x / 64);
        y -= static_cast<int>(v.y / 64);
    } else {
        x += static_cast<int>(kern / 64);
    }
    if (px) *px = x + inst->box_left;
    if (py) *py = TopInsideCell(inst, y);
    if (pwidth) *pwidth = inst->w;
    if (pheight) *pheight = inst->h;
    return inst->w;
}

// Makes the character the current glyph unless it already is.
bool EnsureCurrent(TtfInstance* inst, DevFont* df, const unsigned char* mchar, int len) {
    FT_UInt index = GlyphIndex(inst, df, mchar, len);
    if (inst->glyph == index && inst->glyph_ok) return true;
    return LoadCurrent(inst, index);
}

void Advance(LogFont* lf, DevFont* df, const unsigned char* mchar, int len, int* px, int* py) {
    TtfInstance* inst = InstanceOf(df);
    if (!inst) return;
    if (!EnsureCurrent(inst, df, mchar, len)) {
        inst->prev_glyph = -1;  // a glyph that failed moves the pen by nothing
        return;
    }
    if (inst->rotation != 0) {
        FT_Vector v = {inst->advance, 0};
        FT_Vector_Transform(&v, &inst->matrix);
        if (px) *px += static_cast<int>(v.x / 64);
        if (py) *py -= static_cast<int>(v.y / 64);
    } else if (px) {
        *px += static_cast<int>(inst->advance / 64 + Kerning(lf, inst) / 64);
    }
    inst->prev_glyph = inst->glyph;
}

unsigned char* GlyphBuffer(size_t size) {
    size = std::max<size_t>(size, 1);
    if (g_glyphBuffer.size() < size) g_glyphBuffer.resize((size + 31) & ~size_t{31});
    std::memset(g_glyphBuffer.data(), 0, size);
    return g_glyphBuffer.data();
}

const unsigned char* Rasterise(TtfInstance* inst, FT_Pixel_Mode mode, int pitch) {
    unsigned char* buffer = GlyphBuffer(static_cast<size_t>(pitch) * inst->h);
    if (inst->w == 0 || inst->h == 0) return buffer;
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(inst->h);
    bitmap.width = static_cast<unsigned>(inst->w);
    bitmap.pitch = pitch;
    bitmap.buffer = buffer;
    bitmap.pixel_mode = static_cast<unsigned char>(mode);
    bitmap.num_grays = mode == FT_PIXEL_MODE_GRAY ? 256 : 2;
    FT_Outline& outline = inst->outline.outline;
    FT_Outline_Translate(&outline, -inst->left, -inst->bottom);
    FT_Error err = FT_Outline_Get_Bitmap(g_ftLib, &outline, &bitmap);
    FT_Outline_Translate(&outline, inst->left, inst->bottom);
    return err == 0 ? buffer : nullptr;
}

const unsigned char* Bitmap1(LogFont*, DevFont* df, const unsigned char* mchar, int len,
                             unsigned short* scale) {
    TtfInstance* inst = InstanceOf(df);
    if (!inst || !EnsureCurrent(inst, df, mchar, len)) return nullptr;
    if (scale) *scale = 1;
    return Rasterise(inst, FT_PIXEL_MODE_MONO, (inst->w + 7) / 8);
}

const unsigned char* Pixmap(LogFont*, DevFont* df, const unsigned char* mchar, int len,
                            int* pitch, unsigned short* scale) {
    TtfInstance* inst = InstanceOf(df);
    if (!inst || !EnsureCurrent(inst, df, mchar, len)) return nullptr;
    int row = (inst->w + 3) & ~3;
    const unsigned char* bits = Rasterise(inst, FT_PIXEL_MODE_GRAY, row);
    if (!bits) return nullptr;
    MapGreyLevels(g_glyphBuffer.data(), static_cast<size_t>(row) * inst->h);
    if (pitch) *pitch = row;
    if (scale) *scale = 1;
    return bits;
}

// A glyph call like the others (its callers serialise it): the width is
// measured the first time it is asked for.
int CharWidth(LogFont*, DevFont* df, const unsigned char* mchar, int len) {
    TtfInstance* inst = InstanceOf(df);
    if (!inst) return 0;
    FT_UInt index = GlyphIndex(inst, df, mchar, len);
    if (static_cast<int>(index) > inst->face->max_measured) return inst->ave_width;
    if (!inst->measured[index]) {
        FT_Activate_Size(inst->size);
        inst->widths[index] = static_cast<uint16_t>(MeasuredWidth(inst->face->face, index));
        inst->measured[index] = true;
    }
    return inst->widths[index];
}

int AveWidth(LogFont*, DevFont* df) {
    TtfInstance* inst = InstanceOf(df);
    return inst ? inst->ave_width : 0;
}
int MaxWidth(LogFont*, DevFont* df) {
    TtfInstance* inst = InstanceOf(df);
    return inst ? inst->max_width : 0;
}
int Height(LogFont*, DevFont* df) {
    TtfInstance* inst = InstanceOf(df);
    return inst ? inst->height : 0;
}
int Size(LogFont*, DevFont*, int expect) { return expect; }
int Ascent(LogFont*, DevFont* df) {
    TtfInstance* inst = InstanceOf(df);
    return inst ? inst->ascent : 0;
}
int Descent(LogFont*, DevFont* df) {
    TtfInstance* inst = InstanceOf(df);
    return inst ? -inst->descent : 0;
}

void StartString(LogFont*, DevFont* df) {
    if (TtfInstance* inst = InstanceOf(df)) inst->prev_glyph = -1;
}

void SetMatrix(TtfInstance* inst) {
    // The angle is single precision, as the font records always had it: at
    // 900 it lies just past a right angle and sin x 65536 gives 65535.
    float angle = static_cast<float>(inst->rotation * M_PI / 1800);
    double a = angle;
    inst->matrix.xx = inst->matrix.yy = static_cast<FT_Fixed>(std::cos(a) * 65536);
    inst->matrix.yx = static_cast<FT_Fixed>(std::sin(a) * 65536);
    inst->matrix.xy = -inst->matrix.yx;
}

long ScaledPixels(long units, FT_Fixed scale) {
    return static_cast<long>(static_cast<long long>(units) * scale / 65536) >> 6;
}

void SetMetrics(TtfInstance* inst) {
    FT_Face face = inst->face->face;
    const FT_Size_Metrics& m = inst->size->metrics;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long extent = hhea ? hhea->xMax_Extent : face->bbox.xMax;
    long ascender = hhea ? hhea->Ascender : face->ascender;
    long descender = hhea ? hhea->Descender : face->descender;
    inst->max_width = static_cast<int>(ScaledPixels(extent, m.x_scale));
    inst->ascent = static_cast<int>(ScaledPixels(ascender, m.y_scale) + 1);
    inst->descent = static_cast<int>(ScaledPixels(descender, m.y_scale) + 1);
    inst->height = inst->ascent - inst->descent;
}

// The average width at the active size, measured once a face and size.
int AverageWidth(TtfFace& face, int size) {
    for (const auto& [at, width] : face.ave_widths)
        if (at == size) return width;
    const int width = MeasuredWidth(face.face, 256);
    face.ave_widths.emplace_back(size, width);
    return width;
}

// The average width; the widths of the first glyphs wait for CharWidth
// (hinted, the 256 of them took most of a font's making, on the program's
// way to its first frame), unless the face is small enough for the average
// to be theirs.
void MeasureWidths(TtfInstance* inst, int size) {
    FT_Face face = inst->face->face;
    if (face->num_glyphs > 255) {
        inst->ave_width = AverageWidth(*inst->face, size);
        return;
    }
    long sum = 0;
    for (int i = 0; i <= inst->face->max_measured; ++i) {
        inst->widths[i] = static_cast<uint16_t>(MeasuredWidth(face, static_cast<FT_UInt>(i)));
        inst->measured[i] = true;
        sum += inst->widths[i];
    }
    inst->ave_width = static_cast<int>(sum / face->num_glyphs);
}

void Link(TtfInstance* inst) {
    inst->next = g_liveInstances;
    if (g_liveInstances) g_liveInstances->prev = inst;
    g_liveInstances = inst;
}

void Unlink(TtfInstance* inst) {
    if (inst->prev) inst->prev->next = inst->next;
    else if (g_liveInstances == inst) g_liveInstances = inst->next;
    if (inst->next) inst->next->prev = inst->prev;
    inst->next = inst->prev = nullptr;
}

DevFont* NewInstance(LogFont* lf, DevFont* df, BOOL sbc) {
    TtfFace* face = FaceOf(df);
    if (!lf || !face || !face->face) return nullptr;
    std::unique_ptr<TtfInstance> inst(new (std::nothrow) TtfInstance);
    if (!inst) return nullptr;
    inst->face = face;
    inst->devfont = *df;
    inst->devfont.data = inst.get();
    inst->devfont.sbc_next = inst->devfont.mbc_next = nullptr;
    char second[FONT_FIELD_LEN + 1];
    if (sbc && df->charset_ops->bytes_maxlen_char >= 2 &&
        fontGetSecondCharsetFromName(df->name, second)) {
        if (const CharsetOps* cs = GetCharsetOpsByName(second)) inst->devfont.charset_ops = cs;
    }
    if (FT_New_Size(face->face, &inst->size) != 0) return nullptr;
    if (FT_Activate_Size(inst->size) != 0 ||
        FT_Set_Pixel_Sizes(face->face, static_cast<FT_UInt>(lf->size),
                           static_cast<FT_UInt>(lf->size)) != 0) {
        FT_Done_Size(inst->size);
        return nullptr;
    }
    inst->rotation = lf->rotation;
    SetMatrix(inst.get());
    SetMetrics(inst.get());
    MeasureWidths(inst.get(), lf->size);
    Link(inst.get());
    return &inst.release()->devfont;
}

void DeleteInstance(DevFont* df) {
    if (!df || !df->data) return;
    auto* inst = static_cast<TtfInstance*>(df->data);
    if (inst->kind != Kind::kInstance) return;
    if (inst->face) {
        FT_Done_Size(inst->size);
        Unlink(inst);
    }
    std::unique_ptr<TtfInstance> owned(inst);
}

const FontOps kTrueTypeOps = {
    CharWidth, AveWidth, MaxWidth, Height,   Size,    Ascent,      Descent,
    Bitmap1,   Pixmap,   StartString, BBox,  Advance, NewInstance, DeleteInstance,
};

bool OpenFace(const char* path, TtfFace* f) {
    if (FT_New_Face(g_ftLib, path, 0, &f->face) != 0) return false;
    FT_Face face = f->face;
    // A face without glyphs has nothing to measure or average over.
    if (face->num_glyphs < 1 || !FT_IS_SCALABLE(face)) return false;
    f->kerning = FT_HAS_KERNING(face);
    FT_CharMap unicode = nullptr;
    for (int i = 0; i < face->num_charmaps && !unicode; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && map->encoding_id == 1) ||
            (map->platform_id == 0 && map->encoding_id == 0))
            unicode = map;
    }
    if (!unicode || FT_Set_Charmap(face, unicode) != 0) {
        std::fprintf(stderr, "GDI (When Create TTF Font): no unicode map table\n");
        return false;
    }
    f->max_measured = face->num_glyphs > 255 ? 255 : static_cast<int>(face->num_glyphs) - 1;
    return true;
}

std::unique_ptr<DevFont> LoadOne(int i) {
    char key[32], name[DEVFONT_NAME_LEN + 1], charset[FONT_FIELD_LEN + 1];
    std::snprintf(key, sizeof key, "name%d", i);
    if (GetGuiEtcValue(kSection, key, name, sizeof name) != ETC_OK) return nullptr;
    if (!fontGetCharsetFromName(name, charset)) {
        std::fprintf(stderr, "GDI: Invalid font name (charset): %s.\n", name);
        return nullptr;
    }
    const CharsetOps* cs = GetCharsetOpsByName(charset);
    if (!cs) {
        std::fprintf(stderr, "GDI: Not supported charset: %s.\n", charset);
        return nullptr;
    }
    char path[kFilePathLen + 1];
    std::snprintf(key, sizeof key, "fontfile%d", i);
    if (GetGuiEtcValue(kSection, key, path, sizeof path) != ETC_OK) return nullptr;
    auto face = std::make_unique<TtfFace>();
    bool opened = OpenFace(path, face.get());
    TtfFace* record = face.get();
    g_faces.push_back(std::move(face));  // closed with the library on failure too
    if (!opened) return nullptr;
    auto df = std::make_unique<DevFont>();
    *df = DevFont{};
    std::snprintf(df->name, sizeof df->name, "%s", name);
    df->font_ops = &kTrueTypeOps;
    df->charset_ops = cs;
    df->data = record;
    return df;
}

void Register(DevFont* df) {
    if (df->charset_ops->bytes_maxlen_char < 2)
        AppendSingleByteDevFont(df);
    else
        AppendMultiByteDevFont(df);
}

// One more device font for every further known charset of the name.
void RegisterExtraCharsets(const DevFont& base) {
    char list[FONT_CHARSET_LIST_LEN + 1], charset[FONT_FIELD_LEN + 1];
    if (!fontGetCharsetListFromName(base.name, list)) return;
    for (int k = 1, n = fontGetCharsetCount(list); k < n; ++k) {
        if (!fontGetCharsetByIndex(list, k, charset)) continue;
        const CharsetOps* cs = GetCharsetOpsByName(charset);
        if (!cs) continue;
        auto copy = std::make_unique<DevFont>(base);
        copy->charset_ops = cs;
        Register(copy.get());
        g_ttfDevFonts.push_back(std::move(copy));
    }
}

void ReleaseAll() {
    for (TtfInstance* inst = g_liveInstances; inst; inst = inst->next) {
        inst->face = nullptr;  // its size goes with the face
        inst->size = nullptr;
    }
    g_liveInstances = nullptr;
    if (g_ftLib) FT_Done_FreeType(g_ftLib);
    g_ftLib = nullptr;
    g_faces.clear();
    g_ttfDevFonts.clear();
}

}  // namespace

int LoadTrueTypeFonts() {
    int count = 0;
    if (GetGuiEtcIntValue(kSection, "font_number", &count) != ETC_OK) return 0;
    if (count < 1) return 1;
    if (!g_ftLib && FT_Init_FreeType(&g_ftLib) != 0) {
        g_ftLib = nullptr;
        std::fprintf(stderr, "GDI: Error in loading TrueType fonts\n");
        return 0;
    }
    std::vector<std::unique_ptr<DevFont>> loaded;
    for (int i = 0; i < count; ++i) {
        auto df = LoadOne(i);
        if (!df) {
            std::fprintf(stderr, "GDI: Error in loading TrueType fonts\n");
            ReleaseAll();
            return 0;
        }
        loaded.push_back(std::move(df));
    }
    for (auto& df : loaded) {
        Register(df.get());
        DevFont* base = df.get();
        g_ttfDevFonts.push_back(std::move(df));
        RegisterExtraCharsets(*base);
    }
    return 1;
}

int TrueTypeInstanceMatrix(const DevFont* df, long matrix[4]) {
    const TtfInstance* inst = InstanceOf(df);
    if (!inst) return 0;
    matrix[0] = inst->matrix.xx;
    matrix[1] = inst->matrix.xy;
    matrix[2] = inst->matrix.yx;
    matrix[3] = inst->matrix.yy;
    return 1;
}

int TrueTypeGlyphIndex(const DevFont* df, const unsigned char* mchar, int len) {
    const TtfInstance* inst = InstanceOf(df);
    if (!inst || !mchar || len <= 0) return -1;
    return static_cast<int>(GlyphIndex(inst, df, mchar, len));
}

void UnloadTrueTypeFonts() {
    ReleaseAll();
    g_glyphBuffer = std::vector<unsigned char>();
}
