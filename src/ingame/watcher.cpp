#include "src/ingame/watcher.hpp"

namespace cv {

// The watcher arrives with its own module; until then nothing is reported.
void spawn_ingame_watcher(Shell&) {}

}  // namespace cv
