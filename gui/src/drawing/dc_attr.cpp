// Attributes of device contexts: colours, modes and spacing, the selected
// font and the two text tables built from them, the coordinate mapping and
// the capability query. A DC's attributes belong to the thread using it and
// take no lock; the capability query reads under g_gdiLock.
#include <climits>

#include "gdi.h"
#include "graphics.h"
#include "text.h"

namespace {

// Plain ints rather than bytes, because the blend steps computed from these channels can be
// negative.
struct Rgb {
    int r, g, b;
};

Rgb Unmap(const PixelFormat* f, Pixel pixel) {
    uint8_t r, g, b;
    UnmapPixelToRGB(pixel, f, &r, &g, &b);
    return {r, g, b};
}

// Keeps screen coordinates where the bracket's x - 1 and x + 1 still fit.
int Saturate(int64_t v) {
    // The sums passed in are made in 64 bits, so they reach this clamp without having wrapped; the
    // result stays within 1073741823 either side of 0.
    constexpr int64_t kLimit = INT_MAX / 2;
    return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// Multiplies before dividing, so a scale such as 3/2 keeps its fraction until the end: v 30,
// winOrig 10, viewExt 3, winExt 2 gives 20 * 3 / 2 = 30, then devOrig 100 and viewOrig 5 make 135.
// The division truncates toward zero, so v 9 gives -3 / 2 = -1.
int MapAxis(int v, int winOrig, int viewExt, int winExt, int devOrig, int viewOrig) {
    // An extent of 0 would divide by zero; it maps as 1.
    const int64_t ext = winExt != 0 ? winExt : 1;
    return Saturate((int64_t{v} - winOrig) * viewExt / ext + devOrig + viewOrig);
}

// Writes 17 entries of one colour with rising alpha: 0, 16, 32 up to 240, then 255. The last is
// set apart because 16 * 16 = 256 would wrap to 0 in a uint8_t.
void FillAlphaRamp(Pixel* table, const PixelFormat* alpha, Rgb c) {
    for (int i = 0; i < 16; ++i)
        table[i] = MapRGBAToPixel(alpha, static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                  static_cast<uint8_t>(c.b), static_cast<uint8_t>(16 * i));
    table[16] = MapRGBAToPixel(alpha, static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                               static_cast<uint8_t>(c.b), 255);
}

}  // namespace

void LogicalToScreen(const DeviceContext* dc, int* x, int* y) {
    if (dc->type == DC_TYPE_SCREEN) {
        // Not mapped, but kept where the drawing code's x +/- 1 still fits.
        *x = Saturate(*x);
        *y = Saturate(*y);
        return;
    }
    // In mode 0 the origins and extents are ignored, and only the device rect's corner is added.
    if (dc->attrs[DC_ATTR_MAP_MODE] == 0) {
        *x = Saturate(int64_t{*x} + dc->devRect.left);
        *y = Saturate(int64_t{*y} + dc->devRect.top);
        return;
    }
    *x = MapAxis(*x, dc->winOrig.x, dc->viewExtent.x, dc->winExtent.x, dc->devRect.left,
                 dc->viewOrig.x);
    *y = MapAxis(*y, dc->winOrig.y, dc->viewExtent.y, dc->winExtent.y, dc->devRect.top,
                 dc->viewOrig.y);
}

// Takes no account of the map mode. For a DC of another type the point comes back unchanged, not
// even saturated.
void DeviceToScreen(const DeviceContext* dc, int* x, int* y) {
    if (dc->type != DC_TYPE_WINDOW) return;
    *x = Saturate(int64_t{*x} + dc->devRect.left);
    *y = Saturate(int64_t{*y} + dc->devRect.top);
}

// Built on first use and kept in the DC, which owns it: releasing the DC frees it, so callers must
// not. The four masks share the depth equally, 4, 6 or 8 bits each. Other depths, such as 8, give
// null, which callers have to test for.
PixelFormat* GetDCAlphaFormat(DeviceContext* dc) {
    if (dc->alphaFormat) return dc->alphaFormat;
    const int depth = dc->surface->format->bitsPerPixel;
    switch (depth) {
    case 16:
        dc->alphaFormat = AllocPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
        break;
    case 24:
        dc->alphaFormat = AllocPixelFormat(24, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F);
        break;
    case 32:
        dc->alphaFormat = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
        break;
    default:
        break;
    }
    return dc->alphaFormat;
}

void BuildTextBlendTable(DeviceContext* dc) {
    const PixelFormat* f = dc->surface->format;
    const Pixel bk = dc->attrs[DC_ATTR_BK_COLOR];
    const Pixel text = dc->attrs[DC_ATTR_TEXT_COLOR];
    // Transparent text has no background colour to mix with, so the table carries alpha instead.
    // Without an alpha format it falls through to the opaque tables below.
    if (dc->attrs[DC_ATTR_BK_MODE] == BM_TRANSPARENT) {
        if (const PixelFormat* alpha = GetDCAlphaFormat(dc)) {
            FillAlphaRamp(dc->textBlend, alpha, Unmap(f, text));
            return;
        }
    }
    if (f->bitsPerPixel > 8) {
        const Rgb b = Unmap(f, bk);
        const Rgb t = Unmap(f, text);
        // Truncated steps stop short of the text colour: from 255 to 0 the step is -15, and entry
        // 15 holds 255 - 225 = 30. Entry 16 is therefore set to the exact text pixel.
        const Rgb d = {(t.r - b.r) / 16, (t.g - b.g) / 16, (t.b - b.b) / 16};
        Rgb c = b;
        dc->textBlend[0] = bk;
        for (int i = 1; i < 16; ++i) {
            c = {(c.r + d.r) & 0xFF, (c.g + d.g) & 0xFF, (c.b + d.b) & 0xFF};
            dc->textBlend[i] = MapRGBToPixel(f, static_cast<uint8_t>(c.r),
                                             static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
        }
        dc->textBlend[16] = text;
        return;
    }
    // At 8 bits or fewer no intermediate colours are mixed; just the last entry shows the text
    // colour.
    for (int i = 0; i < 16; ++i) dc->textBlend[i] = bk;
    dc->textBlend[16] = text;
}

// Book weight wins when both flags are set. With neither flag, or no font, the table keeps its
// earlier contents.
void BuildGlyphStyleTable(DeviceContext* dc) {
    const uint32_t style = dc->font ? dc->font->style : 0;
    const Pixel bk = dc->attrs[DC_ATTR_BK_COLOR];
    const Pixel text = dc->attrs[DC_ATTR_TEXT_COLOR];
    if (style & FS_WEIGHT_BOOK) {
        if (const PixelFormat* alpha = GetDCAlphaFormat(dc))
            FillAlphaRamp(dc->glyphStyle, alpha, Unmap(dc->surface->format, text));
        return;
    }
    // With bk 5 the key is 4; if text is 4 as well, 5 ^ 3 = 6 is used, which differs from both.
    if (style & FS_WEIGHT_LIGHT) {
        // A key value that differs from both colours.
        dc->glyphStyle[0] = (bk ^ 1) == text ? bk ^ 3 : bk ^ 1;
        dc->glyphStyle[1] = bk;
        dc->glyphStyle[2] = text;
    }
}

uint32_t GetDCAttr(HDC hdc, int index) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc || index < 0 || index >= DC_ATTR_COUNT) return 0;
    return dc->attrs[index];
}

