#pragma once
// The deep-link plug-in's pick-up of a link given on the command line of the first start.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cv {

// The first argument that is a URL of one of `schemes` (compared without regard to case),
// with its scheme in lower case as a URL parser reports it; `args` leaves out the program.
std::optional<std::string> deep_link_from_args(std::span<const std::string> args, std::span<const std::string> schemes);

}  // namespace cv
