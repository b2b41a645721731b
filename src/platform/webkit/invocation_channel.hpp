#pragma once
// The reply path of one page call: WebKit's script-message reply, answered on the main
// thread.
#include <webkit2/webkit2.h>

#include <memory>

#include "src/platform/handles.hpp"
#include "src/platform/invocation.hpp"

namespace cv {

class ScriptMessageReply final : public ReplyChannel {
 public:
  ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context);
  // A call may end on a worker: whatever WebKit objects are still held go to the main
  // thread to be let go of there.
  ~ScriptMessageReply() override;
  void answer(std::string text, bool is_error) override;

 private:
  using reply_handle = handle<WebKitScriptMessageReply*, webkit_script_message_reply_unref>;
  struct Held {
    reply_handle reply;
    gobject_ptr<JSCContext> context;
  };
  // Shared only to travel in a posted function; never touched off the main thread.
  std::shared_ptr<Held> held_;
};

}  // namespace cv
