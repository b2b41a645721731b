/*
 * Counts each user's open streams in one map under one mutex; an entry exists only while its count
 * is above zero, so being online means having an entry.
 */
#include "service/social/presence.hpp"

namespace cv::service::social {

int Presence::opened(std::int64_t user) {
  std::lock_guard lock(mutex_);
  return ++streams_[user];
}

int Presence::closed(std::int64_t user) {
  std::lock_guard lock(mutex_);
  auto found = streams_.find(user);
  if (found == streams_.end()) return 0;
  int left = --found->second;
  // Erased at zero, because online() looks for the entry and not at its number.
  if (left <= 0) streams_.erase(found);
  return left > 0 ? left : 0;
}

bool Presence::online(std::int64_t user) const {
  std::lock_guard lock(mutex_);
  return streams_.contains(user);
}

std::vector<std::int64_t> Presence::online_users() const {
  std::lock_guard lock(mutex_);
  std::vector<std::int64_t> users;
  users.reserve(streams_.size());
  for (const auto& [user, streams] : streams_) users.push_back(user);
  return users;
}

}  // namespace cv::service::social
