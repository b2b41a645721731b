/*
 * Holds the limits of an announcement and reads its times. read_shown_time runs first, while the
 * form is being built, and check_announcement then judges the finished form, answering with the
 * first rule it breaks or nullopt when it passes.
 */
#include "service/admin/content_announce_rules.hpp"

#include <algorithm>
#include <array>

#include "service/admin/content_errors.hpp"
#include "service/core/clock.hpp"
#include "service/core/text_controls.hpp"

namespace cv::service::admin {
namespace {

constexpr std::array<std::string_view, 5> types{"notice", "event", "punishment", "rule", "urgent"};
constexpr std::size_t min_title = 2;
constexpr std::size_t max_title = 60;
constexpr std::size_t max_body = 2000;

Refusal refused(std::string text) {
  return Refusal{400, std::string(content_errors::bad_announcement), std::move(text)};
}

}  // namespace

cv::result<std::optional<std::int64_t>> read_shown_time(std::string_view text) {
  // Empty text is a success holding no time, which callers can tell apart from a failed parse.
  if (text.empty()) return std::optional<std::int64_t>{};
  auto at = parse_iso_zoned_millis(text);
  if (!at) return cv::fail("时间须为带时区的 ISO 8601 文本，如 2026-01-01T08:00:00+08:00");
  return std::optional<std::int64_t>{*at};
}

Verdict check_announcement(const AnnouncementForm& form) {
  if (std::find(types.begin(), types.end(), form.type) == types.end())
    return refused("公告类型须为 notice、event、punishment、rule 或 urgent");
  const std::size_t title = characters_in(form.title);
  if (title < min_title || title > max_title || has_controls(form.title)) return refused("标题需为 2 到 60 字");
  const std::size_t body = characters_in(form.body);
  if (body == 0 || body > max_body) return refused("正文需为 1 到 2000 字");
  // Compared only when both are set. Equal times are refused too: a start of 1000 needs an end of
  // at least 1001.
  if (form.starts_at && form.ends_at && *form.ends_at <= *form.starts_at) return refused("下线时间须晚于上线时间");
  return std::nullopt;
}

}  // namespace cv::service::admin
