#pragma once
// The web engine's process sandbox: on unless the harness turns it off, and only where the
// machine can run it.
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// False only for the setting "off" (trimmed): test harnesses on machines without it.
bool web_sandbox_wanted_by(std::string_view setting);

// Whether the sandbox can start here: the engine confines its web processes with
// bubblewrap in new namespaces, and where a container forbids those the web process would
// never start. Asks bubblewrap to set up the same namespaces once; the error says why not.
status web_sandbox_runs();

// True when a web process of the engine runs as this process's own child, outside
// bubblewrap: the engine may still decline its sandbox (it does inside containers).
bool has_unconfined_web_process();

}  // namespace cv
