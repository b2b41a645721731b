#pragma once
// Argument lookup for the window shell's and plug-ins' commands: a missing key or a
// value of the wrong JSON type rejects the call with a text naming both.
#include <optional>
#include <string>

#include "src/platform/invocation.hpp"
#include "src/common/result.hpp"

namespace cv {

result<std::string> string_arg(const Invocation& call, const char* key);
result<long long> integer_arg(const Invocation& call, const char* key);
result<bool> bool_arg(const Invocation& call, const char* key);
// Any JSON value; a missing key reads as null.
nlohmann::json json_arg(const Invocation& call, const char* key);

// Runs `body` with the decoded value, or rejects the call with the decoding error.
template <class T, class Body>
void with_arg(const Invocation& call, result<T> value, Body body) {
  if (!value) return call.reject(value.error());
  body(*value);
}

}  // namespace cv
