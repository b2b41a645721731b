#pragma once
// Each user's notifications: SQL only, plain records in, results out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"

namespace cv::service::team {

struct Notification {
  std::int64_t id;
  std::string kind;
  std::string title;
  std::string body;
  std::string link;
  std::string data;  // JSON object text
  bool is_read;
  std::int64_t created_at;  // Unix ms
};

struct NotificationList {
  std::int64_t unread;
  std::vector<Notification> items;  // newest first
};

struct NewNotification {
  std::string kind;
  std::string title;
  std::string body;
  std::string link;
  std::string data = "{}";  // JSON object text
};

// One notification by id, or every one of the user when the id is absent.
struct NotificationTarget {
  std::optional<std::int64_t> id;
};

class NotificationStore {
 public:
  explicit NotificationStore(Database& db) : db_(db) {}

  cv::result<NotificationList> list(std::int64_t user_id, int limit);
  // Adds one for the user, unread; answers it as stored.
  cv::result<Notification> add(std::int64_t user_id, const NewNotification& item, std::int64_t now);
  // Both answer how many of the user's notifications they touched.
  cv::result<std::int64_t> mark_read(std::int64_t user_id, NotificationTarget target);
  cv::result<std::int64_t> remove(std::int64_t user_id, NotificationTarget target);

 private:
  Database& db_;
};

}  // namespace cv::service::team
