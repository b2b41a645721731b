#include "src/platform/system/process_image.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A real process showing `first_argument` as its name; ended when the object goes.
class Sleeper {
 public:
  explicit Sleeper(std::string first_argument) {
    std::string duration = "60";
    char* argv[] = {first_argument.data(), duration.data(), nullptr};
    if (posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, argv, environ) != 0) {
      pid_ = 0;
      return;
    }
    // posix_spawn returns as soon as exec has replaced the memory, a moment before the kernel
    // shows the new arguments.
    while (shown_argument() != first_argument) std::this_thread::yield();
  }
  ~Sleeper() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  std::string shown_argument() const {
    std::ifstream cmdline("/proc/" + std::to_string(pid_) + "/cmdline", std::ios::binary);
    std::string argument;
    std::getline(cmdline, argument, '\0');
    return argument;
  }

  pid_t pid_ = 0;
};

TEST(ProcessImagePath, IsTheWindowsPathACompatibilityLayerShowsElseTheExecutable) {
  const std::string sleep = std::filesystem::canonical("/bin/sleep").string();
  struct image_case {
    std::string first_argument;
    std::string image;
  };
  const image_case cases[] = {
      {"C:\\Program Files\\Warframe\\Warframe.x64.exe", "C:\\Program Files\\Warframe\\Warframe.x64.exe"},
      {"z:\\home\\player\\warframe.x64.exe", "z:\\home\\player\\warframe.x64.exe"},
      {"\\\\server\\games\\warframe.x64.exe", "\\\\server\\games\\warframe.x64.exe"},
      // A native program cannot take another image name by its first argument.
      {"warframe.x64.exe", sleep},
      {"/games/warframe.x64.exe", sleep},
      {"C:warframe.x64.exe", sleep},
      {"sleep", sleep},
  };
  for (const auto& c : cases) {
    Sleeper process(c.first_argument);
    ASSERT_GT(process.pid(), 0);
    EXPECT_EQ(cv::process_image_path(process.pid()), c.image) << c.first_argument;
  }
}

TEST(ProcessImagePath, IsNothingForAPidOfNoProcess) {
  for (const pid_t pid : {0, -1, 0x7fffffff}) EXPECT_EQ(cv::process_image_path(pid), std::nullopt) << pid;
}

}  // namespace
