#include "src/platform/webkit/invocation_channel.hpp"

#include "src/platform/main_thread.hpp"

namespace cv {

ScriptMessageReply::ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : held_(std::make_shared<Held>(Held{reply_handle(webkit_script_message_reply_ref(reply)), ref_object(context)})) {}

ScriptMessageReply::~ScriptMessageReply() {
  if (held_) post_to_main([held = std::move(held_)] {});
}

void ScriptMessageReply::answer(std::string text, bool is_error) {
  // The posted function takes the WebKit objects along, so they die on the main thread.
  post_to_main([held = std::move(held_), text = std::move(text), is_error] {
    if (is_error) return webkit_script_message_reply_return_error_message(held->reply.get(), text.c_str());
    gobject_ptr<JSCValue> value(jsc_value_new_string(held->context.get(), text.c_str()));
    webkit_script_message_reply_return_value(held->reply.get(), value.get());
  });
}

}  // namespace cv
