/*
 * Steps a prepared SQLite statement and reads the current row's columns, turning failure codes
 * into errors that carry the connection's latest message.
 */
#include "service/core/statement.hpp"

namespace cv::service {

cv::status Statement::check(int code) const {
  if (code == SQLITE_OK) return cv::ok();
  return cv::fail(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
}

cv::result<bool> Statement::step() {
  switch (sqlite3_step(stmt_.get())) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      return cv::fail(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
}

cv::status Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return cv::fail(row.error());
    if (!*row) return cv::ok();
  }
}

std::int64_t Statement::int64(int column) const {
  return sqlite3_column_int64(stmt_.get(), column);
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
  auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
  // NULL reads as an empty string, so only is_null tells the two apart.
  if (!bytes) return {};
  // The byte count is asked for after the text conversion, so it matches the UTF-8 form and keeps
  // embedded zero bytes.
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)));
}

}  // namespace cv::service
