#pragma once
// What each user shows friends (looking for a group, note, signature, in game, last seen) and
// the user's notification switches: SQL only, plain records in, results out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/social/social_model.hpp"

namespace cv::service::social {

class ProfileStore {
 public:
  explicit ProfileStore(Database& db) : db_(db) {}

  cv::result<Profile> load(std::int64_t user);
  cv::status set_lfg(std::int64_t user, bool on, const std::string& note);
  cv::status set_signature(std::int64_t user, const std::string& signature);
  // Answers whether the flag changed.
  cv::result<bool> set_ingame(std::int64_t user, bool ingame);
  cv::status set_last_seen(std::int64_t user, std::int64_t at);
  // Many users in one transaction: one sync for all of them.
  cv::status set_last_seen(const std::vector<std::int64_t>& users, std::int64_t at);

  // Category -> on; a category without an entry is on.
  cv::result<std::map<std::string, bool>> prefs(std::int64_t user);
  // Replaces every stored switch of the user.
  cv::status put_prefs(std::int64_t user, const std::map<std::string, bool>& prefs);

 private:
  Database& db_;
};

}  // namespace cv::service::social
