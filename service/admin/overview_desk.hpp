#pragma once
// The console's overview: pending figures, daily series, to-do lists and the most penalised
// users. SQL only.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "service/core/connection.hpp"

namespace cv::service::admin {

constexpr int max_overview_days = 365;

// {days, kpis, series, todo, topTargets} over the `days` UTC days up to the one holding `now`.
cv::result<nlohmann::json> overview_of(Connection& conn, int days, std::int64_t now);

// The days since the first user registered, today included, at most a year: the "all" range.
cv::result<int> days_on_record(Connection& conn, std::int64_t now);

}  // namespace cv::service::admin
