#pragma once
// The terms of a penalty as staff set them: pure, no SQL, no HTTP.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service::admin {

constexpr int max_penalty_days = 3650;
constexpr std::size_t max_penalty_reason_characters = 500;
constexpr std::int64_t day_ms = 24LL * 60 * 60 * 1000;

// warn, room_create_ban, match_ban, account_ban.
bool is_penalty_kind(std::string_view action);

// The days of a penalty under `key`: a whole number from 1 to 3650, sent as text (the console's
// field) or as a number. Empty text, null or no member means for good. Anything else is refused
// rather than read as for good.
cv::result<std::optional<int>> penalty_days(const nlohmann::json& body, std::string_view key);

struct PenaltyTerms {
  std::string action;
  std::optional<int> days;  // none: for good
  std::string reason;       // trimmed, 1 to 500 characters
};

// {action, days, reason}
cv::result<PenaltyTerms> penalty_terms_from_json(const nlohmann::json& body);

// When a penalty imposed at `now` for `days` ends; none: for good.
std::optional<std::int64_t> penalty_end(std::int64_t now, std::optional<int> days);

// A reduced penalty's end: `days` earlier, but not before `now` (it then ends at once).
std::int64_t reduced_end(std::int64_t ends_at, int days, std::int64_t now);

}  // namespace cv::service::admin
