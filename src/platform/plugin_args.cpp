/*
 * Fetches single arguments from a call by key and checks their JSON type without converting. The
 * typed readers share lookup, which yields the value or an error naming the command, and they
 * return errors rather than answer the call themselves. json_arg is the lenient one, for optional
 * arguments.
 */
#include "src/platform/plugin_args.hpp"

namespace cv {
namespace {

// The pointer leads into the call's own arguments, so it is valid only while a copy of the call
// lives. A key set to null is found here and then fails the type check.
result<const nlohmann::json*> lookup(const Invocation& call, const char* key) {
  const auto* args = call.args();
  if (!args || !args->is_object()) return fail("invalid args for command `" + call.command() + "`: expected a JSON object");
  const auto it = args->find(key);
  if (it == args->end()) return fail("command " + call.command() + " missing required key " + key);
  return &*it;
}

error_text wrong_type(const Invocation& call, const char* key, const char* expected) {
  return fail(std::string("invalid args `") + key + "` for command `" + call.command() + "`: expected " + expected);
}

}  // namespace

result<std::string> string_arg(const Invocation& call, const char* key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) return wrong_type(call, key, "a string");
  return (*value)->get<std::string>();
}

result<long long> integer_arg(const Invocation& call, const char* key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  // A number written as 3 passes, but 3.0 is a floating-point value and is refused.
  if (!(*value)->is_number_integer()) return wrong_type(call, key, "an integer");
  return (*value)->get<long long>();
}

result<bool> bool_arg(const Invocation& call, const char* key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_boolean()) return wrong_type(call, key, "a boolean");
  return (*value)->get<bool>();
}

nlohmann::json json_arg(const Invocation& call, const char* key) {
  const auto* args = call.args();
  // A missing key, an explicit null and a raw-bytes call all look the same to the caller. The
  // contains test must come first, as the const operator[] requires the key to exist.
  if (!args || !args->is_object() || !args->contains(key)) return nullptr;
  return (*args)[key];
}

}  // namespace cv
