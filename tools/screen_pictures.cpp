// The screens' pictures: each screen family draws its own in
// tools/pictures/<family>_pictures.cpp and adds them through one function
// declared here; add a line for a new family.
#include "picture_kit.h"

namespace iconart {

void AddLiveViewPictures(std::vector<ResourceFile>& out);  // pictures/liveview_pictures.cpp
void AddMenuPictures(std::vector<ResourceFile>& out);
void AddLogPictures(std::vector<ResourceFile>& out);
void AddHelpPictures(std::vector<ResourceFile>& out);
void AddPtzPictures(std::vector<ResourceFile>& out);
void AddSystemPictures(std::vector<ResourceFile>& out);  // pictures/system_pictures.cpp
void AddResultPictures(std::vector<ResourceFile>& out);
void AddPlaybackPictures(std::vector<ResourceFile>& out);

void AddScreenPictures(std::vector<ResourceFile>& out) {
    AddLiveViewPictures(out);
    AddMenuPictures(out);
    AddLogPictures(out);
    AddHelpPictures(out);
    AddPtzPictures(out);
    AddSystemPictures(out);
    AddResultPictures(out);
    AddPlaybackPictures(out);
}

}  // namespace iconart
