/*
 * Decides on names, colours and ownership without touching the database; an empty Verdict means
 * accepted.
 */
#include "service/titles/title_rules.hpp"

#include <algorithm>
#include <cctype>

#include "service/core/text_controls.hpp"
#include "service/titles/errors.hpp"

namespace cv::service::titles {
namespace {

// As many as the console's editor lets a name hold.
constexpr std::size_t max_name_characters = 24;

}  // namespace

bool is_title_color(std::string_view color) {
  // 4 to 9 characters are "#" plus 3 to 8 digits, so "#12345" passes. The size test comes first
  // because front() on an empty view is undefined.
  if (color.size() < 4 || color.size() > 9 || color.front() != '#') return false;
  return std::all_of(color.begin() + 1, color.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

Verdict check_new_title(std::string_view display_name, std::string_view color) {
  // The name is judged first, so when both are bad the answer is bad_name.
  if (display_name.empty() || characters_in(display_name) > max_name_characters || has_controls(display_name))
    return Refusal{400, std::string(errors::bad_name), "称号名称无效"};
  if (!is_title_color(color))
    return Refusal{400, std::string(errors::bad_color), "颜色须为 # 加 3 至 8 位十六进制数字"};
  return std::nullopt;
}

Verdict check_owned(bool owned) {
  if (!owned) return Refusal{403, std::string(errors::not_owned), "你尚未获得这个称号"};
  return std::nullopt;
}

}  // namespace cv::service::titles
