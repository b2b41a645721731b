#pragma once
// The console's records read straight from SQL: each row becomes a JSON object whose members
// are named in column order, ids written as text and times as ISO 8601 UTC, as every answer does.
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "service/core/connection.hpp"

namespace cv::service::admin {

enum class Column { id, text, number, time, flag };

struct Field {
  std::string_view name;
  Column kind;
};

// One row as a record; NULL becomes null.
nlohmann::json record_of(const Statement& row, std::span<const Field> fields);

// Every row of `sql` as a record of `fields`, in a JSON array.
template <class... Values>
cv::result<nlohmann::json> records(Connection& conn, std::string_view sql, std::span<const Field> fields,
                                   const Values&... values) {
  auto rows = conn.mapped(
      sql, [&](const Statement& row) { return record_of(row, fields); }, values...);
  if (!rows) return cv::fail(rows.error());
  return nlohmann::json(std::move(*rows));
}

// The first column of the first row, as a count (0 without a row).
template <class... Values>
cv::result<std::int64_t> count_of(Connection& conn, std::string_view sql, const Values&... values) {
  auto found = conn.value<std::int64_t>(sql, values...);
  if (!found) return cv::fail(found.error());
  return found->value_or(0);
}

}  // namespace cv::service::admin
