/*
 * Integer arithmetic on millisecond times for periods that repeat from an anchor, and countdown
 * texts from whole seconds. A period's start is its index times the length, added to the anchor.
 */
#include "service/world/world_time.hpp"

#include <algorithm>

namespace cv::service::world {

std::int64_t period_index(std::int64_t t, std::int64_t anchor, std::int64_t length) {
  std::int64_t since = t - anchor;
  // Division truncates toward zero, so times before the anchor are rounded down by hand: with
  // length 10, since = -1 gives -(10 / 10) = -1, and since = -10 gives -(19 / 10) = -1 too.
  return since >= 0 ? since / length : -((-since + length - 1) / length);
}

std::int64_t period_start(std::int64_t t, std::int64_t anchor, std::int64_t length) {
  return anchor + period_index(t, anchor, length) * length;
}

std::int64_t seconds_until(std::int64_t until, std::int64_t now) {
  return std::max<std::int64_t>(0, (until - now) / 1000);
}

std::string eta_text(std::int64_t seconds) {
  if (seconds <= 0) return "已结束";
  std::int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60,
               rest = seconds % 60;
  std::string text;
  if (days) text += std::to_string(days) + "天";
  if (hours) text += std::to_string(hours) + "小时";
  // Small units are dropped once large ones appear: 90061 seconds are 1 day, 1 hour, 1 minute and
  // 1 second, but read "1天1小时".
  if (minutes && !days) text += std::to_string(minutes) + "分";
  if (rest && !days && !hours) text += std::to_string(rest) + "秒";
  return text;
}

}  // namespace cv::service::world
