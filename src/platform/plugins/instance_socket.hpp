#pragma once
// The single-instance plug-in: the first start of the program owns an abstract Unix socket
// named from the application id, the user id and an optional instance name (environment
// variable CV_INSTANCE); a later start hands its arguments and working folder to it and ends.
// No session bus is needed.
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
  InstanceListener(int socket_fd, SecondStartHandler handler);
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

 private:
  struct state;
  std::unique_ptr<state> state_;
};

enum class InstanceRole { primary, handed_over };

struct InstanceClaim {
  InstanceRole role;
  std::unique_ptr<InstanceListener> listener;  // set for the primary only
};

// Becomes the primary instance, or hands `message` to the running one. The caller of a
// handed-over claim ends the process with exit code 0 before it builds any window.
result<InstanceClaim> acquire_single_instance(std::string_view app_id, const Handover& message,
                                               SecondStartHandler on_second_start);

}  // namespace cv
