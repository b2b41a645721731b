#pragma once
// Feedback as the staff read and mark it, in SQLite, on the caller's connection so that a mark
// commits with its record of who made it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"

namespace cv::service::feedback {

struct FeedbackItem {
  std::int64_t id = 0;
  std::string kind;
  std::string status;  // new, resolved or invalid
  std::string content;
  std::optional<std::string> image;  // a "data:image/jpeg;base64," URL
  std::string username;              // empty once the sender's account is gone
  std::int64_t created_at = 0;       // Unix ms
  std::optional<std::string> handler_name;
  std::optional<std::int64_t> handled_at;  // Unix ms
};

// Every item, the newest first.
cv::result<std::vector<FeedbackItem>> all_feedback(Connection& conn);
// Marks an item by `handler` at `now`; "new" clears who marked it and when. False when there
// is no such item.
cv::result<bool> mark_feedback(Connection& conn, std::int64_t id, std::string_view status, std::int64_t handler,
                               std::int64_t now);

}  // namespace cv::service::feedback
