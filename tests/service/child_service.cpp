/*
 * Starts a program with its standard output on a pipe, takes the address from its first line, and
 * later ends it with a signal and collects the exit status. Construction blocks until that line
 * arrives or the wait runs out, and it reports failure only through an empty origin(). A pid_ of
 * -1 means that nothing is left to stop, which keeps an already collected process id from being
 * signalled again.
 */
#include "child_service.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace cv::service::testing {
namespace {

constexpr auto start_wait = std::chrono::seconds(10);
const std::string announce = "listening on ";

// Reads the first line within the wait; empty on time-out or end of stream.
std::string read_line(int fd, std::chrono::milliseconds wait) {
  std::string line;
  auto until = std::chrono::steady_clock::now() + wait;
  char c = 0;
  while (std::chrono::steady_clock::now() < until) {
    pollfd ready{fd, POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

}  // namespace

ChildService::ChildService(const std::vector<std::string>& args, const std::filesystem::path& stderr_file)
    : ChildService(CV_SERVICE_BINARY, args, stderr_file) {}

ChildService::ChildService(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& stderr_file) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argv_text, so it must be complete before this loop; a later insertion
  // could move the strings.
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the pipe would never report end of stream, and a child
  // that died early would cost the full wait.
  close(out[1]);
  stdout_fd_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  std::string line = read_line(stdout_fd_, start_wait);
  if (line.starts_with(announce)) origin_ = line.substr(announce.size());
}

ChildService::~ChildService() {
  if (pid_ > 0) stop(SIGKILL);
  if (stdout_fd_ >= 0) close(stdout_fd_);
}

int ChildService::port() const {
  auto colon = origin_.rfind(':');
  return colon == std::string::npos ? 0 : std::stoi(origin_.substr(colon + 1));
}

std::optional<int> ChildService::stop(int signal_number, std::chrono::milliseconds wait) {
  if (pid_ <= 0) return std::nullopt;
  kill(pid_, signal_number);
  auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      // SIGKILL cannot be caught, so the blocking wait that follows ends and leaves no zombie.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

}  // namespace cv::service::testing
