#pragma once
// Owning pointers for SQLite handles, so service code never closes or finalizes by hand.
#include <sqlite3.h>

#include <memory>

namespace cv::service {

struct SqliteClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteClose>;

struct SqliteFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

}  // namespace cv::service
