#pragma once

namespace cv {

// The program: identity, environment, plug-ins, configuration, then the event loop until
// the application exits. Returns the process's exit code: 101 when start-up fails (the
// reason is on stderr), else the code the application exited with.
int run();

}  // namespace cv
