#pragma once
// Users with live sessions and the rooms they sit in, written into the database before the
// service starts: creating ten thousand accounts through the API would measure password
// hashing, not the transport.
#include <cstdint>
#include <string>
#include <vector>

#include "service/core/database.hpp"

namespace cv_bench {

struct SeatedUser {
  std::int64_t id;
  std::string session;  // the cookie's token
};

struct SeededRoom {
  std::string code;
  std::vector<SeatedUser> members;  // the host first
};

// The service's database with every feature's tables, opened for a quick bulk write. Throws
// when it cannot be opened.
cv::service::Database open_for_seeding(const std::string& db_path);
// Users "bench<n>" with one live session each. Throws when the database cannot be written.
std::vector<SeatedUser> seed_users(cv::service::Database& db, int count);

// Throws when the database cannot be written.
std::vector<SeededRoom> seed_rooms(const std::string& db_path, int rooms, int seats);

}  // namespace cv_bench
