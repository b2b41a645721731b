#pragma once
// JSON the service stored itself, read back without exceptions: text that does not parse is a
// fault of the service's data (a 500), never of the request being answered.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service {

inline cv::result<nlohmann::json> stored_json(std::string_view text) {
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return cv::fail("stored JSON does not parse: " + std::string(text.substr(0, 80)));
  return value;
}

}  // namespace cv::service
