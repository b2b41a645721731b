#pragma once
// One page call of a command, and the means to answer it exactly once. Copies share the
// call; answering is allowed from any thread (the answer is posted to the main thread).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/platform/commands/acl.hpp"
#include "src/common/result.hpp"

namespace cv {

class Invocation {
 public:
  struct Channel;  // the platform's reply path

  Invocation(std::string command, std::optional<nlohmann::json> args, CallSource source,
             std::shared_ptr<Channel> channel);

  const std::string& command() const { return state_->command; }
  // The argument object, or null when the page sent raw bytes.
  const nlohmann::json* args() const { return state_->args ? &*state_->args : nullptr; }
  const CallSource& source() const { return state_->source; }
  std::optional<int> scope() const { return state_->scope; }
  void set_scope(std::optional<int> scope) const { state_->scope = scope; }

  void resolve(nlohmann::json value) const;
  void resolve_bytes(std::vector<std::uint8_t> bytes) const;
  void reject(std::string message) const;
  // Null on success, the error's text otherwise: the answer of a body without a result.
  void settle(const status& done) const;

 private:
  struct State {
    std::string command;
    std::optional<nlohmann::json> args;
    CallSource source;
    std::optional<int> scope;
    std::shared_ptr<Channel> channel;
    ~State();
  };
  std::shared_ptr<State> state_;
};

}  // namespace cv
