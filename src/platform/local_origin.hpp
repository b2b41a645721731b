#pragma once
// The origin of the pages served from the embedded assets: a custom scheme on "localhost",
// a secure context for the web engine.
#include <string_view>

namespace cv {

inline constexpr std::string_view local_scheme = "app";
inline constexpr std::string_view local_host = "localhost";
inline constexpr std::string_view local_origin = "app://localhost";
static_assert(local_origin.starts_with(local_scheme) && local_origin.ends_with(local_host) &&
              local_origin.size() == local_scheme.size() + 3 + local_host.size());

}  // namespace cv
