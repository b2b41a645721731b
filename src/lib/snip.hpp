#pragma once
// The screen snip: a capture of the screen, an overlay to pick a region, PNG bytes back.
#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"

namespace cv {

// Answers the call later, from a worker, with PNG bytes or zero bytes when cancelled.
void snip_region(Shell& shell, const Invocation& call);
status snip_submit(Shell& shell, const SnipRect& rect);
status snip_cancel(Shell& shell);
std::vector<std::uint8_t> snip_take_image();
// The overlay went away: a waiting snip counts as cancelled.
void cancel_pending_snip();

}  // namespace cv
