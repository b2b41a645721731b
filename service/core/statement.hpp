#pragma once
// One prepared statement: positional `?` binds, stepping, typed column reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "service/core/sqlite_handles.hpp"
#include "src/common/result.hpp"

namespace cv::service {

class Statement {
 public:
  Statement(sqlite3* db, StatementPtr stmt) : db_(db), stmt_(std::move(stmt)) {}

  // Binds the values to ?1, ?2, ... in order; text is copied, so temporaries are fine.
  template <class... Values>
  cv::status bind(const Values&... values) {
    int index = 0;
    cv::status outcome = cv::ok();
    [[maybe_unused]] auto bind_next = [&](const auto& value) {
      if (outcome) outcome = bind_value(++index, value);
    };
    (bind_next(values), ...);
    return outcome;
  }

  // True while a row is ready to read, false once the statement is done.
  cv::result<bool> step();
  // Steps until done, ignoring rows: for writes and pragmas.
  cv::status run();

  std::int64_t int64(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

  // The column read as T: an integer type, bool, double, text, or std::optional of one of
  // them (empty for NULL).
  template <class T>
  T column(int index) const {
    if constexpr (std::is_same_v<T, std::string>) {
      return text(index);
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
      return static_cast<T>(int64(index));
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(sqlite3_column_double(stmt_.get(), index));
    } else {
      static_assert(std::is_same_v<T, std::optional<typename T::value_type>>, "unsupported column type");
      if (is_null(index)) return std::nullopt;
      return column<typename T::value_type>(index);
    }
  }

  // The current row's first columns as a std::tuple of column types.
  template <class Row>
  Row row() const {
    return read_row<Row>(std::make_index_sequence<std::tuple_size_v<Row>>{});
  }

 private:
  template <class Row, std::size_t... Index>
  Row read_row(std::index_sequence<Index...>) const {
    return Row{column<std::tuple_element_t<Index, Row>>(static_cast<int>(Index))...};
  }

  template <class T>
  cv::status bind_value(int index, const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return check(sqlite3_bind_null(stmt_.get(), index));
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
      return check(sqlite3_bind_int64(stmt_.get(), index, static_cast<sqlite3_int64>(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
      return check(sqlite3_bind_double(stmt_.get(), index, static_cast<double>(value)));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      std::string_view text = value;
      return check(sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    } else {
      static_assert(std::is_same_v<T, std::optional<typename T::value_type>>, "unsupported bind type");
      return value ? bind_value(index, *value) : bind_value(index, nullptr);
    }
  }

  cv::status check(int code) const;

  sqlite3* db_;
  StatementPtr stmt_;
};

// A row tuple as the struct whose members it lists in order (brace initialisation, which every
// C++20 compiler accepts for aggregates, unlike std::make_from_tuple's parentheses).
template <class Record, class Row>
Record record_of(Row&& row) {
  return std::apply([](auto&&... column) { return Record{std::forward<decltype(column)>(column)...}; },
                    std::forward<Row>(row));
}

}  // namespace cv::service
