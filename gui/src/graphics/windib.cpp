// "windib", the host-window video driver: the screen surface's pixels are
// the host window's frame buffer, and every pushed rectangle is handed to
// the host-window thread, which copies it onto the window (host_window.cpp).
//
// There is one host window. The first device that starts it owns it until
// its shutdown; a second device (a slave screen) gets a plain buffer of its
// own that nothing shows. The owner's screen also gets the second output's
// frame (the host window's too), which the window shows while the interface
// is on that output. The owner is set and cleared only by init and
// shutdown, which run on the thread that starts and stops the graphics
// layer; no lock.
#include <cstdio>

#include "graphics.h"
#include "graphics/gal_memory.h"
#include "graphics/host_window.h"
#include "graphics/pixel_access.h"
#include "graphics/video_drivers.h"

namespace {

constexpr char kWindowTitle[] = "SvtGUI";
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;

struct WindibData {
    // The pixels of a device that does not own the window, or null.
    uint8_t* ownPixels;
};

VideoDevice* g_windowOwner = nullptr;

WindibData* Data(VideoDevice* device) { return static_cast<WindibData*>(device->driverData); }

int WindibAvailable() { return 1; }

// The screen format for the host's depth. The frame buffer holds 16- or
// 32-bit pixels only: a 15-bit host gets a consistent 5-5-5 frame in 16-bit
// pixels (2 bytes a pixel, as the pitch says), and a palettized (8-bit),
// 24-bit or unknown host falls back to a 32-bit frame that the host
// converts when it copies to the window.
void FillPreferredFormat(int hostDepth, PixelFormat* format) {
    switch (hostDepth) {
    case 15:
        format->bitsPerPixel = 16;
        format->rMask = 0x7C00;
        format->gMask = 0x03E0;
        format->bMask = 0x001F;
        break;
    case 16:
        format->bitsPerPixel = 16;
        format->rMask = 0xF800;
        format->gMask = 0x07E0;
        format->bMask = 0x001F;
        break;
    default:
        format->bitsPerPixel = 32;
        format->rMask = 0xFF0000;
        format->gMask = 0x00FF00;
        format->bMask = 0x0000FF;
        break;
    }
}

int WindibVideoInit(VideoDevice* device, PixelFormat* format) {
    if (!g_windowOwner) {
        // The window thread answers once the window exists or has failed, so
        // a failed window is this init's failure.
        if (HostWindowStart(kWindowTitle, kClientWidth, kClientHeight) != 0) return -1;
        g_windowOwner = device;
    }
    FillPreferredFormat(HostProbeDepth(), format);
    return 0;
}

SurfaceRect** WindibListModes(VideoDevice*, PixelFormat*, uint32_t) { return VIDEO_MODES_ANY; }

// The pixels for a width x height frame in the surface's format, with their
// pitch; null when they cannot be had (the old frame is then kept).
uint8_t* MakeFrame(VideoDevice* device, const PixelFormat* format, int width, int height,
                   uint32_t* pitch) {
    if (width <= 0 || height <= 0) return nullptr;
    if (device == g_windowOwner) {
        const HostFrameFormat frame{format->bitsPerPixel, format->rMask, format->gMask,
                                    format->bMask};
        int rowBytes = 0;
        uint8_t* pixels = HostSetFrameBuffer(width, height, frame, &rowBytes);
        *pitch = static_cast<uint32_t>(rowBytes);
        return pixels;
    }
    const uint64_t rowBytes = gal::AlignPitch(gal::RowBytes(format, width));
    if (rowBytes == 0 || rowBytes > gal::kMaxBufferBytes ||
        static_cast<uint64_t>(height) > gal::kMaxBufferBytes / rowBytes)
        return nullptr;
    auto* pixels = static_cast<uint8_t*>(GalCalloc(static_cast<size_t>(height), rowBytes));
    if (!pixels) return nullptr;
    GalFree(Data(device)->ownPixels);
    Data(device)->ownPixels = pixels;
    *pitch = static_cast<uint32_t>(rowBytes);
    return pixels;
}

void WindibUpdateRects(VideoDevice* device, int count, SurfaceRect* rects) {
    if (device != g_windowOwner || !rects) return;
    // Handed over in small batches from the stack: a push allocates nothing.
    constexpr int kBatch = 16;
    int batch[kBatch][4];
    for (int done = 0; done < count;) {
        const int n = count - done < kBatch ? count - done : kBatch;
        for (int i = 0; i < n; ++i) {
            const SurfaceRect& r = rects[done + i];
            batch[i][0] = r.x;
            batch[i][1] = r.y;
            batch[i][2] = r.w;
            batch[i][3] = r.h;
        }
        HostUpdateRects(batch, n);
        done += n;
    }
}

// The second output's frame beside the window owner's screen: rows of the
// drawing layer's fixed length; null for any other device or when it cannot
// be had (drawing for that output then goes to the screen itself).
uint8_t* MakeSecondFrame(VideoDevice* device, const PixelFormat* format) {
    if (device != g_windowOwner) return nullptr;
    const HostFrameFormat frame{format->bitsPerPixel, format->rMask, format->gMask, format->bMask};
    const int rowBytes = format->bytesPerPixel == 1 ? SECOND_FRAME_WIDTH : SECOND_FRAME_ROW_BYTES;
    return HostSetSecondFrame(SECOND_FRAME_WIDTH, SECOND_FRAME_HEIGHT, rowBytes, frame);
}

void WindibShowFrame(VideoDevice* device, int second) {
    if (device == g_windowOwner) HostShowSecondFrame(second != 0);
}

Surface* WindibSetMode(VideoDevice* device, Surface* surface, int width, int height, int depth,
                       uint32_t) {
    if (!surface || !surface->format) return nullptr;
    uint32_t pitch = 0;
    uint8_t* pixels = MakeFrame(device, surface->format, width, height, &pitch);
    if (!pixels) return nullptr;
    surface->secondFrame = MakeSecondFrame(device, surface->format);
    // The pixels are the driver's: freeing the surface must not free them.
    surface->flags = SURFACE_PIXELS_NOT_OWNED;
    if (depth <= 8) surface->flags |= MODE_HW_PALETTE;
    surface->w = width;
    surface->h = height;
    surface->pitch = pitch;
    surface->lineWidth = width;
    surface->pixels = pixels;
    device->UpdateRects = WindibUpdateRects;
    device->ShowFrame = WindibShowFrame;
    return surface;
}

// The frame holds no palettized pixels, so there is no colour table to load;
// the window is repainted as the colours may have changed what it shows.
int WindibSetColors(VideoDevice* device, int, int, const RGBEntry*) {
    if (device == g_windowOwner) HostRepaint();
    return 1;
}

// Stopping the graphics layer closes the window without ending the process:
// the window system's own stop goes on after it.
void WindibVideoQuit(VideoDevice* device) {
    if (device->screen) {
        device->screen->pixels = nullptr;
        if (device == g_windowOwner) device->screen->secondFrame = nullptr;
    }
    if (device == g_windowOwner) {
        HostWindowStop();
        HostFreeFrameBuffer();
        g_windowOwner = nullptr;
    }
    GalFree(Data(device)->ownPixels);
    Data(device)->ownPixels = nullptr;
}

int WindibAllocHWSurface(VideoDevice*, Surface*) { return -1; }

void WindibFreeHWSurface(VideoDevice*, Surface*) {}

void WindibFreeDevice(VideoDevice* device) {
    if (!device) return;
    if (g_windowOwner == device) g_windowOwner = nullptr;
    GalFree(device->driverData);
    GalFree(device);
}

VideoDevice* WindibCreateDevice(int) {
    auto* device = GalNew<VideoDevice>();
    auto* data = device ? GalNew<WindibData>() : nullptr;
    if (!data) {
        std::fputs("Out of memory", stderr);
        GalFree(device);
        return nullptr;
    }
    device->Init = WindibVideoInit;
    device->ListModes = WindibListModes;
    device->SetMode = WindibSetMode;
    device->SetColors = WindibSetColors;
    device->Shutdown = WindibVideoQuit;
    device->AllocHWSurface = WindibAllocHWSurface;
    device->FreeHWSurface = WindibFreeHWSurface;
    device->driverData = data;
    device->Destroy = WindibFreeDevice;
    return device;
}

}  // namespace

void PrestartVideo() {
    if (!g_windowOwner) HostWindowLaunch(kWindowTitle, kClientWidth, kClientHeight);
}

void CancelVideoPrestart() {
    if (!g_windowOwner) HostWindowStop();
}

const VideoBootstrap g_windibBootstrap = {"windib", "Win95/98/NT/2000 GDI", WindibAvailable,
                                          WindibCreateDevice};
