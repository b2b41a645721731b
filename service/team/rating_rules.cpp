/*
 * Decides from facts gathered beforehand whether a rating may be given; the first rule broken
 * picks the refusal, so the order of the checks matters.
 */
#include "service/team/rating_rules.hpp"

#include "service/team/errors.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::team {
namespace {

constexpr std::int64_t day_ms = 86'400'000;

}  // namespace

Verdict check_rating(const RatingFacts& facts) {
  if (facts.score != 1 && facts.score != -1) return bad_input("评分只能是好评或差评");
  if (facts.rater == facts.rated) return Refusal{400, std::string(errors::rating_self), "不能给自己评分"};
  if (!facts.room_open) return room_gone();
  if (!facts.rater_seated) return not_in_room();
  if (!facts.shared_round) return Refusal{409, std::string(errors::rating_not_shared), "同房结算后才可评分"};
  if (facts.rated_today) return rated_today();
  return std::nullopt;
}

Refusal rated_today() {
  return {409, std::string(errors::rating_once_a_day), "今天已经评价过该玩家"};
}

std::int64_t rating_day(std::int64_t unix_ms) {
  // Whole division drops the time of day: 86,399,999 gives day 0 and 86,400,000 gives day 1.
  return unix_ms / day_ms;
}

}  // namespace cv::service::team
