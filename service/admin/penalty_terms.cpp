/*
 * Turns a request body into checked penalty terms and does the date arithmetic on them.
 * penalty_terms_from_json reads the three fields, reports the first malformed one and only then
 * checks the values. penalty_days keeps "for good" (an empty optional) apart from bad input (an
 * error). The functions share no state and take the current time as an argument.
 */
#include "service/admin/penalty_terms.hpp"

#include <algorithm>
#include <array>

#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"
#include "service/moderation/appeal_rules.hpp"

namespace cv::service::admin {
namespace {

constexpr std::array<std::string_view, 4> penalty_kinds = {"warn", "room_create_ban", "match_ban", "account_ban"};
constexpr std::string_view bad_days_text = "天数需为 1 到 3650 的整数，留空为永久";

cv::result<std::optional<int>> days_in_range(std::int64_t days) {
  // Checked while still 64 bits wide, so the cast to int cannot lose anything: 3650 passes, 0 and
  // 3651 fail.
  if (days < 1 || days > max_penalty_days) return cv::fail(std::string(bad_days_text));
  return std::optional<int>(static_cast<int>(days));
}

}  // namespace

bool is_penalty_kind(std::string_view action) {
  return std::find(penalty_kinds.begin(), penalty_kinds.end(), action) != penalty_kinds.end();
}

cv::result<std::optional<int>> penalty_days(const nlohmann::json& body, std::string_view key) {
  // This must come first: operator[] on a const json does not create a missing member.
  if (!has_field(body, key)) return std::optional<int>{};
  const nlohmann::json& value = body[std::string(key)];
  if (value.is_null()) return std::optional<int>{};
  if (value.is_number_integer()) return days_in_range(value.get<std::int64_t>());
  // Fractions, booleans, arrays and objects end here; even 3.0 is a float to the parser, not an
  // integer.
  if (!value.is_string()) return cv::fail(std::string(bad_days_text));
  std::string_view text = trim(value.get_ref<const std::string&>());
  if (text.empty()) return std::optional<int>{};
  // At most five digits, so the number is read without overflow and checked for its range.
  bool digits = text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return cv::fail(std::string(bad_days_text));
  return days_in_range(std::stoll(std::string(text)));
}

cv::result<PenaltyTerms> penalty_terms_from_json(const nlohmann::json& body) {
  auto action = text_field(body, "action");
  auto days = penalty_days(body, "days");
  auto reason = trimmed_text_field(body, "reason");
  // The three results may be dereferenced only after this check.
  if (auto problem = first_error(action, days, reason)) return cv::fail(*problem);
  if (!is_penalty_kind(*action)) return cv::fail("未知的处罚类型");
  if (reason->empty()) return cv::fail("请填写处罚理由");
  if (characters_in(*reason) > max_penalty_reason_characters) return cv::fail("处罚理由最多 500 个字");
  return PenaltyTerms{std::move(*action), *days, std::move(*reason)};
}

std::optional<std::int64_t> penalty_end(std::int64_t now, std::optional<int> days) {
  if (!days) return std::nullopt;
  return now + *days * day_ms;
}

std::int64_t reduced_end(std::int64_t ends_at, int days, std::int64_t now) {
  // With ten days left, taking off 3 leaves 7; taking off 30 would land in the past, so `now`
  // wins.
  return std::max(ends_at - days * day_ms, now);
}

}  // namespace cv::service::admin
