#pragma once
// The world's clock arithmetic: periods that repeat from an anchor, and the texts of times.
#include <cstdint>
#include <string>

namespace cv::service::world {

constexpr std::int64_t minute_ms = 60'000;
constexpr std::int64_t hour_ms = 60 * minute_ms;
constexpr std::int64_t day_ms = 24 * hour_ms;
constexpr std::int64_t week_ms = 7 * day_ms;
// Monday 1970-01-05 00:00 UTC: weekly resets fall on Mondays at midnight UTC.
constexpr std::int64_t monday_anchor_ms = 4 * day_ms;

// The index of the period of `length` that holds `t`, counted from `anchor` (negative before it).
std::int64_t period_index(std::int64_t t, std::int64_t anchor, std::int64_t length);
// The start of that period.
std::int64_t period_start(std::int64_t t, std::int64_t anchor, std::int64_t length);
// Whole seconds from `now` until `until`, never below 0.
std::int64_t seconds_until(std::int64_t until, std::int64_t now);
// "1天2小时", "3小时5分", "2分5秒", "已结束": the countdown text the pages also write.
std::string eta_text(std::int64_t seconds);

}  // namespace cv::service::world
