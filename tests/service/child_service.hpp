#pragma once
// The real service program in a child process, as a user or the test scripts start it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cv::service::testing {

class ChildService {
 public:
  // Starts the program with the arguments, its error stream going to stderr_file, and
  // waits for its "listening on" line.
  ChildService(const std::vector<std::string>& args, const std::filesystem::path& stderr_file);
  // The same with another program that takes the service's arguments (a benchmark's stand-in).
  ChildService(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& stderr_file);
  ~ChildService();
  ChildService(const ChildService&) = delete;
  ChildService& operator=(const ChildService&) = delete;

  // Empty when the program never announced its address.
  const std::string& origin() const { return origin_; }
  int port() const;
  pid_t pid() const { return pid_; }

  // Sends the signal and waits for the exit; the exit code, or nothing when the program
  // did not exit normally within the wait (then it is killed).
  std::optional<int> stop(int signal_number, std::chrono::milliseconds wait = std::chrono::seconds(5));

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::string origin_;
};

}  // namespace cv::service::testing
