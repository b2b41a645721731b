#pragma once
// The local substitute service (and development front end) the build knows without being
// told: by address, and by name.
#include <string_view>

namespace cv {

inline constexpr std::string_view local_service_origin = "http://127.0.0.1:5173";
inline constexpr std::string_view local_service_by_name = "http://localhost:5173";

}  // namespace cv
