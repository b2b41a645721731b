#pragma once
// One page call of a command, and the means to answer it exactly once. Copies share the
// call; answering is allowed from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/common/result.hpp"
#include "src/platform/commands/acl.hpp"
#include "src/platform/commands/arg_reader.hpp"

namespace cv {

class OneShotBytes;

// Where a call's answer goes: the web view's script-message reply in the shell, a
// recorder in tests. Called at most once per call, from any thread.
class ReplyChannel {
 public:
  virtual ~ReplyChannel() = default;
  // `text` is the answer's JSON, the address of a raw-bytes answer on the embedded origin,
  // or the rejection's text when `is_error`.
  virtual void answer(std::string text, bool is_error) = 0;
};

class Invocation {
 public:
  // `args` is empty when the page sent raw bytes; `bytes` holds raw-bytes answers until
  // the page fetches them.
  Invocation(std::string command, std::optional<nlohmann::json> args, CallSource source,
             std::unique_ptr<ReplyChannel> channel, OneShotBytes& bytes);

  const std::string& command() const { return state_->command; }
  // The argument object, or null when the page sent raw bytes.
  const nlohmann::json* args() const { return state_->args ? &*state_->args : nullptr; }
  ArgReader read_args() const { return ArgReader(command(), args()); }
  const CallSource& source() const { return state_->source; }
  std::optional<int> scope() const { return state_->scope; }
  void set_scope(std::optional<int> scope) const { state_->scope = scope; }

  // Text that is not UTF-8 is answered with replacement characters rather than refused.
  void resolve(const nlohmann::json& value) const;
  void resolve_bytes(std::vector<std::uint8_t> bytes) const;
  void reject(std::string message) const;
  // Null on success, the error's text otherwise: the answer of a body without a result.
  void settle(const status& done) const;

 private:
  struct State {
    State(std::string command, std::optional<nlohmann::json> args, CallSource source,
          std::unique_ptr<ReplyChannel> channel, OneShotBytes& bytes);
    // A call that every copy let go of unanswered still settles.
    ~State();
    void answer(std::string text, bool is_error);

    std::string command;
    std::optional<nlohmann::json> args;
    CallSource source;
    std::optional<int> scope;
    std::unique_ptr<ReplyChannel> channel;
    OneShotBytes& bytes;
    std::atomic<bool> settled{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace cv
