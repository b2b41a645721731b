#pragma once
// Reads one call's arguments, for the shell's own commands and the plug-ins' alike: every
// key is read in order, then the call is checked once. After the first failure the reader
// only hands out defaults, so the first failure in reading order is the one reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/common/json_args.hpp"
#include "src/common/result.hpp"

namespace cv {

class ArgReader {
 public:
  // `args` is null when the page sent raw bytes rather than JSON.
  ArgReader(std::string_view command, const nlohmann::json* args) : command_(command), args_(args) {}

  std::string text(const char* key) { return read(key, decode_text, true); }
  // A missing key and null both read as none.
  std::optional<std::string> optional_text(const char* key) { return read(key, decode_optional_text, false); }
  std::uint32_t u32(const char* key) { return read(key, decode_u32, true); }
  std::int32_t i32(const char* key) { return read(key, decode_i32, true); }
  long long i64(const char* key) { return read(key, decode_i64, true); }
  bool boolean(const char* key) { return read(key, decode_bool, true); }
  // Any JSON value, never a failure: a missing key, or no argument object at all, reads as null.
  nlohmann::json any(const char* key) const {
    if (!args_ || !args_->is_object()) return nullptr;
    const auto it = args_->find(key);
    return it == args_->end() ? nlohmann::json() : *it;
  }

  // A key under its own rule: `decode` gives the value or the problem's text, which the
  // reader words as an invalid argument. A missing optional key reads as `T{}`.
  template <class Decode>
  auto required(const char* key, Decode decode) {
    return read(key, decode, true);
  }
  template <class Decode>
  auto optional(const char* key, Decode decode) {
    return read(key, decode, false);
  }

  // True while every read so far succeeded.
  explicit operator bool() const { return !error_; }
  const std::string& error() const { return *error_; }

  // The decoded arguments, or the first failure.
  template <class T>
  result<T> finish(T value) const {
    if (error_) return fail(*error_);
    return value;
  }

 private:
  static result<long long> decode_i64(const nlohmann::json& value) { return decode_integer<long long>(value, "i64"); }

  template <class Decode>
  auto read(const char* key, Decode decode, bool required) -> typename decltype(decode(nlohmann::json()))::value_type {
    using T = typename decltype(decode(nlohmann::json()))::value_type;
    if (error_) return T{};
    if (!args_ || !args_->is_object()) {
      error_ = not_an_object_error(command_);
      return T{};
    }
    const auto it = args_->find(key);
    if (it == args_->end()) {
      if (required) error_ = missing_key_error(command_, key);
      return T{};
    }
    auto decoded = decode(*it);
    if (!decoded) {
      error_ = invalid_arg_error(command_, key, decoded.error());
      return T{};
    }
    return std::move(*decoded);
  }

  std::string_view command_;
  const nlohmann::json* args_;
  std::optional<std::string> error_;
};

}  // namespace cv
