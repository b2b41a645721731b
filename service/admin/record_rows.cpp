/*
 * Converts one SQL row to a JSON object, pairing fields with columns by position, so a field list
 * must follow its SELECT's column order.
 */
#include "service/admin/record_rows.hpp"

#include <string>

#include "service/core/clock.hpp"

namespace cv::service::admin {

nlohmann::json record_of(const Statement& row, std::span<const Field> fields) {
  nlohmann::json out = nlohmann::json::object();
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const Field& field = fields[static_cast<std::size_t>(i)];
    // Naming the member already creates it as null, so a NULL column still shows up in the record
    // instead of going missing.
    nlohmann::json& member = out[std::string(field.name)];
    if (row.is_null(i)) continue;  // stays null
    switch (field.kind) {
      case Column::id:
        member = std::to_string(row.int64(i));
        break;
      case Column::text:
        member = row.text(i);
        break;
      case Column::number:
        member = row.int64(i);
        break;
      case Column::time:
        member = iso_utc_millis(row.int64(i));
        break;
      case Column::flag:
        member = row.int64(i) != 0;
        break;
    }
  }
  return out;
}

}  // namespace cv::service::admin