uint32_t SetDCAttr(HDC hdc, int index, uint32_t value) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc || index < 0 || index >= DC_ATTR_COUNT) return 0;
    const uint32_t old = dc->attrs[index];
    // Stored before the rebuild, since both builders read the colour back from attrs.
    dc->attrs[index] = value;
    if (index == DC_ATTR_TEXT_COLOR) {
        BuildTextBlendTable(dc);
        BuildGlyphStyleTable(dc);
    }
    return old;
}

LogFont* GetCurFont(HDC hdc) {
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? dc->font : nullptr;
}

LogFont* SelectFont(HDC hdc, LogFont* font) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return nullptr;
    LogFont* old = dc->font;
    // A null font selects a system font, so passing null is a way back to the default.
    if (!font) font = g_SysLogFont[1] ? g_SysLogFont[1] : g_SysLogFont[0];
    dc->font = font;
    BuildTextBlendTable(dc);
    BuildGlyphStyleTable(dc);
    return old;
}

int GetGDCapability(HDC hdc, int item) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return -1;
    // Every case must leave through the break, not a return, so that the single unlock below is
    // reached.
    pthread_mutex_lock(&g_gdiLock);
    const Surface* s = dc->surface;
    const PixelFormat* f = s->format;
    int result;
    switch (item) {
    // 16 bits gives 65536; at 32 the shift would overflow an int, so -1 is returned, the same
    // value as for an unknown item.
    case GDCAP_COLORNUM: result = f->bitsPerPixel >= 32 ? -1 : 1 << f->bitsPerPixel; break;
    case GDCAP_HPIXEL: result = s->w; break;
    case GDCAP_VPIXEL: result = s->h; break;
    // The largest coordinate, not the size: a device rect 640 wide gives 639.
    case GDCAP_MAXX: result = dc->devRect.right - dc->devRect.left - 1; break;
    case GDCAP_MAXY: result = dc->devRect.bottom - dc->devRect.top - 1; break;
    case GDCAP_DEPTH:
        // Five bits each of red and green at these positions mark a 15-bit format stored in 16;
        // GDCAP_BITSPP still reports 16 for it.
        result = f->bitsPerPixel == 16 && f->rMask == 0x7C00 && f->gMask == 0x03E0
                     ? 15
                     : f->bitsPerPixel;
        break;
    case GDCAP_BPP: result = f->bytesPerPixel; break;
    case GDCAP_BITSPP: result = f->bitsPerPixel; break;
    // A mask that uses the top bit comes back negative, so callers should cast it to unsigned
    // before use.
    case GDCAP_RMASK: result = static_cast<int>(f->rMask); break;
    case GDCAP_GMASK: result = static_cast<int>(f->gMask); break;
    case GDCAP_BMASK: result = static_cast<int>(f->bMask); break;
    default: result = -1; break;
    }
    pthread_mutex_unlock(&g_gdiLock);
    return result;
}
