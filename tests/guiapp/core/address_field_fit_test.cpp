// The address fields (a row of parts: an IPv4 address of four numbers, a MAC
// address of six hexadecimal pairs with the input-mode icon at its right
// end) fit the column they stand in, on every screen that has one, on both
// outputs and in every language: each field lies inside its screen and
// ends where the widest field of its column ends (it keeps the width the
// screen gives its column), its parts lie inside it and side by side; and
// once a click puts the focus into the last part of a MAC address, the
// input-mode icon it shows, found in the frame buffer, lies inside the
// field and the screen and covers no part of the address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app_startup.h"
#include "common.h"
#include "control_edit.h"
#include "control_propsheet.h"
#include "frame_dump.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/pixel_access.h"
#include "gui_state.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "output_state.h"
#include "password_edit_dialog.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "sys_update_dialog.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "window.h"

// A namespace of its own: the test files of a folder build as one.
namespace address_field_fit {
namespace {

template <int Mode, int Row>
int OpenUser(HWND host) {
    SetEditUser(Mode, Row);
    return Mode == USER_EDIT_OWN_PASSWORD ? OpenEditPasswordDialog(host) : OpenUserEditDialog(host);
}

struct AddressScreen {
    const char* name;
    int (*open)(HWND host);
    int macFields;  // MAC addresses it shows, on all its pages
    int ipFields;   // IPv4 addresses it shows, on all its pages
};

const AddressScreen kAddressScreens[] = {
    {"new user", OpenUser<USER_EDIT_ADD, 1>, 1, 0},
    {"user edit", OpenUser<USER_EDIT_EDIT, 0>, 1, 0},
    {"password change", OpenUser<USER_EDIT_OWN_PASSWORD, 0>, 1, 0},
    {"network settings", OpenNetSetDialog, 0, 5},
    {"host and ports", OpenHostDialog, 0, 2},
    {"network disks", OpenNetHddDialog, 0, 1},
    {"upgrade", screen_openers::OpenUpgrade, 0, 1},
};

constexpr int kFirstPart = 100;  // an address field's children: parts 100, 102, ..; separators 101, 103, ..

std::string Where(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d)-(%d, %d)", r.left, r.top, r.right, r.bottom);
    return buf;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A window's rectangle on the screen.
Rect OnScreen(HWND hwnd) {
    Rect rc{};
    GetWindowRect(hwnd, &rc);
    int x = 0, y = 0;
    WindowToScreen(hwnd, &x, &y);
    return {x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
}

std::string ClassOf(HWND hwnd) {
    const char* name = GetClassName(hwnd);
    std::string s = name ? name : "";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void ShownControls(HWND window, std::vector<HWND>* out) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        if (!IsWindowVisible(child)) continue;
        out->push_back(child);
        if (ClassOf(child) != "IPEDIT") ShownControls(child, out);
    }
}

void FindSheets(HWND window, std::vector<HWND>* out) {
    for (HWND child = GetNextChild(window, nullptr); child && child != HWND_INVALID;
         child = GetNextChild(window, child)) {
        if (ClassOf(child) == "PROPSHEET") out->push_back(child);
        else FindSheets(child, out);
    }
}

// The pixel of a picture at (x, y) as the screen shows it; false for one
// that is not drawn (its colour key) or not drawn whole (see-through).
bool PicturePixel(const Bitmap* picture, int x, int y, uint32_t* rgb) {
    const uint8_t* at = picture->bits + static_cast<size_t>(y) * picture->pitch +
                        static_cast<size_t>(x) * picture->bytesPerPixel;
    const uint32_t pixel = gal::LoadPixel(at, picture->bytesPerPixel);
    if ((picture->type & BITMAP_COLOR_KEY) && pixel == picture->colorKey) return false;
    uint8_t r, g, b, a = 255;
    if ((picture->type & BITMAP_ALPHA_PIXELS) && picture->alphaPixelFormat) {
        UnmapPixelToRGBA(pixel, picture->alphaPixelFormat, &r, &g, &b, &a);
        if (a != 255) return false;
    } else {
        UnmapPixelToRGB(pixel, g_screenSurface->format, &r, &g, &b);
    }
    *rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    return true;
}

// Where the frame shows one of the input-mode pictures, its top rows
// starting within the band of rows; an empty rectangle for nowhere.
Rect FindModeIcon(int top, int bottom) {
    for (const char* name : {"switch_chrl", "switch_chrh", "switch_num"}) {
        const Bitmap* picture = GetStockBitmap(name, -1, -1);
        if (!picture || picture->w == 0 || picture->h == 0) continue;
        const int w = static_cast<int>(picture->w), h = static_cast<int>(picture->h);
        for (int y = std::max(top, 0); y < bottom && y + h <= GetCurScreenHeight(); ++y) {
            for (int x = 0; x + w <= GetCurScreenWidth(); ++x) {
                bool same = true, any = false;
                for (int py = 0; py < h && same; ++py)
                    for (int px = 0; px < w && same; ++px) {
                        uint32_t rgb = 0;
                        if (!PicturePixel(picture, px, py, &rgb)) continue;
                        any = true;
                        same = ShownFramePixel(x + px, y + py) == rgb;
                    }
                if (same && any) return {x, y, x + w, y + h};
            }
        }
    }
    return {};
}

class AddressFieldFitTest : public ScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartInputHelpers();
        Pump();
    }
    void TearDown() override {
        StopInputHelpers();
        ScreenTest::TearDown();
    }

