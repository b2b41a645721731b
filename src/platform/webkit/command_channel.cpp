// Page calls arrive here from the bridge, which stamps the sending frame's URL and
// whether it is the top frame; the signal itself carries no sender.
#include "src/platform/webkit/command_channel.hpp"

#include "src/platform/webkit/invocation_channel.hpp"
#include "src/platform/webkit/window_impl.hpp"

namespace cv {
namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto& window = *static_cast<Window::Impl*>(data);
  auto channel = std::make_unique<ScriptMessageReply>(reply, jsc_value_get_context(message));
  const std::string text = take_string(jsc_value_to_string(message));
  const auto request = nlohmann::json::parse(text, nullptr, false);
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    channel->answer("malformed command message", true);
    return TRUE;
  }
  std::optional<nlohmann::json> args;
  if (!request.value("raw", false)) {
    args = request.contains("args") && !request["args"].is_null() ? request["args"] : nlohmann::json::object();
  }
  CallSource source{window.label, request.value("url", std::string()), request.value("top", false)};
  auto& shell = *window.shell;
  shell.dispatcher.dispatch(shell.context.permissions, Invocation(request["cmd"].get<std::string>(), std::move(args),
                                                                  std::move(source), std::move(channel), shell.bytes));
  return TRUE;
}

}  // namespace

void attach_command_channel(WebKitUserContentManager* content, const char* world, Window::Impl& window) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "shell", world);
  g_signal_connect(content, "script-message-with-reply-received::shell", G_CALLBACK(on_message), &window);
}

}  // namespace cv
