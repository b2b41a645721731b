#pragma once
// Who is online: a user is while holding at least one per-user stream. Kept in memory, since a
// restart ends every stream anyway; counted per user, so a second page changes nothing and
// only the first stream to open and the last to close are news for friends.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace cv::service::social {

class Presence {
 public:
  // Both answer how many streams the user holds afterwards.
  int opened(std::int64_t user);
  int closed(std::int64_t user);
  bool online(std::int64_t user) const;
  std::vector<std::int64_t> online_users() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::int64_t, int> streams_;
};

}  // namespace cv::service::social
