#pragma once
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace app {

// What the gallery shows: sprite names (loadable as "sprites/<name>") and sound names
// ("sounds/<name>"), each list sorted and without repeats.
struct GalleryContent {
    std::vector<std::string> sprites;
    std::vector<std::string> sounds;
};

// The file stems with `extension` (".png") in `folder` of every root, hidden files skipped.
// A name found in several roots is listed once: the first root wins when it loads anyway.
std::vector<std::string> ListContentFiles(const std::vector<std::string>& roots, const std::string& folder,
                                          const std::string& extension);

// Every sprite and sound of the given content roots, items first so that a screenshot of the
// top of the gallery shows the pieces a player reads most; numbers in names sort by value.
GalleryContent ListGalleryContent(const std::vector<std::string>& roots);

// A scrolling review screen for `chainfall --gallery`: every sprite of the content roots on a
// grid of cells with its name under it, then one button per sound clip that plays it, then one
// button per animated template the content has ("ColorMix"), which plays it alone on the
// screen (AnimationStage on the root). Returns the root of what it built; the cells and buttons
// are below "Canvas/view/content", named after what they show.
engine::Transform* BuildGalleryScene();

}  // namespace app
