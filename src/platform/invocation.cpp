#include "src/platform/invocation.hpp"

#include "src/platform/webkit/invocation_channel.hpp"
#include "src/platform/main_thread.hpp"
#include "src/platform/assets/one_shot_bytes.hpp"
#include "src/platform/webkit/shell_impl.hpp"

namespace cv {

Invocation::Channel::Channel(WebKitScriptMessageReply* r, JSCContext* c, OneShotBytes& b)
    : reply(webkit_script_message_reply_ref(r)), context(ref_object(c)), bytes(b) {}

Invocation::Channel::~Channel() { webkit_script_message_reply_unref(reply); }

bool Invocation::Channel::answer(std::string text, bool is_error) {
  if (settled.exchange(true)) return false;
  // Keeps the channel alive until the main thread has sent the reply.
  post_to_main([self = shared_from_this(), text = std::move(text), is_error] {
    if (is_error) {
      webkit_script_message_reply_return_error_message(self->reply, text.c_str());
    } else {
      gobject_ptr<JSCValue> value(jsc_value_new_string(self->context.get(), text.c_str()));
      webkit_script_message_reply_return_value(self->reply, value.get());
    }
  });
  return true;
}

Invocation::Invocation(std::string command, std::optional<nlohmann::json> args, CallSource source,
                       std::shared_ptr<Channel> channel)
    : state_(std::make_shared<State>()) {
  // Filled in place: a temporary State would answer "ended without an answer" as it dies.
  state_->command = std::move(command);
  state_->args = std::move(args);
  state_->source = std::move(source);
  state_->channel = std::move(channel);
}

Invocation::State::~State() {
  if (channel) channel->answer("command " + command + " ended without an answer", true);
}

void Invocation::resolve(nlohmann::json value) const {
  state_->channel->answer(nlohmann::json{{"value", std::move(value)}}.dump(), false);
}

void Invocation::resolve_bytes(std::vector<std::uint8_t> bytes) const {
  const std::string path = state_->channel->bytes.put(std::move(bytes));
  state_->channel->answer(nlohmann::json{{"bytes", std::string(local_origin) + path}}.dump(), false);
}

void Invocation::reject(std::string message) const { state_->channel->answer(std::move(message), true); }

void Invocation::settle(const status& done) const {
  if (done) resolve(nullptr);
  else reject(done.error());
}

}  // namespace cv
