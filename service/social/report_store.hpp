#pragma once
// Reports of players, waiting for the moderators: SQL only.
#include <cstdint>
#include <optional>
#include <string>

#include "service/core/database.hpp"

namespace cv::service::social {

struct NewReport {
  std::int64_t reporter_id;
  std::int64_t target_id;
  std::string category;
  std::string detail;
  std::optional<std::string> friendship_id;
  std::optional<std::int64_t> chat_message_id;
  std::optional<std::int64_t> room_id;
  std::optional<std::string> build_code;
};

// What filing came to: refused as a repeat of the reporter's own waiting report of the same
// target, or stored; `endorsed` when another player's report of the target was waiting.
struct ReportAdded {
  bool repeat = false;
  bool endorsed = false;
};

class ReportStore {
 public:
  explicit ReportStore(Database& db) : db_(db) {}

  // Checks for a repeat and stores in one transaction, so two reports at once make one.
  cv::result<ReportAdded> add(const NewReport& report, std::int64_t now);
  // Who sent a message of a room's chat; nothing when the room has no such message.
  cv::result<std::optional<std::int64_t>> room_message_sender(std::int64_t room_id, std::int64_t message_id);

 private:
  Database& db_;
};

}  // namespace cv::service::social
