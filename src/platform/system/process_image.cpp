/*
 * Finds a process's image path from two /proc entries, tried in order. The first command-line
 * argument wins if it has the form of a Windows path; otherwise the target of the exe link is the
 * answer. Failures raise no exception: an unreadable command line reads as an empty argument,
 * which leads on to the link, and an unreadable link gives nothing.
 */
#include "src/platform/system/process_image.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace cv {
namespace {

// "C:\..." as a drive path, "\\server\..." as a network path.
bool is_windows_path(std::string_view path) {
  const bool drive =
      path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
  return drive || path.starts_with("\\\\");
}

std::string proc_file(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

std::string first_argument(pid_t pid) {
  std::ifstream cmdline(proc_file(pid, "cmdline"), std::ios::binary);
  std::string argument;
  // Stops at the first NUL, so spaces inside the path survive.
  std::getline(cmdline, argument, '\0');
  return argument;
}

std::optional<std::string> executable(pid_t pid) {
  std::error_code error;
  auto target = std::filesystem::read_symlink(proc_file(pid, "exe"), error);
  if (error) return std::nullopt;
  return target.string();
}

}  // namespace

std::optional<std::string> process_image_path(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  if (auto argument = first_argument(pid); is_windows_path(argument)) return argument;
  return executable(pid);
}

}  // namespace cv
