#pragma once
// When one player may rate another: after a settled round the two shared, once a day. Pure:
// the route gathers the facts, these rules decide.
#include <cstdint>

#include "service/core/reply.hpp"

namespace cv::service::team {

struct RatingFacts {
  std::int64_t rater = 0;
  std::int64_t rated = 0;
  int score = 0;
  bool room_open = false;     // the room named exists and is open
  bool rater_seated = false;  // the caller sits in it
  bool shared_round = false;  // the two shared a settled round there
  bool rated_today = false;   // the caller already rated the other today
};

Verdict check_rating(const RatingFacts& facts);
// The answer to a second rating of the same player on the same day.
Refusal rated_today();

// The day a time falls on: whole UTC days since 1970, as the service keeps every time in UTC.
std::int64_t rating_day(std::int64_t unix_ms);

}  // namespace cv::service::team
