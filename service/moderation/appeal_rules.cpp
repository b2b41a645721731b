/*
 * Judges an appeal's text and its circumstances from values passed in, the current time included;
 * an empty result means no objection.
 */
#include "service/moderation/appeal_rules.hpp"

#include <algorithm>

#include "service/core/text_controls.hpp"
#include "service/moderation/errors.hpp"

namespace cv::service::moderation {

std::optional<std::string> appeal_reason_problem(std::string_view reason) {
  const std::size_t characters = characters_in(reason);
  if (characters < min_appeal_characters) return "申诉理由至少 5 个字";
  if (characters > max_appeal_characters) return "申诉理由最多 500 个字";
  return std::nullopt;
}

Verdict check_appeal(const AppealFacts& facts) {
  // Comes first, because the other facts mean nothing without a penalty.
  if (!facts.found) return Refusal{404, std::string(errors::penalty_not_found), "处罚不存在或已解除"};
  if (facts.appealed) return Refusal{409, std::string(errors::appeal_exists), "该处罚已提交过申诉"};
  // Exactly 604800000 ms after the penalty still passes; one more is too late.
  if (facts.now - facts.imposed_at > appeal_window_ms) {
    return Refusal{409, std::string(errors::appeal_closed), "已超过 7 天申诉期"};
  }
  return std::nullopt;
}

}  // namespace cv::service::moderation
