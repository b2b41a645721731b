#pragma once
// The nine plug-ins of the window shell, registered by the program in a fixed order.
#include <memory>
#include <string>
#include <vector>

#include "src/platform/shell.hpp"

namespace cv {

// A plug-in that keeps no state of its own: starting it registers its commands and hooks.
std::unique_ptr<Plugin> stateless_plugin(std::string_view name, std::function<void(Shell&)> start);

// Holds the link of a configured scheme from the first start's command line.
std::unique_ptr<Plugin> deep_link_plugin(std::vector<std::string> args);

using SecondStartCallback = std::function<void(Shell&, std::vector<std::string> args, std::string cwd)>;
// A second start hands its arguments over and ends the process with code 0. The name
// comes from the identity and the instance setting of the context.
std::unique_ptr<Plugin> single_instance_plugin(std::vector<std::string> args, SecondStartCallback callback);

// Saves and restores the geometry of windows whose label the context does not exclude;
// shows a restored window unless it was saved hidden.
std::unique_ptr<Plugin> window_state_plugin();

std::unique_ptr<Plugin> http_plugin();
std::unique_ptr<Plugin> opener_plugin();
std::unique_ptr<Plugin> store_plugin();
std::unique_ptr<Plugin> autostart_plugin();
std::unique_ptr<Plugin> clipboard_plugin();
std::unique_ptr<Plugin> log_plugin();

}  // namespace cv
