#pragma once
// Ratings players give each other after playing together: SQL only.
#include <cstdint>
#include <vector>

#include "service/core/database.hpp"
#include "service/team/rating_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

struct Rating {
  std::int64_t rater_id;
  std::int64_t rated_id;
  std::int64_t room_id;
  int score;
  std::int64_t created_at;  // Unix ms
};

struct GivenRating {
  std::int64_t rated_id;
  int score;
};

class RatingStore {
 public:
  explicit RatingStore(Database& db) : db_(db) {}

  // The stored half of the facts the rules read: the room, the seats, the rounds and today's
  // ratings; the rest is copied from `rating`.
  cv::result<RatingFacts> facts(const Rating& rating);
  // False when the rater rated the other that day already (two requests at once included).
  cv::result<bool> add(const Rating& rating);
  // What the rater gave on that day.
  cv::result<std::vector<GivenRating>> given_on(std::int64_t rater_id, std::int64_t day);

 private:
  Database& db_;
};

}  // namespace cv::service::team
