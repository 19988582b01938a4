// The screens' pictures: each screen family draws its own in
// tools/pictures/<family>_pictures.cpp and adds them through one function
// declared here; add a line for a new family.
#include "picture_kit.h"

namespace iconart {

void AddMenuPictures(std::vector<ResourceFile>& out);

void AddScreenPictures(std::vector<ResourceFile>& out) {
    AddMenuPictures(out);
}

}  // namespace iconart
