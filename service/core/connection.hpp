#pragma once
// One SQLite connection: prepared statements only, every failure carrying SQLite's message.
// Not thread-safe on its own; `Database` serialises access.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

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
    auto stmt = query(sql, values...);
    if (!stmt) return cv::fail(stmt.error());
    return stmt->run();
  }

  // Reading made one line: the first column of the first row (`value`), the first row
  // (`row`), or every row (`rows`), a row being a std::tuple of column types; no row gives an
  // empty optional or vector.
  template <class T, class... Values>
  cv::result<std::optional<T>> value(std::string_view sql, const Values&... values) {
    auto found = row<std::tuple<T>>(sql, values...);
    if (!found) return cv::fail(found.error());
    if (!*found) return std::optional<T>{};
    return std::optional<T>{std::get<0>(std::move(**found))};
  }

  template <class Row, class... Values>
  cv::result<std::optional<Row>> row(std::string_view sql, const Values&... values) {
    auto stmt = query(sql, values...);
    if (!stmt) return cv::fail(stmt.error());
    auto ready = stmt->step();
    if (!ready) return cv::fail(ready.error());
    if (!*ready) return std::optional<Row>{};
    return std::optional<Row>{stmt->template row<Row>()};
  }

  template <class Row, class... Values>
  cv::result<std::vector<Row>> rows(std::string_view sql, const Values&... values) {
    auto stmt = query(sql, values...);
    if (!stmt) return cv::fail(stmt.error());
    std::vector<Row> out;
    for (;;) {
      auto ready = stmt->step();
      if (!ready) return cv::fail(ready.error());
      if (!*ready) return out;
      out.push_back(stmt->template row<Row>());
    }
  }

  // Every row made into a record by `map` (const Statement& -> record), for rows too wide to
  // read well as a tuple.
  template <class Map, class... Values>
  auto mapped(std::string_view sql, Map map, const Values&... values)
      -> cv::result<std::vector<std::invoke_result_t<Map, const Statement&>>> {
    std::vector<std::invoke_result_t<Map, const Statement&>> out;
    auto stmt = query(sql, values...);
    if (!stmt) return cv::fail(stmt.error());
    for (;;) {
      auto ready = stmt->step();
      if (!ready) return cv::fail(ready.error());
      if (!*ready) return out;
      out.push_back(map(*stmt));
    }
  }

  // Rows changed by the last write, and the rowid of the last insert, on this connection.
  std::int64_t changes() const;
  std::int64_t last_insert_id() const;

  // Runs a fixed script of several statements without binds, e.g. a schema change.
  cv::status exec_script(std::string_view sql);

  // Runs body inside BEGIN IMMEDIATE; commits when it succeeds, rolls back otherwise.
  cv::status transaction(const std::function<cv::status()>& body);

 private:
  template <class... Values>
  cv::result<Statement> query(std::string_view sql, const Values&... values) {
    auto stmt = prepare(sql);
    if (!stmt) return cv::fail(stmt.error());
    if (auto bound = stmt->bind(values...); !bound) return cv::fail(bound.error());
    return stmt;
  }

  explicit Connection(SqlitePtr db) : db_(std::move(db)) {}

  SqlitePtr db_;
};

}  // namespace cv::service
