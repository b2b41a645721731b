#pragma once
// Announcements and seen marks in SQLite.
#include <cstdint>
#include <optional>

#include "service/announce/announce_model.hpp"
#include "service/core/database.hpp"

namespace cv::service::announce {

// Adds an announcement (for the administration console); returns its id.
cv::result<std::int64_t> publish(Connection& conn, const Announcement& item);

class AnnounceStore {
 public:
  explicit AnnounceStore(Database& db) : db_(db) {}

  // What is live and what has ended at `now`; unread counts the live ones `viewer` has not
  // seen (none for a visitor who is not signed in).
  cv::result<AnnouncementList> list(std::optional<std::int64_t> viewer, std::int64_t now);
  // Marks every live announcement seen by the user.
  cv::status mark_seen(std::int64_t user_id, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::announce
