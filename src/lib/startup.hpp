#pragma once

namespace cv {

// The program: identity, environment, plug-ins, configuration, then the event loop until
// the application exits. Does not return.
[[noreturn]] void run();

}  // namespace cv
