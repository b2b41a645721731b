#pragma once
// The reply path of one page call: WebKit's script-message reply, answered once on the
// main thread.
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>

#include "src/platform/handles.hpp"
#include "src/platform/invocation.hpp"

namespace cv {

class OneShotBytes;

struct Invocation::Channel : std::enable_shared_from_this<Invocation::Channel> {
  Channel(WebKitScriptMessageReply* reply, JSCContext* context, OneShotBytes& bytes);
  ~Channel();
  // Sends the reply text (JSON) or the error; false when the call was answered already.
  bool answer(std::string text, bool is_error);

  WebKitScriptMessageReply* reply;
  gobject_ptr<JSCContext> context;
  OneShotBytes& bytes;
  std::atomic<bool> settled{false};
};

}  // namespace cv
