#pragma once
// The record of staff decisions. Written on the caller's connection, inside the transaction of
// the change it records, so a decision and its record commit or fail together.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/connection.hpp"

namespace cv::service::admin {

struct Decision {
  std::int64_t actor_id;
  std::string action;
  std::string subject;
  std::string detail;       // JSON object text
  std::int64_t created_at;  // Unix ms
};

// Records that `actor_id` decided `action` on `subject` (e.g. "user:12") with `detail` (a JSON
// object's text) at `at_ms`.
cv::status record_decision(Connection& conn, std::int64_t actor_id, std::string_view action, std::string_view subject,
                           std::string_view detail, std::int64_t at_ms);

// The decisions on a subject, the oldest first.
cv::result<std::vector<Decision>> decisions_on(Connection& conn, std::string_view subject);

}  // namespace cv::service::admin
