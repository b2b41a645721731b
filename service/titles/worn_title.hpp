#pragma once
// The title a user wears, as rooms and friends lists show it beside the name. They read it
// inside their own queries over users `u`, through the two columns below.
#include <optional>
#include <string>
#include <string_view>

#include "service/core/statement.hpp"

namespace cv::service::titles {

struct WornTitle {
  std::string display_name;
  std::string color;
};

// The worn title's name and colour, both NULL when the user wears none.
inline constexpr std::string_view worn_title_columns =
    "(SELECT t.display_name FROM user_titles w JOIN titles t ON t.id = w.title_id"
    " WHERE w.user_id = u.id AND w.equipped = 1),"
    " (SELECT t.color FROM user_titles w JOIN titles t ON t.id = w.title_id"
    " WHERE w.user_id = u.id AND w.equipped = 1)";

// The worn title read from those two columns, starting at column `from`.
std::optional<WornTitle> worn_title_at(const Statement& row, int from);

}  // namespace cv::service::titles
