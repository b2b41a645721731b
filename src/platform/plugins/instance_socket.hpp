#pragma once
// The single-instance plug-in: the first start of the program owns a Unix socket named from
// the application id and an optional instance name; a later start hands its arguments and working folder to it and
// ends. No session bus is needed. The socket lives in the user's private runtime folder (XDG_RUNTIME_DIR) where there
// is one, out of other users' reach; elsewhere it is an abstract name that includes the user id, which another user
// could take first: then the program runs unguarded rather than not at all.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/result.hpp"

namespace cv {

using SecondStartHandler = std::function<void(std::vector<std::string> args, std::string cwd)>;

// What a second start sends: its working folder and arguments, byte-exact.
struct Handover {
  std::vector<std::string> args;
  std::string cwd;
  bool operator==(const Handover&) const = default;
};

// Length-prefixed frame: a 32-bit byte count, then each text as a 32-bit length and bytes.
std::string encode_handover(const Handover& message);
// The message of a complete frame; nullopt for a malformed one.
std::optional<Handover> decode_handover(std::string_view frame);

// The running instance's end: listens on the default main context while it lives and calls
// the handler on the main thread for each second start.
class InstanceListener {
 public:
  struct name;  // the socket and what keeps its name ours
  InstanceListener(std::unique_ptr<name> owned, SecondStartHandler handler);
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

 private:
  struct state;
  std::unique_ptr<name> name_;
  std::unique_ptr<state> state_;
};

enum class InstanceRole { primary, handed_over };

struct InstanceClaim {
  InstanceRole role;
  // Set for a guarded primary; a primary without one runs unguarded, and `note` says why.
  std::unique_ptr<InstanceListener> listener;
  std::string note;
};

// Becomes the primary instance, or hands `message` to the running one. The caller of a
// handed-over claim ends the process with exit code 0 before it builds any window.
// A non-empty `instance` gives a separate name, so that tests do not meet each other.
result<InstanceClaim> acquire_single_instance(std::string_view app_id, std::string_view instance,
                                              const Handover& message, SecondStartHandler on_second_start);

}  // namespace cv
