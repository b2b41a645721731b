/*
 * Pairs each record's field list with the SELECT that fills it. Fields and columns are matched by
 * position, not by name, so the two must be changed together and kept in the same order. The
 * SELECT texts are macros so that callers can join them with literal conditions. The in-force
 * condition expects the penalties table under the alias `p` and takes one bind, the current time.
 * Its comparison is strict: a penalty ending at exactly that time is no longer in force.
 */
#pragma once
// The console's penalty and appeal records, read by the moderation queue and the user profile.
#include <array>
#include <string_view>

#include "service/admin/record_rows.hpp"

namespace cv::service::admin {

// {id, action, reason, target_id, target_name, target_email, starts_at, ends_at, lifted_at, created_at}
inline constexpr std::array<Field, 10> penalty_fields = {{{"id", Column::id},
                                                          {"action", Column::text},
                                                          {"reason", Column::text},
                                                          {"target_id", Column::id},
                                                          {"target_name", Column::text},
                                                          {"target_email", Column::text},
                                                          {"starts_at", Column::time},
                                                          {"ends_at", Column::time},
                                                          {"lifted_at", Column::time},
                                                          {"created_at", Column::time}}};
// `p.created_at` is selected twice on purpose, seventh for `starts_at` and tenth for `created_at`,
// since a penalty starts when it is imposed. `revoked_at` fills `lifted_at`. The text ends in a
// space so that a WHERE clause can follow directly.
#define CV_PENALTY_RECORD_SELECT                                                                             \
  "SELECT p.id, p.action, p.reason, p.user_id, u.username, u.email, p.created_at, p.ends_at, p.revoked_at, " \
  "p.created_at FROM penalties p JOIN users u ON u.id = p.user_id "

// {id, action, status, reason, penalty_reason, user_id, user_name, user_email, starts_at, ends_at,
//  created_at, decided_at}
inline constexpr std::array<Field, 12> appeal_fields = {{{"id", Column::id},
                                                         {"action", Column::text},
                                                         {"status", Column::text},
                                                         {"reason", Column::text},
                                                         {"penalty_reason", Column::text},
                                                         {"user_id", Column::id},
                                                         {"user_name", Column::text},
                                                         {"user_email", Column::text},
                                                         {"starts_at", Column::time},
                                                         {"ends_at", Column::time},
                                                         {"created_at", Column::time},
                                                         {"decided_at", Column::time}}};
// Two tables supply similar columns: `a.reason` is the appellant's text and `p.reason` the
// penalty's, while `starts_at` and `ends_at` describe the penalty and `created_at` and
// `decided_at` the appeal.
#define CV_APPEAL_RECORD_SELECT                                                                                    \
  "SELECT a.id, p.action, a.status, a.reason, p.reason, a.user_id, u.username, u.email, p.created_at, p.ends_at, " \
  "a.created_at, a.reviewed_at FROM appeals a JOIN penalties p ON p.id = a.penalty_id JOIN users u ON u.id = "     \
  "a.user_id "

// A penalty in force at the bind that follows: neither lifted nor past its end.
#define CV_PENALTY_IN_FORCE "p.revoked_at IS NULL AND (p.ends_at IS NULL OR p.ends_at > ?)"

}  // namespace cv::service::admin
