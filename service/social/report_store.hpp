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

class ReportStore {
 public:
  explicit ReportStore(Database& db) : db_(db) {}

  // Answers whether another player's report of the same target was already waiting, which
  // this one then seconds.
  cv::result<bool> add(const NewReport& report, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::social
