#include "service/feedback/feedback_rules.hpp"

#include <algorithm>

#include "service/core/text_controls.hpp"

namespace cv::service::feedback {
namespace {

constexpr std::string_view jpeg_prefix = "data:image/jpeg;base64,";
// The base64 of the JPEG start-of-image marker and the first byte of the next marker.
constexpr std::string_view jpeg_start = "/9j/";

bool base64_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

bool valid_kind(std::string_view kind) {
  return kind == "bug" || kind == "idea" || kind == "other";
}

bool valid_status(std::string_view status) {
  return status == "new" || status == "resolved" || status == "invalid";
}

bool valid_content(std::string_view content) {
  const auto characters = characters_in(content);
  return characters >= min_content_characters && characters <= max_content_characters;
}

bool valid_jpeg_data_url(std::string_view url) {
  if (!url.starts_with(jpeg_prefix)) return false;
  std::string_view data = url.substr(jpeg_prefix.size());
  if (data.size() % 4 != 0 || !data.starts_with(jpeg_start)) return false;
  // At most two "=" of padding, only at the end.
  const auto body_end = data.find_last_not_of('=');
  if (data.size() - body_end - 1 > 2) return false;
  return std::all_of(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(body_end + 1), base64_character);
}

}  // namespace cv::service::feedback
