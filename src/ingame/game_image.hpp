#pragma once
// How the game's process is told from any other: by the file name of its image.
#include <string_view>

namespace cv {

// True when the last component of `image_path` (after the last "\" or "/") is the game's
// image name. ASCII letters match in either case; every other byte must be equal, so a name
// with anything before or after it, or a launcher's name, is not the game.
bool is_game_image(std::string_view image_path);

}  // namespace cv
