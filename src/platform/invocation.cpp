/*
 * Carries one call and sees that it is answered once. Copies of an Invocation share one State, so
 * a command may keep a copy and answer later; resolve, reject and the others all end in
 * State::answer.
 */
#include "src/platform/invocation.hpp"

#include "src/platform/assets/one_shot_bytes.hpp"
#include "src/platform/local_origin.hpp"

namespace cv {

Invocation::State::State(std::string command, std::optional<nlohmann::json> args, CallSource source,
                         std::unique_ptr<ReplyChannel> channel, OneShotBytes& bytes)
    : command(std::move(command)),
      args(std::move(args)),
      source(std::move(source)),
      channel(std::move(channel)),
      bytes(bytes) {}

// Runs when the last copy is gone. If the call was already answered this does nothing; otherwise
// the page gets an error instead of waiting for good.
Invocation::State::~State() {
  answer("command " + command + " ended without an answer", true);
}

void Invocation::State::answer(std::string text, bool is_error) {
  // The exchange returns the old value, so only the first answer reaches the channel.
  if (settled.exchange(true)) return;
  channel->answer(std::move(text), is_error);
}

Invocation::Invocation(std::string command, std::optional<nlohmann::json> args, CallSource source,
                       std::unique_ptr<ReplyChannel> channel, OneShotBytes& bytes)
    : state_(
          std::make_shared<State>(std::move(command), std::move(args), std::move(source), std::move(channel), bytes)) {}

void Invocation::resolve(const nlohmann::json& value) const {
  // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
  // would throw.
  state_->answer(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), false);
}

// The bridge tells a raw-bytes answer from JSON by this start, which no JSON text has.
static_assert(local_origin.starts_with("app:"));

void Invocation::resolve_bytes(std::vector<std::uint8_t> bytes) const {
  state_->answer(std::string(local_origin) + state_->bytes.put(std::move(bytes)), false);
}

void Invocation::reject(std::string message) const {
  state_->answer(std::move(message), true);
}

void Invocation::settle(const status& done) const {
  if (done)
    resolve(nullptr);
  else
    reject(done.error());
}

}  // namespace cv
