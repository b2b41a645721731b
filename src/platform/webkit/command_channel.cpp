// Page calls arrive here from the bridge, which stamps the sending frame's URL, whether it
// is the top frame and the id of its document; the signal itself carries no sender.
#include "src/platform/webkit/command_channel.hpp"

#include "src/platform/commands/bridge_message.hpp"
#include "src/platform/webkit/invocation_channel.hpp"
#include "src/platform/webkit/window_impl.hpp"

namespace cv {
namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto& window = *static_cast<Window::Impl*>(data);
  auto channel = std::make_unique<ScriptMessageReply>(reply, jsc_value_get_context(message));
  auto request = read_bridge_message(take_string(jsc_value_to_string(message)));
  if (!request) {
    channel->answer(request.error(), true);
    return TRUE;
  }
  if (request->kind == BridgeMessage::Kind::document_start) {
    if (request->top_frame) window.current_document = request->document;
    channel->answer(nlohmann::json{{"value", nullptr}}.dump(), false);
    return TRUE;
  }
  // A call sent by a document the window has since replaced must not act for the new one.
  // Inner frames have documents of their own and are refused by the grant check.
  if (request->top_frame && request->document != window.current_document) {
    channel->answer("the document that sent " + request->command + " is no longer shown", true);
    return TRUE;
  }
  CallSource source{window.label, std::move(request->frame_url), request->top_frame, std::move(request->document)};
  auto& shell = *window.shell;
  shell.dispatcher.dispatch(shell.context.permissions, Invocation(std::move(request->command), std::move(request->args),
                                                                  std::move(source), std::move(channel), shell.bytes));
  return TRUE;
}

}  // namespace

void attach_command_channel(WebKitUserContentManager* content, const char* world, Window::Impl& window) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "shell", world);
  g_signal_connect(content, "script-message-with-reply-received::shell", G_CALLBACK(on_message), &window);
}

}  // namespace cv
