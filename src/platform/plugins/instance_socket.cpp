#include "src/platform/plugins/instance_socket.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <thread>
#include <utility>

#include "src/platform/handles.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {

namespace {

// Generous for any command line; anything larger is not a second start of ours.
constexpr size_t kMaxFrame = size_t{1} << 22;
constexpr char kAck = 'k';
constexpr int kAttempts = 3;

void put_u32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::optional<uint32_t> take_u32(std::string_view& in) {
  if (in.size() < 4) return std::nullopt;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(4);
  return value;
}

std::optional<std::string> take_text(std::string_view& in) {
  const auto length = take_u32(in);
  if (!length || *length > in.size()) return std::nullopt;
  std::string text(in.substr(0, *length));
  in.remove_prefix(*length);
  return text;
}

// Abstract socket names are not guarded by file permissions, so both ends check that the
// other side runs as the same user.
bool peer_is_same_user(int fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

struct SocketName {
  sockaddr_un address{};
  socklen_t length = 0;
  std::string path;  // empty for an abstract name
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

std::string instance_suffix(std::string_view instance) {
  return instance.empty() ? std::string() : "-" + std::string(instance);
}

// XDG_RUNTIME_DIR when it is what it promises: a folder of this user that nobody else may
// enter. A name in it cannot be taken by another user.
std::optional<std::string> private_runtime_folder() {
  const std::string folder = env_text("XDG_RUNTIME_DIR");
  struct stat info {};
  if (folder.empty() || folder.front() != '/' || stat(folder.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) return std::nullopt;
  return folder;
}

std::optional<SocketName> runtime_socket_name(std::string_view app_id, std::string_view instance) {
  const auto folder = private_runtime_folder();
  if (!folder) return std::nullopt;
  SocketName out;
  out.path = *folder + "/" + std::string(app_id) + instance_suffix(instance) + ".sock";
  out.address.sun_family = AF_UNIX;
  if (out.path.size() + 1 > sizeof out.address.sun_path) return std::nullopt;
  out.path.copy(out.address.sun_path, out.path.size());
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + out.path.size() + 1);
  return out;
}

result<SocketName> abstract_socket_name(std::string_view app_id, std::string_view instance) {
  std::string name = std::string(app_id) + "/single-instance/" + std::to_string(getuid());
  if (!instance.empty()) name += "/" + std::string(instance);
  SocketName out;
  out.address.sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof out.address.sun_path) return fail("instance name too long: " + name);
  name.copy(out.address.sun_path + 1, name.size());  // the leading NUL makes the name abstract
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return out;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

enum class Delivery { delivered, nobody_listens, other_user };

// Whether the running instance took the message. Nobody listens on the name while its
// owner has not started listening yet, or is going away.
result<Delivery> hand_over(const SocketName& name, const Handover& message) {
  fd_handle fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return fail(g_strerror(errno));
  if (connect(fd.get(), name.get(), name.length) != 0) {
    if (errno == ECONNREFUSED || errno == ENOENT) return Delivery::nobody_listens;
    return fail(g_strerror(errno));
  }
  if (!peer_is_same_user(fd.get())) return Delivery::other_user;
  const timeval limit{2, 0};
  setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (!send_all(fd.get(), encode_handover(message))) return fail("the running instance did not take the hand-over");
  // Once sent, the bytes wait in the running instance's queue even if its answer is late;
  // the acknowledgement only lets it handle them before this process goes.
  char ack = 0;
  (void)recv(fd.get(), &ack, 1, 0);
  return Delivery::delivered;
}

// Owns the name while the primary instance runs. A name in the runtime folder is a file
// that would outlive a crash: the lock beside it, which the system drops with its holder,
// says whether the file belongs to a running instance, so a stale one is replaced.
struct NameGuard {
  fd_handle socket;
  fd_handle lock;
  std::string path;
};

std::optional<fd_handle> lock_beside(const std::string& path) {
  fd_handle lock(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock || flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  return lock;
}

// The bound and listening socket, or none when the name is taken.
result<std::optional<NameGuard>> claim_name(const SocketName& name) {
  NameGuard guard{fd_handle(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)), fd_handle(), name.path};
  if (!guard.socket) return fail(std::string("single instance: ") + g_strerror(errno));
  if (!name.path.empty()) {
    auto lock = lock_beside(name.path);
    if (!lock) return std::optional<NameGuard>();
    guard.lock = std::move(*lock);
    unlink(name.path.c_str());
  }
  if (bind(guard.socket.get(), name.get(), name.length) != 0) {
    if (errno == EADDRINUSE) return std::optional<NameGuard>();
    return fail(std::string("single instance: ") + g_strerror(errno));
  }
  if (listen(guard.socket.get(), 16) != 0) return fail(std::string("single instance: ") + g_strerror(errno));
  return std::optional<NameGuard>(std::move(guard));
}

}  // namespace

std::string encode_handover(const Handover& message) {
  std::string payload;
  put_u32(payload, static_cast<uint32_t>(message.cwd.size()));
  payload += message.cwd;
  for (const auto& arg : message.args) {
    put_u32(payload, static_cast<uint32_t>(arg.size()));
    payload += arg;
  }
  std::string frame;
  put_u32(frame, static_cast<uint32_t>(payload.size()));
  return frame + payload;
}

std::optional<Handover> decode_handover(std::string_view frame) {
  const auto size = take_u32(frame);
  if (!size || *size != frame.size()) return std::nullopt;
  auto cwd = take_text(frame);
  if (!cwd) return std::nullopt;
  Handover message{{}, std::move(*cwd)};
  while (!frame.empty()) {
    auto arg = take_text(frame);
    if (!arg) return std::nullopt;
    message.args.push_back(std::move(*arg));
  }
  return message;
}

struct InstanceListener::state {
  struct connection {
    state* owner;
    fd_handle fd;
    guint source_id = 0;
    std::string buffer;
  };

  int socket_fd;
  guint source_id = 0;
  SecondStartHandler handler;
  std::list<connection> connections;

  static gboolean on_incoming(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<state*>(data);
    fd_handle client(accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!client || !peer_is_same_user(client.get())) return G_SOURCE_CONTINUE;
    auto& conn = self->connections.emplace_back(connection{self, std::move(client), 0, {}});
    conn.source_id =
        g_unix_fd_add(conn.fd.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_readable, &conn);
    return G_SOURCE_CONTINUE;
  }

  static gboolean on_readable(gint fd, GIOCondition, gpointer data) {
    auto* conn = static_cast<connection*>(data);
    char chunk[4096];
    while (true) {
      const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return G_SOURCE_CONTINUE;
      if (got <= 0 || conn->buffer.size() + size_t(got) > kMaxFrame) return conn->owner->drop(conn);
      conn->buffer.append(chunk, size_t(got));
      std::string_view rest = conn->buffer;
      const auto size = take_u32(rest);
      if (!size || rest.size() < *size) continue;
      // The whole frame is here: whatever it holds, this connection is done.
      auto message = decode_handover(conn->buffer);
      if (message) (void)send(fd, &kAck, 1, MSG_NOSIGNAL);
      state* owner = conn->owner;
      owner->drop(conn);
      if (message) owner->handler(std::move(message->args), std::move(message->cwd));
      return G_SOURCE_REMOVE;
    }
  }

  // Closes a connection from inside its own source callback, which then ends the source.
  gboolean drop(connection* conn) {
    connections.remove_if([conn](const connection& c) { return &c == conn; });
    return G_SOURCE_REMOVE;
  }
};

struct InstanceListener::name {
  NameGuard guard;
  ~name() {
    // Still under the lock, so a new primary cannot have bound the path yet.
    if (!guard.path.empty()) unlink(guard.path.c_str());
  }
};

InstanceListener::InstanceListener(std::unique_ptr<name> owned, SecondStartHandler handler)
    : name_(std::move(owned)), state_(new state{name_->guard.socket.get(), 0, std::move(handler), {}}) {
  state_->source_id = g_unix_fd_add(state_->socket_fd, G_IO_IN, state::on_incoming, state_.get());
}

// The connections close with the state, after their sources are gone.
InstanceListener::~InstanceListener() {
  for (auto& conn : state_->connections) g_source_remove(conn.source_id);
  g_source_remove(state_->source_id);
}

result<InstanceClaim> acquire_single_instance(std::string_view app_id, std::string_view instance,
                                              const Handover& message, SecondStartHandler on_second_start) {
  auto name = runtime_socket_name(app_id, instance);
  if (!name) {
    auto abstract = abstract_socket_name(app_id, instance);
    if (!abstract) return fail(abstract.error());
    name = std::move(*abstract);
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto claimed = claim_name(*name);
    if (!claimed) return fail(claimed.error());
    if (*claimed) {
      auto owned = std::make_unique<InstanceListener::name>();
      owned->guard = std::move(**claimed);
      return InstanceClaim{
          InstanceRole::primary, std::make_unique<InstanceListener>(std::move(owned), std::move(on_second_start)), {}};
    }
    auto delivered = hand_over(*name, message);
    if (!delivered) return fail("single instance: " + delivered.error());
    if (*delivered == Delivery::delivered) return InstanceClaim{InstanceRole::handed_over, nullptr, {}};
    // Another user cannot be handed anything, and must not keep this program from starting.
    if (*delivered == Delivery::other_user) {
      return InstanceClaim{InstanceRole::primary, nullptr,
                           "the instance name is held by another user; running without the single-instance guard"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return fail("single instance: the running instance does not answer");
}

}  // namespace cv
