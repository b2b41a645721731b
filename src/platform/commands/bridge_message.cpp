#include "src/platform/commands/bridge_message.hpp"

#include "src/platform/commands/page_document.hpp"

#include <optional>
#include <type_traits>

namespace cv {
namespace {

const std::string* string_field(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A stamp that is absent reads as `fallback`; one of another type makes the message malformed
// (reading it with json::value would throw inside a signal handler).
template <class T>
std::optional<T> optional_field(const nlohmann::json& object, const char* key, T fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) return it->get<bool>();
  } else {
    if (it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

result<BridgeMessage> read_bridge_message(std::string_view text) {
  const auto request = nlohmann::json::parse(text, nullptr, false);
  const auto malformed = [] { return fail("malformed command message"); };
  if (!request.is_object()) return malformed();
  const std::string* document = string_field(request, "doc");
  if (!document || !is_document_id(*document)) return malformed();

  BridgeMessage message;
  message.document = *document;
  const auto top = optional_field(request, "top", false);
  const auto start = optional_field(request, "start", false);
  const auto url = optional_field(request, "url", std::string());
  const auto raw = optional_field(request, "raw", false);
  if (!top || !start || !url || !raw) return malformed();
  message.top_frame = *top;
  if (*start) {
    message.kind = BridgeMessage::Kind::document_start;
    return message;
  }
  const std::string* command = string_field(request, "cmd");
  if (!command) return malformed();
  message.command = *command;
  message.frame_url = *url;
  if (!*raw) {
    const auto args = request.find("args");
    message.args = args != request.end() && !args->is_null() ? *args : nlohmann::json::object();
  }
  return message;
}

}  // namespace cv
