#pragma once
// The local substitute service (and development front end) the build knows without being
// told: by address, and by name.
#include <optional>
#include <string>
#include <string_view>

namespace cv {

inline constexpr std::string_view local_service_origin = "http://127.0.0.1:5173";
inline constexpr std::string_view local_service_by_name = "http://localhost:5173";

// A service address as grants and policies name it: its origin with the port written out
// ("https://svc.example/base" -> "https://svc.example:443"). None for anything but a plain
// http(s) address, which as a pattern or source could admit more than one origin ("http://*").
std::optional<std::string> service_origin_of(std::string_view address);

}  // namespace cv
