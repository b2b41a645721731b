#pragma once
// Tells the pages whether the game's window has the focus.
#include "src/platform/shell.hpp"

namespace cv {

void spawn_ingame_watcher(Shell& shell);

}  // namespace cv
