#include "src/platform/log.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::TempDir;
using std::chrono::system_clock;

namespace {

system_clock::time_point utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return system_clock::from_time_t(timegm(&fields));
}

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(cv_test::read_text(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FormatLogLine, BracketsUtcDateTimeTargetAndLevel) {
  struct line_case {
    system_clock::time_point time;
    const char* target;
    cv::LogLevel level;
    const char* message;
    const char* expected;
  };
  const line_case cases[] = {
      {utc(2026, 12, 17, 4, 5, 0), "webview", cv::LogLevel::info, "hello",
       "[2026-12-17][04:05:00][webview][INFO] hello"},
      {utc(2024, 2, 29, 23, 59, 59) + std::chrono::milliseconds(999), "corvel_lab::tray", cv::LogLevel::error, "",
       "[2024-02-29][23:59:59][corvel_lab::tray][ERROR] "},
      {utc(2025, 1, 1, 0, 0, 0), "", cv::LogLevel::warn, "中文 [x]", "[2025-01-01][00:00:00][][WARN] 中文 [x]"},
      {utc(2025, 1, 1, 0, 0, 0), "t", cv::LogLevel::debug, "m", "[2025-01-01][00:00:00][t][DEBUG] m"},
      {utc(2025, 1, 1, 0, 0, 0), "t", cv::LogLevel::trace, "m", "[2025-01-01][00:00:00][t][TRACE] m"},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::format_log_line(c.time, c.target, c.level, c.message), c.expected);
}

TEST(LogLevelNamed, ReadsEitherCaseAndRefusesOthers) {
  const struct {
    std::string_view name;
    std::optional<cv::LogLevel> level;
  } cases[] = {{"warn", cv::LogLevel::warn}, {"ERROR", cv::LogLevel::error}, {"Info", cv::LogLevel::info},
               {"inf", std::nullopt},        {"information", std::nullopt},  {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(cv::log_level_named(c.name), c.level) << c.name;
}

TEST(RotatedLogName, BaseUnderscoreUtcDateAndTime) {
  EXPECT_EQ(cv::rotated_log_name("corvel", utc(2026, 12, 17, 4, 5, 0)), "corvel_2026-12-17_04-05-00.log");
  EXPECT_EQ(cv::rotated_log_name("corvel", utc(2031, 7, 9, 13, 0, 9)), "corvel_2031-07-09_13-00-09.log");
}

TEST(LogWriter, DropsRecordsBelowInfoAndCreatesTheFolder) {
  TempDir dir;
  const fs::path file = dir.path() / "logs" / "corvel.log";
  cv::LogWriter writer(file, cv::default_log_limit, [] { return utc(2026, 12, 17, 4, 5, 0); });
  writer.write("a", cv::LogLevel::trace, "t");
  writer.write("a", cv::LogLevel::debug, "d");
  writer.write("a", cv::LogLevel::info, "i");
  writer.write("a", cv::LogLevel::warn, "w");
  writer.write("a", cv::LogLevel::error, "e");
  EXPECT_EQ(lines_of(file),
            (std::vector<std::string>{"[2026-12-17][04:05:00][a][INFO] i", "[2026-12-17][04:05:00][a][WARN] w",
                                      "[2026-12-17][04:05:00][a][ERROR] e"}));
}

TEST(LogWriter, EchoesRecordsFromItsLevelUpToStderrWhileTheFileKeepsInfoAndAbove) {
  struct echo_case {
    std::optional<cv::LogLevel> echo;
    std::string stderr_levels;  // the levels of the echoed records, in order
  };
  const echo_case cases[] = {
      {std::nullopt, ""},
      {cv::LogLevel::debug, "DEBUG INFO WARN "},
      {cv::LogLevel::warn, "WARN "},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "echo.log";
    cv::LogWriter writer({});
    writer.open(file, c.echo);
    testing::internal::CaptureStderr();
    for (auto level : {cv::LogLevel::trace, cv::LogLevel::debug, cv::LogLevel::info, cv::LogLevel::warn})
      writer.write("t", level, "m");
    std::istringstream echoed(testing::internal::GetCapturedStderr());
    std::string levels;
    for (std::string line; std::getline(echoed, line);) {
      ASSERT_TRUE(line.ends_with("] m")) << line;
      levels += line.substr(line.rfind('[') + 1, line.rfind(']') - line.rfind('[') - 1) + " ";
    }
    EXPECT_EQ(levels, c.stderr_levels);
    EXPECT_EQ(lines_of(file).size(), 2u);
  }
}

TEST(LogWriter, AppendsToAnExistingFileAndCountsItsSize) {
  TempDir dir;
  const fs::path file = dir.path() / "corvel.log";
  cv_test::write_text(file, std::string(90, 'x') + "\n");
  const auto now = utc(2026, 1, 2, 3, 4, 5);
  cv::LogWriter writer(file, 100, [now] { return now; });
  writer.write("t", cv::LogLevel::info, "m");  // 91 bytes already there: this line rotates
  EXPECT_EQ(lines_of(dir.path() / "corvel_2026-01-02_03-04-05.log").size(), 1u);
  EXPECT_EQ(lines_of(file), std::vector<std::string>{"[2026-01-02][03:04:05][t][INFO] m"});
}

// Each record is 40 bytes; a limit of 100 holds two of them.
TEST(LogWriter, RotatesBeforeTheLimitAndNeverDeletes) {
  TempDir dir;
  const fs::path file = dir.path() / "corvel.log";
  auto now = utc(2026, 12, 17, 4, 5, 0);
  cv::LogWriter writer(file, 100, [&now] { return now; });
  const auto line = [](int n) { return "[2026-12-17][04:05:00][t][INFO] " + std::to_string(100000 + n); };
  for (int n = 0; n < 7; ++n) writer.write("t", cv::LogLevel::info, std::to_string(100000 + n));

  // Same second throughout: the first rotation takes the name, the second moves it aside
  // to ".bak", the third would overwrite that backup and so waits for the clock.
  const fs::path rotated = dir.path() / "corvel_2026-12-17_04-05-00.log";
  EXPECT_EQ(lines_of(fs::path(rotated) += ".bak"), (std::vector<std::string>{line(0), line(1)}));
  EXPECT_EQ(lines_of(rotated), (std::vector<std::string>{line(2), line(3)}));
  EXPECT_EQ(lines_of(file), (std::vector<std::string>{line(4), line(5), line(6)}));

  now += std::chrono::seconds(1);
  writer.write("t", cv::LogLevel::info, "next");
  EXPECT_EQ(lines_of(dir.path() / "corvel_2026-12-17_04-05-01.log").size(), 3u);
  EXPECT_EQ(lines_of(file), std::vector<std::string>{"[2026-12-17][04:05:01][t][INFO] next"});
}

TEST(LogWriter, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  const fs::path file = dir.path() / "corvel.log";
  cv::LogWriter writer(file);
  constexpr int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&writer, t] {
      for (int n = 0; n < kLines; ++n)
        writer.write("w", cv::LogLevel::info, std::to_string(t * kLines + n) + std::string(300, '.'));
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<int> seen;
  for (const auto& line : lines_of(file)) {
    const auto start = line.find("[INFO] ") + 7;
    const auto dots = line.find('.', start);
    ASSERT_EQ(line.size() - dots, 300u) << line;
    seen.insert(std::stoi(line.substr(start, dots - start)));
  }
  EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
}

}  // namespace
