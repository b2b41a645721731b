#pragma once
// The tray quit's fallback: the application ends 3 s after the user chose quit, whether or
// not the main page answers. The waiting thread is the shell's to stop, so an application
// that ends first never leaves it running into the shell's teardown.
#include "src/platform/shell.hpp"

namespace cv {

// Starts the waiting thread; while one waits, a second call adds nothing. Stops the process
// with "failed to spawn thread" when no thread can be started. Stopped when the shell exits.
void quit_after_delay(Shell& shell);

// Wakes a waiting thread without ending the application, and joins it.
void stop_quit_after_delay();

}  // namespace cv
