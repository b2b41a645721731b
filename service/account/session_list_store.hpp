#pragma once
// A user's own sessions as their list of devices shows them: SQL only. Sessions are named by
// their public id, never by anything the cookie carries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/database.hpp"

namespace cv::service::account {

struct SessionRow {
  std::int64_t id;  // internal: compared with the caller's session, never sent
  std::string public_id;
  std::string device;
  std::int64_t created_at;  // Unix ms
  std::int64_t last_seen_at;
};

class SessionListStore {
 public:
  explicit SessionListStore(Database& db) : db_(db) {}

  // The user's live sessions, the most recently seen first.
  cv::result<std::vector<SessionRow>> live_of(std::int64_t user_id, std::int64_t now);
  // Ends the user's session with this public id; false when they hold none by that id.
  cv::result<bool> end(std::int64_t user_id, std::string_view public_id);
  // Ends every live session of the user but `kept`; answers how many ended.
  cv::result<std::int64_t> end_others(std::int64_t user_id, std::int64_t kept, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::account
