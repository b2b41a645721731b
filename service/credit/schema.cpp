/*
 * Declares the credit ledger's table and index as one numbered migration.
 */
#include "service/credit/feature.hpp"

namespace cv::service::credit {
namespace {

// The index on (user_id, id) lets the newest entry of a user be found without sorting. The CHECK
// repeats the bounds add_change clamps to, so both must change together.
constexpr Migration steps[] = {
    {1, R"sql(
      -- A user's score is the `after` of their newest entry, or full without one.
      CREATE TABLE credit_ledger (
        id         INTEGER PRIMARY KEY,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        delta      INTEGER NOT NULL,
        reason     TEXT NOT NULL,
        after      INTEGER NOT NULL CHECK (after BETWEEN 0 AND 100),
        created_at INTEGER NOT NULL  -- Unix ms
      );
      CREATE INDEX credit_ledger_by_user ON credit_ledger (user_id, id);
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"credit", steps};
}

}  // namespace cv::service::credit
