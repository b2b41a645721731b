#pragma once
// The image of a running process, read from /proc: what the foreground query reports as
// the program behind a window.
#include <sys/types.h>

#include <optional>
#include <string>

namespace cv {

// The image path a process shows: a Windows-style path when a compatibility layer runs it
// (such a layer puts the program's Windows path in the first argument, while the executable
// is the layer's own loader), else the path of its executable. Nothing when there is no
// such argument and the executable cannot be read, as for a process of another user. The kernel's short process name is
// no use here: it is cut to 15 characters.
std::optional<std::string> process_image_path(pid_t pid);

}  // namespace cv
