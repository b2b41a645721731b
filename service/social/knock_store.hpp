#pragma once
// Players waiting at the door of a password room until its host lets them in or not: SQL only.
#include <cstdint>

#include "service/core/database.hpp"

namespace cv::service::social {

// How long a knock waits for the host.
constexpr std::int64_t knock_lifetime_ms = 30 * 60 * 1000;

class KnockStore {
 public:
  explicit KnockStore(Database& db) : db_(db) {}

  // A second knock renews the first; answers whether one was already waiting.
  cv::result<bool> knock(std::int64_t room_id, std::int64_t user, std::int64_t now);
  // Takes the user's knock away; answers whether one was waiting (and not too old).
  cv::result<bool> take(std::int64_t room_id, std::int64_t user, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::social
