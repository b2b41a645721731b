#pragma once
// Users in pairs of friends, written into the database through the service's own stores
// before it starts: user 2k and user 2k+1 are each other's one friend.
#include <string>
#include <vector>

#include "bench/transport/seed.hpp"

namespace cv_bench {

struct BefriendedUser {
  SeatedUser user;
  std::string friendship_id;
  int friend_index;  // into the same list
};

// `count` rounded up to an even number of users. Throws when the database cannot be written
// or the service's rules refuse a friendship.
std::vector<BefriendedUser> seed_friend_pairs(const std::string& db_path, int count);

}  // namespace cv_bench
