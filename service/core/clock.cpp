/*
 * Converts between Unix milliseconds and ISO 8601 text. Both parsers share one reader that
 * consumes the date and time from the front of a view; each then judges what is left, which is
 * where the plain UTC form and the zoned form differ.
 */
#include "service/core/clock.hpp"

#include <cstdio>
#include <ctime>

namespace cv::service {

std::string iso_utc_millis(std::int64_t unix_ms) {
  // Keeps the remainder in 0 to 999 for times before 1970 too: -1 gives ms 999 and second -1,
  // which prints as 23:59:59.999.
  std::int64_t ms = ((unix_ms % 1000) + 1000) % 1000;
  std::time_t seconds = static_cast<std::time_t>((unix_ms - ms) / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return text;
}

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The date and time of day at the start of `text`, read as UTC; `text` keeps what follows them.
std::optional<std::int64_t> read_date_time(std::string_view& text, bool seconds_required) {
  std::tm utc{};
  int ms = 0;
  int used = 0;
  std::string copy(text);
  // %n records how far the scan got and is not counted in the result. It is stored after the
  // minutes and again after the seconds, so "2026-12-17T12:34+08:00" reads 5 fields with `used` at
  // 16, leaving "+08:00".
  const int read = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%n:%2d%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                               &utc.tm_hour, &utc.tm_min, &used, &utc.tm_sec, &used);
  if (read < (seconds_required ? 6 : 5)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(used));
  if (read == 6 && !text.empty() && text.front() == '.') {
    int digits = 0;
    text.remove_prefix(1);
    while (!text.empty() && is_digit(text.front())) {
      // Digits past the third are consumed but dropped, so ".7891" gives 789.
      if (digits++ < 3) ms = ms * 10 + (text.front() - '0');
      text.remove_prefix(1);
    }
    // Scales a short fraction up to milliseconds: ".5" becomes 500.
    for (; digits < 3; ++digits) ms *= 10;
  }
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&utc)) * 1000 + ms;
}

// "+hh:mm" or "-hh:mm" (the colon may be absent), in minutes east of UTC.
std::optional<int> read_offset_minutes(std::string_view text) {
  // Five characters is "+0800", six is "+08:00"; taking the minutes from the end serves both.
  if (text.size() != 5 && text.size() != 6) return std::nullopt;
  if (text.front() != '+' && text.front() != '-') return std::nullopt;
  const int sign = text.front() == '-' ? -1 : 1;
  std::string_view hours = text.substr(1, 2);
  std::string_view minutes = text.substr(text.size() - 2);
  if (text.size() == 6 && text[3] != ':') return std::nullopt;
  for (char c : std::string(hours) + std::string(minutes)) {
    if (!is_digit(c)) return std::nullopt;
  }
  const int h = (hours[0] - '0') * 10 + (hours[1] - '0');
  const int m = (minutes[0] - '0') * 10 + (minutes[1] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return sign * (h * 60 + m);
}

}  // namespace

std::optional<std::int64_t> parse_iso_utc_millis(std::string_view text) {
  auto at = read_date_time(text, true);
  // `text` now holds only what followed the time, so an offset or other trailing text fails here.
  if (!at || !(text.empty() || text == "Z")) return std::nullopt;
  return at;
}

std::optional<std::int64_t> parse_iso_zoned_millis(std::string_view text) {
  auto at = read_date_time(text, false);
  if (!at) return std::nullopt;
  if (text == "Z") return at;
  auto offset = read_offset_minutes(text);
  if (!offset) return std::nullopt;
  // Zones east of UTC are ahead of it, so the offset is subtracted: 20:00+08:00 is 480 minutes
  // east and gives 12:00 UTC.
  return *at - std::int64_t{*offset} * 60'000;
}

}  // namespace cv::service
