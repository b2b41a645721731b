#include "src/platform/commands/bridge_message.hpp"

#include "src/platform/commands/page_document.hpp"

namespace cv {
namespace {

// The text up to the next line end, and whether there was one; `text` keeps what follows.
std::pair<std::string_view, bool> next_line(std::string_view& text) {
  const auto end = text.find('\n');
  const auto line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return {line, end != std::string_view::npos};
}

// Reads the page's part of a call into `message`; false if it is not a call.
bool read_call(std::string_view text, BridgeMessage& message) {
  auto call = nlohmann::json::parse(text, nullptr, false);
  if (!call.is_object()) return false;
  const auto command = call.find("cmd");
  if (command == call.end() || !command->is_string()) return false;
  // An absent `raw` is false; one of another type makes the call malformed.
  const auto raw = call.find("raw");
  if (raw != call.end() && !raw->is_boolean()) return false;
  message.command = std::move(command->get_ref<std::string&>());
  if (raw != call.end() && raw->get<bool>()) return true;
  const auto args = call.find("args");
  message.args = args == call.end() || args->is_null() ? nlohmann::json::object() : std::move(*args);
  return true;
}

}  // namespace

result<BridgeMessage> read_bridge_message(std::string_view text) {
  const auto malformed = [] { return fail("malformed command message"); };
  const auto [url, has_top] = next_line(text);
  const auto [top, has_document] = next_line(text);
  const auto [document, has_call] = next_line(text);
  if (!has_top || !has_document || (top != "1" && top != "0") || !is_document_id(document)) return malformed();

  BridgeMessage message;
  message.document = document;
  message.top_frame = top == "1";
  message.frame_url = url;
  if (!has_call) {
    message.kind = BridgeMessage::Kind::document_start;
    return message;
  }
  if (!read_call(text, message)) return malformed();
  return message;
}

}  // namespace cv
