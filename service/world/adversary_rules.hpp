#pragma once
// The adversary vendors' rotations and what a report of a weapon's bonus may say: the
// vendor's weapons of the current period, one of the eight elements, a per cent from 1 to 99.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"

namespace cv::service::world {

constexpr std::int64_t adversary_period_ms = 345'600'000;  // 4 days
constexpr std::size_t max_flag_note = 200;                 // characters

bool is_vendor(std::string_view vendor);
// The vendor's period index at a moment (periods counted from its anchor).
std::int64_t adversary_period(std::string_view vendor, std::int64_t now);
// The English names of the weapons the vendor sells in that period.
std::vector<std::string> vendor_weapons(std::string_view vendor, std::int64_t period);

struct StockReport {
  std::string weapon_en;
  std::string elem;
  std::optional<std::int64_t> pct;
};

Verdict check_period(std::int64_t win, std::int64_t current);
Verdict check_report(const StockReport& report, const std::vector<std::string>& weapons);
Verdict check_flag_note(std::string_view note);

// Who may change a weapon's report: an administrator, anyone while there is none, its author.
bool may_edit(std::optional<std::int64_t> author, std::int64_t user, bool admin);

}  // namespace cv::service::world
