/*
 * Reads single arguments of a call by key. The typed readers share one template that checks for an
 * argument object, then for the key, then decodes, so each failure gets its own error text and the
 * first one met is returned.
 */
#include "src/platform/commands/arg_reader.hpp"

#include "src/common/json_args.hpp"

namespace cv {
namespace {

// Looks the key up and decodes it, with the rejection texts every command uses.
template <class T>
result<T> decoded_arg(const Invocation& call, const char* key, result<T> (*decode)(const nlohmann::json&)) {
  const auto* args = call.args();
  if (!args || !args->is_object()) return fail(not_an_object_error(call.command()));
  const auto it = args->find(key);
  if (it == args->end()) return fail(missing_key_error(call.command(), key));
  auto value = decode(*it);
  if (!value) return fail(invalid_arg_error(call.command(), key, value.error()));
  return value;
}

result<long long> decode_long(const nlohmann::json& value) { return decode_integer<long long>(value, "i64"); }

}  // namespace

result<std::string> string_arg(const Invocation& call, const char* key) {
  return decoded_arg(call, key, decode_text);
}

result<long long> integer_arg(const Invocation& call, const char* key) {
  return decoded_arg(call, key, decode_long);
}

result<bool> bool_arg(const Invocation& call, const char* key) { return decoded_arg(call, key, decode_bool); }

// Cannot fail: missing arguments, a non-object and an absent key all give null, so a caller cannot
// tell them from a null the page sent.
nlohmann::json json_arg(const Invocation& call, const char* key) {
  const auto* args = call.args();
  if (!args || !args->is_object() || !args->contains(key)) return nullptr;
  return (*args)[key];
}

}  // namespace cv
