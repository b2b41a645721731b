/*
 * Appends log lines to one file and moves that file aside when the next line would take it past
 * the limit. LogWriter::write reads the clock once, formats the line, echoes it if asked, then
 * opens, rotates and reopens the stream as needed. The mutex guards the path, stream and byte
 * count, and the methods ending in _locked rely on the caller holding it. Until open_process_log
 * sets a path, the process's writer drops its records.
 */
#include "src/platform/log.hpp"

#include <glib.h>

#include <array>
#include <ctime>

#include "src/platform/system/environment.hpp"

namespace cv {
namespace fs = std::filesystem;

namespace {

std::tm utc_fields(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  return fields;
}

// strftime returns 0 when the text does not fit, which gives an empty string; the patterns used
// here need 23 and 24 characters of the 64.
std::string strftime_utc(const char* pattern, std::chrono::system_clock::time_point time) {
  const std::tm fields = utc_fields(time);
  char text[64];
  const size_t length = std::strftime(text, sizeof text, pattern, &fields);
  return std::string(text, length);
}

// Looks at the link itself, so a dangling symbolic link counts as taken. A failed lookup counts as
// absent.
bool exists_at(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

namespace {

constexpr std::array<std::pair<LogLevel, std::string_view>, 5> kLevelNames{{
    {LogLevel::trace, "TRACE"},
    {LogLevel::debug, "DEBUG"},
    {LogLevel::info, "INFO"},
    {LogLevel::warn, "WARN"},
    {LogLevel::error, "ERROR"},
}};

}  // namespace

std::string_view log_level_name(LogLevel level) {
  for (const auto& [known, name] : kLevelNames) {
    if (known == level) return name;
  }
  return "INFO";
}

std::optional<LogLevel> log_level_named(std::string_view name) {
  for (const auto& [level, upper] : kLevelNames) {
    // The sizes are compared first because a view need not end in a null byte and a mere prefix
    // such as "warning" must not match "WARN".
    if (name.size() == upper.size() && g_ascii_strncasecmp(upper.data(), name.data(), upper.size()) == 0) return level;
  }
  return std::nullopt;
}

std::string format_log_line(std::chrono::system_clock::time_point time, std::string_view target, LogLevel level,
                            std::string_view message) {
  std::string line = strftime_utc("[%Y-%m-%d][%H:%M:%S][", time);
  line.append(target).append("][").append(log_level_name(level)).append("] ").append(message);
  return line;
}

std::string rotated_log_name(std::string_view base, std::chrono::system_clock::time_point time) {
  return std::string(base) + strftime_utc("_%Y-%m-%d_%H-%M-%S.log", time);
}

LogWriter::LogWriter(fs::path file, std::uintmax_t limit, LogClock clock)
    : file_(std::move(file)), limit_(limit), clock_(std::move(clock)) {}

void LogWriter::open(fs::path file, std::optional<LogLevel> echo) {
  std::lock_guard lock(mutex_);
  // Dropping the stream makes the next write open the new path and measure its size afresh.
  stream_.reset();
  file_ = std::move(file);
  echo_ = echo;
}

void LogWriter::write(std::string_view target, LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  const bool echoed = echo_ && level >= *echo_;
  // Levels compare by their order in the enum. With an echo at debug, a debug record reaches
  // stderr only; with an echo at error, an info record reaches the file only.
  if (level < LogLevel::info && !echoed) return;
  const auto now = clock_();
  const std::string line = format_log_line(now, target, level, message) + "\n";
  if (echoed) std::fwrite(line.data(), 1, line.size(), stderr);
  if (level < LogLevel::info || !open_locked()) return;
  // With 4194300 bytes written and the default limit of 4194304, a 10-byte line rotates first,
  // while a 4-byte line still fits. An empty file is not rotated, so a line longer than the limit
  // is still written.
  if (size_ > 0 && size_ + line.size() > limit_) rotate_locked(now);
  // Rotation normally leaves the stream closed, so this starts the new file; if rotation backed
  // out early, the stream is still open and appending goes on.
  if (!open_locked()) return;
  size_ += std::fwrite(line.data(), 1, line.size(), stream_.get());
  std::fflush(stream_.get());
}

bool LogWriter::open_locked() {
  if (stream_) return true;
  if (file_.empty()) return false;
  g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
  stream_.reset(std::fopen(file_.c_str(), "ab"));
  if (!stream_) return false;
  std::error_code ec;
  const auto size = fs::file_size(file_, ec);
  // Append mode continues an existing file, so its present size has to count towards the limit.
  size_ = ec ? 0 : size;
  return true;
}

void LogWriter::rotate_locked(std::chrono::system_clock::time_point now) {
  const fs::path rotated = file_.parent_path() / rotated_log_name(file_.stem().string(), now);
  std::error_code ec;
  if (exists_at(rotated)) {
    fs::path backup = rotated;
    backup += ".bak";
    // A backup from an earlier clash in the same second would be overwritten: keep
    // appending instead, and rotate once the clock has moved on.
    if (exists_at(backup)) return;
    fs::rename(rotated, backup, ec);
    if (ec) return;
  }
  // Closed before the rename so that later lines cannot follow the old file to its new name. If
  // the rename fails, the next open appends to the same file again.
  stream_.reset();
  fs::rename(file_, rotated, ec);
}

LogWriter& log() {
  static LogWriter writer({});
  return writer;
}

void open_process_log(const Settings& settings, const AppIdentity& identity) {
  // An unset or unknown level name gives no level, which turns the echo off.
  log().open(app_local_data_folder(settings, identity) / "logs" / (identity.log_name + ".log"),
             log_level_named(settings.log_to_stderr));
}

}  // namespace cv
