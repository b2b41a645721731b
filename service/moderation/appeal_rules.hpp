#pragma once
// Whether a player may appeal a penalty: pure, no SQL, no HTTP.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"

namespace cv::service::moderation {

// An appeal may be filed within a week of the penalty, once.
constexpr std::int64_t appeal_window_ms = 7LL * 24 * 60 * 60 * 1000;
constexpr std::size_t min_appeal_characters = 5;
constexpr std::size_t max_appeal_characters = 500;

// What the store knows of the penalty an appeal names.
struct AppealFacts {
  bool found = false;           // a penalty of the appellant, in force
  std::int64_t imposed_at = 0;  // Unix ms
  bool appealed = false;
  std::int64_t now = 0;
};

// What is wrong with a reason (already trimmed): it needs 5 to 500 characters.
std::optional<std::string> appeal_reason_problem(std::string_view reason);
Verdict check_appeal(const AppealFacts& facts);

}  // namespace cv::service::moderation
