#pragma once
// A staff decision made in one transaction: the change, its record, and any refusal found on
// the way, which rolls everything back.
#include <utility>

#include "service/core/database.hpp"
#include "service/core/reply.hpp"

namespace cv::service::admin {

// Runs `change` (Connection& -> result<Verdict>) in one transaction; answers its refusal, if any.
template <class Change>
cv::result<Verdict> decide(Database& db, Change change) {
  Verdict verdict;
  auto done = db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto outcome = change(conn);
      if (!outcome) return cv::fail(outcome.error());
      verdict = std::move(*outcome);
      return verdict ? cv::fail("refused") : cv::ok();
    });
  });
  if (verdict) return verdict;
  if (!done) return cv::fail(done.error());
  return Verdict{};
}

// The answer to a decision: ok, its refusal, or the failure.
inline cv::result<Reply> decision_reply(const cv::result<Verdict>& decided) {
  if (!decided) return cv::fail(decided.error());
  if (*decided) return Reply(**decided);
  return Reply::ok();
}

}  // namespace cv::service::admin
