/*
 * Supplies the "admin" feature's database schema as numbered migration steps, at present a single
 * one that creates the table of staff decisions.
 */
#include "service/admin/feature.hpp"

namespace cv::service::admin {
namespace {

// actor_id has no foreign key, so deleting an account neither removes its decisions nor is blocked
// by them.
constexpr Migration steps[] = {
    {1, R"sql(
      -- Every staff decision: who made it, what it was, on what, and when. Kept when the actor's
      -- account goes, so the record outlives the staff member.
      CREATE TABLE staff_decisions (
        id         INTEGER PRIMARY KEY,
        actor_id   INTEGER NOT NULL,
        action     TEXT NOT NULL,  -- e.g. penalty.apply, report.dismiss, role.set
        subject    TEXT NOT NULL,  -- what it was about, e.g. "user:12", "report:3"
        detail     TEXT NOT NULL,  -- a JSON object of the decision's terms
        created_at INTEGER NOT NULL  -- Unix ms
      );
      CREATE INDEX staff_decisions_by_subject ON staff_decisions (subject, id);
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"admin", steps};
}

}  // namespace cv::service::admin
