#pragma once
// Tells the pages whether the game's window has the focus.
#include "src/common/result.hpp"
#include "src/platform/shell.hpp"

namespace cv {

// Starts the watcher thread. It checks at once, then every 5 seconds, and emits
// "ingame-changed" to every window on the first check and on every change. It needs nothing
// from the shell but the emit, which runs on the main thread, and when the event loop ends it
// stops without touching the shell again. An error when the thread cannot be started.
status spawn_ingame_watcher(Shell& shell);

}  // namespace cv
