#pragma once
#include <webkit2/webkit2.h>

#include "src/platform/window.hpp"

namespace cv {

// Registers the window's native message handler in the bridge's isolated world; returns
// the handler id, which the window disconnects when it goes.
gulong attach_command_channel(WebKitUserContentManager* content, const char* world, Window::Impl& window);

}  // namespace cv
