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

// Adds a title to the catalogue; fails for a name or colour the rules refuse. Returns its id.
cv::result<std::int64_t> add_title(Connection& conn, std::string_view display_name, std::string_view color,
                                   std::int64_t now);
// Gives a user a title; giving it twice changes nothing.
cv::status grant_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now);

// The administration console's changes, on the caller's connection so that each commits with
// its record of who made it.
struct HeldTitle {
  Title title;
  std::int64_t members = 0;  // how many users hold it
};

enum class Holding { changed, unchanged, no_user, no_title };

cv::result<std::vector<HeldTitle>> held_titles(Connection& conn);
cv::result<std::optional<HeldTitle>> find_held_title(Connection& conn, std::int64_t title_id);
// Fails for a name or colour the rules refuse.
cv::status rewrite_title(Connection& conn, const Title& title);
// The caller makes sure nobody holds it.
cv::status delete_title(Connection& conn, std::int64_t title_id);
// unchanged: the user held it already.
cv::result<Holding> give_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now);
// unchanged: the user did not hold it. A worn title comes off with it.
cv::result<Holding> take_title(Connection& conn, std::int64_t user_id, std::int64_t title_id);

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
