/*
 * Tests which image paths count as the game, and when the watch reports that the player entered or
 * left it. A scripted foreground source, owned by the watch, supplies one prepared answer per
 * check, so no display is needed. The results are collected in order and compared as a whole,
 * silent checks included.
 */
#include "src/ingame/ingame_watch.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "src/ingame/game_image.hpp"

namespace {

struct image_case {
  std::string path;
  bool game;
};

TEST(IsGameImage, ComparesTheLastComponentIgnoringAsciiCase) {
  const image_case cases[] = {
      {"warframe.x64.exe", true},
      {"WARFRAME.X64.EXE", true},
      {"Warframe.x64.exe", true},
      {"C:\\Program Files\\Warframe\\Downloaded\\Public\\Warframe.x64.exe", true},
      {"/home/player/games/warframe.x64.exe", true},
      {"Z:\\home/player\\warframe.x64.exe", true},  // both separators in one path
      {"C:\\games\\warframe.x64.exe\\", false},     // a folder of that name
      {"warframe.x64.exe.bak", false},
      {"my_warframe.x64.exe", false},
      {"warframe.x64.ex", false},  // the kernel's 15-character process name
      {"Launcher.exe", false},
      {"C:\\warframe.x64.exe\\Launcher.exe", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::is_game_image(c.path), c.game) << c.path;
}

// The foreground query's answers, one per check: the stand-in for the X display.
class ScriptedForeground final : public cv::ForegroundProcess {
 public:
  explicit ScriptedForeground(std::deque<std::optional<std::string>> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> image_path() override {
    // The script must hold an answer for every check made: front() on an empty deque is undefined.
    auto next = answers_.front();
    answers_.pop_front();
    return next;
  }

 private:
  std::deque<std::optional<std::string>> answers_;
};

// An empty entry means that the check had nothing new to tell, which differs from false, the news
// that the game isn't in front.
std::vector<std::optional<bool>> checks(cv::IngameWatch& watch, size_t count) {
  std::vector<std::optional<bool>> emitted;
  for (size_t i = 0; i < count; ++i) emitted.push_back(watch.check());
  return emitted;
}

TEST(IngameWatch, EmitsTheFirstAnswerAndEveryChange) {
  // In game, in game, not (another program), not (no focused window), in game again.
  std::deque<std::optional<std::string>> answers = {"C:\\Games\\Warframe.x64.exe", "C:\\Games\\Warframe.x64.exe",
                                                    "/usr/bin/bash", std::nullopt, "/opt/warframe/WARFRAME.X64.EXE"};
  cv::IngameWatch watch(std::make_unique<ScriptedForeground>(answers));
  // The second check repeats true and stays silent, bash turns it to false, and no focused window
  // is still false, so silent again. The last path differs in folder and case but is the game,
  // hence true.
  const std::vector<std::optional<bool>> expected = {true, std::nullopt, false, std::nullopt, true};
  EXPECT_EQ(checks(watch, answers.size()), expected);
}

TEST(IngameWatch, WithoutADisplayTellsNotInGameOnceAndThenNothing) {
  cv::IngameWatch watch(nullptr);
  // With no source the state is false from the start. The first check still tells it, since there
  // is no earlier answer to equal.
  const std::vector<std::optional<bool>> expected = {false, std::nullopt, std::nullopt};
  EXPECT_EQ(checks(watch, 3), expected);
}

}  // namespace
