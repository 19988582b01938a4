// The system information's hint picture: a round "i" badge that stands left
// of the legend texts of the channel and alarm lists.
#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr int kSize = 36;

Picture InformationBadge() {
    Picture p(kSize, kSize);
    Fill(p, 0, 0, kSize, kSize, Rgb{40, 39, 37});  // the hint band it stands on
    Disc(p, 2, 2, kSize - 4, 2 * (kSize - 4) - 2, kBlue);
    Fill(p, 16, 8, 5, 5, kWhite);
    Fill(p, 16, 15, 5, 12, kWhite);
    Fill(p, 13, 26, 11, 3, kWhite);
    return p;
}

}  // namespace

void AddSystemPictures(std::vector<ResourceFile>& out) {
    Add(out, "systeminfo_hint.bmp", "system information, hint picture", InformationBadge());
}

}  // namespace iconart
