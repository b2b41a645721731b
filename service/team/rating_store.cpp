/*
 * Keeps the ratings in room_ratings and looks up what the rating rules need to know. The day is
 * derived from created_at through rating_day both when checking and when inserting, so the two
 * agree on what counts as today. A check by facts() can be outdated by the time of the insert, so
 * add() reports a conflict by itself.
 */
#include "service/team/rating_store.hpp"

#include <tuple>

namespace cv::service::team {
namespace {

// "A settled round the two shared": both have a drop in one recorded round of the room.
constexpr std::string_view facts_sql =
    "SELECT r.closed_at IS NULL,"
    " EXISTS (SELECT 1 FROM room_members WHERE room_id = r.id AND user_id = ?1),"
    " EXISTS (SELECT 1 FROM room_rounds rr"
    "   JOIN round_drops mine ON mine.round_id = rr.id AND mine.user_id = ?1"
    "   JOIN round_drops theirs ON theirs.round_id = rr.id AND theirs.user_id = ?2"
    "   WHERE rr.room_id = r.id),"
    " EXISTS (SELECT 1 FROM room_ratings WHERE rater_id = ?1 AND rated_id = ?2 AND day = ?3)"
    " FROM rooms r WHERE r.id = ?4";

}  // namespace

cv::result<RatingFacts> RatingStore::facts(const Rating& rating) {
  // Sets the first three fields; the four flags keep their default of false until a row is found.
  RatingFacts facts{rating.rater_id, rating.rated_id, rating.score};
  auto row = db_.with([&](Connection& conn) {
    return conn.row<std::tuple<bool, bool, bool, bool>>(facts_sql, rating.rater_id, rating.rated_id,
                                                        rating_day(rating.created_at), rating.room_id);
  });
  if (!row) return cv::fail(row.error());
  // No row means the room does not exist: room_open stays false and check_rating refuses on that.
  // The order in the tie must match the columns of facts_sql, since all four are bools and a swap
  // would still compile.
  if (*row) std::tie(facts.room_open, facts.rater_seated, facts.shared_round, facts.rated_today) = **row;
  return facts;
}

cv::result<bool> RatingStore::add(const Rating& r) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto added = conn.exec(
        "INSERT INTO room_ratings (rater_id, rated_id, day, room_id, score, created_at) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT DO NOTHING",
        r.rater_id, r.rated_id, rating_day(r.created_at), r.room_id, r.score, r.created_at);
    if (!added) return cv::fail(added.error());
    // An insert skipped by the conflict clause changes 0 rows, which gives false without being an
    // error.
    return conn.changes() == 1;
  });
}

cv::result<std::vector<GivenRating>> RatingStore::given_on(std::int64_t rater_id, std::int64_t day) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<GivenRating>> {
    auto rows = conn.rows<std::tuple<std::int64_t, int>>(
        "SELECT rated_id, score FROM room_ratings WHERE rater_id = ? AND day = ? ORDER BY created_at", rater_id, day);
    if (!rows) return cv::fail(rows.error());
    std::vector<GivenRating> out;
    for (auto& row : *rows) out.push_back(record_of<GivenRating>(std::move(row)));
    return out;
  });
}

}  // namespace cv::service::team
