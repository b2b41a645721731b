#pragma once
// The credit ledger in SQLite. Writes take the caller's connection, so that a change of credit
// commits or fails with the market's or moderation's own write.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/connection.hpp"

namespace cv::service::credit {

inline constexpr int kFullScore = 100;

struct LedgerEntry {
  std::int64_t delta;
  std::string reason;
  std::int64_t after;       // the score once this change applied
  std::int64_t created_at;  // Unix ms
};

// "good" from 80, "fair" from 60, else "poor".
std::string_view badge_of(std::int64_t score);

// A SQL expression of the score of the user whose id is in `user_id_column`, for reads that
// carry a badge beside other columns; full until the first change.
#define CV_CREDIT_SCORE_OF(user_id_column) \
  "coalesce((SELECT after FROM credit_ledger WHERE user_id = " user_id_column " ORDER BY id DESC LIMIT 1), 100)"

// The user's score: full until their first change.
cv::result<std::int64_t> score_of(Connection& conn, std::int64_t user_id);

// The user's changes, newest first, at most `limit` of them.
cv::result<std::vector<LedgerEntry>> ledger_of(Connection& conn, std::int64_t user_id, std::int64_t limit);

// Applies a change, the score held within 0..100, and records it with the score it came to
// (a change the bounds swallow is recorded with the delta that really applied). Returns the
// new score.
cv::result<std::int64_t> add_change(Connection& conn, std::int64_t user_id, std::int64_t delta, std::string_view reason,
                                    std::int64_t now);

}  // namespace cv::service::credit
