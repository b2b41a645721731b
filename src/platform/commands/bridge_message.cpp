#include "src/platform/commands/bridge_message.hpp"

#include "src/platform/commands/page_document.hpp"

namespace cv {
namespace {

const std::string* string_field(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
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
  message.top_frame = request.value("top", false);
  if (request.value("start", false)) {
    message.kind = BridgeMessage::Kind::document_start;
    return message;
  }
  const std::string* command = string_field(request, "cmd");
  if (!command) return malformed();
  message.command = *command;
  message.frame_url = request.value("url", std::string());
  if (!request.value("raw", false)) {
    const auto args = request.find("args");
    message.args = args != request.end() && !args->is_null() ? *args : nlohmann::json::object();
  }
  return message;
}

}  // namespace cv
