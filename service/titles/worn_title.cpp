/*
 * Turns two adjacent columns into a title, deciding by the name column alone.
 */
#include "service/titles/worn_title.hpp"

namespace cv::service::titles {

std::optional<WornTitle> worn_title_at(const Statement& row, int from) {
  if (row.is_null(from)) return std::nullopt;
  return WornTitle{row.text(from), row.text(from + 1)};
}

}  // namespace cv::service::titles
