// The log result list's row pictures, one per major log type: a bell
// (alarm), an exclamation mark (exception), a hand on a key (operation) and
// an "i" (information), each on its own colour so rows read at a glance.
#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr int kRow = 20;

Picture Badge(Rgb face) {
    Picture p(kRow, kRow);
    Fill(p, 0, 0, kRow, kRow, Rgb{80, 60, 40});  // the dialogs' background
    Disc(p, 1, 1, kRow - 2, 2 * (kRow - 2) - 2, face);
    return p;
}

Picture AlarmPicture() {
    Picture p = Badge(kRed);
    Fill(p, 7, 5, 6, 8, kWhite);
    Fill(p, 5, 12, 10, 2, kWhite);
    Fill(p, 9, 15, 2, 2, kWhite);
    return p;
}

Picture ExceptionPicture() {
    Picture p = Badge(kHot);
    Fill(p, 9, 4, 3, 8, kBoxInk);
    Fill(p, 9, 14, 3, 3, kBoxInk);
    return p;
}

Picture OperationPicture() {
    Picture p = Badge(kBlue);
    Outline(p, 5, 5, 10, 10, kWhite);
    Fill(p, 8, 8, 4, 4, kWhite);
    return p;
}

Picture InformationPicture() {
    Picture p = Badge(kGreen);
    Fill(p, 9, 4, 3, 3, kWhite);
    Fill(p, 9, 8, 3, 8, kWhite);
    Fill(p, 7, 15, 7, 2, kWhite);
    return p;
}

}  // namespace

void AddLogPictures(std::vector<ResourceFile>& out) {
    Add(out, "log_alarm.bmp", "log result row, alarm", AlarmPicture());
    Add(out, "log_exception.bmp", "log result row, exception", ExceptionPicture());
    Add(out, "log_operation.bmp", "log result row, operation", OperationPicture());
    Add(out, "log_information.bmp", "log result row, information", InformationPicture());
}

}  // namespace iconart
