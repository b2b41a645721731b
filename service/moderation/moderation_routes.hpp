#pragma once
// The own moderation record and appeals against a penalty.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"
#include "service/moderation/penalty_store.hpp"
#include "service/moderation/record_store.hpp"
#include "service/team/filed_report_store.hpp"
#include "service/team/rating_store.hpp"

namespace cv::service::moderation {

struct Moderation {
  explicit Moderation(Services& s) : services(s), penalties(s.db), record(s.db), reports(s.db), ratings(s.db) {}

  Services& services;
  PenaltyStore penalties;
  RecordStore record;
  team::FiledReportStore reports;
  team::RatingStore ratings;
};

// {credit: {score, ledger: [{delta, reason, created_at}]}, penalties: [{id, action, reason,
// ends_at?}], appeals: [{action_id, status}], reports: [{id, target_id, target_name, status,
// created_at}], ratings: {plus, minus}, ratingsToday: {items: [{rated_id, score}]},
// security: {ipChangedAt}}
cv::result<Reply> on_my_moderation(Moderation& moderation, Call& call);
// {actionId, reason} -> {ok}
cv::result<Reply> on_appeal(Moderation& moderation, Call& call);

}  // namespace cv::service::moderation
