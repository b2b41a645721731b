#pragma once
// The catalogue and who owns what, in SQLite.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/database.hpp"
#include "service/titles/worn_title.hpp"

namespace cv::service::titles {

struct Title {
  std::int64_t id;
  std::string display_name;
  std::string color;
};

struct OwnTitle {
  Title title;
  bool equipped;
};

// Adds a title to the catalogue (its name and colour already checked); returns its id.
cv::result<std::int64_t> add_title(Connection& conn, std::string_view display_name, std::string_view color,
                                   std::int64_t now);
// Gives a user a title; giving it twice changes nothing.
cv::status grant_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now);

class TitleStore {
 public:
  explicit TitleStore(Database& db) : db_(db) {}

  cv::result<std::vector<Title>> catalogue();
  cv::result<std::vector<OwnTitle>> owned_by(std::int64_t user_id);
  // Wears the title alone, or takes it off; false when the user does not own it.
  cv::result<bool> set_worn(std::int64_t user_id, std::int64_t title_id, bool equipped);

 private:
  Database& db_;
};

}  // namespace cv::service::titles
