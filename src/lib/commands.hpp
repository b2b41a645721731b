#pragma once
// The shell's fifteen own commands, reached after the grant check.
#include "src/platform/shell.hpp"

namespace cv {

// True when the name is one of the fifteen; the call is then always answered.
bool handle_invoke(Shell& shell, const Invocation& call);

}  // namespace cv
