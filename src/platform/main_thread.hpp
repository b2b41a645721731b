#pragma once
// Posting work to the main thread, where GTK lives. The posted function owns its data
// and is freed even if the loop never runs it.
#include <functional>

namespace cv {

void post_to_main(std::function<void()> work);

}  // namespace cv
