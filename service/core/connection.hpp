#pragma once
// One SQLite connection: prepared statements only, every failure carrying SQLite's message.
// Not thread-safe on its own; `Database` serialises access.
#include <functional>
#include <string>
#include <string_view>

#include "service/core/statement.hpp"

namespace cv::service {

class Connection {
 public:
  // Opens (creating if needed) the file, or an in-memory database for ":memory:", and sets
  // write-ahead logging with full syncs so that a committed write survives a crash. The file
  // and its companions are readable by their owner only.
  static cv::result<Connection> open(const std::string& path);

  cv::result<Statement> prepare(std::string_view sql);

  // Runs one statement with its binds to completion.
  template <class... Values>
  cv::status exec(std::string_view sql, const Values&... values) {
    auto stmt = prepare(sql);
    if (!stmt) return cv::fail(stmt.error());
    if (auto bound = stmt->bind(values...); !bound) return bound;
    return stmt->run();
  }

  // Runs a fixed script of several statements without binds, e.g. a schema change.
  cv::status exec_script(std::string_view sql);

  // Runs body inside BEGIN IMMEDIATE; commits when it succeeds, rolls back otherwise.
  cv::status transaction(const std::function<cv::status()>& body);

 private:
  explicit Connection(SqlitePtr db) : db_(std::move(db)) {}

  SqlitePtr db_;
};

}  // namespace cv::service
