// Page calls arrive here from the bridge, which stamps the sending frame's URL, whether it
// is the top frame and the id of its document; the signal itself carries no sender.
#include "src/platform/webkit/command_channel.hpp"

#include "src/platform/commands/bridge_message.hpp"
#include "src/platform/signals.hpp"
#include "src/platform/webkit/invocation_channel.hpp"
#include "src/platform/webkit/window_impl.hpp"

namespace cv {
namespace {

void on_message(Window::Impl& window, JSCValue* message, WebKitScriptMessageReply* reply) {
  auto channel = std::make_unique<ScriptMessageReply>(reply, jsc_value_get_context(message));
  const gchar_ptr text(jsc_value_to_string(message));
  auto request = read_bridge_message(text ? text.get() : "");
  if (!request) return channel->answer(request.error(), true);
  if (request->kind == BridgeMessage::Kind::document_start) {
    if (request->top_frame) window.current_document = request->document;
    return channel->answer("null", false);
  }
  // A call sent by a document the window has since replaced must not act for the new one.
  // Inner frames have documents of their own and are refused by the grant check.
  if (request->top_frame && request->document != window.current_document) {
    return channel->answer("the document that sent " + request->command + " is no longer shown", true);
  }
  CallSource source{window.label, std::move(request->frame_url), request->top_frame, std::move(request->document)};
  auto& shell = *window.shell;
  shell.dispatcher.dispatch(shell.context.permissions, Invocation(std::move(request->command), std::move(request->args),
                                                                  std::move(source), std::move(channel), shell.bytes));
}

}  // namespace

gulong attach_command_channel(WebKitUserContentManager* content, const char* world, Window::Impl& window) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "shell", world);
  return connect_signal(content, "script-message-with-reply-received::shell",
                        [&window](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply) {
                          on_message(window, message, reply);
                          return TRUE;
                        });
}

}  // namespace cv