    // What is wrong with one address field of the window; "" for nothing.
    std::string FieldProblems(HWND window, HWND field, const std::vector<HWND>& shown) {
        const Rect rc = OnScreen(field), dialog = OnScreen(window);
        const Rect screen{0, 0, GetCurScreenWidth(), GetCurScreenHeight()};
        std::string out;
        if (!Inside(rc, dialog) || !Inside(rc, screen))
            out += "    field " + Where(rc) + " outside its screen " + Where(dialog) + "\n";
        // Its column: the fields that start where it starts.
        int columnRight = 0;
        for (HWND other : shown) {
            const Rect o = OnScreen(other);
            if (other != field && o.left == rc.left && ClassOf(other) != "STATIC") columnRight = std::max(columnRight, o.right);
        }
        if (columnRight > 0 && rc.right > columnRight)
            out += "    field " + Where(rc) + " beyond its column, which ends at " + std::to_string(columnRight) + "\n";
        const bool mac = (GetWindowStyle(field) & IPS_KINDMASK) == IPS_MAC;
        const int children = mac ? 11 : 7;
        std::vector<Rect> parts;
        int right = rc.left;
        for (int k = 0; k < children; ++k) {
            HWND child = GetDlgItem(field, kFirstPart + k);
            if (!child || child == HWND_INVALID) {
                out += "    field " + Where(rc) + " without its child " + std::to_string(k) + "\n";
                continue;
            }
            const Rect c = OnScreen(child);
            if (!Inside(c, rc)) out += "    child " + std::to_string(k) + " " + Where(c) + " outside the field\n";
            if (c.left < right) out += "    child " + std::to_string(k) + " " + Where(c) + " over the one before\n";
            right = c.right;
            parts.push_back(c);
        }
        if (!mac || parts.size() != 11u) return out;
        // The last part takes the focus as a user's click gives it, and
        // shows its input mode.
        const Point last = CentreOf(GetDlgItem(field, kFirstPart + 10));
        Click(last.x, last.y);
        MoveMouse(0, 0);  // the pointer off the field
        const Rect icon = FindModeIcon(rc.top - 8, rc.bottom);
        if (icon.right <= icon.left) return out + "    no input-mode icon at field " + Where(rc) + "\n";
        if (!Inside(icon, rc) || !Inside(icon, dialog))
            out += "    icon " + Where(icon) + " outside the field " + Where(rc) + "\n";
        if (columnRight > 0 && icon.right > columnRight)
            out += "    icon " + Where(icon) + " beyond the column, which ends at " + std::to_string(columnRight) + "\n";
        for (size_t k = 0; k < parts.size(); ++k)
            if (Overlap(icon, parts[k]))
                out += "    icon " + Where(icon) + " over child " + std::to_string(k) + " " + Where(parts[k]) + "\n";
        return out;
    }

    // Every address field of the window's shown controls; counts them.
    std::string Measure(HWND window, int* macs, int* ips) {
        Pump();
        std::vector<HWND> shown;
        ShownControls(window, &shown);
        std::string out;
        for (HWND field : shown) {
            if (ClassOf(field) != "IPEDIT") continue;
            ((GetWindowStyle(field) & IPS_KINDMASK) == IPS_MAC ? *macs : *ips) += 1;
            out += FieldProblems(window, field, shown);
        }
        return out;
    }

    std::string MeasureScreen(const AddressScreen& screen) {
        std::string found;
        int macs = 0, ips = 0;
        RunModal([&] { return screen.open(Host()); }, [&](HWND dialog) {
            std::vector<HWND> sheets;
            FindSheets(dialog, &sheets);
            if (sheets.empty()) found = Measure(dialog, &macs, &ips);
            for (HWND sheet : sheets) {
                const int count = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
                for (int page = 0; page < count; ++page) {
                    SendMessage(sheet, PSM_SETACTIVEINDEX, page, 0);
                    found += Measure(dialog, &macs, &ips);
                }
            }
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(macs, screen.macFields) << screen.name;
        EXPECT_EQ(ips, screen.ipFields) << screen.name;
        return found.empty() ? "" : std::string(screen.name) + ":\n" + found;
    }

    std::string MeasureAll() {
        std::string problems;
        for (const AddressScreen& screen : kAddressScreens) {
            SCOPED_TRACE(screen.name);
            problems += MeasureScreen(screen);
        }
        return problems;
    }
};

TEST_P(AddressFieldFitTest, FieldsAndTheirIconFitTheirColumnOnTheMainOutput) {
    InterfaceLanguageScope language(GetParam());
    EXPECT_EQ(MeasureAll(), "");
}

TEST_P(AddressFieldFitTest, FieldsAndTheirIconFitTheirColumnOnTheSecondOutput) {
    InterfaceLanguageScope language(GetParam());
    UseOutput(GetCvbsDispDev());
    EXPECT_EQ(MeasureAll(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, AddressFieldFitTest, ::testing::Range(0, static_cast<int>(LANG_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Language" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace address_field_fit
