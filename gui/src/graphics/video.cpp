// The graphics layer's start and stop and its video devices: the driver
// list, the current device and its screen surface, mode search and setting,
// the push of finished rectangles to the display, slave screens on devices
// of their own, and the standard colours as screen pixels.
//
// No locks: InitGAL and QuitVideo run on the GUI thread before and after
// every other user of the device; pushes come from drawing, which holds the
// GDI and cursor locks around them.
#include <climits>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "graphics.h"
#include "graphics/gal_memory.h"
#include "graphics/video_drivers.h"

// Opens a video driver from a null-ended list, gives its device a placeholder screen surface, then
// has the driver set a mode that supplies the real size and pixels. InitGAL runs that path for the
// main device, held in g_videoDevice, and then fills the standard pixels from the screen format;
// QuitVideo undoes it. CreateSlaveVideo runs the same steps for a separate device without touching
// the main globals, but its mode search goes through the main device, which must therefore be open
// first. Both paths finish in AdoptModeSurface, and the update functions reach a driver through
// the surface's own video pointer.
VideoDevice* g_videoDevice = nullptr;
Surface* g_screenSurface = nullptr;
Pixel SysPixelIndex[17];

namespace {

// The null entry ends the list: OpenVideoDriver walks it until it meets null, so a new driver has
// to go before it.
const VideoBootstrap* const kBootstraps[] = {&g_windibBootstrap, nullptr};

// One row per bytes per pixel of the requested depth; a search writes the
// requested depth into the first byte and ends the row with a 0.
uint8_t g_depthPreferences[4][8] = {
    {0, 8, 16, 15, 32, 24, 0, 0},
    {0, 16, 15, 32, 24, 8, 0, 0},
    {0, 24, 32, 16, 15, 8, 0, 0},
    {0, 32, 16, 15, 24, 8, 0, 0},
};

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScreenDepth = 32;
constexpr char kDriverName[] = "windib";

void FreePhysicalPalette(VideoDevice* device) {
    FreePalette(device->physicalPalette);
    // Cleared because the palette is freed before each mode set and again at shutdown; a stale
    // pointer would be freed twice.
    device->physicalPalette = nullptr;
}

bool ModeListHas(SurfaceRect** modes, int width, int height) {
    for (SurfaceRect** m = modes; *m; ++m) {
        if ((*m)->w == width && (*m)->h == height) return true;
    }
    return false;
}

// A palettized screen starts with the colour cube and shows it at once.
void LoadColorCube(VideoDevice* device, Surface* surface) {
    PixelFormat* format = surface->format;
    Palette* palette = format->palette;
    // A format without a palette has no colours to load, so 16- and 32-bit screens leave here
    // unchanged.
    if (!palette) return;
    FillColorCubePalette(palette->colors, format->bitsPerPixel);
    format->colorCube = 1;
    device->SetColors(device, 0, palette->count, palette->colors);
}

// A decimal number read like atoi, except that it saturates instead of
// overflowing; the mode string is the caller's text.
int ReadDecimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Stopping at INT_MAX + 1 keeps the sum far from overflow and still lets the sign decide
        // the result: "2147483648" gives INT_MAX, while "-2147483648" negates to exactly INT_MIN.
        // Longer digit strings end at the same two limits.
        if (value > INT_MAX) {
            value = INT_MAX + 1LL;
            break;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Width, height and depth of "<w>x<h>-<depth>"; false for text without
// both separators.
bool ParseModeString(const char* mode, int* width, int* height, int* depth) {
    if (!mode) return false;
    const char* x = std::strchr(mode, 'x');
    // The last '-' is taken, so a sign in front of the height is not mistaken for the depth
    // separator.
    const char* minus = std::strrchr(mode, '-');
    if (!x || !minus) return false;
    *width = ReadDecimal(mode);
    *height = ReadDecimal(x + 1);
    *depth = ReadDecimal(minus + 1);
    return true;
}

}  // namespace

const VideoBootstrap* const* g_videoBootstraps = kBootstraps;

// --- Drivers and devices ----------------------------------------------------

VideoDevice* OpenVideoDriver(const char* name) {
    VideoDevice* device = nullptr;
    const VideoBootstrap* chosen = nullptr;
    for (const VideoBootstrap* const* b = g_videoBootstraps; *b && !chosen; ++b) {
        const VideoBootstrap* entry = *b;
        if (name) {
            // The comparison covers the length of the driver's own name, so a longer request such
            // as "windib2" still matches "windib", while "win" does not.
            if (std::strncmp(entry->name, name, std::strlen(entry->name)) != 0) continue;
            if (!entry->Available()) continue;
            chosen = entry;
            // A named request settles on the first available match: if creating its device fails,
            // the search ends and the caller gets null. Without a name, the branch below moves on
            // to the next driver instead.
            device = entry->CreateDevice(0);
        } else if (entry->Available() && (device = entry->CreateDevice(0)) != nullptr) {
            chosen = entry;
        }
    }
    if (!device) return nullptr;
    device->name = chosen->name;
    device->screen = nullptr;
    device->physicalPalette = nullptr;
    device->caps = VideoCapabilities{};
    return device;
}

int StartVideoDevice(const char* name, uint32_t) {
    // Only one main device exists at a time, so a second start first closes the running one,
    // screen included.
    if (g_videoDevice) QuitVideo();
    VideoDevice* device = OpenVideoDriver(name);
    if (!device) return -1;
    // Published before Init so that QuitVideo can find the device and release it when a later step
    // fails.
    g_videoDevice = device;
    device->screen = nullptr;

    PixelFormat format{};
    if (device->Init(device, &format) < 0) {
        QuitVideo();
        return -1;
    }
    // A surface of no size in the driver's preferred format. It gives SetupScreenMode a format to
    // default to and the driver a surface to fill in; the size and pixels come with the mode.
    Surface* screen = CreateSurface(0, 0, 0, format.bitsPerPixel, format.rMask, format.gMask,
                                    format.bMask, 0);
    if (!screen) {
        QuitVideo();
        return -1;
    }
    screen->video = device;
    device->screen = screen;
    device->caps.screenFormat = screen->format;
    return 0;
}

void QuitVideo() {
    VideoDevice* device = g_videoDevice;
    if (!device) return;
    // Shutdown comes first, while device->screen is still set: the driver uses it to take its
    // pixels back out of the surface before that surface is freed.
    device->Shutdown(device);
    Surface* screen = device->screen;
    device->screen = nullptr;
    // Nothing may keep drawing into the freed screen.
    if (g_screenSurface == screen) g_screenSurface = nullptr;
    FreeSurface(screen);
    FreePhysicalPalette(device);
    // Last use of the device, since Destroy frees the record that the steps above still read.
    device->Destroy(device);
    g_videoDevice = nullptr;
}

char* CopyVideoDriverName(char* buffer, int size) {
    if (!g_videoDevice || !buffer || size < 1) return nullptr;
    // A name that does not fit is cut and still terminated: "windib" in a buffer of 4 becomes
    // "win".
    std::snprintf(buffer, static_cast<size_t>(size), "%s", g_videoDevice->name);
    return buffer;
}

Surface* CurrentScreenSurface() { return g_videoDevice ? g_videoDevice->screen : nullptr; }

// The result points into the device itself, so it is valid only until QuitVideo.
const VideoCapabilities* CurrentVideoCapabilities() {
    return g_videoDevice ? &g_videoDevice->caps : nullptr;
}

// --- Modes ------------------------------------------------------------------

SurfaceRect** ListSlaveDeviceModes(VideoDevice* device, PixelFormat* format, uint32_t flags) {
    if (!device || !device->screen) return nullptr;
    // Without a format, the modes are listed for the one the screen has now.
    if (!format) format = device->screen->format;
    return device->ListModes(device, format, flags);
}

SurfaceRect** ListDeviceModes(PixelFormat* format, uint32_t flags) {
    return ListSlaveDeviceModes(g_videoDevice, format, flags);
}

// Returns the first depth, in order of preference, at which the device offers the size, or 0 for
// none. The requested depth is tried first, then the rest of its row.
int CheckVideoModeDepth(int width, int height, int depth, uint32_t flags) {
    if (depth < 8 || depth > 32 || width == 0 || height == 0) return 0;
    // Rounds the depth up to whole bytes to choose the row: 15 gives (15 + 7) / 8 - 1 = 1, the
    // 16-bit row, which is then tried as 15, 16, 15, 32, 24, 8.
    uint8_t* row = g_depthPreferences[(depth + 7) / 8 - 1];
    row[0] = static_cast<uint8_t>(depth);
    row[7] = 0;
    for (int i = 0; i < 8 && row[i] != 0; ++i) {
        PixelFormat format{};
        format.bitsPerPixel = row[i];
        SurfaceRect** modes = ListDeviceModes(&format, flags);
        if (!modes) continue;
        // VIDEO_MODES_ANY is a marker and not a list, so it has to be tested before ModeListHas
        // walks the entries. A null result above also covers a missing device, which makes reading
        // g_videoDevice valid here.
        if (modes == VIDEO_MODES_ANY || g_videoDevice->anySize) return row[i];
        if (ModeListHas(modes, width, height)) return row[i];
    }
    return 0;
}

// Only the depth can change, and only on success; the width and height are read but never
// adjusted.
int GAL_GetVideoMode(int* width, int* height, int* depth, uint32_t flags) {
    const int found = CheckVideoModeDepth(*width, *height, *depth, flags);
    if (found == 0) return 0;
    *depth = found;
    return 1;
}

void ClearSurfaceToBlack(Surface* surface) {
    FillSurfaceRect(surface, &surface->clipRect, MapRGBToPixel(surface->format, 0, 0, 0));
}

namespace {

// The surface a driver set a mode with, as the layer shows it: the colour
// cube loaded, no pixel offset, the size asked for (cleared to black first
// when asked), no clipping, and the device's screen format.
Surface* AdoptModeSurface(VideoDevice* device, Surface* screen, int width, int height, bool clear) {
    // The cube is loaded before the clear so that black is looked up among the colours the screen
    // will really have.
    LoadColorCube(device, screen);
    screen->pixelOffset = 0;
    if (clear) {
        // The clear runs at the size the driver set, before the requested size replaces it, so any
        // part of the driver's surface beyond the requested size turns black too.
        SetSurfaceClipRect(screen, nullptr);
        ClearSurfaceToBlack(screen);
    }
    screen->w = width;
    screen->h = height;
    // Reset again because the width and height have just changed and the clip rectangle must
    // follow them.
    SetSurfaceClipRect(screen, nullptr);
    device->caps.screenFormat = screen->format;
    screen->video = device;
    return screen;
}

}  // namespace

Surface* SetupScreenMode(int width, int height, int depth, uint32_t flags) {
    VideoDevice* device = g_videoDevice;
    if (!device || !device->screen) return nullptr;
    // A depth of 0 means the current screen's depth, with the driver told that any format will do.
    if (depth == 0) {
        flags |= MODE_ANY_FORMAT;
        depth = device->screen->format->bitsPerPixel;
    }
    int w = width, h = height, d = depth;
    if (!GAL_GetVideoMode(&w, &h, &d, flags)) {
        std::fputs("ZORERA: GAL_GetVideoMode error, not supported video mode.\n", stderr);
        return nullptr;
    }
    std::printf("video_w = %d, video_h = %d, video_bpp = %d\n", w, h, d);
    // A hardware palette has meaning only for screens of 8 bits or fewer, so the request is
    // dropped once the search has settled on a deeper one.
    if (d > 8) flags &= ~MODE_HW_PALETTE;
    FreePhysicalPalette(device);

    Surface* old = device->screen;
    device->screen = nullptr;
    Surface* screen = device->SetMode(device, old, w, h, d, flags);
    // On failure the old surface goes back into the device, so it remains owned and QuitVideo can
    // still free it.
    device->screen = screen ? screen : old;
    if (!screen) return nullptr;

    return AdoptModeSurface(device, screen, width, height, true);
}

// --- Pushing rectangles -----------------------------------------------------

void UpdateVideoRects(Surface* surface, int count, SurfaceRect* rects) {
    if (!surface || !surface->video || !surface->video->UpdateRects) return;
    surface->video->UpdateRects(surface->video, count, rects);
}

void UpdateSurfaceRect(Surface* surface, int x, int y, int width, int height) {
    if (!surface || !surface->video || !surface->video->UpdateRects) return;
    // A zero width or height stands for the whole surface, which works only from coordinate 0:
    // with x = 10 the sum passes the edge and nothing is pushed.
    if (width == 0) width = surface->w;
    if (height == 0) height = surface->h;
    // Wide sums: x + width of a caller's rectangle can pass INT_MAX.
    if (int64_t{x} + width > surface->w || int64_t{y} + height > surface->h) return;
    SurfaceRect rect{x, y, width, height};
    UpdateVideoRects(surface, 1, &rect);
}

void ShowVideoFrame(Surface* surface, int second) {
    if (!surface || !surface->video || !surface->video->ShowFrame) return;
    // The second frame is shown only if the surface has one; otherwise the request falls back to
    // the main frame.
    surface->video->ShowFrame(surface->video, second && surface->secondFrame ? 1 : 0);
}

// --- The graphics layer's start ---------------------------------------------

int InitGAL() {
    char engine[10];
    if (GetGuiEtcValue("system", "gal_engine", engine, sizeof engine) < 0) return GAL_ERR_CONFIG;
    // The host-window driver is the only one this system has, whatever the
    // configuration names.
    std::snprintf(engine, sizeof engine, "%s", kDriverName);

    if (StartVideoDevice(engine, 0) != 0) {
        // Does nothing after a failed start, because StartVideoDevice has already released its
        // device and left g_videoDevice null.
        QuitVideo();
        std::fprintf(stderr, "ZORERA: Does not find matched engine: %s.\n", engine);
        return GAL_ERR_NO_DRIVER;
    }
    std::printf("######## w = %d, h = %d\n", kScreenWidth, kScreenHeight);
    g_screenSurface = SetupScreenMode(kScreenWidth, kScreenHeight, kScreenDepth, MODE_HW_PALETTE);
    if (!g_screenSurface) {
        QuitVideo();
        std::fputs("ZORERA: Set video mode failure.\n", stderr);
        return GAL_ERR_VIDEO_MODE;
    }
    // Has to follow the mode setting, as the pixel values depend on the format of the screen in
    // use.
    for (int i = 0; i < 17; ++i) {
        const RGBEntry& c = SysPixelColor[i];
        SysPixelIndex[i] = MapRGBToPixel(g_screenSurface->format, c.r, c.g, c.b);
    }
    std::fputs("--------end of InitGAL--------\n", stdout);
    return 0;
}

// --- Slave screens ------------------------------------------------------------

Surface* CreateSlaveSurface(VideoDevice* device, int, int, int depth, uint32_t rMask,
                            uint32_t gMask, uint32_t bMask, uint32_t aMask) {
    if (!device) return nullptr;
    auto* s = GalNew<Surface>();
    if (!s) {
        GalReportOutOfMemory();
        return nullptr;
    }
    s->flags = SURFACE_HARDWARE | (aMask ? SURFACE_ALPHA : 0);
    s->format = AllocPixelFormat(depth, rMask, gMask, bMask, aMask);
    if (!s->format) {
        GalFree(s);
        return nullptr;
    }
    s->video = device;
    s->pitch = CalcSurfacePitch(s);
    s->clipRect = SurfaceRect{0, 0, 0, 0};
    s->map = AllocBlitMap();
    if (!s->map) {
        FreePixelFormat(s->format);
        GalFree(s);
        return nullptr;
    }
    s->refCount = 1;
    device->caps.screenFormat = s->format;
    device->screen = s;
    return s;
}

void FreeSlaveSurface(Surface* surface) {
    if (!surface) return;
    FreePixelFormat(surface->format);
    FreeBlitMap(surface->map);
    if ((surface->flags & SURFACE_HARDWARE) && surface->video && surface->video->FreeHWSurface)
        surface->video->FreeHWSurface(surface->video, surface);
    // A driver that keeps its own pixels sets this flag when it sets the mode; "windib" does, so
    // neither frame is freed here.
    if (!(surface->flags & SURFACE_PIXELS_NOT_OWNED)) {
        GalFree(surface->pixels);
        GalFree(surface->secondFrame);
    }
    GalFree(surface);
}

// Follows the order of QuitVideo for a device that is not the main one. It also serves half-built
// devices: the screen is still null when Init or the surface creation failed.
void DestroySlaveVideo(VideoDevice* device) {
    if (!device) return;
    device->Shutdown(device);
    FreeSlaveSurface(device->screen);
    device->screen = nullptr;
    FreePhysicalPalette(device);
    device->Destroy(device);
}

int Slave_GetVideoMode(VideoDevice* device, int* width, int* height, int* depth,
                       uint32_t flags) {
    if (!device) return 1;
    return GAL_GetVideoMode(width, height, depth, flags);
}

Surface* SetupSlaveScreenMode(VideoDevice* device, int width, int height, int depth,
                              uint32_t flags) {
    if (!device || !device->screen || depth == 0) return nullptr;
    int w = width, h = height, d = depth;
    // The search asks the main device for its modes, so without an open g_videoDevice every slave
    // mode is refused here.
    if (!Slave_GetVideoMode(device, &w, &h, &d, flags)) {
        std::fputs("ZORERA: Slave_GetVideoMode error, not supported video mode.\n", stderr);
        return nullptr;
    }
    if (d > 8) flags &= ~MODE_HW_PALETTE;
    FreePhysicalPalette(device);

    // The screen stays attached during the call, so after a failure DestroySlaveVideo still finds
    // it and frees it.
    Surface* screen = device->SetMode(device, device->screen, w, h, d, flags);
    if (!screen) return nullptr;
    device->screen = screen;
    // AdoptModeSurface sets the surface to the requested size; on a smaller frame, drawing would
    // then run past the end of the pixels.
    if (screen->w < width || screen->h < height) {
        std::fputs("ZORERA: Slave video mode smaller than requested.\n", stderr);
        return nullptr;
    }
    return AdoptModeSurface(device, screen, width, height, false);
}

// Returns the screen of a new device, or null with everything released. The caller reaches the
// device through the surface's video field and ends it with DestroySlaveVideo, which frees the
// screen as well.
Surface* CreateSlaveVideo(const char* driverName, const char* mode) {
    VideoDevice* device = OpenVideoDriver(driverName);
    if (!device) return nullptr;
    device->screen = nullptr;

    PixelFormat format{};
    if (device->Init(device, &format) < 0) {
        DestroySlaveVideo(device);
        return nullptr;
    }
    if (!CreateSlaveSurface(device, 0, 0, format.bitsPerPixel, format.rMask, format.gMask,
                            format.bMask, 0)) {
        std::fputs("ZORERA: Create slave video surface failure.\n", stderr);
        DestroySlaveVideo(device);
        return nullptr;
    }
    int width = 0, height = 0, depth = 0;
    // A mode without both separators names no size: it is refused like a
    // mode the device cannot set.
    Surface* screen = ParseModeString(mode, &width, &height, &depth)
                          ? SetupSlaveScreenMode(device, width, height, depth, MODE_HW_PALETTE)
                          : nullptr;
    if (!screen) {
        DestroySlaveVideo(device);
        std::fputs("ZORERA: Set video mode failure.\n", stderr);
        return nullptr;
    }
    return screen;
}
