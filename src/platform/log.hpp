#pragma once
// The log plug-in's writer: one file in the application's log folder, UTC time stamps,
// rotation by size that never deletes a file. Callable from any thread.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "src/platform/handles.hpp"
#include "src/platform/system/app_identity.hpp"
#include "src/platform/system/settings.hpp"

namespace cv {

enum class LogLevel { trace, debug, info, warn, error };

using LogClock = std::function<std::chrono::system_clock::time_point()>;

inline constexpr std::uintmax_t default_log_limit = 4194304;

std::string_view log_level_name(LogLevel level);
// The level of a name in either case ("warn", "WARN"); none for an unknown name.
std::optional<LogLevel> log_level_named(std::string_view name);

// "[YYYY-MM-DD][HH:MM:SS][target][LEVEL] message", UTC, without the line end.
std::string format_log_line(std::chrono::system_clock::time_point time, std::string_view target, LogLevel level,
                            std::string_view message);

// "<base>_YYYY-MM-DD_HH-MM-SS.log", UTC: the name a full log file is given when it rotates.
std::string rotated_log_name(std::string_view base, std::chrono::system_clock::time_point time);

class LogWriter {
 public:
  // `file` is "<folder>/<base>.log"; rotation happens before a record would take the
  // file beyond `limit` bytes.
  explicit LogWriter(std::filesystem::path file, std::uintmax_t limit = default_log_limit,
                     LogClock clock = std::chrono::system_clock::now);
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Writes to `file` from now on, and copies records at `echo` or above to stderr.
  void open(std::filesystem::path file, std::optional<LogLevel> echo);

  // Records below Info stay out of the file; a failure to write is swallowed, as there is
  // nowhere left to report it.
  void write(std::string_view target, LogLevel level, std::string_view message);

 private:
  bool open_locked();
  void rotate_locked(std::chrono::system_clock::time_point now);

  std::mutex mutex_;
  std::filesystem::path file_;
  std::uintmax_t limit_;
  LogClock clock_;
  std::optional<LogLevel> echo_;
  handle<std::FILE*, std::fclose> stream_;
  std::uintmax_t size_ = 0;
};

// The process's log; it writes nothing until open_process_log.
LogWriter& log();

// "<log name>.log" in the "logs" folder of the application's local data, with the echo to
// stderr the settings ask for. Call once at start-up.
void open_process_log(const Settings& settings, const AppIdentity& identity);

}  // namespace cv
