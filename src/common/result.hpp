/*
 * A result holds either a value or an error string in one variant. Its constructors convert
 * implicitly, so a function can return a T or fail(...) directly. Callers test it before reading a
 * side: value() and error() throw std::bad_variant_access when the other one is held.
 */
#pragma once
// A value or a short error text: how the shell reports every failure that reaches a page.
#include <string>
#include <utility>
#include <variant>

namespace cv {

// A type of its own keeps an error apart from a value when T is itself std::string.
struct error_text {
  std::string text;
};

inline error_text fail(std::string text) {
  return error_text{std::move(text)};
}

template <class T>
class result {
 public:
  using value_type = T;

  // The alternative is chosen by index because choosing by type would be ambiguous for a T of
  // std::string.
  result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  result(error_text error) : state_(std::in_place_index<1>, std::move(error.text)) {}

  explicit operator bool() const { return state_.index() == 0; }
  bool ok() const { return state_.index() == 0; }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, std::string> state_;
};

struct unit {};
using status = result<unit>;
inline status ok() {
  return unit{};
}

}  // namespace cv
