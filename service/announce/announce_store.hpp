#pragma once
// Announcements and seen marks in SQLite.
#include <cstdint>
#include <optional>

#include "service/announce/announce_model.hpp"
#include "service/core/database.hpp"

namespace cv::service::announce {

// An announcement as the administration console lists it: with how many users have seen it.
struct ReadAnnouncement {
  Announcement item;
  std::int64_t reads = 0;
};

// The console's changes, each on the caller's connection so that it commits with its record.
// Adds an announcement, published or a draft; returns its id.
cv::result<std::int64_t> publish(Connection& conn, const Announcement& item);
cv::result<std::optional<Announcement>> find_announcement(Connection& conn, std::int64_t id);
// Writes every field but the id and the creation time.
cv::status rewrite_announcement(Connection& conn, const Announcement& item);
cv::status delete_announcement(Connection& conn, std::int64_t id);
// Every announcement, drafts and ended ones included, the newest first.
cv::result<std::vector<ReadAnnouncement>> all_announcements(Connection& conn);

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
