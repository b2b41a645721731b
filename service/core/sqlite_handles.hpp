#pragma once
// Owning pointers for SQLite handles, so service code never closes or finalizes by hand.
#include <sqlite3.h>

#include <memory>

namespace cv::service {

struct sqlite_close {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using sqlite_ptr = std::unique_ptr<sqlite3, sqlite_close>;

struct sqlite_finalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using statement_ptr = std::unique_ptr<sqlite3_stmt, sqlite_finalize>;

}  // namespace cv::service
