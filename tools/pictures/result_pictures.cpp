// The record result list's lock column: a closed padlock for a locked file
// and an open one for an unlocked file (light on the darker face, dark on
// the lighter), each on the two row shades the result lists alternate (odd
// file numbers on the darker face), 16 pixels like the play marks.
#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr int kMark = 16;
constexpr Rgb kLocked{230, 180, 60};
constexpr Rgb kUnlockedOnDark{200, 215, 230};
constexpr Rgb kUnlockedOnLight{30, 40, 60};

Picture Padlock(Rgb row, bool locked, Rgb unlocked) {
    Picture p(kMark, kMark);
    Fill(p, 0, 0, kMark, kMark, row);
    const Rgb ink = locked ? kLocked : unlocked;
    // The shackle: closed over the body, or lifted and open on the right.
    const int lift = locked ? 0 : 2;
    Fill(p, 4, 2 - lift / 2, 2, 6, ink);
    Fill(p, 4, 1 - lift / 2, 8, 2, ink);
    if (locked) Fill(p, 10, 2, 2, 6, ink);
    else Fill(p, 10, 0, 2, 3, ink);
    // The body with its key hole.
    Fill(p, 2, 7, 12, 8, ink);
    Fill(p, 7, 9, 2, 4, row);
    return p;
}

}  // namespace

void AddResultPictures(std::vector<ResourceFile>& out) {
    Add(out, "result_lock_odd.bmp", "record results: locked file, odd rows", Padlock(kFace, true, kUnlockedOnDark));
    Add(out, "result_lock_even.bmp", "record results: locked file, even rows", Padlock(kFaceLight, true, kUnlockedOnLight));
    Add(out, "result_unlock_odd.bmp", "record results: unlocked file, odd rows", Padlock(kFace, false, kUnlockedOnDark));
    Add(out, "result_unlock_even.bmp", "record results: unlocked file, even rows", Padlock(kFaceLight, false, kUnlockedOnLight));
}

}  // namespace iconart
